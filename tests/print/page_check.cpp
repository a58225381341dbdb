// The page check over the recorded pages of a document (see page_check.h).
#include "page_check.h"

#include "device/emf_player.h"
#include "device/paper_sizes.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/layout_font.h"
#include "layoutobjects/print_drawing.h"
#include "layoutobjects/screen_units.h"
#include "print/page_file.h"
#include "support/primitive_log.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace nm::test {

namespace {

// The recording device that keeps each visible text with its box: the
// part of the text's box inside the clip rectangle, nothing of a text the
// clip hides. Lines, fills and pictures are not kept.
class SeenDevice : public PrimitiveLog {
public:
    // Records at the screen resolution, so every box is in the pixels that PxToMm converts back to
    // millimetres.
    SeenDevice() : PrimitiveLog(kScreenPixelsPerInch) {}

    // Only texts matter to the checks, so other drawing is discarded rather than logged.
    void DrawLine(int, int, int, int) override {}
    void FillRect(const DeviceRect&) override {}
    void Ellipse(const DeviceRect&) override {}
    void StretchDraw(const DeviceRect&, const QImage&) override {}
    // A clip stays in force for every following text until ResetClip clears it.
    void SetClipRect(const DeviceRect& r) override { clip_ = r; }
    void ResetClip() override { clip_.reset(); }

    SeenPage texts;

protected:
    // The box spans the measured width and one line height from the drawing point. Texts of spaces
    // only are skipped so they take part in no check.
    void DrawTextLine(int x, int y, const QString& text) override {
        if (text.trimmed().isEmpty()) return;
        SeenText t{x, y, x + MeasureTextWidth(text), y + MeasureLineHeight(), text};
        t.printedWidth = PrintedWidth(text);
        t.points = FontSize();
        // Clipping trims the box to the clip rectangle but leaves printedWidth as measured for the
        // whole text.
        if (clip_) {
            t.left = std::max(t.left, clip_->left);
            t.top = std::max(t.top, clip_->top);
            t.right = std::min(t.right, clip_->right);
            t.bottom = std::min(t.bottom, clip_->bottom);
            // A text the clip hides entirely is not recorded.
            if (t.left >= t.right || t.top >= t.bottom) return;
        }
        texts << t;
    }

private:
    // The width at the printer's resolution, in this device's pixels.
    double PrintedWidth(const QString& text) {
        // The 600 dpi log is made on first use and takes the current font, size and character
        // spacing. The spacing is scaled from this device's pixels to the printer's by integer
        // division, which drops a fraction of a printer pixel. The printer's width is then scaled
        // back to this device.
        constexpr int kPrinterDpi = 600;
        if (!printer_) printer_ = std::make_unique<PrimitiveLog>(kPrinterDpi);
        printer_->SetFont(Font());
        printer_->SetFontSize(FontSize());
        printer_->SetCharacterExtra(CharacterExtra() * kPrinterDpi / LogPixelsX());
        return printer_->TextWidth(text) * double(LogPixelsX()) / kPrinterDpi;
    }

