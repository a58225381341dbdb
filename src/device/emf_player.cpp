// Playing Enhanced Metafile records.
#include "device/emf_player.h"

#include "device/emf_format.h"
#include "device/emf_styles.h"

#include <QHash>
#include <QtEndian>

#include <variant>

namespace nm {

using namespace emf;

namespace {

// The single message that every header or record failure reports.
const QString kDamaged = QStringLiteral("メタファイルが壊れています。");

// Reads little-endian values of one record; any read past its end fails.
class RecordReader {
public:
    RecordReader(const char* data, uint32_t size) : data_(data), size_(size) {}
    bool has(uint32_t offset, uint32_t bytes) const {
        // Written as a subtraction after the offset check so that offset + bytes can never wrap.
        // Any read it refuses yields 0 instead of touching memory.
        return offset <= size_ && bytes <= size_ - offset;
    }
    uint32_t u32(uint32_t offset) const {
        return has(offset, 4) ? qFromLittleEndian<uint32_t>(data_ + offset) : 0;
    }
    int32_t i32(uint32_t offset) const { return static_cast<int32_t>(u32(offset)); }
    uint16_t u16(uint32_t offset) const {
        return has(offset, 2) ? qFromLittleEndian<uint16_t>(data_ + offset) : 0;
    }
    uint8_t u8(uint32_t offset) const { return has(offset, 1) ? uint8_t(data_[offset]) : 0; }
    // Four consecutive signed values in left, top, right, bottom order, as the recorder writes
    // them.
    DeviceRect rect(uint32_t offset) const {
        return {i32(offset), i32(offset + 4), i32(offset + 8), i32(offset + 12)};
    }
    const char* at(uint32_t offset) const { return data_ + offset; }
    uint32_t size() const { return size_; }

private:
    const char* data_;
    uint32_t size_;
};

using GdiObject = std::variant<QPen, QBrush, DeviceFont>;

// Replays records in file order onto one device, keeping what records leave for later ones:
// created objects by handle, the current point for lines, and the text and background colours and
// mode that only text output uses.
class Player {
public:
    explicit Player(DrawingDevice& device) : device_(device) {}
    bool Play(const RecordReader& r, uint32_t type);

private:
    void Select(uint32_t handle);
    bool Text(const RecordReader& r);
    bool Picture(const RecordReader& r);

