// Binary primitives of estimate file records, including damaged input.
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/records/delphi_values.h"
#include "estimatefile/records/record_buffer.h"
#include "estimatefile/records/record_layout.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

using namespace nm;

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

}  // namespace

TEST(RecordBuffer, IntegersAndDoublesAreLittleEndian) {
    RecordBuffer r(32);
    r.putU8(0, 0xAB);
    r.putI16(1, -2);
    r.putU16(3, 801);
    r.putI32(5, 0x1FFFFFFF);
    r.putI32(9, -536870912);
    r.putF64(13, 1.0);
    r.putI64(21, 15000);
    EXPECT_EQ(r.bytes().left(29).toHex(' '),
              hex("ab feff 2103 ffffff1f 000000e0 000000000000f03f 983a000000000000").toHex(' '));
    EXPECT_EQ(r.u8(0), 0xAB);
    EXPECT_EQ(r.i16(1), -2);
    EXPECT_EQ(r.u16(1), 0xFFFE);
    EXPECT_EQ(r.u16(3), 801);
    EXPECT_EQ(r.i32(5), 0x1FFFFFFF);
    EXPECT_EQ(r.i32(9), -536870912);
    EXPECT_EQ(r.f64(13), 1.0);
    EXPECT_EQ(r.currency(21), 1.5);
}

TEST(RecordBuffer, CurrencyIsTenThousandthsOfTheAmount) {
    struct Case { double amount; qint64 raw; };
    const Case cases[] = {
        {1.5, 15000}, {-1.5, -15000}, {1.23456, 12346}, {-1.23454, -12345},
        {123456789.1234, 1234567891234},
    };
    for (const auto& c : cases) {
        RecordBuffer r(8);
        r.putCurrency(0, c.amount);
        EXPECT_EQ(r.i64(0), c.raw) << c.amount;
    }
    RecordBuffer r(8);
    EXPECT_THROW(r.putCurrency(0, 1e300), Error);
    EXPECT_THROW(r.putCurrency(0, std::nan("")), Error);
}

TEST(RecordBuffer, DateTimeIsDaysSince18991230WithTimeAsFraction) {
    struct Case { QDateTime when; double value; };
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0},
        {QDateTime(QDate(2024, 3, 15), QTime(12, 0)), 45366.5},
        {QDateTime(QDate(2024, 3, 15), QTime(18, 0)), 45366.75},
        // Before the epoch the fraction still counts forward from midnight.
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
    };
    for (const auto& c : cases) {
        RecordBuffer r(8);
        r.putDateTime(0, c.when);
        EXPECT_EQ(r.f64(0), c.value) << c.when.toString().toStdString();
        ASSERT_TRUE(r.dateTime(0).has_value());
        EXPECT_EQ(*r.dateTime(0), c.when);
    }
    // Milliseconds survive the round trip.
    const QDateTime ms(QDate(2023, 7, 1), QTime(9, 41, 5, 123));
    RecordBuffer r(8);
    r.putDateTime(0, ms);
    EXPECT_EQ(*r.dateTime(0), ms);
}

TEST(RecordBuffer, DamagedDateTimesAreRefusedNotTrusted) {
    const double values[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300, -1e300,
                             2958466.0 /* 10000-01-01 */, -693595.0 /* before year 1 */};
    for (double v : values) {
        RecordBuffer r(8);
        r.putF64(0, v);
        EXPECT_FALSE(r.dateTime(0).has_value()) << v;
    }
    EXPECT_TRUE(fromDelphiDateTime(2958465.999).has_value());  // 9999-12-31
    EXPECT_TRUE(fromDelphiDateTime(-693593.0).has_value());    // 0001-01-01
}

TEST(RecordBuffer, TextSlotIsCp932EndedByNulAndZeroPadded) {
    RecordBuffer r(16);
    r.putText(2, 6, QString::fromUtf8("aｱ見"));  // 1 + 1 + 2 bytes
    EXPECT_EQ(r.bytes().mid(2, 6), hex("61b18ca90000"));
    EXPECT_EQ(r.text(2, 6), QString::fromUtf8("aｱ見"));

    // Too long: cut to width - 1 without leaving half of "見".
    r.putText(2, 6, QString::fromUtf8("abcd見"));
    EXPECT_EQ(r.bytes().mid(2, 6), hex("616263640000"));
    r.putText(2, 6, QString::fromUtf8("abc見積"));
    EXPECT_EQ(r.bytes().mid(2, 6), hex("6162638ca900"));
    // A limit below the width.
    r.putText(2, 6, QString::fromUtf8("abcd"), 2);
    EXPECT_EQ(r.bytes().mid(2, 6), hex("616200000000"));
    // Writing a shorter text clears what was there.
    r.putText(2, 6, QString::fromUtf8("abcde"));
    r.putText(2, 6, QString::fromUtf8("x"));
    EXPECT_EQ(r.bytes().mid(2, 6), hex("780000000000"));
}

