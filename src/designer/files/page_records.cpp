// The page records of a layout file (see page_records.h).
#include "designer/files/page_records.h"

#include "layoutfile/layout_building.h"
#include "layoutfile/layout_fields.h"

#include <QFileInfo>

#include <algorithm>

namespace nm::designer {

using namespace layout;

namespace {

// Millimetres with one decimal, empty for 0 (page size and margins).
QString OneDecimal(int64_t tenths) {
    // 125 gives "12.5", 120 gives "12.0", and 0 gives an empty text, so that an unset size or
    // margin shows blank.
    return tenths == 0 ? QString() : QString::number(double(tenths) / 10.0, 'f', 1);
}
// Millimetres as the layout table shows them ("40", "12.5").
QString Millimetres(int64_t tenths) { return QString::number(double(tenths) / 10.0); }
// Page start and interval numbers of 0 come back as an empty text.
QString NumberOrEmpty(int64_t value) { return value == 0 ? QString() : QString::number(value); }

// An empty row count counts as 0, and so does one that is not a number.
int RowsOf(const KouRow& row) { return row[kKouRows].isEmpty() ? 0 : row[kKouRows].toInt(); }
// A band height as the file holds it: one typed taller stops at the
// tallest, a negative one at 0, so that the layout opens again (a reader
// refuses a negative height as damage).
int BandTenths(const QString& millimetres) { return std::clamp(TenthsRounded(millimetres), 0, kTallestBand); }

}  // namespace

// Returns the text shown when a take-off layout is refused. It starts with a line break.
QString TakeOffRefusedMessage() {
    return QStringLiteral("\r\n互換性のないレポートファイルです。（拾い出し表）");
}

// Only the suffix counts, in any letter case: "a.RP6" gives 600. Any other suffix, or none, gives
// 100.
int LayoutVersionOf(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == "rp8") return 800;
    if (ext == "rp6") return 600;
    if (ext == "rp5") return 500;
    if (ext == "rp4") return 400;
    if (ext == "rp2") return 200;
    return 100;
}

// Index 0 is left zeroed. Layout n is read from row n − 1 of the layout table. A band with no
// objects of its own in a layout takes its height from the layout it falls back on.
std::array<LayoutBands, 8> WrittenBands(const TDesignPage& page, const BandUse& use) {
    std::array<LayoutBands, 8> bands{};
    const auto fromRow = [&](int layout) {
        const KouRow& row = page.KouGrd1[layout - 1];
        return LayoutBands{BandTenths(row[kKouHead]), BandTenths(row[kKouColumnHead]), BandTenths(row[kKouDetail]),
                           BandTenths(row[kKouFoot]), RowsOf(row), row[kKouAuto] == "1"};
    };
    bands[1] = fromRow(1);
    for (int layout = 2; layout <= 7; ++layout) {
        const LayoutBands own = fromRow(layout);
        // Layout 2 falls back on layout 1, every later layout on layout 2.
        const LayoutBands& other = bands[layout == 2 ? 1 : 2];
        LayoutBands& b = bands[layout];
        b = own;
        // BandUse numbers the bands 1 for the head, 2 for the detail, 3 for the foot and 4 for the
        // column head.
        if (!use.Has(layout, 1)) b.head = other.head;
        if (!use.Has(layout, 4)) b.columnHead = other.columnHead;
        if (!use.Has(layout, 2)) b.detail = other.detail;
        if (!use.Has(layout, 3)) b.foot = other.foot;
    }
    // The column head and the rows are settled only for the layouts the page uses. Unused layouts
    // keep their fallback values.
    for (int layout = 1; layout <= 7; ++layout) {
        if (!page.LayoutUsed(layout)) continue;
        LayoutBands& b = bands[layout];
        if (!page.columnHeader) b.columnHead = 0;
        // Automatic rows fill what the page length leaves after the margins, head, column head and
        // foot, with integer division. For example, 2970 − 100 − 100 − 400 − 0 − 200 = 2170, and
        // 2170 / 50 gives 43 rows.
        if (b.automatic && b.detail != 0)
            b.rows = (page.Qr1_Page_Length - page.Qr1_Page_TopMargin - page.Qr1_Page_BottomMargin - b.head -
                      b.columnHead - b.foot) / b.detail;
    }
    // Layout 1 with no detail height writes no rows, even ones typed by hand. Other layouts keep
    // their rows.
    if (bands[1].detail == 0) bands[1].rows = 0;
    return bands;
}

