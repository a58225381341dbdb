// The estimate cover block; see estimate_cover.h.
#include "app/excel/estimate_cover.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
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

QByteArray StampBoxesPng() {
    const int side = int(37 * kPixelsPerPoint + 0.5);
    const int step = int(36 * kPixelsPerPoint + 0.5);
    QImage image(2 * step + side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(3780);  // 96 dpi: the picture keeps its size in points
    image.setDotsPerMeterY(3780);
    {
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1.0 * kPixelsPerPoint));
        p.setBrush(Qt::white);
        for (int i = 0; i < 3; ++i) p.drawRect(QRectF(i * step + 0.5, 0.5, side - 1.5, side - 1.5));
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

SheetStart WriteA4TateCover(xlsx::Sheet& sheet, const CoverData& c, const ExcelOptions& o) {
    const auto cell = [](const char* address) { return Range::Parse(QLatin1String(address)); };
    const auto text = [&](const char* address, const QString& value) { sheet.SetText(cell(address), value); };

    // 1. Row heights.
    const std::pair<int, const char*> heights[] = {
        {1, "13.5"}, {2, "28.5"}, {3, "13.5"}, {4, "17.25"}, {5, "18"}, {6, "13.5"}, {7, "13.5"},
        {8, "13.5"}, {9, "18.75"}, {10, "18.75"}, {11, "24"}, {14, "18"}, {15, "13.5"},
        {16, "13.5"}, {17, "13.5"}, {18, "13.5"}};
    for (const auto& [row, height] : heights) sheet.SetRowHeight(row, QLatin1String(height));

    // 2-4. Page number, title, date.
    if (o.pageBreak) {
        text("I1", QStringLiteral("P. 1"));
        sheet.SetHAlign(cell("I1"), xlsx::HAlign::Right);
    }
    text("D2", c.hyodai);
    sheet.SetFontSize(cell("D2"), 24);
    if (!o.speed) sheet.Merge(cell("D2:E2"));
    sheet.SetHAlign(cell("D2"), xlsx::HAlign::Center);
    text("I2", c.date.era + c.date.year + QStringLiteral("年") + c.date.month + QStringLiteral("月") +
                   c.date.day + QStringLiteral("日"));
    sheet.SetHAlign(cell("I2"), xlsx::HAlign::Right);

    // 5-7. Customer, estimate number, greetings, amount captions.
    if (c.tei2.isEmpty()) {
        text("B5", c.tei1 + QLatin1Char(' ') + c.keisyo);
    } else {
        text("B4", c.tei1);
        text("B5", c.tei2 + QLatin1Char(' ') + c.keisyo);
    }
    sheet.SetFontSize(cell("B4:B5"), 14);
    if (!o.speed)
        for (int row = 4; row <= 8; ++row) sheet.Merge({row, 2, row, 4});
    text("H4", QStringLiteral("No."));
    text("I4", c.misNo2);
    sheet.SetHAlign(cell("H4"), xlsx::HAlign::Right);
    sheet.SetHAlign(cell("I4"), xlsx::HAlign::Left);
    text("B6", o.mMoji1);
    text("B7", o.mMoji2);
    text("B8", o.mMoji3);
    text("B9", QStringLiteral("金　　額"));
    text("B10", QStringLiteral("消費税"));
    text("B11", QStringLiteral("合　　計"));

    // 8. Amount, tax and total by the tax mode.
    const EstimateTax tax = TaxOf(c.tax);
    const QString yen = QStringLiteral("\"¥\"#,##0;\"¥\"-#,##0");
    sheet.SetNumber(cell("C9"), AmountBeforeTax(c.tax).value_or(0), yen);
    sheet.SetNumber(cell("C10"), tax.tax, yen);
    sheet.SetNumber(cell("C11"), tax.total, yen);
    sheet.SetFontSize(cell("C9:C10"), 16);
    sheet.SetFontSize(cell("B11"), 14);
    sheet.SetFontSize(cell("C11"), 20);

    // 9. Own company.
    if (c.company) {
        const CoverCompany& s = *c.company;
        text("E8", s.mei2);
        text("E9", s.mei1);
        text("E10", s.mei3);
        text("D11", s.yubin.isEmpty() ? QStringLiteral("〒        ") : QStringLiteral("〒") + s.yubin);
        text("E11", s.add1);
        text("G12", s.add2);
        text("E13", QStringLiteral("TEL ") + s.tel1);
        text("H13", QStringLiteral("FAX ") + s.tel2);
        sheet.SetFontSize(cell("E9"), 14);
        sheet.SetFontSize(cell("D11"), 10);
        sheet.SetFontSize(cell("E13:H13"), 10);
        if (!o.speed) {
            for (int row = 8; row <= 11; ++row) sheet.Merge({row, 5, row, 9});
            sheet.Merge(cell("E13:G13"));
            sheet.Merge(cell("H13:I13"));
        }
        sheet.SetHAlign(cell("D11"), xlsx::HAlign::Right);
    }

    // 10-11. Person in charge, conditions.
    text("F14", QStringLiteral("担当："));
    text("G14", c.tMei);
    sheet.SetHAlign(cell("F14"), xlsx::HAlign::Right);
    if (!o.speed) sheet.Merge(cell("G14:H14"));
    for (int i = 0; i < 6; ++i) sheet.SetText(Range::Cell(15 + i, 2), c.captions[i]);
    for (int i = 0; i < 6; ++i) sheet.SetText(Range::Cell(15 + i, 3), c.values[i]);
    if (!o.speed)
        for (int row = 15; row <= 20; ++row) sheet.Merge({row, 3, row, 5});

    // 12. Stamp boxes at 385, 421 and 457 points from the left, 245 from the top.
    sheet.InsertPicture({1, 1, int(385 * kPixelsPerPoint + 0.5), int(245 * kPixelsPerPoint + 0.5),
                         StampBoxesPng()});

    // 13. Underlines.
    if (o.keisen) {
        sheet.SetBorders(cell("B5:D5"), xlsx::Edge::Bottom, xlsx::Line::Of(0, 3));
        sheet.SetBorders(cell("B9:C11"), xlsx::Edge::Bottom, xlsx::Line::Of(0, 2));
        sheet.SetBorders(cell("B15:E19"), xlsx::Edge::Bottom, xlsx::Line::Of(2, 2));
    }

    // 14. Text format, after the values.
    for (const char* range : {"B4:B8", "I4", "E8:E11", "G12", "G14", "C15:C20"})
        sheet.SetNumberFormat(cell(range), QStringLiteral("@"));
    return SheetStart{21, 24};
}

}  // namespace nm
