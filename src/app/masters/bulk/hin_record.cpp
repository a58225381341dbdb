// THinRec and its transfer to and from item rows; see hin_record.h.
#include "app/masters/bulk/hin_record.h"

#include "platform/cp932.h"
#include "platform/db/table.h"
#include "platform/errors.h"

#include <QtEndian>
#include <cstring>

namespace nm {

// Converts between rows of an item table and the fixed 472-byte THinRec layout. The kSlots table
// gives each field's type, byte offset and width. slotOf finds a slot by name; readSlot copies a
// field into the bytes, and writeSlot copies the bytes back into a field, with little-endian
// numbers and CP932 texts. The kind and the picture length sit outside the slots, at fixed
// offsets. HinRowBinding resolves every slot's field and the fImage field once, so read() and
// write() can move many rows without name lookups.
struct HinRowBinding::Slot {
    enum class Type { Text, Char, Int16, Int32, Double, Colour };
    const char* field;
    Type type;
    int offset;
    int width;  // text slots: bytes including the terminating zero
};

namespace {

using Slot = HinRowBinding::Slot;
using SlotType = Slot::Type;

// The kind takes bytes 0–1 and the picture length takes bytes 388–391, the same offset
// HinFileReader seeks.
constexpr int kKindOffset = 0;
constexpr int kPictureOffset = 388;

// Slot order sets the order of HinRecFields and of each read and write. The slots fill the gaps
// around the kind and the picture length: fURL starts at 259 with width 129 and ends exactly at
// 388.
const Slot kSlots[] = {
    {"fCD", SlotType::Int32, 2, 4},        {"fMei", SlotType::Text, 6, 81},
    {"fTani", SlotType::Text, 87, 5},      {"fTanka", SlotType::Double, 92, 8},
    {"fGenka", SlotType::Double, 100, 8},  {"fKake1", SlotType::Double, 108, 8},
    {"fKake2", SlotType::Double, 116, 8},  {"fKake3", SlotType::Double, 124, 8},
    {"fKake4", SlotType::Double, 132, 8},  {"fKake5", SlotType::Double, 140, 8},
    {"fHinsyu", SlotType::Int16, 148, 2},  {"fHinban", SlotType::Text, 150, 65},
    {"fTiiki", SlotType::Text, 215, 21},   {"fColor", SlotType::Colour, 236, 4},
    {"fType1", SlotType::Char, 240, 1},    {"fLMode", SlotType::Int16, 241, 2},
    {"fPen", SlotType::Int16, 243, 2},     {"fLine", SlotType::Int16, 245, 2},
    {"fClip", SlotType::Int16, 247, 2},    {"fSymbol", SlotType::Text, 249, 9},
    {"fSetFlg", SlotType::Char, 258, 1},   {"fURL", SlotType::Text, 259, 129},
    {"fExpCD1", SlotType::Text, 392, 33},  {"fExpCD2", SlotType::Text, 425, 19},
    {"fRi1", SlotType::Int16, 444, 2},     {"fRi2", SlotType::Int16, 446, 2},
    {"fHokyu", SlotType::Double, 448, 8},  {"fTeika", SlotType::Double, 456, 8},
    {"fHinSu1", SlotType::Double, 464, 8},
};

// A linear search by name on each call; an unknown name throws Error.
const Slot& slotOf(const char* field) {
    for (const Slot& s : kSlots)
        if (std::strcmp(s.field, field) == 0) return s;
    throw Error(QStringLiteral("THinRec has no field %1").arg(QString::fromLatin1(field)));
}

template <typename T>
T get(const QByteArray& b, int offset) {
    return qFromLittleEndian<T>(b.constData() + offset);
}
template <typename T>
void put(QByteArray& b, int offset, T value) {
    qToLittleEndian(value, b.data() + offset);
}

QString slotText(const QByteArray& b, const Slot& s) {
    // A Char slot is a single byte, and a zero byte reads as empty.
    if (s.type == SlotType::Char) return b[s.offset] == '\0' ? QString() : cp932::decode(b.constData() + s.offset, 1);
    return cp932::decodeSlot(b.constData() + s.offset, s.width);
}

double slotNumber(const QByteArray& b, const Slot& s) {
    switch (s.type) {
    case SlotType::Int16: return get<qint16>(b, s.offset);
    case SlotType::Int32:
    case SlotType::Colour: return get<qint32>(b, s.offset);
    case SlotType::Double: return get<double>(b, s.offset);
    default: return slotText(b, s).toDouble();
    }
}

void readSlot(QByteArray& b, const Slot& s, const db::Field& f) {
    switch (s.type) {
    case SlotType::Text: {
        // The cut is given width - 1, which leaves the slot's last byte for the zero of the
        // zero-filled record; fTani, with width 5, takes at most 4 bytes.
        const QByteArray text = cp932::cutBytes(cp932::encode(f.AsString()), s.width - 1);
        std::memcpy(b.data() + s.offset, text.constData(), size_t(text.size()));
        break;
    }
    case SlotType::Char: {
        const QByteArray text = cp932::encode(f.AsString());
        // Only the first encoded byte is kept; empty text leaves a zero byte.
        b[s.offset] = text.isEmpty() ? '\0' : text[0];
        break;
    }
    // The cast to qint16 keeps only the low 16 bits of a larger value.
    case SlotType::Int16: put<qint16>(b, s.offset, qint16(f.AsInteger())); break;
    case SlotType::Int32:
    // A null value is stored as 0; for fColor, writeSlot reads that 0 back as empty.
    case SlotType::Colour: put<qint32>(b, s.offset, f.IsNull() ? 0 : f.AsInteger()); break;
    case SlotType::Double: put<double>(b, s.offset, f.AsFloat()); break;
    }
}

void writeSlot(const QByteArray& b, const Slot& s, db::Field& f) {
    switch (s.type) {
    case SlotType::Text:
    case SlotType::Char: {
        const QString text = slotText(b, s);
        // Empty text clears the field rather than storing an empty string.
        if (text.isEmpty()) f.Clear();
        else f.SetAsString(text);
        break;
    }
    case SlotType::Int16: f.SetAsInteger(get<qint16>(b, s.offset)); break;
    case SlotType::Int32: f.SetAsInteger(get<qint32>(b, s.offset)); break;
    case SlotType::Colour: {
        const qint32 colour = get<qint32>(b, s.offset);
        // A zero colour clears the field, so an empty fColor survives the round trip.
        if (colour == 0) f.Clear();
        else f.SetAsInteger(colour);
        break;
    }
    case SlotType::Double: f.SetAsFloat(get<double>(b, s.offset)); break;
    }
}

}  // namespace

// The bytes are 472 zeros, except that the kind is set to Restore ('0').
THinRec::THinRec() : bytes_(kHinRecSize, '\0') { setKind(HinRecKind::Restore); }

THinRec THinRec::fromBytes(const char* bytes) {
    THinRec rec;
    std::memcpy(rec.bytes_.data(), bytes, kHinRecSize);
    return rec;
}

// The kind char is stored as a 16-bit number, so Remove ('1') occupies bytes 0x31 0x00 and reads
// back through char.
HinRecKind THinRec::kind() const { return HinRecKind(char(get<quint16>(bytes_, kKindOffset))); }
void THinRec::setKind(HinRecKind kind) { put<quint16>(bytes_, kKindOffset, quint16(char(kind))); }
int THinRec::code() const { return get<qint32>(bytes_, 2); }
void THinRec::setCode(int code) { put<qint32>(bytes_, 2, code); }
qint32 THinRec::pictureLength() const { return get<qint32>(bytes_, kPictureOffset); }
void THinRec::setPictureLength(qint32 length) { put<qint32>(bytes_, kPictureOffset, length); }
QString THinRec::setFlag() const { return text("fSetFlg"); }
QString THinRec::text(const char* field) const { return slotText(bytes_, slotOf(field)); }
double THinRec::number(const char* field) const { return slotNumber(bytes_, slotOf(field)); }

const QStringList& HinRecFields() {
    // Built once on first use, in kSlots order.
    static const QStringList fields = [] {
        QStringList out;
        for (const Slot& s : kSlots) out << QString::fromLatin1(s.field);
        return out;
    }();
    return fields;
}

HinRowBinding::HinRowBinding(db::Table& items) : items_(items) {
    for (const Slot& s : kSlots) slots_.emplace_back(&s, &items.FieldByName(s.field));
    // The picture is not a slot, because it travels after the record in the file, so its field is
    // kept apart.
    picture_ = &items.FieldByName("fImage");
}

THinRec HinRowBinding::read(QByteArray* picture) const {
    THinRec rec;
    for (const auto& [slot, field] : slots_) readSlot(rec.bytes_, *slot, *field);
    // A null picture gives an empty byte array and a picture length of 0.
    const QByteArray bytes = picture_->IsNull() ? QByteArray() : picture_->AsBytes();
    rec.setPictureLength(qint32(bytes.size()));
    if (picture) *picture = bytes;
    return rec;
}

void HinRowBinding::write(const THinRec& rec, bool withCode, const QStringList& fields) const {
    for (const auto& [slot, field] : slots_) {
        // fCD is recognised by its offset and is written only with withCode. Other slots are
        // written when fields is empty or names them, so withCode false with fields {fMei} writes
        // fMei alone.
        const bool isCode = slot->offset == 2;
        if (isCode ? !withCode : !fields.isEmpty() && !fields.contains(QLatin1String(slot->field))) continue;
        writeSlot(rec.bytes(), *slot, *field);
    }
}

}  // namespace nm
