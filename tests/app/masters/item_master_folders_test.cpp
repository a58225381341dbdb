// Item master folders without widgets: the copy of one folder's item master
// into another (only the master's own files replaced, indexes ensured, the
// same folder refused, a failure reported with nothing changed), the checks
// of a folder path, and the choice of the item grid's columns.
#include "app/masters/columns/item_column_choice.h"
#include "app/masters/folders/item_master_folders.h"
#include "app/schema/item_tables.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/shell_files.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class ItemMasterCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTrashDirForTesting(scratch.file("trash"));
        for (const char* folder : {"src", "dst"}) QDir().mkpath(scratch.file(folder));
        makeMaster("src", {{1001, "ボルト"}, {1002, "ナット"}});
        makeMaster("dst", {{2001, "古い品"}});
        for (const char* name : {"M9hincol.dat", "hinload1.txt", "Machine.txt"})
            scratch.write(QStringLiteral("dst/") + name, QByteArray("dst ") + name);
        scratch.write("src/M9hincol.dat", "src layout");
        scratch.write("src/hinload2.txt", "src import");
    }
    void TearDown() override { SetTrashDirForTesting({}); }

    void makeMaster(const QString& folder, const std::vector<std::pair<int, QString>>& items) {
        db::Database database(scratch.file(folder), db::Durability::Durable);
        CreateItemMasterTables(database);
        db::Table t(database, kItemTableFile);
        t.Open();
        for (const auto& [code, name] : items) {
            t.Append();
            t.FieldByName("fCD").SetAsInteger(code);
            t.FieldByName("fMei").SetAsString(name);
            t.Post();
        }
    }
    QStringList itemNames(const QString& folder) {
        db::Database database(scratch.file(folder), db::Durability::Durable);
        db::Table t(database, kItemTableFile);
        t.Open();
        QStringList out;
        for (; !t.Eof(); t.Next()) out << t.FieldByName("fMei").AsString();
        return out;
    }
    bool trashed(const QString& name) { return QFile::exists(scratch.file("trash/files/" + name)); }

    ScratchDir scratch;
};

TEST_F(ItemMasterCopyTest, CopyReplacesOnlyTheMastersOwnFilesAndEnsuresTheIndexes) {
    // The source's item table lost its part-number index (a table from an
    // older copy): the copy gets it back.
    {
        db::TableDef bare = schema::ItemTables().front();
        bare.indexes.clear();
        db::Database source(scratch.file("src"), db::Durability::Durable);
        source.CreateTable(bare);
        db::Table t(source, kItemTableFile);
        t.Open();
        t.Append();
        t.FieldByName("fCD").SetAsInteger(1001);
        t.FieldByName("fMei").SetAsString("ボルト");
        t.Post();
    }
    EXPECT_EQ(CopyItemMaster(scratch.file("src"), scratch.file("dst")), "");

    EXPECT_EQ(itemNames("dst"), QStringList{"ボルト"});
    db::Database copies(scratch.file("dst"), db::Durability::Durable);
    const db::TableDef def = copies.Definition(kItemTableFile);
    // Every index of the catalogue, the part-number index among them.
    QStringList names;
    for (const db::IndexDef& ix : def.indexes) names << ix.name;
    QStringList wanted;
    for (const db::IndexDef& ix : schema::ItemTables().front().indexes) wanted << ix.name;
    EXPECT_EQ(names, wanted);
    ASSERT_TRUE(wanted.contains("ix2"));
    EXPECT_TRUE(def.indexes[size_t(names.indexOf("ix2"))].caseInsensitive);
    db::Table byNumber(copies, kItemTableFile);
    byNumber.SetIndexName("ix2");
    EXPECT_NO_THROW(byNumber.Open());

    // A file of the folder that only looks like the master's stays; the
    // destination's layout and import settings went to the trash; the
    // source's layout was not brought, its import settings were.
    EXPECT_EQ(scratch.read("dst/Machine.txt"), "dst Machine.txt");
    EXPECT_FALSE(QFile::exists(scratch.file("dst/M9hincol.dat")));
    EXPECT_TRUE(trashed("M9hincol.dat"));
    EXPECT_TRUE(trashed("hinload1.txt"));
    EXPECT_TRUE(trashed("M9HINMEI.DB"));
    EXPECT_EQ(scratch.read("dst/hinload2.txt"), "src import");
    EXPECT_EQ(scratch.read("src/M9hincol.dat"), "src layout");
}

