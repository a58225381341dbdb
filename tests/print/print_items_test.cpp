// Print item values: numbers with their companions, amounts and tax,
// the estimate-level items of a band.
#include "layoutfile/layout_form.h"
#include "layoutobjects/label_ex.h"
#include "print/print_items.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using namespace nm;

namespace {

// A form with the labels named, each with the caption " " as read.
struct Form {
    // Each label is created on form with the given alignment and a caption of one space, so a test
    // can tell an untouched item (" ") from one set empty ("").
    explicit Form(std::initializer_list<const char*> names, TAlignment alignment = taRightJustify) {
        for (const char* n : names) {
            auto* l = new TNMLabelEx(&form);
            l->setObjectName(n);
            l->SetAlignment(alignment);
            l->SetCaption(" ");
        }
    }
    // Looks the label up by object name and returns its caption.
    QString operator[](const char* name) const { return form.Find<TNMLabelEx>(name)->Caption(); }
    TLayoutForm form;
};

}  // namespace

TEST(SetNumPrintItem, MainItemAndCompanions) {
    struct Case {
        // Values are passed in units of 1/10000, so 12.5 becomes 125000; align 1 splits the number
        // between the main item and its B companion, align 0 keeps it whole in the main item.
        double value; int align, decimals, trim, zeroBlank;
        const char* main; const char* fraction; const char* whole;
    };
    // With align 1, 12.5 to 2 places gives "12" and ".50", and trim drops trailing zeros to ".5";
    // 12.345 needs more than 2 places, so it goes whole into the C companion while main and B keep
    // " ". With align 0, decimals is a minimum: 7.25 at 1 place still shows "7.25", up to three
    // places, so 1.23456 gives "1.235".
    const Case cases[] = {
        {12.5, 1, 2, 0, 0, "12", ".50", " "},
        {12.5, 1, 2, 1, 0, "12", ".5", " "},
        {12, 1, 2, 1, 0, "12", " ", " "},        // the fraction companion keeps its text
        {12.345, 1, 2, 0, 0, " ", " ", "12.345"},
        {-3.25, 1, 2, 0, 0, "-3", ".25", " "},
        {7, 0, 1, 0, 0, "7.0", " ", " "},
        {7.25, 0, 1, 0, 0, "7.25", " ", " "},
        {7, 0, 1, 1, 0, "7", " ", " "},
        {7, 0, 0, 0, 0, "7", " ", " "},
        {0, 0, 1, 0, 1, " ", " ", " "},          // zero left blank
        {0, 0, 1, 0, 0, "0.0", " ", " "},
        {1.23456, 0, 5, 0, 0, "1.235", " ", " "},  // at most three places
    };
    for (const Case& c : cases) {
        Form f({"KPr21027", "KPr21027B", "KPr21027C"});
        // llround and not a cast, as 12.345 * 10000 can come out just below 123450 and a cast
        // would drop the last unit.
        SetNumPrintItem(f.form, 21, 27, int64_t(std::llround(c.value * 10000)), c.align, c.decimals,
                        c.trim, c.zeroBlank);
        EXPECT_EQ(f["KPr21027"], c.main) << c.value << " " << c.decimals << " " << c.trim;
        EXPECT_EQ(f["KPr21027B"], c.fraction) << c.value << " " << c.decimals << " " << c.trim;
        EXPECT_EQ(f["KPr21027C"], c.whole) << c.value << " " << c.decimals << " " << c.trim;
    }
}

// Also in units of 1/10000, with commas skipped: "1,234.5" gives 12345000. Further places are
// rounded, "12.34567" giving 123457 and "0.00004" 0; empty text, a lone "-", letters or a second
// point give 0.
TEST(ParseAmountText, PlainNumbersOnly) {
    struct Case { const char* text; int64_t value; };
    for (const Case& c : {Case{"1,234.5", 12345000}, Case{"", 0}, Case{"12a", 0}, Case{"-", 0},
                          Case{"1.2.3", 0}, Case{"0.00004", 0}, Case{"12.34567", 123457}, Case{"-12", -120000}})
        EXPECT_EQ(ParseAmountText(c.text), c.value) << c.text;
}

TEST(DefaultNumberOptions, FollowTheItemTables) {
    // Each item is checked against its table one by one; numbers in neither list are not tested.
    for (int item : {11, 14, 27, 44, 48, 69, 97, 103, 126, 141}) EXPECT_TRUE(DefaultShowKanma(item)) << item;
    for (int item : {1, 15, 28, 49, 50, 98, 127, 293}) EXPECT_FALSE(DefaultShowKanma(item)) << item;
    for (int item : {11, 14, 44, 53, 65}) EXPECT_TRUE(DefaultShowYen(item)) << item;
    for (int item : {27, 29, 45, 52, 66}) EXPECT_FALSE(DefaultShowYen(item)) << item;
}