    DrawingDevice& device_;
    // Pens, brushes and fonts by the handle a create record gave them. Creating again on the same
    // handle replaces the entry.
    QHash<uint32_t, GdiObject> objects_;
    int x_ = 0, y_ = 0;
    QColor textColor_ = Qt::black;
    QColor bkColor_ = Qt::white;
    bool opaque_ = true;
};

// Stock handles are matched first, since no create record stands behind them. A handle that was
// never created or has been deleted changes nothing.
void Player::Select(uint32_t handle) {
    switch (handle) {
    case kStockNullPen: device_.SetPen(QPen(Qt::NoPen)); return;
    case kStockBlackPen: device_.SetPen(QPen(Qt::black, 1)); return;
    case kStockNullBrush: device_.SetBrush(Qt::NoBrush); return;
    case kStockWhiteBrush: device_.SetBrush(QBrush(Qt::white)); return;
    default: break;
    }
    const auto it = objects_.constFind(handle);
    if (it == objects_.constEnd()) return;
    if (const auto* pen = std::get_if<QPen>(&*it)) device_.SetPen(*pen);
    else if (const auto* brush = std::get_if<QBrush>(&*it)) device_.SetBrush(*brush);
    else if (const auto* font = std::get_if<DeviceFont>(&*it)) device_.SetFont(*font);
}

// Offsets are from the record start: reference point at 36 and 40, character count at 44, string
// offset at 48, spacing array offset at 72.
bool Player::Text(const RecordReader& r) {
    const int x = r.i32(36), y = r.i32(40);
    const uint32_t chars = r.u32(44), offString = r.u32(48), offDx = r.u32(72);
    // Bounding chars by half the record size keeps chars * 2 from wrapping before the range check.
    if (chars > r.size() / 2 || !r.has(offString, chars * 2)) return false;
    QString text;
    text.reserve(chars);
    for (uint32_t i = 0; i < chars; ++i) text += QChar(r.u16(offString + 2 * i));
    // The text colour is a player state, not part of the font object, so it is put on the device
    // font before each text output and stays there.
    DeviceFont font = device_.Font();
    font.color = textColor_;
    device_.SetFont(font);
    // The spacing array holds each character's advance plus the extra
    // spacing; the first character gives the extra back.
    int extra = 0;
    // Example: a first advance of 12 with the first character measuring 10 at zero extra spacing
    // gives extra 2. Without a spacing array the extra spacing is 0.
    if (chars > 0 && offDx != 0 && r.has(offDx, 4)) {
        device_.SetCharacterExtra(0);
        extra = r.i32(offDx) - device_.TextWidth(text.left(1));
    }
    device_.SetCharacterExtra(extra);
    // TextOut paints its background with the brush, so the brush is swapped for the background
    // colour (or no brush when transparent) and the caller's brush is put back afterwards.
    const QBrush brush = device_.Brush();
    device_.SetBrush(opaque_ ? QBrush(bkColor_) : QBrush(Qt::NoBrush));
    device_.TextOut(x, y, text);
    device_.SetBrush(brush);
    return true;
}

// Offsets follow the recorder's layout: destination at 24 and 28, bitmap info and bits offsets and
// sizes at 48-60, destination size at 72 and 76.
bool Player::Picture(const RecordReader& r) {
    const int xDest = r.i32(24), yDest = r.i32(28);
    const uint32_t offBmi = r.u32(48), cbBmi = r.u32(52), offBits = r.u32(56), cbBits = r.u32(60);
    const int cxDest = r.i32(72), cyDest = r.i32(76);
    // The 40-byte bitmap info header must lie inside the record, and so must the whole pixel
    // block.
    if (cbBmi < 40 || !r.has(offBmi, 40) || !r.has(offBits, cbBits)) return false;
    const int w = r.i32(offBmi + 4), hSigned = r.i32(offBmi + 8);
    const int bitCount = r.u16(offBmi + 14);
    const uint32_t compression = r.u32(offBmi + 16);
    // Only uncompressed 24- and 32-bit pixels are read. INT32_MIN is refused because its negation
    // does not fit.
    if (w <= 0 || hSigned == 0 || hSigned == INT32_MIN || compression != 0 ||
        (bitCount != 24 && bitCount != 32))
        return false;
    const int h = hSigned < 0 ? -hSigned : hSigned;
    const int bytesPerPixel = bitCount / 8;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and a stride of 16.
    const uint64_t stride = (uint64_t(w) * bytesPerPixel + 3) & ~uint64_t(3);
    if (stride * uint64_t(h) > cbBits) return false;
    QImage image(w, h, QImage::Format_RGB888);
    if (image.isNull()) return false;
    for (int row = 0; row < h; ++row) {
        // A positive height means bottom-up rows, so the first stored row is the image's last.
        const int y = hSigned > 0 ? h - 1 - row : row;
        const char* src = r.at(offBits + uint32_t(stride * row));
        uchar* dst = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // Stored pixels are blue, green, red; the image takes red, green, blue.
            dst[x * 3] = uchar(src[x * bytesPerPixel + 2]);
            dst[x * 3 + 1] = uchar(src[x * bytesPerPixel + 1]);
            dst[x * 3 + 2] = uchar(src[x * bytesPerPixel]);
        }
    }
    device_.StretchDraw({xDest, yDest, xDest + cxDest, yDest + cyDest}, image);
    return true;
}

bool Player::Play(const RecordReader& r, uint32_t type) {
    switch (type) {
    // Any mode other than opaque counts as transparent.
    case kSetBkMode: opaque_ = r.u32(8) == kBkOpaque; break;
    case kSetTextColor: textColor_ = FromColorRef(r.u32(8)); break;
    case kSetBkColor: bkColor_ = FromColorRef(r.u32(8)); break;
    // MoveToEx only sets the current point. LineTo draws from it and then moves it to its own end.
    case kMoveToEx: x_ = r.i32(8), y_ = r.i32(12); break;
    case kLineTo: {
        const int x = r.i32(8), y = r.i32(12);
        device_.DrawLine(x_, y_, x, y);
        x_ = x, y_ = y;
        break;
    }
    case kSelectObject: Select(r.u32(8)); break;
    case kDeleteObject: objects_.remove(r.u32(8)); break;
    case kCreatePen: {
        // Record layout: handle at 8, style at 12, width at 16, colour at 24.
        QPen pen(FromColorRef(r.u32(24)), r.i32(16), QtPenStyle(r.u32(12)));
        objects_.insert(r.u32(8), pen);
        break;
    }
    case kCreateBrushIndirect: {
        QBrush brush(FromColorRef(r.u32(16)), QtBrushStyle(r.u32(12), r.u32(20)));
        objects_.insert(r.u32(8), brush);
        break;
    }
    case kExtCreateFontIndirectW: {
        // The recorder's font body reaches 104 bytes, so the whole logical font must be present.
        if (!r.has(12, 92)) return false;
        DeviceFont font;
        const int height = r.i32(12);
        // The recorder stores the character height negated; both signs are taken as the pixel
        // height.
        font.height = height < 0 ? -height : height;
        // The recorder writes weight 700 or 400, so anything from 600 up reads as bold.
        font.bold = r.i32(28) >= 600;
        font.italic = r.u8(32) != 0;
        font.underline = r.u8(33) != 0;
        font.strikeOut = r.u8(34) != 0;
        // The face name takes up to 32 UTF-16 units and stops at the first zero.
        for (uint32_t i = 0; i < 32; ++i) {
            const uint16_t c = r.u16(40 + 2 * i);
            if (c == 0) break;
            font.name += QChar(c);
        }
        objects_.insert(r.u32(8), font);
        break;
    }
    case kRectangle: {
        const DeviceRect box = r.rect(8);
        // A rectangle drawn with the null pen leaves out its right and bottom edge, so the
        // recorder stored them one further out. Subtracting 1 restores the device rectangle. With
        // a pen, the outline runs on the last pixel inside the box.
        if (device_.Pen().style() == Qt::NoPen) {
            device_.FillRect({box.left, box.top, box.right - 1, box.bottom - 1});
        } else {
            device_.FillRect(box);
            device_.DrawLine(box.left, box.top, box.right - 1, box.top);
            device_.DrawLine(box.right - 1, box.top, box.right - 1, box.bottom - 1);
            device_.DrawLine(box.right - 1, box.bottom - 1, box.left, box.bottom - 1);
            device_.DrawLine(box.left, box.bottom - 1, box.left, box.top);
        }
        break;
    }
    case kEllipse: device_.Ellipse(r.rect(8)); break;
    // The recorder resets any clip before intersecting, so setting the rectangle alone reproduces
    // it.
    case kIntersectClipRect: device_.SetClipRect(r.rect(8)); break;
    case kSelectClipRgn: device_.ResetClip(); break;
    case kExtTextOutW: return Text(r);
    case kStretchDiBits: return Picture(r);
    // Unknown record types are skipped, not treated as damage.
    default: break;  // records that change nothing we draw
    }
    return true;
}

}  // namespace

