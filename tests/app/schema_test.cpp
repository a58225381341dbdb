// Schema catalogue: the table definitions of the three databases, their
// lookup by file name, and the default rows of a fresh data folder.
#include "app/schema/catalogue.h"
#include "app/schema/default_rows.h"
#include "app/schema/import_tables.h"
#include "app/schema/settings_tables.h"
#include "app/schema/work_tables.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <QSet>

namespace nm::schema {
namespace {

using db::FieldType;

// The three databases, in the order AllTables walks them.
constexpr DatabaseKind kKinds[] = {DatabaseKind::WorkAndSettings, DatabaseKind::Masters,
                                   DatabaseKind::ItemMaster};

// Pointers into the catalogue, for all three databases.
std::vector<const db::TableDef*> AllTables()
{
    std::vector<const db::TableDef*> all;
    for (DatabaseKind kind : kKinds) {
        for (const db::TableDef* table : TablesOf(kind))
            all.push_back(table);
    }
    return all;
}

// Throws instead of returning null, so a wrong name fails with that name rather than a crash.
const db::TableDef& Table(const QString& fileName)
{
    const db::TableDef* table = FindTableDef(fileName);
    if (!table)
        throw std::runtime_error(("no table " + fileName).toStdString());
    return *table;
}

// Position (from 1) of a field in its table, 0 when absent.
int PositionOf(const db::TableDef& table, const QString& field)
{
    // Names are compared exactly; positions count from 1 so that 0 can mean absent.
    for (size_t i = 0; i < table.fields.size(); ++i) {
        if (table.fields[i].name == field)
            return int(i) + 1;
    }
    return 0;
}

const db::FieldDef* FieldOf(const db::TableDef& table, const QString& field)
{
    const int position = PositionOf(table, field);
    // Turns the 1-based position back into an index, or null when the field is absent.
    return position ? &table.fields[position - 1] : nullptr;
}

// Columns that readers and writers of the estimate file and the calculations
// reach by position or rely on by type: position, name, type and size.
struct ColumnCase {
    const char* file;
    int position;
    const char* name;
    FieldType type;
    // Expected size, compared exactly; most non-Alpha types have 0 here, while the Blob and Memo
    // entries have their own sizes.
    int size;
};

// Each entry's position, name, type and size must match the catalogue.
const ColumnCase kColumns[] = {
    {"M10KENMEI.DB", 1, "fMisNo", FieldType::Alpha, 12},
    {"M10KENMEI.DB", 12, "fTeiCD", FieldType::Alpha, 4},
    {"M10KENMEI.DB", 21, "fTanCD", FieldType::Alpha, 3},
    {"M10KENMEI.DB", 27, "fZRitsu", FieldType::Short, 0},
    {"M10KENMEI.DB", 42, "fRoumu1", FieldType::Alpha, 6},
    {"M10KENMEI.DB", 46, "fRoumu5", FieldType::Alpha, 6},
    {"M10KENMEI.DB", 48, "fKin", FieldType::Money, 0},
    {"M10KENMEI.DB", 49, "fGenka", FieldType::Money, 0},
    {"M10KENMEI.DB", 50, "fZai", FieldType::Number, 0},
    {"M10KENMEI.DB", 73, "fPass", FieldType::Alpha, 255},
    {"M10KENMEI.DB", 75, "fPPatS1", FieldType::Logical, 0},
    {"M10KENMEI.DB", 84, "fPPatS10", FieldType::Logical, 0},
    {"M10KENMEI.DB", 93, "fCrDate", FieldType::DateTime, 0},
    {"M10KENMEI.DB", 108, "fPrtColor1", FieldType::Long, 0},
    {"M10KENMEI.DB", 112, "fPrtInd", FieldType::Short, 0},
    {"M9MEISAI.DB", 1, "fMisNo", FieldType::Alpha, 12},
    {"M9MEISAI.DB", 2, "fKouNo", FieldType::Short, 0},
    {"M9MEISAI.DB", 3, "fGyoNo", FieldType::Short, 0},
    {"M9MEISAI.DB", 4, "fHinCD", FieldType::Alpha, 16},
    {"M9MEISAI.DB", 7, "fSHin", FieldType::Long, 0},
    {"M9MEISAI.DB", 10, "fMSu", FieldType::Alpha, 11},
    {"M9MEISAI.DB", 11, "fGSu", FieldType::Alpha, 11},
    {"M9MEISAI.DB", 14, "fMTan", FieldType::Alpha, 13},
    {"M9MEISAI.DB", 16, "fMGen", FieldType::Alpha, 13},
    {"M9MEISAI.DB", 20, "fKin", FieldType::Alpha, 15},
    {"M9MEISAI.DB", 21, "fGen", FieldType::Number, 0},
    {"M9MEISAI.DB", 47, "fImage", FieldType::Blob, 1},
    {"M9MEISAI.DB", 52, "fDate", FieldType::DateTime, 0},
    {"M9MEISAI.DB", 71, "fHinSu", FieldType::Number, 0},
    {"M10KBN.DB", 37, "fPrtSouFlg", FieldType::Logical, 0},
    {"M9memo.db", 3, "fMemo", FieldType::Memo, 8},
    {"M10PrtMei.DB", 52, "fMei3Flg", FieldType::Logical, 0},
    {"M10MisLog.db", 12, "fSaveKin", FieldType::Number, 0},
    {"M9HINMEI.DB", 1, "fCD", FieldType::Long, 0},
    {"M9HINMEI.DB", 15, "fSetFlg", FieldType::Alpha, 1},
    {"M9HINMEI.DB", 24, "fColor", FieldType::Long, 0},
    {"M9HINMEI.DB", 30, "fSymbol", FieldType::Alpha, 8},
    {"M9HINSET.DB", 4, "fbai", FieldType::Number, 0},
    {"M10Rki.db", 2, "fMei2", FieldType::Alpha, 1},
    {"M9KIS.DB", 2, "fCD2", FieldType::Long, 0},
    {"M8PRH.db", 24, "fTeiKinM", FieldType::Alpha, 12},
};

TEST(SchemaCatalogue, KeyColumnsStandAtTheirPositionsWithTheirTypes)
{
    for (const ColumnCase& c : kColumns) {
        SCOPED_TRACE(std::string(c.file) + " " + c.name);
        const db::TableDef& table = Table(c.file);
        // Checked first, so indexing by the position cannot go past the end.
        ASSERT_GE(int(table.fields.size()), c.position);
        const db::FieldDef& field = table.fields[c.position - 1];
        EXPECT_EQ(field.name, c.name);
        EXPECT_EQ(field.type, c.type);
        EXPECT_EQ(field.size, c.size);
    }
}

// M10KENMEI.DB has 112 columns and M9MEISAI.DB 71, matching the last positions checked above,
// fPrtInd and fHinSu.
TEST(SchemaCatalogue, WorkTablesHaveTheirFullColumnCounts)
{
    const std::pair<const char*, size_t> counts[] = {
        {"M10KENMEI.DB", 112}, {"M9MEISAI.DB", 71}, {"M10KBN.DB", 37},    {"M9memo.db", 3},
        {"M7Grid.DB", 9},      {"M10MisLog.db", 12}, {"M10PrtMei.DB", 52}, {"M10RepName.DB", 3},
        {"M10WGtoN.db", 2},
    };
    for (const auto& [file, count] : counts)
        EXPECT_EQ(Table(file).fields.size(), count) << file;
}

TEST(SchemaCatalogue, EveryTableIsWellFormed)
{
    for (const db::TableDef* table : AllTables()) {
        SCOPED_TRACE(table->fileName.toStdString());
        EXPECT_FALSE(table->fields.empty());
        QSet<QString> names;
        for (const db::FieldDef& field : table->fields) {
            // Names are compared after lower-casing, so two columns differing only in case count
            // as duplicates.
            EXPECT_FALSE(names.contains(field.name.toLower())) << "duplicate " << field.name.toStdString();
            names.insert(field.name.toLower());
            if (field.type == FieldType::Alpha) {
                // Alpha sizes must lie between 1 and 255.
                EXPECT_GE(field.size, 1) << field.name.toStdString();
                EXPECT_LE(field.size, 255) << field.name.toStdString();
            }
        }
        // Every primary key column must be a field of the table.
        for (const QString& key : table->primaryKey)
            EXPECT_TRUE(FieldOf(*table, key)) << "key field " << key.toStdString();
        QSet<QString> indexNames;
        for (const db::IndexDef& index : table->indexes) {
            EXPECT_FALSE(index.name.isEmpty());
            // Index names must also be unique without regard to case.
            EXPECT_FALSE(indexNames.contains(index.name.toLower())) << index.name.toStdString();
            indexNames.insert(index.name.toLower());
            EXPECT_FALSE(index.fields.isEmpty()) << index.name.toStdString();
            for (const QString& field : index.fields)
                EXPECT_TRUE(FieldOf(*table, field))
                    << index.name.toStdString() << " field " << field.toStdString();
            // An index over one column bears that column's name, or a name of
            // its own that no column has.
            if (FieldOf(*table, index.name)) {
                // For example the fTanCD index of M10KENMEI.DB covers only fTanCD.
                EXPECT_EQ(index.fields, QStringList{index.name});
            }
        }
    }
}

// Names are lower-cased before comparison, since lookup by file name ignores case and must give
// one table in one database.
TEST(SchemaCatalogue, FileNamesAreUniqueAcrossTheThreeDatabases)
{
    QSet<QString> names;
    for (const db::TableDef* table : AllTables()) {
        EXPECT_FALSE(names.contains(table->fileName.toLower())) << table->fileName.toStdString();
        names.insert(table->fileName.toLower());
    }
}

TEST(SchemaCatalogue, CopyBuffersEqualTheTablesTheyCopy)
{
    const std::pair<const char*, const char*> buffers[] = {
        {"M10WKEN.DB", "M10KENMEI.DB"}, {"M9WMEI.DB", "M9MEISAI.DB"}, {"M10WKBN.DB", "M10KBN.DB"}};
    for (const auto& [buffer, source] : buffers) {
        SCOPED_TRACE(buffer);
        const db::TableDef& copy = Table(buffer);
        const db::TableDef& original = Table(source);
        ASSERT_EQ(copy.fields.size(), original.fields.size());
        for (size_t i = 0; i < copy.fields.size(); ++i) {
            EXPECT_EQ(copy.fields[i].name, original.fields[i].name);
            EXPECT_EQ(copy.fields[i].type, original.fields[i].type);
            EXPECT_EQ(copy.fields[i].size, original.fields[i].size);
        }
        EXPECT_EQ(copy.primaryKey, original.primaryKey);
        ASSERT_EQ(copy.indexes.size(), original.indexes.size());
        for (size_t i = 0; i < copy.indexes.size(); ++i) {
            // Here index names must match exactly, case included.
            EXPECT_EQ(copy.indexes[i].name, original.indexes[i].name);
            EXPECT_EQ(copy.indexes[i].fields, original.indexes[i].fields);
            EXPECT_EQ(copy.indexes[i].caseInsensitive, original.indexes[i].caseInsensitive);
        }
    }
}

TEST(SchemaCatalogue, KeysAndIndexesOfTheWorkTables)
{
    struct IndexCase {
        const char* file;
        const char* index;
        const char* fields;
        bool caseInsensitive;
    };
    // Index fields are written joined by ';', in key order.
    const IndexCase cases[] = {
        {"M10KENMEI.DB", "IX1", "fYY1;fMM1;fDD1", false},
        {"M10KENMEI.DB", "fTanCD", "fTanCD", false},
        {"M9MEISAI.DB", "MeiIX4", "fMisNo;fKouNo;fGyoKu", false},
        {"M9MEISAI.DB", "MeiIX5", "fMisNo;fHinsyu;fHinCD;fMTan;fMGen;fMei", true},
        {"M10KBN.DB", "KbnIX2", "fMisNo;fOKouNo", false},
        {"M10KBN.DB", "KbnIX3", "fMisNo;fPrtCD", true},
        {"M10PrtMei.DB", "ix2", "fMisNo;fHinsyu;fHinCD;fMTan;fMGen;fMei", true},
        {"M9HINMEI.DB", "ix2", "fHinban", true},
        {"M8TIS.DB", "ix2", "fCD2;fTeiCD", false},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.index);
        const db::TableDef& table = Table(c.file);
        // Indexes are found by their exact name.
        auto it = std::find_if(table.indexes.begin(), table.indexes.end(),
                               [&](const db::IndexDef& i) { return i.name == c.index; });
        ASSERT_NE(it, table.indexes.end());
        EXPECT_EQ(it->fields.join(';'), c.fields);
        EXPECT_EQ(it->caseInsensitive, c.caseInsensitive);
    }
    EXPECT_EQ(Table("M9MEISAI.DB").primaryKey.join(';'), "fMisNo;fKouNo;fGyoNo");
    EXPECT_EQ(Table("M10MisLog.db").primaryKey.join(';'), "fMisNo;fSaveDate");
    EXPECT_EQ(Table("M7Grid.DB").primaryKey.join(';'), "fMisNo;fPHyo;fNo");
    EXPECT_EQ(Table("M10WGtoN.DB").primaryKey.join(';'), "fCD;fSubCD");

