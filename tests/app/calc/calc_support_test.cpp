// Fields read by name through Fld, which remembers where a name stands in a
// table: the remembered place must not outlive the table's file.
#include "app/calc/calc_support.h"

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

}  // namespace
}  // namespace nm::test
