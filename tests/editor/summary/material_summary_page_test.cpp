// The material summary page: the order-destination combo lists only the
// destinations the estimate uses and a choice rebuilds the summary for that
// destination; the mode buttons, the page's activation, the buttons that
// follow the selected row, and the chart's refusal of an empty summary.
#include "editor/summary/material_summary_page.h"

#include "app/summary/summary_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace nm::test {
namespace {

class MaterialSummaryPageTest : public SummaryFixture {
protected:
    void SetUp() override {
        SummaryFixture::SetUp();
        addHeader({{"fKMei", "本社改修"}});
        addItem(0, 0);
        addKind(100, "電線");
        for (auto [code, name] : {std::pair{1, "A電材"}, {2, "B照明"}, {3, "C商会"}, {12, "L商会"}})
            addHat(code, name);
        // The line amounts 10000, 1000, 3000 and 40 total the 14,040 shown for all lines, and
        // 6000, 800, 2000 and 20 total the 8,820; destination 1 alone gives 10,000.
        addItemLine(0, 1, 100, "1001", "VVF", "10", "m", "1000", "600", "10000", 6000, {{"fHatCD", 1}});
        addItemLine(0, 2, 100, "1002", "CV", "2", "m", "500", "400", "1000", 800, {{"fHatCD", 12}});
        addItemLine(0, 3, 100, "1003", "工事", "1", "式", "3000", "2000", "3000", 2000);
        addItemLine(0, 4, 100, "1004", "端子", "4", "個", "10", "5", "40", 20, {{"fHatCD", 0}});

        page = std::make_unique<MaterialSummaryPage>(*dbm);
        // The lambda reads request.conditions and ctx on each call, so later changes to them reach
        // the next build.
        page->estimate = [this] {
            return MaterialSummaryPage::Estimate{kMisNo, request.conditions, ctx};
        };
        page->resize(1200, 500);
        page->show();
        // Waits until the page is on screen so the mouse clicks below reach visible widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    void TearDown() override {
        // The page, built on *dbm, is destroyed before the base tear-down.
        page.reset();
        SummaryFixture::TearDown();
    }

    QStringList comboTexts() const {
        QStringList texts;
        for (int i = 0; i < page->CbHat->count(); ++i) texts << page->CbHat->itemText(i);
        return texts;
    }
    QStringList pageCodes() const {
        QStringList codes;
        const SummaryGrid& g = page->grid();
        // Row 0 of the grid is the heading; rows with an empty column 2, such as headings and
        // subtotals, are skipped, and column 0 of every other row is its code.
        for (int r = 1; r < g.RowCount(); ++r)
            if (!g.Cell(2, r).isEmpty()) codes << g.Cell(0, r);
        return codes;
    }
    // Makes grid row r the current cell, as a click does.
    void selectRow(int r) {
        // Grid row r is model row r - 1, because the model lacks the grid's heading row (its
        // rowCount is RowCount() - 1, as ModesAndActivation checks).
        const QModelIndex index = page->StrGrd1->model()->index(r - 1, 1);
        const QRect cell = page->StrGrd1->visualRect(index);
        QTest::mouseClick(page->StrGrd1->viewport(), Qt::LeftButton, {}, cell.center());
    }

