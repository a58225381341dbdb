// A data module over scratch folders with one estimate to export: header,
// construction items 0 and 1 flagged, item 2 not, ordinary lines, call
// lines, tax, subtotal and remark lines, and an order destination.
#pragma once

#include "app/calc/calc_master_fixture.h"
#include "app/exchange/estimate_export.h"

#include <QDateTime>

namespace nm::test {

// Tests derive from this to get one estimate under kMisNo, written to the tables before each test.
// request() then picks which header and detail fields an export carries.
class ExportFixture : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        // fZei is stored as 900. The workbook test still reads 1000 under 消費税 and 11000 under
        // 税込金額, ten percent of fKin's 10000, so these numbers show whether the exported tax comes
        // from fZei.
        addHeader({{"fMisNo2", "M-001"}, {"fKMei", "新築工事"}, {"fZSyori", "1"}, {"fKin", 10000},
                   {"fZRitsu", 10}, {"fZHasu", "0"}, {"fZei", 900}, {"fTei1", "<株> 東&西"}});
        addItem(0, 0, 1);
        addItem(1, 0, 1);
        // The third argument is fFLG. Item 2 has 0, and the workbook test finds only two item
        // sheets, 明細1 and 明細2.
        addItem(2, 0, 0);
        // Order destination code 3 is the fHatCD of item 1's first line, which the workbook
        // exports as 東都設備. Item 1's second line uses code 9, which has no row here.
        append(dbm->DbTbl, "M6HAT.db", {{"fCD", 3}, {"fMei", "東都設備"}});
        addLine(0, 1, {{"fHinCD", "1"}, {"fMei", "基礎工事"}, {"fMSu", "1"}, {"fTani", "式"},
                       {"fMTan", "12000"}, {"fKin", "12000"}, {"fSouKin", 13200}, {"fKake", 2}});
        addLine(0, 2, {{"fHinCD", "2"}, {"fMei", "外構"}, {"fKin", "500"}, {"fSouKin", 550}});
        addLine(0, 3, {{"fGyoKu", 4}, {"fHinCD", "91002"}, {"fMei", "消費税"}, {"fKin", "1250"}});
        addLine(1, 1, {{"fHinCD", "1001"}, {"fMei", "配管,継手"}, {"fMSu", "2.5"}, {"fTani", "m"},
                       {"fMTan", "1200"}, {"fKin", "3000"}, {"fSouKin", 3300}, {"fHatCD", 3},
                       {"fDate", QDateTime(QDate(2024, 4, 1), QTime(0, 0))}, {"fBikou", "2\"管"}});
        // A quantity of 1234 is expected back as a number with the format "#,##0", and a price of
        // 7.5 as 7.5.
        addLine(1, 2, {{"fHinCD", "1002"}, {"fMei", "<弁> & \"栓\""}, {"fMSu", "1234"}, {"fTani", "A,B"},
                       {"fMTan", "7.5"}, {"fKin", "9255"}, {"fHatCD", 9},
                       {"fDate", QDateTime(QDate(2024, 4, 2), QTime(10, 30))}});
        addLine(1, 3, {{"fGyoKu", 5}, {"fHinCD", "91001"}, {"fMei", "小計"}, {"fKin", "12255"}});
        addLine(1, 4, {{"fGyoKu", 6}, {"fMei", "備考行"}});
        addLine(2, 1, {{"fHinCD", "1003"}, {"fMei", "植栽"}, {"fKin", "500"}});
        setSettings({{"fJyun", "1"}});
    }

    void addItem(int kouNo, int parent, int flg) {
        append(dbm->DbIni, "M10KBN.DB",
               {{"fMisNo", kMisNo}, {"fKouNo", kouNo}, {"fOKouNo", parent}, {"fFLG", flg}});
    }
    // Each row starts with the estimate, item and line keys and line kind 0. The given values
    // follow these.
    void addLine(int kouNo, int gyoNo, const Values& values) {
        Values row = {{"fMisNo", kMisNo}, {"fKouNo", kouNo}, {"fGyoNo", gyoNo}, {"fGyoKu", 0}};
        row.insert(row.end(), values.begin(), values.end());
        append(dbm->DbIni, "M9MEISAI.DB", row);
    }

    // The label is the field name without its first character, so "fMei" gives {"Mei", "fMei"}.
    static std::vector<FieldRow> rows(std::initializer_list<const char*> fields) {
        std::vector<FieldRow> out;
        for (const char* f : fields) out.push_back({QString::fromUtf8(f).mid(1), QString::fromUtf8(f)});
        return out;
    }

    // shown holds the submission date in parts and 消費税処理 as display text. fNengo2 is never set in
    // the header row, so the cover's date comes from these parts, as in 令和6年4月1日.
    ExportRequest request(ExportKind kind) {
        ExportRequest r;
        r.misNo = kMisNo;
        r.kind = kind;
        r.header.assign({{"見積No.", "fMisNo2"}, {"提出日付", "fNengo2"}, {"工事名", "fKMei"},
                         {"提出先上", "fTei1"}, {"消費税処理", "fZSyori"}, {"税抜金額", "fKin"},
                         {"消費税", "fZei"}, {"税込金額", "fGenka"}});
        r.detail.assign({{"行", "fGyoNo"}, {"コード", "fHinCD"}, {"名称", "fMei"}, {"見積数", "fMSu"},
                         {"単位", "fTani"}, {"単価", "fMTan"}, {"金  額", "fKin"}, {"税込金額", "fSouKin"},
                         {"発注先名", "fHatMei"}, {"日付", "fDate"}, {"備考", "fBikou"}});
        r.shown.era = QStringLiteral("令和");
        r.shown.year = QStringLiteral("6");
        r.shown.month = QStringLiteral("4");
        r.shown.day = QStringLiteral("1");
        r.shown.zSyori = QStringLiteral("自動計算する");
        return r;
    }
};

}  // namespace nm::test
