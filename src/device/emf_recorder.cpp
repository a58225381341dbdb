// Recording a page as Enhanced Metafile records.
#include "device/emf_recorder.h"

#include "device/device_fonts.h"
#include "device/emf_styles.h"

#include <QFontMetrics>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nm {

using namespace emf;

namespace {

// Builds a record body in little-endian order; each writer returns the builder so values chain in
// file order.
class Bytes {
public:
    Bytes& u32(uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    // Writes the float's bit pattern unchanged.
    Bytes& f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Bytes& u16(uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
        return *this;
    }
    Bytes& u8(uint8_t v) {
        data.append(static_cast<char>(v));
        return *this;
    }
    Bytes& rect(int l, int t, int r, int b) { return i32(l).i32(t).i32(r).i32(b); }
    // Pads the whole body with zeros to a multiple of 4, as every record size must be.
    Bytes& pad4() {
        while (data.size() % 4) data.append('\0');
        return *this;
    }
    QByteArray data;
};

// Advances of the characters of a line as the records' spacing array holds
// them: each character's own advance plus the extra spacing.
QList<int> Advances(const DeviceFont& font, const QString& text, int extra) {
    // Each advance comes from a character's own metrics plus the extra spacing: "ab" with advances
    // 7 and 8 and extra 1 gives 8 and 9, 17 in total.
    const QFontMetrics metrics(ToQFont(font));
    QList<int> advances;
    advances.reserve(text.size());
    for (QChar c : text) advances << metrics.horizontalAdvance(c) + extra;
    return advances;
}

}  // namespace

// Clamps the page to at least 1 mm per side and the resolution to at least 1, so the header sizes
// in Finish are never zero.
EmfRecorder::EmfRecorder(QSizeF pageSizeMm, int dpi)
    : pageMm_(std::max(1.0, pageSizeMm.width()), std::max(1.0, pageSizeMm.height())),
      dpi_(std::max(1, dpi)) {}

// The size field counts the 8 header bytes plus the body. Every record counts toward the total
// that Finish writes.
void EmfRecorder::Record(uint32_t type, const QByteArray& body) {
    Bytes head;
    head.u32(type).u32(static_cast<uint32_t>(8 + body.size()));
    records_ += head.data;
    records_ += body;
    ++recordCount_;
}

// The first drawn extent sets the bounds and each later one widens them. All bounds are inclusive.
void EmfRecorder::Include(int left, int top, int right, int bottom) {
    if (!hasBounds_) {
        boundLeft_ = left, boundTop_ = top, boundRight_ = right, boundBottom_ = bottom;
        hasBounds_ = true;
        return;
    }
    boundLeft_ = std::min(boundLeft_, left);
    boundTop_ = std::min(boundTop_, top);
    boundRight_ = std::max(boundRight_, right);
    boundBottom_ = std::max(boundBottom_, bottom);
}

void EmfRecorder::SelectPen(const QPen& pen) {
    // Writes nothing when the requested pen equals the one last selected.
    if (pen_ && *pen_ == pen) return;
    // A null pen never created an object, so only a real pen's handle is deleted.
    const bool created = pen_ && pen_->style() != Qt::NoPen;
    pen_ = pen;
    // The stock null pen is selected first, so the old handle is no longer selected when it is
    // deleted. A null pen request stops there.
    Record(kSelectObject, Bytes().u32(kStockNullPen).data);
    if (created) Record(kDeleteObject, Bytes().u32(kPenHandle).data);
    if (pen.style() == Qt::NoPen) return;
    Bytes body;
    // Body: handle, style, width, a 0 second width, colour, as the player reads them.
    body.u32(kPenHandle).u32(PenStyleOf(pen.style())).i32(pen.width()).i32(0).u32(ColorRef(pen.color()));
    Record(kCreatePen, body.data);
    Record(kSelectObject, Bytes().u32(kPenHandle).data);
}

// Same sequence as SelectPen, for brushes on their own handle.
void EmfRecorder::SelectBrush(const QBrush& brush) {
    if (brush_ && *brush_ == brush) return;
    const bool created = brush_ && brush_->style() != Qt::NoBrush;
    brush_ = brush;
    Record(kSelectObject, Bytes().u32(kStockNullBrush).data);
    if (created) Record(kDeleteObject, Bytes().u32(kBrushHandle).data);
    if (brush.style() == Qt::NoBrush) return;
    uint32_t style, hatch;
    BrushStyleOf(brush.style(), &style, &hatch);
    Bytes body;
    body.u32(kBrushHandle).u32(style).u32(ColorRef(brush.color())).u32(hatch);
    Record(kCreateBrushIndirect, body.data);
    Record(kSelectObject, Bytes().u32(kBrushHandle).data);
}

// Brings the metafile's font, text colour, background mode and background colour up to the device
// state, each written only when it changed.
void EmfRecorder::SelectFont() {
    const DeviceFont& font = Font();
    // The comparison covers the whole device font, colour included, so a colour change alone also
    // recreates the font.
    if (!font_ || *font_ != font) {
        const bool first = !font_;
        font_ = font;
        if (!first) Record(kDeleteObject, Bytes().u32(kFontHandle).data);
        Bytes body;
        // Negated height asks for a character height rather than a cell height, with weight 700
        // for bold and 400 otherwise.
        body.u32(kFontHandle).i32(-font.height).i32(0).i32(0).i32(0).i32(font.bold ? 700 : 400);
        body.u8(font.italic).u8(font.underline).u8(font.strikeOut).u8(kShiftJisCharset);
        body.u8(0).u8(0).u8(0).u8(0);
        // At most 31 units of the face are kept, so the 32-unit field always ends in a zero.
        const QString face = font.name.left(31);
        for (int i = 0; i < 32; ++i) body.u16(i < face.size() ? face.at(i).unicode() : 0);
        Record(kExtCreateFontIndirectW, body.data);
        Record(kSelectObject, Bytes().u32(kFontHandle).data);
    }
    const uint32_t color = ColorRef(font.color);
    if (textColor_ != color) {
        textColor_ = color;
        Record(kSetTextColor, Bytes().u32(color).data);
    }
    // Text gets an opaque background exactly when the brush is not clear, matching TextOut's rule.
    // The background colour is written only in that case.
    const bool opaque = Brush().style() != Qt::NoBrush;
    const uint32_t mode = opaque ? kBkOpaque : kBkTransparent;
    if (bkMode_ != mode) {
        bkMode_ = mode;
        Record(kSetBkMode, Bytes().u32(mode).data);
    }
    const uint32_t back = ColorRef(Brush().color());
    if (opaque && bkColor_ != back) {
        bkColor_ = back;
        Record(kSetBkColor, Bytes().u32(back).data);
    }
}

void EmfRecorder::DrawLine(int x1, int y1, int x2, int y2) {
    SelectPen(Pen());
    Record(kMoveToEx, Bytes().i32(x1).i32(y1).data);
    Record(kLineTo, Bytes().i32(x2).i32(y2).data);
    // The extent grows by half the pen width: a 1-pixel pen adds 0, a 3-pixel pen adds 1.
    const int half = std::max(1, Pen().width()) / 2;
    Include(std::min(x1, x2) - half, std::min(y1, y2) - half, std::max(x1, x2) + half,
            std::max(y1, y2) + half);
}

void EmfRecorder::FillRect(const DeviceRect& r) {
    // A clear brush fills nothing, so no record is written.
    if (Brush().style() == Qt::NoBrush) return;
    SelectBrush(Brush());
    SelectPen(QPen(Qt::NoPen));
    // With the null pen a rectangle leaves out its right and bottom edge.
    Record(kRectangle, Bytes().rect(r.left, r.top, r.right + 1, r.bottom + 1).data);
    // The bounds are inclusive, so the last covered pixel is one before the exclusive right and
    // bottom edges.
    Include(r.left, r.top, r.right - 1, r.bottom - 1);
}

void EmfRecorder::Ellipse(const DeviceRect& r) {
    SelectBrush(Brush());
    SelectPen(Pen());
    Record(kEllipse, Bytes().rect(r.left, r.top, r.right, r.bottom).data);
    Include(r.left, r.top, r.right, r.bottom);
}

void EmfRecorder::StretchDraw(const DeviceRect& r, const QImage& image) {
    if (image.isNull()) return;
    // Every picture is stored as 24-bit pixels, whatever format it came in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    // Each row is padded to 4 bytes: a width of 5 gives 15 bytes and a stride of 16.
    const int stride = (w * 3 + 3) & ~3;
    Bytes bits;
    bits.data.reserve(qsizetype(stride) * h);
    // Rows are written bottom-up, matching the positive height in the bitmap header, with red and
    // blue swapped.
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        QByteArray row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            row[x * 3] = static_cast<char>(line[x * 3 + 2]);
            row[x * 3 + 1] = static_cast<char>(line[x * 3 + 1]);
            row[x * 3 + 2] = static_cast<char>(line[x * 3]);
        }
        bits.data += row;
    }
    constexpr uint32_t kFixed = 80, kInfo = 40;
    Bytes body;
    // Body order: inclusive bounds, destination point, source origin 0,0 and size w x h, the
    // offsets and sizes of the info header and bits (info at 80, bits at 120 from the record
    // start), usage 0, copy mode, destination size.
    body.rect(r.left, r.top, r.right - 1, r.bottom - 1);
    body.i32(r.left).i32(r.top).i32(0).i32(0).i32(w).i32(h);
    body.u32(kFixed).u32(kInfo).u32(kFixed + kInfo).u32(static_cast<uint32_t>(bits.data.size()));
    body.u32(0).u32(kSrcCopy).i32(r.width()).i32(r.height());
    // Info header: 40 bytes, width, positive height, one plane, 24 bits, no compression, image
    // size, then zero resolution and colour counts.
    body.u32(kInfo).i32(w).i32(h).u16(1).u16(24).u32(0).u32(static_cast<uint32_t>(bits.data.size()));
    body.i32(0).i32(0).u32(0).u32(0);
    body.data += bits.data;
    Record(kStretchDiBits, body.data);
    Include(r.left, r.top, r.right - 1, r.bottom - 1);
}

