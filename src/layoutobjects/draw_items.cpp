// Labels, shapes and pictures on a page.
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/print_drawing.h"
#include "layoutobjects/screen_units.h"
#include "layoutobjects/shape_ex.h"

#include <algorithm>

namespace nm {

namespace {

// The device clipped to `box` within the owner's clip rectangle.
void ClipToBox(const TPrintOwner& owner, DrawingDevice& device, DeviceRect box) {
    // The box is intersected with the band. Right and bottom are held at least at left and top, so
    // a box outside the band becomes empty rather than inverted: a box 50..80 in a band 100..200
    // becomes 100..100.
    if (const auto& in = owner.ClipInForce) {
        box.left = std::max(box.left, in->left);
        box.top = std::max(box.top, in->top);
        box.right = std::max(box.left, std::min(box.right, in->right));
        box.bottom = std::max(box.top, std::min(box.bottom, in->bottom));
    }
    device.SetClipRect(box);
}

// The owner's clip rectangle back on the device (none when it has none).
void RestoreOwnerClip(const TPrintOwner& owner, DrawingDevice& device) {
    // This runs after each box clip or formatted draw, so that later items in the band are clipped
    // to the band again rather than to this item's box.
    if (owner.ClipInForce) device.SetClipRect(*owner.ClipInForce);
    else device.ResetClip();
}

// The designer's text: formatted only for CR LF, one line cut at the box.
void DrawDesignerText(const TPrintOwner& owner, DrawingDevice& device, const TNMLabelEx& label,
                      ItemTextPlace& place) {
    // Multi-line text is laid out by the device within place.rect. The owner's clip is still put
    // back afterwards.
    if (place.multiLine) {
        device.DrawFormattedText(place.rect, place.format, place.text);
        RestoreOwnerClip(owner, device);
        return;
    }
    // A single line is clipped to its own box, so a caption wider than the box is cut at the box
    // edge.
    ClipToBox(owner, device, place.rect);
    device.TextOut(AlignedTextX(device, place.rect, label.Alignment(), place.text), place.rect.top, place.text);
    RestoreOwnerClip(owner, device);
}

}  // namespace

QString FormatPrintedNumber(const QString& text, bool showKanma, bool showYen) {
    // Text changes only when it is numeric and at least one of the two flags is set.
    if ((!showKanma && !showYen) || !IsNumericText(text)) return text;
    QString shown = text;
    if (showKanma && shown.size() > 3) {
        const int point = shown.indexOf('.') + 1;  // 1-based, 0 when none
        // Separators go in every third digit, counting left from the decimal point or from the
        // end. For "1234567", at starts at 5, and ',' is inserted at index 4 and then at index 1,
        // giving "1,234,567". For "-1234" the result is "-1,234". The '-' test stops a comma from
        // landing right after the sign, as in "-123".
        int at = point > 0 ? point - 3 : shown.size() - 2;
        while (at > 1 && shown[at - 2] != '-') {
            shown.insert(at - 1, ',');
            at -= 3;
        }
    }
    // A backslash character is prepended after the separators are placed, so it does not shift
    // their positions.
    if (showYen && !shown.isEmpty()) shown.prepend('\\');
    return shown;
}

ItemTextPlace PlaceItemText(DrawingDevice& device, const TNMLabelEx& label, const LayoutFont& font,
                            int mode, int offsetY, int offsetX, bool designer) {
    SelectLayoutFont(device, font);
    ItemTextPlace place;
    DeviceRect& r = place.rect;
    // Mode 1 converts the label's box without offsets and then adds offsetX and offsetY as device
    // pixels. Other modes treat the offsets as 0.1 mm and convert them together with the box.
    if (mode == 1) {
        r = DeviceRectOf(device, label.Size, 0, 0);
        r.left += offsetX, r.right += offsetX;
        r.top += offsetY, r.bottom += offsetY;
    } else {
        r = DeviceRectOf(device, label.Size, offsetX, offsetY);
    }
    // FontSpace is scaled from kScreenPixelsPerInch to the device's horizontal resolution, and
    // rounded half away from zero.
    place.extra = RoundHalfAway(static_cast<long double>(device.LogPixelsX()) * label.FontSpace() /
                                kScreenPixelsPerInch);
    device.SetCharacterExtra(place.extra);
    device.SetBrush(label.Transparent ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
    // The printed form of the caption is built before any measuring, so auto-sizing sees the
    // separators and the sign.
    place.text = FormatPrintedNumber(label.Caption(), label.ShowKanma(), label.ShowYen());
    // With MAuto the box takes the text's own extent. Right-aligned text then keeps its right
    // edge, and centred text outside the designer keeps its centre. If a box ending at 200 grows
    // to 260, right-aligned text shifts left by 60 and centred text by 30.
    if (label.MAuto()) {
        const int oldRight = r.right;
        r.right = r.left + device.TextWidth(place.text);
        r.bottom = r.top + device.TextHeight(place.text);
        const int growth = r.right - oldRight;
        const int shift = label.Alignment() == taRightJustify             ? growth
                          : label.Alignment() == taCenter && !designer ? growth / 2
                                                                       : 0;
        r.left -= shift, r.right -= shift;
    }
    // Underlined text gets a box four device pixels deeper.
    if (font.Style & fsUnderline) r.bottom += 4;
    // A CR LF always makes the text multi-line. Word wrap does so only outside the designer, so
    // the designer shows a wrapping label as one line cut at its box.
    place.multiLine = label.Caption().contains("\r\n") || (label.WordWrap() && !designer);
    place.format = AlignmentFormat(label.Alignment()) | kTextNoPrefix;
    if (label.WordWrap()) place.format |= kTextWordBreak;
    return place;
}

int AlignedTextX(DrawingDevice& device, const DeviceRect& r, TAlignment alignment,
                 const QString& text) {
    // Centring uses integer division: for left 100, right 200 and text width 30, the text starts
    // at (300 - 30) / 2 = 135.
    if (alignment == taRightJustify) return r.right - device.TextWidth(text);
    if (alignment == taCenter) return (r.left + r.right - device.TextWidth(text)) / 2;
    return r.left;
}

void DrawItemText(const TPrintOwner& owner, DrawingDevice& device, const TNMLabelEx& label,
                  int mode, int offsetY, int offsetX) {
    if (owner.Tag != 0) return;
    ItemTextPlace place = PlaceItemText(device, label, label.Font(), mode, offsetY, offsetX, owner.DesignerDrawing);
    if (owner.DesignerDrawing) {
        DrawDesignerText(owner, device, label, place);
        return;
    }
    if (place.multiLine) {
        // Formatted text is drawn with no character extra, so the spacing set by PlaceItemText
        // does not apply to it.
        device.SetCharacterExtra(0);
        device.DrawFormattedText(place.rect, place.format, place.text);
        return;
    }
    // A non-zero floor lets FitFontToWidth pick a size for the text. The device font changes only
    // when that size differs from the label's font size.
    if (const int floor = ShrinkFloor(label, place.text)) {
        const int size = FitFontToWidth(device, place.text, label, label.Font().Style, floor);
        if (size != label.Font().Size) device.SetFontSize(size);
    }
    device.TextOut(AlignedTextX(device, place.rect, label.Alignment(), place.text), place.rect.top,
                   place.text);
}

void DrawShapeItem(const TPrintOwner& owner, DrawingDevice& device, const TNMShapeEx& shape,
                   int offsetY, int offsetX) {
    if (owner.Tag != 0) return;
    const DeviceRect r = DeviceRectOf(device, shape.Size, offsetX, offsetY);
    device.SetPen(shape.Pen());
    device.SetBrush(shape.Brush());
    // Every edge, horizontal ones included, is scaled as a vertical line, that is by the x
    // resolution.
    ScalePenWidth(owner, device, true);
    // A circle is only the ellipse in its box, with no edges drawn.
    if (shape.Shape() == nmsCircle) {
        device.Ellipse(r);
        return;
    }
    // Only a rectangle is filled with the brush. For every shape other than a circle, EdgesOf then
    // chooses which of the four edges are drawn.
    if (shape.Shape() == nmsRectangle) device.FillRect(r);
    const ShapeEdges edges = EdgesOf(shape.Shape());
    if (edges.left) device.DrawLine(r.left, r.top, r.left, r.bottom);
    if (edges.top) device.DrawLine(r.left, r.top, r.right, r.top);
    if (edges.bottom) device.DrawLine(r.left, r.bottom, r.right, r.bottom);
    if (edges.right) device.DrawLine(r.right, r.top, r.right, r.bottom);
}

void DrawImageItem(const TPrintOwner& owner, DrawingDevice& device, const TNMImageEx& image,
                   int offsetY, int offsetX) {
    if (owner.Tag != 0) return;
    const QImage& picture = image.Picture();
    // A picture with no pixels draws nothing.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return;
    const DeviceRect frame = DeviceRectOf(device, image.Size, offsetX, offsetY);
    // In the designer the picture is stretched over the whole frame, clipped to the frame within
    // the band.
    if (owner.DesignerDrawing) {
        ClipToBox(owner, device, frame);
        device.StretchDraw(frame, picture);
        RestoreOwnerClip(owner, device);
        return;
    }
    const int W = frame.width(), H = frame.height();
    int w = W, h = H;
    const QString name = image.objectName();
    if (name.size() > 3 && name[3] == '2') {
        // Detail-band pictures keep their proportions.
        const int fitted = static_cast<int>(double(picture.height()) / picture.width() * W);
        // fitted is the height the picture would have at the frame's full width. If fitted exceeds
        // H, the width is scaled from H instead. A 200x100 picture in a 400x300 frame is drawn at
        // 400x200. A 100x200 picture in the same frame is drawn at 150x300.
        if (H < fitted) w = static_cast<int>(double(picture.width()) / picture.height() * H);
        else h = fitted;
    }
    // The space left over is split evenly, so a fitted picture sits centred. Other pictures fill
    // the frame exactly, because w and h stay W and H.
    const int left = frame.left + (W - w) / 2, top = frame.top + (H - h) / 2;
    device.StretchDraw({left, top, left + w, top + h}, picture);
}

}  // namespace nm
