// The print-overflow editor over the rows a print recorded: the lines
// listed, the recorded font and frame in the cells, the name parts joined
// back into the line, refused and lost lines, and the line shown in the
// window.
#include "editortools/print_overflow/print_overflow_dialog.h"

#include "controls/nm_grid.h"
#include "layoutobjects/device_geometry.h"
#include "print/detail_cell_fixture.h"
#include "support/fake_input_method.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

constexpr int kName = TFrPrtOver::kFirstTextColumn;  // 品名
constexpr int kPart2 = kName + 1;                    // 品名２
constexpr int kPart3 = kName + 2;                    // 品名３
constexpr int kPartNo = kName + 5;                   // 品番

class PrintOverflowDialog : public DetailCellFixture {
protected:
    void SetUp() override {
        DetailCellFixture::SetUp();
        addHeader();
        const QString longName = QStringLiteral("配管継手類と取付金具の一式");
        addLine(1, 3, {{"fMei", longName}, {"fHinCD", "A01"}});
        addLine(1, 4, {{"fMei", "管"}, {"fHinCD", "A02"}});
        addLine(2, 1, {{"fMei", longName}, {"fHinCD", "A03"}});
        name_ = addLabel("KPr21026", QString(), 60);
        addLabel("KPr21150", QStringLiteral(" "), 400);  // the layout prints 品名２
        // The material summary's rows of the estimate stay outside.
        append(dbm->DbIni, "M10PrtMei.DB", {{"fMisNo", kMisNo + "z"}, {"fKouNo", 0}, {"fGyoNo", 9}});
        printLines({{1, 3}, {1, 4}, {2, 1}});
    }

    // Draws the name of each line as the estimate document does.
    void printLines(const std::vector<std::pair<int, int>>& keys) {
        for (const auto& [kouNo, gyoNo] : keys) {
            auto cursor = openLine(kouNo, gyoNo);
            line.clear();
            for (db::Field* f : cursor->Fields()) line[f->FieldName()] = f->Value();
            name_->SetCaption(line["fMei"].toString());
            drawRow();
        }
    }

    TNMLabelEx* name_ = nullptr;
};

TEST_F(PrintOverflowDialog, ListsTheOverflowingLinesWithTheirPrintFontAndFrame) {
    TFrPrtOver dialog(*dbm);
    dialog.SetEditKoumoku(kMisNo);
    EXPECT_EQ(dialog.TblPMei.RecordCount(), 2);  // 1-3 and 2-1; the short name fit
    EXPECT_TRUE(dialog.DBGrid1->Columns()[kPart2].Visible);
    EXPECT_FALSE(dialog.DBGrid1->Columns()[kPart3].Visible);
    EXPECT_FALSE(dialog.DBGrid1->Columns()[kPart2].ReadOnly);

    TCellPaint name{QFont(), Qt::black, Qt::white};
    dialog.DBGrid1->OnDrawColumnCell({0, kName, dialog.DBGrid1->Columns()[kName], {}, false, false}, name);
    EXPECT_EQ(name.Font.family(), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(name.TintWidth, MmToDeviceX(96, 60) + 5);
    EXPECT_EQ(name.Tint, QColor(240, 230, 140));
    TCellPaint partNo{QFont(), Qt::black, Qt::white};
    dialog.DBGrid1->OnDrawColumnCell({0, kPartNo, dialog.DBGrid1->Columns()[kPartNo], {}, false, false},
                                     partNo);
    EXPECT_EQ(partNo.TintWidth, 0);
}

TEST_F(PrintOverflowDialog, APostedRowJoinsTheNamePartsIntoItsLine) {
    struct Case {
        const char *mei, *mei2, *lineName;
    };
    const Case cases[] = {{"配管", "継手", "配管_継手"}, {"配管継手", "", "配管継手"}};
    for (const Case& c : cases) {
        TFrPrtOver dialog(*dbm);
        int written = 0;
        dialog.OnLineWritten = [&] { ++written; };
        dialog.SetEditKoumoku(kMisNo);
        ASSERT_TRUE(dialog.TblPMei.FindKey({kMisNo, 1, 3}));
        EXPECT_TRUE(dialog.BtnClose->isEnabled());
        dialog.DsrPMei.Edit();
        dialog.TblPMei.FieldByName("fMei").SetAsString(c.mei);
        dialog.TblPMei.FieldByName("fMei2").SetAsString(c.mei2);
        dialog.TblPMei.FieldByName("fHinban").SetAsString("P-1");
        EXPECT_FALSE(dialog.BtnClose->isEnabled());
        EXPECT_TRUE(dialog.BtnPost->isEnabled());
        dialog.BtnPost->click();
        EXPECT_TRUE(dialog.BtnClose->isEnabled());
        EXPECT_EQ(written, 1);
        EXPECT_EQ(lineValue(1, 3, "fMei").toString(), QString::fromUtf8(c.lineName));
        EXPECT_EQ(lineValue(1, 3, "fHinban").toString(), "P-1");
    }
}

TEST_F(PrintOverflowDialog, ANameTooLongForTheLineAndALostLineChangeNoLine) {
    MessageRecorder messages;
    TFrPrtOver dialog(*dbm);
    dialog.SetEditKoumoku(kMisNo);
    const QVariant before = lineValue(1, 3, "fMei");
    ASSERT_TRUE(dialog.TblPMei.FindKey({kMisNo, 1, 3}));
    dialog.DsrPMei.Edit();
    dialog.TblPMei.FieldByName("fMei2").SetAsString(QString(39, QChar(0x7BA1)));  // 78 bytes
    dialog.BtnPost->click();
    EXPECT_EQ(lineValue(1, 3, "fMei"), before);
    EXPECT_EQ(dialog.DsrPMei.State(), db::DataSetState::Edit);  // the user can shorten it
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.texts()[0].contains(QStringLiteral("80バイト")));
    dialog.BtnCancel->click();

    deleteLine(2, 1);
    ASSERT_TRUE(dialog.TblPMei.FindKey({kMisNo, 2, 1}));
    dialog.DsrPMei.Edit();
    dialog.TblPMei.FieldByName("fMei").SetAsString("管");
    dialog.BtnPost->click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.texts()[1].contains(QStringLiteral("削除されている")));
    db::Table lines(dbm->DbIni, "M9MEISAI.DB");
    lines.Open();
    EXPECT_FALSE(lines.FindKey({kMisNo, 2, 1}));
}