    // Empty while no clip is set, and DrawTextLine then keeps the whole box.
    std::optional<DeviceRect> clip_;
    std::unique_ptr<PrimitiveLog> printer_;
};

// The smallest text a customer reads without effort.
constexpr int kSmallestPoints = 7;

// Converts screen pixels to millimetres at 25.4 mm per inch.
double PxToMm(int px) { return px * 25.4 / kScreenPixelsPerInch; }

// A cell of the layout: a print item ('K') or a label ('L') of a band and
// layout, its horizontal extent on the page.
struct LayoutCell {
    // The object name as given. The band comes from its fourth character, the layout from the
    // fifth and, for a print item, the item from the next three.
    QString name;
    int band = 0, layout = 0, item = 0;
    bool printItem = false;
    TAlignment alignment = taLeftJustify;
    int left = 0, right = 0;
    LayoutFont font;
    int extra = 0;  // character spacing
};

// Collects every KPr and LPr label that is a direct child of NMBand1 or NMBand2. Each is placed
// with PlaceItemText on a scratch device at the page's rounded left margin, so left and right are
// page positions in screen pixels, comparable with the recorded texts. The band comes from the
// name, not from the widget: LPr31001 in NMBand2 is a band 3 cell.
QList<LayoutCell> Cells(const TLayoutForm& form) {
    QList<LayoutCell> cells;
    SeenDevice scratch;
    const int leftOffset = RoundHalfAway(form.Page.Qr0_Page_LeftMargin);
    for (QWidget* band : {form.NMBand1, form.NMBand2}) {
        for (QObject* child : band->children()) {
            auto* label = dynamic_cast<TNMLabelEx*>(child);
            if (!label) continue;
            const QString name = label->objectName();
            if (!name.startsWith(QLatin1String("KPr")) && !name.startsWith(QLatin1String("LPr"))) continue;
            const ItemTextPlace place = PlaceItemText(scratch, *label, label->Font(), 0, 0, leftOffset);
            LayoutCell c;
            c.name = name;
            // KPr21030 gives band 2, layout 1, item 30. A companion KPr21030C reads the same item,
            // since mid(5, 3) stops before the suffix. Characters that are not digits give 0.
            c.band = name.mid(3, 1).toInt();
            c.layout = name.mid(4, 1).toInt();
            c.printItem = name.startsWith(QLatin1Char('K'));
            c.item = c.printItem ? name.mid(5, 3).toInt() : 0;
            c.alignment = label->Alignment();
            c.left = place.rect.left;
            c.right = place.rect.right;
            c.font = label->Font();
            c.extra = place.extra;
            cells << c;
        }
    }
    return cells;
}

// Whether the text is drawn for the cell: it stands at the cell's edge or
// centre as the cell aligns it (one pixel of rounding either way).
bool Anchored(const SeenText& t, const LayoutCell& c) {
    // Comparing the sums of the edges doubles the distance, so the tolerance 2 on sums means one
    // pixel between the centres.
    switch (c.alignment) {
    case taRightJustify:
        return std::abs(t.right - c.right) <= 1;
    case taCenter:
        return std::abs((t.left + t.right) - (c.left + c.right)) <= 2;
    default:
        return std::abs(t.left - c.left) <= 1;
    }
}

// A printed amount as a number: separators and the yen sign dropped;
// nothing for a text that is no number.
std::optional<double> PrintedAmount(const QString& text) {
    // Strips commas, the fullwidth and plain yen signs and backslashes, then accepts only an
    // optional minus, digits and an optional decimal part. So 1,200 gives 1200 and 1.000 gives 1,
    // while +5, 1e3 or an empty text give nothing.
    QString s = text;
    s.remove(QLatin1Char(',')).remove(QChar(0xFFE5)).remove(QChar(0x00A5)).remove(QLatin1Char('\\'));
    s = s.trimmed();
    static const QRegularExpression number(QStringLiteral(R"(^-?\d+(\.\d+)?$)"));
    if (!number.match(s).hasMatch()) return std::nullopt;
    return s.toDouble();
}

// Whole numbers for messages; a fraction is rounded, not cut off.
QString MoneyText(double v) { return QString::number(v, 'f', 0); }

// Where the bands of a page lie, in 0.1 mm from the paper's top.
struct PageBands {
    // Layout in force on the page. rowHeight starts at 1 so a slot can always be computed.
    int layout = 1;
    double rowsTop = 0, rowHeight = 1, rowsEnd = 0;
    int headDigit = 1, columnHeadDigit = 1, detailDigit = 1, footDigit = 1;
};

// The first page takes layout 1 and every later page layout 2. The rows begin under the top
// margin, head height and PgCHeight. Row height is PgDHeight of the detail digit, at least 1 so
// the slot division stays finite. With top 100, head 200, PgCHeight 0, height 50 and 20 rows, the
// rows span 300 to 1300.
PageBands BandsOf(const TLayoutForm& form, int pageIndex) {
    const TPageModel& p = form.Page;
    PageBands b;
    b.layout = pageIndex == 0 ? 1 : 2;
    const int L = b.layout;
    b.headDigit = p.PgHeadNo[L];
    b.columnHeadDigit = p.PgGHeadNo[L];
    b.detailDigit = p.PgDetailNo[L];
    b.footDigit = p.PgFootNo[L];
    b.rowsTop = p.Qr0_Page_TopMargin + p.PgHHeight[L] + p.PgCHeight[L];
    b.rowHeight = std::max(1, p.PgDHeight[b.detailDigit]);
    b.rowsEnd = b.rowsTop + p.PgGyo[L] * b.rowHeight;
    return b;
}

// Where a text falls by its top: above the rows, within them or below them.
enum Region { kHead, kRow, kFoot };

// Points into the SeenPage it was placed from, so a list of these must not outlive that page.
struct PlacedOnPage {
    const SeenText* text;
    Region region;
    int row;                  // the row slot of a text in the rows
    const LayoutCell* cell;   // the cell it is drawn for, or null
    double left, right;       // the box as printed, aligned in its cell as drawn
};

// Checks recorded pages against one layout form and its expectations. The cells are read from the
// form once, and each page is placed band by band and checked on its own. Then the amount columns
// are followed across pages and the head total is read from page 1. Faults gather by check name
// until Run returns them.
class Checker {
public:
    // cells_ is declared after form_ and expected_, so Cells reads a bound form here. The
    // expectations are held by reference and must outlive the checker.
    Checker(const TLayoutForm& form, const PageExpectations& expected) : form_(form), expected_(expected), cells_(Cells(form)) {}