    const db::TableDef& eras = Table("M10Rki.db");
    EXPECT_EQ(eras.primaryKey, QStringList{"fMei2"});
    ASSERT_EQ(eras.indexes.size(), 1u);
    // The era table has one index, and it is descending.
    EXPECT_TRUE(eras.indexes[0].descending);
}

TEST(SchemaCatalogue, WorkTablesAreCreatedInTheirFixedOrder)
{
    QStringList names;
    for (const db::TableDef& table : WorkTables())
        names << table.fileName.toUpper();
    EXPECT_EQ(names, (QStringList{"M10KENMEI.DB", "M10WKEN.DB", "M9MEISAI.DB", "M9WMEI.DB",
                                  "M10KBN.DB", "M10WKBN.DB", "M9MEMO.DB", "M7GRID.DB",
                                  "M10MISLOG.DB", "M10PRTMEI.DB", "M10REPNAME.DB", "M10WGTON.DB"}));
}

TEST(SchemaCatalogue, LookupIgnoresCaseAndRefusesOtherNames)
{
    const db::TableDef* header = FindTableDef("M10KENMEI.DB");
    ASSERT_NE(header, nullptr);
    for (const char* spelling : {"M10kenmei.DB", "m10kenmei.db", "M10KenMei.Db"})
        EXPECT_EQ(FindTableDef(spelling), header) << spelling;
    EXPECT_EQ(FindTableDef("M7grid.DB"), FindTableDef("M7Grid.DB"));
    EXPECT_EQ(FindTableDef("M9Memo.DB"), FindTableDef("M9memo.db"));

    // Only whole file names match: an empty name, a missing or extra extension, or a path prefix
    // all give null.
    for (const char* other : {"", "M10KENMEI", "M10KENMEI.DB.bak", "X/M10KENMEI.DB",
                              "../M10KENMEI.DB", "_QSQ1.DB", "M10drv"})
        EXPECT_EQ(FindTableDef(other), nullptr) << other;
}

TEST(SchemaCatalogue, EachTableBelongsToItsDatabase)
{
    const std::pair<const char*, DatabaseKind> cases[] = {
        {"m9meisai.db", DatabaseKind::WorkAndSettings}, {"M10drv.DB", DatabaseKind::WorkAndSettings},
        {"M9hink.DB", DatabaseKind::WorkAndSettings},   {"P3MEISAI.DB", DatabaseKind::WorkAndSettings},
        {"TaniTbl.db", DatabaseKind::WorkAndSettings},  {"M10GtoN.DB", DatabaseKind::WorkAndSettings},
        {"M7HINCD.DB", DatabaseKind::Masters},          {"M10Rki.db", DatabaseKind::Masters},
        {"M8MBC.DB", DatabaseKind::Masters},            {"M9HINMEI.DB", DatabaseKind::ItemMaster},
        {"M9HINSET.db", DatabaseKind::ItemMaster},
    };
    for (const auto& [file, kind] : cases)
        EXPECT_EQ(DatabaseOf(file), kind) << file;
    // A file not in the catalogue belongs to no database.
    EXPECT_FALSE(DatabaseOf("nothing.db").has_value());
    EXPECT_EQ(DatabaseName(DatabaseKind::WorkAndSettings), "NMRAINI8");
    EXPECT_EQ(DatabaseName(DatabaseKind::Masters), "NMRATBL8");
    EXPECT_EQ(DatabaseName(DatabaseKind::ItemMaster), "NMRAHIN8");
}

// The settings row's runs that the program walks by position.
TEST(SchemaCatalogue, SettingsRunsAreConsecutive)
{
    const db::TableDef& settings = Table("M10drv.DB");
    // The first name fixes the start, and each later name must stand exactly one position further
    // on.
    auto expectRun = [&](const QStringList& names) {
        const int first = PositionOf(settings, names.front());
        ASSERT_GT(first, 0) << names.front().toStdString();
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(PositionOf(settings, names[i]), first + i) << names[i].toStdString();
    };
    for (const char* prefix : {"fMCol", "fMBCol", "fMBold"}) {
        QStringList run;
        // Kinds 9 and 10 have no columns, so kind 11 follows kind 8 directly; index 8 of the
        // working values is kind 11.
        for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 11})
            run << prefix + QString::number(kind);
        expectRun(run);
    }
    QStringList ranges;
    // Start and end columns alternate: fBunS1, fBunE1, fBunS2, fBunE2 and so on.
    for (int k = 1; k <= kExpenseRangeCount; ++k)
        ranges << "fBunS" + QString::number(k) << "fBunE" + QString::number(k);
    expectRun(ranges);
    // The five labour price columns stand together.
    expectRun({"fRou1", "fRou2", "fRou3", "fRou4", "fRou5"});

    // The labour prices go into the header's fRoumu1-5 unchanged.
    EXPECT_EQ(FieldOf(settings, "fRou1")->type, FieldOf(Table("M10KENMEI.DB"), "fRoumu1")->type);
    EXPECT_EQ(FieldOf(settings, "fRou1")->size, FieldOf(Table("M10KENMEI.DB"), "fRoumu1")->size);
    // Item codes reach 90999, beyond a 16-bit field.
    EXPECT_EQ(FieldOf(settings, "fBunE14")->type, FieldType::Long);
    EXPECT_EQ(FieldOf(settings, "fHaHinCD")->type, FieldType::Long);
    // The end code of M9KIS.DB must also hold codes up to 90999.
    EXPECT_EQ(FieldOf(Table("M9KIS.DB"), "fHinE2")->type, FieldType::Long);
}

