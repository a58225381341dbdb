// The cost breakdown document: the items every kind of line is given, the
// guarded divisions, the range sums of a subtotal line, the labour totals
// of construction-item lines by BukakeSW, the running totals in the foot
// (tax lines in 103 only), and the walk: items from new pages, page
// numbers running on, items without line 1 left out.
#include "estimate_report_fixture.h"

#include "print/documents/cost_breakdown_report.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

using Items = QMap<QString, QString>;  // item ("027", "029C") -> text, blanks left out

// The labels of `prefix` that show something.
Items Shown(QWidget* band, const QString& prefix) {
    Items items;
    for (QObject* child : band->children())
        if (auto* label = dynamic_cast<TNMLabelEx*>(child);
            label && label->objectName().startsWith(prefix) && !label->Caption().trimmed().isEmpty())
            items[label->objectName().mid(5)] = label->Caption();
    return items;
}

// The document on a layout of every detail and foot item, keeping what each
// row slot and each foot was given.
class CostDocument : public RecordedRun<TFrmQr3> {
public:
    CostDocument(TFrmDbm& dbm, const QString& pageFile, int rowsPerPage) : RecordedRun<TFrmQr3>(dbm, kMisNo) {
        PrevFlg = true;
        PageFileName = pageFile;
        HinUBFlg = false;
        auto& p = Page;
        p.RepKind = 3;
        p.Qr0_Page_TopMargin = 100;
        p.Qr0_Page_LeftMargin = 100;
        for (int l = 1; l <= 7; ++l) {
            p.PgHHeight[l] = 150;
            p.PgCHeight[l] = 50;
            p.PgDHeight[l] = 50;
            p.PgFHeight[l] = 100;
            p.PgGyo[l] = rowsPerPage;
            p.PgHeadNo[l] = p.PgGHeadNo[l] = p.PgDetailNo[l] = p.PgFootNo[l] = 1;
        }
        p.PgSta = 1;
        p.PgInt = 1;
        add(NMBand1, QStringLiteral("KPr11002"), 0);
        add(NMBand1, QStringLiteral("KPr11035"), 200);
        const int detail[] = {24,  67,  68,  26,  28,  27,  45,  29,  46,  325, 71,  72,  94,  95,  96,  97,
                              69,  70,  51,  52,  92,  93,  74,  75,  30,  47,  326, 48,  49,  73,  76,  77,
                              78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  339, 340,
                              341, 342, 31,  98,  99,  277, 142, 143, 333};
        for (int item : detail) add(NMBand2, QStringLiteral("KPr21%1").arg(item, 3, 10, QLatin1Char('0')), 0);
        add(NMBand2, QStringLiteral("KPr21029C"), 0);
        add(NMBand2, QStringLiteral("KPr21030C"), 0);
        for (int item = 103; item <= 126; ++item) add(NMBand2, QStringLiteral("KPr31%1").arg(item), 0);
        for (int item : {328, 343, 344, 345, 346}) add(NMBand2, QStringLiteral("KPr31%1").arg(item), 0);
    }

    void add(QWidget* band, const QString& name, int left) {
        auto* label = new TNMLabelEx(band);
        label->setObjectName(name);
        label->Size.SetLeft(int16_t(left));
        label->Size.SetWidth(95);
        label->Size.SetHeight(40);
        label->SetCaption(QStringLiteral(" "));
    }

    QList<Items> rows, feet;  // what each row slot and each foot was given
    QStringList heads;  // page number and caller name of each page's head

protected:
    void SetDetailValues() override {
        TFrmQr3::SetDetailValues();
        rows << Shown(NMBand2, QStringLiteral("KPr21"));
    }
    void SetFootValues() override {
        TFrmQr3::SetFootValues();
        feet << Shown(NMBand2, QStringLiteral("KPr31"));
        heads << Find<TNMLabelEx>(QStringLiteral("KPr11002"))->Caption() + "|" +
                     Find<TNMLabelEx>(QStringLiteral("KPr11035"))->Caption();
    }
};

