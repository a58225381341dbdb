// The page check: what a customer sees on the pages of a printed document.
// The pages recorded by a page-file run are played on the recording device
// and every text is taken with its box as the device measures it; the
// cells are the print items and labels of the layout the document printed
// with. The checks name every fault with its page and text:
//
//   overlap      no two texts' boxes overlap
//   size         every text prints at 7 points or more
//   cell         no text passes its cell (the item or label it is drawn
//                for, found by band, layout and alignment), none is drawn
//                outside every cell, and a number fits its cell at the
//                cell's own font (fitting may shrink names, not amounts)
//   margin       no text passes the page's margins
//   page number  the pages are numbered 1..N
//   title        the title (print item 000) reads the same on every page
//   name         a row that shows a number shows a name (grouped names
//                the repeat mark)
//   heading      a heading row shows no number but its line number
//   decimals     quantities, prices and amounts (items 027, 029, 030, 045
//                to 048) show no decimals of zeros
//   column       the foot items that carry a column's sums end where the
//                column ends
//   totals       the amounts of each page's rows add up to the page total
//                and to the change of the running total in the foot, the
//                carry row shows the running total of the page before,
//                and the first section's total is the expected one, as
//                is the total in the first page's head
//
// The document's first page is taken to use the first-page layout and
// every other page the following-page layout (documents that begin with
// the estimate's own lines or with summary rows).
#pragma once

#include "layoutfile/layout_form.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace nm::test {

// A text of a recorded page: its box in device pixels of the page, and
// its width as the printer draws it (measured at 600 dpi, in the page's
// pixels): the page is recorded at screen resolution, where whole-pixel
// font sizes and advances make a text up to a tenth wider than on paper.
struct SeenText {
    int left = 0, top = 0, right = 0, bottom = 0;
    QString text;
    double printedWidth = 0;
    int points = 0;  // the font size it is drawn at
};
using SeenPage = QList<SeenText>;

// The pages of a page file written whole (an image file), one metafile
// after the other, read by each metafile's own length.
QList<SeenPage> ReadSeenPages(const QString& pageFile);

// An amount column of the rows and the foot items that carry its sums; an
// item code 0 is none. Only the items the layout has are checked.
struct AmountColumn {
    int detailItem = 30;
    int pageTotalItem = 0;  // the page's sum
    int runningItem = 0;    // the section's sum up to the page
    int finalItem = 0;      // the section's sum, on its last page only
    // The first section's total (the estimate's own lines, the order): on
    // the first page that shows the final item, or the running total before
    // the first new section; unset: not checked.
    std::optional<double> firstSectionTotal;
    // A column the document must show with a foot item carrying its sums; a
    // column that is not required is checked where the layout has it.
    bool required = false;
};

struct PageExpectations {
    QList<AmountColumn> amounts;
    // Rows whose name begins with one of these print an amount that adds to
    // no total (subtotals); the carry row (the layout's rZenM1) neither.
    QStringList uncountedNames;
    // Rows whose name begins with one of these are headings: they show no
    // number but their line number.
    QStringList headingNames;
    // A print item of the first page's head that shows the document's total
    // (the estimate's amount), with that total; 0: not checked.
    int headTotalItem = 0;
    double headTotal = 0;
};

// The faults found, grouped by check ("size", "overlap", "cell", "margin", "page
// number", "title", "name", "heading", "decimals", "column", "totals");
// no key when a check found none.
using PageFaults = std::map<QString, QStringList>;

// `layout`: a form with the layout the document printed with, loaded.
PageFaults CheckPages(const QList<SeenPage>& pages, const TLayoutForm& layout, const PageExpectations& expected);

// The faults as a message: each check's count and its first faults.
QString DescribeFaults(const PageFaults& faults, int perCheck = 12);

}  // namespace nm::test
