// DesignerHost: what the editing of the surface, the creation tools and the
// property dialogs see of the main window. It holds the designer state they
// share (the selection, the undo store, the edit state, the modified flag)
// and names the few window commands they call back; the main window
// implements it, so nothing below the window includes the window.
#pragma once

#include "designer/editing/undo_store.h"
#include "designer/page/page_host.h"
#include "layoutfile/printitems/print_item_picker.h"
#include "layoutobjects/layout_font.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QWidget;

namespace nm::designer {

class DesignSurface;
class SurfaceEditor;

class DesignerHost : public PageHost {
public:
    // Designer state.
    int GridSize = 2;
    bool ClipFlag = false;
    int EditState = 0;
    int UndoKind = 0;
    // The selection in order; the first is the reference object. An
    // object freed while selected leaves an empty place.
    std::vector<QPointer<QWidget>> SelObjs;
    // The undo store: one entry per selected object, and one text (a
    // label's caption).
    std::vector<TUndoObj> UndoObjs;
    QString UndoText;
    // The modified flag (the window's tag): 0 not modified, 1 modified.
    int Tag = 0;

    // Where the font commands ask for the font (FontDlg1), the print item
    // tool for the item (TFrmSelK) and the picture tool and dialog for the
    // file; dialogs unless a test sets others. None or an empty name is a
    // cancel.
    std::function<std::optional<LayoutFont>(QWidget*, const LayoutFont&)> ChooseFont;
    std::function<std::optional<int>(QWidget*, const std::vector<printitems::PickerRow>&)> ChoosePrintItem;
    std::function<QString(QWidget*)> ChoosePictureFile;

    virtual DesignSurface* Surface() const = 0;
    // The mouse and keyboard editing of the surface.
    virtual SurfaceEditor* Editor() const = 0;
    // A menu item or tool button by its name ("MnPg1", "SpBtn7").
    virtual QAction* Action(const QString& name) const = 0;
    // A status bar panel 0 to 3.
    virtual QLabel* StatusPanel(int index) const = 0;

    // Records the object's logical geometry in undo entry i; UndoKind 1.
    virtual void SetUndoSize(int i, const QWidget* object) = 0;
    // The flagged display coordinates into the logical size; the first
    // selected object (or any with nothing selected) records its undo
    // entry 0 first.
    virtual void ObjectToPrintTable(QWidget* tObj, bool BoolLeft = true, bool BoolTop = true,
                                    bool BoolWidth = true, bool BoolHeight = true) = 0;
    // Deletes the selection (the Delete key), kept for Undo.
    virtual void DeleteObj() = 0;
    // The enabled states of the Edit menu.
    virtual void Edit1Click() = 0;
    // The font boxes show the default font, or the one selected label's.
    virtual void ShowDefaultFont() = 0;
    virtual void ShowObjFont() = 0;
    // The property dialog of the one selected object.
    virtual void ShowObjectInfo() = 0;
    // The bands of CurPage laid out; the page settings to "pagedata.dat".
    virtual void LayOutBands() = 0;
    virtual void SavePageData() = 0;
    // The grid links: the header grid made for the grid named OyaName
    // (answering the link number), and a grid's partner following it.
    virtual uint16_t CrtNewLink(const QString& OyaName, const QString& ObjStr) = 0;
    virtual void DrawChildGrid(QWidget* myGrid) = 0;
    virtual void DrawHParentGrid(QWidget* myGrid) = 0;
    virtual void DrawHChildGrid(QWidget* myGrid) = 0;
    virtual void LinkedGridFollows(QWidget* object) = 0;
};

}  // namespace nm::designer
