// The estimate cover block; see estimate_cover.h.
#include "app/excel/estimate_cover.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "app/excel/paper_layouts.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "platform/workbook/workbook.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace nm {
namespace {

using xlsx::Range;

constexpr double kPixelsPerPoint = 96.0 / 72.0;

// The smallest font size a text of the cover shrinks to.
constexpr double kSmallestHeadText = 7;

// The room of the text in (row, col): the area of the layout that holds it
// (`areas`' merged areas), else its cell with the empty cells beside it on
// the side it runs to (to the left of a text aligned right, else to the
// right), from column B to the page's last column.
Range RoomOf(const xlsx::Sheet& sheet, const xlsx::Sheet& areas, int row, int col, int lastColumn) {
    const auto areaAt = [&](int c) -> const Range* {
        for (const auto& [top, a] : areas.merges())
            if (a.Contains(row, c)) return &a;
        return nullptr;
    };
    if (const Range* a = areaAt(col)) return *a;
    const auto empty = [&](int c) {
        const xlsx::CellValue* cell = sheet.Cell(row, c);
        return c >= kColB && c <= lastColumn && !(cell && cell->value.index() != 0) && !areaAt(c);
    };
    Range room = Range::Cell(row, col);
    if (sheet.Cell(row, col)->style.hAlign == xlsx::HAlign::Right)
        while (empty(room.left - 1)) --room.left;
    else
        while (empty(room.right + 1)) ++room.right;
    return room;
}

// Every text of the cover's rows whole in its room, smaller or in lines,
// not below the smallest size: a customer, a condition or an address of
// its field's full length neither stops at the edge of its merged area nor
// runs past the page's last column, which would make the print's fit to
// one page wide shrink the whole page.
void FitCoverTexts(xlsx::Sheet& sheet, const xlsx::Sheet& areas, int endRow, int lastColumn) {
    for (int row = 1; row < endRow; ++row)
        for (int col = kColB; col <= lastColumn; ++col) {
            const xlsx::CellValue* cell = sheet.Cell(row, col);
            if (cell && std::holds_alternative<QString>(cell->value))
                sheet.FitText(RoomOf(sheet, areas, row, col, lastColumn), kSmallestHeadText);
        }
}

QString Text(db::Table& t, const char* field) { return t.FieldByName(QLatin1String(field)).AsString(); }

}  // namespace

CoverData ReadCoverData(TFrmDbm& dbm, const QString& misNo, const ShownDate& date) {
    db::Table ken(dbm.DbIni, QStringLiteral("M10KENMEI.DB"));
    ken.Open();
    if (!ken.FindKey({misNo})) throw Error(QStringLiteral("見積データが見つかりません。"));
    CoverData c;
    c.date = date;
    c.hyodai = Text(ken, "fHyodai");
    c.tei1 = Text(ken, "fTei1");
    c.tei2 = Text(ken, "fTei2");
    c.keisyo = Text(ken, "fKeisyo");
    c.misNo2 = Text(ken, "fMisNo2");
    c.tMei = Text(ken, "fTMei");
    const char* const captions[] = {"fJyo1", "fJyo2", "fJyo3", "fJyo4", "fJyo5", "fJyo6"};
    const char* const values[] = {"fKMei", "fKBasyo", "fKigen", "fBikou", "fGaiyo", "fHarai"};
    for (int i = 0; i < 6; ++i) {
        c.captions[i] = Text(ken, captions[i]);
        c.values[i] = Text(ken, values[i]);
    }
    c.tax.zSyori = Int(ken, "fZSyori");
    c.tax.zHasu = Int(ken, "fZHasu");
    c.tax.zRitsu = Num(ken, "fZRitsu");
    c.tax.kin = Num(ken, "fKin");
    c.tax.zei = Num(ken, "fZei");
    c.tax.souKin = Num(ken, "fSouKin");

    db::Table sya(dbm.DbTbl, QStringLiteral("M10SYA.db"));
    sya.Open();
    if (sya.Locate(QStringLiteral("fCD"), {Int(ken, "fSyaCD")})) {
        c.company = CoverCompany{Text(sya, "fMei1"), Text(sya, "fMei2"), Text(sya, "fMei3"),
                                 Text(sya, "fYubin"), Text(sya, "fAdd1"), Text(sya, "fAdd2"),
                                 Text(sya, "fTel1"), Text(sya, "fTel2")};
    }
    return c;
}

