// What SaveMisFile8 writes for the shapes of an estimate, its targets and
// modes, and what it leaves behind when it fails.
#include "estimatefile/work_tables_fixture.h"

#include "estimatefile/records/record_buffer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace nm;
using T = nm::test::WorkTables;

namespace {

// kWriteKey is the estimate key that every saved() call writes.
const QString kWriteKey = "FrmMis";

// Cuts the file into 859-byte records and drops any tail shorter than a full record.
std::vector<RecordBuffer> recordsOf(const QByteArray& file) {
    std::vector<RecordBuffer> out;
    for (int at = 0; at + 859 <= file.size(); at += 859) out.push_back(RecordBuffer::fromBytes(file.mid(at, 859)));
    return out;
}

// The record types in file order; tagged records as 80 + the first letter.
QString writtenTypesOf(const QByteArray& file) {
    QString s;
    for (const RecordBuffer& r : recordsOf(file)) {
        if (!s.isEmpty()) s += ' ';
        // Type-8 records are shown by their tag (bytes 1 to 5, such as "jpg" or "rep"), and all
        // other records by their type number, so a file reads as "0 1 2 3 jpg 6".
        s += r.u8(0) == 8 ? QString::fromLatin1(r.textBytes(1, 5)) : QString::number(r.u8(0));
    }
    return s;
}

// SetUp adds the header row under kWriteKey. line() appends a line row with item code "1001" under
// that key, and extra can replace any column, fHinCD included.
class Nm8Write : public ::testing::Test {
protected:
    void SetUp() override { T::add(w.ken, kWriteKey, {{"fMisNo2", "E-1"}}); }
    void line(int kou, int gyo, test::Columns extra = {}) {
        w.mei.Append();
        w.mei.FieldByName("fMisNo").SetAsString(kWriteKey);
        w.mei.FieldByName("fKouNo").SetAsInteger(kou);
        w.mei.FieldByName("fGyoNo").SetAsInteger(gyo);
        w.mei.FieldByName("fHinCD").SetAsString("1001");
        for (const auto& [name, value] : extra) w.mei.FieldByName(name).SetValue(value);
        w.mei.Post();
    }
    // Saves with the report folder "layouts/" inside the test directory, then returns the bytes
    // written.
    QByteArray saved(const QString& name = "e.nm8", int mode = nm8::kModeWindow) {
        w.save(kWriteKey, name, mode, w.dir.file("layouts/"));
        return w.dir.read(name);
    }
    // Temporary files are looked for by names that start with ".~", hidden ones included.
    bool noTemporaryFiles() {
        return QDir(w.dir.path()).entryList({".~*"}, QDir::Files | QDir::Hidden).isEmpty();
    }

    test::MessageRecorder messages;
    T w;
};


TEST_F(Nm8Write, TheExtensionDecidesMemoPagesAndOrderDestinations) {
    struct Case { const char* name; int version; };
    const Case cases[] = {{"a.nm8", 8}, {"A.NM8", 8}, {"b.Nm8", 8}, {"c.dat", 0}, {"d.nm7", 0},
                          {"e", 0}, {"f.nm8.dat", 0}, {"/x/g.nm8", 8}};
    // Only a name ending in ".nm8", in any case and after any folder, gives version 8; "f.nm8.dat"
    // and a name with no extension give 0.
    for (const auto& c : cases) EXPECT_EQ(nm8::targetVersion(c.name), c.version) << c.name;

    line(0, 1, {{"fHatCD", 7}});
    T::add(w.mem, kWriteKey, {{"fPage", 0}, {"fMemo", "memo"}});
    // For the same estimate, only the nm8 name writes the memo record 6 and keeps fHatCD (7) at
    // offset 411 of the line record; the ".dat" name writes 0 there.
    for (const char* name : {"UPPER.NM8", "snap.dat"}) {
        const QByteArray file = saved(name);
        const bool nm8 = QString(name).endsWith("NM8");
        EXPECT_EQ(writtenTypesOf(file), nm8 ? "0 1 2 3 6" : "0 1 2 3") << name;
        EXPECT_EQ(recordsOf(file)[3].i16(411), nm8 ? 7 : 0) << name;
    }
}

TEST_F(Nm8Write, ImportModeLeavesTheWindowBytesZeroAndWritesNoHistory) {
    T::add(w.mlog, kWriteKey, {{"fSaveDate", QDateTime(QDate(2024, 1, 2), QTime(3, 4))}});
    w.onHeader(kWriteKey);
    nm8::SaveContext c = w.saveContext();
    // The window state gives the flag, 513 and the two tab names that the window-mode branch finds
    // at bytes 592, 593 and 615.
    c.window = nm8::WindowState{true, 513, "tab1", "tab2"};
    for (int mode : {nm8::kModeWindow, nm8::kModeImport}) {
        nm8::SaveMisFile8(w.dir.file("m.nm8"), mode, w.ken, w.mei, w.kbn, c);
        const QByteArray file = w.dir.read("m.nm8");
        const RecordBuffer r0 = recordsOf(file)[0];
        // Import mode zeroes bytes 592 to 594 and 598 to 631 of record 0 and writes no history
        // record 9, even though a save-log row exists.
        if (mode == nm8::kModeImport) {
            EXPECT_EQ(r0.bytesAt(592, 3), QByteArray(3, '\0'));
            EXPECT_EQ(r0.bytesAt(598, 34), QByteArray(34, '\0'));
            EXPECT_EQ(writtenTypesOf(file), "0 1 2");
        } else {
            EXPECT_EQ(r0.u8(592), 1);
            EXPECT_EQ(r0.u16(593), 513);
            EXPECT_EQ(r0.text(615, 17), "tab2");
            EXPECT_EQ(writtenTypesOf(file), "0 1 2 9");
        }
    }
}

TEST_F(Nm8Write, AFailedWriteLeavesTheOldFileAsItWas) {
    line(0, 1);
    const QByteArray good = saved("keep.nm8");
    // An item code that is no number fails the write half-way.
    line(0, 2, {{"fHinCD", "12a"}});
    // The item code "12a" is no number, so the second save throws, and the error text names the
    // value.
    try {
        saved("keep.nm8");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("12a"));
    }
    // The file written before still has its old bytes, no new file is made under a fresh name, and
    // no temporary is left behind.
    EXPECT_EQ(w.dir.read("keep.nm8"), good);
    EXPECT_THROW(saved("new.nm8"), Error);
    EXPECT_FALSE(QFile::exists(w.dir.file("new.nm8")));
    EXPECT_TRUE(noTemporaryFiles());
    // A folder that does not exist cannot be written.
    EXPECT_THROW(saved("missing/x.nm8"), Error);
}

