// The estimate workbook; see estimate_sheet.h.
#include "app/excel/estimate_sheet.h"

#include "app/calc/calc_support.h"
#include "app/excel/estimate_cover.h"
#include "app/excel/page_setups.h"
#include "app/excel/paper_layouts.h"
#include "common/format_float.h"
#include "common/rounding.h"
#include "platform/errors.h"
#include "platform/workbook/workbook.h"

namespace nm {
namespace {

using xlsx::Range;

// Each format is built on the first call, and every later call gets the same object back.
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

// The smallest font size a text of the breakdown shrinks to.
constexpr double kSmallestText = 6;

// The name with its first half-width low line as a blank.
QString NameShown(const QString& mei, bool hinUB) {
    // Only the first low line changes, and only when hinUB is set: "A_B_C" shows as "A B_C"; a
    // name without a low line comes back unchanged.
    if (!hinUB) return mei;
    QString name = mei;
    const qsizetype at = name.indexOf(QLatin1Char('_'));
    if (at >= 0) name[at] = QLatin1Char(' ');
    return name;
}

// Lays the items out one after another. It keeps the current sheet, the next row and a fixed-point
// running sum across an item's page blocks; the sum restarts with each item, so a block's
// brought-forward and foot rows show the item's total up to that block.
class BreakdownWriter {
public:
    // The writer starts on the book's last sheet. When the layout has no head on every page, the
    // first block follows the cover directly and keeps start.lineLimit, since only WritePageHead
    // switches to the later limit.
    BreakdownWriter(xlsx::Workbook& book, const PaperLayout& layout, const ExcelEstimate& estimate,
                    const ExcelOptions& options, SheetStart start)
        : book_(book), paper_(layout), lay_(layout.breakdown), est_(estimate), opt_(options),
          sheet_(&book.sheet(book.sheetCount() - 1)), row_(start.row), limit_(start.lineLimit),
          underCover_(!lay_.headOnEveryPage) {}

    void Write() {
        for (const ExcelItem& item : est_.items) {
            sum_ = 0;
            // With a sheet per item, every item from kouNo 1 on opens a sheet of its own, while
            // item 0 stays on the current sheet.
            if (opt_.sheetPerItem && item.kouNo >= 1) NewSheet();
            // Item 0, which no line calls, keeps the heading before it.
            if (item.kouNo != 0) heading_ = item.heading;
            // Each block returns the index after its last line, so an item with no lines writes no
            // block at all.
            size_t next = 0;
            while (next < item.lines.size()) next = WritePageBlock(item, next);
        }
    }

private:
    // Row 1 is left for the page number, which WritePageHead writes one row above row_; clearing
    // underCover_ gives the new sheet's first block a page head.
    void NewSheet() {
        sheet_ = &book_.AddSheet();
        SetupPaperSheet(*sheet_, paper_);
        row_ = 2;
        underCover_ = false;
        full_ = false;
    }
    void Text(int row, int col, const QString& text) { sheet_->SetText(Range::Cell(row, col), text); }
    void Number(int row, int col, const NumberFormat& format, double value) {
        sheet_->SetNumberText(Range::Cell(row, col), format.Format(value));
    }
    // An int64 overflow of the running sum throws instead of wrapping.
    void AddToSum(double amount) {
        if (__builtin_add_overflow(sum_, Cur(amount), &sum_)) throw Error(kMsgCalcOverflow);
    }
    Range Columns(int top, int bottom) const { return {top, kColB, bottom, lay_.lastColumn}; }
    // The last column of the inner rules: the remarks column where the
    // remarks are merged to the right of it, else the last column.
    int RuledRight() const { return lay_.remarksMergeRight ? lay_.remarks : lay_.lastColumn; }