    // The printed width of a text at its cell's own font, before any
    // fitting, in the page's pixels.
    double LayoutFontWidth(const LayoutCell& cell, const QString& text) {
        // PrintedWidth uses the font the text was drawn with, but this measures at the cell's
        // layout font and spacing. A text drawn smaller to fit therefore still counts at its full
        // width.
        SelectLayoutFont(printer_, cell.font);
        printer_.SetCharacterExtra(cell.extra * printer_.LogPixelsX() / kScreenPixelsPerInch);
        return printer_.TextWidth(text) * double(kScreenPixelsPerInch) / printer_.LogPixelsX();
    }

    // Pages are checked in order, which sets the page 1 title before later pages compare with it.
    // The head total is checked only when band 1 of the layout holds its item.
    PageFaults Run(const QList<SeenPage>& pages) {
        for (int p = 0; p < pages.size(); ++p) CheckPage(p, pages[p]);
        for (const AmountColumn& column : expected_.amounts) CheckTotals(pages, column);
        if (expected_.headTotalItem && !pages.isEmpty() && LayoutHas(1, expected_.headTotalItem)) CheckHeadTotal(pages[0]);
        return faults_;
    }

private:
    // Messages count pages from 1.
    void Fault(const QString& check, int page, const QString& what) {
        faults_[check] << QStringLiteral("page %1: %2").arg(page + 1).arg(what);
    }

