// The estimate document: items from new pages, items without line 1 left
// out, empty rows to the foot, page and running totals with the carried
// amount, the cover page, line kinds, page numbers, headings and pictures.
#include "estimate_report_fixture.h"

#include "layoutobjects/image_ex.h"
#include "platform/errors.h"
#include "platform/jpeg_image.h"

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

// Adds nothing to the fixture and only gives these tests their own suite name.
class EstimateReport : public EstimateReportFixture {};

// The rows of page `page` without the head lines (page number with title,
// caption) and the foot line: what the detail slots show.
QStringList Rows(const QStringList& page) { return page.mid(2, page.size() - 3); }

TEST_F(EstimateReport, ItemsStartPagesAndCarryTheirTotals) {
    addItem(0);
    addItem(1);
    addItem(2);
    addItem(3);
    addPriced(0, 1, "基礎", 100);
    addPriced(0, 2, "躯体", 200);
    for (int g = 1; g <= 7; ++g) addPriced(1, g, QStringLiteral("部材%1").arg(g), 10 * g);
    addPriced(2, 2, "孤立", 999);  // no line 1: never printed
    for (int g = 1; g <= 5; ++g) addPriced(3, g, QStringLiteral("管%1").arg(g), 1);

    // One run per case: zenM1 is the carried-row text and ruiKu the rRuiKu setting. Together they
    // decide whether item 1's second page opens with a carried row and whether the foot shows a
    // running total.
    struct Case {
        QString zenM1;
        int ruiKu;
        QList<QStringList> rows;  // per page
        QStringList feet;
    };
    const QString e;  // an empty slot shows nothing
    // Item 1's pages total 10+20+30+40+50 = 150 and 60+70 = 130, so its last foot reads 280
    // running, 130 page, 280 item. With a carried row, page 3 starts with "前頁より 150" and only five
    // slots remain for rows. Page 2's foot then drops the running total and keeps the page total
    // 150.
    const Case cases[] = {
        {QString(), 0,
         {{"1 基礎 1 100", "2 躯体 1 200", e, e, e},
          {"1 部材1 1 10", "2 部材2 1 20", "3 部材3 1 30", "4 部材4 1 40", "5 部材5 1 50"},
          {"6 部材6 1 60", "7 部材7 1 70", e, e, e},
          {"1 管1 1 1", "2 管2 1 1", "3 管3 1 1", "4 管4 1 1", "5 管5 1 1"}},
         {"合計 300 300 300", "次頁へ 150 150", "合計 280 130 280", "合計 5 5 5"}},
        {QStringLiteral("前頁より"), 1,
         {{"1 基礎 1 100", "2 躯体 1 200", e, e, e},
          {"1 部材1 1 10", "2 部材2 1 20", "3 部材3 1 30", "4 部材4 1 40", "5 部材5 1 50"},
          {"前頁より 150", "6 部材6 1 60", "7 部材7 1 70", e, e},
          {"1 管1 1 1", "2 管2 1 1", "3 管3 1 1", "4 管4 1 1", "5 管5 1 1"}},
         {"合計 300 300 300", "次頁へ 150", "合計 280 130 280", "合計 5 5 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zenM1.toStdString());
        // A fresh document each pass, so no page or total state carries from one case into the
        // next.
        EstimateDocument<TFrmQr1> doc(*dbm, dir.file("prv.dat"));
        doc.Page.rZenM1 = c.zenM1;
        doc.Page.rRuiKu = c.ruiKu;
        const QList<QStringList> pages = doc.run();
        ASSERT_EQ(pages.size(), c.rows.size());
        for (int p = 0; p < pages.size(); ++p) {
            // Rows keeps only the detail slots; blank trailing slots may be absent from the text,
            // hence the padding to five.
            QStringList rows = Rows(pages[p]);
            while (rows.size() < 5) rows << QString();  // empty slots draw nothing
            EXPECT_EQ(rows, c.rows[p]) << "page " << p + 1;
            EXPECT_EQ(pages[p].last(), c.feet[p]) << "page " << p + 1;
        }
    }
}

// Even an item 0 with no lines prints one page: head, caption and a foot of zeros.
TEST_F(EstimateReport, AnEmptyEstimateAndACoverPage) {
    addItem(0);
    // An empty item 0 takes the heading of construction items when the
    // settings put them first.
    for (const char* yusen : {"1", "0"}) {
        setSettings({{"fYusen", yusen}});
        EstimateDocument<TFrmQr1> doc(*dbm, dir.file("prv.dat"));
        const QList<QStringList> pages = doc.run();
        ASSERT_EQ(pages.size(), 1);
        const QString caption = QString(yusen) == "1" ? QStringLiteral("工事項目") : QStringLiteral("品名・規格");
        EXPECT_EQ(pages[0], QStringList({"1 見積書", caption, "合計 0 0 0"}));
    }
    addPriced(0, 1, "基礎", 100);
    EstimateDocument<TFrmQr1> doc(*dbm, dir.file("prv.dat"));
    // With a cover page, the expected cover has only the head and caption and the estimate moves
    // to page 2. With HeadSW 2, page 2's title is the header's fHyodai in place of the layout's
    // "見積書".
    doc.Page.HyosiSW = true;
    doc.Page.HeadSW = 2;
    const QList<QStringList> pages = doc.run();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0], QStringList({"1 見積書", QStringLiteral("品名・規格")}));
    EXPECT_EQ(pages[1], QStringList({"2 本社改修工事", QStringLiteral("品名・規格"), "1 基礎 1 100",
                                     "合計 100 100 100"}));
}

