// Item master rows for the item text export and import tests: a few items
// with full-width names, a comma in the name and unit, nulls and decimals,
// and the items read back as one text per row.
#pragma once

#include "app/calc/calc_master_fixture.h"
#include "platform/db/table.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <map>

namespace nm::test {

// A code range typed into an export's two edits: the codes it gives, or the
// message that refuses it.
struct CodeRangeCase {
    const char* start;
    const char* end;
    int first, last;
    const char* message;
};

// Checks each case against `read(start, end, first, last)`, which returns
// the refusal message or an empty text and fills the codes.
template <class Read>
void expectCodeRanges(std::initializer_list<CodeRangeCase> cases, Read read) {
    for (const CodeRangeCase& c : cases) {
        int first = -1, last = -1;
        EXPECT_EQ(read(c.start, c.end, first, last), QString::fromUtf8(c.message)) << c.start << "~" << c.end;
        if (!*c.message) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
}

class ItemTextFixture : public CalcMasterFixture {
protected:
    void addItem(int code, const Values& values) {
        Values row = {{"fCD", code}};
        row.insert(row.end(), values.begin(), values.end());
        append(dbm->DbHin, "M9HINMEI.DB", row);
    }

    void addSampleItems() {
        addItem(1001, {{"fMei", "塩ビ管_VP50"}, {"fTani", "m"}, {"fTanka", 1250.5}, {"fGenka", 900},
                       {"fKake1", 0.125}, {"fHinsyu", 200}, {"fHinban", "VP-50"}, {"fTiiki", "東京"},
                       {"fRi1", 3}, {"fTeika", 1500}, {"fHinSu1", 2}});
        addItem(1002, {{"fMei", "継手,エルボ"}, {"fTani", "個,"}, {"fTanka", 80}, {"fURL", "http://x/?a=1,2"}});
        addItem(2500, {{"fMei", "ＡＢＣＤＥＦ"}, {"fExpCD1", "E1"}, {"fExpCD2", "E2"}, {"fHokyu", 1.5}});
    }

    // Every item as "code|field=value|..." over the fields the text files carry.
    std::map<int, QString> items() {
        static const char* fields[] = {"fMei",   "fTani",  "fTanka",  "fGenka",  "fKake1", "fKake2",
                                       "fKake3", "fKake4", "fKake5",  "fHinsyu", "fHinban", "fURL",
                                       "fTiiki", "fExpCD1", "fExpCD2", "fHokyu", "fRi1",   "fRi2",
                                       "fTeika", "fHinSu1"};
        std::map<int, QString> out;
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        for (t.First(); !t.Eof(); t.Next()) {
            QString row;
            for (const char* f : fields) {
                const db::Field& field = t.FieldByName(f);
                row += QStringLiteral("|%1=%2").arg(QLatin1String(f), field.IsNull() && field.DataType() != db::FieldType::Alpha ? QStringLiteral("0") : field.AsString());
            }
            out[t.FieldByName("fCD").AsInteger()] = row;
        }
        return out;
    }

    QString itemValue(int code, const char* field) {
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        return t.FindKey({code}) ? t.FieldByName(field).AsString() : QStringLiteral("<none>");
    }
};

}  // namespace nm::test
