// The label of a layout.
#include "layoutobjects/label_ex.h"

#include "common/format_float.h"
#include "layoutobjects/screen_units.h"

namespace nm {

// Only ASCII digits count, so full-width digits make the text non-numeric; an empty text passes.
bool IsNumericText(const QString& text) {
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != '-' && c != '.') return false;
    return true;
}

TNMLabelEx::TNMLabelEx(QWidget* owner) : TNMLayoutControl(owner) {
    // The platform label's own size, a box of one line of text: what a label
    // or print item made by a click keeps.
    resize(kLabelWidth, kLabelHeight);
}

// Equal captions return early; a change repaints and, with automatic size on, resizes the label to
// the new text.
void TNMLabelEx::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    TextChanged();
}

void TNMLabelEx::SetFont(const LayoutFont& font) {
    if (font == font_) return;
    font_ = font;
    TextChanged();
}

void TNMLabelEx::TextChanged() {
    update();
    AdjustLabelSize();
}

void TNMLabelEx::SetAlignment(TAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    update();
}

void TNMLabelEx::SetWordWrap(bool wrap) {
    if (wrap == wordWrap_) return;
    wordWrap_ = wrap;
    update();
}

// No early return: turning the flag on always resizes, and turning it off keeps the current size.
void TNMLabelEx::SetMAuto(bool value) {
    autoSize_ = value;
    if (value) AdjustLabelSize();
}

void TNMLabelEx::SetShowKanma(bool value) {
    if (value == showKanma_) return;
    showKanma_ = value;
    update();
}

void TNMLabelEx::SetShowYen(bool value) {
    if (value == showYen_) return;
    showYen_ = value;
    update();
}

void TNMLabelEx::SetFontSpace(int16_t value) {
    if (value == fontSpace_) return;
    fontSpace_ = value;
    AdjustLabelSize();
}

void TNMLabelEx::SetRectColor(const QColor& color) {
    if (color == rectColor_) return;
    rectColor_ = color;
    update();
}

QString TNMLabelEx::FormatThousands(const QString& text) {
    // Three characters or fewer are never grouped: "999" or "-12" comes back unchanged.
    if (text.size() <= 3) return text;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "-" or "1.2.3" pass the character test but are no number: shown as
    // they stand.
    if (!ok) return text;
    return FormatFloat(QStringLiteral(",#.####"), value);
}

QString TNMLabelEx::FormatNumberText(const QString& text) const {
    if (!showKanma_ && !showYen_) return text;
    if (!IsNumericText(text)) return text;
    QString shown = showKanma_ ? FormatThousands(text) : text;
    // The sign goes before the separated text, and an empty caption, which counts as numeric,
    // stays empty.
    if (showYen_ && !shown.isEmpty()) shown.prepend('\\');
    return shown;
}

void TNMLabelEx::AdjustLabelSize() {
    // Centred labels keep their size, and nothing changes while automatic size is off.
    if (!autoSize_ || alignment_ == taCenter) return;
    DrawingDevice& device = ScreenMeasureDevice();
    const QString text = FormatNumberText(caption_);
    SelectLayoutFont(device, font_);
    device.SetCharacterExtra(device.LogPixelsX() * fontSpace_ / kScreenPixelsPerInch);
    const int w = device.TextWidth(text), h = device.TextHeight(text);
    // The measuring device is shared, so the spacing is reset for its next user.
    device.SetCharacterExtra(0);
    // A right-justified label keeps its right edge: at x 10 with width 65, a 40-pixel text moves
    // it to x 35, still ending at 75.
    if (alignment_ == taRightJustify) setGeometry(x() + width() - w, y(), w, h);
    else setGeometry(x(), y(), w, h);
}

void TNMLabelEx::PaintOn(DrawingDevice& device) {
    SelectLayoutFont(device, font_);
    const int w = width(), h = height();
    device.SetPen(QPen(rectColor_, 1));
    const auto polyline = [&device](std::initializer_list<QPoint> points) {
        const QPoint* prev = nullptr;
        for (const QPoint& p : points) {
            if (prev) device.DrawLine(prev->x(), prev->y(), p.x(), p.y());
            prev = &p;
        }
    };
    // Four L-shaped ticks, about five pixels per arm, mark the corners in the frame colour.
    polyline({{0, 3}, {0, 0}, {5, 0}});
    polyline({{w - 5, 0}, {w - 1, 0}, {w - 1, 4}});
    polyline({{0, h - 4}, {0, h - 1}, {5, h - 1}});
    polyline({{w - 5, h - 1}, {w - 1, h - 1}, {w - 1, h - 5}});
    device.SetCharacterExtra(fontSpace_);
    device.SetPen(QPen(font_.Color, 1));
    device.SetBrush(Transparent ? QBrush(Qt::NoBrush) : QBrush(palette().color(backgroundRole())));
    const QString text = FormatNumberText(caption_);
    int x = 0;
    if (alignment_ == taRightJustify) x = w - device.TextWidth(text);
    else if (alignment_ == taCenter) x = (w - device.TextWidth(text)) / 2;
    // Text wider or taller than the label is cut at the client rectangle.
    device.SetClipRect({0, 0, w, h});
    device.TextOut(x, 0, text);
    device.ResetClip();
    device.SetCharacterExtra(0);
}

}  // namespace nm