// Line kinds: kind 6 shows name and remark only, kind 7 shows its quantity but no amount. The foot
// stays 1100 in both tax modes: 1000 plus tax 100 in mode 1, and in mode 3 the line's fSouKin of
// 1100 with subtotal and tax rows at 0.
TEST_F(EstimateReport, LineKindsAndTaxModes) {
    addItem(0);
    addPriced(0, 1, "材料", 1000, {{"fSouKin", 1100}});
    addLine(0, 2, {{"fMei", "注記"}, {"fGyoKu", 6}, {"fMSu", "0"}, {"fKin", "0"}, {"fBikou", "備考"}});
    addLine(0, 3, {{"fMei", "一式"}, {"fGyoKu", 7}, {"fMSu", "1"}, {"fKin", "500"}, {"fTanStr", "別途"}});
    addLine(0, 4, {{"fMei", "小計"}, {"fGyoKu", 5}, {"fKin", "1000"}, {"fHinCD", "91001"}});
    addLine(0, 5, {{"fMei", "消費税"}, {"fGyoKu", 4}, {"fKin", "100"}, {"fSouKin", 0}});
    struct Case {
        int zSyori;
        QStringList rows;
        QString foot;
    };
    const Case cases[] = {
        {1, {"1 材料 1 1000", "2 注記 備考", "3 一式 1", "4 小計 1000", "5 消費税 100"}, "合計 1100 1100 1100"},
        {3, {"1 材料 1 1100", "2 注記 備考", "3 一式 1", "4 小計 0", "5 消費税 0"}, "合計 1100 1100 1100"},
    };
    for (const Case& c : cases) {
        // The estimate header's fZSyori is rewritten before each document is built, so each run
        // reads the mode under test.
        setRow("M10KENMEI.DB", {kMisNo}, {{"fZSyori", c.zSyori}});
        EstimateDocument<TFrmQr1> doc(*dbm, dir.file("prv.dat"));
        const QList<QStringList> pages = doc.run();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(Rows(pages[0]), c.rows) << c.zSyori;
        EXPECT_EQ(pages[0].last(), c.foot) << c.zSyori;
    }
}

// With PgSta 2, the first page keeps the layout's "頁" caption and numbering starts at (1) on the
// second page. Item 6's fPNo of 7 picks heading code 7 from M8PRH, while item 5, which has none,
// falls back to "品名・規格".
TEST_F(EstimateReport, PageNumbersAndHeadingFallbacks) {
    addItem(0);
    addItem(5);
    addItem(6, 0, {{"fPNo", 7}});
    addLine(0, 1, {{"fMei", "建物"}, {"fHinCD", "5"}, {"fGyoKu", 0}, {"fKin", "10"}});
    addPriced(5, 1, "部材", 10);
    addPriced(6, 1, "別表", 10);
    append(dbm->DbTbl, "M8PRH.db", {{"fCD", 7}, {"fHinM", "専用見出し"}});
    EstimateDocument<TFrmQr1> doc(*dbm, dir.file("prv.dat"));
    doc.Page.PgSta = 2;
    doc.Page.PgInt = 1;
    doc.Page.PgPat = 1;
    doc.Page.HeadSW = 0;  // the title stays the layout's
    const QList<QStringList> pages = doc.run();
    ASSERT_EQ(pages.size(), 3);
    const QStringList heads[] = {{"頁 見積書", "工事項目"}, {"(1) 見積書", "品名・規格"}, {"(2) 見積書", "専用見出し"}};
    for (int p = 0; p < 3; ++p) EXPECT_EQ(pages[p].mid(0, 2), heads[p]) << p;
}

