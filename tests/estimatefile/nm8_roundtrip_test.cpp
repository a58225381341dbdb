// Writing an estimate and reading it back reproduces every column the file
// carries; the layouts name only columns the work tables have.
#include "estimatefile/work_tables_fixture.h"

#include "app/schema/work_tables.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

using namespace nm;

namespace {

// Looks the table up by file name without regard to case, since the layout pairs below spell the
// same suffix as both ".DB" and ".db". A name that matches no work table throws logic_error, so a
// misspelt table fails the test at once instead of handing back a bad reference.
const db::TableDef& definition(const QString& fileName) {
    for (const db::TableDef& t : schema::WorkTables())
        if (t.fileName.compare(fileName, Qt::CaseInsensitive) == 0) return t;
    throw std::logic_error("no such work table");
}

// The comparison is exact and case-sensitive, and nullptr means the table has no such column; the
// layout test takes nullptr as a layout naming a column its table lacks.
const db::FieldDef* fieldOf(const db::TableDef& t, const char* name) {
    for (const db::FieldDef& f : t.fields)
        if (f.name == QLatin1String(name)) return &f;
    return nullptr;
}

// A value for the column that the slot can carry, distinct per column.
QVariant sampleValue(const SlotField& s, const db::FieldDef& f, int seed) {
    // The column form decides first: a slot that holds a number for a text column gets text that
    // parses as that number. With a slot of width 1 and seed 12 this gives "4" (12 % 9 + 1), so
    // the value stays within 1..9; other widths give seed + 1.
    switch (s.form) {
    case ColumnForm::IntOfText: return QString::number(s.width == 1 ? seed % 9 + 1 : seed + 1);
    case ColumnForm::CharOfText: return QString(QChar('A' + seed % 26));
    // The fraction .25 is exact in binary, so seed 7 gives "7.25", which goes through a stored
    // double and comes back as the same text.
    case ColumnForm::NumberOfText: return QString::number(seed) + ".25";
    case ColumnForm::Same: break;
    }
    // Same-form columns choose by encoding, each value inside its width: U8 gives 1..200, the
    // 16-bit kinds 1000 + seed, I32 70000 + seed (beyond 16 bits), and dates fall on whole
    // seconds.
    switch (s.encoding) {
    case SlotEncoding::U8: return seed % 200 + 1;
    case SlotEncoding::I16:
    case SlotEncoding::U16: return 1000 + seed;
    case SlotEncoding::I32: return 70000 + seed;
    case SlotEncoding::F64: return seed + 0.5;
    case SlotEncoding::DateTime: return QDateTime(QDate(2021, 5, 1).addDays(seed), QTime(8, seed % 60, 30));
    case SlotEncoding::Bool: return seed % 2 == 0;
    default: break;
    }
    // Texts: Japanese and ASCII up to the column's width.
    QString t = QString::fromUtf8("見") + QString::number(seed);
    while (cp932::byteLength(t) + 2 <= f.size) t += QString::fromUtf8("積");
    // Adds 積 (two CP932 bytes) while two more bytes still fit. For size 10, "見1" is 3 bytes and
    // grows to 5, 7, then 9 and stops, so the text nearly fills the column; the cut only trims it
    // when it is over size.
    return cp932::cutText(t, f.size);
}

}  // namespace

// Every slot that takes its value from a column must name a column of the paired table. ASSERT
// ends the test at the first missing name, because the checks below dereference f.
TEST(Nm8RoundTrip, LayoutsNameOnlyColumnsOfTheWorkTables) {
    const std::pair<const RecordLayout*, const char*> pairs[] = {
        {&nm8::header0Layout(), "M10kenmei.DB"}, {&nm8::header1Layout(), "M10kenmei.DB"},
        {&nm8::header2Layout(), "M10kenmei.DB"}, {&nm8::lineLayout(), "M9meisai.DB"},
        {&nm8::itemsLayout(), "M10kbn.DB"}, {&nm8::gridLayout(), "M7Grid.DB"},
        {&nm8::saveLogLayout(), "M10MisLog.db"}, {&nm8::memoLayout(), "M9memo.db"},
    };
    for (const auto& [layout, file] : pairs) {
        const db::TableDef& t = definition(file);
        for (const SlotField& s : layout->fields) {
            if (s.source != ValueSource::Column) continue;
            const db::FieldDef* f = fieldOf(t, s.name);
            ASSERT_NE(f, nullptr) << layout->name << " " << s.name;
            // A text column fits its slot with the terminator.
            if (f->type == db::FieldType::Alpha && s.encoding == SlotEncoding::Text) {
                // The slot keeps one byte for the terminator, so a slot 65 bytes wide admits an
                // Alpha column of at most 64.
                EXPECT_LE(f->size, s.width - 1) << s.name;
            }
            // A number stored for a text column is formatted to the column's width.
            if (s.form == ColumnForm::NumberOfText) {
                EXPECT_EQ(s.textLimit, f->size) << s.name;
            }
        }
    }
}

