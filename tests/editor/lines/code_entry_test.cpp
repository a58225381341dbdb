// The code column of the detail grid: what each typed text does in each mode
// (messages, focus held, guide moves), and how an item code fills the line
// from the item master: prices by basis, rate and rounding, overwrite
// protection, labour-rate column, formula and composite items, unit 式.
#include "editor/line_entry_fixture.h"

#include "app/calc/calc_support.h"

namespace nm {
namespace {

// Several refusal messages begin with this line break. The duplicate item number and missing class
// messages have no such prefix and are compared as they stand.
const QString kCrLf = QStringLiteral("\r\n");

class CodeEntryText : public test::LineEntryFixture {};

TEST_F(CodeEntryText, EachTextInEachModeIsTakenOrRefusedWithItsMessage) {
    addClass(1);
    addMasterItem(1001, {{"fMei", "配管"}, {"fTanka", 100}});
    // Registers item 7 in this window's estimate, so that typing "7" as an item number in mode 0
    // meets the "already used" refusal.
    appendTo(dbm->DbIni, "M10KBN.DB", {{"fMisNo", w->Name()}, {"fKouNo", 7}, {"fOKouNo", 0}, {"fFLG", 1}});
    // Grid column of the code column. errIX equals it while a refusal holds the focus there, and
    // is 999 when nothing is held.
    const int codeColumn = codeColumnIndex(*w);
    ASSERT_GE(codeColumn, 0);

    // One typing case. `mode` is the KouFLG given by newLine before typing. `kouFLG` is the
    // expected KouFLG afterwards: every accepted text moves it to 2, and each refusal in the table
    // leaves it at the mode it was typed in.
    struct Case {
        int mode;
        QString typed;
        test::Values header;
        QString message;  // empty: no box
        MsgIcon icon;
        bool held;        // errIX on the code column
        QString stored;   // fHinCD afterwards
        int kouFLG;
        int kind;         // fGyoKu afterwards, -1 not checked
    };
    // Order matters: setHeader runs only for rows that carry header values, and nothing resets
    // them. So the 91000, 91003 and 91001 rows still run with fZSyori 2, fPHyo 2 and fNyuKu 0 from
    // the rows above.
    const Case cases[] = {
        {0, "1000", {}, kCrLf + "項目番号は 1～999 の範囲で入力してください", MsgIcon::Warning, true, "", 0, -1},
        {0, "0", {}, kCrLf + "項目番号は 1～999 の範囲で入力してください", MsgIcon::Warning, true, "", 0, -1},
        {0, "7", {}, "項目番号がすでに使用されています", MsgIcon::Warning, true, "", 0, -1},
        {0, "1001", {}, "", MsgIcon::None, false, "1001", 2, 0},
        {0, "8", {}, "", MsgIcon::None, false, "8", 2, 0},
        {1, "123456", {}, kCrLf + "5桁以内で入力してください", MsgIcon::Warning, true, "", 1, -1},
        {1, "91", {}, kCrLf + "品種分類は1～90の範囲で入力してください", MsgIcon::Error, true, "", 1, -1},
        {1, "500", {}, kCrLf + "品種分類は1～90の範囲で入力してください", MsgIcon::Error, true, "", 1, -1},
        {1, "1000", {}, kCrLf + "品種分類は1～90の範囲で入力してください", MsgIcon::Error, true, "", 1, -1},
        {1, "0", {}, kCrLf + "品名ｺｰﾄﾞ又は品種分類を入力してください", MsgIcon::Error, true, "", 1, -1},
        {2, "91005", {}, kCrLf + "品名ｺｰﾄﾞは 1001 ～ 90999 の範囲で入力してください", MsgIcon::Error, true, "", 2, -1},
        {1, "91002", {{"fZSyori", "1"}}, kCrLf + "消費税行は消費税区分で”自動計算しない”を選択した場合のみ、入力できます。",
         MsgIcon::Warning, true, "", 1, -1},
        {1, "91002", {{"fZSyori", "2"}}, "", MsgIcon::None, false, "91002", 2, kKindTax},
        {1, "91004", {{"fPHyo", "1"}}, kCrLf + "入金行は表紙の”印刷表題”が請求書の場合のみ、入力できます。",
         MsgIcon::Warning, true, "", 1, -1},
        {1, "91004", {{"fPHyo", "2"}, {"fNyuKu", 1}},
         kCrLf + "入金額が入力されています。明細で入金行を入力するには表紙の”請求項目”で入金入力区分を変更して下さい。",
         MsgIcon::Warning, true, "", 1, -1},
        {1, "91004", {{"fPHyo", "2"}, {"fNyuKu", 0}}, "", MsgIcon::None, false, "91004", 2, kKindPayment},
        {1, "91000", {}, "", MsgIcon::None, false, "91000", 2, kKindHeading},
        {1, "91003", {}, "", MsgIcon::None, false, "91003", 2, kKindRemark},
        {1, "91001", {}, "", MsgIcon::None, false, "91001", 2, kKindSubtotal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " in mode " + std::to_string(c.mode));
        if (!c.header.empty()) setHeader(c.header);
        // Each case starts on a fresh inserted line numbered 1, with KouFLG set to the case's mode
        // after the insert.
        newLine(1, c.mode);
        // Clears the recorded message boxes so that each case sees only its own.
        boxes.shown.clear();
        // type() is true even for refusals, because a held refusal reports a message and keeps the
        // focus instead of abandoning the entry.
        EXPECT_TRUE(type(c.typed));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, c.message);
            EXPECT_EQ(boxes.shown[0].icon, c.icon);
        }
        // 999 is the value errIX takes when no column holds the focus.
        EXPECT_EQ(w->state().errIX, c.held ? codeColumn : 999);
        EXPECT_EQ(text("fHinCD"), c.stored);
        EXPECT_EQ(w->state().KouFLG, c.kouFLG);
        if (c.kind >= 0) {
            EXPECT_EQ(line().FieldByName("fGyoKu").AsInteger(), c.kind);
        }
        // A held refusal keeps the line from being posted.
        if (c.held) {
            EXPECT_FALSE(post());
        }
        // Cancelling drops the inserted line and must also release any hold, so the next case
        // starts with errIX back at 999.
        w->DsrMei.Cancel();
        EXPECT_EQ(w->state().errIX, 999);
    }
}