// The import copies every column of equal name into the work tables, so an
// import table must hold all columns of its work table with the same types.
TEST(SchemaCatalogue, ImportTablesHoldEveryColumnOfTheirWorkTable)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"P3KENMEI.DB", "M10KENMEI.DB"}, {"P3MEISAI.DB", "M9MEISAI.DB"}, {"P2KBN.DB", "M10KBN.DB"},
        {"P2RepName.DB", "M10RepName.DB"}, {"P3Memo.DB", "M9memo.db"}};
    for (const auto& [import, work] : pairs) {
        SCOPED_TRACE(import);
        const db::TableDef& importTable = Table(import);
        const db::TableDef& workTable = Table(work);
        // The import table keeps the work table's primary key.
        EXPECT_EQ(importTable.primaryKey, workTable.primaryKey);
        for (const db::FieldDef& field : workTable.fields) {
            // Columns are matched by name; their positions may differ.
            const db::FieldDef* copy = FieldOf(importTable, field.name);
            ASSERT_TRUE(copy) << field.name.toStdString();
            EXPECT_EQ(copy->type, field.type) << field.name.toStdString();
        }
    }
    // Columns that only the import lines table has.
    for (const char* own : {"fSiyo", "fCKouNo", "fBuMei", "fZHsyCD"})
        EXPECT_TRUE(FieldOf(Table("P3MEISAI.DB"), own)) << own;
}

