// The line section kept encoded between backup copies: after any sequence of
// writes the cached section equals one encoded afresh, byte for byte.
#include "estimatefile/work_tables_fixture.h"

#include "estimatefile/line_records.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "platform/db/query.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nm;
using T = nm::test::WorkTables;

namespace {

const QString kKey = "FrmMis";

class LineRecordCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 0; k <= 2; ++k)
            for (int g = 1; g <= 8; ++g) {
                T::add(w.mei, kKey, {{"fKouNo", k}, {"fGyoNo", g}, {"fHinCD", QString::number(1000 + g)},
                                     {"fMei", QString("L%1-%2").arg(k).arg(g)}, {"fKin", 10.0 * g},
                                     {"fURL", g % 3 == 0 ? QVariant(QString("u%1-%2").arg(k).arg(g)) : QVariant()}});
            }
        T::add(w.mei, "FrmMis_1", {{"fKouNo", 0}, {"fGyoNo", 1}, {"fHinCD", "7"}});
    }

    QByteArray section(const std::function<void(RecordFileWriter&)>& write, const QString& name) {
        {
            RecordFileWriter out(w.dir.file(name));
            write(out);
            out.commit(RecordFileWriter::Sync::NoSync);
        }
        return w.dir.read(name);
    }
    QByteArray cached() {
        return section([&](RecordFileWriter& out) { cache.write(out, w.mei, kKey, 6); }, "cached.dat");
    }
    QByteArray fresh() {
        return section([&](RecordFileWriter& out) { nm8::writeLineSection(out, w.mei, kKey, 6); }, "fresh.dat");
    }
    void at(int kouNo, int gyoNo) { ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {kKey, kouNo, gyoNo})); }
    void set(int kouNo, int gyoNo, const char* field, const QVariant& value) {
        at(kouNo, gyoNo);
        w.mei.Edit();
        w.mei.FieldByName(field).SetValue(value);
        w.mei.Post();
    }
    // Inserts a line before line `gyoNo` of the item: the lines from there on move down one.
    void insertBefore(int kouNo, int gyoNo) {
        db::Table c(w.db, "M9MEISAI.DB");
        c.Open();
        c.SetRange({kKey, kouNo}, {kKey, kouNo});
        for (c.Last(); !c.Bof(); c.Prior()) {
            const int g = c.FieldByName("fGyoNo").AsInteger();
            if (g < gyoNo) break;
            c.Edit();
            c.FieldByName("fGyoNo").SetAsInteger(g + 1);
            c.Post();
        }
        T::add(w.mei, kKey, {{"fKouNo", kouNo}, {"fGyoNo", gyoNo}, {"fHinCD", "2001"}, {"fMei", "new"},
                             {"fURL", "inserted"}});
    }

    // Moves the line numbers of the item from line `from` on by `by` in one
    // statement, as the window numbers a line it inserts or deletes.
    void shiftFrom(int kouNo, int from, int by) {
        db::Table c(w.db, "M9MEISAI.DB");
        c.Open();
        c.SetRange({kKey, kouNo}, {kKey, kouNo});
        c.ShiftField("fGyoNo", from, by);
    }
    void addLine(int kouNo, int gyoNo) {
        T::add(w.mei, kKey, {{"fKouNo", kouNo}, {"fGyoNo", gyoNo}, {"fHinCD", "2002"}, {"fMei", "shifted in"}});
    }

    using Steps = std::vector<std::pair<const char*, std::function<void()>>>;
    // After each step the cached section equals a fresh one, also when a
    // second copy follows without writes.
    void expectEveryStepCachedAsFresh(const Steps& steps) {
        EXPECT_EQ(cached(), fresh());
        for (const auto& [name, step] : steps) {
            SCOPED_TRACE(name);
            step();
            const QByteArray expected = fresh();
            EXPECT_EQ(cached(), expected);
            EXPECT_EQ(cached(), expected);
        }
    }

    T w;
    nm8::LineRecordCache cache;
};