    // Every text of a block's rows within the area it stands in, whole and
    // not below the smallest size: names and remarks of full length no
    // longer run over the cells beside them, nor past the table's right
    // edge, which would make the print's fit to one page wide shrink the
    // whole page. Run once the block's merges, heights and sizes are set.
    void FitTexts(int headingRow, int foot) {
        // The fitted areas match WritePageBlock's merges: column B reaches nameMergeRight (only D
        // on a foot merged alone), and the remarks column reaches remarksMergeRight except on such
        // a foot; every other cell is fitted alone.
        for (int r = headingRow; r <= foot; ++r) {
            const bool footAlone = r == foot && lay_.footMergedAlone;
            for (int col = kColB; col <= lay_.lastColumn; ++col) {
                xlsx::Range area = Range::Cell(r, col);
                if (col == kColB) area.right = footAlone ? kColD : lay_.nameMergeRight;
                if (col == lay_.remarks && lay_.remarksMergeRight && !footAlone) area.right = lay_.remarksMergeRight;
                sheet_->FitText(area, kSmallestText);
            }
        }
    }

    // The title is edHyodai for hyodai 0, the estimate's title for 1, the item's hyoM for 2, else
    // the default. The heading lies titleToHeading rows below it, and every block after a page
    // head takes laterLineLimit.
    void WritePageHead(const ExcelItem& item) {
        if (opt_.pageBreak) {
            Text(row_ - 1, lay_.lastColumn, QStringLiteral("P. %1").arg(page_));
            sheet_->SetHAlign(Range::Cell(row_ - 1, lay_.lastColumn), xlsx::HAlign::Right);
        }
        QString title = QStringLiteral("内訳明細書");
        if (opt_.hyodai == 0) title = opt_.edHyodai;
        else if (opt_.hyodai == 1) title = est_.hyodai;
        else if (opt_.hyodai == 2) title = item.prh.hyoM;
        const Range titleCell = Range::Cell(row_, lay_.titleColumn);
        sheet_->SetText(titleCell, title);
        sheet_->SetFontSize(titleCell, lay_.titleSize);
        sheet_->SetRowHeight(row_, QLatin1String(lay_.titleHeight));
        if (!opt_.speed) sheet_->Merge({row_, lay_.titleMergeLeft, row_, lay_.titleMergeRight});
        sheet_->SetHAlign(titleCell, xlsx::HAlign::Center);
        row_ += lay_.titleToHeading;
        Text(row_, kColB, heading_);
        if (!opt_.speed) sheet_->Merge({row_, kColB, row_, kColC});
        row_ += 1;
        limit_ = lay_.laterLineLimit;
    }

    // With splitName the text before the first low line goes to column B and the rest to column D,
    // so "Pipe_20A" gives "Pipe" and "20A".
    void WriteName(const QString& mei) {
        const qsizetype at = lay_.splitName ? mei.indexOf(QLatin1Char('_')) : -1;
        if (at < 0) {
            Text(row_, kColB, lay_.splitName ? mei : NameShown(mei, opt_.hinUB));
            return;
        }
        Text(row_, kColB, mei.left(at));
        Text(row_, kColD, mei.mid(at + 1));
    }

    void WriteLine(const ExcelLine& line) {
        WriteName(line.mei);
        // Lines of kind 8 and above show only their name but still take a row.
        if (line.gyoKu < 8) {
            // Tax mode 3 shows and sums the amounts and unit prices with tax.
            const bool withTax = est_.zSyori == 3;
            const double amount = withTax ? line.souKin : line.kin;
            Number(row_, lay_.amount, Whole(), amount);
            if (lay_.remarks) Text(row_, lay_.remarks, line.bikou);
            if (line.gyoKu != 4 && line.gyoKu != 5) {
                Number(row_, lay_.quantity, Quantity(), line.mSu);
                Text(row_, lay_.unit, line.tani);
                // A lump sum (siki set, quantity 1, unit 式) leaves the unit price blank.
                const bool lumpSum = opt_.siki && line.mSu == 1 &&
                                     line.tani.trimmed() == QStringLiteral("式");
                if (!lumpSum) Number(row_, lay_.price, Price(), withTax ? line.souTan : line.mTan);
            }
            // Kinds 5 and 6 are shown but left out of the item's sum.
            if (line.gyoKu != 5 && line.gyoKu != 6) AddToSum(amount);
            // Kind 7 overwrites the price and amount cells with its texts after its amount has
            // gone into the sum.
            if (line.gyoKu == 7) {
                Text(row_, lay_.price, line.tanStr);
                Text(row_, lay_.amount, line.kinStr);
            }
        }
        ++row_;
        // Lines count toward the limit only with page breaks, so without them one block takes all
        // of an item's lines.
        if (opt_.pageBreak) ++counter_;
    }

