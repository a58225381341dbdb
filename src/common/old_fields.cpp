// Field helpers for the older and foreign estimate formats; see old_fields.h.
#include "common/old_fields.h"

#include <algorithm>
#include <cstring>

namespace nm {

namespace {

// Names match only as whole strings, letter case included; "fKake1" matches "fKake1" and nothing
// else.
bool isOneOf(const QString& name, std::initializer_list<const char16_t*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char16_t* n) { return name == QStringView(n); });
}

// Assembles the four bytes least significant first, so the result does not depend on the host's
// byte order.
uint32_t readLe32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void writeLe32(unsigned char* p, uint32_t v) {
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
    p[3] = (v >> 24) & 0xFF;
}

}  // namespace

// Besides the listed names, any name that merely contains "fKaMei" or "fMKake" (for example
// "fKaMei1") also matches.
bool UseMeiFieldOld(const QString& name) {
    return isOneOf(name, {u"fBikou2", u"fKake1", u"fExpCD1", u"fExpCD2", u"fMasTan",
                          u"fMasGen", u"fFSiki1", u"fFSiki2", u"fTeiTan", u"fTeiKin",
                          u"fFTanCD"}) ||
           name.contains(u"fKaMei") || name.contains(u"fMKake");
}

bool UseExpenseFieldOld(const QString& name) {
    return isOneOf(name, {u"fEKei3", u"fEGen3", u"fEKei4", u"fEGen4", u"fBuKin", u"fBuGen",
                          u"fHinSu"});
}

bool UseGaldanMeiField(const QString& name) {
    return isOneOf(name, {u"fGyoNo", u"fHinCD", u"fMei", u"fSiyo", u"fMSu", u"fGSu",
                          u"fTani", u"fMTan", u"fMGen", u"fKin", u"fGen", u"fKake",
                          u"fHinban", u"fHinsyu", u"fBikou", u"fHatCD", u"fRitsu1",
                          u"fRitsu2", u"fTanKu", u"fTanMei", u"fKake1", u"fBuMei"});
}

bool UseGaldanMediaField(const QString& name) { return isOneOf(name, {u"fURL", u"fImage"}); }

bool UseGaldanV3Field(const QString& name) {
    return isOneOf(name, {u"fBikou2", u"fTiiki", u"fExpCD1", u"fExpCD2"});
}

// Copies size() bytes with no bound from the target; an empty array leaves the target untouched.
void StrToFixField(char* target, const QByteArray& ansi) {
    if (!ansi.isEmpty()) std::memcpy(target, ansi.constData(), size_t(ansi.size()));
}

void StrToFixFieldN(char* target, const QByteArray& ansi, uint16_t n) {
    // Copies the shorter of the text and `n`, so a longer text is cut at `n` bytes and a shorter
    // one leaves the rest of the field as it was.
    const size_t count = std::min<size_t>(size_t(ansi.size()), n);
    if (count > 0) std::memcpy(target, ansi.constData(), count);
}

void MbfToDouble(unsigned char bytes[8]) {
    const uint32_t lo = readLe32(bytes);
    const uint32_t hi = readLe32(bytes + 4);
    // The MBF exponent fills the top byte of the high word; bit 23 of that word is the sign, and
    // the 23 bits below it plus the 32 bits of the low word are the mantissa.
    const uint32_t exponent = hi >> 24;
    uint32_t newHi = 0;
    uint32_t newLo = 0;
    if (exponent != 0) {
        // Rebiases from 129 to the IEEE double bias of 1023 and shifts the mantissa right by 3
        // into IEEE's 20 + 32 bits; MBF 1.0 (exponent 129, mantissa 0) gives 0x3FF00000 in the
        // high word, which is IEEE 1.0.
        newHi = ((exponent - 129 + 1023) << 20) | (hi & 0x800000 ? 0x80000000u : 0u) |
                ((hi >> 3) & 0xFFFFF);
        newLo = (hi << 29) | (lo >> 3);
    }
    writeLe32(bytes, newLo);
    writeLe32(bytes + 4, newHi);
}

void MbfToSingle(unsigned char bytes[4]) {
    uint32_t v = readLe32(bytes);
    const uint32_t exponent = v >> 24;
    if (exponent < 2) {
        v = 0;
    } else {
        // The bias drops from 129 to IEEE's 127, so the exponent is lowered by 2; the sign moves
        // from bit 23 to bit 31, and the 23 mantissa bits stay where they are.
        v = ((exponent - 2) << 23) | (v & 0x800000 ? 0x80000000u : 0u) | (v & 0x7FFFFF);
    }
    writeLe32(bytes, v);
}

}  // namespace nm