TEST(RecordBuffer, HostileTextSlotsAreReadSafely) {
    struct Case { const char* slot; int limit; QString text; bool valid; };
    const Case cases[] = {
        // No NUL: read to the limit (the column's width), not past the slot.
        {"6162636465 66", 5, "abcde", true},
        {"6162636465 66", -1, "abcdef", true},
        // No NUL and the limit falls inside a double-byte character.
        {"61 8ca9 90cf", 4, QString::fromUtf8("a見"), true},
        // Invalid CP932: a lead byte followed by a byte that is no trail byte.
        {"61 81 20 62 00 00", -1, QString::fromUtf8("a\uFFFD b"), false},
        // A lead byte cut off by the end of the slot: the whole characters
        // kept, never U+FFFD (written again as "?").
        {"616263646581", -1, QString::fromUtf8("abcde"), true},
        {"61 8ca9 95 00 00", -1, QString::fromUtf8("a見"), true},
    };
    for (const auto& c : cases) {
        RecordBuffer r = RecordBuffer::fromBytes(hex(c.slot));
        bool ok = !c.valid;
        EXPECT_EQ(r.text(0, r.size(), c.limit, &ok), c.text) << c.slot;
        EXPECT_EQ(ok, c.valid) << c.slot;
    }
}

// A one-character column (a header's pattern numbers) holds the first byte
// of what was typed; another program may have put the lead byte of a
// double-byte character there, which reads as nothing rather than U+FFFD.
TEST(RecordBuffer, OneCharacterColumnsReadWholeCharactersOnly) {
    struct Case { quint8 byte; QString read; };
    const Case cases[] = {
        {'3', "3"}, {'A', "A"}, {0xB1, QString::fromUtf8("ｱ")}, {0x00, ""}, {0x95, ""}, {0x82, ""}, {0xE0, ""},
    };
    const SlotField field = u8Field("fGPatNo", 0).charOfText();
    for (const Case& c : cases) {
        RecordBuffer r = RecordBuffer::fromBytes(QByteArray(1, char(c.byte)));
        EXPECT_EQ(decodeField(field, r).toString(), c.read) << int(c.byte);
    }
}

TEST(RecordBuffer, AccessOutsideTheRecordRaisesInsteadOfReadingMemory) {
    RecordBuffer r(10);
    EXPECT_THROW(r.u8(10), RecordRangeError);
    EXPECT_THROW(r.u8(-1), RecordRangeError);
    EXPECT_THROW(r.i16(9), RecordRangeError);
    EXPECT_THROW(r.i32(7), RecordRangeError);
    EXPECT_THROW(r.f64(3), RecordRangeError);
    EXPECT_THROW(r.text(5, 6), RecordRangeError);
    EXPECT_THROW(r.bytesAt(0, 11), RecordRangeError);
    EXPECT_THROW(r.bytesAt(2, std::numeric_limits<int>::max()), RecordRangeError);
    EXPECT_THROW(r.textBytes(std::numeric_limits<int>::max(), 2), RecordRangeError);
    EXPECT_THROW(r.putF64(3, 1.0), RecordRangeError);
    EXPECT_THROW(r.putText(8, 3, "a"), RecordRangeError);
    EXPECT_THROW(r.putBytes(0, -1, "a"), RecordRangeError);
    EXPECT_NO_THROW(r.f64(2));
    EXPECT_NO_THROW(r.u8(9));
    // Nothing was written by the refused calls.
    EXPECT_EQ(r.bytes(), QByteArray(10, '\0'));
}