// Appends the header record, then the estimate texts, then the invoice and other texts for an
// estimate report only. The layout table follows only when one of layouts 3 to 7 is in use.
// `recordSize` picks between the full and the short record layout.
void AppendPageRecords(LayoutFile& file, const TDesignPage& page, const PageHead& head, const BandUse& use,
                       int recordSize) {
    const auto bands = WrittenBands(page, use);

    LayoutRecord h(recordSize, kHeader);
    h.SetInt(header::Version, head.version);
    h.SetInt(header::ReportKind, '0' + head.repKind);
    h.SetInt(header::Paper, page.paper);
    // An empty or unreadable size text is converted by TenthsRounded like any other. The right and
    // bottom margins go through the round-to-even conversion instead.
    h.SetInt(header::PageWidth, TenthsRounded(page.customWidth));
    h.SetInt(header::PageLength, TenthsRounded(page.customHeight));
    h.SetInt(header::LeftMargin, TenthsRounded(page.margins[0]));
    h.SetInt(header::TopMargin, TenthsRounded(page.margins[1]));
    h.SetInt(header::RightMargin, TenthsRoundedToEven(page.margins[2]));
    h.SetInt(header::BottomMargin, TenthsRoundedToEven(page.margins[3]));
    h.SetInt(header::HeadHeight1, bands[1].head);
    h.SetInt(header::HeadHeight2, bands[2].head);
    h.SetInt(header::ColHeadHeight1, bands[1].columnHead);
    h.SetInt(header::ColHeadHeight2, bands[2].columnHead);
    h.SetInt(header::DetailHeight1, bands[1].detail);
    h.SetInt(header::DetailHeight2, bands[2].detail);
    h.SetInt(header::FootHeight1, bands[1].foot);
    h.SetInt(header::FootHeight2, bands[2].foot);
    // This flag is written as the page holds it. The column head heights beside it are already 0
    // for a used layout when it is off.
    h.SetInt(header::ColHeadUsed, page.columnHeader);
    h.SetInt(header::Rows1, bands[1].rows);
    h.SetInt(header::Rows2, bands[2].rows);
    h.SetInt(header::AutoRows1, bands[1].automatic);
    h.SetInt(header::AutoRows2, bands[2].automatic);
    h.SetInt(header::PgSta, page.pgSta.toInt());
    h.SetInt(header::PgInt, page.pgInt.toInt());
    h.SetInt(header::PgPat, page.pageNumberStyle);
    h.SetInt(header::rSu1, page.rSu1);
    h.SetInt(header::rSyo0, page.rSyou0);
    h.SetInt(header::rSyousu, page.alignPoints);
    h.SetInt(header::rSu0, page.rSu0);
    h.SetInt(header::rTan0, page.rTan0);
    h.SetInt(header::rKin0, page.rKin0);
    h.SetText(header::rJiyoM1, page.jiyoM1);
    h.SetText(header::rJiyoM2, page.jiyoM2);
    h.SetText(header::rZenM1, page.zenM1);
    h.SetText(header::FontName, head.font.name);
    h.SetInt(header::FontSize, head.font.size);
    h.SetInt(header::HeadSW, '1' + page.titleMode);
    h.SetText(header::gTitle2, page.title2);
    h.SetInt(header::rRuiKu, page.ruiKuLastPage);
    // The layout-2 "own band" flags, in head, column head, detail, foot order, let a reader tell
    // fallback heights from layout 2's own.
    h.SetInt(header::UseHead2, use.Has(2, 1));
    h.SetInt(header::UseGHead2, use.Has(2, 4));
    h.SetInt(header::UseDetail2, use.Has(2, 2));
    h.SetInt(header::UseFoot2, use.Has(2, 3));
    h.SetInt(header::DateFormat, page.ymdFormat);
    // One byte: a character that needs two is not kept.
    h.SetText({FieldType::Text, header::DateSeparator.offset, 0, 1}, page.dateSeparator.left(1));
    file.records.push_back(h);

    LayoutRecord estimate(recordSize, kEstimateTexts);
    estimate.SetText(texts::Text1, page.documentTexts[0]);
    estimate.SetText(texts::Text2, page.documentTexts[1]);
    estimate.SetText(texts::Text3, page.documentTexts[2]);
    // Whole characters within the field: a 207-byte record holds 10 bytes.
    estimate.SetText(recordSize < kRecordSize ? texts::ShortRepeatMark : texts::RepeatMark, page.repStr);
    file.records.push_back(estimate);
    if (head.repKind == kEstimate) {
        for (const uint8_t kind : {kInvoiceTexts, kOtherTexts}) {
            LayoutRecord r(recordSize, kind);
            const int first = kind == kInvoiceTexts ? 3 : 6;
            r.SetText(texts::Text1, page.documentTexts[first]);
            r.SetText(texts::Text2, page.documentTexts[first + 1]);
            r.SetText(texts::Text3, page.documentTexts[first + 2]);
            file.records.push_back(r);
        }
    }

    bool named = false;
    // `named` is true when any of layouts 3 to 7 is in use. If none is, no layout table record is
    // written.
    for (int layout = 3; layout <= 7; ++layout) named = named || page.LayoutUsed(layout);
    if (!named) return;
    LayoutRecord t(recordSize, kLayoutTable);
    // Slot k holds layout k + 3. Slots of unused layouts are left as the new record holds them.
    for (int k = 0; k < layouts::kSlots; ++k) {
        const int layout = k + 3;
        if (!page.LayoutUsed(layout)) continue;
        const LayoutBands& b = bands[layout];
        t.SetText(layouts::Name, page.KouGrd1[layout - 1][kKouName], k);
        t.SetInt(layouts::HeadHeight, b.head, k);
        t.SetInt(layouts::ColHeadHeight, b.columnHead, k);
        t.SetInt(layouts::DetailHeight, b.detail, k);
        t.SetInt(layouts::FootHeight, b.foot, k);
        t.SetInt(layouts::Rows, b.rows, k);
        t.SetInt(layouts::AutoRows, b.automatic, k);
        t.SetInt(layouts::UseHead, use.Has(layout, 1), k);
        t.SetInt(layouts::UseGHead, use.Has(layout, 4), k);
        t.SetInt(layouts::UseDetail, use.Has(layout, 2), k);
        t.SetInt(layouts::UseFoot, use.Has(layout, 3), k);
    }
    file.records.push_back(t);
}