class CostBreakdown : public EstimateReportFixture {
protected:
    void SetUp() override {
        EstimateReportFixture::SetUp();
        append(dbm->DbHin, "M9HIMST.DB", {{"fCD", 5}, {"fHinsyu", 120}, {"fMei", "鋼材"}});
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 300}, {"fMei", "複合"}, {"fFTanCD", 12}});
        append(dbm->DbTbl, "M6HAT.db", {{"fCD", 7}, {"fMei", "山田商店"}});
        setSettings({{"fHikCD", 3}});
    }
    // The lines of item 1: an item line, a composite-priced line, a tax
    // line, the subtotal of lines 1-2, a remark without quantity and a line
    // calling item 2 with its labour totals.
    void addKindLines();
};

void CostBreakdown::addKindLines() {
    addLine(1, 1,
            {{"fHinCD", "5001"}, {"fGyoKu", 0}, {"fMei", "鋼管"}, {"fTani", "m"}, {"fMSu", "10"}, {"fGSu", "8"},
             {"fMTan", "1500"}, {"fMGen", "1000"}, {"fMasTan", 1200}, {"fMasGen", 900}, {"fKin", 15000},
             {"fGen", 8000}, {"fKake", 0.125}, {"fRitsu1", 3}, {"fZai", 15000}, {"fZGen", 8000}, {"fHatCD", 7},
             {"fHokyu", 1.5}, {"fTeiTan", 1800}, {"fTeiKin", 18000}});
    addLine(1, 2,
            {{"fHinCD", "5002"}, {"fGyoKu", 1}, {"fHinsyu", 300}, {"fMei", "支持金具"}, {"fMSu", "2"}, {"fGSu", "2"},
             {"fMTan", "500"}, {"fMGen", "0"}, {"fKin", 1000}, {"fGen", 0}, {"fKake", 0.5}, {"fRoumu", 1000}});
    addLine(1, 3, {{"fHinCD", "91002"}, {"fGyoKu", 4}, {"fMei", "消費税"}, {"fKin", 1600}});
    addLine(1, 4, {{"fHinCD", "91001"}, {"fGyoKu", 5}, {"fMei", "小計"}, {"fMSu", "1"}, {"fGSu", "2"},
                   {"fKin", 16000}, {"fGen", 8000}});
    addLine(1, 5, {{"fHinCD", "91003"}, {"fGyoKu", 6}, {"fMei", "注記"}, {"fMSu", "0"}, {"fKin", 0}});
    addLine(1, 6,
            {{"fHinCD", "2"}, {"fGyoKu", 0}, {"fMei", "電気工事"}, {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", "5000"},
             {"fKin", 5000}, {"fGen", 3000}, {"fMasTan", 2.5}, {"fMKake4", 3.5}, {"fMasGen", 2}, {"fMKake5", 3}});
}

TEST_F(CostBreakdown, EveryKindOfLineShowsItsItems) {
    addItem(1);
    addKindLines();
    for (int bukake : {0, 1}) {
        SCOPED_TRACE(bukake);
        CostDocument doc(*dbm, dir.file("prv.dat"), 10);
        doc.BukakeSW = bukake;
        doc.PrintMyReport();
        ASSERT_EQ(doc.rows.size(), 10);
        const Items item = {
            {"024", "1"},     {"067", "120"},   {"068", "5001"},  {"026", "鋼管"},     {"028", "m"},
            {"027", "10"},    {"045", "8"},     {"029", "1500"},  {"046", "1000"},    {"325", "1800"},
            {"071", "500"},   {"072", "150.0"}, {"094", "300"},   {"095", "100"},     {"096", "3000"},
            {"097", "800"},   {"069", "2"},     {"070", "125.0"}, {"051", "1200"},    {"052", "900"},
            {"092", "12000"}, {"093", "7200"},  {"074", "1.2500"}, {"075", "1.0000"}, {"030", "15000"},
            {"047", "8000"},  {"326", "18000"}, {"048", "7000"},  {"049", "46.7"},    {"073", "0.1250"},
            {"076", "3"},     {"077", "450"},   {"078", "0"},     {"079", "0"},       {"080", "15000"},
            {"081", "8000"},  {"082", "0"},     {"083", "0"},     {"084", "0"},       {"085", "0"},
            {"086", "0"},     {"087", "0"},     {"088", "0"},     {"089", "0"},       {"090", "0"},
            {"091", "0"},     {"339", "0"},     {"340", "0"},     {"341", "0"},       {"342", "0"},
            {"098", "3"},     {"277", "1.5"},   {"142", "7"},     {"143", "山田商店"}, {"333", "0"}};
        EXPECT_EQ(doc.rows[0], item);
        // Composite-priced: the kind's formula code; no cost price, so no
        // price ratio (072); master prices 0.
        const Items& composite = doc.rows[1];
        EXPECT_EQ(composite.value("067"), "300");
        EXPECT_EQ(composite.value("099"), "12");
        EXPECT_FALSE(composite.contains("072"));
        EXPECT_EQ(composite.value("049"), "100.0");
        EXPECT_EQ(composite.value("074"), "1.0000");
        EXPECT_EQ(composite.value("082"), "1000");
        // The tax line: its amount and nothing of profit, rates or classes.
        const Items& tax = doc.rows[2];
        EXPECT_EQ(tax.value("030"), "1600");
        for (const char* none : {"048", "049", "073", "077", "080", "027", "029"})
            EXPECT_FALSE(tax.contains(none)) << none;
        // The subtotal: its own amounts, the sums of its range 1-2 in the
        // labour, sundry and master columns, and no labour rate of its own.
        const Items& subtotal = doc.rows[3];
        EXPECT_EQ(subtotal.value("030"), "16000");
        EXPECT_EQ(subtotal.value("048"), "8000");
        const Items sums = {{"074", "2.2500"}, {"075", "2.0000"}, {"077", "450"},  {"079", "0"},
                            {"092", "12000"},  {"093", "7200"},   {"096", "4000"}, {"097", "800"}};
        for (auto it = sums.begin(); it != sums.end(); ++it) EXPECT_EQ(subtotal.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_FALSE(subtotal.contains("073"));
        // A remark without quantity and amount: no quantities, prices or amounts.
        const Items& remark = doc.rows[4];
        for (const char* none : {"027", "045", "029", "046", "030", "047", "048"})
            EXPECT_FALSE(remark.contains(none)) << none;
        EXPECT_EQ(remark.value("026"), "注記");
        // The calling line: the called item's labour totals by BukakeSW, no
        // master columns (not an item line).
        const Items& call = doc.rows[5];
        EXPECT_EQ(call.value("074"), bukake ? "3.5000" : "2.5000");
        EXPECT_EQ(call.value("075"), bukake ? "3.0000" : "2.0000");
        for (const char* none : {"051", "092", "094", "096"}) EXPECT_FALSE(call.contains(none)) << none;
        // Slots after the last line stay empty.
        EXPECT_TRUE(doc.rows[6].isEmpty());
        // Foot: the tax line counts in 103 only; the subtotal and the remark in none.
        ASSERT_EQ(doc.feet.size(), 1);
        const Items& foot = doc.feet[0];
        EXPECT_EQ(foot.value("103"), "22600");
        EXPECT_EQ(foot.value("104"), "11000");
        EXPECT_EQ(foot.value("105"), "10000");
        EXPECT_EQ(foot.value("106"), "47.6");
        EXPECT_EQ(foot.value("107"), bukake ? "5.7500" : "4.7500");
        EXPECT_EQ(foot.value("109"), "450");
        EXPECT_EQ(foot.value("111"), "15000");
        EXPECT_EQ(foot.value("113"), "1000");
        EXPECT_EQ(foot.value("123"), "12000");
        EXPECT_EQ(foot.value("125"), "4000");
        EXPECT_EQ(foot.value("328"), "18000");
    }
}

TEST_F(CostBreakdown, ADivisionByZeroLeavesItsItemBlank) {
    addItem(1);
    // No amount, no cost price, no cost quantity: 049, 070, 072 and the
    // foot's 106 stay blank.
    addLine(1, 1, {{"fHinCD", "5001"}, {"fGyoKu", 0}, {"fMei", "無償品"}, {"fMSu", "3"}, {"fMTan", "0"}});
    CostDocument doc(*dbm, dir.file("prv.dat"), 5);
    doc.PrintMyReport();
    ASSERT_FALSE(doc.rows.isEmpty());
    for (const char* blank : {"049", "070", "072"}) EXPECT_FALSE(doc.rows[0].contains(blank)) << blank;
    EXPECT_EQ(doc.rows[0].value("048"), "0");
    ASSERT_EQ(doc.feet.size(), 1);
    EXPECT_FALSE(doc.feet[0].contains("106"));
    EXPECT_EQ(doc.feet[0].value("103"), "0");
}

TEST_F(CostBreakdown, ItemsStartPagesWhosePageNumbersRunOn) {
    addItem(0);
    addItem(1);
    addItem(2);
    addItem(3);
    addPriced(0, 1, "配管工事", 280, {{"fHinCD", "1"}});
    addPriced(0, 2, "電気工事", 5, {{"fHinCD", "3"}});
    for (int g = 1; g <= 7; ++g) addPriced(1, g, QStringLiteral("部材%1").arg(g), 10 * g);
    addPriced(2, 2, "孤立", 999);  // no line 1: never printed
    for (int g = 1; g <= 2; ++g) addPriced(3, g, QStringLiteral("線%1").arg(g), 2 + g);
    CostDocument doc(*dbm, dir.file("prv.dat"), 5);
    doc.PrintMyReport();
    ASSERT_EQ(doc.Tag, kRunActive);
    EXPECT_EQ(doc.PreviewPages.size(), 4);
    // Page number and the calling line's name in each head; the running
    // amount of the item in each foot.
    EXPECT_EQ(doc.heads, (QStringList{"1| ", "2|配管工事", "3|配管工事", "4|電気工事"}));
    QStringList amounts;
    for (const Items& foot : doc.feet) amounts << foot.value("103");
    EXPECT_EQ(amounts, (QStringList{"285", "150", "280", "7"}));
    // Item 1's second page: lines 6 and 7, then empty rows; line numbers as stored.
    ASSERT_EQ(doc.rows.size(), 20);
    EXPECT_EQ(doc.rows[10].value("024"), "6");
    EXPECT_EQ(doc.rows[11].value("026"), "部材7");
    EXPECT_TRUE(doc.rows[12].isEmpty());
}

TEST_F(CostBreakdown, ACoverPageAndAnEstimateWithoutLines) {
    addItem(0);
    addItem(1);
    const struct {
        bool cover, lines;
        int pages;
        QStringList heads;
    } cases[] = {
        {false, false, 1, {}},        // the frame's blank page only
        {true, false, 1, {}},         // the cover page only
        {true, true, 2, {"2| "}},     // the item after the cover, page 2
        {false, true, 1, {"1| "}},
    };
    bool added = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cover << c.lines);
        if (c.lines && !added) {
            addPriced(1, 1, "管", 100);
            added = true;
        }
        CostDocument doc(*dbm, dir.file("prv.dat"), 5);
        doc.Page.HyosiSW = c.cover;
        doc.PrintMyReport();
        EXPECT_EQ(doc.PreviewPages.size(), c.pages);
        EXPECT_EQ(doc.heads, c.heads);
    }
}

TEST_F(CostBreakdown, ALayoutWithoutRowsEndsTheWalk) {
    addItem(1);
    addPriced(1, 1, "管", 100);
    CostDocument doc(*dbm, dir.file("prv.dat"), 0);
    doc.PrintMyReport();
    EXPECT_EQ(doc.PreviewPages.size(), 1);
    EXPECT_TRUE(doc.rows.isEmpty());
}

}  // namespace