TEST(DefaultRows, EveryValueFitsARealFieldOfItsTable)
{
    for (DatabaseKind kind : kKinds) {
        for (const DefaultRow& row : DefaultRows(kind, "/data/hin/")) {
            SCOPED_TRACE(row.fileName.toStdString());
            // Each default row must belong to the database it is returned for.
            ASSERT_EQ(DatabaseOf(row.fileName), kind);
            const db::TableDef& table = Table(row.fileName);
            for (const auto& [name, value] : row.values) {
                const db::FieldDef* field = FieldOf(table, name);
                ASSERT_TRUE(field) << name.toStdString();
                switch (field->type) {
                case FieldType::Alpha:
                    // Length is measured in CP932 bytes, not characters; a two-kanji value counts
                    // as 4 bytes.
                    EXPECT_LE(cp932::byteLength(value.toString()), field->size) << name.toStdString();
                    // The value must come back unchanged after encoding and decoding, so it holds
                    // no character CP932 lacks.
                    EXPECT_EQ(cp932::decode(cp932::encode(value.toString())), value.toString())
                        << name.toStdString();
                    break;
                case FieldType::Short: {
                    bool ok = false;
                    const int number = value.toInt(&ok);
                    // Short values must parse as integers within the 16-bit range.
                    EXPECT_TRUE(ok && number >= -32768 && number <= 32767) << name.toStdString();
                    break;
                }
                default:
                    // For other types only a value being present is checked.
                    EXPECT_TRUE(value.isValid()) << name.toStdString();
                }
            }
            // Every primary key column gets a value in the default row.
            for (const QString& key : table.primaryKey) {
                auto it = std::find_if(row.values.begin(), row.values.end(),
                                       [&](const auto& v) { return v.first == key; });
                EXPECT_NE(it, row.values.end()) << "key " << key.toStdString();
            }
        }
    }
}