void EmfRecorder::SetClipRect(const DeviceRect& r) {
    // IntersectClipRect narrows whatever clip is in force, so the previous clip is reset first to
    // make the recorded clip this rectangle alone.
    if (clipped_) ResetClip();
    Record(kIntersectClipRect, Bytes().rect(r.left, r.top, r.right, r.bottom).data);
    clipped_ = true;
}

void EmfRecorder::ResetClip() {
    if (!clipped_) return;
    constexpr uint32_t kRgnCopy = 5;
    // No region data (size 0) in copy mode resets the clip to the whole page. It is written only
    // while a clip is active.
    Record(kSelectClipRgn, Bytes().u32(0).u32(kRgnCopy).data);
    clipped_ = false;
}

void EmfRecorder::DrawTextLine(int x, int y, const QString& text) {
    SelectFont();
    const QList<int> advances = Advances(Font(), text, CharacterExtra());
    int width = 0;
    for (int a : advances) width += a;
    const int height = MeasureLineHeight();
    constexpr uint32_t kFixed = 76;
    const auto chars = static_cast<uint32_t>(text.size());
    // The UTF-16 string is padded to 4 bytes: 3 characters take 6 bytes and 8 with padding, which
    // puts the spacing array at 76 + 8 = 84.
    const uint32_t stringBytes = (chars * 2 + 3) & ~3u;
    Bytes body;
    // Body order: inclusive bounds, graphics mode and two zero scales, reference point, character
    // count, string offset, options 0, an empty clipping rectangle, spacing array offset.
    body.rect(x, y, x + width - 1, y + height - 1);
    body.u32(kGmCompatible).f32(0).f32(0);
    body.i32(x).i32(y).u32(chars).u32(kFixed).u32(0);
    body.rect(0, 0, -1, -1);
    body.u32(kFixed + stringBytes);
    for (QChar c : text) body.u16(c.unicode());
    body.pad4();
    for (int a : advances) body.i32(a);
    Record(kExtTextOutW, body.data);
    Include(x, y, x + width - 1, y + height - 1);
}

