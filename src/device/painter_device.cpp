// Drawing through QPainter.
#include "device/painter_device.h"

#include "device/device_fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace nm {

namespace {

// Converts to QRect's left, top, width and height form, taking the width and height from the
// device rectangle itself.
QRect ToQRect(const DeviceRect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

}  // namespace

// The pen is not cosmetic, so it scales with the painter's transform. Widths of 0 and 1 both draw
// one device pixel. Square caps extend each end by half the width, and miter joins keep corners
// sharp.
QPen PainterPen(const QPen& pen) {
    QPen p = pen;
    p.setCosmetic(false);
    p.setWidth(std::max(1, pen.width()));
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void PainterDevice::UsePen() {
    painter_->setPen(PainterPen(Pen()));
    // Clearing the brush keeps a pen-only drawing from filling with a brush left over from an
    // earlier call.
    painter_->setBrush(Qt::NoBrush);
}

void PainterDevice::DrawLine(int x1, int y1, int x2, int y2) {
    // Without a painter or with a null pen nothing is drawn, and the painter's state is left
    // unchanged.
    if (!painter_ || Pen().style() == Qt::NoPen) return;
    UsePen();
    painter_->drawLine(x1, y1, x2, y2);
}

void PainterDevice::FillRect(const DeviceRect& rect) {
    if (!painter_ || Brush().style() == Qt::NoBrush) return;
    // Fills with the brush alone, so no outline is drawn whatever the pen is.
    painter_->fillRect(ToQRect(rect), Brush());
}

void PainterDevice::Ellipse(const DeviceRect& rect) {
    if (!painter_) return;
    // A null pen draws the ellipse without an outline. The fill is the current brush, which may
    // itself be NoBrush.
    painter_->setPen(Pen().style() == Qt::NoPen ? QPen(Qt::NoPen) : PainterPen(Pen()));
    painter_->setBrush(Brush());
    painter_->drawEllipse(ToQRect(rect));
}

void PainterDevice::StretchDraw(const DeviceRect& rect, const QImage& image) {
    if (!painter_ || image.isNull()) return;
    painter_->drawImage(ToQRect(rect), image);
}

void PainterDevice::SetClipRect(const DeviceRect& rect) {
    if (painter_) painter_->setClipRect(ToQRect(rect));
}

void PainterDevice::ResetClip() {
    if (painter_) painter_->setClipping(false);
}

FaceLine PainterDevice::LayOut(const DeviceFace& face, const QString& text) const {
    // Without a painter the text is laid out with no paint device.
    return LayOutFaceText(face.font, painter_ ? painter_->device() : nullptr, text, CharacterExtra());
}

void PainterDevice::DrawTextLine(int x, int y, const QString& text) {
    if (!painter_) return;
    const DeviceFace face = ResolveDeviceFace(Font());
    const FaceLine line = LayOut(face, text);
    const QFontMetrics metrics(face.font, painter_->device());
    // A brush that is not null paints the line's background, as wide as the laid-out text and one
    // font height tall, before the text is drawn over it.
    if (Brush().style() != Qt::NoBrush)
        painter_->fillRect(QRect(x, y, qRound(line.width), metrics.height()), Brush().color());
    // The baseline is one ascent below y, so y is the top of the text line.
    DrawFaceText(*painter_, face, QPointF(x, y + metrics.ascent()), line, Font().color);
}

int PainterDevice::MeasureTextWidth(const QString& text) {
    return qRound(LayOut(ResolveDeviceFace(Font()), text).width);
}

int PainterDevice::MeasureLineHeight() {
    // Line height comes from the font metrics of the painter's device, or of no device when there
    // is no painter, and not from the text layout.
    return QFontMetrics(ToQFont(Font()), painter_ ? painter_->device() : nullptr).height();
}

}  // namespace nm