TEST_F(LineRecordCacheTest, EveryKindOfWriteGivesTheSameBytesAsAFreshSection) {
    const Steps steps = {
        {"nothing written", [] {}},
        {"an amount edited", [&] { set(1, 4, "fKin", 999.0); }},
        {"a line inserted before line 3", [&] { insertBefore(1, 3); }},
        {"lines inserted in two items (two runs of rows to read)", [&] {
             insertBefore(0, 2);
             insertBefore(2, 7);
         }},
        {"a URL added (the pairs of record 7 shift)", [&] { set(0, 1, "fURL", "first"); }},
        {"a picture added", [&] { set(2, 2, "fImage", QByteArray(1000, 'j')); }},
        {"a line deleted", [&] {
             at(0, 3);
             w.mei.Delete();
         }},

        {"an item code cleared (the line is not written)", [&] { set(2, 5, "fHinCD", ""); }},
        {"a line of another estimate", [&] { set(0, 1, "fMei", "x"); }},
        {"a line moved to another estimate", [&] { set(2, 8, "fMisNo", "FrmMis_1"); }},
        {"a line moved into this estimate from another", [&] {
             ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {"FrmMis_1", 0, 1}));
             w.mei.Edit();
             w.mei.FieldByName("fMisNo").SetAsString(kKey);
             w.mei.FieldByName("fGyoNo").SetAsInteger(20);
             w.mei.Post();
         }},
        {"lines renumbered across items, before and after the others", [&] {
             const auto move = [&](int kouNo, int gyoNo, int toKouNo, int toGyoNo) {
                 at(kouNo, gyoNo);
                 w.mei.Edit();
                 w.mei.FieldByName("fKouNo").SetAsInteger(toKouNo);
                 w.mei.FieldByName("fGyoNo").SetAsInteger(toGyoNo);
                 w.mei.Post();
             };
             move(2, 1, 0, 0);   // ahead of every line
             move(1, 1, 1, 30);  // to the end of its item
             move(0, 5, 3, 1);   // into an item after every other
         }},
        {"lines with URLs and a picture renumbered by a shift, a line put in the gap", [&] {
             shiftFrom(2, 1, 1);
             addLine(2, 1);
         }},
        {"lines shifted up after a line deleted", [&] {
             at(2, 1);
             w.mei.Delete();
             shiftFrom(2, 2, -1);
         }},
        {"lines shifted twice before one copy", [&] {
             shiftFrom(1, 1, 2);
             shiftFrom(1, 3, 1);
         }},
        {"a shifted line edited too", [&] {
             shiftFrom(0, 1, 1);
             set(0, 2, "fMei", "edited after the shift");
         }},
        {"a shifted line deleted", [&] {
             shiftFrom(0, 1, 1);
             at(0, 3);
             w.mei.Delete();
         }},
        {"a query", [&] {
             db::Query q(w.db);
             q.SQL = "UPDATE M9MEISAI SET fMei = 'q' WHERE fGyoNo = 2";
             q.ExecSQL();
         }},
        {"the window's grid order switched", [&] { w.mei.SetIndexName("MeiIX2"); }},
    };
    expectEveryStepCachedAsFresh(steps);
}

// A copy joins the records of consecutive lines without a URL into runs and
// hands a run of the last copy to the next while its lines stand unchanged:
// edits inside, at the edges of and across runs, long stretches of new
// lines and URLs that split a run must all give a fresh section's bytes.
TEST_F(LineRecordCacheTest, RunsOfManyLinesGiveTheSameBytesAfterEveryEdit) {
    const auto addLines = [&](int kouNo, int from, int count) {
        db::Database::Transaction tr(w.db);
        for (int g = from; g < from + count; ++g)
            T::add(w.mei, kKey, {{"fKouNo", kouNo}, {"fGyoNo", g}, {"fHinCD", QString::number(3000 + g % 500)},
                                 {"fMei", QString("R%1-%2").arg(kouNo).arg(g)}, {"fKin", 1.0 * g}});
        tr.Commit();
    };
    addLines(3, 1, 700);
    addLines(4, 1, 700);
    const auto erase = [&](int kouNo, int gyoNo) {
        at(kouNo, gyoNo);
        w.mei.Delete();
    };
    const Steps steps = {
        {"a line inserted near the top of a long item", [&] { insertBefore(3, 2); }},
        {"a line inserted the window's way (one shift of the lines after it)", [&] {
             shiftFrom(4, 10, 1);
             addLine(4, 10);
         }},
        {"another one a line further down", [&] { insertBefore(3, 3); }},
        {"an amount edited in the middle of a run", [&] { set(3, 400, "fKin", 5.0); }},
        {"the first and last lines of the long items deleted", [&] {
             erase(3, 1);
             erase(4, 700);
         }},
        {"a URL in the middle of a run splits it", [&] { set(4, 300, "fURL", "split"); }},
        {"the URL taken away again", [&] { set(4, 300, "fURL", QVariant()); }},
        {"six hundred lines appended to an item", [&] { addLines(4, 1000, 600); }},
        {"a line of the new stretch edited", [&] { set(4, 1300, "fMei", "changed"); }},
        {"every tenth line of an item deleted", [&] {
             for (int g = 10; g <= 700; g += 10) erase(3, g);
         }},
        {"an item code cleared inside a run", [&] { set(4, 50, "fHinCD", ""); }},
    };
    expectEveryStepCachedAsFresh(steps);
}

