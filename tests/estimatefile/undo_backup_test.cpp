// Undo snapshots, their restore, and backup copies.
#include "estimatefile/golden_bytes.h"
#include "estimatefile/item_records.h"
#include "estimatefile/line_records.h"
#include "estimatefile/work_tables_fixture.h"

#include "estimatefile/nm8/nm8_content.h"
#include "estimatefile/records/record_buffer.h"
#include "estimatefile/records/report_names.h"
#include "estimatefile/undo_backup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace nm;
using T = nm::test::WorkTables;

namespace {

// kUndoKey is the estimate that is saved and restored. kUndoOther is a second estimate with rows
// in the same tables, so the tests can check that undo never touches another estimate's rows.
const QString kUndoKey = "FrmMis";
const QString kUndoOther = "FrmMis_1";

// Walks the file in 859-byte steps and names each record by its first byte. A type 8 record is
// shown by its five text bytes from offset 1 instead of its number. A tail shorter than 859 bytes
// fails the loop test and is not listed, so a file of two records and half a third gives only two
// names.
QString snapshotTypesOf(const QByteArray& file) {
    QString s;
    for (int at = 0; at + 859 <= file.size(); at += 859) {
        const RecordBuffer r = RecordBuffer::fromBytes(file.mid(at, 859));
        if (!s.isEmpty()) s += ' ';
        s += r.u8(0) == 8 ? QString::fromLatin1(r.textBytes(1, 5)) : QString::number(r.u8(0));
    }
    return s;
}

// Each test starts from fresh work tables in a new scratch folder, so files and rows written by
// one test never reach another.
class Nm8UndoBackup : public ::testing::Test {
protected:
    void SetUp() override {
        // The header's fMisNo2 "A" and its three totals are what state() prints last, and
        // bulkChange later changes all four of them.
        T::add(w.ken, kUndoKey, {{"fMisNo2", "A"}, {"fKin", 100.0}, {"fSouKin", 110.0}, {"fTa4Gen", 4.0}});
        T::add(w.ken, kUndoOther, {{"fMisNo2", "other"}});
        T::add(w.mei, kUndoKey, {{"fKouNo", 0}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fMei", "one"},
                             {"fImage", QByteArray(600, 'p')}, {"fURL", "u1"}, {"fHatCD", 4}});
        T::add(w.mei, kUndoKey, {{"fKouNo", 0}, {"fGyoNo", 2}, {"fHinCD", "1002"}, {"fMei", "two"}});
        T::add(w.mei, kUndoKey, {{"fKouNo", 0}, {"fGyoNo", 3}, {"fHinCD", "1003"}, {"fURL", "u3"}});
        T::add(w.mei, kUndoOther, {{"fKouNo", 0}, {"fGyoNo", 1}, {"fHinCD", "7"}, {"fMei", "keep"}});
        // Two items of the estimate. bulkChange deletes the one with fKouNo 1, so a restore has to
        // bring that row back.
        T::add(w.kbn, kUndoKey, {{"fKouNo", 0}, {"fTKin", 100.0}});
        T::add(w.kbn, kUndoKey, {{"fKouNo", 1}, {"fTKin", 60.0}});
        T::add(w.kbn, kUndoOther, {{"fKouNo", 0}});
        // The trailing slash is needed because file names are appended to the folder directly, as
        // undoFileName(folder, 2) == folder + "temp002.dat" shows.
        folder = w.dir.path() + "/";
    }