    QList<PlacedOnPage> Place(int pageIndex, const SeenPage& page) const {
        const PageBands b = BandsOf(form_, pageIndex);
        QList<PlacedOnPage> placed;
        for (const SeenText& t : page) {
            // Tops are turned into 0.1 mm so they compare with the bands. Each region bound allows
            // 0.1 mm of slack for rounding.
            const double y = PxToMm(t.top) * 10;
            PlacedOnPage at{&t, kHead, -1, nullptr, double(t.left), t.left + t.printedWidth};
            if (y >= b.rowsEnd - 1) at.region = kFoot;
            else if (y >= b.rowsTop - 1) {
                at.region = kRow;
                // The slot counts from the first row with the same slack. With rows from 300 at
                // 50, a text at 349 is in slot 1 and one at 348 in slot 0.
                at.row = int((y - b.rowsTop + 1) / b.rowHeight);
            }
            const LayoutCell* best = nullptr;
            for (const LayoutCell& c : cells_) {
                // The head holds band 1 cells of the head digit and band 4 cells of the column
                // head digit. The rows hold band 2 and the foot band 3, each of the layout in
                // force.
                const bool bandOk = at.region == kHead   ? (c.band == 1 && c.layout == b.headDigit) ||
                                                             (c.band == 4 && c.layout == b.columnHeadDigit)
                                    : at.region == kRow ? c.band == 2 && c.layout == b.detailDigit
                                                        : c.band == 3 && c.layout == b.footDigit;
                if (!bandOk || !Anchored(t, c)) continue;
                // Of several anchored cells the widest wins, so a text is measured against the
                // most room it may have.
                if (!best || c.right - c.left > best->right - best->left) best = &c;
            }
            at.cell = best;
            // The printed box keeps the anchored edge or centre and takes the printer's width. A
            // left-aligned text, or one with no cell, keeps its left edge.
            if (best && best->alignment == taRightJustify) {
                at.right = t.right;
                at.left = t.right - t.printedWidth;
            } else if (best && best->alignment == taCenter) {
                at.left = (t.left + t.right - t.printedWidth) / 2;
                at.right = at.left + t.printedWidth;
            }
            placed << at;
        }
        return placed;
    }