TEST(FillPrintItems, TaxModesAndAmounts) {
    struct Case {
        int zSyori; double kin, zei, souKin, rate; int hasu; int zeroBlank;
        const char* before; const char* tax; const char* total; const char* amount;
    };
    // Mode 1 works from fKin: 10% of 123456 is 12345.6, shown as 12345 with fZHasu 2, and 123456 +
    // 12345 = 135801. Mode 3 splits the total fSouKin 110000 into 100000 and 10000; mode 2
    // subtracts fZei from fKin, 110000 - 10000. With zeroBlank, zero amounts become empty text
    // rather than the untouched " ".
    const Case cases[] = {
        {1, 123456, 0, 0, 10, 2, 0, "123456", "12345", "135801", "123456"},
        {3, 0, 0, 110000, 10, 1, 0, "100000", "10000", "110000", "110000"},
        {2, 110000, 10000, 0, 10, 1, 0, "100000", "10000", "110000", "110000"},
        {9, 5000, 0, 0, 10, 1, 0, " ", "0", "0", "5000"},   // unknown mode: item 11 unchanged
        {1, 0, 0, 0, 10, 1, 1, "", "", "", ""},               // zero amounts blank
    };
    for (const Case& c : cases) {
        Form f({"KPr11011", "KPr11012", "KPr11013", "KPr11014", "KPr11296", "KPr11297", "KPr11298", "KPr11307"});
        const QVariantMap values{{"fZSyori", c.zSyori}, {"fKin", c.kin},       {"fZei", c.zei},
                                 {"fSouKin", c.souKin}, {"fZRitsu", c.rate},  {"fZHasu", c.hasu},
                                 {"fZenSei", 0},        {"fNyukin", 0}};
        FillOptions options;
        options.zeroBlank = c.zeroBlank;
        // Fields are read from the map through the accessor; one not in it comes back as an
        // invalid QVariant.
        FillPrintItems(f.form, [&](const char* field) { return values.value(field); }, options, 1);
        EXPECT_EQ(f["KPr11011"], c.before) << c.zSyori;
        EXPECT_EQ(f["KPr11012"], c.tax) << c.zSyori;
        EXPECT_EQ(f["KPr11013"], c.total) << c.zSyori;
        EXPECT_EQ(f["KPr11014"], c.amount) << c.zSyori;
        EXPECT_EQ(f["KPr11296"], "0");  // invoice amounts ignore the blank option
        EXPECT_EQ(f["KPr11307"], "0");
    }
}

TEST(FillPrintItems, DatesTextsAndLayouts) {
    Form f({"KPr31040", "KPr32039", "KPr32040", "KPr31041", "KPr31042", "KPr31036", "KPr31037",
            "KPr31038", "KPr37015", "KPr31004", "KPr31000", "KPr32000"});
    // Today's month 3 and day 5 fill 31041 and 31042, and 2024 falls in year 6 of 令和, as 32039 and
    // 32040 show; beside fMM2 of 0, 31037 prints empty.
    const QVariantMap values{{"fYY2", 2024}, {"fWa2", 2018}, {"fMM2", 0}, {"fDD2", 7},
                             {"fKMei", QStringLiteral("○○邸新築工事")}, {"fTei1", QStringLiteral("山田建設")},
                             {"fHyodai", QStringLiteral("御見積書")}};
    FillOptions options;
    options.today = QDate(2024, 3, 5);
    FillPrintItems(f.form, [&](const char* field) { return values.value(field); }, options, 3);
    EXPECT_EQ(f["KPr31040"], "2024 ");  // no era item beside it
    EXPECT_EQ(f["KPr32039"], QStringLiteral("令和"));
    EXPECT_EQ(f["KPr32040"], "6");
    EXPECT_EQ(f["KPr31041"], "3");
    EXPECT_EQ(f["KPr31042"], "5");
    EXPECT_EQ(f["KPr31036"], "6");
    EXPECT_EQ(f["KPr31037"], "");
    EXPECT_EQ(f["KPr31038"], "7");
    EXPECT_EQ(f["KPr37015"], QStringLiteral("○○邸新築工事"));
    EXPECT_EQ(f["KPr31004"], QStringLiteral("山田建設"));
    EXPECT_EQ(f["KPr31000"], QStringLiteral("御見積書"));
    // 32000 gets a fixed spaced title of its own, while fHyodai fills 31000.
    EXPECT_EQ(f["KPr32000"], QStringLiteral("内 訳 明 細 書"));
    // Without the print date the submission date keeps its text.
    Form g({"KPr31036"});
    options.printDate = false;
    FillPrintItems(g.form, [&](const char* field) { return values.value(field); }, options, 3);
    EXPECT_EQ(g["KPr31036"], " ");
}