// Returns the first value under the exact name, or an invalid QVariant, which converts to 0 or an
// empty string.
QVariant ValueOf(const DefaultRow& row, const QString& field)
{
    for (const auto& [name, value] : row.values) {
        if (name == field)
            return value;
    }
    return {};
}

TEST(DefaultRows, AFreshFolderGetsItsSettingsRegistryConditionsAndHeaders)
{
    const std::vector<DefaultRow> settings = DefaultRows(DatabaseKind::WorkAndSettings, "/data/hin/");
    // The settings row comes first and the item master registry row second.
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].fileName, "M10drv.DB");
    EXPECT_EQ(ValueOf(settings[0], "fHikCD").toInt(), 1);
    EXPECT_EQ(ValueOf(settings[0], "fSuSyo").toString(), "3");
    EXPECT_EQ(ValueOf(settings[0], "fTanSyo").toString(), "1");
    EXPECT_EQ(ValueOf(settings[0], "fKouRen").toString(), "2");
    EXPECT_EQ(ValueOf(settings[0], "fTaniMd").toString(), "2");
    EXPECT_EQ(ValueOf(settings[0], "fMeiPat5").toString(), "ユーザーパターン5");
    // The item master registry row is the one the settings row names.
    EXPECT_EQ(settings[1].fileName, "M9hink.DB");
    EXPECT_EQ(ValueOf(settings[1], "fCD").toInt(), 1);
    EXPECT_EQ(ValueOf(settings[1], "fPath").toString(), "/data/hin/");

    QList<int> conditionCodes, headerCodes;
    // Codes are collected in the order the rows are returned.
    for (const DefaultRow& row : DefaultRows(DatabaseKind::Masters)) {
        if (row.fileName == "M6JYOMEI.DB")
            conditionCodes << ValueOf(row, "fCD").toInt();
        if (row.fileName == "M8PRH.db")
            headerCodes << ValueOf(row, "fCD").toInt();
    }
    EXPECT_EQ(conditionCodes, (QList<int>{1, 2, 3}));
    EXPECT_EQ(headerCodes, (QList<int>{98, 99}));
    // The item master database gets no default rows.
    EXPECT_TRUE(DefaultRows(DatabaseKind::ItemMaster).empty());
}

}  // namespace
}  // namespace nm::schema