TEST_F(LineRecordCacheTest, AFailedCopyLeavesNothingHalfEncodedForTheNext) {
    EXPECT_EQ(cached(), fresh());
    set(1, 2, "fHinCD", "12a");  // no number: the copy fails
    EXPECT_THROW(cached(), Error);
    set(1, 2, "fHinCD", "1002");
    EXPECT_EQ(cached(), fresh());
}

TEST_F(LineRecordCacheTest, AnotherEstimateOrVersionIsEncodedAfresh) {
    EXPECT_EQ(cached(), fresh());
    const QByteArray other = section([&](RecordFileWriter& out) { cache.write(out, w.mei, "FrmMis_1", 6); }, "o.dat");
    EXPECT_EQ(other, section([&](RecordFileWriter& out) { nm8::writeLineSection(out, w.mei, "FrmMis_1", 6); },
                             "of.dat"));
    set(0, 1, "fHatCD", 5);
    const auto v2 = [&](nm8::LineRecordCache* c) {
        return section([&](RecordFileWriter& out) {
            if (c) c->write(out, w.mei, kKey, 2);
            else nm8::writeLineSection(out, w.mei, kKey, 2);
        }, "v2.dat");
    };
    EXPECT_EQ(v2(&cache), v2(nullptr));
    EXPECT_EQ(cached(), fresh());
}

}  // namespace

// A line record takes plain numbers and ASCII texts from the stored cells;
// it must be the record that the layout codec encodes from the fields'
// values (NULLs, texts at and over their slot's room with backslash and
// tilde, CP932 texts, numbers at the edges of their slots, fHatCD left out
// up to version 2).
TEST(LineEncoderTest, RecordsAreThoseTheCodecEncodesFromTheFieldValues) {
    T w;
    const QString full = QString("a\\b~c ").repeated(11).left(64);
    T::add(w.mei, kKey, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1"}});
    T::add(w.mei, kKey, {{"fKouNo", 1}, {"fGyoNo", 2}, {"fHinCD", "-2147483648"}, {"fHinban", full},
                         {"fTani", "m\\~x"}, {"fBikou", QString(30, '~')}, {"fMei", QString::fromUtf8("ＶＶＦケーブル　２．０ｍｍ")},
                         {"fGyoKu", 255}, {"fHinsyu", -32768}, {"fKake1", 300}, {"fHikCD", 32767}, {"fHatCD", -1},
                         {"fKake", -0.0}, {"fGen", 1e308}, {"fMSu", "12345.678"}, {"fKin", " 15 "},
                         {"fDate", QDateTime(QDate(2024, 2, 29), QTime(1, 0))}});
    T::add(w.mei, kKey, {{"fKouNo", 2}, {"fGyoNo", 1}, {"fHinCD", "7"}, {"fMei", "plain"}, {"fTanStr", ""},
                         {"fHatCD", 3}, {"fSouKin", 2.5}});
    const nm::RecordLayout& l = nm8::lineLayout();
    for (const int version : {2, 8}) {
        SCOPED_TRACE(version);
        db::Table c(w.db, "M9MEISAI.DB");
        c.Open();
        const ColumnBinding binding(l, c);
        nm8::LineEncoder encoder(c, version);
        nm8::EncodedLine line;
        int lines = 0;
        for (c.First(); !c.Eof(); c.Next(), ++lines) {
            encoder.encode(line);
            RecordValues values = binding.read();
            if (version <= 2) values[static_cast<size_t>(l.indexOf("fHatCD"))] = QVariant();
            RecordBuffer expected(nm8::kRecordSize);
            encodeRecord(l, expected, values);
            EXPECT_EQ(line.records, expected.bytes()) << c.FieldByName("fGyoNo").AsInteger();
        }
        EXPECT_EQ(lines, 3);
    }
}