TEST_F(ItemMasterCopyTest, SameFolderOrFailedCopyChangesNothing) {
    // The same folder spelled another way is refused before anything is
    // deleted.
    const QString again = scratch.file("dst/../dst");
    EXPECT_NE(CopyItemMaster(scratch.file("dst"), again), "");
    EXPECT_EQ(itemNames("dst"), QStringList{"古い品"});
    EXPECT_TRUE(QFile::exists(scratch.file("dst/M9hincol.dat")));

    // A destination that cannot be made (below a file) reports the failure.
    const QString failure = CopyItemMaster(scratch.file("src"), scratch.file("dst/Machine.txt/sub"));
    EXPECT_TRUE(failure.startsWith("品名マスタのコピーに失敗しました。")) << failure.toStdString();

    // A source whose rows cannot take the unique key (two items of one
    // code, from a table without its key) reports it, and the destination
    // keeps its master.
    {
        db::TableDef bare = schema::ItemTables().front();
        bare.primaryKey.clear();
        db::Database src(scratch.file("src"), db::Durability::Durable);
        src.CreateTable(bare);
        db::Table t(src, kItemTableFile);
        t.Open();
        for (int i = 0; i < 2; ++i) {
            t.Append();
            t.FieldByName("fCD").SetAsInteger(1001);
            t.Post();
        }
    }
    EXPECT_NE(CopyItemMaster(scratch.file("src"), scratch.file("dst")), "");
    EXPECT_EQ(itemNames("dst"), QStringList{"古い品"});
    EXPECT_EQ(scratch.read("dst/M9hincol.dat"), "dst M9hincol.dat");
    EXPECT_EQ(QDir(scratch.file("dst")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(".nmcopy"),
              QStringList());
}

TEST(ItemMasterFolderChecks, PathsThatTheRegistryCannotKeepAreRefused) {
    const struct {
        QString path;
        bool accepted;
    } cases[] = {
        {"/data/" + QString(249, 'a'), true},                  // 255 bytes
        {"/data/" + QString(250, 'a'), false},                 // 256 bytes
        {"/data/" + QString(124, QChar(0x6599)) + "/", true},  // 6 + 248 + 1 = 255 bytes
        {"/data/" + QString(125, QChar(0x6599)), false},       // double-byte characters count twice
        {"/data/品名\U0001F600/", false},                       // a character CP932 lacks
        {"/data/ﾏｽﾀ/", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderPathProblem(c.path).isEmpty(), c.accepted) << c.path.toStdString();
}

TEST(ItemMasterFolderChecks, FoldersCompareAsCanonicalPaths) {
    ScratchDir scratch;
    QDir().mkpath(scratch.file("a/b"));
    QFile::link(scratch.file("a"), scratch.file("link"));
    EXPECT_TRUE(SameFolder(scratch.file("a"), scratch.file("a/b/..") + "/"));
    EXPECT_TRUE(SameFolder(scratch.file("link"), scratch.file("a")));
    EXPECT_FALSE(SameFolder(scratch.file("a"), scratch.file("a/b")));
    EXPECT_FALSE(SameFolder("", ""));
}

TEST(ItemColumnChoice, SelectedEntriesMoveAsABlock) {
    auto list = [](const QString& entries, const QString& selected) {
        SelectedList l;
        for (QChar c : entries) {
            l.entries << QString(c);
            l.selected.push_back(selected.contains(c));
        }
        return l;
    };
    auto text = [](const SelectedList& l) { return l.entries.join(""); };
    const struct {
        const char* entries;
        const char* selected;
        int move;  // -1 up, +1 down, else drop on that entry + 10
        const char* after;
    } cases[] = {
        {"ABCD", "BC", +1, "ADBC"},
        {"ABCD", "BC", -1, "BCAD"},
        {"ABCD", "BD", -1, "BDAC"},
        {"ABCD", "AB", -1, "ABCD"},  // the first is selected: nothing
        {"ABCD", "CD", +1, "ABCD"},  // the last is selected: nothing
        {"ABCDE", "B", 13, "ACDBE"},  // dropped below: after the entry
        {"ABCDE", "D", 11, "ADBCE"},  // dropped above: before the entry
        {"ABCDE", "BD", 14, "ACEBD"},
    };
    for (const auto& c : cases) {
        SelectedList l = list(c.entries, c.selected);
        if (c.move == -1) MoveSelectedUp(l);
        else if (c.move == +1) MoveSelectedDown(l);
        else MoveSelectedTo(l, c.move - 10);
        EXPECT_EQ(text(l), c.after) << c.entries << " " << c.selected << " " << c.move;
        int selected = 0;
        for (bool s : l.selected) selected += s;
        EXPECT_EQ(selected, int(strlen(c.selected)));
    }
    EXPECT_EQ(ItemColumnCatalogue().size(), 23u);
    EXPECT_EQ(ItemColumnIndexOfCaption("品  番"), 1);
    EXPECT_EQ(ItemColumnIndexOfField("fimage"), 19);
}

}  // namespace
}  // namespace nm::test