TEST_F(EstimateReport, ADamagedPictureEndsTheRunWithAnError) {
    addItem(0);
    // Only the first bytes look like a JPEG start marker; the picture cannot be decoded.
    addPriced(0, 1, "写真付き", 10, {{"fImage", QByteArray("\xFF\xD8\xFF\xE0 not a picture")}});
    EstimateDocument<TFrmQr1> doc(*dbm, dir.file("prv.dat"));
    doc.add(doc.NMBand2, "KPr21293", 800, 0);
    auto* image = new TNMImageEx(doc.NMBand2);
    image->setObjectName("IPr21293");
    ASSERT_TRUE(doc.Find<TNMImageEx>("IPr21293"));
    // The decode failure throws out of the whole print, and no preview page is recorded.
    EXPECT_THROW(doc.PrintMyReport(), Error);
    EXPECT_TRUE(doc.PreviewPages.isEmpty());
}

}  // namespace

namespace {

// Only the line with fImage gets a picture primitive, scaled from its 40 x 40 pixels into the
// slot's device rectangle.
TEST_F(EstimateReport, ALinesPictureIsFittedIntoItsSlot) {
    addItem(0);
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(Qt::green);
    addPriced(0, 1, "写真付き", 10, {{"fImage", EncodeJpeg(square)}});
    addPriced(0, 2, "写真なし", 10);
    EstimateDocument<TFrmQr1> doc(*dbm, dir.file("prv.dat"));
    doc.add(doc.NMBand2, "KPr21293", 800, 0);
    auto* image = new TNMImageEx(doc.NMBand2);
    image->setObjectName("IPr21293");
    image->Size.SetLeft(800);
    image->Size.SetTop(0);
    image->Size.SetWidth(200);
    image->Size.SetHeight(50);
    doc.run();
    QStringList pictures;
    const QList<QStringList> primitives = PagePrimitives(doc.PageFileName, doc.PreviewPages);
    for (const QString& line : primitives[0])
        if (line.startsWith("picture ")) pictures << line;
    ASSERT_EQ(pictures.size(), 1);  // the second line has none
    // A square picture in a 20 x 5 mm slot: as high as the slot, centred.
    const int left = MmToDeviceX(96, 900), top = MmToDeviceY(96, 100 + 200);
    const int w = MmToDeviceX(96, 200), h = MmToDeviceY(96, 50);
    EXPECT_EQ(pictures[0], QString("picture %1,%2,%3,%4 40x40")
                               .arg(left + (w - h) / 2).arg(top).arg(left + (w - h) / 2 + h).arg(top + h));
}

}  // namespace

namespace {

TEST_F(EstimateReport, ThePrintRecordsTheLinesWhoseNamesOverflow) {
    addItem(0);
    addPriced(0, 1, "管", 10);
    addPriced(0, 2, "硬質塩化ビニル管継手付き_VP100A", 10, {{"fBikou", "支給品"}});
    dbm->TblPMei.Open();
    EstimateDocument<TFrmQr1> doc(*dbm, dir.file("prv.dat"));
    // The document writes its overflow records through this table, which is opened just before.
    doc.TblPMei = &dbm->TblPMei;
    doc.run();
    db::Table rows(dbm->DbIni, "M10PrtMei.DB");
    rows.Open();
    EXPECT_EQ(rows.RecordCount(), 1);
    ASSERT_TRUE(rows.FindKey({kMisNo, 0, 2}));
    EXPECT_EQ(rows.FieldByName("fMei").AsString(), QStringLiteral("硬質塩化ビニル管継手付き_VP100A"));
    EXPECT_EQ(rows.FieldByName("fOverP1").AsInteger(), 95);
    EXPECT_EQ(rows.FieldByName("fBikou").AsString(), QStringLiteral("支給品"));
}

}  // namespace
