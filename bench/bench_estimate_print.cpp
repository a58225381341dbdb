// Benchmark of the estimate document on the built-in PDF printer: an
// estimate of about 20,000 lines in 301 construction items, printed with a
// layout of 30 rows a page. Prints pages per second and the share of the
// run spent filling the rows' print items against drawing and writing the
// pages. With "--sample <file.pdf>" it prints instead a small estimate of 3
// construction items and 40 lines into that file, to be looked at.
#include "estimate_fixture.h"

#include "layoutobjects/label_ex.h"
#include "print/documents/estimate_report.h"

#include <QApplication>

#include <cstdio>

using namespace nm;
using namespace nm::bench;

namespace {

// The estimate document with the time spent filling rows.
class TimedEstimate : public TFrmQr1 {
public:
    using TFrmQr1::TFrmQr1;
    // Milliseconds summed over every call to SetDetailValues in one print. main compares it with
    // the run's wall time to split the run into filling rows against everything else.
    double fillMs = 0;

protected:
    // Times only the base TFrmQr1::SetDetailValues. The rest of PrintMyReport, page drawing and
    // PDF writing included, falls into the remainder that main computes.
    void SetDetailValues() override {
        QElapsedTimer t;
        t.start();
        TFrmQr1::SetDetailValues();
        // Dividing nanoseconds by 1e6 gives fractional milliseconds, so short fills still add up;
        // for example, 2,500,000 ns adds 2.5.
        fillMs += t.nsecsElapsed() / 1e6;
    }
};

// Places one label on `band` at the given left, top and width, with a fixed height of 45 and a
// 9-point font. The sizes are narrowed to int16_t, so they must stay in that range. It returns the
// label so the caller can still change its font or SetShowKanma.
TNMLabelEx* Add(QWidget* band, const QString& name, int left, int top, int width, TAlignment align = taLeftJustify) {
    auto* label = new TNMLabelEx(band);
    label->setObjectName(name);
    label->Size.SetLeft(int16_t(left));
    label->Size.SetTop(int16_t(top));
    label->Size.SetWidth(int16_t(width));
    label->Size.SetHeight(45);
    label->SetAlignment(align);
    LayoutFont font;
    font.Size = 9;
    label->SetFont(font);
    label->SetCaption(QStringLiteral(" "));
    return label;
}

// An A4 layout: title, page number and column captions in the head; line
// number, name, quantity, unit, unit price, amount and remarks in the rows;
// the foot text, page total and the item's total in the foot.
void BuildLayout(TFrmQr1& form, int rows) {
    auto& p = form.Page;
    p.RepKind = 1;
    p.Qr0_Page_TopMargin = 150;
    p.Qr0_Page_LeftMargin = 150;
    // These texts are Japanese for "to next page", "total" and "from previous page".
    p.rJiyoM1 = QStringLiteral("次頁へ");
    p.rJiyoM2 = QStringLiteral("合　計");
    p.rZenM1 = QStringLiteral("前頁より");
    p.HeadSW = 2;
    // Entries 1 to 7 of each per-page array get the same values: head 250, captions 60, rows 70,
    // foot 150, and `rows` rows a page. Entry 0 is left untouched.
    for (int l = 1; l <= 7; ++l) {
        p.PgHHeight[l] = 250;
        p.PgCHeight[l] = 60;
        p.PgDHeight[l] = 70;
        p.PgFHeight[l] = 150;
        p.PgGyo[l] = rows;
        p.PgHeadNo[l] = p.PgGHeadNo[l] = p.PgDetailNo[l] = p.PgFootNo[l] = 1;
    }
    p.PgSta = 1;
    p.PgInt = 1;
    // The title's 16-point bold font replaces the 9-point one that Add set.
    auto* title = Add(form.NMBand1, "KPr11000", 600, 50, 600);
    LayoutFont big;
    big.Size = 16;
    big.Style = fsBold;
    title->SetFont(big);
    Add(form.NMBand1, "KPr11002", 1700, 50, 100, taRightJustify);
    Add(form.NMBand1, "KPr11035", 0, 150, 800);
    // Each column pairs a row item number with the number of its caption in the head, plus the
    // column's left, width and alignment.
    const struct {
        int item, caption, left, width;
        TAlignment align;
    } columns[] = {
        {24, 133, 0, 80, taRightJustify},   {26, 135, 100, 700, taLeftJustify},
        {27, 136, 820, 150, taRightJustify}, {28, 137, 990, 80, taLeftJustify},
        {29, 138, 1080, 200, taRightJustify}, {30, 139, 1300, 250, taRightJustify},
        {31, 140, 1570, 230, taLeftJustify},
    };
    for (const auto& c : columns) {
        // The arg with width 3 and '0' fill pads the numbers, so caption 133 becomes "KPr41133",
        // centred at top 260 in the head. Item 24 becomes "KPr21024" at top 10 in the row band,
        // with the column's own alignment.
        Add(form.NMBand1, QStringLiteral("KPr41%1").arg(c.caption, 3, 10, QLatin1Char('0')), c.left, 260, c.width, taCenter);
        auto* item = Add(form.NMBand2, QStringLiteral("KPr21%1").arg(c.item, 3, 10, QLatin1Char('0')), c.left, 10, c.width, c.align);
        if (c.item == 29 || c.item == 30) item->SetShowKanma(true);
    }
    Add(form.NMBand2, "KPr31032", 100, 30, 700);
    // KPr31034 and KPr31141 sit at top 30 under the columns at left 1080 and 1300, the same lefts
    // as items 29 and 30.
    for (auto [item, left] : {std::pair{34, 1080}, std::pair{141, 1300}})
        Add(form.NMBand2, QStringLiteral("KPr31%1").arg(item, 3, 10, QLatin1Char('0')), left, 30, 250, taRightJustify)
            ->SetShowKanma(true);
}

// Writes its own 40-line estimate straight into three tables: one header row, three item rows
// numbered 0 to 2, and the lines. It then prints them with 12 rows a page to `out`.
void Sample(TFrmDbm& dbm, const QString& out) {
    const QString key = QStringLiteral("FrmMis");
    db::Table ken(dbm.DbIni, "M10KENMEI.DB"), kbn(dbm.DbIni, "M10KBN.DB"), mei(dbm.DbIni, "M9MEISAI.DB");
    for (db::Table* t : {&ken, &kbn, &mei}) t->Open();
    append(ken, {{"fMisNo", key}, {"fHyodai", QStringLiteral("本社改修工事")}, {"fZSyori", 1}});
    for (int k = 0; k <= 2; ++k) append(kbn, {{"fMisNo", key}, {"fKouNo", k}, {"fOKouNo", 0}, {"fFLG", 1}});
    const auto line = [&](int kouNo, int gyoNo, const QString& code, const QString& name, const QString& qty,
                          const QString& unit, int price, const QString& remark = {}) {
        const int64_t amount = int64_t(qty.toDouble() * price);
        append(mei, {{"fMisNo", key}, {"fKouNo", kouNo}, {"fGyoNo", gyoNo}, {"fHinCD", code}, {"fMei", name},
                     {"fGyoKu", 0}, {"fMSu", qty}, {"fGSu", qty}, {"fTani", unit}, {"fMTan", QString::number(price)},
                     {"fKin", QString::number(amount)}, {"fBikou", remark}});
        return amount;
    };
    int64_t pipes = 0, wires = 0;
    // 20 lines in item 1. For g=1 the name ends VP15A, the quantity is 2 and the price 970, so the
    // amount is 1940. Every fifth line gets a remark.
    for (int g = 1; g <= 20; ++g)
        pipes += line(1, g, "1001", QStringLiteral("硬質塩ビ管_VP%1A").arg(10 + 5 * g), QString::number(g % 4 + 1), "本",
                      850 + 120 * g, g % 5 == 0 ? QStringLiteral("支給品") : QString());
    // 17 lines in item 2. For g=1 the quantity is 10 and the price 102, so the amount is 1020.
    for (int g = 1; g <= 17; ++g)
        wires += line(2, g, "2001", QStringLiteral("VVFケーブル 2.0mm-%1C").arg(g % 3 + 2), QString::number(10 * g), "m",
                      95 + 7 * g);
    // Item 0 lists items 1 and 2 as lines of quantity 1 priced at their totals, so each amount
    // equals that total.
    line(0, 1, "1", QStringLiteral("給排水衛生設備工事"), "1", "式", int(pipes));
    line(0, 2, "2", QStringLiteral("電気設備工事"), "1", "式", int(wires));
    const int64_t fee = line(0, 3, "3001", QStringLiteral("諸経費"), "1", "式", 45000);
    // These totals are computed here, not read back from the print, so the PDF's figures can be
    // checked against them.
    std::printf("estimate: 3 items, 40 lines; totals item 0 %lld, item 1 %lld, item 2 %lld\n",
                (long long)(pipes + wires + fee), (long long)pipes, (long long)wires);
    TFrmQr1 form(dbm, key);
    BuildLayout(form, 12);
    form.PdfFileName = out;
    form.PrintMyReport();
    std::printf("%d pages to %s\n", form.MisPageNumber - 1, qPrintable(out));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    DataBench bench;
    TFrmDbm& dbm = bench.dbm;
    // Only exactly "--sample" plus one file name selects the sample. Any other arguments run the
    // benchmark.
    if (argc == 3 && QString(argv[1]) == QLatin1String("--sample")) {
        Sample(dbm, QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    fillMasters(dbm);
    const QString key = QStringLiteral("FrmMis");
    // buildEstimate returns the number of lines written, and that number is what gets reported.
    const int lines = buildEstimate(dbm, key, 20000);
    TimedEstimate form(dbm, key);
    BuildLayout(form, 30);
    form.PdfFileName = bench.dir.filePath("estimate.pdf");
    // The measured run covers the whole print, row filling included.
    const Millis run = millis([&] { form.PrintMyReport(); });
    const int pages = form.MisPageNumber - 1;
    // Pages per second is pages divided by wall seconds; for example, 700 pages in 3,500 ms gives
    // 200.0.
    std::printf("estimate of %d lines: %d pages to PDF in %.0f ms (cpu %.0f ms): %.1f pages/s\n", lines, pages,
                run.wall, run.cpu, pages / (run.wall / 1000));
    // For example, 1,200 ms of filling in a 4,000 ms run prints 30 % for filling and 2,800 ms (70
    // %) for drawing and writing.
    std::printf("filling the rows: %.0f ms (%.0f %%); drawing and writing the pages: %.0f ms (%.0f %%)\n",
                form.fillMs, 100 * form.fillMs / run.wall, run.wall - form.fillMs,
                100 * (run.wall - form.fillMs) / run.wall);
    return 0;
}