// Rows are filled from the layouts themselves, so a column added to a layout is checked here
// without changing the test.
TEST(Nm8RoundTrip, EveryStoredColumnComesBack) {
    test::MessageRecorder messages;
    test::WorkTables w;
    const QString from = "FrmMis", to = "FrmMis_9";
    struct Part { const RecordLayout* layout; db::Table* table; const char* file; };
    const Part parts[] = {
        {&nm8::header0Layout(), &w.ken, "M10kenmei.DB"}, {&nm8::header1Layout(), &w.ken, "M10kenmei.DB"},
        {&nm8::header2Layout(), &w.ken, "M10kenmei.DB"}, {&nm8::lineLayout(), &w.mei, "M9meisai.DB"},
        {&nm8::itemsLayout(), &w.kbn, "M10kbn.DB"}, {&nm8::gridLayout(), &w.grd, "M7Grid.DB"},
        {&nm8::saveLogLayout(), &w.mlog, "M10MisLog.db"},
    };
    // One row per table with every carried column set; the header's three
    // parts share one row.
    std::map<db::Table*, std::vector<std::pair<QString, QVariant>>> rows;
    // The seed runs across all the layouts, so no two columns get the same value and a column read
    // into the wrong place shows up.
    int seed = 1;
    for (const Part& p : parts) {
        const db::TableDef& def = definition(p.file);
        for (const SlotField& s : p.layout->fields) {
            // Columns the reader never reads are left out, because they cannot come back.
            if (s.source != ValueSource::Column || s.read == ReadRule::Never) continue;
            rows[p.table].push_back({s.name, sampleValue(s, *fieldOf(def, s.name), seed++)});
        }
    }
    // Keys the file gives (item 0 lies in the first slot; a line of kind 4
    // would lose its costs).
    for (auto& [table, cols] : rows)
        for (auto& [name, value] : cols) {
            if (name == "fKouNo" || name == "fOKouNo") value = 0;
            if (name == "fGyoKu") value = 2;
            if (name == "fPHyo" && table == &w.grd) value = 1;
            if (name == "fFldName") value = "fMei";
        }
    // Each table gets one row under the source key. A grid row also needs fNo set, because lookups
    // in that table use fMisNo, fPHyo and fNo together.
    for (auto& [table, cols] : rows) {
        table->Append();
        table->FieldByName("fMisNo").SetAsString(from);
        if (table == &w.grd) table->FieldByName("fNo").SetAsInteger(1);
        for (const auto& [name, value] : cols) table->FieldByName(name).SetValue(value);
        table->Post();
    }
    // Memo pages and report names are set apart from the loop, since their records are built
    // outside the listed layouts.
    test::WorkTables::add(w.mem, from, {{"fPage", 0}, {"fMemo", QString::fromUtf8("一頁目")}});
    test::WorkTables::add(w.mem, from, {{"fPage", 1}, {"fMemo", QString::fromUtf8("二頁目")}});
    test::WorkTables::add(w.rep, from, {{"fGyoNo", 10}, {"fName", "layout10"}});
    // A 1000-byte picture is longer than one 451-byte piece, so saving it has to split it over
    // three records and the reader has to join them.
    w.mei.First();
    w.mei.Edit();
    w.mei.FieldByName("fURL").SetAsString("https://example.jp/");
    w.mei.FieldByName("fImage").SetAsBytes(QByteArray(1000, '\x7F'));
    w.mei.Post();

    const QString file = w.save(from, "all.nm8");
    // 801 is the version code that LoadMisFile8 returns on success. The file is read under a
    // second key, so the rows it adds sit beside the source rows.
    ASSERT_EQ(nm8::LoadMisFile8(file, to, w.loadTargets()), 801);

    for (auto& [table, cols] : rows) {
        ASSERT_TRUE(table->Locate("fMisNo", {to})) << table->TableName().toStdString();
        for (const auto& [name, value] : cols) {
            const QVariant got = table->FieldByName(name).Value();
            // Values are compared as text, so a number or a date that the table gives back as
            // another QVariant type still matches.
            EXPECT_EQ(got.toString(), value.toString())
                << table->TableName().toStdString() << " " << name.toStdString();
        }
    }
    ASSERT_TRUE(w.mei.Locate("fMisNo", {to}));
    EXPECT_EQ(w.mei.FieldByName("fURL").AsString(), "https://example.jp/");
    EXPECT_EQ(w.mei.FieldByName("fImage").AsBytes(), QByteArray(1000, '\x7F'));
    ASSERT_TRUE(w.mem.Locate("fMisNo;fPage", {to, 1}));
    EXPECT_EQ(w.mem.FieldByName("fMemo").AsString(), QString::fromUtf8("二頁目"));
    ASSERT_TRUE(w.rep.Locate("fMisNo;fGyoNo", {to, 10}));
    EXPECT_EQ(w.rep.FieldByName("fName").AsString(), "layout10");
    // The source estimate is untouched.
    EXPECT_EQ(w.rows(w.mei, from), 1);
}
