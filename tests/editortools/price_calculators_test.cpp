// The price calculators of the estimate window: the totals and results they
// show, what "-", an empty box and a text that is no number do, the modes
// of the line value calculator with its refusal of bad input, and the
// composite price of a line with its labour-rate question.
#include "editortools/calc/composite_change_dialog.h"
#include "editortools/calc/labour_cost_dialog.h"
#include "editortools/calc/line_value_calculator.h"
#include "editortools/calc/range_calculators.h"

#include "app/calc/calc_master_fixture.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// The header gives labour prices 18000 and 2000.5. Item 0 holds a normal line, a composite-priced
// line (kind 1) and a subtotal line (kind 5).
class PriceCalculators : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        addHeader({{"fRoumu1", "18000"}, {"fRoumu2", "2000.5"}, {"fHasu", 1}});
        header = std::make_unique<db::Table>(dbm->DbIni, "M10KENMEI.DB");
        header->Open();
        // Lines 1-3 of item 0: amounts 1000, 2500 and a subtotal of 3500;
        // quantities 2 and 3 at factors 1.5 and 2.
        addLine(0, 1, {{"fHinCD", "1001"}, {"fGyoKu", 0}, {"fMSu", "2"}, {"fGSu", "2"}, {"fKake", 1.5},
                       {"fKin", "1000"}, {"fGen", 700}, {"fZai", 800}, {"fTeiKin", 1200}});
        addLine(0, 2, {{"fHinCD", "1002"}, {"fGyoKu", 1}, {"fMSu", "3"}, {"fGSu", "3"}, {"fKake", 2},
                       {"fKin", "2500"}, {"fGen", 1500}, {"fZai", 100}});
        addLine(0, 3, {{"fHinCD", "91001"}, {"fGyoKu", 5}, {"fKin", "3500"}});
    }
    void TearDown() override {
        header.reset();
        CalcMasterFixture::TearDown();
    }
    ItemLines item() { return {dbm->DbIni, kMisNo, 0}; }

    std::unique_ptr<db::Table> header;
    ResultRounding rounding{1, 0};  // half up to whole numbers
};

TEST_F(PriceCalculators, RangeCalculatorMultipliesTheChosenTotal) {
    MessageRecorder boxes;
    TFrmKei1 d(nullptr, *header, rounding);
    EXPECT_EQ(d.windowTitle(), "単価・原価計算（範囲×％）");
    EXPECT_EQ(d.CbRou1->itemText(0), "A：18,000");
    d.LStrGyo->setText("1");
    d.LEndGyo->setText("999");
    d.SetMeiRange(item());
    d.HaniKeisan();
    d.Combo1Change();
    EXPECT_EQ(d.LSu->text(), "3,500");
    EXPECT_EQ(d.LSiki->text(), "％＝");
    EXPECT_FALSE(d.CbRou1->isEnabled());
    d.Edit3->setText("10.5");
    EXPECT_EQ(d.LKin->text(), "368");  // 3500 × 10.5 % = 367.5, half up
    EXPECT_EQ(d.RetKin, 368);
    // A lone "-" keeps the last result. An empty box clears the label, but RetKin stays 368.
    d.Edit3->setText("-");
    EXPECT_EQ(d.LKin->text(), "368");  // a lone minus keeps the result
    d.Edit3->clear();
    EXPECT_EQ(d.LKin->text(), "");
    EXPECT_EQ(d.RetKin, 368);

    // 歩掛計(見積): 2 × 1.5 + 3 × 2 = 9, times the labour price chosen.
    d.Combo1->setCurrentIndex(2);
    d.Combo1Change();
    EXPECT_EQ(d.LSiki->text(), "＝");
    EXPECT_TRUE(d.CbRou1->isEnabled());
    EXPECT_EQ(d.Edit3->text(), "18000");
    EXPECT_EQ(d.LKin->text(), "162,000");
    // Choosing labour price 2 puts 2000.5 in the box: 9 * 2000.5 = 18004.5, which rounds half up
    // to 18005.
    d.CbRou1->setCurrentIndex(1);
    emit d.CbRou1->activated(1);
    EXPECT_EQ(d.Edit3->text(), "2000.5");
    EXPECT_EQ(d.RetKin, 18005);  // 18004.5 half up

    // A text that is not a number shows the conversion error and leaves RetKin unchanged.
    d.Edit3->setText("1-2");
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, "'1-2' は浮動小数点数ではありません");
    EXPECT_EQ(d.RetKin, 18005);
}

