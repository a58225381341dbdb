// The services that the detail-line entry of the estimate window calls in
// the material guide, the set-item expansion, the item-picture copy, the
// automatic master and the labour-rate dialogs.
//
// Those pieces live in windows and dialogs of their own; each registers one
// object implementing this interface at start-up (setEntryServices). Until
// one is registered, the stand-in answers every call as described at each
// method: no guide, every dialog cancelled.
#pragma once

#include "app/calc/lines/formula_lines.h"

#include <QString>
#include <optional>

namespace nm {

class LineHost;

// What the material guide shows after a search.
struct GuideSearchResult {
    int count = 0;   // items left by the search
    int code = 0;    // fCD of the first of them (when count > 0)
    QString hinban;  // fHinban of the first of them
};

class EntryServices {
public:
    virtual ~EntryServices() = default;

    // ---- Material guide (TFrmGid2, global FrmGid2).
    // DisplayMod: 0 the class list, 1-90 the items of that class, an item
    // code positions the guide on that item. Stand-in: nothing.
    virtual void DisplayMod(int tCode) { (void)tCode; }
    // Puts `text` into the guide's search edit Edit1 and clicks its search
    // button Button1, with the display updates of its item table TblGHin
    // suspended and resumed; answers what the search left. Stand-in: no items.
    virtual GuideSearchResult SearchGuide(const QString& text) {
        (void)text;
        return {};
    }

    // ---- Set items.
    // TFrmSetSu ("ｾｯﾄ数入力") owned by `window`, shown modally: the set count
    // typed into eSu, or nullopt when the dialog was cancelled.
    // Stand-in: cancelled.
    virtual std::optional<double> AskSetCount(LineHost& window) {
        (void)window;
        return std::nullopt;
    }
    // ExpandSetHin(count): replaces the current line of window.TblMei (in
    // edit or insert state, holding the set code) by the set's child lines.
    // Stand-in: nothing.
    virtual void ExpandSetHin(LineHost& window, double count) { (void)window, (void)count; }

    // ---- Item picture and automatic master.
    // SetMeiImage: fImage of the current line := fImage of the item whose
    // fCD is the line's code. Stand-in: nothing.
    virtual void SetMeiImage(LineHost& window) { (void)window; }
    // AutoMasterMod: writes the current line (being posted) back into the
    // item master. Stand-in: nothing.
    virtual void AutoMasterMod(LineHost& window) { (void)window; }

    // ---- Labour-rate column.
    // SelectKakeKu: lets the user choose the labour-rate column of the
    // current line (TFrSelKake, FormKind 1); 1-5, or 0 when cancelled.
    // Stand-in: 0.
    virtual int SelectKakeKu(LineHost& window) {
        (void)window;
        return 0;
    }
    // TFrSelKake shown for a composite formula that holds "T" (the selected
    // labour rate), with the question's labels; the chosen row 1-5, or 0
    // when the dialog was closed otherwise. Stand-in: 0.
    virtual int ChooseFormulaLabourRate(LineHost& window, const LabourRateQuestion& question) {
        (void)window, (void)question;
        return 0;
    }
};

// The services in force; never null (the stand-in until some are set).
EntryServices& entryServices();
// Installs the services of the program; nullptr restores the stand-in. The
// caller keeps ownership.
void setEntryServices(EntryServices* services);

}  // namespace nm