    // Checks one page: each text against its cell, font size and margins, then overlaps, page
    // number, decimals, names in rows and the title.
    void CheckPage(int p, const SeenPage& page) {
        const QList<PlacedOnPage> placed = Place(p, page);
        // Cells and margins.
        const TPageModel& m = form_.Page;
        // Paper size comes from the layout, or A4 in millimetres when none is found, turned to
        // match Landscape. Margins are held in 0.1 mm.
        const auto size = PageSizeForPaper(m.Qr0_Page_PaperSize, m.Qr0_Page_Width, m.Qr0_Page_Length);
        QSizeF mm = size ? size->size(QPageSize::Millimeter) : QSizeF(210, 297);
        if (m.Landscape != (mm.width() > mm.height())) mm.transpose();
        const double left = m.Qr0_Page_LeftMargin / 10.0, top = m.Qr0_Page_TopMargin / 10.0;
        const double right = mm.width() - m.Qr0_Page_RightMargin / 10.0;
        const double bottom = mm.height() - m.Qr0_Page_BottomMargin / 10.0;
        for (const PlacedOnPage& at : placed) {
            const SeenText& t = *at.text;
            const QString where = QStringLiteral("\"%1\" at %2,%3 mm").arg(t.text).arg(PxToMm(t.left), 0, 'f', 1).arg(PxToMm(t.top), 0, 'f', 1);
            const double width = at.right - at.left;
            const auto cellWidth = [&] { return double(at.cell->right - at.cell->left); };
            const auto mm = [](double px) { return QString::number(px * 25.4 / kScreenPixelsPerInch, 'f', 1); };
            // Only the first cell fault of a text is reported: no cell, wider than its cell, or a
            // number too wide at the layout font.
            if (!at.cell) {
                Fault(QStringLiteral("cell"), p, where + QStringLiteral(" is drawn outside every cell"));
            } else if (width > cellWidth() + 1) {
                Fault(QStringLiteral("cell"), p,
                      QStringLiteral("%1 (%2 mm wide) passes its cell %3 (%4 mm)")
                          .arg(where, mm(width), at.cell->name, mm(cellWidth())));
            } else if (PrintedAmount(t.text) && LayoutFontWidth(*at.cell, t.text) > cellWidth() + 1) {
                // A number fits its column at the layout's font; fitting is for names.
                Fault(QStringLiteral("cell"), p,
                      QStringLiteral("%1 needs %2 mm at the font of its cell %3 (%4 mm)")
                          .arg(where, mm(LayoutFontWidth(*at.cell, t.text)), at.cell->name, mm(cellWidth())));
            }
            if (t.points < kSmallestPoints)
                Fault(QStringLiteral("size"), p, QStringLiteral("%1 prints at %2 points").arg(where).arg(t.points));
            // Margins allow 0.3 mm. The right edge rounds up, so even a fraction of a pixel beyond
            // it counts.
            const double tol = 0.3;
            if (PxToMm(int(at.left)) < left - tol || PxToMm(int(std::ceil(at.right))) > right + tol ||
                PxToMm(t.top) < top - tol || PxToMm(t.bottom) > bottom + tol)
                Fault(QStringLiteral("margin"), p, where + QStringLiteral(" passes the page margin"));
        }
        // Overlaps of the printed boxes, one pixel smaller on every side for rounding.
        QList<const PlacedOnPage*> byTop;
        // Sorted by top, the inner loop stops at the first text starting at or below the current
        // bottom less a pixel, so only vertically close pairs are compared. Both boxes lose a
        // pixel on each side before the test.
        for (const PlacedOnPage& at : placed) byTop << &at;
        std::sort(byTop.begin(), byTop.end(), [](auto* a, auto* b) { return a->text->top < b->text->top; });
        for (int i = 0; i < byTop.size(); ++i)
            for (int j = i + 1; j < byTop.size() && byTop[j]->text->top < byTop[i]->text->bottom - 1; ++j) {
                const PlacedOnPage &a = *byTop[i], &b = *byTop[j];
                if (a.left < b.right - 1 && b.left < a.right - 1 && b.text->top + 1 < a.text->bottom - 1)
                    Fault(QStringLiteral("overlap"), p,
                          QStringLiteral("\"%1\" and \"%2\" overlap at %3,%4 mm")
                              .arg(a.text->text, b.text->text)
                              .arg(PxToMm(int(std::max(a.left, b.left))), 0, 'f', 1)
                              .arg(PxToMm(b.text->top), 0, 'f', 1));
            }
        // The page number.
        std::optional<int> number;
        // The page number is the first run of digits in head band 1 print item 2. If several texts
        // match, the last one read counts, and it must equal the page's position counted from 1.
        for (const PlacedOnPage& at : placed) {
            if (at.region != kHead || !at.cell || at.cell->band != 1 || at.cell->item != 2 || !at.cell->printItem)
                continue;
            const auto n = QRegularExpression(QStringLiteral(R"(\d+)")).match(at.text->text);
            if (n.hasMatch()) number = n.captured().toInt();
        }
        if (!number) Fault(QStringLiteral("page number"), p, QStringLiteral("no page number"));
        else if (*number != p + 1)
            Fault(QStringLiteral("page number"), p, QStringLiteral("numbered %1").arg(*number));
        // Quantities, prices and amounts show no decimals of zeros ("1.000",
        // "1,075,000.0"): the layouts print whole numbers whole.
        static const QRegularExpression zeroDecimals(QStringLiteral(R"(\.0+$)"));
        for (const PlacedOnPage& at : placed) {
            // Only these print items are checked, and never in the head. The pattern matches a
            // point followed by zeros alone, so 1.000 fails while 1.50 and 10 pass.
            static const int kNumberItems[] = {27, 29, 30, 45, 46, 47, 48};
            if (at.region == kHead || !at.cell || !at.cell->printItem ||
                std::find(std::begin(kNumberItems), std::end(kNumberItems), at.cell->item) == std::end(kNumberItems))
                continue;
            if (PrintedAmount(at.text->text) && zeroDecimals.match(at.text->text).hasMatch())
                Fault(QStringLiteral("decimals"), p, QStringLiteral("\"%1\" (%2) shows decimals of zeros").arg(at.text->text, at.cell->name));
        }
        // Rows: a name beside every number but the line number (a grouped
        // name shows the repeat mark); heading rows show nothing but that.
        std::map<int, QString> names;
        // Names by row slot from print item 26; the last text in a slot wins.
        for (const PlacedOnPage& at : placed)
            if (at.region == kRow && at.cell && at.cell->printItem && at.cell->item == 26) names[at.row] = at.text->text;
        const bool layoutHasNames = LayoutHas(2, 26);
        std::set<int> nameless;
        for (const PlacedOnPage& at : placed) {
            // When the layout's rows hold item 26, every numeric text in a row slot needs a name
            // in its slot, except items 24 and 68. The set reports a nameless slot once, however
            // many numbers it shows.
            if (at.region != kRow || !PrintedAmount(at.text->text)) continue;
            if (at.cell && at.cell->printItem && (at.cell->item == 24 || at.cell->item == 68)) continue;
            if (!names.count(at.row)) {
                if (layoutHasNames && nameless.insert(at.row).second)
                    Fault(QStringLiteral("name"), p, QStringLiteral("row %1 shows \"%2\" without a name").arg(at.row + 1).arg(at.text->text));
                continue;
            }
            // A name beginning with any heading prefix from the expectations may show no number at
            // all.
            const QString& name = names.at(at.row);
            if (std::any_of(expected_.headingNames.begin(), expected_.headingNames.end(),
                            [&](const QString& prefix) { return name.startsWith(prefix); }))
                Fault(QStringLiteral("heading"), p, QStringLiteral("the heading \"%1\" shows \"%2\"").arg(name, at.text->text));
        }
        // The title (print item 000 of the head) reads as on the first page.
        for (const PlacedOnPage& at : placed) {
            // The title is head band 1 print item 0. If page 1 has none, firstTitle_ stays empty
            // and any title on a later page is reported.
            if (at.region != kHead || !at.cell || at.cell->band != 1 || at.cell->item != 0 || !at.cell->printItem)
                continue;
            if (p == 0) firstTitle_ = at.text->text;
            else if (at.text->text != firstTitle_)
                Fault(QStringLiteral("title"), p, QStringLiteral("titled \"%1\", page 1 \"%2\"").arg(at.text->text, firstTitle_));
        }
    }