TEST(FillPrintItems, OwnCompanyAndMemoPages) {
    // The expected values show the company name, address and number coming from options.company,
    // and the memo text and title from memo1 and memoTitle1.
    const auto names = {"KPr11145", "KPr11148", "KPr11352", "KPr11144", "KPr11336", "KPr11334"};
    const QVariantMap company{{"fMei1", QStringLiteral("株式会社ネモリア")}, {"fAdd1", QStringLiteral("東京都")},
                              {"fTNo", "T1234567890123"}};
    const QVariantMap header;
    {
        Form f(names);
        FillOptions options;
        options.company = [&](const char* field) { return company.value(field); };
        options.memo1 = QStringLiteral("一行目\r\n二行目");
        options.memoTitle1 = QStringLiteral("特記事項");
        FillPrintItems(f.form, [&](const char* field) { return header.value(field); }, options, 1);
        EXPECT_EQ(f["KPr11145"], QStringLiteral("株式会社ネモリア"));
        EXPECT_EQ(f["KPr11148"], QStringLiteral("東京都"));
        EXPECT_EQ(f["KPr11352"], "T1234567890123");
        // The memo keeps its CRLF line break as given.
        EXPECT_EQ(f["KPr11144"], QStringLiteral("一行目\r\n二行目"));
        EXPECT_EQ(f["KPr11336"], " ");  // no memo page 1
        EXPECT_EQ(f["KPr11334"], QStringLiteral("特記事項"));
    }
    {
        // No own company row, or the item master list: the items keep their text.
        Form f(names);
        FillOptions options;
        FillPrintItems(f.form, [&](const char* field) { return header.value(field); }, options, 1);
        EXPECT_EQ(f["KPr11145"], " ");
        options.company = [&](const char* field) { return company.value(field); };
        // repKind 4 leaves the company items untouched even with options.company set.
        options.repKind = 4;
        FillPrintItems(f.form, [&](const char* field) { return header.value(field); }, options, 1);
        EXPECT_EQ(f["KPr11145"], " ");
    }
}

TEST(FillPrintItems, ExpenseCategoryNamesBesideTheirTotals) {
    Form f({"KPr33101", "KPr33102", "KPr33337", "KPr33338", "KPr33060", "KPr33349"});
    // Totals print as plain integers, 12000 without separators, and a zero total prints as "0",
    // not blank.
    const QVariantMap header{{"fTa1Kin", 12000}, {"fTa4Kin", 0}};
    FillOptions options;
    // Four category names in order, the third of them empty.
    options.expenseNames = {QStringLiteral("運搬費"), QStringLiteral("仮設費"), QString(), QStringLiteral("諸雑費")};
    FillPrintItems(f.form, [&](const char* field) { return header.value(field); }, options, 3);
    EXPECT_EQ(f["KPr33101"], QStringLiteral("運搬費"));
    EXPECT_EQ(f["KPr33102"], QStringLiteral("仮設費"));
    EXPECT_EQ(f["KPr33337"], "");  // an unnamed category prints no name
    EXPECT_EQ(f["KPr33338"], QStringLiteral("諸雑費"));
    EXPECT_EQ(f["KPr33060"], "12000");
    EXPECT_EQ(f["KPr33349"], "0");
}

TEST(FillPrintItems, MaterialSummaryTotalsAndItems) {
    const QVariantMap header{{"fKin", 5000}, {"fGenka", 3000}};
    const QMap<QString, QString> callers{{"2", QStringLiteral("基礎工事")}, {"5", QStringLiteral("屋根工事")}};
    const auto caller = [&](const QString& item) { return callers.value(item); };
    // Items are joined with " , " in the given order; "9", for which the caller returns an empty
    // name, is left out, and an empty list reads "全工事".
    EXPECT_EQ(SummarisedItemsText({"2", "9", "5"}, caller), QStringLiteral("基礎工事 , 屋根工事"));
    EXPECT_EQ(SummarisedItemsText({}, caller), QStringLiteral("全工事"));
    struct Case {
        int repKind;
        const char *amount, *cost, *items;
    };
    // Kinds 2 and 5 take the summary's amount, cost and items, the amount "1,200" printing as
    // "1200"; kind 1 keeps fKin and leaves the other two items at " ".
    const Case cases[] = {
        {2, "1200", "800", "全工事"},
        {5, "1200", "800", "全工事"},
        {1, "5000", " ", " "},  // the estimate keeps its own amount
    };
    for (const Case& c : cases) {
        Form f({"KPr31014", "KPr31044", "KPr31169"});
        FillOptions options;
        options.repKind = c.repKind;
        options.summary = FillOptions::Summary{QStringLiteral("1,200"), QStringLiteral("800"), QStringLiteral("全工事")};
        FillPrintItems(f.form, [&](const char* field) { return header.value(field); }, options, 3);
        EXPECT_EQ(f["KPr31014"], c.amount) << c.repKind;
        EXPECT_EQ(f["KPr31044"], c.cost) << c.repKind;
        EXPECT_EQ(f["KPr31169"], QString::fromUtf8(c.items)) << c.repKind;
    }
}

