// The dialogs of the material summary page, driven by clicks and keys: the
// conditions with their defaults, the Space key on a branch and the list
// they write back; the name and price change refusing a bad price and
// handing its change on; the detail list and its "編集"; and the chart:
// slices, bar labels and colours, toggles, one printed page and the
// clipboard picture (and the documentation's screenshot, saved where
// NM_CHART_SCREENSHOT names a file).
#include "editortools/summary/chart_dialog.h"
#include "editortools/summary/conditions_dialog.h"
#include "editortools/summary/row_change_dialog.h"
#include "editortools/summary/row_lines_dialog.h"

#include "app/summary/summary_fixture.h"

#include <QBarSet>
#include <QButtonGroup>
#include <QChartView>
#include <QClipboard>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace nm::test {
namespace {

// The fixture's estimate has items 0, 2, 3 and 4, with item 3 inside item 2's branch as the marks
// below show. Items 2, 3 and 4 are each called by a line whose name is set here, and the tree
// shows each item's number followed by that name. The two kinds added give the kind list of the
// row change dialog its two rows.
class SummaryDialogsTest : public SummaryFixture {
protected:
    void SetUp() override {
        SummaryFixture::SetUp();
        addHeader({{"fKMei", "本社改修"}});
        addItem(0, 0);
        addItem(2, 0);
        addItem(3, 2);
        addItem(4, 0);
        addCallLine(0, 1, 2, "1");
        setLine(0, 1, {{"fMei", "2階"}});
        addCallLine(2, 1, 3, "1");
        setLine(2, 1, {{"fMei", "照明"}});
        addCallLine(0, 2, 4, "1");
        setLine(0, 2, {{"fMei", "外構"}});
        addKind(100, "電線");
        addKind(200, "照明器具");
        addHat(3, "C商会");
    }
    // Walks the tree in the iterator's order, a parent before its children, and returns the i-th
    // node, or null when i runs past the last one.
    QTreeWidgetItem* node(TFrmJyou& d, int i) {
        QTreeWidgetItemIterator it(d.TreeView1);
        for (; *it && i > 0; ++it) --i;
        return *it;
    }
    // Gives one character per node in that same order, '1' where the dialog counts the node as
    // chosen; "1001" means the root and item 4 only.
    QString marks(TFrmJyou& d) {
        QString s;
        for (QTreeWidgetItemIterator it(d.TreeView1); *it; ++it) s += d.chosen(*it) ? '1' : '0';
        return s;
    }
    MessageRecorder recorder;
};

TEST_F(SummaryDialogsTest, ConditionsStartFromTheWindowAndWriteBackOnOk) {
    SummaryConditions c;
    {
        // The conditions are taken by reference and written only on OK, which the checks after
        // each block read.
        TFrmJyou d(nullptr, *dbm, kMisNo, c);
        d.show();
        EXPECT_EQ(d.windowTitle(), "材料集計条件設定");
        EXPECT_EQ(d.RadioGroup1->checkedId(), 0);
        EXPECT_EQ(d.RadioGroup2->checkedId(), 0);
        EXPECT_EQ(d.RgCdMei1->checkedId(), 0);
        EXPECT_TRUE(d.EdCd1->text().isEmpty());
        // With no node left out, the count label shows this text instead of a number.
        EXPECT_EQ(d.lSelCnt->text(), "全工事項目");
        EXPECT_EQ(node(d, 0)->text(0), "0  本社改修");
        EXPECT_EQ(node(d, 1)->text(0), "2   2階");
        EXPECT_EQ(node(d, 2)->text(0), "3   照明");
        EXPECT_EQ(node(d, 3)->text(0), "4   外構");

        // Space on item 2 leaves out its branch; on it again, after its
        // child was chosen alone, the whole branch takes the opposite of
        // the node's own mark.
        d.TreeView1->setFocus();
        // Space on node 1, which is item 2, clears it and its child together, leaving two chosen
        // nodes, which the label counts as 2 件.
        d.TreeView1->setCurrentItem(node(d, 1));
        QTest::keyClick(d.TreeView1, Qt::Key_Space);
        EXPECT_EQ(marks(d), "1001");
        EXPECT_EQ(d.lSelCnt->text(), "2 件");
        // SpeedButton1 chooses the current node alone, without its parent.
        d.TreeView1->setCurrentItem(node(d, 2));
        d.SpeedButton1->click();
        EXPECT_EQ(marks(d), "1011");
        // Node 1 is now unchosen, so Space sets its whole branch chosen, including the child that
        // was already chosen.
        d.TreeView1->setCurrentItem(node(d, 1));
        QTest::keyClick(d.TreeView1, Qt::Key_Space);
        EXPECT_EQ(marks(d), "1111");
        // SpeedButton2, with node 1 still current, clears the branch again.
        d.SpeedButton2->click();
        EXPECT_EQ(marks(d), "1001");

        d.RadioGroup1->button(1)->click();
        d.RadioGroup2->button(1)->click();
        d.RgCdMei1->button(1)->click();
        // The x is refused and the sixth digit does not fit.
        QTest::keyClicks(d.EdCd1, "1234x56");
        EXPECT_EQ(d.EdCd1->text(), "12345") << "digits only, at most 5";
        d.Button1->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // Each radio group's id and the code end up stored as integers.
    EXPECT_EQ(std::tie(c.Zai1FLG, c.Zai2FLG, c.ZaiMFlg, c.ZaiCD1), std::make_tuple(1, 1, 1, 12345));
    // The chosen items are stored as their numbers in text, so items 2 and 3 of the cleared branch
    // are missing.
    EXPECT_EQ(c.ZaiKNos, (QStringList{"0", "4"}));

    // The next opening shows the stored choice; cancel changes nothing.
    {
        // A dialog built from the stored conditions starts from them even before it is shown.
        TFrmJyou d(nullptr, *dbm, kMisNo, c);
        EXPECT_EQ(marks(d), "1001");
        EXPECT_EQ(d.EdCd1->text(), "12345");
        // Button5 clears every node, then Button2 closes without writing, so the list from the
        // first dialog survives.
        d.Button5->click();
        EXPECT_EQ(d.lSelCnt->text(), "0 件");
        d.Button2->click();
    }
    EXPECT_EQ(c.ZaiKNos, (QStringList{"0", "4"}));
    {
        TFrmJyou d(nullptr, *dbm, kMisNo, c);
        // Button4 chooses every node, and OK stores that.
        d.Button4->click();
        EXPECT_EQ(d.lSelCnt->text(), "全工事項目");
        d.Button1->click();
    }
    EXPECT_TRUE(c.ZaiKNos.isEmpty()) << "every item chosen is stored as the empty list";
}

TEST_F(SummaryDialogsTest, RowChangeRefusesBadInputAndHandsOnItsChange) {
    // Row 7 and code 1001 come back unchanged in the change. VVF is the old name, 600 the cost,
    // and 100 the kind whose name EdHsyMei shows.
    SummaryRowValues v{7, "1001", "VVF", "1000", "600", "3", "C商会", "100"};
    std::vector<SummaryRowChange> runs;
    // The callback is the only way a change leaves the dialog. It appends each call, so runs stays
    // empty while input is refused.
    TFrZaiTan1 d(nullptr, *dbm, v, [&](const SummaryRowChange& c) { runs.push_back(c); });
    d.show();
    EXPECT_EQ(d.windowTitle(), "材料集計 品名・単価変更");
    EXPECT_EQ(d.EdName2->text(), "VVF");
    EXPECT_EQ(d.EdHsyMei->text(), "電線");
    EXPECT_EQ(d.LbTitle1->text(), "品種");
    EXPECT_EQ(d.DBGrid1->rowCount(), 2);
    EXPECT_FALSE(d.EdHatCD->isEnabled());

    // The kind's list: a double click takes a kind.
    d.DBGrid1->setCurrentCell(1, 0);
    // DBGrid1DblClick is called directly on the current cell; row 1 is the second kind added, 200.
    d.DBGrid1DblClick();
    EXPECT_EQ(d.EdNewHsy->text(), "200");
    EXPECT_EQ(d.EdHsyMei->text(), "照明器具");

    // A price with two decimals is refused with one message and the dialog stays open, while
    // 1200.5 below passes.
    d.EdNewTan->setText("12.34");
    d.BtnOK->click();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(recorder.texts(), QStringList{"単価が正しくありません。"});
    EXPECT_TRUE(d.isVisible());

    d.EdNewTan->setText("1200.5");
    d.EdName2->setText("VVF2");
    d.BtnOK->click();
    // One valid OK calls the callback exactly once.
    ASSERT_EQ(runs.size(), 1u);
    const SummaryRowChange& c = runs[0];
    EXPECT_EQ(c.row, 7);
    EXPECT_EQ(c.code, "1001");
    EXPECT_EQ(c.oldName, "VVF");
    EXPECT_EQ(c.newName, "VVF2");
    EXPECT_EQ(c.price, 1200.5);
    // The cost was never edited, so the 600 passed in is handed on; the kind is the one picked
    // from the list.
    EXPECT_EQ(c.cost, 600);
    EXPECT_EQ(c.kind, 200);
    EXPECT_FALSE(c.hatCD.has_value()) << "without 発注先 the lines keep their destinations";
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(SummaryDialogsTest, DetailListShowsTheRowsLinesAndEditUpdatesIt) {
    // Two lines of code 1001 under kind 100, in items 0 and 2, which build() gathers into one
    // summary grid row.
    addItemLine(0, 3, 100, "1001", "VVF", "10", "m", "1000", "600", "10000", 6000);
    addItemLine(2, 2, 100, "1001", "VVF", "5", "m", "1000", "600", "5000", 3000);
    ASSERT_TRUE(build());
    // Row 0 of the grid is skipped; the wanted row has the code in column 0 and something in
    // column 2.
    int row = 0;
    for (int r = 1; r < grid.RowCount() && !row; ++r)
        if (grid.Cell(0, r) == "1001" && !grid.Cell(2, r).isEmpty()) row = r;
    ASSERT_GT(row, 0);

    std::vector<std::pair<int, int>> edited;
    // Takes the place of the line editor. It records which line was asked for, rewrites that
    // line's name and quantity in the database and returns true, after which the dialog shows the
    // line's new values.
    TFrZaiMei d(nullptr, *dbm, [&](int kouNo, int gyoNo) {
        edited.emplace_back(kouNo, gyoNo);
        setLine(kouNo, gyoNo, {{"fMei", "VVF改"}, {"fMSu", "0"}});
        return true;
    });
    SummaryRowQuery q;
    q.misNo = kMisNo;
    q.kind = 100;
    q.row = row;
    q.code = "1001";
    q.priceText = "1000";
    q.costText = "600";
    d.SetZairyoMode(q);
    d.show();
    EXPECT_EQ(d.windowTitle(), "材料集計　集計明細表示");
    ASSERT_EQ(d.DBGrid1->rowCount(), 2);
    EXPECT_EQ(d.DBGrid1->horizontalHeaderItem(0)->text(), "工事");
    EXPECT_EQ(d.DBGrid1->horizontalHeaderItem(14)->text(), "区");
    // The test does not rely on the order of the two rows; the one with quantity 10 in column 5 is
    // the line of item 0.
    const int shown = d.DBGrid1->item(0, 5)->text() == "10" ? 0 : 1;

    d.DBGrid1->setCurrentCell(shown, 0);
    d.BtEdit->click();
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], std::make_pair(0, 3));
    EXPECT_EQ(d.DBGrid1->item(shown, 4)->text(), "VVF改");
    EXPECT_EQ(d.DBGrid1->item(shown, 5)->text(), "") << "a quantity of 0 shows empty";
}

// The five slices add up to 1,000,000, so 300000 shows as 30 %. The material bar equals the first
// three slices and the expense bar the last two.
SummaryChart sampleChart() {
    SummaryChart c;
    c.slices = {{"電線類", 300000}, {"照明類", 200000}, {"配管類", 100000}, {"労務費", 250000}, {"諸経費", 150000}};
    c.material = 600000;
    c.expenses = 400000;
    c.materialLabel = "材料費　60%";
    c.expenseLabel = "経費　40%";
    return c;
}

TEST(SummaryChartDialogTest, SlicesBarAndToggles) {
    TFrmChr d(nullptr, sampleChart());
    d.show();
    EXPECT_EQ(d.windowTitle(), "グラフ表示");
    EXPECT_EQ(d.Chart1->chart()->title(), "金額集計グラフ");
    QStringList slices;
    for (QPieSlice* s : d.Series1->slices()) slices << s->label();
    // Each slice label is its name, a space, the whole percentage, a space and the percent sign.
    EXPECT_EQ(slices, (QStringList{"電線類 30 %", "照明類 20 %", "配管類 10 %", "労務費 25 %", "諸経費 15 %"}));
    EXPECT_EQ(d.Series2->label(), "材料費　60%");
    EXPECT_EQ(d.Series2->color(), QColor(Qt::red));
    EXPECT_EQ(d.Series2->at(0), 600000);
    EXPECT_EQ(d.Series3->label(), "経費　40%");
    EXPECT_EQ(d.Series3->color(), QColor(Qt::green));
    EXPECT_EQ(d.Series3->at(0), 400000);

    // Each button's text names what its next click does, and it swaps to the other text on every
    // click. After one click each, the chart below is 2D, without title, legend or slice labels,
    // and a second click restores all four.
    struct Toggle {
        QPushButton* button;
        const char* on;
        const char* off;
    } toggles[] = {{d.Bt3D, "2D(&D)", "3D(&D)"},
                   {d.BtTitle, "ﾀｲﾄﾙ無し(&T)", "ﾀｲﾄﾙ有り(&T)"},
                   {d.BtLegend, "凡例無し(&H)", "凡例有り(&H)"},
                   {d.BtMarks, "ﾏｰｶｰ無し(&M)", "ﾏｰｶｰ有り(&M)"}};
    for (const Toggle& t : toggles) {
        EXPECT_EQ(t.button->text(), QString::fromUtf8(t.on));
        t.button->click();
        EXPECT_EQ(t.button->text(), QString::fromUtf8(t.off));
    }
    EXPECT_FALSE(d.threeD());
    EXPECT_TRUE(d.Chart1->chart()->title().isEmpty());
    EXPECT_FALSE(d.Chart1->chart()->legend()->isVisible());
    EXPECT_FALSE(d.Series1->slices().first()->isLabelVisible());
    for (const Toggle& t : toggles) {
        t.button->click();
        EXPECT_EQ(t.button->text(), QString::fromUtf8(t.on));
    }
    EXPECT_EQ(d.Chart1->chart()->title(), "金額集計グラフ");

    // The legend place starts at 0, and each click moves it on by one, wrapping after 3.
    std::vector<int> places;
    for (int i = 0; i < 4; ++i) {
        d.BtLegendPos->click();
        places.push_back(d.legendPlace());
    }
    EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 0})) << "right, top, bottom, then left again";
}