// Reads one record into the page and head. It returns false only for a header record of a take-off
// report. Every other record, known or not, returns true.
bool ReadPageRecord(const LayoutRecord& r, TDesignPage* page, PageHead* head) {
    const bool shortRecord = r.Size() < kRecordSize;
    switch (r.Kind()) {
    case kHeader: {
        head->repKind = ReportDigit(int(r.Int(header::ReportKind)));
        const int paper = int(r.Int(header::Paper));
        // A paper code outside 0 to the custom code reads as A4.
        page->paper = paper >= 0 && paper <= kCustomPaper ? paper : kA4;
        page->customWidth = OneDecimal(r.Int(header::PageWidth));
        page->customHeight = OneDecimal(r.Int(header::PageLength));
        page->margins = {OneDecimal(r.Int(header::LeftMargin)), OneDecimal(r.Int(header::TopMargin)),
                         OneDecimal(r.Int(header::RightMargin)), OneDecimal(r.Int(header::BottomMargin))};
        page->pgSta = NumberOrEmpty(r.Int(header::PgSta));
        page->pgInt = NumberOrEmpty(r.Int(header::PgInt));
        page->pageNumberStyle = int(r.Int(header::PgPat));
        page->rSu1 = int(r.Int(header::rSu1));
        page->rSyou0 = int(r.Int(header::rSyo0));
        page->alignPoints = r.Int(header::rSyousu) != 0;
        page->rSu0 = int(r.Int(header::rSu0));
        page->rTan0 = int(r.Int(header::rTan0));
        page->rKin0 = int(r.Int(header::rKin0));
        page->jiyoM1 = r.Text(header::rJiyoM1);
        page->jiyoM2 = r.Text(header::rJiyoM2);
        page->zenM1 = r.Text(header::rZenM1);
        // The title mode is stored as a digit from '1'. Anything outside '1' to '3' reads as 0.
        const int titleMode = int(r.Int(header::HeadSW)) - '1';
        page->titleMode = titleMode >= 0 && titleMode <= 2 ? titleMode : 0;
        page->title2 = r.Text(header::gTitle2);
        page->ruiKuLastPage = r.Int(header::rRuiKu) != 0;
        page->columnHeader = r.Int(header::ColHeadUsed) != 0;
        const RecordField heights[2][4] = {
            {header::HeadHeight1, header::ColHeadHeight1, header::DetailHeight1, header::FootHeight1},
            {header::HeadHeight2, header::ColHeadHeight2, header::DetailHeight2, header::FootHeight2}};
        const RecordField rows[2] = {header::Rows1, header::Rows2};
        const RecordField automatic[2] = {header::AutoRows1, header::AutoRows2};
        // Rows 0 and 1 of the layout table, for layouts 1 and 2, come from the header. Row c holds
        // the head, column head, detail and foot heights in that order.
        for (int row = 0; row < 2; ++row) {
            KouRow& k = page->KouGrd1[row];
            for (int c = 0; c < 4; ++c) k[kKouHead + c] = Millimetres(BandHeight(r.Int(heights[row][c])));
            k[kKouRows] = QString::number(r.Int(rows[row]));
            k[kKouAuto] = r.Int(automatic[row]) != 0 ? QStringLiteral("1") : QString();
        }
        // A value above 3 keeps the page's current date format.
        if (const int ymd = int(r.Int(header::DateFormat)); ymd <= 3) page->ymdFormat = ymd;
        // A separator byte that is no character on its own (a lead byte of a
        // double-byte character) keeps the default, as a zero byte does, so
        // that the file written from the page reads back the same.
        if (r.Int(header::DateSeparator) != 0) {
            const QString separator = r.Text({FieldType::Text, header::DateSeparator.offset, 0, 1});
            if (!separator.isEmpty()) page->dateSeparator = separator;
        }
        // An empty font name or a size of 0 or less keeps the head's current font.
        head->version = int(r.Int(header::Version));
        if (const QString font = r.Text(header::FontName); !font.isEmpty()) head->font.name = font;
        if (const int64_t size = r.Int(header::FontSize); size > 0) head->font.size = int(size);
        return head->repKind != kMaterialTakeOff;
    }
    case kEstimateTexts:
    case kInvoiceTexts:
    case kOtherTexts: {
        const int first = (r.Kind() - kEstimateTexts) * 3;
        page->documentTexts[first] = r.Text(texts::Text1);
        page->documentTexts[first + 1] = r.Text(texts::Text2);
        page->documentTexts[first + 2] = r.Text(texts::Text3);
        // The repeat mark is read from whichever field matches the record's size, the same choice
        // the writer makes.
        if (r.Kind() == kEstimateTexts) page->repStr = r.Text(shortRecord ? texts::ShortRepeatMark : texts::RepeatMark);
        return true;
    }
    case kLayoutTable:
        // Slot k fills row k + 2, which is layout k + 3. A slot with no name leaves its row as it
        // was, so clearing the rows beforehand is up to the caller.
        for (int k = 0; k < layouts::kSlots; ++k) {
            const QString name = r.Text(layouts::Name, k);
            if (name.isEmpty()) continue;
            page->KouGrd1[k + 2] = KouRow{name,
                                          Millimetres(BandHeight(r.Int(layouts::HeadHeight, k))),
                                          Millimetres(BandHeight(r.Int(layouts::ColHeadHeight, k))),
                                          Millimetres(BandHeight(r.Int(layouts::DetailHeight, k))),
                                          Millimetres(BandHeight(r.Int(layouts::FootHeight, k))),
                                          QString::number(r.Int(layouts::Rows, k)),
                                          r.Int(layouts::AutoRows, k) != 0 ? QStringLiteral("1") : QString()};
        }
        return true;
    // Record kinds this function does not read are passed over without error.
    default:
        return true;
    }
}

}  // namespace nm::designer
