// The enabling of the edit menu and the grid's popup; see edit_menu.h.
#include "editor/lines/edit_menu.h"

#include "app/calc/calc_support.h"
#include "editor/window/faces/line_host.h"
#include "editor/window/main_window_port.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace nm {

namespace {

// The items of the edit menu and their popup twins, in the same order.
const char* const kEditItems[] = {"Undo1", "Cut1", "Copy1", "Paste1", "Delete1", "SelectAll1"};
// The popup items must stay in the same order as kEditItems: popMn2Enabling reads edit1Enabling's
// answers by position and names them from this array, so reordering only one array would give a
// popup item another item's state.
const char* const kPopupTwins[] = {"Undo2", "Cut2", "Copy2", "Paste2", "Delete2", "SelectAll2"};

// Pairs each flag with its Edit1 item name in kEditItems order. The loop count of 6 matches the
// length of both name arrays.
MenuEnabling withEditItems(bool undo, bool cut, bool copy, bool paste, bool del, bool selectAll) {
    const bool on[] = {undo, cut, copy, paste, del, selectAll};
    MenuEnabling rules;
    for (int i = 0; i < 6; ++i) rules.emplace_back(QLatin1String(kEditItems[i]), on[i]);
    return rules;
}

}  // namespace

// On the detail page in row mode, cut, copy, delete and select-all need a current line whose
// fGyoNo is not 0. Paste needs lines on the line clipboard and at most one selected row, which is
// the same limit PasteMeisai applies: with two rows selected, Paste1 is off even when meiCopy is
// true. In table-form input, the items follow the grid editor's text state instead.
MenuEnabling edit1Enabling(const EditMenuState& s) {
    const bool text = s.textHasSelection;
    switch (s.page) {
    case kPageDetail:
        if (s.tableForm) return withEditItems(s.textCanUndo, text, text, s.clipboardHasText, text, true);
        return withEditItems(s.undoFlg, s.hasLines, s.hasLines, s.meiCopy && s.selectedLines <= 1,
                             s.hasLines, s.hasLines);
    case kPageSummary:
        // The summary's grid is not edited through this menu.
        return withEditItems(s.undoFlg, false, false, false, false, false);
    // On the other pages, undo is offered for either a snapshot or a text undo, and select-all is
    // always on.
    default:
        return withEditItems(s.undoFlg || s.textCanUndo, text, text, s.clipboardHasText, text, true);
    }
}

// The six twins copy Edit1's states. Range and search are off unless the grid has the focus.
// MnPEdit2 gets a rule only while the grid is focused, so otherwise the list has no entry for it.
// MnGIns2 is on only on the detail page, as MnGIns2Click itself checks.
MenuEnabling popMn2Enabling(const EditMenuState& s) {
    MenuEnabling rules;
    const MenuEnabling edit = edit1Enabling(s);
    for (size_t i = 0; i < edit.size(); ++i) rules.emplace_back(QLatin1String(kPopupTwins[i]), edit[i].second);
    bool hani = false, find = false;
    if (s.gridFocused) {
        hani = !s.tableForm && s.hasLines && s.lineBrowse;
        find = s.lineBrowse;
    }
    rules.emplace_back(QStringLiteral("MnHani2"), hani);
    rules.emplace_back(QStringLiteral("MnHinFnd2"), find);
    if (s.gridFocused) rules.emplace_back(QStringLiteral("MnPEdit2"), s.spPEdit);
    rules.emplace_back(QStringLiteral("MnGIns2"), s.page == kPageDetail);
    return rules;
}

// For example, "Copy2" from the popup with the detail page active targets the grid even if the
// focus is elsewhere. In that case wEditFLG 1 gives GridEditor and any other value gives
// GridLines. The memo is tested before the cover edits, and a QLineEdit outside Tbs1 gives None.
EditTarget editTargetOf(LineHost& w, const QString& sender, bool paste) {
    QWidget* focus = QApplication::focusWidget();
    const bool gridFocused = focus && (focus == w.DBGrd1 || focus == w.DBGrd1->InplaceEditor());
    const bool fromPopup = sender.endsWith(QLatin1Char('2'));
    bool grid = gridFocused || (w.activePage() == kPageDetail && fromPopup);
    if (paste && w.lineEditing()) grid = true;
    if (grid) return w.state().wEditFLG == 1 ? EditTarget::GridEditor : EditTarget::GridLines;
    if (focus && focus == w.DBMemo1) return EditTarget::Memo;
    if (qobject_cast<QLineEdit*>(focus) && w.Tbs1->isAncestorOf(focus)) return EditTarget::CoverEdit;
    return EditTarget::None;
}

}  // namespace nm
