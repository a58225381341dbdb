// Fields read by name through Fld, which remembers where a name stands in a
// table: the remembered place must not outlive the table's file. Numbers
// stored by SetNum, which writes whole numbers into text fields as digits
// of its own: the same text and the same width check as SetAsFloat.
#include "app/calc/calc_support.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_master_fixture.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

using FldTest = CalcMasterFixture;

TEST_F(FldTest, ATableOpenedOnAnotherFileFindsItsOwnFields) {
    addHeader({{"fKin", 7}});
    addLine(1, 1, {{"fKin", "5"}});
    db::Table t(dbm->DbIni, "M9MEISAI.DB");
    t.Open();
    for (int read = 0; read < 2; ++read) {  // the second read takes the remembered place
        EXPECT_EQ(Fld(t, "fKin").AsString(), "5");
        EXPECT_EQ(Fld(t, "FKIN").AsString(), "5");  // names in any case
        EXPECT_EQ(Fld(t, "fGyoNo").AsInteger(), 1);
    }

    t.Close();
    t.SetTableName("M10KENMEI.DB");
    t.Open();
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(&Fld(t, "fKin"), &t.FieldByName("fKin"));
        EXPECT_DOUBLE_EQ(Fld(t, "fKin").AsFloat(), 7);
        EXPECT_THROW(Fld(t, "fGyoNo"), Error);  // the header has no line number
    }
}

// Whole numbers (the digits written directly) and others (the general
// formatting) into text fields of 15 and 11 characters and a numeric one.
TEST_F(FldTest, SetNumStoresTheTextAndRefusesTheWidthsSetAsFloatWould) {
    addLine(1, 1, {});
    auto t = openLine(1, 1);
    t->Edit();
    const double values[] = {0,       -0.0,    7,    -123456, 12345678901, -12345678901, 999999999999999,
                             -999999999999999, 1e15, -1e15,   2.5,         1234.5678,    1e-7,  123456789012.75};
    for (const char* name : {"fKin", "fMSu", "fGen"}) {
        db::Field& f = t->FieldByName(name);
        for (const double v : values) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(v));
            const bool fits = f.Holds(v);
            f.SetAsFloat(v);
            const QString expected = f.AsString();
            f.Clear();
            EXPECT_EQ(calc::FieldNumber(f, v).Fits(), fits);
            if (!fits) {
                EXPECT_THROW(SetNum(*t, name, v), Error);
                continue;
            }
            SetNum(*t, name, v);
            EXPECT_EQ(f.AsString(), expected);
        }
    }
    EXPECT_EQ(calc::WholeNumberText(-0.0), "0");
    EXPECT_EQ(calc::WholeNumberText(2.5), "");
}

}  // namespace
}  // namespace nm::test