TEST_F(Nm8Write, AnEstimateWithoutItemsGridMemoOrNamesIsHeaderLinesAndHistory) {
    line(0, 1);
    T::add(w.mem, kWriteKey, {{"fPage", 0}, {"fMemo", ""}});
    T::add(w.mlog, kWriteKey, {{"fSaveDate", QDateTime(QDate(2024, 1, 2), QTime(3, 4))}});
    // A memo page with empty text writes no record 6, so only the header, the line and the history
    // appear.
    EXPECT_EQ(writtenTypesOf(saved()), "0 1 2 3 9");
}

TEST_F(Nm8Write, ItemsAndGridColumnsFillTheirRecordsInTurn) {
    for (int k = 0; k < 4; ++k) T::add(w.kbn, kWriteKey, {{"fKouNo", k}, {"fOKouNo", 0}, {"fTKin", k + 0.5}});
    for (int n = 1; n <= 18; ++n)
        T::add(w.grd, kWriteKey, {{"fPHyo", n <= 10 ? 1 : 2}, {"fNo", n}, {"fFldName", "fMei"}, {"fWidth", n}});
    const QByteArray file = saved();
    // Four items take two type-4 records. Eighteen grid columns take two type-5 records, because a
    // record holds 17 columns: kind bytes at 1 + i, widths at 171 + 2i.
    EXPECT_EQ(writtenTypesOf(file), "0 1 2 4 4 5 5");
    const auto r = recordsOf(file);
    EXPECT_EQ(r[3].i16(1), 0);  // the root item in slot 0 of the first record
    EXPECT_EQ(r[4].i16(1), 3);
    EXPECT_EQ(r[4].f64(16), 3.5);
    EXPECT_EQ(r[4].bytesAt(3, 4), QByteArray(4, '\0'));  // slots 1 and 2 empty
    EXPECT_EQ(r[4].f64(24), 0.0);
    EXPECT_EQ(r[5].u8(17), 2);     // 17th column: print kind 2
    // Column 17 (index 16) has its width at 171 + 32 = 203, and the 18th column starts over at
    // slot 0 of the next record.
    EXPECT_EQ(r[5].i16(171 + 32), 17);
    EXPECT_EQ(r[6].i16(171), 18);  // the 18th alone in a second record
    EXPECT_EQ(r[6].text(27, 9), "");
}

