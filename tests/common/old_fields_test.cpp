// Column filters, fixed-width field copies and MBF real conversion of the
// older and foreign estimate formats.
#include "common/old_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

using namespace nm;

namespace {

// Copies a fixed-size byte array into a QByteArray of exactly N bytes, so zero bytes inside it are
// kept and two buffers can be compared as hex dumps.
template <size_t N>
QByteArray bytesOf(const std::array<unsigned char, N>& a) {
    return QByteArray(reinterpret_cast<const char*>(a.data()), N);
}

// Takes the in-memory bytes of a double in host byte order. The conversions are checked against
// these bytes rather than compared as numbers, so a wrong sign of zero or a wrong lowest bit still
// shows.
QByteArray ieeeDouble(double v) {
    return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

// The same for a float, giving the four bytes MbfToSingle is expected to leave behind.
QByteArray ieeeSingle(float v) {
    return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

TEST(OldFields, FiltersMatchExactNames) {
    using Filter = std::function<bool(const QString&)>;
    // Each free filter function is wrapped in the same std::function type, so every case row can
    // carry its filter.
    const Filter meiOld = UseMeiFieldOld, expenseOld = UseExpenseFieldOld,
                 galdanMei = UseGaldanMeiField, galdanMedia = UseGaldanMediaField,
                 galdanV3 = UseGaldanV3Field;
    struct Case { const char* filter; Filter f; QString name; bool expected; };
    // The filter string in each row serves only the failure message. Matches are case-sensitive,
    // and for the old detail filter a name may contain a listed name anywhere, as "xfMKake" shows.
    const Case cases[] = {
        {"MeiOld", meiOld, "fBikou2", true},
        {"MeiOld", meiOld, "FBIKOU2", false},  // case matters
        {"MeiOld", meiOld, "fFTanCD", true},
        {"MeiOld", meiOld, "fKake1", true},
        {"MeiOld", meiOld, "fKake", false},
        {"MeiOld", meiOld, "fKaMei3", true},  // contained anywhere
        {"MeiOld", meiOld, "fKaMei0", true},
        {"MeiOld", meiOld, "fMKake5", true},
        {"MeiOld", meiOld, "xfMKake", true},
        {"MeiOld", meiOld, "fkamei3", false},
        {"MeiOld", meiOld, "fBikou", false},
        {"ExpenseOld", expenseOld, "fEKei3", true},
        {"ExpenseOld", expenseOld, "fHinSu", true},
        {"ExpenseOld", expenseOld, "fEKei2", false},
        {"ExpenseOld", expenseOld, "fEKei33", false},
        {"GaldanMei", galdanMei, "fGen", true},
        {"GaldanMei", galdanMei, "fBuMei", true},
        {"GaldanMei", galdanMei, "fZai", false},
        {"GaldanMei", galdanMei, "fKake2", false},
        {"GaldanMedia", galdanMedia, "fURL", true},
        {"GaldanMedia", galdanMedia, "fImage", true},
        {"GaldanMedia", galdanMedia, "fUrl", false},
        {"GaldanV3", galdanV3, "fTiiki", true},
        {"GaldanV3", galdanV3, "fExpCD2", true},
        {"GaldanV3", galdanV3, "fBikou", false},
        {"GaldanV3", galdanV3, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.f(c.name), c.expected) << c.filter << " " << c.name.toStdString();
    }
}

TEST(OldFields, FixedFieldCopyWritesNoTerminatorAndKeepsTheRest) {
    const QByteArray twenty = "ABCDEFGHIJKLMNOPQRST";
    // The buffer is prefilled with 26 dots, so any byte the copy writes past the text, a
    // terminator included, would replace a dot. For example, "abc" must leave bytes 3 to 25 as
    // dots.
    struct Case { QByteArray text; int n; QByteArray expected; };  // n < 0: no limit
    const Case cases[] = {
        {"abc", -1, "abc......................."},
        {"", -1, ".........................."},
        {twenty, -1, twenty + "......"},
        {twenty, 12, "ABCDEFGHIJKL.............."},
        {twenty, 0, ".........................."},
        {"abc", 12, "abc......................."},
        {QByteArray("a\0b", 3), -1, QByteArray("a\0b.......................", 26)},
    };
    for (const auto& c : cases) {
        QByteArray field(26, '.');
        // A negative n selects the unlimited copy. Otherwise StrToFixFieldN copies at most n
        // bytes, so twenty letters with n 12 keep "ABCDEFGHIJKL" and n 0 writes nothing.
        if (c.n < 0) {
            StrToFixField(field.data(), c.text);
        } else {
            StrToFixFieldN(field.data(), c.text, uint16_t(c.n));
        }
        // The "a\0b" case shows that the copy takes the QByteArray's full length rather than
        // stopping at its first zero byte.
        EXPECT_EQ(field, c.expected) << c.text.toStdString() << " n " << c.n;
    }
}

// The conversion rewrites the eight bytes in place. The result is compared byte by byte with the
// IEEE form of the expected double, and toHex(' ') makes any mismatch print per byte.
TEST(MbfConversion, DoublesBecomeIeeeInPlace) {
    using Bytes = std::array<unsigned char, 8>;
    struct Case { Bytes mbf; double expected; };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0x00, 0x81}, 1.0},
        {{0, 0, 0, 0, 0, 0, 0x00, 0x82}, 2.0},
        {{0, 0, 0, 0, 0, 0, 0x80, 0x81}, -1.0},
        {{0, 0, 0, 0, 0, 0, 0x00, 0x80}, 0.5},
        {{0, 0, 0, 0, 0, 0, 0x20, 0x84}, 10.0},
        // 1/3 needs the low mantissa bits carried across the words.
        {{0xA8, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x2A, 0x7F}, 1.0 / 3},
        // the three lowest mantissa bits are dropped
        {{0xAF, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x2A, 0x7F}, 1.0 / 3},
        {{0xA8, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x7F}, -1.0 / 3},
        // a zero exponent is 0.0 whatever the other bytes hold
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 0.0},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
    };
    for (const auto& c : cases) {
        // The case table is const and MbfToDouble overwrites its argument, so each case converts a
        // local copy.
        Bytes b = c.mbf;
        MbfToDouble(b.data());
        EXPECT_EQ(bytesOf(b).toHex(' '), ieeeDouble(c.expected).toHex(' ')) << c.expected;
    }
}

// The four-byte form is checked the same way, its result read as a float through ieeeSingle.
TEST(MbfConversion, SinglesBecomeIeeeInPlace) {
    using Bytes = std::array<unsigned char, 4>;
    struct Case { Bytes mbf; float expected; };
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x81}, 1.0f},
        {{0x00, 0x00, 0x80, 0x81}, -1.0f},
        {{0x00, 0x00, 0x20, 0x84}, 10.0f},
        {{0xAB, 0xAA, 0x2A, 0x7F}, 1.0f / 3},
        {{0x00, 0x00, 0x00, 0x01}, 0.0f},
        {{0xFF, 0xFF, 0xFF, 0x01}, 0.0f},  // exponent below 2
        {{0xFF, 0xFF, 0xFF, 0x00}, 0.0f},
    };
    for (const auto& c : cases) {
        Bytes b = c.mbf;
        // The conversion overwrites the four bytes in place, so the result is read back from b
        // rather than from a return value.
        MbfToSingle(b.data());
        EXPECT_EQ(bytesOf(b).toHex(' '), ieeeSingle(c.expected).toHex(' ')) << c.expected;
    }
}