TEST_F(PrintOverflowDialog, RowsCannotBeAddedAndShowLineNamesTheRowsLine) {
    TFrPrtOver dialog(*dbm);
    std::pair<int, int> shown;
    dialog.OnShowLine = [&](int kouNo, int gyoNo) { shown = {kouNo, gyoNo}; };
    dialog.SetEditKoumoku(kMisNo);
    dialog.DsrPMei.Insert();
    EXPECT_EQ(dialog.DsrPMei.State(), db::DataSetState::Browse);
    EXPECT_EQ(dialog.TblPMei.RecordCount(), 2);
    ASSERT_TRUE(dialog.TblPMei.FindKey({kMisNo, 2, 1}));
    dialog.DsrPMei.Resync();
    dialog.BtnShow->click();
    EXPECT_EQ(shown, std::make_pair(2, 1));
}

// Keys typed into the dialog as a user types them: each key goes to the
// widget that has the focus (the grid, then its cell editor).
class TypedOverflow : public PrintOverflowDialog {
protected:
    void type(TFrPrtOver& dialog, const QString& keys) {
        for (QChar c : keys) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.DBGrid1;
            QTest::keyClick(target, c.toLatin1());
        }
    }
    void press(Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }
};

TEST_F(TypedOverflow, KeysTypedIntoACellStayInOrderAndEscTakesBackOnlyTheCell) {
    TFrPrtOver dialog(*dbm);
    dialog.SetEditKoumoku(kMisNo);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(dialog.TblPMei.FindKey({kMisNo, 1, 3}));
    dialog.DsrPMei.Resync();
    dialog.DBGrid1->SetSelectedIndex(kPartNo);
    dialog.DBGrid1->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QVariant before = lineValue(1, 3, "fHinban");

    type(dialog, "AB");
    ASSERT_TRUE(dialog.DBGrid1->EditorMode());
    EXPECT_EQ(dialog.DBGrid1->InplaceEditor()->text(), "AB");

    // Esc takes back the typing only; the dialog stays.
    press(Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.DBGrid1->InplaceEditor()->text(), before.toString());

    // Typed again, Enter posts the row into its line; the dialog stays.
    type(dialog, "P2");
    press(Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.DsrPMei.State(), db::DataSetState::Browse);
    EXPECT_EQ(lineValue(1, 3, "fHinban").toString(), "P2");

    // Typing taken back by the first Esc, the second closes the dialog and
    // posts nothing.
    dialog.DBGrid1->setFocus();
    type(dialog, "X");
    press(Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(lineValue(1, 3, "fHinban").toString(), "P2");
}

// The cell editor opens the desktop's input method in a name column whose
// line recorded its print font, and closes it in the other cells; leaving
// the grid gives back the user's state.
TEST_F(TypedOverflow, TheInputMethodOpensInANameInItsRecordedFontAndClosesElsewhere) {
    RecordingInputMethodSwitch ime(InputMethodState::Closed);
    TFrPrtOver dialog(*dbm);
    dialog.SetEditKoumoku(kMisNo);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(dialog.TblPMei.FindKey({kMisNo, 1, 3}));
    dialog.DsrPMei.Resync();
    dialog.DBGrid1->SetSelectedIndex(kName);
    dialog.DBGrid1->setFocus();
    QApplication::processEvents();
    ime.asked.clear();

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* asked;  // since the step before
    };
    const Step steps[] = {
        {"typing into the name", [&] { type(dialog, "a"); }, "open"},
        {"into the part number", [&] {
             press(Qt::Key_Escape);
             dialog.DBGrid1->SetSelectedIndex(kPartNo);
             type(dialog, "b");
         }, "close"},
        {"into the name part 2, printed without a font of its own", [&] {
             press(Qt::Key_Escape);
             dialog.DBGrid1->SetSelectedIndex(kPart2);
             type(dialog, "c");
         }, "close"},
        {"back into the name", [&] {
             press(Qt::Key_Escape);
             dialog.DBGrid1->SetSelectedIndex(kName);
             type(dialog, "d");
         }, "open"},
        {"leaving the grid gives back the user's state", [&] { dialog.BtnPost->setFocus(); }, "close"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(ime.asked.join(" ").toStdString(), step.asked);
        ime.asked.clear();
    }
}

}  // namespace