bool ReadEmfHeader(const QByteArray& bytes, EmfInfo* info, QString* error) {
    const RecordReader r(bytes.constData(), static_cast<uint32_t>(std::min<qsizetype>(bytes.size(), UINT32_MAX)));
    // At least the first 88 header bytes must be present. The header's own size must lie between
    // 88 and the data size.
    if (!r.has(0, 88) || r.u32(0) != kHeader || r.u32(40) != kSignature || r.u32(4) < 88 ||
        r.u32(4) > r.size()) {
        if (error) *error = kDamaged;
        return false;
    }
    if (info) {
        // Reference device size in pixels at 72 and 76, in millimetres at 80 and 84. The record
        // count at 52 includes the header and end records.
        info->devicePixels = QSize(r.i32(72), r.i32(76));
        info->deviceMm = QSize(r.i32(80), r.i32(84));
        info->records = r.u32(52);
    }
    return true;
}

bool PlayEmf(const QByteArray& bytes, DrawingDevice& device, QString* error) {
    if (!ReadEmfHeader(bytes, nullptr, error)) return false;
    const auto size = static_cast<uint32_t>(std::min<qsizetype>(bytes.size(), UINT32_MAX));
    Player player(device);
    // Records start right after the header, at the size the header gives itself.
    uint32_t offset = RecordReader(bytes.constData(), size).u32(4);
    while (offset < size) {
        const RecordReader at(bytes.constData() + offset, size - offset);
        const uint32_t type = at.u32(0), length = at.u32(4);
        // The type and length were read before this check and are 0 if the record is cut short,
        // which this check then rejects. A length must be a multiple of 4, at least 8, and fit in
        // what is left.
        if (!at.has(0, 8) || length < 8 || length % 4 != 0 || length > size - offset) {
            if (error) *error = kDamaged;
            return false;
        }
        // The end record stops the play even if bytes follow it.
        if (type == kEof) return true;
        if (!player.Play(RecordReader(bytes.constData() + offset, length), type)) {
            if (error) *error = kDamaged;
            return false;
        }
        offset += length;
    }
    // Running out of bytes without an end record is damage as well.
    if (error) *error = kDamaged;  // no end record
    return false;
}

}  // namespace nm