TEST_F(PriceCalculators, TotalCalculatorNamesTheExtraCategoriesAndLeavesOutTheEditedLine) {
    // The four extra category names fill positions 4 to 7 for the estimate and 12 to 15 for the
    // cost, which gives 17 entries in all.
    TFrmKei2 d(nullptr, {"運搬費", "機械損料", "", "雑費"}, rounding);
    EXPECT_EQ(d.Combo1->count(), 17);
    EXPECT_EQ(d.Combo1->itemText(4), "運搬費（見積）");
    EXPECT_EQ(d.Combo1->itemText(7), "雑費（見積）");
    EXPECT_EQ(d.Combo1->itemText(8), "原価計");
    EXPECT_EQ(d.Combo1->itemText(13), "機械損料（原価）");
    EXPECT_EQ(d.Combo1->itemText(16), "定価金額計");
    d.SetActiveMei(item(), 2);
    EXPECT_EQ(d.Edit1->text(), "1,000");
    d.Edit3->setText("3");
    EXPECT_EQ(d.LKin->text(), "30");
    d.Combo1->setCurrentIndex(1);
    d.Combo1Change();
    EXPECT_EQ(d.Edit1->text(), "800");
    EXPECT_EQ(d.RetKin, 24);
}

// The labour total is 2 * 1.5 + 3 * 2 = 9, and 9 * 18000 = 162000. Leaving out the
// composite-priced line gives 2 * 1.5 = 3, and 3 * 18000 = 54,000.
TEST_F(PriceCalculators, LabourCostOffersTheFivePricesAndTheFourTotals) {
    TFrmRoum1 d(nullptr, rounding);
    d.RoumKeisan(*header, item());
    EXPECT_EQ(d.Combo2->itemText(0), "単価 1 ： 18000");
    EXPECT_EQ(d.Combo2->itemText(2), "単価 3 ： 0");
    EXPECT_EQ(d.Edit1->text(), "9.0000");
    EXPECT_EQ(d.Edit2->text(), "18000");
    EXPECT_EQ(d.RetKin, 162000);
    d.Combo1->setCurrentIndex(1);  // without the composite-priced line
    emit d.Combo1->activated(1);
    EXPECT_EQ(d.Edit1->text(), "3.0000");
    EXPECT_EQ(d.LKin->text(), "54,000");
    d.Edit2->clear();
    EXPECT_EQ(d.LKin->text(), "");
}

// Amount mode needs a typed base and shows no result until one is entered. The other modes read
// the line: 1000 * 80% = 800, 600 * 110% = 660, and 1234.5679 * 50% = 617.28, shown as 617. Rate
// mode multiplies 1.5 * 2000 = 3,000.
TEST_F(PriceCalculators, LineValueCalculatorModes) {
    addLine(1, 1, {{"fHinCD", "1001"}, {"fMTan", "1000"}, {"fMGen", "600"}, {"fTeiTan", 1234.56789},
                   {"fMKake1", 1.5}, {"fMKake3", 0.25}});
    auto line = openLine(1, 1);
    struct Case {
        const char* item;
        const char* caption;
        const char* title;
        const char* base;
        bool typedBase;
        const char* times;
        const char* result;
    };
    const Case cases[] = {
        {"MnKinP", "単価・原価計算（金額×％）", "金  額", "", true, "50", ""},
        {"MnTanP", "単価・原価計算（単価×％）", "単  価", "1000", false, "80", "800"},
        {"MnGenP", "単価・原価計算（原価×％）", "原  価", "600", false, "110", "660"},
        {"MnTeiP", "単価・原価計算（定価×％）", "定  価", "1234.5679", false, "50", "617"},
        {"MnKakeP", "単価・原価計算（歩掛×）", "", "1.5", false, "2000", "3,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TFrmKei3 d(nullptr, rounding);
        d.SetCaption(c.item, *line);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(d.LTitle->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(d.Edit1->text(), QString::fromUtf8(c.base));
        EXPECT_EQ(d.Edit1->isReadOnly(), !c.typedBase);
        EXPECT_EQ(d.Combo1->isHidden(), QString(c.item) != "MnKakeP");
        d.Edit2->setText(c.times);
        EXPECT_EQ(d.Edit3->text(), QString::fromUtf8(c.result));
    }

    // The rate combo loads rate 3, which is 0.25. Rate 2 is unset, so choosing it keeps the
    // current base.
    TFrmKei3 factor(nullptr, rounding);
    factor.SetCaption("MnKakeP", *line);
    EXPECT_EQ(factor.Label1->text(), "＝");
    factor.Combo1->setCurrentIndex(2);
    emit factor.Combo1->activated(2);
    EXPECT_EQ(factor.Edit1->text(), "0.25");
    factor.Combo1->setCurrentIndex(1);  // 歩掛２ is empty: the base stays
    emit factor.Combo1->activated(1);
    EXPECT_EQ(factor.Edit1->text(), "0.25");
}

// On OK, an empty base or multiplier, "1-2" and a lone "-" are each refused with the input error,
// while 500 and 10 are accepted.
TEST_F(PriceCalculators, LineValueCalculatorRefusesBadNumbersOnOk) {
    addLine(1, 1, {{"fHinCD", "1001"}, {"fMTan", "1000"}});
    auto line = openLine(1, 1);
    const struct {
        const char* base;
        const char* times;
        bool accepted;
    } cases[] = {{"", "10", false}, {"1-2", "10", false}, {"500", "", false}, {"500", "-", false},
                 {"500", "10", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " x " + c.times);
        MessageRecorder boxes;
        TFrmKei3 d(nullptr, rounding);
        d.SetCaption("MnKinP", *line);
        d.Edit1->setText(c.base);
        d.Edit2->setText(c.times);
        d.Button1->click();
        EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(boxes.shown.empty() ? QString() : boxes.shown.back().text,
                  c.accepted ? QString() : QStringLiteral("\r\n数値入力の誤り"));
    }
    // The boxes take digits, "-" and one "." only.
    TFrmKei3 d(nullptr, rounding);
    d.SetCaption("MnKinP", *line);
    MessageRecorder boxes;
    // a and x are dropped, and so is the second ".", which gives three beeps. The "-" is kept.
    QTest::keyClicks(d.Edit1, "1a2.5.x-");
    EXPECT_EQ(d.Edit1->text(), "12.5-");
    EXPECT_EQ(boxes.beeps, 3);
}

// Kind 12 prices by T*10 and costs by B*2, while kind 13 has no formula.
class CompositeChange : public PriceCalculators {
protected:
    void SetUp() override {
        PriceCalculators::SetUp();
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 12}, {"fMei", "配管"}, {"fFTanCD", 3}});
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 13}, {"fMei", "式なし"}});
        append(dbm->DbTbl, "M9FUK.DB",
               {{"fCD", 3}, {"fSiki1", "T*10"}, {"fMaru1", 0}, {"fSiki2", "B*2"}, {"fMaru2", 0}});
    }
};