    // The estimate as text, for before/after comparisons.
    QString state(const QString& key = kUndoKey) {
        QString s;
        db::Table c(w.db, "M9MEISAI.DB");
        c.Open();
        for (c.First(); !c.Eof(); c.Next())
            if (c.FieldByName("fMisNo").AsString() == key)
                s += QString("L%1/%2 %3 %4 %5 %6 %7;")
                         .arg(c.FieldByName("fKouNo").AsInteger()).arg(c.FieldByName("fGyoNo").AsInteger())
                         .arg(c.FieldByName("fMei").AsString(), c.FieldByName("fURL").AsString())
                         .arg(c.FieldByName("fImage").AsBytes().size()).arg(c.FieldByName("fHatCD").AsInteger());
        // Items are printed as "I<fKouNo> <fTKin>;", for example "I1 60;" for the second item set
        // up.
        db::Table k(w.db, "M10KBN.DB");
        k.Open();
        for (k.First(); !k.Eof(); k.Next())
            if (k.FieldByName("fMisNo").AsString() == key)
                s += QString("I%1 %2;").arg(k.FieldByName("fKouNo").AsInteger()).arg(k.FieldByName("fTKin").AsFloat());
        db::Table h(w.db, "M10KENMEI.DB");
        h.Open();
        // Only the first header row of the key is printed. A key without a header row adds no H
        // part.
        if (h.Locate("fMisNo", {key}))
            s += QString("H %1 %2 %3 %4").arg(h.FieldByName("fMisNo2").AsString())
                     .arg(h.FieldByName("fKin").AsFloat()).arg(h.FieldByName("fSouKin").AsFloat())
                     .arg(h.FieldByName("fTa4Gen").AsFloat());
        return s;
    }

    void bulkChange() {
        ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {kUndoKey, 0, 1}));
        w.mei.Delete();
        ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {kUndoKey, 0, 2}));
        w.mei.Edit();
        w.mei.FieldByName("fMei").SetAsString("changed");
        w.mei.Post();
        T::add(w.mei, kUndoKey, {{"fKouNo", 0}, {"fGyoNo", 9}, {"fHinCD", "1009"}});
        ASSERT_TRUE(w.kbn.Locate("fMisNo;fKouNo", {kUndoKey, 1}));
        w.kbn.Delete();
        // onHeader throws std::logic_error when the estimate has no header row, so ken is on the
        // right row before Edit.
        w.onHeader(kUndoKey);
        w.ken.Edit();
        w.ken.FieldByName("fMisNo2").SetAsString("B");
        w.ken.FieldByName("fKin").SetAsFloat(999);
        w.ken.FieldByName("fSouKin").SetAsFloat(998);
        w.ken.FieldByName("fTa4Gen").SetAsFloat(997);
        w.ken.Post();
    }

    // SaveUndoFile is given no key, so the estimate to save is taken from the header cursor's
    // current row. That is why the cursor is positioned first.
    void saveUndo(int n) {
        w.onHeader(kUndoKey);
        nm8::SaveUndoFile(n, folder, w.ken, w.mei, w.kbn);
    }
    // Restores from temp001.dat, which is the file the tests write or damage before each load.
    void loadUndo() { nm8::LoadUndoFile(folder, kUndoKey, w.ken, w.mei, w.kbn); }

    // Record 2 (at `index`) of a file put together by hand counts the
    // records after it, as the writer's count does.
    static void countRecordsAfterHeader(QByteArray& file, int index) {
        // The count is the number of whole records after `index`. For a file of 10 records with
        // record 2 at index 1, it is 10 - 1 - 1 = 8.
        const qint32 after = qint32(file.size() / 859 - index - 1);
        RecordBuffer r = RecordBuffer::fromBytes(file.mid(859 * index, 859));
        // Before the count is patched at offset 453, this checks that the record at `index` is of
        // type 2 and carries "NMRC" at 449.
        ASSERT_EQ(r.u8(0), 2);
        ASSERT_EQ(r.bytes().mid(449, 4), "NMRC");
        r.putI32(453, after);
        // Writes the patched record back in place, so the file's size is unchanged.
        file.replace(859 * index, 859, r.bytes());
    }

    test::MessageRecorder messages;
    T w;
    QString folder;
};