TEST(SummaryChartDialogTest, PrintGivesOnePageAndCopyAPicture) {
    ScratchDir scratch;
    const QString pdf = scratch.file("chart.pdf");
    TFrmChr d(nullptr, sampleChart());
    d.resize(760, 560);
    d.show();
    bool hiddenWhileAsked = false;
    // The printer question is replaced so that no dialog appears. It notes whether the chart
    // dialog is hidden while asking, and sends the job to a PDF at 150 dpi.
    d.AskPrinter = [&]() -> std::optional<PrintJobSetup> {
        hiddenWhileAsked = !d.isVisible();
        PrintJobSetup s;
        s.pdfFile = pdf;
        s.resolution = 150;
        return s;
    };
    d.BtPrint->click();
    EXPECT_TRUE(hiddenWhileAsked);
    EXPECT_TRUE(d.isVisible()) << "shown again after printing";
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Counts page objects in the PDF. The lookahead keeps the /Pages node out, so exactly one
    // match means one printed page.
    const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(page), 1);

    // A cancelled choice prints nothing.
    QFile::remove(pdf);
    // An empty optional is how a cancelled print choice comes back.
    d.AskPrinter = [] { return std::optional<PrintJobSetup>(); };
    d.BtPrint->click();
    EXPECT_FALSE(QFile::exists(pdf));

    // Clearing the clipboard first means any image found after the click came from BtCopy.
    QGuiApplication::clipboard()->clear();
    d.BtCopy->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_FALSE(copied.isNull());
    // The picture has the size of the chart view alone, not of the whole dialog.
    EXPECT_EQ(copied.size(), d.Chart1->grab().size());

    // Only when the variable names a file is the whole dialog grabbed and saved as PNG.
    const QByteArray target = qgetenv("NM_CHART_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(d.grab().save(QString::fromLocal8Bit(target), "PNG"));
    }
}

}  // namespace
}  // namespace nm::test
