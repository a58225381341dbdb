// The detail grid of a real estimate window driven by keys: entry and row
// modes, appending and inserting lines, the code column's mode switch with
// its hints, deleting the selection, the columns each kind of line lets the
// cursor into, the range of a subtotal line, the colours of the line kinds,
// the titles of protected columns and the cover's choice of what a new line
// at the top level starts as.
#include "app/calc/totals/full_recalc.h"
#include "controls/bound/db_radiogroup.h"
#include "editor/lines/detail_grid.h"
#include "editor/lines/line_commands.h"
#include "editor/window/estimate_commands.h"
#include "editor/files/new_estimate.h"
#include "editor/files/open_estimate.h"
#include "editor/editor_fixture.h"
#include "editortools/lines/range_dialog.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace nm {
namespace {

// One line of the sample: code, name, kind and the values that show it.
struct SampleLine {
    const char* code;
    const char* name;
    int kind;
    const char* su;
    const char* gsu;
    const char* tan;
    const char* tanStr;
};

// A line of every kind, at the top level; line 2 calls item 12.
const SampleLine kSample[] = {
    {"1001", "足場架払い", 0, "120", "120", "850", ""},
    {"12", "屋根工事", 0, "1", "1", "0", ""},
    {"1002", "複合単価　防水", 1, "35.5", "35.5", "4200", ""},
    {"1003", "計算式　運搬費", 2, "1", "1", "15000", ""},
    {"1004", "自動計算式　諸経費", 3, "1", "1", "8000", ""},
    {"91001", "小　計", 5, "1", "5", "0", ""},
    {"91002", "消 費 税 (10%)", 4, "1", "6", "0", ""},
    {"91003", "※ 既存撤去は別途", 6, "0", "0", "0", ""},
    {"1005", "設備工事", 7, "1", "1", "0", "別途"},
    {"91000", "【 外構 】", 8, "0", "0", "0", ""},
    {"91004", "入金", 11, "1", "1", "50000", ""},
};

class DetailGrid : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The colours of the kinds (0x00BBGGRR): subtotals blue and bold on
        // cream, remarks green, headings and call lines maroon.
        setDrv("fMCol5", 0xFF0000);
        setDrv("fMBold5", true);
        setDrv("fMBCol5", 0xE0F8FF);
        setDrv("fMCol6", 0x008000);
        setDrv("fMCol8", 0x000080);
        setDrv("fMBold8", true);
        main.window.show();
        std::vector<Line> lines;
        int n = 1;
        for (const SampleLine& l : kSample) lines.push_back({0, n++, l.code, l.name});
        lines.push_back({12, 1, "1006", "瓦"});
        w = OpenMisFile(writeEstimate("明細.nm8", lines, {{12, 0}}), kOpenNormal);
        ASSERT_TRUE(w);
        // The kinds and values of the lines.
        db::Table mei(dbm->DbIni, "M9MEISAI.DB");
        mei.Open();
        for (int i = 0; i < int(std::size(kSample)); ++i) {
            ASSERT_TRUE(mei.FindKey({w->Name(), 0, i + 1}));
            mei.Edit();
            const SampleLine& l = kSample[i];
            mei.FieldByName("fGyoKu").SetAsInteger(l.kind);
            mei.FieldByName("fMSu").SetAsString(l.su);
            mei.FieldByName("fGSu").SetAsString(l.gsu);
            mei.FieldByName("fMTan").SetAsString(l.tan);
            mei.FieldByName("fTanStr").SetAsString(l.tanStr);
            mei.FieldByName("fTani").SetAsString(l.kind == 0 ? "m2" : "式");
            mei.Post();
        }
        w->showPage(kPageDetail);
        w->SetMeisai(0);
        w->subWindow()->resize(1300, 520);
        w->DBGrd1->setFocus();
        QCoreApplication::processEvents();
        grid = w->DBGrd1;
    }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = grid->EditorMode() ? static_cast<QWidget*>(grid->InplaceEditor()) : grid;
        QTest::keyClick(target, k, mods);
    }
    QString field() const { return w->selectedGridField(); }
    void goToLine(int n) {
        w->DsrMei.MoveTo(n - 1);
        QCoreApplication::processEvents();
    }
    // Enter in row mode on line n: entry starts at the code column.
    void enterLine(int n) {
        goToLine(n);
        key(Qt::Key_Return);
        ASSERT_EQ(w->state().wEditFLG, 1);
        ASSERT_EQ(field(), "fHinCD");
    }
    // Closes the next modal dialog with OK or Cancel after `prepare`.
    void answerDialog(bool ok, std::function<void(TFrmHani1&)> prepare = {}) {
        QTimer::singleShot(0, [ok, prepare] {
            auto* dialog = qobject_cast<TFrmHani1*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (prepare) prepare(*dialog);
            ok ? dialog->Button1Click() : dialog->reject();
        });
    }

    TFrmMis* w = nullptr;
    TNMGrid* grid = nullptr;
};

