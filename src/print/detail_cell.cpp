// Detail cells of the estimate documents and the band walk that colours
// the detail line (TFrmQr0::DrawMyBand2).
#include "print/detail_cell.h"

#include "layoutobjects/label_ex.h"
#include "layoutobjects/print_drawing.h"
#include "print/overflow_rows.h"
#include "print/print_form.h"

namespace nm {

namespace {

// Item code of a print item's name ("KPr21026": 26); 0 when none.
int ItemCode(const QString& name) { return name.mid(5, 3).toInt(); }

int StyleBits(const DeviceFont& font) {
    return (font.bold ? fsBold : 0) | (font.italic ? fsItalic : 0) |
           (font.underline ? fsUnderline : 0) | (font.strikeOut ? fsStrikeOut : 0);
}

}  // namespace

void DrawMeisaiCell(TFrmQr0& owner, DrawingDevice& canvas, const TNMLabelEx& label,
                    const QColor& fontColor, bool bold, bool fit, int mode, int offsetY,
                    int offsetX) {
    LayoutFont font = label.Font();
    if (fontColor.isValid()) font.Color = fontColor;
    if (bold) font.Style |= fsBold;
    ItemTextPlace place = PlaceItemText(canvas, label, font, mode, offsetY, offsetX);
    if (owner.Tag != 0) return;
    const QString name = label.objectName();
    // With the run's fitting on every print item is fitted to its frame;
    // without it a value still is, rather than run over its neighbour, and
    // a text of the page head down to a readable size.
    const bool runFits = fit && !label.MAuto() && name.startsWith(QLatin1Char('K'));
    const int floor = place.multiLine ? 0 : ShrinkFloor(label, place.text);
    const bool fitting = runFits || floor != 0;
    const int item = ItemCode(name);
    // The tree's indent moves a name, on one line or on several.
    if (item == 26 && owner.myIndent != 0)
        place.rect.left += MmToDeviceX(canvas.LogPixelsX(), owner.myHinLeft * 10);
    // A shrunk text keeps the label's own spacing in the preview too: the
    // screen and the printer draw the same outline faces, so the preview
    // shows it as wide as it prints.
    if (place.multiLine) {
        canvas.SetCharacterExtra(0);
        if (fitting) {
            // The fitting selects the label's own font; colour and bold stay.
            DeviceFont kept = canvas.Font();
            FitFontToFrame(canvas, owner.PrinterCanvas(), place.text, label);
            kept.height = canvas.Font().height;
            canvas.SetFont(kept);
        }
        canvas.DrawFormattedText(place.rect, place.format, place.text);
    } else {
        if (fitting) {
            const int size = FitFontToWidth(owner.PrinterCanvas(), place.text, label, font.Style,
                                            runFits ? kSmallestFitPoints : floor);
            if (size != font.Size) canvas.SetFontSize(size);
        }
        canvas.TextOut(AlignedTextX(canvas, place.rect, label.Alignment(), place.text),
                       place.rect.top, place.text);
    }
    // A line whose name, remark or part number does not fit is recorded for
    // the print-overflow editor; a wrapped one whose lines the frame cuts off
    // as well, since its end would be lost from the page.
    const int column = OverflowColumn(item);
    if (column != 0 && (!place.multiLine || label.WordWrap()) && name.startsWith(QLatin1String("KPr")) &&
        !label.MAuto() && owner.CurrentLine && owner.TblPMei) {
        const int size = canvas.FontSize();
        const int style = StyleBits(canvas.Font());
        if (TextOverflowsItem(owner.PrinterCanvas(), place.text, label, size, style)) {
            const QString prefix = name.left(5);
            RecordOverflow(*owner.TblPMei, owner.CurrentLine, owner.Find(prefix + QStringLiteral("150")) != nullptr,
                           owner.Find(prefix + QStringLiteral("323")) != nullptr,
                           {column, canvas.Font().name, size, style, label.Size.Width()});
        }
    }
}

void TFrmQr0::DrawMyBand2(QWidget* panel, int band, int posY, int layoutDigit) {
    const bool lineBand = band == 2 && bool(CurrentLine);
    int gyoKu = 0;
    bool negSu = false, negTan = false, negKin = false, souBold = false;
    QColor color;
    bool bold = false;
    if (lineBand) {
        gyoKu = CurrentLine("fGyoKu").toInt();
        negSu = ParseAmountText(CurrentLine("fMSu").toString()) < 0;
        negTan = ParseAmountText(CurrentLine("fMTan").toString()) < 0;
        negKin = ParseAmountText(CurrentLine("fKin").toString()) < 0;
        if (gyoKu == 6 && RemSW == 1) {
            color = RemColor;
            bold = RemBold;
        }
        if (FuSW == 1 && !color.isValid() && (negSu || negTan || negKin)) color = FuColor;
        bool numeric = false;
        const int code = CurrentLine("fHinCD").toString().trimmed().toInt(&numeric);
        souBold = SouBold && CurrentLine("fKouNo").toInt() == 0 && numeric && code < 1000;
    }
    DrawBandWalk(panel, band, posY, layoutDigit, [&](TNMLabelEx& label, int left) {
        const QString name = label.objectName();
        if (lineBand) {
            const int item = ItemCode(name);
            if (gyoKu == 6 && RemSW == 2) {
                const bool nameItem = item == 26 || item == 150 || item == 323;
                color = nameItem ? RemColor : QColor();
                bold = nameItem && RemBold;
            } else if (FuSW == 2) {
                color = (item == 27 && negSu) || (item == 29 && negTan) || (item == 30 && negKin)
                            ? FuColor
                            : QColor();
            }
            if (souBold && name.startsWith(QLatin1String("KPr2"))) bold = true;
        }
        DrawMeisaiCell(*this, *myCanvas, label, color, bold, ScaleFlg, 0, posY, left);
    });
}

}  // namespace nm
