// What typing into a field of a detail line stores: formulas and their
// limits in quantities and prices, the tax-inclusive price both ways, price
// words on price-as-text lines (counted in CP932 bytes), the look-ups of
// units, construction-item names and order destinations, and what the cells
// show.
#include "app/entry/field_entry.h"
#include "editor/editor_fixture.h"
#include "platform/errors.h"

namespace nm {
namespace {

// Works on one appended, unposted line of estimate "E" (kind 0, code 1001). It calls each field's
// SetText routine directly with a FieldEntryContext instead of going through a window.
class DetailFieldEntry : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        line = std::make_unique<db::Table>(dbm->DbIni, "M9MEISAI.DB");
        line->Open();
        line->Append();
        line->FieldByName("fMisNo").SetAsString("E");
        line->FieldByName("fGyoKu").SetAsInteger(0);
        line->FieldByName("fHinCD").SetAsString("1001");
        ctx.dbm = dbm.get();
        ctx.misNo = "E";
        // 10 % tax with tax rounding 1, prices to one decimal, and amount rounding 1.
        ctx.calc.zRitsu = 10;
        ctx.calc.zHasu = 1;
        ctx.calc.tanSyo = 1;
        ctx.calc.kinHa = 1;
        // Only fMSu and fHatCD get display labels. Other fields appear in messages under their
        // field names, as 'fMTan' and 'fHinsyu' do below.
        ctx.label = [](const QString& f) { return f == "fMSu" ? QString("数量") : f == "fHatCD" ? QString("発注先") : f; };
        // Unit 12, construction item name 5 and order destination 3 exist. The cases below use 99,
        // 6 and 7 as missing codes.
        master("M6TANI.DB", {{"fCode", 12}, {"fMei", "ｍ２"}});
        master("M6KOM.DB", {{"fCD", 5}, {"fMei", "仮設工事"}});
        master("M6HAT.db", {{"fCD", 3}, {"fMei", "山田建材"}});
    }
    void TearDown() override {
        line.reset();
        EditorFixture::TearDown();
    }
    void master(const char* file, const test::Values& values) {
        db::Table t(dbm->DbTbl, file);
        t.Open();
        t.Append();
        for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
        t.Post();
    }
    db::Field& f(const char* name) { return line->FieldByName(name); }
    EntryResult type(const char* field, const QString& text) {
        // Looks up the routine for the field and applies the typed text to that field of the line.
        return SetTextRoutineFor(field)(*line, f(field), text, ctx);
    }
    QString lastMessage() const { return boxes.shown.empty() ? QString() : boxes.shown.back().text; }

    std::unique_ptr<db::Table> line;
    FieldEntryContext ctx;
};