TEST_F(DetailGrid, KeyboardScriptThroughRowAndEntryModes) {
    ASSERT_EQ(w->state().wEditFLG, 0);
    const int lines = w->DsrMei.RowCount();
    // Enter: entry at the code column of the current line, in code mode 2
    // (an item code), with its hint.
    enterLine(1);
    EXPECT_EQ(w->DsrMei.State(), db::DataSetState::Edit);
    EXPECT_EQ(w->state().KouFLG, 2);
    EXPECT_EQ(main.hints.back(), 27);
    // Home and F8 switch the code column's mode; the code goes without a fill.
    key(Qt::Key_Home);
    EXPECT_EQ(w->state().KouFLG, 1);
    EXPECT_EQ(main.hints.back(), 26);
    EXPECT_EQ(w->TblMei.FieldByName("fHinCD").AsString(), "");
    key(Qt::Key_F8);
    EXPECT_EQ(w->state().KouFLG, 0);
    EXPECT_EQ(main.hints.back(), 24);
    key(Qt::Key_F8);
    EXPECT_EQ(w->state().KouFLG, 1);
    // Esc: the change is taken back and the grid returns to row mode.
    key(Qt::Key_Escape);
    EXPECT_EQ(w->DsrMei.State(), db::DataSetState::Browse);
    EXPECT_EQ(w->state().wEditFLG, 0);
    EXPECT_EQ(w->TblMei.FieldByName("fHinCD").AsString(), "1001");
    EXPECT_EQ(main.hints.back(), 38);

    // Down on the last line appends a line numbered after the last.
    goToLine(lines);
    key(Qt::Key_Down);
    EXPECT_EQ(w->DsrMei.State(), db::DataSetState::Insert);
    EXPECT_EQ(w->state().wEditFLG, 1);
    EXPECT_EQ(w->state().InsGyoNo, lines + 1);
    EXPECT_EQ(field(), "fHinCD");
    EXPECT_EQ(w->DsrMei.DisplayText(w->DsrMei.CurrentRow(), "fGyoNo"), QString::number(lines + 1));
    key(Qt::Key_Escape);
    EXPECT_EQ(w->state().wEditFLG, 0);
    EXPECT_EQ(w->DsrMei.RowCount(), lines);

    // Insert before line 3: the new line shows 3 and the old line 3 shows 4.
    goToLine(3);
    key(Qt::Key_Insert);
    EXPECT_EQ(w->DsrMei.State(), db::DataSetState::Insert);
    EXPECT_EQ(w->state().InsGyoNo, 3);
    EXPECT_EQ(field(), "fHinCD");
    EXPECT_EQ(w->DsrMei.DisplayText(w->DsrMei.CurrentRow(), "fGyoNo"), "3");
    key(Qt::Key_Escape);
    EXPECT_EQ(w->DsrMei.RowCount(), lines);
    EXPECT_EQ(w->state().wEditFLG, 0);

    // Characters the quantity column refuses beep and are dropped.
    enterLine(1);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(field(), "fMSu");
    boxes.clear();
    for (char c : std::string("2x*3")) {
        QWidget* target = grid->EditorMode() ? static_cast<QWidget*>(grid->InplaceEditor()) : grid;
        QTest::keyClick(target, c);
    }
    EXPECT_EQ(boxes.beeps, 1);
    EXPECT_EQ(grid->InplaceEditor()->text(), "2*3");
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    EXPECT_EQ(w->state().wEditFLG, 0);

    // Ctrl+Delete deletes the lines selected in row mode.
    EstimateHandler previous = estimateCommands().find("Delete1Click");
    int selected = -1;
    estimateCommands().add("Delete1Click", [&](TFrmMis& window, const QString&) {
        selected = int(window.DBGrd1->SelectedRows().size());
    });
    goToLine(1);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Delete, Qt::ControlModifier);
    if (previous)
        estimateCommands().add("Delete1Click", previous);
    else
        estimateCommands().remove("Delete1Click");
    EXPECT_EQ(selected, 2);
}