TEST_F(Nm8UndoBackup, UndoRestoresLinesItemsAndTotalsButNotHeaderTexts) {
    // `other` is taken before the snapshot so the restore can be shown to leave the second
    // estimate's rows untouched.
    const QString before = state();
    const QString other = state(kUndoOther);
    saveUndo(1);
    EXPECT_EQ(snapshotTypesOf(w.dir.read("temp001.dat")), "1 2 3 jpg jpg 3 3 7 4");
    bulkChange();
    const QString changed = state();
    loadUndo();
    // The restore brings back lines, items and totals but keeps the changed header text. For
    // example, "H A 100 110 4" before the change is expected as "H B 100 110 4".
    QString expected = before;
    expected.replace("H A ", "H B ");  // the header's texts stay as changed
    EXPECT_EQ(state(), expected);
    EXPECT_EQ(state(kUndoOther), other);

    // A second undo returns to the changed state: the caller writes the
    // current state as snapshot 2 before restoring and copies it over 1 after.
    bulkChange();
    saveUndo(2);
    // This load still reads snapshot 1 and returns to `before`. Snapshot 2 is only read once it
    // has been copied over temp001.dat.
    loadUndo();
    QFile::remove(folder + "temp001.dat");
    QFile::copy(folder + "temp002.dat", folder + "temp001.dat");
    loadUndo();
    EXPECT_EQ(state(), changed);
}

TEST_F(Nm8UndoBackup, ADamagedOrMissingSnapshotLeavesTheEstimateUnchanged) {
    saveUndo(1);
    const QByteArray good = w.dir.read("temp001.dat");
    bulkChange();
    const QString changed = state();
    struct Case { const char* what; QByteArray file; };
    // Each case is built from the intact snapshot. The variants are: cut inside a record, empty,
    // cut at several record boundaries, one record beyond the count stored in record 2, and an
    // appended type 3 record with values outside the item range.
    const Case cases[] = {
        {"truncated", good.left(good.size() - 100)},
        {"empty", {}},
        {"cut after the first header record", good.left(859)},
        {"cut after the header records", good.left(859 * 2)},
        {"cut after the lines", good.left(good.size() - 859)},
        {"picture cut off", good.left(859 * 3 + 859)},
        {"a record more than counted", good + good.right(859)},
        {"item out of range", good + test::GoldenRecord(3).i16(1, 1000).i16(3, 1).i32(5, 1).bytes()},
    };
    for (const auto& c : cases) {
        w.dir.write("temp001.dat", c.file);
        // State must still equal `changed` after the throw, so a rejected file may not leave any
        // table partly restored.
        EXPECT_THROW(loadUndo(), Error) << c.what;
        EXPECT_EQ(state(), changed) << c.what;
    }
    // A missing snapshot also throws Error and changes nothing.
    QFile::remove(folder + "temp001.dat");
    EXPECT_THROW(loadUndo(), Error);
    EXPECT_EQ(state(), changed);
    // Without the estimate's header row: a silent abort, nothing changed.
    w.dir.write("temp001.dat", good);
    // The file is intact, but FrmMis_7 has no header row. This gives Abort rather than Error, and
    // still no table changes.
    EXPECT_THROW(nm8::LoadUndoFile(folder, "FrmMis_7", w.ken, w.mei, w.kbn), Abort);
    EXPECT_EQ(state(), changed);
}

TEST_F(Nm8UndoBackup, OnlyTheLongTextColumnIsRestoredFromRecord7) {
    saveUndo(1);
    QByteArray file = w.dir.read("temp001.dat");
    file += test::GoldenRecord(7).i16(1, 0).i16(5, 2).text(9, "fMei").text(35, "injected").bytes();
    // Without the recount the appended record would exceed the count and the file would be
    // refused, as in the "a record more than counted" case above.
    countRecordsAfterHeader(file, 1);
    w.dir.write("temp001.dat", file);
    loadUndo();
    ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {kUndoKey, 0, 2}));
    // fMei keeps "two" because type 7 records are applied only to the long text column, and fMei
    // is not that column.
    EXPECT_EQ(w.mei.FieldByName("fMei").AsString(), "two");
}