QByteArray StampBoxesPng(int count) {
    const int side = int(37 * kPixelsPerPoint + 0.5);
    const int step = int(36 * kPixelsPerPoint + 0.5);
    QImage image((count - 1) * step + side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(3780);  // 96 dpi: the picture keeps its size in points
    image.setDotsPerMeterY(3780);
    {
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1.0 * kPixelsPerPoint));
        p.setBrush(Qt::white);
        for (int i = 0; i < count; ++i) p.drawRect(QRectF(i * step + 0.5, 0.5, side - 1.5, side - 1.5));
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

SheetStart WriteCover(xlsx::Sheet& sheet, const PaperLayout& layout, const CoverData& c,
                      const ExcelOptions& o) {
    const CoverLayout& at = layout.cover;
    const auto cell = [](const char* address) { return Range::Parse(QLatin1String(address)); };
    const auto text = [&](const char* address, const QString& value) { sheet.SetText(cell(address), value); };
    const auto sizes = [&](const std::vector<SizedRange>& list) {
        for (const SizedRange& s : list) sheet.SetFontSize(cell(s.range), s.points);
    };
    // The areas the layout gives its texts, merged unless CbSpeed1 says
    // otherwise (`always`). They are also merged in a sheet of their own,
    // which joins them as the cover's sheet does: the texts are fitted to
    // them at the end, whether the cover's sheet has them or not.
    xlsx::Workbook areaBook;
    xlsx::Sheet& areas = areaBook.AddSheet();
    const auto area = [&](const Range& r, bool always = false) {
        areas.Merge(r);
        if (always || !o.speed) sheet.Merge(r);
    };
    // One area in each row of the range.
    const auto areaRows = [&](const char* range, bool always = false) {
        const Range r = cell(range);
        for (int row = r.top; row <= r.bottom; ++row) area({row, r.left, row, r.right}, always);
    };

    // 1. Row heights, then the first sheet's font size.
    for (const auto& [rows, height] : at.heights) {
        const QStringList span = QString::fromLatin1(rows).split(':');
        for (int row = span.front().toInt(); row <= span.back().toInt(); ++row)
            sheet.SetRowHeight(row, QLatin1String(height));
    }
    if (at.firstSheetFontSize > 0) sheet.SetSheetFontSize(at.firstSheetFontSize);

    // 2-4. Page number, title, date.
    if (o.pageBreak && at.pageNumber) {
        text(at.pageNumber, QStringLiteral("P. 1"));
        sheet.SetHAlign(cell(at.pageNumber), xlsx::HAlign::Right);
    }
    text(at.title, c.hyodai);
    sheet.SetFontSize(cell(at.title), at.titleSize);
    area(cell(at.titleMerge));
    sheet.SetHAlign(cell(at.title), xlsx::HAlign::Center);
    text(at.date, c.date.era + c.date.year + QStringLiteral("年") + c.date.month + QStringLiteral("月") +
                      c.date.day + QStringLiteral("日"));
    if (at.dateSize > 0) sheet.SetFontSize(cell(at.date), at.dateSize);
    sheet.SetHAlign(cell(at.date), xlsx::HAlign::Right);

    // 5-7. Customer, estimate number, greetings, amount captions.
    if (at.customerAlwaysTwoLines || !c.tei2.isEmpty()) {
        text(at.customer[0], c.tei1);
        text(at.customer[1], c.tei2 + QLatin1Char(' ') + c.keisyo);
    } else {
        text(at.customer[1], c.tei1 + QLatin1Char(' ') + c.keisyo);
    }
    sheet.SetFontSize(cell(at.customerSize.range), at.customerSize.points);
    areaRows(at.customerMerges);
    text(at.numberCaption, QStringLiteral("No."));
    text(at.number, c.misNo2);
    sheet.SetHAlign(cell(at.numberCaption), xlsx::HAlign::Right);
    sheet.SetHAlign(cell(at.number), xlsx::HAlign::Left);
    if (at.numberSizeRange) sheet.SetFontSize(cell(at.numberSizeRange), 10);
    if (at.greetingsSizeRange) sheet.SetFontSize(cell(at.greetingsSizeRange), 10);
    const QString* greetings[] = {&o.mMoji1, &o.mMoji2, &o.mMoji3};
    for (int i = 0; i < 3; ++i) text(at.greetings[i], *greetings[i]);
    for (int i = 0; i < 3; ++i) text(at.amountCaptionCells[i], QString::fromUtf8(at.amountCaptions[i]));
    sizes(at.amountCaptionSizes);

    // 8. Amount, tax and total by the tax mode.
    if (at.amountMerges) areaRows(at.amountMerges, true);
    const EstimateTax tax = TaxOf(c.tax);
    const QString yen = QStringLiteral("\"¥\"#,##0;\"¥\"-#,##0");
    sheet.SetNumber(cell(at.amounts[0]), AmountBeforeTax(c.tax).value_or(0), yen);
    sheet.SetNumber(cell(at.amounts[1]), tax.tax, yen);
    sheet.SetNumber(cell(at.amounts[2]), tax.total, yen);
    sizes(at.amountSizes);

    // 9. Own company.
    if (c.company) {
        const CoverCompany& s = *c.company;
        text(at.company[0], s.mei2);
        text(at.company[1], s.mei1);
        text(at.company[2], s.mei3);
        text(at.postcode, s.yubin.isEmpty() ? QStringLiteral("〒        ") : QStringLiteral("〒") + s.yubin);
        text(at.address[0], s.add1);
        text(at.address[1], s.add2);
        if (at.fax) {
            text(at.tel, QStringLiteral("TEL ") + s.tel1);
            text(at.fax, QStringLiteral("FAX ") + s.tel2);
        } else {
            text(at.tel, QStringLiteral("TEL ") + s.tel1 + QLatin1String(at.faxJoint) + QStringLiteral("FAX ") +
                             s.tel2);
        }
        sizes(at.companySizes);
        for (const char* range : at.companyMerges) areaRows(range);
        for (const AlignedCell& a : at.companyAligns) sheet.SetHAlign(cell(a.range), a.align);
        sizes(at.companySizesLast);
    }

    // 10-11. Person in charge, conditions.
    text(at.personCaption, QStringLiteral("担当："));
    text(at.person, c.tMei);
    sheet.SetHAlign(cell(at.personCaption), xlsx::HAlign::Right);
    area(cell(at.personMerge));
    for (int i = 0; i < 6; ++i) text(at.conditionCaptions[i], c.captions[i]);
    for (int i = 0; i < 6; ++i) text(at.conditionValues[i], c.values[i]);
    if (at.conditionValueSize.range) sizes({at.conditionValueSize});
    for (const char* range : at.conditionMerges) areaRows(range);

    // 12. Stamp boxes, placed in points from the sheet's upper-left corner.
    sheet.InsertPicture({1, 1, int(at.stampLefts.front() * kPixelsPerPoint + 0.5),
                         int(at.stampTop * kPixelsPerPoint + 0.5), StampBoxesPng(int(at.stampLefts.size()))});

    // 13. Underlines.
    if (o.keisen)
        for (const Underline& u : at.underlines)
            sheet.SetBorders(cell(u.range), xlsx::Edge::Bottom, xlsx::Line::Of(u.lineStyle, u.weight));

    // 14. Text format, after the values.
    for (const char* range : at.textFormats) sheet.SetNumberFormat(cell(range), QStringLiteral("@"));
    if (!o.speed)
        for (const char* range : at.textFormatsUnlessSpeed) sheet.SetNumberFormat(cell(range), QStringLiteral("@"));

    // 15. Every text within its room.
    FitCoverTexts(sheet, areas, at.endRow, layout.breakdown.lastColumn);

    // 16. A cover on a page of its own ends with a manual break below it.
    if (at.pageBreakAfter) sheet.AddPageBreak(at.endRow - 1);
    return SheetStart{at.endRow, at.firstLineLimit};
}

}  // namespace nm
