// The A4 portrait breakdown; see a4_portrait_sheet.h.
#include "app/excel/a4_portrait_sheet.h"

#include "app/calc/calc_support.h"
#include "app/excel/page_setups.h"
#include "common/format_float.h"
#include "common/rounding.h"
#include "platform/errors.h"
#include "platform/workbook/workbook.h"

namespace nm {
namespace {

using xlsx::Range;

// Columns of the layout.
constexpr int kB = 2, kC = 3, kD = 4, kE = 5, kF = 6, kG = 7, kH = 8, kI = 9;
constexpr int kPaperIndex = 2;
// The line limit of every page after a page head. A page directly under the cover keeps
// start.lineLimit.
constexpr int kLaterLimit = 39;
// Line counter values: the first page under the cover, the first page of a
// new sheet.
constexpr int kUnderCover = 99;
constexpr int kNewSheet = 90;

// Each format is built once, on first use.
const NumberFormat& Whole() {
    static const NumberFormat f(QStringLiteral(",#"));
    return f;
}
const NumberFormat& Quantity() {
    static const NumberFormat f(QStringLiteral(",#.###"));
    return f;
}
const NumberFormat& Price() {
    static const NumberFormat f(QStringLiteral(",#.#"));
    return f;
}

// The name with its first half-width low line as a blank.
QString NameShown(const QString& mei, bool hinUB) {
    // Only the first low line becomes a blank: "A_B_C" is shown as "A B_C".
    if (!hinUB) return mei;
    QString name = mei;
    const qsizetype at = name.indexOf(QLatin1Char('_'));
    if (at >= 0) name[at] = QLatin1Char(' ');
    return name;
}

// Writes from the workbook's last sheet on. The per-item running amount (sum_) is reset for each
// item, while the page number, line counter and row carry across items. The counter starts at
// kUnderCover, so the first block writes no page head.
class A4TateWriter {
public:
    A4TateWriter(xlsx::Workbook& book, const ExcelEstimate& estimate, const ExcelOptions& options,
                 SheetStart start)
        : book_(book), est_(estimate), opt_(options), sheet_(&book.sheet(book.sheetCount() - 1)),
          row_(start.row), limit_(start.lineLimit) {}

    void Write() {
        for (const ExcelItem& item : est_.items) {
            sum_ = 0;
            // Item 0 never gets a sheet of its own.
            if (opt_.sheetPerItem && item.kouNo >= 1) NewSheet();
            // Item 0, which no line calls, keeps the heading before it.
            if (item.kouNo != 0) heading_ = item.heading;
            size_t next = 0;
            while (next < item.lines.size()) next = WritePageBlock(item, next);
        }
    }

private:
    // Starts at row 2 so that row 1 can hold the page number. kNewSheet differs from kUnderCover,
    // so the next block writes a page head.
    void NewSheet() {
        sheet_ = &book_.AddSheet();
        SetupA4Tate(*sheet_);
        row_ = 2;
        counter_ = kNewSheet;
        full_ = false;
    }
    void Text(int row, int col, const QString& text) { sheet_->SetText(Range::Cell(row, col), text); }
    void Number(int row, int col, const NumberFormat& format, double value) {
        sheet_->SetNumberText(Range::Cell(row, col), format.Format(value));
    }
    void AddToSum(double amount) {
        // Amounts are added in fixed point through Cur. An overflowing sum throws kMsgCalcOverflow
        // instead of wrapping.
        if (__builtin_add_overflow(sum_, Cur(amount), &sum_)) throw Error(kMsgCalcOverflow);
    }

    void WritePageHead(const ExcelItem& item) {
        if (opt_.pageBreak) {
            Text(row_ - 1, kI, QStringLiteral("P. %1").arg(page_));
            sheet_->SetHAlign(Range::Cell(row_ - 1, kI), xlsx::HAlign::Right);
        }
        QString title = QStringLiteral("内訳明細書");
        // Any other hyodai value keeps the default title.
        if (opt_.hyodai == 0) title = opt_.edHyodai;
        else if (opt_.hyodai == 1) title = est_.hyodai;
        else if (opt_.hyodai == 2) title = item.prh.hyoM;
        Text(row_, kD, title);
        sheet_->SetFontSize(Range::Cell(row_, kD), 24);
        sheet_->SetRowHeight(row_, QStringLiteral("28.5"));
        if (!opt_.speed) sheet_->Merge({row_, kD, row_, kE});
        sheet_->SetHAlign(Range::Cell(row_, kD), xlsx::HAlign::Center);
        row_ += 2;
        Text(row_, kB, heading_);
        if (!opt_.speed) sheet_->Merge({row_, kB, row_, kC});
        row_ += 1;
        // From the first page head on, every later page holds kLaterLimit lines.
        limit_ = kLaterLimit;
    }