TEST(DelphiValues, NonFiniteNumbersAreDetected) {
    EXPECT_FALSE(isFiniteNumber(std::nan("")));
    EXPECT_FALSE(isFiniteNumber(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(isFiniteNumber(-1e300));
    EXPECT_EQ(finiteOrZero(std::nan("")), 0.0);
    EXPECT_EQ(finiteOrZero(2.5), 2.5);

    // A stored NaN amount is read as 0, in number columns and in number texts.
    RecordBuffer r(8);
    r.putF64(0, std::nan(""));
    EXPECT_EQ(decodeField(f64Field("fKake", 0), r), QVariant(0.0));
    EXPECT_EQ(decodeField(f64Field("fMSu", 0).ofText(), r), QVariant(QString("0")));
}

TEST(DelphiValues, GeneralFormatHasFifteenDigitsAndNoTrailingZeros) {
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {1.5, "1.5"}, {100, "100"}, {0, "0"}, {-0.0, "0"}, {-12.25, "-12.25"},
        {0.1 + 0.2, "0.3"}, {1.0 / 3.0, "0.333333333333333"}, {123456789012345.0, "123456789012345"},
        {-250, "-250"}, {999999999999999.0, "999999999999999"}, {-999999999999999.0, "-999999999999999"},
        {1e15, "1E15"}, {1e20, "1E20"}, {1.5e-7, "1.5E-7"}, {0.0001, "0.0001"}, {0.00001, "1E-5"},
        {std::nan(""), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.value), QString(c.text)) << c.value;
}

// A number read for a text column is never cut: one whose general format is
// longer than the column keeps its exponent and as many significant digits
// as the column holds; one that cannot fit at all is damage.
TEST(DelphiValues, NumberTextsFitTheirColumns) {
    struct Case { double value; int width; std::optional<const char*> text; };
    const Case cases[] = {
        {1.2345678901E-5, 11, "1.234568E-5"},  // cut, it would read "1.234567890"
        {-1.2345678901E-5, 11, "-1.23457E-5"},
        {1.23456789012345E300, 11, "1.23457E300"},
        {-1.23456789012345E300, 11, "-1.2346E300"},
        {123456789012345.0, 11, "1.234568E14"},
        {123456789012345.0, 15, "123456789012345"},
        {-123456789012345.0, 15, "-1.23456789E14"},
        {99999999999.5, 11, "1E11"},
        {1e-300, 11, "1E-300"},
        {1234.5, 6, "1234.5"},
        {-1.5e-99, 6, "-2E-99"},
        {-1.5e-300, 6, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto text = formatGeneralWithin(c.value, c.width);
        ASSERT_EQ(text.has_value(), c.text.has_value()) << c.value;
        if (text) {
            EXPECT_EQ(*text, QString(*c.text)) << c.value;
        }
    }
    // The quantity column of a line holds 11 characters.
    RecordBuffer r(nm8::kRecordSize);
    const SlotField& quantity = nm8::lineLayout().field(u"fMSu");
    r.putF64(quantity.offset, 1.2345678901E-5);
    EXPECT_EQ(decodeField(quantity, r), QVariant(QString("1.234568E-5")));
    // A labour price holds 6.
    const SlotField& labour = nm8::header1Layout().field(u"fRoumu1");
    r.putF64(labour.offset, -1.5e-300);
    EXPECT_THROW(decodeField(labour, r), Error);
}

TEST(DelphiValues, NumericAndIntegerTexts) {
    struct Num { const char* text; double value; };
    const Num nums[] = {{"1.5", 1.5}, {" 12 ", 12}, {"", 0}, {"abc", 0}, {"-3", -3},
                        {"1e3", 1000}, {"nan", 0}, {"inf", 0}};
    for (const auto& c : nums) EXPECT_EQ(numericTextValue(c.text), c.value) << c.text;
    // Plain decimals take a parser of their own: every shape near it gives
    // the double (to the bit) that the general C-locale parser gives.
    const char* near[] = {"0.1", "-0", "+1.5", "007", "0.30000000000000004", "9007199254740993",
                          "123456789012345678901234", "1234567890123456789012345", "1.7976931348623159",
                          "2.2250738585072011e-308", "5.", ".5", "-", "+", "1.2.3", "1-2", " 1", "1,5",
                          "--1", "+-1", "0.000000000000000000001", "99999999999999999999.5"};
    for (const char* t : near) {
        bool ok = false;
        const double general = QString(t).trimmed().toDouble(&ok);
        const double expected = ok && std::isfinite(general) ? general : 0.0;
        EXPECT_EQ(std::bit_cast<quint64>(numericTextValue(t)), std::bit_cast<quint64>(expected)) << t;
    }

    EXPECT_EQ(parseIntegerText("0012"), 12);
    EXPECT_EQ(parseIntegerText(" 1001 "), 1001);
    EXPECT_EQ(parseIntegerText("-7"), -7);
    EXPECT_EQ(parseIntegerText("2147483647"), 2147483647);
    const char* bad[] = {"", "12a", "1.5", "2147483648", "abc", "1 2"};
    for (const char* b : bad) EXPECT_FALSE(parseIntegerText(b).has_value()) << b;
}
