// The estimate and material summary grid the purchase-order and
// material-summary exports read: a header with its own company, item kinds,
// and a grid of a kind heading, item rows (one with a code and no amounts,
// one with a kind that is no number), a subtotal and the grand total.
#pragma once

#include "app/calc/calc_master_fixture.h"
#include "app/exchange/estimate_export.h"
#include "app/summary/summary_grid.h"

namespace nm::test {

class SummaryExportsFixture : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        addHeader({{"fMisNo2", "M-047"}, {"fKMei", "<新築> & 改修"}, {"fSyaCD", 1}, {"fZSyori", "2"},
                   {"fKin", 11000}, {"fZei", 1000}, {"fTeiKin", 1234567}, {"fTei1", "東&西"},
                   {"fRoumu1", "15000"}});
        append(dbm->DbTbl, "M10SYA.db", {{"fCD", 1}, {"fMei1", "東都建設"}, {"fAdd1", "東京都,千代田区"}});
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 100}, {"fMei", "配管材"}});
        shown.era = QStringLiteral("令和");
        shown.year = QStringLiteral("6");
        shown.month = QStringLiteral("4");
        shown.day = QStringLiteral("1");
        shown.zSyori = QStringLiteral("明細で計算する");

        using namespace summary_col;
        // row 1: a kind heading
        set(1, {{kCode, "100"}, {kName, "配管材"}});
        // row 2: an item with every kind of value
        set(2, {{kCode, "1001"}, {kName, "配管,継手"}, {kEstQty, "1,234.5"}, {kCostQty, "1,000"}, {kUnit, "m"},
                {kAmount, "1,234"}, {kCost, "10"}, {kCostAmount, "12,340"}, {kProfit, "-11,106"},
                {kMargin, "12.5"}, {kManHours, "1,234.2500"}, {kMasterPrice, "1,200.5"}, {kPartNo, "P-1"},
                {kExtCode1, "E\"1"}, {kListPrice, "1.2500"}, {kKind, "100"}});
        // row 3: a code without quantity, price or amount
        set(3, {{kCode, "1002"}, {kName, "空"}, {kKind, "100"}});
        // row 4: HTML characters, no kind
        set(4, {{kCode, "1003"}, {kName, "<弁> & \"栓\""}, {kEstQty, "2"}, {kUnit, "A,B"}, {kPrice, "500"},
                {kAmount, "1,000"}});
        // row 5: a kind that is no number
        set(5, {{kCode, "1004"}, {kName, "X"}, {kAmount, "5"}, {kKind, "abc"}});
        set(6, {{kName, "材　料　費　小　計"}, {kAmount, "2,239"}});
        set(7, {{kName, "合　  　    計"}, {kAmount, "2,239"}, {kCostAmount, "12,340"}, {kMargin, "8.0"}});
    }

    void set(int row, std::initializer_list<std::pair<int, const char*>> cells) {
        for (const auto& [column, text] : cells) grid.SetCell(column, row, QString::fromUtf8(text));
    }

    static std::vector<FieldRow> codes(std::initializer_list<const char*> list) {
        std::vector<FieldRow> rows;
        for (const char* code : list) rows.push_back({QStringLiteral("c") + code, QString::fromLatin1(code)});
        return rows;
    }

    SummaryGrid grid;
    ShownHeaderTexts shown;
};

}  // namespace nm::test