    MessageRecorder recorder;
    std::unique_ptr<MaterialSummaryPage> page;
};

TEST_F(MaterialSummaryPageTest, ComboListsOnlyDestinationsInUseAndFilters) {
    page->SetHatComboBox();
    EXPECT_EQ(lines(comboTexts()), lines({"指定無し", "1 A電材", "12 L商会"}));
    EXPECT_EQ(page->CbHat->currentIndex(), 0);
    EXPECT_TRUE(pageCodes().isEmpty()) << "filling the combo builds nothing";

    page->CbHat->setFocus();
    QTest::keyClick(page->CbHat, Qt::Key_Down);
    EXPECT_EQ(page->hatCode(), 1);
    EXPECT_EQ(lines(pageCodes()), lines({"1001"}));
    EXPECT_TRUE(page->BtPrtHat->isEnabled());

    QTest::keyClick(page->CbHat, Qt::Key_Down);
    EXPECT_EQ(page->hatCode(), 12);
    EXPECT_EQ(lines(pageCodes()), lines({"1002"}));

    QTest::keyClick(page->CbHat, Qt::Key_Home);
    EXPECT_EQ(page->hatCode(), 0);
    EXPECT_EQ(lines(pageCodes()), lines({"1001", "1002", "1003", "1004"}));
    EXPECT_FALSE(page->BtPrtHat->isEnabled());

    // The combo follows the lines: a destination no line uses any more goes.
    setLine(0, 2, {{"fHatCD", 3}});
    page->SetHatComboBox();
    EXPECT_EQ(lines(comboTexts()), lines({"指定無し", "1 A電材", "3 C商会"}));
}

TEST_F(MaterialSummaryPageTest, ModesAndActivation) {
    int asked = 0;
    bool answer = false;
    // Counts the requests for conditions; answer decides whether each request is accepted.
    page->OnConditions = [&] {
        ++asked;
        return answer;
    };
    page->pageActivated();  // nothing built yet: the conditions first, cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(pageCodes().isEmpty());

    answer = true;
    page->pageActivated();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(page->grid().Tag, kSummaryDetails);
    EXPECT_EQ(page->LKouName2->text().toStdString(), "本社改修");
    EXPECT_EQ(page->LKin2->text().toStdString(), "14,040");
    EXPECT_EQ(page->LGen2->text().toStdString(), "8,820");

    // A destination chosen, then the major kinds of its lines.
    QTest::keyClick(page->CbHat, Qt::Key_Down);
    EXPECT_EQ(page->grid().Tag, kSummaryDetails);
    QTest::mouseClick(page->BtnHinDai, Qt::LeftButton);
    EXPECT_EQ(page->grid().Tag, kSummaryMajorKinds);
    EXPECT_EQ(page->grid().RowCount(), 4);  // major 100, materials, grand total
    EXPECT_EQ(page->LKin2->text().toStdString(), "10,000");

    // Back on the page: the combo anew, the summary of every line again, as kinds.
    page->pageActivated();
    // Once a summary exists, activation no longer asks for conditions; here it resets the combo to
    // no destination and shows the kind summary of all lines, 14,040 again.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(page->CbHat->currentIndex(), 0);
    EXPECT_EQ(page->grid().Tag, kSummaryKinds);
    EXPECT_EQ(page->LKin2->text().toStdString(), "14,040");

    QTest::mouseClick(page->BtnMeisai, Qt::LeftButton);
    EXPECT_EQ(page->grid().Tag, kSummaryDetails);
    // After a details build, activation keeps the details.
    page->pageActivated();
    EXPECT_EQ(page->grid().Tag, kSummaryDetails);
    EXPECT_EQ(page->StrGrd1->model()->rowCount(), page->grid().RowCount() - 1);
}

TEST_F(MaterialSummaryPageTest, ButtonsFollowTheSelectedRow) {
    QTest::mouseClick(page->BtnMeisai, Qt::LeftButton);
    // Rows: 1 heading 100, 2 VVF, 3 CV, 4 lump, 5 端子, 6 major subtotal ...
    ASSERT_EQ(page->grid().Cell(0, 2).toStdString(), "1001");
    ASSERT_EQ(page->grid().Cell(0, 4).toStdString(), "1003");
    const struct {
        int row;
        bool change;
        bool lines;
    } cases[] = {{2, true, true}, {1, false, false}, {4, false, true}, {6, false, false}, {5, true, true}};
    for (const auto& c : cases) {
        selectRow(c.row);
        EXPECT_EQ(page->selectedRow(), c.row);
        EXPECT_EQ(page->BtnTan1->isEnabled(), c.change) << "row " << c.row;
        EXPECT_EQ(page->BtMeisai->isEnabled(), c.lines) << "row " << c.row;
    }

    std::vector<int> changed;
    std::vector<SummaryRowDetail> shown;
    page->OnChangePrices = [&](int row) { changed.push_back(row); };
    page->OnShowLines = [&](const SummaryRowDetail& d) { shown.push_back(d); };
    selectRow(2);
    // A double click on row 2 asks for a price change of that row; on the lump row 4 it does
    // nothing.
    QTest::mouseDClick(page->StrGrd1->viewport(), Qt::LeftButton, {},
                       page->StrGrd1->visualRect(page->StrGrd1->currentIndex()).center());
    EXPECT_EQ(changed, std::vector<int>{2});
    selectRow(4);
    QTest::mouseDClick(page->StrGrd1->viewport(), Qt::LeftButton, {},
                       page->StrGrd1->visualRect(page->StrGrd1->currentIndex()).center());
    EXPECT_EQ(changed, std::vector<int>{2}) << "a lump row has no price change";
    // With row 4 selected, the detail passed to OnShowLines describes the lump line: its price
    // text, code and kind 100.
    QTest::mouseClick(page->BtMeisai, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].lump);
    EXPECT_EQ(shown[0].priceText.toStdString(), "3000");
    EXPECT_EQ(shown[0].codeText.toStdString(), "1003");
    EXPECT_EQ(shown[0].kind, 100);

    // A kind summary has neither.
    QTest::mouseClick(page->BtnHinsyu, Qt::LeftButton);
    EXPECT_FALSE(page->BtnTan1->isEnabled());
    EXPECT_FALSE(page->BtMeisai->isEnabled());
}

TEST_F(MaterialSummaryPageTest, ChartRefusesAnEmptySummary) {
    int charts = 0;
    page->OnChart = [&] { ++charts; };
    // Nothing is built yet, so the chart is refused with one beep and one message.
    QTest::mouseClick(page->Button1, Qt::LeftButton);
    EXPECT_EQ(charts, 0);
    EXPECT_EQ(recorder.beeps, 1);
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].text.toStdString(),
              "\r\n材料集計の明細が１件もありません。ｸﾞﾗﾌを表示するには、材料集計を行ってください。");

    // An expense-only kind summary has no code in its first row, but rows.
    for (int g = 1; g <= 4; ++g) setLine(0, g, {{"fHinsyu", 9900}});
    QTest::mouseClick(page->BtnHinsyu, Qt::LeftButton);
    ASSERT_TRUE(page->grid().Cell(0, 1).isEmpty());
    QTest::mouseClick(page->Button1, Qt::LeftButton);
    EXPECT_EQ(charts, 1);
    EXPECT_EQ(recorder.shown.size(), 1u);
}

}  // namespace
}  // namespace nm::test