TEST(SetTanKinPrintItems, PricesOfALineAndTheQuantityOneRule) {
    struct Case {
        const char* what;
        int item;
        const char *mSu, *gSu, *tani;
        int zSyori, oneRule;
        bool plain;
        const char* shown;
    };
    // fMTan 1200 is the plain unit price; zSyori 3 takes fSouTan 1320; "price less cost" gives
    // 1200 - 800 = 400; "list price" shows fTeiTan. Rule 1 blanks a quantity-1 line on a plain
    // estimate, and on another document only when fMSu and fGSu are both 1; rule 2 blanks only
    // with the unit " 式", its leading space included.
    const Case cases[] = {
        {"unit price", 29, "2", "2", "個", 1, 0, true, "1200"},
        {"tax-inclusive price", 29, "2", "2", "個", 3, 0, true, "1320"},
        {"price less cost", 71, "2", "2", "個", 1, 0, true, "400"},
        {"list price", 325, "2", "2", "個", 1, 0, true, "1500"},
        {"quantity 1, plain estimate", 29, "1", "3", "個", 1, 1, true, " "},
        {"quantity 1, other document", 29, "1", "3", "個", 1, 1, false, "1200"},
        {"both quantities 1, other document", 29, "1", "1", "個", 1, 1, false, " "},
        {"rule 2 without 式", 29, "1", "1", "個", 1, 2, true, "1200"},
        {"rule 2 with 式", 29, "1", "1", " 式", 1, 2, true, " "},
    };
    for (const Case& c : cases) {
        const QVariantMap line{{"fMSu", c.mSu}, {"fGSu", c.gSu}, {"fTani", QString::fromUtf8(c.tani)},
                               {"fMTan", "1200"}, {"fMGen", "800"}, {"fSouTan", 1320.0}, {"fTeiTan", 1500.0}};
        // Zero-padded to three digits, so item 29 gives "KPr21029".
        const QString name = QStringLiteral("KPr21%1").arg(c.item, 3, 10, QLatin1Char('0'));
        Form f({name.toLatin1().constData()});
        SetTanKinPrintItems(f.form, [&](const char* field) { return line.value(field); }, 21, c.item, 0,
                            c.zSyori, 0, c.oneRule, 0, 0, c.plain);
        EXPECT_EQ(f[name.toLatin1().constData()], QString::fromUtf8(c.shown)) << c.what;
    }
    // Quantities: the difference of estimate and cost quantity; a zero kept
    // out with rSu0.
    const QVariantMap line{{"fMSu", "5"}, {"fGSu", "3.5"}};
    Form f({"KPr21069", "KPr21027"});
    // 5 - 3.5 = 1.5.
    SetSuPrintItems(f.form, [&](const char* field) { return line.value(field); }, 21, 69, 0, 0, 0, 1);
    EXPECT_EQ(f["KPr21069"], "1.5");
    const QVariantMap zero{{"fMSu", "0"}};
    // Only the seventh argument differs from the call above, now 1, and the zero quantity prints "
    // ".
    SetSuPrintItems(f.form, [&](const char* field) { return zero.value(field); }, 21, 27, 0, 0, 1, 1);
    EXPECT_EQ(f["KPr21027"], " ");
}

TEST(FillPrintItems, ExpenseCategoryNamesOfTheSettings) {
    // The names come from options alone, with an empty header, and reach items in both the 31 and
    // 32 ranges.
    Form f({"KPr31101", "KPr32102", "KPr31337", "KPr31338"});
    const QVariantMap header;
    FillOptions options;
    options.expenseNames = {QStringLiteral("運搬費"), QStringLiteral("産廃処分費"), QStringLiteral("仮設費"), QString()};
    FillPrintItems(f.form, [&](const char* field) { return header.value(field); }, options, 3);
    EXPECT_EQ(f["KPr31101"], QStringLiteral("運搬費"));
    EXPECT_EQ(f["KPr32102"], QStringLiteral("産廃処分費"));
    EXPECT_EQ(f["KPr31337"], QStringLiteral("仮設費"));
    EXPECT_EQ(f["KPr31338"], "");  // an unnamed category prints empty
}