    // One page block from line `next` on; the index of the line after it.
    size_t WritePageBlock(const ExcelItem& item, size_t next) {
        // A sheet filled with breaks by the previous block hands this block a new sheet.
        if (full_) NewSheet();
        if (!underCover_) WritePageHead(item);
        underCover_ = false;
        const int headingRow = row_;
        WriteMeisaiTitle(*sheet_, row_, paper_.paper, item.prh.captions, opt_.speed, opt_.keisen);
        if (lay_.headingRowSize > 0) sheet_->SetFontSize(Columns(row_, row_), lay_.headingRowSize);
        ++row_;
        counter_ = 1;
        const int firstLine = row_;
        // The brought-forward row appears only once an earlier block of the item left a sum other
        // than zero, and it uses one count of the page.
        if (!opt_.edZenyo.isEmpty() && sum_ != 0) {
            Text(row_, kColB, opt_.edZenyo);
            sheet_->SetHAlign(Range::Cell(row_, kColB), xlsx::HAlign::Center);
            Number(row_, lay_.amount, Whole(), FromCur(sum_));
            ++counter_;
            ++row_;
        }
        while (next < item.lines.size() && counter_ <= limit_) WriteLine(item.lines[next++]);

        // The foot row ends the page's full limit of rows.
        if (opt_.pageBreak) row_ = row_ + limit_ - counter_ + 1;
        // With page breaks the foot always lies limit_ rows below the first line row: firstLine
        // 22, limit 24 and 10 rows written (counter_ 11) give 32 + 24 - 11 + 1 = 46.
        const int foot = row_;
        const bool last = next >= item.lines.size();
        const QString& own = last ? item.prh.moji2 : item.prh.moji1;
        if (lay_.footMergedAlone && !opt_.speed) sheet_->Merge({foot, kColB, foot, kColD});
        // The item's own PRH text wins when found and not empty; otherwise edKei ends the last
        // block and edJiyo the others.
        Text(foot, kColB, item.prh.found && !own.isEmpty() ? own : last ? opt_.edKei : opt_.edJiyo);
        sheet_->SetHAlign(Range::Cell(foot, kColB), xlsx::HAlign::Center);
        if (lay_.footTextSize > 0) sheet_->SetFontSize(Range::Cell(foot, kColB), lay_.footTextSize);
        Number(foot, lay_.amount, Whole(), FromCur(sum_));
        if (lay_.footSumSize > 0) sheet_->SetFontSize(Range::Cell(foot, lay_.amount), lay_.footSumSize);
        const int lastCol = lay_.lastColumn;
        if (opt_.keisen) {
            sheet_->BorderAround(Columns(foot, foot), xlsx::Line::Of(1, 2));
            sheet_->SetBorders({foot, lay_.amount, foot, RuledRight()}, xlsx::Edge::Left, xlsx::Line::Of(1, 1));
        }

        if (!opt_.speed) {
            // A foot merged alone already spans B to D, so the name merges stop above it.
            const int lastMerged = lay_.footMergedAlone ? foot - 1 : foot;
            for (int r = headingRow; r <= lastMerged; ++r) {
                sheet_->Merge({r, kColB, r, lay_.nameMergeRight});
                if (lay_.remarksMergeRight) sheet_->Merge({r, lay_.remarks, r, lay_.remarksMergeRight});
            }
        }
        for (int r = headingRow; r <= foot + lay_.heightBelowFoot; ++r)
            sheet_->SetRowHeight(r, QLatin1String(lay_.rowHeight));
        if (lay_.lineRowsSize > 0 && foot - 1 >= firstLine)
            sheet_->SetFontSize(Columns(firstLine, foot - 1), lay_.lineRowsSize);
        if (opt_.keisen) {
            sheet_->SetBorders({firstLine, kColB, foot - 1, kColB}, xlsx::Edge::Left, xlsx::Line::Of(1, 2));
            sheet_->SetBorders({headingRow, lay_.hairFromColumn, foot - 1, RuledRight()}, xlsx::Edge::Left,
                               xlsx::Line::Of(1, 1));
            sheet_->SetBorders({firstLine, lastCol, foot - 1, lastCol}, xlsx::Edge::Right, xlsx::Line::Of(1, 2));
            // Inner bottom rules stop above the last line row, whose lower edge is the foot's
            // frame.
            if (foot - 2 >= firstLine)
                sheet_->SetBorders(Columns(firstLine, foot - 2), xlsx::Edge::Bottom, xlsx::Line::Of(1, 1));
        }
        sheet_->SetVAlign(Columns(headingRow, foot), xlsx::VAlign::Center);
        for (const int col : lay_.textColumns)
            sheet_->SetNumberFormat({headingRow, col, foot, col}, QStringLiteral("@"));
        FitTexts(headingRow, foot);
        if (opt_.pageBreak) {
            // A sheet holds at most the format's manual breaks; the pages
            // after them go on in a new sheet.
            if (sheet_->pageBreakCount() < xlsx::Sheet::kMaxPageBreaks)
                sheet_->AddPageBreak(foot + 2);
            else
                full_ = true;
            // The next page head shows the following number.
            ++page_;
        }
        // The next block starts three rows below the foot; the row above it can take the next page
        // number.
        row_ = foot + 3;
        return next;
    }