TEST_F(CodeEntryText, ClassNumbersAndSearchTextsMoveTheGuide) {
    addClass(5);
    addMasterItem(5001, {{"fHinban", "AB-1"}});
    newLine(1, 1);
    // In mode 1 a class number moves the guide to that class through DisplayMod, stores no code
    // and moves KouFLG to 2.
    EXPECT_TRUE(type("5"));
    EXPECT_EQ(services.guide, std::vector<int>{5});
    EXPECT_EQ(text("fHinCD"), "");
    EXPECT_EQ(w->state().KouFLG, 2);
    EXPECT_EQ(w->state().PrevIX, codeColumnIndex(*w));
    // Checks the last hint the main window recorded; the number is compared as it stands.
    EXPECT_EQ(main.hints.back(), 27);

    // A search that leaves one item whose part number is the text (case
    // ignored) takes that item.
    services.guide.clear();
    // A single hit whose part number equals the typed text apart from case: "ab-1" matches "AB-1",
    // so code 5001 is stored and the guide is positioned on it.
    services.searchResult = {1, 5001, "AB-1"};
    EXPECT_TRUE(type("ab-1"));
    EXPECT_EQ(text("fHinCD"), "5001");
    EXPECT_EQ(services.guide, std::vector<int>{5001});

    // Several hits, or one whose part number differs: the guide shows them.
    services.searchResult = {3, 5001, "AB-1"};
    EXPECT_TRUE(type("AB"));
    EXPECT_EQ(text("fHinCD"), "5001");  // unchanged
    EXPECT_EQ(w->state().PrevIX, codeColumnIndex(*w));
    services.searchResult = {1, 5001, "AB-1"};
    // PrevIX is reset to 0 first, so that the next check shows the single-hit case with a
    // differing part number ("AB" against "AB-1") sets it back to the code column.
    w->state().PrevIX = 0;
    EXPECT_TRUE(type("AB"));
    EXPECT_EQ(w->state().PrevIX, codeColumnIndex(*w));
    // Every typed search text reaches SearchGuide as typed, with its case kept.
    EXPECT_EQ(services.searches, (QStringList{"ab-1", "AB", "AB"}));
}