TEST_F(CompositeChange, PriceOfTheKindsFormula) {
    struct Case {
        const char* name;
        int kind;
        Values rates;
        bool priceColumn;
        int entered;  // RgTan
        int chosen;   // the labour-rate answer; -1 not asked
        bool accepted;
        double result;
    };
    const Case cases[] = {
        {"only rate 4: R without asking", 12, {{"fMKake4", 2.0}}, true, 0, -1, true, 20},
        {"rates 1 and 2: asked, 2 chosen", 12, {{"fMKake1", 1.0}, {"fMKake2", 3.0}}, true, 0, 2, true, 30},
        {"rates 1 and 2: asked, cancelled", 12, {{"fMKake1", 1.0}, {"fMKake2", 3.0}}, true, 0, 0, false, 0},
        {"no rates: C, the line's rate when entered", 12, {}, true, 1, -1, true, 15},
        {"cost column, master cost", 12, {}, false, 0, -1, true, 600},
        {"cost column, entered cost", 12, {}, false, 1, -1, true, 400},
        {"kind without formula", 13, {{"fMKake4", 2.0}}, true, 0, -1, true, 0},
    };
    int gyoNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line rate is 1.5, the master cost 300 and the entered cost 200. Rate 4 alone gives 2
        // * 10 = 20, choosing rate 2 gives 3 * 10 = 30, and the entered rate gives 1.5 * 10 = 15.
        // The cost gives 300 * 2 = 600 or 200 * 2 = 400.
        Values v = {{"fHinCD", "12001"}, {"fHinsyu", c.kind}, {"fKake", 1.5}, {"fMasGen", 300.0}, {"fMGen", "200"}};
        v.insert(v.end(), c.rates.begin(), c.rates.end());
        // Each case adds a new line number in item 2 so that the lines never share a key.
        addLine(2, ++gyoNo, v);
        auto line = openLine(2, gyoNo);
        int asked = -1;
        // The callback answers the labour-rate question, and asked records whether it was called.
        // An answer of 0 cancels, which leaves the dialog unaccepted with RetKin 0.
        TFrChgFuku d(nullptr, *dbm, ctx, *header, *line, c.priceColumn, [&](const LabourRateQuestion& q) {
            EXPECT_EQ(q.message1, "設定された式に選択歩掛があります。歩掛を選択してください。");
            EXPECT_EQ(q.message2, "式：T*10");
            asked = c.chosen;
            return c.chosen;
        });
        EXPECT_EQ(d.windowTitle(), "複合単価に変更");
        d.RgTan->button(c.entered)->setChecked(true);
        d.BtnOk->click();
        EXPECT_EQ(asked, c.chosen);
        EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(d.RetKin, c.result);
    }
}

}  // namespace
}  // namespace nm::test