// The cover's "明細第１画面" shows the header's choice and stores the one
// clicked; a new line at the top level starts its code column by it:
// construction items first (項目優先, mode 0) or items first (品名優先, mode 1).
TEST_F(DetailGrid, FirstScreenChoiceOfTheCoverDecidesANewTopLevelLine) {
    auto* choice = w->findChild<TDBRadioGroup*>("DBRadioGroup1");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(w->TblKen.FieldByName("fYusen").AsString(), "1");
    EXPECT_EQ(choice->ItemIndex(), 0);
    const int lines = w->DsrMei.RowCount();
    struct Step {
        int button;
        const char* stored;
        int mode;
        int hint;
    };
    for (const Step& step : {Step{1, "2", 1, 26}, Step{0, "1", 0, 24}}) {
        SCOPED_TRACE(step.stored);
        w->showPage(kPageCover);
        QCoreApplication::processEvents();
        QRadioButton* button = choice->Button(step.button);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));  // on its circle
        EXPECT_TRUE(button->isChecked());
        EXPECT_FALSE(choice->Button(1 - step.button)->isChecked());
        w->showPage(kPageDetail);
        grid->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->TblKen.State(), db::DataSetState::Browse);
        db::Table header(dbm->DbIni, "M10KENMEI.DB");
        header.Open();
        ASSERT_TRUE(header.FindKey({w->Name()}));
        EXPECT_EQ(header.FieldByName("fYusen").AsString(), step.stored);
        goToLine(lines);
        key(Qt::Key_Down);
        ASSERT_EQ(w->DsrMei.State(), db::DataSetState::Insert);
        ASSERT_EQ(field(), "fHinCD");
        EXPECT_EQ(w->state().KouFLG, step.mode);
        EXPECT_EQ(main.hints.back(), step.hint);
        key(Qt::Key_Escape);
        ASSERT_EQ(w->DsrMei.RowCount(), lines);
    }
}

TEST_F(DetailGrid, ColumnsEachKindOfLineLetTheCursorInto) {
    struct Case {
        const char* what;
        int line;
        QList<Qt::Key> keys;
        Qt::KeyboardModifiers mods;
        QStringList visited;
    };
    const Case cases[] = {
        {"subtotal line", 6, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}, Qt::NoModifier, {"fMei", "fMSu", "fBikou"}},
        {"subtotal line backwards", 6, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left},
         Qt::NoModifier, {"fMei", "fMSu", "fBikou", "fMSu", "fMei"}},
        {"call line", 2, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}, Qt::NoModifier,
         {"fMei", "fMSu", "fGSu", "fTani", "fBikou"}},
        {"call line backwards", 2,
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab},
         Qt::NoModifier, {"fMei", "fMSu", "fGSu", "fTani", "fBikou", "fTani", "fGSu"}},
        {"item line", 1, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab},
         Qt::NoModifier, {"fMei", "fMSu", "fGSu", "fTani", "fMTan", "fMGen", "fKake"}},
        {"price-as-text line", 9, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab},
         Qt::NoModifier, {"fMei", "fMSu", "fGSu", "fTani", "fMTan", "fKin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterLine(c.line);
        QStringList visited;
        for (Qt::Key k : c.keys) {
            // The subtotal's range dialog is left with Cancel.
            answerDialog(false);
            key(k, c.mods);
            visited << field();
        }
        EXPECT_EQ(visited, c.visited);
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        ASSERT_EQ(w->state().wEditFLG, 0);
    }
}

TEST_F(DetailGrid, SubtotalRangeIsAskedForAndSummed) {
    enterLine(6);
    key(Qt::Key_Tab);
    QString first, last;
    bool rangeOnly = false;
    answerDialog(true, [&](TFrmHani1& d) {
        first = d.Edit1->text();
        last = d.Edit2->text();
        rangeOnly = d.Rg1->isHidden();
        d.Edit1->setText("1");
        d.Edit2->setText("9");  // runs past the line itself: ends at it
    });
    key(Qt::Key_Tab);
    EXPECT_EQ(field(), "fMSu");
    EXPECT_EQ(first, "1");
    EXPECT_EQ(last, "5");
    EXPECT_TRUE(rangeOnly);
    EXPECT_EQ(w->TblMei.FieldByName("fMSu").AsString(), "1");
    EXPECT_EQ(w->TblMei.FieldByName("fGSu").AsString(), "6");
    EXPECT_EQ(w->DsrMei.DisplayText(w->DsrMei.CurrentRow(), "fMSu"), "1～6行");
}