    // The value shown in an item of the foot, or nothing.
    static std::optional<double> FootValue(const QList<PlacedOnPage>& placed, int item, bool* shown) {
        // Returns the first foot text of the item. shown is set even when that text is not a
        // number, so the caller can tell a missing item from an unreadable one.
        for (const PlacedOnPage& at : placed)
            if (at.region == kFoot && at.cell && at.cell->printItem && at.cell->item == item) {
                *shown = true;
                return PrintedAmount(at.text->text);
            }
        *shown = false;
        return std::nullopt;
    }

    // Looks at page 1 only and stops at the first text of the item, which must read within 0.5 of
    // headTotal.
    void CheckHeadTotal(const SeenPage& page) {
        for (const PlacedOnPage& at : Place(0, page)) {
            if (at.region != kHead || !at.cell || !at.cell->printItem || at.cell->band != 1 ||
                at.cell->item != expected_.headTotalItem)
                continue;
            const auto value = PrintedAmount(at.text->text);
            if (!value || std::abs(*value - expected_.headTotal) > 0.5)
                Fault(QStringLiteral("totals"), 0, QStringLiteral("the head shows \"%1\" (item %2) for the total %3")
                                                        .arg(at.text->text).arg(expected_.headTotalItem).arg(MoneyText(expected_.headTotal)));
            return;
        }
        Fault(QStringLiteral("totals"), 0, QStringLiteral("the head shows no total (item %1)").arg(expected_.headTotalItem));
    }

    // True when a print item with this band and item number is in the layout, whatever its layout
    // digit.
    bool LayoutHas(int band, int item) const {
        return std::any_of(cells_.begin(), cells_.end(),
                           [&](const LayoutCell& c) { return c.printItem && c.band == band && c.item == item; });
    }