    void WriteLine(const ExcelLine& line) {
        Text(row_, kB, NameShown(line.mei, opt_.hinUB));
        // Kinds 8 and up show only their name. Kinds 4 and 5 show no quantity, unit or price,
        // kinds 5 and 6 stay out of the sum, and kind 7 overwrites the price and amount cells with
        // its texts.
        if (line.gyoKu < 8) {
            const bool withTax = est_.zSyori == 3;
            const double amount = withTax ? line.souKin : line.kin;
            Number(row_, kH, Whole(), amount);
            Text(row_, kI, line.bikou);
            if (line.gyoKu != 4 && line.gyoKu != 5) {
                Number(row_, kE, Quantity(), line.mSu);
                Text(row_, kF, line.tani);
                // With siki on, a line of quantity 1 in unit "式" shows no unit price.
                const bool lumpSum = opt_.siki && line.mSu == 1 &&
                                     line.tani.trimmed() == QStringLiteral("式");
                if (!lumpSum) Number(row_, kG, Price(), withTax ? line.souTan : line.mTan);
            }
            if (line.gyoKu != 5 && line.gyoKu != 6) AddToSum(amount);
            if (line.gyoKu == 7) {
                Text(row_, kG, line.tanStr);
                Text(row_, kH, line.kinStr);
            }
        }
        ++row_;
        if (opt_.pageBreak) ++counter_;
    }

    // One page block from line `next` on; the index of the line after it.
    size_t WritePageBlock(const ExcelItem& item, size_t next) {
        if (full_) NewSheet();
        if (counter_ != kUnderCover) WritePageHead(item);
        const int headingRow = row_;
        WriteMeisaiTitle(*sheet_, row_, kPaperIndex, item.prh.captions, opt_.speed, opt_.keisen);
        ++row_;
        // The counter restarts at 1 after the caption row, and the brought-forward row counts as a
        // line. Under limit 39, a page with that row holds 38 detail lines.
        counter_ = 1;
        const int firstLine = row_;
        // sum_ is 0 on an item's first page, so the brought-forward row appears only on its later
        // pages.
        if (!opt_.edZenyo.isEmpty() && sum_ != 0) {
            Text(row_, kB, opt_.edZenyo);
            sheet_->SetHAlign(Range::Cell(row_, kB), xlsx::HAlign::Center);
            Number(row_, kH, Whole(), FromCur(sum_));
            ++counter_;
            ++row_;
        }
        while (next < item.lines.size() && counter_ <= limit_) WriteLine(item.lines[next++]);

        // The foot row ends the page's full limit of rows.
        if (opt_.pageBreak) row_ = row_ + limit_ - counter_ + 1;
        const int foot = row_;
        const bool last = next >= item.lines.size();
        // The item's own texts win when found and non-empty: moji2 on the last page, moji1 on the
        // others. Otherwise edKei or edJiyo is used.
        const QString& own = last ? item.prh.moji2 : item.prh.moji1;
        Text(foot, kB, item.prh.found && !own.isEmpty() ? own : last ? opt_.edKei : opt_.edJiyo);
        sheet_->SetHAlign(Range::Cell(foot, kB), xlsx::HAlign::Center);
        Number(foot, kH, Whole(), FromCur(sum_));
        if (opt_.keisen) {
            sheet_->BorderAround({foot, kB, foot, kI}, xlsx::Line::Of(1, 2));
            sheet_->SetBorders({foot, kH, foot, kI}, xlsx::Edge::Left, xlsx::Line::Of(1, 1));
        }

        if (!opt_.speed)
            for (int r = headingRow; r <= foot; ++r) sheet_->Merge({r, kB, r, kD});
        for (int r = headingRow; r <= foot; ++r) sheet_->SetRowHeight(r, QStringLiteral("17.25"));
        if (opt_.keisen) {
            sheet_->SetBorders({firstLine, kB, foot - 1, kB}, xlsx::Edge::Left, xlsx::Line::Of(1, 2));
            sheet_->SetBorders({headingRow, kE, foot - 1, kI}, xlsx::Edge::Left, xlsx::Line::Of(1, 1));
            sheet_->SetBorders({firstLine, kI, foot - 1, kI}, xlsx::Edge::Right, xlsx::Line::Of(1, 2));
            // The inner bottom borders need at least two rows between the first line and the foot.
            if (foot - 2 >= firstLine)
                sheet_->SetBorders({firstLine, kB, foot - 2, kI}, xlsx::Edge::Bottom, xlsx::Line::Of(1, 1));
        }
        sheet_->SetVAlign({headingRow, kB, foot, kI}, xlsx::VAlign::Center);
        for (const int col : {kB, kF, kI})
            sheet_->SetNumberFormat({headingRow, col, foot, col}, QStringLiteral("@"));
        if (opt_.pageBreak) {
            // A sheet holds at most the format's manual breaks; the pages
            // after them go on in a new sheet.
            if (sheet_->pageBreakCount() < xlsx::Sheet::kMaxPageBreaks)
                sheet_->AddPageBreak(foot + 2);
            else
                full_ = true;
            ++page_;
        }
        row_ = foot + 3;
        return next;
    }

    xlsx::Workbook& book_;
    const ExcelEstimate& est_;
    const ExcelOptions& opt_;
    xlsx::Sheet* sheet_;
    int row_;
    int limit_;
    int counter_ = kUnderCover;
    int page_ = 1;
    int64_t sum_ = 0;  // fixed point, x 10000
    bool full_ = false;  // the sheet has all the manual breaks it can take
    QString heading_;
};

}  // namespace

void WriteA4Tate(xlsx::Workbook& book, const ExcelEstimate& estimate, const ExcelOptions& options,
                 SheetStart start) {
    A4TateWriter(book, estimate, options, start).Write();
}

}  // namespace nm