TEST_F(DetailGrid, LinesArePaintedByKindAndProtectedTitlesStandOut) {
    auto paintOf = [&](int line, const char* field) {
        int column = 0;
        for (size_t i = 0; i < grid->Columns().size(); ++i)
            if (grid->Columns()[i].FieldName == field) column = int(i);
        TDrawCellArgs args{line - 1, column, grid->Columns()[size_t(column)], {}, false, false};
        TCellPaint paint{grid->font(), QColor(), QColor()};
        grid->OnDrawColumnCell(args, paint);
        return paint;
    };
    const TCellPaint subtotal = paintOf(6, "fMei");
    EXPECT_EQ(subtotal.TextColor, QColor(0, 0, 255));
    EXPECT_EQ(subtotal.Background, QColor(255, 248, 224));
    EXPECT_TRUE(subtotal.Font.bold());
    const TCellPaint remark = paintOf(8, "fMei");
    EXPECT_EQ(remark.TextColor, QColor(0, 128, 0));
    EXPECT_FALSE(remark.Font.bold());
    // A call line takes the colours of kind 8 although its kind is 0.
    const TCellPaint call = paintOf(2, "fMei");
    EXPECT_EQ(call.TextColor, QColor(128, 0, 0));
    EXPECT_TRUE(call.Font.bold());
    const TCellPaint plain = paintOf(1, "fMei");
    EXPECT_FALSE(plain.TextColor.isValid());
    EXPECT_FALSE(plain.Font.bold());

    main.programSettings.gOffHin = "fMei,fTani,fMTan";
    w->menuItem("MnInHin")->setChecked(true);
    SetGridTitleColor(*w);
    auto titleColor = [&](const char* field) {
        for (size_t i = 0; i < grid->Columns().size(); ++i)
            if (grid->Columns()[i].FieldName == field)
                return grid->model()->headerData(int(i), Qt::Horizontal, Qt::BackgroundRole).value<QColor>();
        return QColor();
    };
    EXPECT_EQ(titleColor("fMei"), QColor(255, 69, 0));
    EXPECT_EQ(titleColor("fMTan"), QColor(255, 69, 0));
    EXPECT_FALSE(titleColor("fMSu").isValid());
    EXPECT_EQ(w->StBar5->findChild<QLabel*>("Panel4")->text(), "品名マスターからの上書き項目制限中");

    // A look at a real window with lines of every kind, their amounts
    // computed.
    const QString shots = qEnvironmentVariable("NM_SHOT_DIR");
    if (!shots.isEmpty()) {
        EstimateContext ctx = estimateContextOf(*w);
        RunFullRecalc(*dbm, ctx, w->Name(), RecalcOptions{});
        w->TblKen.Refresh();
        w->TblKbn.Refresh();
        w->SetMeisai(0);
        goToLine(3);
        QCoreApplication::processEvents();
        main.window.grab().save(shots + "/estimate_lines.png");
    }

    w->menuItem("MnInHin")->setChecked(false);
    SetGridTitleColor(*w);
    EXPECT_FALSE(titleColor("fMei").isValid());
    EXPECT_EQ(w->StBar5->findChild<QLabel*>("Panel4")->text(), "");
}

// The key legend of an item without lines offers "[追加：↓]": Down there
// starts line 1 at its code column, as Enter and Insert do.
TEST_F(DetailGrid, DownOnAnItemWithoutLinesStartsLineOne) {
    TFrmMis* fresh = New1Click();
    ASSERT_TRUE(fresh);
    fresh->showPage(kPageDetail);
    ASSERT_EQ(fresh->DsrMei.RowCount(), 0);
    ASSERT_EQ(fresh->state().wEditFLG, 0);
    fresh->DBGrd1->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(fresh->DBGrd1, Qt::Key_Down);
    EXPECT_EQ(fresh->state().wEditFLG, 1);
    EXPECT_EQ(fresh->DsrMei.State(), db::DataSetState::Insert);
    EXPECT_EQ(fresh->state().InsGyoNo, 1);
    EXPECT_EQ(fresh->selectedGridField(), "fHinCD");
}

}  // namespace
}  // namespace nm
