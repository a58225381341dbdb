// The detail grid's column entry and exit, and the grid being entered and
// left: the columns a line lets the cursor into, the status hint of each
// column, the tool buttons of the main window, the code column's mode and
// the range of a subtotal or tax line; see detail_grid.h.
#include "app/calc/calc_support.h"
#include "editor/guides/guide_follow.h"
#include "app/calc/lines/subtotal_lines.h"
#include "app/data_module.h"
#include "editor/lines/detail_grid.h"
#include "editor/window/faces/line_host.h"
#include "editor/window/main_window_port.h"
#include "editortools/lines/range_dialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <map>

namespace nm {

namespace {


void enableButtons(const QStringList& names, bool on) {
    for (const QString& b : names) mainWindowPort().setButtonEnabled(b, on);
}

void enableToolBar(int toolbar, bool on) { enableButtons(mainWindowPort().toolBarButtons(toolbar), on); }

// The special-line buttons of the fifth tool bar.
const QStringList& specialLineButtons() {
    static const QStringList names = {QStringLiteral("SpSum"), QStringLiteral("SpZei"), QStringLiteral("SpRem"),
                                      QStringLiteral("SpNyu"), QStringLiteral("SBKake1")};
    return names;
}

// The status hint of a column; 0 leaves the hint as it is.
int columnHint(const QString& field, int kind) {
    static const std::map<QString, int> hints = {
        {"fhinsyu", 36}, {"fhinban", 35}, {"fmei", 28},    {"fmsu", 29},    {"fgsu", 30},    {"ftani", 31},
        {"fkake", 34},   {"fmastan", 56}, {"fmgen", 33},   {"fmasgen", 57}, {"fkin", 40},    {"fbikou", 37},
        {"fritsu1", 43}, {"fritsu2", 43}, {"fhatcd", 42},  {"fhatmei", 48}, {"furl", 46},    {"fimage", 47},
        {"fdate", 52},   {"ftiiki", 53},  {"fhokyu", 54},  {"fbikou2", 55}, {"fexpcd1", 62}, {"fexpcd2", 63},
        {"fteitan", 65},
    };
    const QString lower = field.toLower();
    if (lower == QLatin1String("fmtan")) return kind == kKindPriceText ? 39 : 32;
    if (lower.startsWith(QLatin1String("fmkake"))) return 58;
    if (lower.startsWith(QLatin1String("fkamei"))) return 59;
    const auto it = hints.find(lower);
    return it == hints.end() ? 0 : it->second;
}

// Text columns open their editor as soon as they are entered.
bool opensEditorAtOnce(const QString& field) {
    for (const char* n : {"fHinban", "fMei", "fTani", "fBikou", "fURL", "fTiiki", "fBikou2", "fExpCD1", "fExpCD2"})
        if (db::SameFieldName(field, n)) return true;
    return field.startsWith(QLatin1String("fKaMei"), Qt::CaseInsensitive);
}

bool movingLeft(const LineHost& w) {
    return w.state().LastKey == Qt::Key_Left || w.state().LastKey == Qt::Key_Backtab || (w.state().LastKey == Qt::Key_Tab && w.state().ShiftFLG);
}

// Passes the cursor over the current column: left towards the first column
// when the user moves left, else on as Tab does (into the next line after
// the last column).
void passOver(LineHost& w) {
    const auto& columns = w.DBGrd1->Columns();
    const int col = w.DBGrd1->SelectedIndex();
    const int step = movingLeft(w) ? -1 : 1;
    for (int c = col + step; c >= 0 && c < int(columns.size()); c += step) {
        if (!columns[size_t(c)].Visible) continue;
        w.DBGrd1->SetSelectedIndex(c);
        return;
    }
    if (step < 0) {
        // Nothing further left: on to the right instead.
        for (int c = col + 1; c < int(columns.size()); ++c)
            if (columns[size_t(c)].Visible) {
                w.DBGrd1->SetSelectedIndex(c);
                return;
            }
        return;
    }
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(w.DBGrd1, &tab);
}

// Sends the cursor back to column `target`; true when it was there already.
bool holdColumn(LineHost& w, int target) {
    if (w.DBGrd1->SelectedIndex() == target) return true;
    w.DBGrd1->SetSelectedIndex(target);
    return false;
}

// The range of a subtotal or tax line, asked for as its quantity column is
// entered, stored in fMSu (first) and fGSu (last) and summed at once.
void askSubtotalRange(LineHost& w, int kind) {
    const bool inserting = w.TblMei.State() == db::DataSetState::Insert;
    TFrmHani1 dialog(w.hostWidget(), inserting ? w.state().InsGyoNo : w.TblMei.FieldByName("fGyoNo").AsInteger(), w.DsrMei.RowCount());
    dialog.SetMaxGyo(w.DsrMei.RowCount());
    dialog.Edit1->setText(w.TblMei.FieldByName("fMSu").AsString());
    dialog.Edit2->setText(w.TblMei.FieldByName("fGSu").AsString());
    if (dialog.exec() != QDialog::Accepted) return;
    const int p = inserting ? w.state().InsGyoNo : w.TblMei.FieldByName("fGyoNo").AsInteger();
    const LineRange range = FitRangeAroundLine(dialog.Edit1->text().trimmed().toInt(),
                                               dialog.Edit2->text().trimmed().toInt(), p);
    if (!w.lineEditing()) w.DsrMei.Edit();
    w.TblMei.FieldByName("fMSu").SetAsString(QString::number(range.first));
    w.TblMei.FieldByName("fGSu").SetAsString(QString::number(range.last));
    // The lines after a line being inserted are renumbered only when it is
    // posted: until then they stand one lower.
    const int shift = inserting && range.first > p ? 1 : 0;
    const int gyoNo = w.TblMei.FieldByName("fGyoNo").AsInteger();
    if (FrmDbm) {
        if (kind == kKindTax)
            ZeiMod(*FrmDbm, FieldContext(w).calc, w.Name(), w.ShownItem(), gyoNo, range.first - shift,
                   range.last - shift, w.TblMei);
        else
            SyoukeiMod(*FrmDbm, w.Name(), w.ShownItem(), gyoNo, range.first - shift, range.last - shift, w.TblMei);
    }
    w.DsrMei.RecordChanged();
    if (QLineEdit* editor = w.DBGrd1->InplaceEditor(); editor && w.DBGrd1->EditorMode())
        editor->setText(w.TblMei.FieldByName("fMSu").AsString());
}

// Entering the code column sets the code-column mode and its buttons.
void enterCodeColumn(LineHost& w) {
    MainWindowPort& main = mainWindowPort();
    db::Field& code = w.TblMei.FieldByName("fHinCD");
    const bool emptyCode = code.AsString().trimmed().isEmpty();
    w.state().myOldHinCD = emptyCode ? 0 : LineCode(code);
    code.Tag = 0;
    const int lines = w.DsrMei.RowCount();
    db::Table& ken = w.TblKen;
    const bool header = ken.Active() && !ken.IsEmpty();
    auto headerText = [&](const char* f) {
        db::Field* field = header ? ken.FindField(QLatin1String(f)) : nullptr;
        return field ? field->AsString() : QString();
    };
    main.setButtonEnabled(QStringLiteral("SpSum"), lines > 0);
    main.setButtonEnabled(QStringLiteral("SpZei"), headerText("fZSyori") == QLatin1String("2"));
    main.setButtonEnabled(QStringLiteral("SpRem"), true);
    main.setButtonEnabled(QStringLiteral("SpNyu"), headerText("fPHyo") == QLatin1String("2") &&
                                                       headerText("fNyuKu").toInt() == 0);
    if (w.TblMei.State() == db::DataSetState::Edit && w.state().myOldHinCD > 0) {
        w.state().KouFLG = w.state().myOldHinCD <= kMaxCallCode ? 0 : 2;
    } else if (w.ShownItem() == 0 && emptyCode) {
        if (headerText("fYusen") == QLatin1String("1"))
            w.state().KouFLG = 0;
        else if (w.state().KouFLG == 0)
            w.state().KouFLG = 1;
    } else if (w.ShownItem() != 0 && w.state().KouFLG == 0) {
        w.state().KouFLG = 1;
    }
    const int hint = w.state().KouFLG == 0 ? 24 : w.state().KouFLG == 1 ? 26 : 27;
    main.SetStatusMsg(hint);
    if (AutoGuideOn()) {
        if (w.state().KouFLG == 0) main.hideMaterialGuide();
        main.hideCodeGuide();
    }
}

}  // namespace

void DBGrd1ColEnter(LineHost& w) {
    MainWindowPort& main = mainWindowPort();
    const bool tableForm = TableFormInput(w);
    const int lines = w.DsrMei.RowCount();
    // Row selection.
    if (w.state().wEditFLG == 0 && !tableForm) {
        enableToolBar(3, lines > 0);
        enableToolBar(4, false);
        enableToolBar(5, false);
        enableButtons(specialLineButtons(), false);
        main.setButtonEnabled(QStringLiteral("SpUekai"), w.ShownItem() > 0);
        if (AutoGuideOn()) {
            main.hideCodeGuide();
            main.hideMaterialGuide();
        }
        main.SetStatusMsg(38);
        return;
    }
    // A refused entry, or the column to return to after the guide.
    if (w.state().errIX != 999) {
        if (holdColumn(w, w.state().errIX)) w.state().errIX = 999;
        return;
    }
    if (w.state().PrevIX >= 1) {
        if (holdColumn(w, w.state().PrevIX)) w.state().PrevIX = 0;
        return;
    }
    // Columns the line does not let the cursor into.
    const auto& columns = w.DBGrd1->Columns();
    const int col = w.DBGrd1->SelectedIndex();
    if (col < 0 || col >= int(columns.size())) return;
    const TColumn& column = columns[size_t(col)];
    const QString n = column.FieldName;
    const int kind = lines > 0 || w.lineEditing() ? w.TblMei.FieldByName("fGyoKu").AsInteger() : 0;
    if (PassesOverColumn(n, column.ReadOnly, tableForm, w.state().KouFLG, kind)) {
        // A line on which no column takes the cursor ends the walk.
        static int depth = 0;
        if (depth > int(columns.size()) * 2) return;
        ++depth;
        struct Leave {
            ~Leave() { --depth; }
        } leave;
        passOver(w);
        return;
    }
    // An enterable column.
    const int code = LineCode(w.TblMei.FieldByName("fHinCD"));
    const bool priceColumn = db::SameFieldName(n, "fMTan") || db::SameFieldName(n, "fMGen");
    enableToolBar(4, priceColumn && kind != kKindTax && kind != kKindSubtotal && code > 999);
    main.setButtonEnabled(QStringLiteral("SBKake1"), db::SameFieldName(n, "fKake"));
    if (!tableForm) {
        enableToolBar(3, false);
        main.setButtonEnabled(QStringLiteral("SpUekai"), false);
        main.setButtonEnabled(QStringLiteral("SpSitakai"), false);
    }
    main.setButtonEnabled(QStringLiteral("SpPEdit"), false);
    if (db::SameFieldName(n, "fHinCD")) {
        enterCodeColumn(w);
        return;
    }
    // Other columns.
    for (const char* b : {"SpSum", "SpZei", "SpRem", "SpNyu"}) main.setButtonEnabled(QLatin1String(b), false);
    if ((kind == kKindTax || kind == kKindSubtotal) && db::SameFieldName(n, "fMSu") && w.state().LastKey != Qt::Key_Up &&
        w.state().LastKey != Qt::Key_Down)
        askSubtotalRange(w, kind);
    if (const int hint = columnHint(n, kind)) main.SetStatusMsg(hint);
    if (AutoGuideOn()) main.hideMaterialGuide();
    if (opensEditorAtOnce(n)) {
        w.DBGrd1->SetOptions(w.DBGrd1->Options() | dgAlwaysShowEditor);
        if (!w.DBGrd1->EditorMode()) w.DBGrd1->SetEditorMode(true);
    }
}

void DBGrd1ColExit(LineHost& w) {
    w.DBGrd1->SetOptions(w.DBGrd1->Options() & ~TGridOptions(dgAlwaysShowEditor));
    if (!db::SameFieldName(w.selectedGridField(), "fHinCD") || !w.lineEditing()) return;
    // The same item code typed again fills the line from the master again.
    db::Field& code = w.TblMei.FieldByName("fHinCD");
    QLineEdit* editor = w.DBGrd1->InplaceEditor();
    const QString typed = editor && w.DBGrd1->EditorMode() ? editor->text().trimmed() : code.AsString().trimmed();
    if (code.Tag == 1 && w.state().myOldHinCD != 0 && typed == QString::number(w.state().myOldHinCD) && code.OnValidate)
        code.OnValidate(code);
}

void DBGrd1Enter(LineHost& w) {
    MainWindowPort& main = mainWindowPort();
    const int lines = w.DsrMei.RowCount();
    if (w.state().wEditFLG == 0) {
        if (lines > 0) enableToolBar(3, true);
        main.setButtonEnabled(QStringLiteral("SpUekai"), w.ShownItem() > 0);
        const QString code = lines > 0 ? w.TblMei.FieldByName("fHinCD").AsString().trimmed() : QString();
        main.setButtonEnabled(QStringLiteral("SpSitakai"),
                              !code.isEmpty() && LineCode(w.TblMei.FieldByName("fHinCD")) < 1000);
        return;
    }
    if (!w.lineEditing()) enableToolBar(3, true);
    DBGrd1ColEnter(w);
}

void DBGrd1Exit(LineHost& w) {
    (void)w;
    for (int toolbar : {3, 4, 5}) enableToolBar(toolbar, false);
    enableButtons(specialLineButtons(), false);
    mainWindowPort().setButtonEnabled(QStringLiteral("SpUekai"), false);
    mainWindowPort().setButtonEnabled(QStringLiteral("SpSitakai"), false);
}

}  // namespace nm
