// Shrinking a print item's font until its text fits.
#include "layoutobjects/label_ex.h"
#include "layoutobjects/print_drawing.h"

#include <algorithm>

namespace nm {

namespace {

// The fraction companion of a print item ("KPr21027B") follows the size its
// main item was fitted to.
bool IsFractionCompanion(const TNMLabelEx& label) {
    // The ninth character is at index 8, so a name of 8 characters or fewer is never a companion.
    // "KPr21027B" has 'B' there.
    const QString name = label.objectName();
    return name.size() > 8 && name[8] == 'B';
}

}  // namespace

int FitFontToWidth(DrawingDevice& printer, const QString& text, const TNMLabelEx& label, int style,
                   int smallest) {
    // The companion takes whatever size the printer holds now, so it must be fitted right after
    // its main item left the printer at that size.
    if (IsFractionCompanion(label)) return printer.FontSize();
    const int available = MmToDeviceX(printer.LogPixelsX(), label.Size.Width());
    SelectLayoutFont(printer, label.Font(), style);
    int size = label.Font().Size;
    // The font shrinks one point at a time and stops at `smallest` even when the text is still too
    // wide. A label whose own size is at or below `smallest` keeps its own size.
    while (size > smallest && printer.TextWidth(text) > available) {
        --size;
        printer.SetFontSize(size);
    }
    return size;
}

int ShrinkFloor(const TNMLabelEx& label, const QString& shown) {
    const QString name = label.objectName();
    // Auto-sized items, names not starting with 'K' and blank texts return 0, so they keep their
    // size.
    if (label.MAuto() || !name.startsWith(QLatin1Char('K')) || shown.trimmed().isEmpty()) return 0;
    QString digits = shown;
    // A leading backslash and every comma are stripped, so "\1,234" is tested as "1234".
    if (digits.startsWith(QLatin1Char('\\'))) digits.remove(0, 1);
    digits.remove(QLatin1Char(','));
    if (!digits.isEmpty() && IsNumericText(digits)) return kSmallestFitPoints;
    // "KPr" + band digit + layout digit + item: band 1 is the page head.
    if (name.startsWith(QLatin1String("KPr1"))) return kSmallestHeadPoints;
    return 0;
}

bool TextOverflowsItem(DrawingDevice& printer, const QString& text, const TNMLabelEx& label,
                       int size, int style) {
    const int available = MmToDeviceX(printer.LogPixelsX(), label.Size.Width());
    // The earlier font is kept so that its height and styles can be put back after the
    // measurement.
    const DeviceFont before = printer.Font();
    LayoutFont font = label.Font();
    font.Size = size;
    SelectLayoutFont(printer, font, style);
    bool overflows = false;
    if (label.WordWrap()) {
        // A wrapped item overflows when its lines need more than its height.
        DeviceRect r{0, 0, available, MmToDeviceY(printer.LogPixelsY(), label.Size.Height())};
        const int frameHeight = r.height();
        // With kTextCalcRect, r is set to the size the wrapped text needs. An overflow shows as a
        // taller or wider r than the item.
        printer.DrawFormattedText(r, kTextWordBreak | kTextNoPrefix | kTextCalcRect, text);
        overflows = r.height() > frameHeight || r.width() > available;
    } else {
        overflows = printer.TextWidth(text) > available;
    }
    // Only the height and the four style flags of the earlier font are restored onto the font now
    // selected. Its other attributes stay as SelectLayoutFont left them.
    DeviceFont restored = printer.Font();
    restored.height = before.height;
    restored.bold = before.bold, restored.italic = before.italic;
    restored.underline = before.underline, restored.strikeOut = before.strikeOut;
    printer.SetFont(restored);
    return overflows;
}

int FitFontToFrame(DrawingDevice& canvas, DrawingDevice& printer, const QString& text,
                   const TNMLabelEx& label) {
    if (IsFractionCompanion(label)) {
        canvas.SetFontSize(printer.FontSize());
        return printer.FontSize();
    }
    const int dpiX = printer.LogPixelsX();
    const int availW = MmToDeviceX(dpiX, label.Size.Width());
    const int availH = MmToDeviceY(printer.LogPixelsY(), label.Size.Height());
    // The alignment is added to the measuring flags. WordWrap adds word breaking; otherwise the
    // text is measured as one line unless the caption holds CR LF.
    unsigned format = AlignmentFormat(label.Alignment()) | kTextNoPrefix | kTextCalcRect;
    if (label.WordWrap()) format |= kTextWordBreak;
    else if (!label.Caption().contains("\r\n")) format |= kTextSingleLine;
    SelectLayoutFont(canvas, label.Font());
    const auto fits = [&](int size) {
        DeviceFont font = canvas.Font();
        // Points become a pixel height at the horizontal dpi with integer division: 10 pt at 600
        // dpi is 6000 / 72, so 83.
        font.height = size * dpiX / 72;
        canvas.SetFont(font);
        DeviceRect r{0, 0, availW, availH};
        canvas.DrawFormattedText(r, format, text);
        return r.width() <= availW && r.height() <= availH;
    };
    int size = label.Font().Size;
    while (size > 1 && !fits(size)) --size;
    size = std::max(1, size);  // a damaged size below 1 point stops at the floor
    // The loop never measures size 1, and when it runs down to 1 the canvas still holds the size 2
    // it tried last. The canvas is therefore set to the result explicitly.
    canvas.SetFontSize(size);
    return size;
}

}  // namespace nm