int EmfRecorder::MeasureTextWidth(const QString& text) {
    int width = 0;
    for (int a : Advances(Font(), text, CharacterExtra())) width += a;
    return width;
}

int EmfRecorder::MeasureLineHeight() {
    return QFontMetrics(ToQFont(Font())).height();
}

QByteArray EmfRecorder::Finish() const {
    // The header and end record are written only here, because the file size, record count and
    // bounds are known only once every record has been made.
    const auto total = static_cast<uint32_t>(kHeaderSize + records_.size() + kEofSize);
    // The frame is in hundredths of a millimetre: an A4 page of 210 x 297 mm gives 21000 x 29700,
    // and the inclusive frame ends at 20999, 29699.
    const int wMm100 = qRound(pageMm_.width() * 100), hMm100 = qRound(pageMm_.height() * 100);
    // Pixels follow from millimetres: 210 mm at 300 dpi is 210 / 25.4 x 300 = 2480.3, giving 2480.
    const int wPx = std::max(1, qRound(pageMm_.width() / 25.4 * dpi_));
    const int hPx = std::max(1, qRound(pageMm_.height() / 25.4 * dpi_));
    Bytes header;
    header.u32(kHeader).u32(kHeaderSize);
    // With nothing drawn, right and bottom are -1, leaving the bounds box empty.
    header.rect(boundLeft_, boundTop_, hasBounds_ ? boundRight_ : -1, hasBounds_ ? boundBottom_ : -1);
    header.rect(0, 0, wMm100 - 1, hMm100 - 1);
    // The record count adds 2 for the header and the end record. Four handles are declared, handle
    // 0 being the metafile itself.
    header.u32(kSignature).u32(0x10000).u32(total).u32(recordCount_ + 2).u16(kHandleCount).u16(0);
    header.u32(0).u32(0).u32(0);
    header.i32(wPx).i32(hPx);
    header.i32(std::max(1, qRound(pageMm_.width()))).i32(std::max(1, qRound(pageMm_.height())));
    header.u32(0).u32(0).u32(0);
    // The reference size again in micrometres, after zero pixel-format fields.
    header.i32(wMm100 * 10).i32(hMm100 * 10);
    Bytes eof;
    // End record: no palette entries, palette offset 16, and its own size repeated last.
    eof.u32(kEof).u32(kEofSize).u32(0).u32(16).u32(kEofSize);
    return header.data + records_ + eof.data;
}

}  // namespace nm