TEST_F(Nm8UndoBackup, SnapshotOfTheDataModuleTablesOpensAndClosesThem) {
    db::Table ken(w.db, "M10KENMEI.DB"), mei(w.db, "M9MEISAI.DB"), kbn(w.db, "M10KBN.DB");
    // SaveUndoFileDbm is given the key and unopened cursors, and leaves the header and line
    // cursors closed when it returns.
    nm8::SaveUndoFileDbm(2, folder, kUndoKey, ken, mei, kbn);
    EXPECT_FALSE(ken.Active());
    EXPECT_FALSE(mei.Active());
    // This variant writes the same record layout as SaveUndoFile on the fixture's positioned
    // cursors.
    EXPECT_EQ(snapshotTypesOf(w.dir.read("temp002.dat")), "1 2 3 jpg jpg 3 3 7 4");
    // The snapshot number is written with three digits, so 1 and 2 become temp001 and temp002.
    EXPECT_EQ(nm8::undoFileName(folder, 2), folder + "temp002.dat");
}

TEST_F(Nm8UndoBackup, BackupCopies) {
    // The name is the caption, a space, then two digits each of month and day, an underscore, and
    // two digits each of hour, minute and second.
    const QString name = nm8::makeBackUpFName(QString::fromUtf8("見積A"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(name, QString::fromUtf8("見積A 0305_140709"));
    const QString backupFolder = w.dir.path() + "/BACKUP/";
    QDir().mkpath(backupFolder);
    // backupFileName prefixes "~=" to the name and appends ".nm8".
    const QString file = nm8::backupFileName(backupFolder, name);
    EXPECT_EQ(file, backupFolder + QString::fromUtf8("~=見積A 0305_140709.nm8"));

    w.onHeader(kUndoKey);
    w.ken.Edit();
    // The header's print kind "2" is what the grid record carries in its slots, as checked below.
    w.ken.FieldByName("fPHyo").SetAsString("2");
    w.ken.Post();
    T::add(w.mem, kUndoKey, {{"fPage", 1}, {"fMemo", "memo"}});
    T::add(w.rep, kUndoKey, {{"fGyoNo", 1}, {"fName", "layout"}});
    T::add(w.mlog, kUndoKey, {{"fSaveDate", QDateTime(QDate(2024, 1, 1), QTime(1, 1))}});
    // The window supplies the copy's name, a group of settings, and one state per grid column.
    // Their values show up at fixed offsets of the first record and the grid record.
    nm8::BackupWindow window{name, {false, 4, "t1", "t2"},
                             {{"fHinCD", 80, false, 0xFF, 0x10, 0}, {"fKin", 90, true, 0xEE, 0x20, 1}}};
    nm8::SaveBackupFile(kUndoKey, backupFolder, window, w.ken, w.mei, w.kbn, w.mem);
    const QByteArray bytes = w.dir.read("BACKUP/" + QString::fromUtf8("~=見積A 0305_140709.nm8"));
    // Compared with the undo snapshot, the copy has a leading type 0 record and trailing type 5
    // and 6 records.
    EXPECT_EQ(snapshotTypesOf(bytes), "0 1 2 3 jpg jpg 3 3 7 4 5 6");
    // Index 10 is the type 5 record, the eleventh record in the list above.
    const RecordBuffer grid = RecordBuffer::fromBytes(bytes.mid(859 * 10, 859));
    EXPECT_EQ(grid.u8(1), 2);  // the header's print kind in every slot
    EXPECT_EQ(grid.u8(2), 2);
    // 0xFF and 0xEE come from the first and second column states; 0x20 and the byte 1 come from
    // the second.
    EXPECT_EQ(grid.i32(222), 0xFF);
    EXPECT_EQ(grid.i32(226), 0xEE);
    EXPECT_EQ(grid.i32(294), 0x20);
    EXPECT_EQ(grid.u8(359), 1);
    // The window's 4 is stored as 16 bits at offset 593 of the first record.
    EXPECT_EQ(RecordBuffer::fromBytes(bytes.left(859)).u16(593), 4);
    // The backup opens like any estimate file.
    EXPECT_EQ(nm8::LoadMisFile8(file, "FrmMis_5", w.loadTargets()), 801);
    EXPECT_EQ(w.rows(w.mei, "FrmMis_5"), 3);

    // A window that shows a backup copy writes none; an estimate without a
    // header row gives an empty file.
    window.backUpFName = QStringLiteral("~=") + name;
    nm8::SaveBackupFile(kUndoKey, backupFolder, window, w.ken, w.mei, w.kbn, w.mem);
    EXPECT_FALSE(QFile::exists(nm8::backupFileName(backupFolder, window.backUpFName)));
    window.backUpFName = "nobody";
    // FrmMis_8 has no header row. The file is still created, but it is empty.
    nm8::SaveBackupFile("FrmMis_8", backupFolder, window, w.ken, w.mei, w.kbn, w.mem);
    EXPECT_TRUE(QFile::exists(nm8::backupFileName(backupFolder, "nobody")));
    EXPECT_EQ(QFileInfo(nm8::backupFileName(backupFolder, "nobody")).size(), 0);
}

// A backup copy cut after its header records (or after any record) is
// refused as damaged, and no row of it is read.
TEST_F(Nm8UndoBackup, ABackupCopyCutShortIsRefused) {
    const QString backupFolder = w.dir.path() + "/BACKUP/";
    QDir().mkpath(backupFolder);
    nm8::BackupWindow window{"cut", {false, 4, "t1", "t2"}, {{"fHinCD", 80, false, 0xFF, 0x10, 0}}};
    nm8::SaveBackupFile(kUndoKey, backupFolder, window, w.ken, w.mei, w.kbn, w.mem);
    const QString file = nm8::backupFileName(backupFolder, "cut");
    const QByteArray whole = w.dir.read("BACKUP/~=cut.nm8");
    EXPECT_EQ(snapshotTypesOf(whole), "0 1 2 3 jpg jpg 3 3 7 4 5");
    // Each cut ends on a record boundary, so the loader has to detect a whole record missing, not
    // a partial one. The counts stay 0 on every pass, so no rejected load leaves rows behind.
    for (int records : {3, 4, 8, 10}) {
        SCOPED_TRACE(records);
        w.dir.write("BACKUP/~=cut.nm8", whole.left(859 * records));
        EXPECT_THROW(nm8::LoadMisFile8(file, "FrmMis_5", w.loadTargets()), nm8::Nm8DamagedError);
        EXPECT_EQ(w.rows(w.mei, "FrmMis_5"), 0);
        EXPECT_EQ(w.rows(w.ken, "FrmMis_5"), 0);
    }
    w.dir.write("BACKUP/~=cut.nm8", whole);
    // The uncut copy loads afterwards, which shows the earlier failures left nothing in the way.
    EXPECT_EQ(nm8::LoadMisFile8(file, "FrmMis_5", w.loadTargets()), 801);
    EXPECT_EQ(w.rows(w.mei, "FrmMis_5"), 3);
}

TEST_F(Nm8UndoBackup, ACopyThroughThePrimedLineCacheEqualsAPlainOne) {
    const QString backupFolder = w.dir.path() + "/BACKUP/";
    QDir().mkpath(backupFolder);
    nm8::LineRecordCache cache;
    nm8::BackupWindow window{"plain", {}, {}};
    nm8::SaveBackupFile(kUndoKey, backupFolder, window, w.ken, w.mei, w.kbn, w.mem);
    // Fills the line cache from mei for the copy named "cached". The save below then takes its
    // line records from that cache.
    nm8::PrimeBackupLines(kUndoKey, backupFolder, "cached", cache, w.mei);
    window.backUpFName = "cached";
    window.lines = &cache;
    nm8::SaveBackupFile(kUndoKey, backupFolder, window, w.ken, w.mei, w.kbn, w.mem);
    EXPECT_EQ(w.dir.read("BACKUP/~=cached.nm8"), w.dir.read("BACKUP/~=plain.nm8"));
    // The empty check keeps two empty files from passing as equal.
    EXPECT_FALSE(w.dir.read("BACKUP/~=plain.nm8").isEmpty());
}

// The window's item cache keeps the items between copies; each copy must
// still hold every item as it stands: edited, added and deleted rows through
// another cursor, and another estimate's items through the same cache.
TEST_F(Nm8UndoBackup, ACopyThroughTheItemCacheFollowsEveryChangeOfTheItems) {
    const QString backupFolder = w.dir.path() + "/BACKUP/";
    QDir().mkpath(backupFolder);
    nm8::ItemRecordCache items;
    // Writes a plain copy and then one through the shared item cache for the same key. It is true
    // only when the plain copy is non-empty and both files are equal. The cache lives across
    // calls, so each call tests what it kept from the call before.
    const auto sameAsPlain = [&](const QString& key) {
        nm8::BackupWindow window{"plain", {}, {}};
        nm8::SaveBackupFile(key, backupFolder, window, w.ken, w.mei, w.kbn, w.mem);
        window.backUpFName = "cached";
        window.items = &items;
        nm8::SaveBackupFile(key, backupFolder, window, w.ken, w.mei, w.kbn, w.mem);
        const QByteArray plain = w.dir.read("BACKUP/~=plain.nm8");
        return !plain.isEmpty() && w.dir.read("BACKUP/~=cached.nm8") == plain;
    };
    EXPECT_TRUE(sameAsPlain(kUndoKey));
    // A cursor of its own, so that every change to items happens outside the cursors handed to
    // SaveBackupFile.
    db::Table other(w.db, "M10KBN.DB");
    other.Open();
    ASSERT_TRUE(other.Locate("fMisNo;fKouNo", {kUndoKey, 1}));
    other.Edit();
    other.FieldByName("fTKin").SetAsFloat(61.5);
    other.Post();
    EXPECT_TRUE(sameAsPlain(kUndoKey)) << "edited";
    // Four more items grow the estimate's items until, per the failure message, they reach a
    // second record.
    for (int kouNo : {7, 2, 3, 4}) T::add(other, kUndoKey, {{"fKouNo", kouNo}, {"fTKin", kouNo * 10.0}});
    EXPECT_TRUE(sameAsPlain(kUndoKey)) << "added, into a second record";
    ASSERT_TRUE(other.Locate("fMisNo;fKouNo", {kUndoKey, 7}));
    other.Edit();
    other.FieldByName("fTKin").SetAsFloat(70.25);
    other.Post();
    EXPECT_TRUE(sameAsPlain(kUndoKey)) << "edited in the second record";
    ASSERT_TRUE(other.Locate("fMisNo;fKouNo", {kUndoKey, 2}));
    other.Delete();
    EXPECT_TRUE(sameAsPlain(kUndoKey)) << "deleted";
    // The same cache now serves another estimate, and then the first one again. Neither copy may
    // carry over the other's items.
    EXPECT_TRUE(sameAsPlain(kUndoOther)) << "another estimate";
    EXPECT_TRUE(sameAsPlain(kUndoKey)) << "back";
}

// LoadRepName keeps one row per key and number: a second name replaces the first, and an empty
// name deletes the row. GetRepName returns an empty string when the number or the key has no row.
TEST(Nm8ReportNames, SetGetAndRemove) {
    test::WorkTables w;
    LoadRepName(w.rep, "FrmMis", 3, "first");
    LoadRepName(w.rep, "FrmMis", 3, "second");
    EXPECT_EQ(w.rows(w.rep, "FrmMis"), 1);
    EXPECT_EQ(GetRepName(w.rep, "FrmMis", 3), "second");
    EXPECT_EQ(GetRepName(w.rep, "FrmMis", 11), "");
    EXPECT_EQ(GetRepName(w.rep, "FrmMis_1", 3), "");
    LoadRepName(w.rep, "FrmMis", 4, "");  // no row: nothing happens
    EXPECT_EQ(w.rows(w.rep, "FrmMis"), 1);
    LoadRepName(w.rep, "FrmMis", 3, "");
    EXPECT_EQ(w.rows(w.rep, "FrmMis"), 0);
}

// A window's copy through its spare writes only what changed, on a thread
// of its own; once written it is byte for byte the plain copy of the same
// moment, change after change: the first copies, one that changes nothing,
// a bulk change (lines deleted, edited and added, an item deleted, the
// header's totals) and a line inserted at the top that moves every record
// after it.
TEST_F(Nm8UndoBackup, ACopyThroughItsSpareEqualsAPlainOneAfterEveryChange) {
    const QString backupFolder = w.dir.path() + "/BACKUP/";
    QDir().mkpath(backupFolder);
    nm8::LineRecordCache lines;
    nm8::ItemRecordCache items;
    // The spare writes on its own thread. Its file may be read only after wait().
    SpareCopy spare;
    const auto sameAsPlain = [&] {
        // Both copies get the same window values, so any difference in bytes comes from the caches
        // or the spare.
        const std::vector<nm8::GridColumnState> columns{{"fHinCD", 80, false, 0xFF, 0x10, 0}};
        nm8::BackupWindow window{"plain", {false, 4, "t1", "t2"}, columns};
        nm8::SaveBackupFile(kUndoKey, backupFolder, window, w.ken, w.mei, w.kbn, w.mem);
        window.backUpFName = "spare";
        window.lines = &lines;
        window.items = &items;
        window.spare = &spare;
        nm8::SaveBackupFile(kUndoKey, backupFolder, window, w.ken, w.mei, w.kbn, w.mem);
        // Without this wait the spare file could still be partly written when it is compared.
        spare.wait();
        const QByteArray plain = w.dir.read("BACKUP/~=plain.nm8");
        return !plain.isEmpty() && w.dir.read("BACKUP/~=spare.nm8") == plain;
    };
    EXPECT_TRUE(sameAsPlain()) << "first";
    EXPECT_TRUE(sameAsPlain()) << "second";
    EXPECT_TRUE(sameAsPlain()) << "unchanged";
    // Three copies of the same rows: the third one wrote no bytes.
    EXPECT_EQ(spare.bytesWritten(), 0);
    bulkChange();
    EXPECT_TRUE(sameAsPlain()) << "bulk change";
    // Renumbers from the highest line down, skipping numbers that are gone. Going upward, 2 would
    // become 3 while the old 3 still existed, so two rows would share a number and the next Locate
    // could find the wrong one.
    for (int gyoNo = 9; gyoNo >= 1; --gyoNo) {
        if (!w.mei.Locate("fMisNo;fKouNo;fGyoNo", {kUndoKey, 0, gyoNo})) continue;
        w.mei.Edit();
        w.mei.FieldByName("fGyoNo").SetAsInteger(gyoNo + 1);
        w.mei.Post();
    }
    T::add(w.mei, kUndoKey, {{"fKouNo", 0}, {"fGyoNo", 1}, {"fHinCD", "1000"}, {"fImage", QByteArray(900, 'i')}});
    EXPECT_TRUE(sameAsPlain()) << "inserted at the top";
    EXPECT_TRUE(sameAsPlain()) << "again";
}

}  // namespace
