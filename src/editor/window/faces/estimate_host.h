// EstimateHost: what the parts of an estimate window (its guides, cover
// sheet, files, lines and tools) see of the window they work in: the
// estimate's key, its tables on the work tables and their sources, the
// detail grid, the cover-sheet edits, the state between events, the pages
// and the window's menu commands. The estimate window TFrmMis implements it
// (with the wider faces that derive from it), so the parts need nothing of
// the window's class itself.
//
// The wider faces derive from it virtually: one window holds one set of
// tables whichever face a part takes.
#pragma once

#include "controls/data_source.h"
#include "controls/nm_grid.h"
#include "editor/window/estimate_menus.h"
#include "editor/window/estimate_window_state.h"
#include "platform/db/table.h"

#include <QString>
#include <map>

class QAction;
class QLineEdit;
class QWidget;

namespace nm {

class TFrmMis;

class EstimateHost {
public:
    // The five tables on the work database `work`, not yet open.
    explicit EstimateHost(db::Database& work);
    virtual ~EstimateHost() = default;

    // ---- Tables and sources (database NMRAINI8), ranged on the estimate.
    db::Table TblKen;
    db::Table TblKbn;
    db::Table TblMei;
    db::Table TblMem;
    db::Table TblMLog;
    TDataSource DsrKen;
    TDataSource DsrMei;
    TDataSource DsrMem;

    // The detail grid and the cover-sheet edits by control name
    // ("EditMisNo2"); both made when the window builds its pages.
    TNMGrid* DBGrd1 = nullptr;
    std::map<QString, QLineEdit*> coverEdits;

    // What the window remembers between events (entry mode, unsaved
    // changes, backup copy, summary conditions).
    EstimateWindowState& state() { return state_; }
    const EstimateWindowState& state() const { return state_; }

    // The estimate key fMisNo (the window's name).
    virtual QString Name() const = 0;
    // The window itself: the parent of the dialogs and helpers of a part.
    virtual QWidget* hostWidget() = 0;

    // ---- Pages: kPageCover, kPageDetail, kPageSummary.
    virtual int activePage() const = 0;
    virtual void showPage(int page) = 0;

    // ---- Detail grid.
    // The field of the grid's selected column.
    virtual QString selectedGridField() const = 0;
    // The display label of a field of the line table.
    virtual QString fieldLabel(const QString& field) const = 0;
    // The line table is in Edit or Insert state.
    virtual bool lineEditing() const = 0;

    // ---- Menu commands.
    virtual QAction* menuItem(const QString& component) const = 0;
    // The menu item `component` exists and is checked.
    virtual bool menuChecked(const char* component) const = 0;
    // Runs a handler by name: the window's own or a registered one.
    virtual void runHandler(const QString& handler, const QString& sender) = 0;
    virtual bool hasHandler(const QString& handler) const = 0;

protected:
    EstimateWindowState state_;
};

// The window is still one of the open estimate windows. A helper that lives
// as the window's child asks it before it touches the window: it compares
// addresses only, so it may be asked while the window is being destroyed.
bool estimateWindowOpen(const EstimateHost& window);

// Table-form input is on (MnDEdit ticked).
bool TableFormInput(const EstimateHost& w);

// The face `Face` (EstimateHost or an interface derived from it) of the
// window a command handler is given.
EstimateHost& hostOf(TFrmMis& window);
template <class Face>
Face& faceOf(TFrmMis& window) {
    return dynamic_cast<Face&>(hostOf(window));
}

}  // namespace nm