    // Follows one amount column across pages. It checks the foot's page, running and final totals
    // against the row amounts, the carry row against the page before, and the first section's
    // total against its expected value.
    void CheckTotals(const QList<SeenPage>& pages, AmountColumn column) {
        const QString check = QStringLiteral("totals");
        // Kept before the foot items missing from band 3 are zeroed, so the message names the
        // items asked for. The column is a copy, so zeroing leaves expected_ untouched.
        const int footItems[] = {column.pageTotalItem, column.runningItem, column.finalItem};
        for (int* item : {&column.pageTotalItem, &column.runningItem, &column.finalItem})
            if (*item && !LayoutHas(3, *item)) *item = 0;
        // With no detail item in the rows, or no foot item left, nothing can be summed. A required
        // column reports that and lists its non-zero items: 0, 45, 0 lists 45.
        if (!LayoutHas(2, column.detailItem) || (!column.pageTotalItem && !column.runningItem && !column.finalItem)) {
            if (column.required)
                Fault(check, 0, QStringLiteral("the layout has not the amounts %1 in its rows with %2 in its foot")
                                    .arg(column.detailItem)
                                    .arg(QStringList({QString::number(footItems[0]), QString::number(footItems[1]),
                                                      QString::number(footItems[2])})
                                             .filter(QRegularExpression(QStringLiteral("[1-9]")))
                                             .join(QStringLiteral(", "))));
            return;
        }
        // The foot's sums stand under their column, right edge on right edge.
        for (int item : {column.pageTotalItem, column.runningItem, column.finalItem}) {
            if (!item) continue;
            for (const LayoutCell& foot : cells_) {
                if (!foot.printItem || foot.band != 3 || foot.item != item) continue;
                for (const LayoutCell& detail : cells_) {
                    // Companions ("KPr21030C") share their item's frame.
                    if (!detail.printItem || detail.band != 2 || detail.item != column.detailItem ||
                        detail.name.size() != foot.name.size() ||
                        detail.layout != foot.layout || std::abs(foot.right - detail.right) <= 1)
                        continue;
                    faults_[QStringLiteral("column")]
                        << QStringLiteral("%1 ends %2 mm %3 of its column %4")
                               .arg(foot.name)
                               .arg(PxToMm(std::abs(foot.right - detail.right)), 0, 'f', 1)
                               .arg(foot.right < detail.right ? QStringLiteral("left") : QStringLiteral("right"),
                                    detail.name);
                }
            }
        }
        // A row whose name equals rZenM1 is taken as the carry row; with an empty rZenM1 no row
        // is.
        const QString carryName = form_.Page.rZenM1;
        double before = 0;  // the section's running total before the page
        bool firstDone = false;
        // Checks only the first section to end, once, against firstSectionTotal when that is set.
        const auto firstSection = [&](int p, double total) {
            if (firstDone) return;
            firstDone = true;
            if (column.firstSectionTotal && std::abs(total - *column.firstSectionTotal) > 0.5)
                Fault(check, p, QStringLiteral("the first section's total %1 (item %2) is not the expected %3")
                                    .arg(MoneyText(total)).arg(column.detailItem).arg(MoneyText(*column.firstSectionTotal)));
        };
        for (int p = 0; p < pages.size(); ++p) {
            const QList<PlacedOnPage> placed = Place(p, pages[p]);
            // The rows: name and amount by slot.
            std::map<int, QString> names;
            std::map<int, std::optional<double>> amounts;
            for (const PlacedOnPage& at : placed) {
                if (at.region != kRow || !at.cell || !at.cell->printItem) continue;
                if (at.cell->item == 26) names[at.row] = at.text->text;
                if (at.cell->item == column.detailItem) amounts[at.row] = PrintedAmount(at.text->text);
            }
            double sum = 0;
            std::optional<double> carry;
            // Sums the page's parsed amounts by slot. It leaves out the carry row, names starting
            // with an uncounted prefix and amounts that are not numbers.
            for (const auto& [row, amount] : amounts) {
                if (!amount) continue;
                const QString name = names.count(row) ? names.at(row) : QString();
                if (!carryName.isEmpty() && name == carryName) {
                    carry = amount;
                    continue;
                }
                if (std::any_of(expected_.uncountedNames.begin(), expected_.uncountedNames.end(),
                                [&](const QString& prefix) { return name.startsWith(prefix); }))
                    continue;
                sum += *amount;
            }
            // The carry row must repeat the running total the page before ended at.
            if (carry && std::abs(*carry - before) > 0.5)
                Fault(check, p, QStringLiteral("the carry row shows %1, the page before ended at %2")
                                    .arg(MoneyText(*carry), MoneyText(before)));
            bool shown = false;
            if (column.pageTotalItem) {
                const auto total = FootValue(placed, column.pageTotalItem, &shown);
                if (!total || std::abs(*total - sum) > 0.5)
                    Fault(check, p, QStringLiteral("the page total %1 is not the sum %2 of the page's amounts (item %3)")
                                        .arg(total ? MoneyText(*total) : QStringLiteral("(none)"), MoneyText(sum))
                                        .arg(column.detailItem));
            }
            // The running total may carry on or, on a page without a carry row, start a new
            // section at the page's own sum. With 500 before and 300 on the page, 800 carries on,
            // 300 starts anew and closes the first section on the page before, and 700 is a fault.
            // The shown value then becomes the running total.
            double running = before + sum;
            if (column.runningItem) {
                const auto value = FootValue(placed, column.runningItem, &shown);
                if (value) {
                    const bool goesOn = std::abs(*value - (before + sum)) <= 0.5;
                    const bool starts = !carry && std::abs(*value - sum) <= 0.5;
                    if (!goesOn && starts && p > 0) firstSection(p - 1, before);
                    if (!goesOn && !starts)
                        Fault(check, p, QStringLiteral("the running total %1 is neither %2 carried plus the page's %3 nor a new section's")
                                            .arg(MoneyText(*value), MoneyText(before), MoneyText(sum)));
                    running = *value;
                } else if (shown) {
                    Fault(check, p, QStringLiteral("the running total is no number"));
                }
            }
            // A shown final total ends its section. It must equal the running total, and the next
            // page starts again from 0.
            if (column.finalItem) {
                const auto value = FootValue(placed, column.finalItem, &shown);
                if (shown && value) {
                    if (std::abs(*value - running) > 0.5)
                        Fault(check, p, QStringLiteral("the section total %1 is not its sum %2")
                                            .arg(MoneyText(*value), MoneyText(running)));
                    firstSection(p, *value);
                    before = 0;
                    continue;
                }
            }
            before = running;
        }
        // In a document that never prints a final total, this closes the first section with the
        // last running total.
        firstSection(int(pages.size()) - 1, before);
    }

