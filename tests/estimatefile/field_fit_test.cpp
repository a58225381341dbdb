// Whether a field stores a column's value whole: texts by their CP932
// bytes against the field's room, numbers against the encoding's range.
#include "estimatefile/records/record_layout.h"

#include <gtest/gtest.h>

namespace nm {
namespace {

// A kanji counts as two bytes, so "見積見積見積見" needs 14 bytes against 12 and is cut. Without limit a
// text field holds width - 1 bytes: width 4 holds "表A" (2 + 1 bytes) and three one-byte kana, but
// not "ABCD".
TEST(FieldFit, TextsByTheirBytesAndNumbersByTheirRange) {
    struct Case {
        const char* what;
        SlotField field;
        QVariant value;
        FieldFit fit;
    };
    // A number given as text is judged by its parsed value, so "-120" fits int16 and "40000" does
    // not. A text that does not parse is counted whole here, fixed(3) ignores the column's value
    // and a null fits any field.
    const Case cases[] = {
        {"ASCII filling the room", textField("t", 1, 12).limit(12), "ABCDEFGHIJKL", FieldFit::Whole},
        {"one byte over", textField("t", 1, 12).limit(12), "ABCDEFGHIJKLM", FieldFit::TextCut},
        {"kanji counted as two bytes", textField("t", 1, 12).limit(12), "見積見積見積見", FieldFit::TextCut},
        {"room of width - 1", textField("t", 1, 4), "ABCD", FieldFit::TextCut},
        {"a kanji within width - 1", textField("t", 1, 4), "表A", FieldFit::Whole},
        {"half-width kana one byte each", textField("t", 1, 4), "ｿｿｿ", FieldFit::Whole},
        {"empty", textField("t", 1, 4), QString(), FieldFit::Whole},
        {"int16 top", i16Field("n", 1), 32767, FieldFit::Whole},
        {"int16 over", i16Field("n", 1), 32768, FieldFit::NumberBeyond},
        {"int16 bottom", i16Field("n", 1), -32768, FieldFit::Whole},
        {"int16 under", i16Field("n", 1), -32769, FieldFit::NumberBeyond},
        {"byte over", u8Field("n", 1), 256, FieldFit::NumberBeyond},
        {"byte negative", u8Field("n", 1), -1, FieldFit::NumberBeyond},
        {"number text within", i16Field("n", 1).ofText(), "-120", FieldFit::Whole},
        {"number text over", i16Field("n", 1).ofText(), "40000", FieldFit::NumberBeyond},
        {"code that is no number (the writer refuses it)", i32Field("n", 1).ofText(), "A1", FieldFit::Whole},
        {"one character", u8Field("c", 1).charOfText(), "1", FieldFit::Whole},
        {"two characters in one byte", u8Field("c", 1).charOfText(), "10", FieldFit::TextCut},
        {"fixed value whatever the column", u8Field("n", 1).fixed(3), 1000, FieldFit::Whole},
        {"null", i16Field("n", 1), QVariant(), FieldFit::Whole},
    };
    // The case's description is streamed into the failure message to name the case that failed.
    for (const Case& c : cases) EXPECT_EQ(fieldFit(c.field, c.value), c.fit) << c.what;
}

}  // namespace
}  // namespace nm