TEST_F(Nm8Write, PicturesAndMemoPagesArePiecesOfTheirSize) {
    struct Case { int picture; int memo; const char* types; };
    // Pictures go in pieces of 451 bytes and memo pages in pieces of 800, so 451 and 800 each fit
    // one record and 452 and 801 each need two.
    const Case cases[] = {
        {451, 800, "0 1 2 3 jpg 6"},
        {452, 801, "0 1 2 3 jpg jpg 6 6"},
        {1, 1, "0 1 2 3 jpg 6"},
    };
    for (const auto& c : cases) {
        w.mei.EmptyTable();
        w.mem.EmptyTable();
        line(0, 1, {{"fImage", QByteArray(c.picture, 'p')}});
        T::add(w.mem, kWriteKey, {{"fPage", 0}, {"fMemo", QString(c.memo, 'm')}});
        const QByteArray file = saved();
        EXPECT_EQ(writtenTypesOf(file), c.types) << c.picture;
        const auto r = recordsOf(file);
        EXPECT_EQ(r[4].i32(6), c.picture);
        // The last picture piece sits two records from the end, or three when the memo takes two
        // records. It holds (picture − 1) % 451 + 1 bytes: 451 gives 451, 452 gives 1, and 1 gives
        // 1.
        const auto& last = r[r.size() - (c.memo > 800 ? 3 : 2)];
        EXPECT_EQ(last.textBytes(10, 451).size(), (c.picture - 1) % 451 + 1) << c.picture;
    }
}

TEST_F(Nm8Write, LongTextsArePairedAfterTheSecondLineAndTheLastStandsAlone) {
    line(0, 1, {{"fURL", "u1"}});
    line(0, 2);
    line(0, 3, {{"fURL", "u3"}, {"fImage", QByteArray(10, 'i')}});
    line(0, 4, {{"fURL", "u4"}});
    line(0, 5, {{"fHinCD", ""}, {"fURL", "not written"}});
    const QByteArray file = saved();
    EXPECT_EQ(writtenTypesOf(file), "0 1 2 3 3 3 jpg 7 3 7");
    const auto r = recordsOf(file);
    // A record 7 holds line A's number at 5 and line B's at 7, with A's text at 35 and B's at 164;
    // a lone record leaves bytes 22 to 34 zero.
    EXPECT_EQ(r[7].i16(5), 1);
    EXPECT_EQ(r[7].i16(7), 3);
    EXPECT_EQ(r[7].text(35, 129), "u1");
    EXPECT_EQ(r[7].text(164, 129), "u3");
    EXPECT_EQ(r[9].i16(5), 4);
    EXPECT_EQ(r[9].text(35, 129), "u4");
    EXPECT_EQ(r[9].bytesAt(22, 13), QByteArray(13, '\0'));  // slot B empty
    EXPECT_EQ(r[9].text(164, 129), "");
}

TEST_F(Nm8Write, ReportNamesSpreadOverRecordsOfAtMost800Bytes) {
    for (int slot = 1; slot <= 10; ++slot)
        T::add(w.rep, kWriteKey, {{"fGyoNo", slot}, {"fName", QString(200, QChar('a' + slot))}});
    T::add(w.rep, kWriteKey, {{"fGyoNo", 11}, {"fName", ""}});  // an empty name is passed over
    const QByteArray file = saved();
    QString all;
    int records = 0;
    for (const RecordBuffer& r : recordsOf(file)) {
        if (r.u8(0) != 8) continue;
        ++records;
        EXPECT_LE(r.textBytes(10, 801).size(), 800);
        // Byte 810 follows the 800-byte text area that starts at 10, and it stays zero as the
        // terminator.
        EXPECT_EQ(r.u8(810), 0);
        all += r.text(10, 801);
    }
    EXPECT_EQ(records, 4);  // 205 bytes a line, three to a record
    EXPECT_EQ(all.count("\r\n"), 10);
    EXPECT_TRUE(all.startsWith("001" + QString(200, 'b') + "\r\n002"));
}

// Without a report folder no layout is embedded: none is looked for in the
// current folder nor at the root of the file system (where one is planted
// when the test may write there).
TEST_F(Nm8Write, NoReportFolderEmbedsNoLayout) {
    w.dir.write("here.rp8", QByteArray(4, 'h'));
    // The planted file's name carries the process id, so it cannot meet a file already at the
    // root. It is removed only when it was planted, and the current folder is restored afterwards.
    const QString rootName = QStringLiteral("nmtest_%1").arg(QCoreApplication::applicationPid());
    QFile atRoot("/" + rootName + ".rp8");
    const bool planted = atRoot.open(QIODevice::WriteOnly) && atRoot.write("root") == 4;
    atRoot.close();
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(w.dir.path());
    EXPECT_TRUE(nm8::findLayoutFile(QString(), "here").isEmpty());
    w.ken.Edit();
    T::add(w.rep, kWriteKey, {{"fGyoNo", 1}, {"fName", "here"}});
    T::add(w.rep, kWriteKey, {{"fGyoNo", 2}, {"fName", rootName}});
    // Flags 1 and 2 mark both named slots for embedding, so a layout found in the current folder
    // or at the root would show up as a "rep" record.
    w.ken.FieldByName("fPPatS1").SetAsBoolean(true);
    w.ken.FieldByName("fPPatS2").SetAsBoolean(true);
    w.ken.Post();
    w.save(kWriteKey, "e.nm8", nm8::kModeWindow, QString());
    int layouts = 0;
    for (const RecordBuffer& r : recordsOf(w.dir.read("e.nm8")))
        if (r.u8(0) == 8 && r.textBytes(1, 5) == "rep") ++layouts;
    EXPECT_EQ(layouts, 0);
    QDir::setCurrent(cwd);
    if (planted) atRoot.remove();
}