TEST_F(CodeEntryText, AnItemCodeOfAMissingClassAbandonsTheEntry) {
    // Class 12 has kind 4. Its neighbour, class 13, is never registered.
    addClass(12, 4);
    newLine(1, 1);
    // The class is taken from the code's thousands: 13001 names class 13, which is missing, so the
    // entry is abandoned (type() is false) rather than held, and errIX stays 999.
    EXPECT_FALSE(type("13001"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "このコードが属する分類 '13' がありません。分類 '13' を先に登録してください");
    EXPECT_EQ(w->state().errIX, 999);
    EXPECT_EQ(text("fHinCD"), "");

    // The class exists but the item does not: taken with the class's kind,
    // zero prices and the default labour-rate column.
    RegSettings::SetKakeKu(3);
    // 12345 falls in class 12, so it is accepted with that class's kind 4, although no master row
    // for 12345 exists.
    EXPECT_TRUE(type("12345"));
    EXPECT_EQ(text("fHinCD"), "12345");
    EXPECT_EQ(line().FieldByName("fHinsyu").AsInteger(), 4);
    EXPECT_EQ(number("fMTan"), 0);
    EXPECT_EQ(line().FieldByName("fKake1").AsInteger(), 3);
    EXPECT_TRUE(services.guide.empty());  // the guide is not positioned on a missing item
}

// Registers class 1 so that the item codes 1001 to 1999 used below have a class.
class CodeEntryFill : public test::LineEntryFixture {
protected:
    void SetUp() override {
        LineEntryFixture::SetUp();
        addClass(1, 0);
    }
};

// fTanKu picks the basis and fTRitsu is a percentage of it. Basis 1 uses fTanka: 1000 × 85 % =
// 850. Basis 2 uses fGenka: 123.45 × 85 % = 104.9325, which is 104.9 under fHasu 1 or 2 and 105
// under fHasu 3. Basis 3 uses fTeika: 2000 × 95 % = 1900. A rate of 0 gives 0, and the unknown
// basis 9 gives 0.
TEST_F(CodeEntryFill, PriceFromTheEstimatesBasisRateAndRounding) {
    addMasterItem(1001, {{"fMei", "配管"}, {"fTani", "m"}, {"fTanka", 1000}, {"fGenka", 123.45},
                         {"fTeika", 2000}, {"fHinban", "P-1"}, {"fHinsyu", 0}});
    struct Case {
        QString tanKu;
        int rate, hasu;
        double price;
    };
    // gTanSyo 1: one decimal.
    const Case cases[] = {
        {"1", 100, 1, 1000},  {"1", 85, 1, 850},    {"2", 85, 1, 104.9}, {"2", 85, 2, 104.9},
        {"2", 85, 3, 105},    {"3", 95, 1, 1900},   {"3", 0, 1, 0},      {"9", 100, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tanKu.toStdString() + " " + std::to_string(c.rate) + " " + std::to_string(c.hasu));
        // A 10 % tax rate makes fSouTan the price × 1.1 at one decimal. For example, 850 gives 935
        // and 104.9 gives 115.4.
        setHeader({{"fTanKu", c.tanKu}, {"fTRitsu", c.rate}, {"fHasu", c.hasu}, {"fZRitsu", 10}, {"fZHasu", "1"}});
        newLine(1, 1);
        ASSERT_TRUE(type("1001"));
        EXPECT_DOUBLE_EQ(number("fMTan"), c.price);
        EXPECT_DOUBLE_EQ(line().FieldByName("fSouTan").AsFloat(), std::round(c.price * 1.1 * 10) / 10);
        // The master price and master cost are copied unchanged whatever the basis, and fMGen
        // keeps the cost's two decimals.
        EXPECT_DOUBLE_EQ(line().FieldByName("fMasTan").AsFloat(), 1000);
        EXPECT_EQ(text("fMGen"), "123.45");
        EXPECT_DOUBLE_EQ(line().FieldByName("fMasGen").AsFloat(), 123.45);
        EXPECT_DOUBLE_EQ(line().FieldByName("fTeiTan").AsFloat(), 2000);
        EXPECT_EQ(text("fMei"), "配管");
        EXPECT_EQ(text("fHinban"), "P-1");
        w->DsrMei.Cancel();
    }
}

TEST_F(CodeEntryFill, ProtectedFieldsKeepTheirValuesOnAnExistingLineOnly) {
    addMasterItem(1001, {{"fMei", "配管"}, {"fTanka", 500}, {"fTeika", 900}, {"fTani", "m"}});
    setHeader({{"fTanKu", "1"}, {"fTRitsu", 100}});
    // Turns on protection of the fields listed in gOffHin.
    check("MnInHin", true);
    struct Case {
        QString offHin;
        bool existing;
        bool nameKept, listPriceKept, unitKept;
    };
    const Case cases[] = {
        {"fMei,fTeika", true, true, true, false},
        {"fMei,fTeiTan", true, true, true, false},  // either name protects the list price
        {"fTani", true, false, false, true},
        {"fMei,fTeika,fTani", false, false, false, false},  // a new line is always filled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offHin.toStdString() + (c.existing ? " existing" : " new"));
        main.programSettings.gOffHin = c.offHin;
        appendTo(dbm->DbIni, "M9MEISAI.DB",
                 {{"fMisNo", w->Name()}, {"fKouNo", 0}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fMei", "手入力"},
                  {"fTani", "個"}, {"fTeiTan", 777}, {"fGyoKu", 0}});
        w->SetMeisai(0);
        if (c.existing) {
            w->DsrMei.First();
            w->DsrMei.Edit();
        } else {
            // A new line gets the same hand-typed values, to show that protection does not apply
            // to it.
            newLine(2, 1);
            line().FieldByName("fMei").SetAsString("手入力");
            line().FieldByName("fTani").SetAsString("個");
            line().FieldByName("fTeiTan").SetAsFloat(777);
        }
        // Both the existing and the new line take the typed code with KouFLG 2.
        w->state().KouFLG = 2;
        ASSERT_TRUE(type("1001"));
        EXPECT_EQ(text("fMei"), c.nameKept ? "手入力" : "配管");
        EXPECT_DOUBLE_EQ(line().FieldByName("fTeiTan").AsFloat(), c.listPriceKept ? 777 : 900);
        EXPECT_EQ(text("fTani"), c.unitKept ? "個" : "m");
        // The price is refilled from the master (500 at basis 1, rate 100) in every case.
        EXPECT_EQ(number("fMTan"), 500);
        w->DsrMei.Cancel();
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        t.EmptyTable();
        w->SetMeisai(0);
    }
}

// gKakeKu is the registry default column, `kake` holds the master's five rates, `answer` is what
// SelectKakeKu returns, and `asked` is the number of times it is called.
TEST_F(CodeEntryFill, LabourRateColumnByDefaultByTheRatesOrByAsking) {
    struct Case {
        int gKakeKu;
        std::array<double, 5> kake;
        int answer;
        int column;
        int asked;
    };
    // Default 3 gives column 3 unasked. With no default, all-zero rates give column 1, and a
    // single non-zero rate (the 4th) gives column 4. Two non-zero rates ask: answer 2 gives column
    // 2, and answer 0 falls back to column 1.
    const Case cases[] = {
        {3, {1, 2, 3, 4, 5}, 0, 3, 0},
        {0, {0, 0, 0, 0, 0}, 0, 1, 0},
        {0, {0, 0, 0, 0.4, 0}, 0, 4, 0},
        {0, {0.1, 0.2, 0, 0, 0}, 2, 2, 1},
        {0, {0.1, 0.2, 0, 0, 0}, 0, 1, 1},  // cancelled: column 1
    };
    // Each case adds its own code from 1001 upwards, because master rows added by earlier cases
    // remain.
    int code = 1001;
    for (const Case& c : cases) {
        SCOPED_TRACE(code);
        test::Values item = {{"fTanka", 10}};
        for (int j = 0; j < 5; ++j) item.push_back({QStringLiteral("fKake%1").arg(j + 1), c.kake[size_t(j)]});
        addMasterItem(code, item);
        RegSettings::SetKakeKu(c.gKakeKu);
        services.kakeAsked = 0;
        services.kakeAnswer = c.answer;
        newLine(1, 1);
        ASSERT_TRUE(type(QString::number(code)));
        EXPECT_EQ(line().FieldByName("fKake1").AsInteger(), c.column);
        // fKake is the rate in the chosen column; for example, column 4 gives 0.4.
        EXPECT_DOUBLE_EQ(line().FieldByName("fKake").AsFloat(), c.kake[size_t(c.column - 1)]);
        for (int j = 0; j < 5; ++j)
            EXPECT_DOUBLE_EQ(line().FieldByName(QStringLiteral("fMKake%1").arg(j + 1)).AsFloat(), c.kake[size_t(j)]);
        EXPECT_EQ(services.kakeAsked, c.asked);
        w->DsrMei.Cancel();
        ++code;
    }
}

TEST_F(CodeEntryFill, FormulaAndCompositeItemsTakeTheirKindsAndComputedPrices) {
    setHeader({{"fTanKu", "1"}, {"fTRitsu", 100}, {"fHasu", 1}});
    // Kind 30 has a composite formula: price = A + B (master price and cost).
    appendTo(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 30}, {"fFTanCD", 2}, {"fKakeMei1", "普通"}});
    appendTo(dbm->DbTbl, "M9FUK.DB", {{"fCD", 2}, {"fSiki1", "A+B"}, {"fSiki2", "B*2"}});
    addMasterItem(1001, {{"fHinsyu", 30}, {"fTanka", 100}, {"fGenka", 40}, {"fKake1", 0.5}});
    // Kind 40 item 1002 is a formula line of kind 3, 1003 of kind 2.
    addMasterItem(1002, {{"fHinsyu", 40}, {"fTanka", 70}});
    addMasterItem(1003, {{"fHinsyu", 40}, {"fTanka", 70}});
    // The kind-40 formula for 1002 is A*3, so 70 × 3 = 210, with fKeiKu 3 giving kKindAutoFormula.
    // For 1003 it is A*2, so 140, with fKeiKu 2 giving kKindFormula.
    appendTo(dbm->DbTbl, "M9KIS.DB", {{"fCD1", 40}, {"fCD2", 1002}, {"fSiki1", "A*3"}, {"fSiki2", "A"}, {"fKeiKu", 3}});
    appendTo(dbm->DbTbl, "M9KIS.DB", {{"fCD1", 40}, {"fCD2", 1003}, {"fSiki1", "A*2"}, {"fSiki2", "A"}, {"fKeiKu", 2}});

    // The MnFuk menu item switches composite pricing on.
    check("MnFuk", true);
    newLine(1, 1);
    ASSERT_TRUE(type("1001"));
    EXPECT_EQ(line().FieldByName("fGyoKu").AsInteger(), kKindComposite);
    EXPECT_DOUBLE_EQ(number("fMTan"), 140);
    EXPECT_DOUBLE_EQ(number("fMGen"), 80);
    EXPECT_EQ(text("fKaMei1"), "普通");
    w->DsrMei.Cancel();

    // Without composite prices the same item stays a normal line.
    check("MnFuk", false);
    newLine(1, 1);
    ASSERT_TRUE(type("1001"));
    EXPECT_EQ(line().FieldByName("fGyoKu").AsInteger(), kKindNormal);
    // Without composite pricing, the price is the master price at basis 1 and rate 100.
    EXPECT_DOUBLE_EQ(number("fMTan"), 100);
    w->DsrMei.Cancel();

    check("MnFuk", true);  // a formula line is never composite
    for (const auto& [code, kind, price] : {std::tuple{"1002", kKindAutoFormula, 210.0}, {"1003", kKindFormula, 140.0}}) {
        newLine(1, 1);
        ASSERT_TRUE(type(code));
        EXPECT_EQ(line().FieldByName("fGyoKu").AsInteger(), kind) << code;
        EXPECT_DOUBLE_EQ(number("fMTan"), price) << code;
        w->DsrMei.Cancel();
    }
}