TEST_F(DetailFieldEntry, QuantitiesTakeFormulasWithinSixDigitsAndThreeDecimals) {
    struct Case {
        QVariant before;
        QString typed;
        EntryResult result;
        QString stored;
        QString message;
    };
    // Commas are dropped, results are rounded to three decimals (1234.5678 gives 1234.568), and a
    // text starting with an operator applies to the previous value (12*2+1 = 25). Seven integer
    // digits, or a malformed formula, is held with the old value kept and a message. Empty text
    // stores empty.
    const Case cases[] = {
        {{}, "1,234.5", EntryResult::Stored, "1234.5", {}},
        {{}, "1234.5678", EntryResult::Stored, "1234.568", {}},
        {{}, "-999999.999", EntryResult::Stored, "-999999.999", {}},
        {"12", "*2+1", EntryResult::Stored, "25", {}},
        {{}, "(2+3)*4", EntryResult::Stored, "20", {}},
        {"7", "1000000", EntryResult::Held, "7", "項目 '数量' は6桁以内（少数点以下最大3桁）で入力してください"},
        {"7", "2**3", EntryResult::Held, "7", "数量入力の誤り"},
        {"7", "", EntryResult::Stored, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        boxes.clear();
        f("fMSu").SetValue(c.before);
        // fGSu is cleared each time so that the quantity can follow into it.
        f("fGSu").Clear();
        EXPECT_EQ(type("fMSu", c.typed), c.result);
        EXPECT_EQ(f("fMSu").AsString(), c.stored);
        EXPECT_EQ(lastMessage(), c.message);
        // Every message comes with exactly one beep.
        EXPECT_EQ(boxes.beeps, c.message.isEmpty() ? 0 : 1);
    }
    // The cost quantity follows while it is empty, or always while hidden.
    f("fGSu").SetAsString("3");
    // fGSu already holds 3, so it does not follow while the cost quantity is visible.
    EXPECT_EQ(type("fMSu", "8"), EntryResult::Stored);
    EXPECT_EQ(f("fGSu").AsString(), "3");
    ctx.gsuVisible = false;
    EXPECT_EQ(type("fMSu", "9"), EntryResult::Stored);
    EXPECT_EQ(f("fGSu").AsString(), "9");
}

TEST_F(DetailFieldEntry, PricesKeepOneDecimalAndTheTaxInclusivePriceFollows) {
    struct Case {
        QVariant before;
        QString typed;
        EntryResult result;
        QString stored;
        double souTan;
    };
    // "*1.1" works on the previous price, so an empty price counts as 0. 123.45 is stored at one
    // decimal as 123.5, and "1,000-1" gives 999 and 1098.9. An empty text clears the price and
    // sets fSouTan to 0.
    const Case cases[] = {
        {"1000", "*1.1", EntryResult::Stored, "1100", 1210},
        {{}, "*1.1", EntryResult::Stored, "0", 0},
        {{}, "123.45", EntryResult::Stored, "123.5", 135.9},  // 123.5 x 1.1 = 135.85
        {{}, "1,000-1", EntryResult::Stored, "999", 1098.9},
        {"5", "", EntryResult::Stored, "", 0},
        {"5", "10000000000", EntryResult::Held, "5", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        boxes.clear();
        f("fMTan").SetValue(c.before);
        // Sentinel -1 shows whether the routine wrote fSouTan: the held case leaves it at -1.
        f("fSouTan").SetAsFloat(-1);
        EXPECT_EQ(type("fMTan", c.typed), c.result);
        EXPECT_EQ(f("fMTan").AsString(), c.stored);
        EXPECT_DOUBLE_EQ(f("fSouTan").AsFloat(), c.souTan);
    }
    // The held too-large price names the field by its raw name, since the label function has no
    // label for fMTan.
    EXPECT_EQ(lastMessage(), "項目 'fMTan' は10桁以内（少数点以下最大1桁）で入力してください");
    // On a payment line the tax-inclusive price is the price itself.
    f("fGyoKu").SetAsInteger(11);
    EXPECT_EQ(type("fMTan", "123.45"), EntryResult::Stored);
    EXPECT_DOUBLE_EQ(f("fSouTan").AsFloat(), 123.5);
}

TEST_F(DetailFieldEntry, TaxInclusivePriceGivesThePriceWithoutTax) {
    ctx.calc.zRitsu = 8;
    // At 8 %, 1080 gives 1080 / 1.08 = 1000 as the price without tax.
    EXPECT_EQ(type("fSouTan", "1080"), EntryResult::Stored);
    EXPECT_DOUBLE_EQ(f("fSouTan").AsFloat(), 1080);
    EXPECT_EQ(f("fMTan").AsString(), "1000");
    // Rounded by the tax rounding mode: 1000 / 1.08 = 925.925...
    ctx.calc.zHasu = 2;
    EXPECT_EQ(type("fSouTan", "1,000.04"), EntryResult::Stored);
    EXPECT_DOUBLE_EQ(f("fSouTan").AsFloat(), 1000);
    EXPECT_EQ(f("fMTan").AsString(), "925.9");
    // Text that is not a number throws instead of returning an EntryResult.
    EXPECT_THROW(type("fSouTan", "abc"), Error);
}

TEST_F(DetailFieldEntry, PriceWordsOnPriceAsTextLinesAreCountedInBytes) {
    // Kind 7 is a price-as-text line.
    f("fGyoKu").SetAsInteger(7);
    f("fMTan").SetAsString("500");
    f("fMGen").SetAsString("400");
    // The word goes to fTanStr, both price and cost become 0, and the cell shows the word.
    EXPECT_EQ(type("fMTan", "見積"), EntryResult::Stored);
    EXPECT_EQ(f("fTanStr").AsString(), "見積");
    EXPECT_EQ(f("fMTan").AsString(), "0");
    EXPECT_EQ(f("fMGen").AsString(), "0");
    EXPECT_EQ(LineFieldDisplay(*line, f("fMTan")), "見積");
    EXPECT_EQ(type("fKin", "別途ご相談"), EntryResult::Stored);  // 10 bytes
    EXPECT_EQ(f("fKinStr").AsString(), "別途ご相談");
    // The limit is 12 CP932 bytes: 12 half-width letters fit, as do six full-width characters at 2
    // bytes each.
    EXPECT_EQ(type("fKin", "ABCDEFGHIJKL"), EntryResult::Stored);  // 12 half-width bytes
    // Seven full-width characters are 14 bytes: refused, nothing changes.
    EXPECT_EQ(type("fMTan", "見積見積見積見"), EntryResult::Abandoned);
    EXPECT_EQ(lastMessage(), "\r\n漢字６文字以内で入力してください");
    EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Warning);
    EXPECT_EQ(f("fTanStr").AsString(), "見積");
    EXPECT_EQ(type("fMTan", "見積見積見積"), EntryResult::Stored);
    EXPECT_EQ(f("fTanStr").AsString(), "見積見積見積");
}

TEST_F(DetailFieldEntry, UnitsNamesAndOrderDestinationsAreLookedUp) {
    struct Case {
        const char* field;
        int kouFLG;
        QString typed;
        EntryResult result;
        QString stored;
        QString message;
    };
    // A numeric unit code found in M6TANI becomes its name; a missing one (99) stores empty; other
    // text is stored as typed. Under kouFLG 0 a name code found in M6KOM becomes its name, 6
    // stores empty and 1234 is kept as typed. Under kouFLG 1, "5" is kept. fHatCD stores the code,
    // stores 0 for empty text, and abandons 1000 (outside 0–999) or an unknown 7.
    const Case cases[] = {
        {"fTani", 1, "12", EntryResult::Stored, "ｍ２", {}},
        {"fTani", 1, "99", EntryResult::Stored, "", {}},
        {"fTani", 1, "m2", EntryResult::Stored, "m2", {}},
        {"fMei", 0, "5", EntryResult::Stored, "仮設工事", {}},
        {"fMei", 0, "6", EntryResult::Stored, "", {}},
        {"fMei", 0, "1234", EntryResult::Stored, "1234", {}},
        {"fMei", 1, "5", EntryResult::Stored, "5", {}},
        {"fHatCD", 1, "3", EntryResult::Stored, "3", {}},
        {"fHatCD", 1, "", EntryResult::Stored, "0", {}},
        {"fHatCD", 1, "1000", EntryResult::Abandoned, "0", "\r\n項目 '発注先' は 0 から 999 の範囲が許されます"},
        {"fHatCD", 1, "7", EntryResult::Abandoned, "0", "発注先コードがありません！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
        boxes.clear();
        ctx.kouFLG = c.kouFLG;
        EXPECT_EQ(type(c.field, c.typed), c.result);
        // fHatCD refusals leave the 0 stored by the empty-text case before them.
        EXPECT_EQ(f(c.field).AsString(), c.stored);
        EXPECT_EQ(lastMessage(), c.message);
    }
}

TEST_F(DetailFieldEntry, ItemKindsAndTableFormRestrictions) {
    boxes.clear();
    // Kinds below 100 are refused, since 100–9999 is allowed.
    EXPECT_EQ(type("fHinsyu", "50"), EntryResult::Abandoned);
    EXPECT_EQ(lastMessage(), "\r\n項目 'fHinsyu' は 100 から 9999 の範囲が許されます");
    f("fGyoKu").SetAsInteger(5);
    // On this kind-5 line empty text stores kind 0.
    EXPECT_EQ(type("fHinsyu", ""), EntryResult::Stored);
    EXPECT_EQ(f("fHinsyu").AsInteger(), 0);
    // Table-form input leaves subtotal lines alone and remark lines' order
    // destination; a call line's amount and quantity-driven columns too.
    ctx.tableForm = true;
    f("fMSu").SetAsString("1");
    // In table form, the quantity of a kind-5 line is ignored and left at 1.
    EXPECT_EQ(type("fMSu", "3"), EntryResult::Ignored);
    EXPECT_EQ(f("fMSu").AsString(), "1");
    f("fGyoKu").SetAsInteger(6);
    EXPECT_EQ(type("fHatCD", "3"), EntryResult::Ignored);
    // CheckMeiEdit takes table form, line kind, code and field. In table form, call code 12 allows
    // neither fMTan nor fKin on kind 0, while code 1001 allows fMTan but not fKin, and kind 7
    // refuses fMGen. Kind 1 with code 12 allows fKin. Outside table form, a kind-5 line with code
    // 91001 allows fMTan.
    EXPECT_FALSE(CheckMeiEdit(true, 0, 12, "fMTan"));
    EXPECT_FALSE(CheckMeiEdit(true, 0, 1001, "fKin"));
    EXPECT_TRUE(CheckMeiEdit(true, 0, 1001, "fMTan"));
    EXPECT_FALSE(CheckMeiEdit(true, 7, 1001, "fMGen"));
    EXPECT_TRUE(CheckMeiEdit(true, 1, 12, "fKin"));
    EXPECT_TRUE(CheckMeiEdit(false, 5, 91001, "fMTan"));
}

TEST_F(DetailFieldEntry, CellsShowNumbersGroupedAndRangesOnSubtotalLines) {
    f("fMSu").SetAsString("1234.5");
    // A zero cost quantity shows as an empty cell.
    f("fGSu").SetAsString("0");
    f("fMTan").SetAsString("1234567.8");
    f("fMasTan").SetAsFloat(2500);
    EXPECT_EQ(LineFieldDisplay(*line, f("fMSu")), "1,234.5");
    EXPECT_EQ(LineFieldDisplay(*line, f("fGSu")), "");
    EXPECT_EQ(LineFieldDisplay(*line, f("fMTan")), "1,234,567.8");
    EXPECT_EQ(LineFieldDisplay(*line, f("fMasTan")), "2,500");
    // With call code 12 the master price cell shows empty.
    f("fHinCD").SetAsString("12");  // a call line shows no master values
    EXPECT_EQ(LineFieldDisplay(*line, f("fMasTan")), "");
    // On kind 5, fMSu and fGSu hold the first and last line numbers. The range shows in the
    // quantity cell as "2～6行" and the second cell stays empty.
    f("fGyoKu").SetAsInteger(5);
    f("fMSu").SetAsString("2");
    f("fGSu").SetAsString("6");
    EXPECT_EQ(LineFieldDisplay(*line, f("fMSu")), "2～6行");
    EXPECT_EQ(LineFieldDisplay(*line, f("fGSu")), "");
}

TEST_F(DetailFieldEntry, SubtotalRangeFitsAroundItsOwnLine) {
    struct Case {
        int first, last, p, wantFirst, wantLast;
    };
    // Line p is the subtotal's own line. A range from 1 to 9 around p = 5 is cut to end at 5, and
    // a range starting at 5 moves its start to 6. Ranges beside p (1–4, 6–9) and the one-line
    // range 5–5 are kept.
    const Case cases[] = {
        {1, 9, 5, 1, 5}, {5, 9, 5, 6, 9}, {1, 4, 5, 1, 4}, {6, 9, 5, 6, 9}, {5, 5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        const LineRange r = FitRangeAroundLine(c.first, c.last, c.p);
        EXPECT_EQ(r.first, c.wantFirst) << c.first << "-" << c.last << " at " << c.p;
        EXPECT_EQ(r.last, c.wantLast) << c.first << "-" << c.last << " at " << c.p;
    }
}

}  // namespace
}  // namespace nm