TEST_F(Nm8Write, EmbeddedLayoutsAreFoundByExtensionAndNeverOutsideTheFolder) {
    QDir(w.dir.path()).mkpath("layouts");
    w.dir.write("layouts/rep3.rp5", QByteArray(5, '3'));
    w.dir.write("layouts/rep4.rp8", QByteArray(4, '4'));
    w.dir.write("secret.rp8", QByteArray(6, 's'));
    w.dir.write("layouts/dup.rp8", QByteArray(2, 'd'));
    w.dir.write("layouts/CASE.RP7", QByteArray(3, 'c'));
    w.dir.write("layouts/empty.rp8", QByteArray());
    w.dir.write("layouts/tenbytes_1.rp8", QByteArray(900, 't'));  // name of 14 bytes
    const std::pair<int, const char*> named[] = {
        {1, "tenbytes_1"}, {3, "rep3"}, {4, "rep4"}, {5, "../secret"}, {6, "missing"},
        {7, "dup"}, {8, "dup"}, {9, "case"}, {10, "empty"},
    };
    w.ken.Edit();
    for (const auto& [slot, name] : named) {
        T::add(w.rep, kWriteKey, {{"fGyoNo", slot}, {"fName", name}});
        // Slot 4 is left unflagged, so rep4.rp8 is not embedded even though the file exists.
        if (slot != 4) w.ken.FieldByName(QString("fPPatS%1").arg(slot)).SetAsBoolean(true);
    }
    w.ken.Post();
    QStringList embedded;
    std::vector<RecordBuffer> reps;
    for (const RecordBuffer& r : recordsOf(saved()))
        if (r.u8(0) == 8 && r.textBytes(1, 5) == "rep") reps.push_back(r);
    // An embedded layout's record has its name length at byte 10 and the name from byte 11. The
    // length and dot checks keep only pieces that open with a file name.
    for (const RecordBuffer& r : reps)
        if (r.u8(10) > 0 && r.u8(10) < 40 && r.bytesAt(11, r.u8(10)).contains('.'))
            embedded << QString::fromLatin1(r.bytesAt(11, r.u8(10)));
    // Embedding follows slot order. "../secret", "missing" and the empty file are left out, "dup"
    // is embedded once for each slot, and "case" finds CASE.RP7 without regard to case.
    EXPECT_EQ(embedded, QStringList({"tenbytes_1.rp8", "rep3.rp5", "dup.rp8", "dup.rp8", "CASE.RP7"}));
    // 900 bytes with a 14-byte name: 436 in the first piece, then 451, then 13.
    ASSERT_GE(reps.size(), 3u);
    EXPECT_EQ(reps[0].i32(6), 900);
    // The first piece gives up 15 bytes to the name and its length, leaving 451 − 15 = 436; then
    // 451, then the remaining 13 (436 + 451 + 13 = 900), and each piece repeats the total at
    // offset 6.
    EXPECT_EQ(reps[0].bytesAt(25, 436), QByteArray(436, 't'));
    EXPECT_EQ(reps[0].u8(461), 0);
    EXPECT_EQ(reps[1].bytesAt(10, 451), QByteArray(451, 't'));
    EXPECT_EQ(reps[2].bytesAt(10, 14), QByteArray(13, 't') + QByteArray(1, '\0'));
    EXPECT_EQ(reps[2].i32(6), 900);
    // The first extension wins even when only its name differs in case.
    w.dir.write("layouts/Mixed.RP8", QByteArray(1, 'm'));
    w.dir.write("layouts/mixed.rp7", QByteArray(1, 'm'));
    EXPECT_EQ(QFileInfo(nm8::findLayoutFile(w.dir.path() + "/layouts", "mixed")).fileName(), "Mixed.RP8");
    // A name with '?' finds nothing, even though read as a pattern it would match Mixed.RP8.
    EXPECT_TRUE(nm8::findLayoutFile(w.dir.path() + "/layouts", "mixed?").isEmpty());
}

}  // namespace