    const TLayoutForm& form_;
    const PageExpectations& expected_;
    QList<LayoutCell> cells_;
    // A 600 dpi log reused for every layout font measurement.
    PrimitiveLog printer_{600};
    // Set from page 1 by CheckPage and compared on every later page.
    QString firstTitle_;
    PageFaults faults_;
};

}  // namespace

// Reads the page file page by page; each metafile starts where the previous one ended. Its texts
// are played into a fresh SeenDevice, so no clip carries over. A file that cannot be opened gives
// no pages. An empty page or a failed play ends the list with the pages read so far, and the error
// text is not used.
QList<SeenPage> ReadSeenPages(const QString& pageFile) {
    QList<SeenPage> pages;
    PageFileReader reader;
    if (!reader.Open(pageFile)) return pages;
    for (qint64 offset = 0;;) {
        const QByteArray metafile = reader.PageAt(offset);
        if (metafile.isEmpty()) break;
        SeenDevice device;
        QString error;
        if (!PlayEmf(metafile, device, &error)) break;
        pages << device.texts;
        offset += metafile.size();
    }
    return pages;
}

// A new Checker each call, so titles and faults never carry from one run to the next.
PageFaults CheckPages(const QList<SeenPage>& pages, const TLayoutForm& layout, const PageExpectations& expected) {
    return Checker(layout, expected).Run(pages);
}

// One count line per check, followed by at most perCheck of its messages, indented. A perCheck of
// 0 or less lists the counts alone.
QString DescribeFaults(const PageFaults& faults, int perCheck) {
    QStringList lines;
    for (const auto& [check, list] : faults) {
        lines << QStringLiteral("%1: %2 fault(s)").arg(check).arg(list.size());
        for (int i = 0; i < std::min<int>(perCheck, list.size()); ++i) lines << QStringLiteral("  ") + list[i];
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace nm::test