    xlsx::Workbook& book_;
    const PaperLayout& paper_;
    const BreakdownLayout& lay_;
    const ExcelEstimate& est_;
    const ExcelOptions& opt_;
    xlsx::Sheet* sheet_;
    int row_;
    // Rows a block may fill: start.lineLimit under the cover, laterLineLimit after each page head.
    int limit_;
    // The next row's place in the block, 1 at the first line row; lines are written while it is at
    // most limit_.
    int counter_ = 1;
    bool underCover_;  // the page block goes on under the cover, without a page head
    int page_ = 1;
    int64_t sum_ = 0;  // fixed point, x 10000
    bool full_ = false;  // the sheet has all the manual breaks it can take
    // The heading of the latest item other than item 0, shown in each page head.
    QString heading_;
};

}  // namespace

// A fresh writer per call, so no sheet, row or sum carries over between calls.
void WriteBreakdown(xlsx::Workbook& book, const PaperLayout& layout, const ExcelEstimate& estimate,
                    const ExcelOptions& options, SheetStart start) {
    BreakdownWriter(book, layout, estimate, options, start).Write();
}

// The cover's answer places the breakdown, and the writer starts on the book's last sheet, which
// is the sheet just added here.
void WriteEstimateWorkbook(xlsx::Workbook& book, const ExcelEstimate& estimate, const CoverData& cover,
                           const ExcelOptions& options) {
    const PaperLayout& layout = PaperLayoutOf(options.paper);
    xlsx::Sheet& first = book.AddSheet();
    SetupPaperSheet(first, layout);
    WriteBreakdown(book, layout, estimate, options, WriteCover(first, layout, cover, options));
}

}  // namespace nm
