// Posting a detail line; see line_posting.h.
#include "editor/lines/line_posting.h"

#include "app/calc/calc_support.h"
#include "app/calc/estimate_context.h"
#include "app/data_module.h"
#include "app/entry/line_post.h"
#include "editor/lines/code_entry.h"
#include "editor/files/save_commands.h"
#include "editor/lines/entry_services.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/line_host.h"
#include "app/calc/item_tree.h"
#include "editor/window/main_window_port.h"
#include "editor/window/window_estimate_context.h"
#include "editortools/common/wait_cursor.h"
#include "estimatefile/undo_backup.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTreeWidget>

namespace nm {

namespace {

// Table-form input (表形式で入力): the grid never leaves entry mode.
bool tableForm(const LineHost& w) { return w.menuChecked("MnDEdit"); }

// Status hint 38: the lines of the item are shown for selection.
constexpr int kHintRowMode = 38;

// Runs the grid's column-enter handler, when one is set, as if the cursor had just entered the
// current column.
void colEnter(LineHost& w) {
    if (w.DBGrd1->OnColEnter) w.DBGrd1->OnColEnter();
}

// Keeps the validate handlers of fMTan and fMGen detached while the record
// is completed, and puts them back afterwards.
class DetachedPriceHandlers {
public:
    // The handlers are moved out and the slots set to nullptr explicitly, since a moved-from
    // std::function is left valid but unspecified. The destructor moves them back on every exit,
    // including an Abort thrown during completion.
    explicit DetachedPriceHandlers(db::Table& lines)
        : tan_(lines.FieldByName("fMTan")), gen_(lines.FieldByName("fMGen")),
          tanHandler_(std::move(tan_.OnValidate)), genHandler_(std::move(gen_.OnValidate)) {
        tan_.OnValidate = nullptr;
        gen_.OnValidate = nullptr;
    }
    ~DetachedPriceHandlers() {
        tan_.OnValidate = std::move(tanHandler_);
        gen_.OnValidate = std::move(genHandler_);
    }
    DetachedPriceHandlers(const DetachedPriceHandlers&) = delete;
    DetachedPriceHandlers& operator=(const DetachedPriceHandlers&) = delete;

private:
    // References into the table's fields: an object of this class must not outlive the line table.
    db::Field& tan_;
    db::Field& gen_;
    std::function<void(db::Field&)> tanHandler_;
    std::function<void(db::Field&)> genHandler_;
};

// Matches each child's node text through itemNumberOfNodeText; a null node or no matching child
// gives nullptr.
QTreeWidgetItem* childNodeOf(QTreeWidgetItem* node, int kouNo) {
    if (!node) return nullptr;
    for (int i = 0; i < node->childCount(); ++i)
        if (itemNumberOfNodeText(node->child(i)->text(0)) == kouNo) return node->child(i);
    return nullptr;
}

// Reads the stored rows through its own table on DbIni, not the window's cursor; the range with
// equal bounds (estimate name, item) keeps exactly that item's lines, the new line stored as
// number 0 included.
int lineCount(LineHost& w, int kouNo) {
    db::Table lines(FrmDbm->DbIni, QStringLiteral("M9MEISAI.DB"));
    lines.Open();
    lines.SetRange({w.Name(), kouNo}, {w.Name(), kouNo});
    return lines.RecordCount();
}

}  // namespace

void attachLinePosting(LineHost& w) {
    // The handlers capture the window by reference, so detachLinePosting must run before the
    // window is destroyed.
    w.TblMei.BeforePost = [&w](db::Table&) { TblMeiBeforePost(w); };
    w.TblMei.AfterPost = [&w](db::Table&) { TblMeiAfterPost(w); };
    w.TblMei.AfterInsert = [&w](db::Table&) { TblMeiAfterInsert(w); };
    w.TblMei.AfterCancel = [&w](db::Table&) { TblMeiAfterCancel(w); };
    w.DsrMei.OnStateChange = [&w](TDataSource&) { DsrMeiStateChange(w); };
    w.DsrMei.OnDataChange = [&w](TDataSource&) { DsrMeiDataChange(w); };
    EstimateCommands& commands = estimateCommands();
    // Registered once for all windows; ExpandSetInWindow checks for this name before it writes a
    // backup.
    if (!commands.has(QStringLiteral("SaveBackupFile")))
        commands.addOn<LineHost>(QStringLiteral("SaveBackupFile"), [](LineHost& window, const QString&) { SaveWindowBackup(window); });
}

void detachLinePosting(LineHost& w) {
    w.TblMei.BeforePost = nullptr;
    w.TblMei.AfterPost = nullptr;
    w.TblMei.AfterInsert = nullptr;
    w.TblMei.AfterCancel = nullptr;
    w.DsrMei.OnStateChange = nullptr;
    w.DsrMei.OnDataChange = nullptr;
    // fHinCD's text and validate handlers are cleared too; a table without that field is left
    // alone.
    if (db::Field* code = w.TblMei.FindField(QStringLiteral("fHinCD"))) {
        code->OnSetText = nullptr;
        code->OnValidate = nullptr;
    }
}

void TblMeiBeforePost(LineHost& w) {
    db::Table& line = w.TblMei;
    // A refused entry is pending.
    if (w.state().errIX != 999) throw Abort();
    // An empty new line disappears. A new line that was typed into but
    // has no code (and got no default code) stays, with the cursor at its
    // code: losing what was typed without a word is worse than asking.
    db::Field& code = line.FieldByName("fHinCD");
    // A code of only spaces counts as empty.
    const bool empty = code.AsString().trimmed().isEmpty();
    // Only a new line is checked here; an edited line with an empty code goes on to post and gets
    // newCode 0.
    if (line.State() == db::DataSetState::Insert && empty) {
        if (!LineHasEntries(line)) {
            w.DsrMei.Cancel();
            throw Abort();
        }
        messages().beep();
        showWarning(QStringLiteral("\r\nコードを入力してください（行を取り消すには Esc キー）"));
        const int column = codeColumnIndex(w);
        // A code column that the grid does not show (index below 0) leaves the selection where it
        // was.
        if (column >= 0) w.DBGrd1->SetSelectedIndex(column);
        throw Abort();
    }
    // Declared after the refusal checks, so the price handlers stay attached when the post is
    // refused; they are detached from here to the end of the function.
    DetachedPriceHandlers detached(line);
    const QString misNo = w.Name();
    const int kouNo = w.ShownItem();
    const bool editing = line.State() == db::DataSetState::Edit;
    CompleteLineForPost(line, misNo, kouNo);

    // Construction items follow a call line's code.
    const int oldCode = editing ? StoredLineCode(*FrmDbm, misNo, kouNo, line.FieldByName("fGyoNo").AsInteger()) : 0;
    const int newCode = empty ? 0 : LineCode(code);
    const CallCodeChange change = FollowCallCode(*FrmDbm, misNo, kouNo, oldCode, newCode);
    // TblMeiAfterPost reads TreeSetFlg, rebuilds the selected node's children and clears it.
    if (change.treeChanged) w.state().TreeSetFlg = true;
    // A negative flagItem means no item's flag is to be set.
    if (change.flagItem >= 0) SetKouFlg(*FrmDbm, misNo, change.flagItem, change.flag);

    // The automatic master runs last, on the completed record, and only with MnAuto ticked.
    if (w.menuChecked("MnAuto")) entryServices().AutoMasterMod(w);
}

void TblMeiAfterPost(LineHost& w) {
    db::Table& line = w.TblMei;
    w.state().EditMeiFlg = true;
    w.state().SaveFlg = true;
    w.state().myOldHinCD = 0;
    db::Field& code = line.FieldByName("fHinCD");
    code.Tag = 0;
    // The flags above are set for every post; a line without a code gets no numbering,
    // recalculation or backup.
    if (code.AsString().trimmed().isEmpty()) return;

    const QString misNo = w.Name();
    const int kouNo = w.ShownItem();
    const int hinCD = LineCode(code);
    const QString name = line.FieldByName("fMei").AsString();
    // 0 for a new line until NumberNewLine gives it its place; the number then serves the
    // recalculation and the cursor below.
    int a = line.FieldByName("fGyoNo").AsInteger();
    {
        WaitCursor wait;
        if (a == 0) {
            // A new line: stored as number 0, it takes InsGyoNo (the end of
            // the item when that is not a place among its lines).
            const int count = lineCount(w, kouNo);
            // E.g. with 5 lines in the item, InsGyoNo 0 or 9 becomes 5, while 3 stays 3.
            if (w.state().InsGyoNo < 1 || w.state().InsGyoNo > count) w.state().InsGyoNo = count;
            a = NumberNewLine(*FrmDbm, misNo, kouNo, w.state().InsGyoNo);
        }
        EstimateContext ctx = estimateContextOf(w);
        RecalcItemAfterPost(*FrmDbm, ctx, misNo, kouNo, a);
    }
    // The recalculation wrote the header's totals through another cursor;
    // the window's header row is read again for the totals bar and the cover.
    w.TblKen.Refresh();
    w.DsrKen.Resync();

    // A call line shows its called item instead of returning to this item's lines.
    if (IsCallCode(hinCD)) {
        if (FollowChildHeading(*FrmDbm, misNo, hinCD, name)) w.state().InsGyoNo = 2;
        SaveWindowBackup(w);
        QTreeWidgetItem* node = w.selectedNode();
        if (node) w.SetChildViewMod(node, kouNo);
        // SetChildViewMod has rebuilt the children first, so a new call finds its node; selecting
        // it shows the child, and without a node SetMeisai shows it directly.
        if (QTreeWidgetItem* child = childNodeOf(node, hinCD)) {
            if (node) node->setExpanded(true);
            w.Tree1->setCurrentItem(child);
        } else {
            w.SetMeisai(hinCD);
        }
        // A called item without lines gets entry mode 1; one with lines gets mode 0 and the hint,
        // except in table form.
        if (lineCount(w, hinCD) == 0) {
            w.setEntryMode(1);
        } else if (!tableForm(w)) {
            w.setEntryMode(0);
            mainWindowPort().SetStatusMsg(kHintRowMode);
        }
        return;
    }

    // Rebuilt once after a call code changed in the before-post, then the flag is cleared.
    if (w.state().TreeSetFlg) {
        if (QTreeWidgetItem* node = w.selectedNode()) {
            w.SetChildViewMod(node, kouNo);
            node->setExpanded(true);
        }
        w.state().TreeSetFlg = false;
    }
    w.SetMeisai(kouNo);
    // The cursor returns to the posted line by its key (estimate, item, line); the grid resyncs
    // only when it is found.
    if (line.FindKey({misNo, kouNo, a})) w.DsrMei.Resync();
    const bool last = a >= w.TblMei.RecordCount();
    const bool forward = w.state().LastKey == Qt::Key_Down || (w.state().LastKey == Qt::Key_Tab && !w.state().ShiftFLG);
    // E.g. 5 lines, a = 5 and Down pressed: only the backup runs, with no mode change or column
    // enter, and the grid's own move past the last line goes ahead.
    if (last && forward) {
        SaveWindowBackup(w);
        return;
    }
    if (!tableForm(w)) w.setEntryMode(0);
    colEnter(w);
    SaveWindowBackup(w);
}

void TblMeiAfterInsert(LineHost& w) {
    const int column = codeColumnIndex(w);
    if (column >= 0) w.DBGrd1->SetSelectedIndex(column);
}

void TblMeiAfterCancel(LineHost& w) {
    // 999 marks no refused entry pending, so the next before-post is not aborted by its first
    // check.
    w.state().errIX = 999;
    w.state().PrevIX = 0;
    if (!tableForm(w)) w.setEntryMode(0);
    colEnter(w);
}

void DsrMeiStateChange(LineHost& w) {
    // On the summary page no flag or button changes.
    if (w.activePage() == kPageSummary) return;
    MainWindowPort& main = mainWindowPort();
    const db::DataSetState state = w.DsrMei.State();
    const bool browse = state == db::DataSetState::Browse;
    // The undo flag is cleared while a line is inserted or edited; returning to Browse does not
    // set it again.
    if (!browse) main.setUndoFlg(false);
    if (state == db::DataSetState::Insert) {
        w.state().mySelGyoNo = 0;
        // A line opened after the last one takes the next number, however
        // it was opened: by a key handler, or by the grid itself when Down
        // or Tab leaves the last line. (Inserting keys set InsGyoNo first.)
        const int rows = w.DsrMei.RowCount();
        // E.g. 5 rows with the insert row at index 4 gives InsGyoNo 5; an insert row inside the
        // lines leaves InsGyoNo as the key handler set it.
        if (rows > 0 && w.DsrMei.InsertRow() == rows - 1) w.state().InsGyoNo = rows;
    }
    if (tableForm(w) && w.activePage() == kPageDetail) {
        // SpUekai is enabled only in Browse and only while an item other than 0 is shown.
        main.setButtonEnabled(QStringLiteral("SpUekai"), browse && w.ShownItem() != 0);
        bool call = false;
        if (browse && w.DsrMei.RowCount() > 0) {
            const db::Field& code = w.TblMei.FieldByName("fHinCD");
            call = !code.AsString().trimmed().isEmpty() && IsCallCode(LineCode(code));
        }
        main.setButtonEnabled(QStringLiteral("SpSitakai"), call);
        const bool hasLines = browse && w.DsrMei.RowCount() > 0;
        for (const QString& b : main.toolBarButtons(3)) main.setButtonEnabled(b, hasLines);
    }
    // These five buttons are disabled on every page but the summary while a line is inserted or
    // edited.
    for (const char* b : {"SpDEdit", "SpFuEdit", "SpKin", "SpKinSet", "SpSai"})
        main.setButtonEnabled(QLatin1String(b), browse);
}

void DsrMeiDataChange(LineHost& w) {
    // Nothing changes on other pages or for an item without lines, and myOldHinCD keeps its value.
    if (w.activePage() != kPageDetail || w.DsrMei.RowCount() == 0) return;
    MainWindowPort& main = mainWindowPort();
    const db::Field& code = w.TblMei.FieldByName("fHinCD");
    // An empty code gives 0, so SpSitakai is enabled for an empty line too (0 < 1000).
    const int a = code.AsString().trimmed().isEmpty() ? 0 : LineCode(code);
    const bool browse = w.DsrMei.State() == db::DataSetState::Browse;
    const bool rowSelect = (w.DBGrd1->Options() & dgRowSelect) != 0;
    if (rowSelect || (tableForm(w) && browse)) main.setButtonEnabled(QStringLiteral("SpSitakai"), a < 1000);
    if (tableForm(w) && browse) {
        const QString field = w.selectedGridField();
        // The field name is compared without case; the price buttons change only while fMTan or
        // fMGen is the selected column.
        if (field.compare(QLatin1String("fMTan"), Qt::CaseInsensitive) == 0 ||
            field.compare(QLatin1String("fMGen"), Qt::CaseInsensitive) == 0) {
            const int kind = w.TblMei.FieldByName("fGyoKu").AsInteger();
            const bool prices = a >= 1000 && kind != kKindTax && kind != kKindSubtotal;
            for (const QString& b : main.toolBarButtons(4)) main.setButtonEnabled(b, prices);
        }
    }
    main.setButtonEnabled(QStringLiteral("SpPEdit"), !tableForm(w) && a != 91001 && a != 91002);
    // Each cursor move clears the code field's Tag and records the current code in myOldHinCD;
    // TblMeiAfterPost sets both back to 0.
    w.TblMei.FieldByName("fHinCD").Tag = 0;
    w.state().myOldHinCD = a;
}

void SaveWindowBackup(LineHost& w) {
    // Without the data module no backup is written.
    if (!FrmDbm) return;
    nm8::BackupWindow window;
    window.backUpFName = w.state().BackUpFName;
    // The three buffers go by address, so the backup works on the window's own state rather than
    // on copies.
    window.lines = &w.state().BackupLines;
    window.items = &w.state().BackupItems;
    window.spare = &w.state().BackupSpare;
    window.state.treeHidden = !w.treeVisible();
    window.state.detailPattern = quint16(w.GetMeisaiPattern());
    window.state.memoTab1 = mainWindowPort().memoTitle(0);
    window.state.memoTab2 = mainWindowPort().memoTitle(1);
    window.columns = gridColumnStatesOf(w);
    // The data module's tables are written, not the window's line table.
    nm8::SaveBackupFile(w.Name(), gBackUpDir, window, FrmDbm->TblKen, FrmDbm->TblMei, FrmDbm->TblKbn,
                        FrmDbm->TblMem);
}

}  // namespace nm