TEST_F(CodeEntryFill, UnitShikiTakesQuantityOneWhenTheSettingsAskSo) {
    addMasterItem(1001, {{"fTani", "式"}, {"fTanka", 10}});
    addMasterItem(1002, {{"fTani", "m"}, {"fTanka", 10}});
    struct Case {
        const char* code;
        const char* taniMd;
        QString su;
    };
    // Only unit 式 together with fTaniMd "2" fills both quantities with 1. Setting "1", or a unit
    // other than 式, leaves them empty.
    for (const Case& c : {Case{"1001", "2", "1"}, Case{"1001", "1", ""}, Case{"1002", "2", ""}}) {
        SCOPED_TRACE(std::string(c.code) + " " + c.taniMd);
        setDrv("fTaniMd", c.taniMd);
        newLine(1, 1);
        ASSERT_TRUE(type(c.code));
        EXPECT_EQ(text("fMSu"), c.su);
        EXPECT_EQ(text("fGSu"), c.su);
        w->DsrMei.Cancel();
    }
}

TEST_F(CodeEntryFill, SetItemsAreExpandedOrRefusedAndTheCodeIsNotKept) {
    addMasterItem(1001, {{"fSetFlg", "1"}});
    addMasterItem(1002, {{"fSetFlg", "1"}});
    appendTo(dbm->DbHin, "M9HINSET.DB", {{"fCD", 1002}, {"fGyo", 1}, {"fHinCD", 1003}});
    newLine(1, 1);
    // A set item with no children in M9HINSET is refused with a message and abandoned.
    EXPECT_FALSE(type("1001"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "このｾｯﾄ品番には子品番が１件も登録されていません。");
    // setCount is still empty, so AskSetCount reports a cancel and nothing is expanded.
    EXPECT_FALSE(type("1002"));  // set-count dialog cancelled
    EXPECT_TRUE(services.expanded.empty());
    services.setCount = 2.5;
    // With a count, ExpandSetHin receives 2.5. The entry is still abandoned and the set's own code
    // is not stored.
    EXPECT_FALSE(type("1002"));
    EXPECT_EQ(services.expanded, std::vector<double>{2.5});
    EXPECT_EQ(text("fHinCD"), "");
}

TEST_F(CodeEntryFill, ACallLineCarriesTheTotalsOfAnExistingItem) {
    // Item 4 of this estimate, with stored totals that the call line copies.
    appendTo(dbm->DbIni, "M10KBN.DB", {{"fMisNo", w->Name()}, {"fKouNo", 4}, {"fOKouNo", 1000}, {"fFLG", 0},
                                       {"fTKin", 5000}, {"fTGen", 3000}, {"fTSouKin", 5500}, {"fTTeiKin", 6000},
                                       {"fTKakeF1", 1.23456}, {"fTZai", 800}});
    // Mode 0 reads the typed "4" as a call of item 4.
    newLine(1, 0);
    line().FieldByName("fMei").SetAsString("外構");
    line().FieldByName("fHinban").SetAsString("X");
    ASSERT_TRUE(type("4"));
    EXPECT_EQ(text("fMSu"), "1");
    EXPECT_EQ(text("fTani"), "式");
    // The name typed before the code is kept, while the part number is cleared.
    EXPECT_EQ(text("fMei"), "外構");
    EXPECT_EQ(text("fHinban"), "");
    EXPECT_DOUBLE_EQ(number("fMTan"), 5000);
    EXPECT_DOUBLE_EQ(number("fMGen"), 3000);
    EXPECT_DOUBLE_EQ(line().FieldByName("fSouTan").AsFloat(), 5500);
    EXPECT_DOUBLE_EQ(line().FieldByName("fTeiTan").AsFloat(), 6000);
    EXPECT_DOUBLE_EQ(line().FieldByName("fZai").AsFloat(), 800);
    // fTKakeF1 1.23456 is stored to four decimals, as 1.2346.
    EXPECT_DOUBLE_EQ(line().FieldByName("fKake").AsFloat(), 1.2346);
    EXPECT_EQ(w->state().KouFLG, 2);
}

}  // namespace
}  // namespace nm
