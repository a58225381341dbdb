// A small but complete estimate written by SaveMisFile8 against the file
// built byte by byte from the format's offset tables, and read back.
#include "estimatefile/golden_bytes.h"
#include "estimatefile/work_tables_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace nm;
using nm::test::GoldenRecord;

namespace {

// Seconds and milliseconds are always zero, and hour and minute default to midnight; the expected
// records store each instant as a date plus seconds since midnight, so 9:30 becomes 9 * 3600 +
// 1800 = 34200.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// 460 patterned bytes (byte 0 is 3, byte 1 is 10), more than the 451 payload bytes one "jpg"
// record takes from byte 10, so the saver has to write it as pieces of 451 and 9 bytes.
QByteArray picture() {
    QByteArray b;
    for (int i = 0; i < 460; ++i) b.append(static_cast<char>((i * 7 + 3) & 0xFF));
    return b;
}

// 500 bytes with a pattern unlike picture(), so a piece taken from the wrong source shows; the
// first "rep" record also carries a length byte and a 12-byte name, which leaves 451 - 1 - 12 =
// 438 bytes, and the rest (62) goes into a second record.
QByteArray layoutFile() {
    QByteArray b;
    for (int i = 0; i < 500; ++i) b.append(static_cast<char>((i * 13 + 1) & 0xFF));
    return b;
}

// 801 bytes: a piece boundary after byte 800 cuts the last "あ" in two.
QString longMemo() { return QStringLiteral("x") + QString(400, QChar(0x3042)); }

// Fills the work tables with one estimate under one key, saves it through save(), and builds the
// bytes the format demands through expectedFile(); one test compares the saved file with those
// bytes, the other loads those bytes back.
class Nm8GoldenFile : public ::testing::Test {
protected:
    void SetUp() override {
        using T = test::WorkTables;
        // Every row below carries this key, and save() passes the same key to onHeader before
        // writing.
        const QString k = "FrmMis";
        // Header columns spread over records 0, 1 and 2. fHKu and fYusen are empty and fPrtColor1
        // is absent so that their stored defaults show: byte 181 stays 0, byte 595 gets 1 and
        // bytes 649 to 652 get 0x1FFFFFFF. fTaniPer 0 and fPPatS3 false leave their bytes zero,
        // and code texts such as fTeiCD "12" are stored as numbers (i16 12 at 49).
        T::add(w.ken, k, {
            {"fMisNo2", QString::fromUtf8("見積-0001")}, {"fNengo1", QString::fromUtf8("令和")},
            {"fYY1", 2024}, {"fWa1", 2018}, {"fMM1", 3}, {"fDD1", 15}, {"fTeiCD", "12"},
            {"fTei1", QString::fromUtf8("株式会社テスト")}, {"fHKu", ""}, {"fTRitsu", 100},
            {"fHasu", 1}, {"fKMei", QString::fromUtf8("事務所改修工事")}, {"fTanCD", "3"},
            {"fTMei", QString::fromUtf8("山田太郎")}, {"fPHyo", "1"}, {"fSyaCD", 1}, {"fGrpCD", 2},
            {"fYusen", ""}, {"fKinHa", 1}, {"fTaniPer", 0}, {"fRekiKu", "R"}, {"fPrtOp", "ABC"},
            {"fPrtColor2", 255},
            {"fHyodai", QString::fromUtf8("御見積書")}, {"fJyuKu", "2"}, {"fZSyori", "1"},
            {"fZRitsu", 10}, {"fZHasu", "1"}, {"fJyo2", QString::fromUtf8("現場渡し")},
            {"fKigen", QString::fromUtf8("30日")}, {"fRoumu1", "15000"}, {"fPPatS1", true},
            {"fPPatS3", false}, {"fSouKin", 110000.0}, {"fCrDate", at(2024, 3, 15, 9, 30)},
            {"fEdDate", at(2024, 3, 16, 10)}, {"fTeiKin", 120000.0}, {"fTanKu", "1"},
            {"fTTel", "03-1234-5678"}, {"fTMail", "a@b.jp"}, {"fPrtInd", 50},
            {"fKeiCD", "1"}, {"fKeisyo", QString::fromUtf8("様")}, {"fKeiKu", ""},
            {"fBikou", QString::fromUtf8("備考")}, {"fKin", 100000.0}, {"fGenka", 80000.0},
            {"fZai", 60000.0}, {"fZei", 10000.0}, {"fPPatNo", "1"}, {"fTa3Kin", 5.0},
        });
        // The saver interleaves these two construction items in one type 4 record, item 0 in slot
        // 0 and item 1 in slot 1. A field of slot n lies at its base offset plus n times its
        // width, so fTKin of item 1 is at 16 + 8 = 24 and fTEGen4 at 679 + 8 = 687.
        T::add(w.kbn, k, {{"fKouNo", 0}, {"fOKouNo", 0}, {"fTKin", 100000.0}});
        T::add(w.kbn, k, {{"fKouNo", 1}, {"fFLG", 1}, {"fOKouNo", 0}, {"fTKin", 50000.0},
                          {"fPrtFlg", 1}, {"fTEGen4", 2.5}});
        T::add(w.mei, k, {{"fKouNo", 0}, {"fGyoNo", 1}, {"fHinCD", "1"}, {"fGyoKu", 0},
                          {"fMei", QString::fromUtf8("電気工事")}, {"fMSu", "1"}, {"fKin", "50000"},
                          {"fURL", "https://example.jp/a"}});
        T::add(w.mei, k, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fGyoKu", 0},
                          {"fMei", QString::fromUtf8("ケーブル")}, {"fMSu", "1.5"}, {"fGSu", "1.5"},
                          {"fTani", "m"}, {"fMTan", "200"}, {"fKin", "300"}, {"fGen", 240.0},
                          {"fZai", 300.0}, {"fImage", picture()},
                          {"fURL", QString::fromUtf8("file:///図面.pdf")}, {"fHatCD", 3},
                          {"fDate", at(2024, 3, 1)}});
        // No item code: neither the line nor its long text is written.
        T::add(w.mei, k, {{"fKouNo", 1}, {"fGyoNo", 2}, {"fHinCD", ""}, {"fURL", "x"}});
        // A tax line (fGyoKu 4): fGen 5 is written at 243, yet the load test expects fGen 0 when
        // this line is read back.
        T::add(w.mei, k, {{"fKouNo", 1}, {"fGyoNo", 3}, {"fHinCD", "91001"}, {"fGyoKu", 4},
                          {"fMei", QString::fromUtf8("消費税")}, {"fGen", 5.0}});
        // fHinCD is editable and fKin read-only here, so bytes 205 and 206 get 0 and 1; fCColor 77
        // is given, but no colour bytes appear in the expected record.
        T::add(w.grd, k, {{"fPHyo", 1}, {"fNo", 1}, {"fFldName", "fHinCD"}, {"fWidth", 80},
                          {"fRead", false}, {"fCColor", 77}, {"fTAlign", 0}});
        T::add(w.grd, k, {{"fPHyo", 1}, {"fNo", 2}, {"fFldName", "fKin"}, {"fWidth", 100},
                          {"fRead", true}, {"fTAlign", 2}});
        T::add(w.mem, k, {{"fPage", 0}, {"fMemo", QString::fromUtf8("メモ1")}});
        // 1 + 400 × 2 = 801 bytes in CP932, one more than the 800 a type 6 record takes from byte
        // 2, so page 1 is written as pieces of 800 and 1 bytes.
        T::add(w.mem, k, {{"fPage", 1}, {"fMemo", longMemo()}});
        // Report rows 1 and 3 become one "ren" text of three-digit row numbers followed by names,
        // each ending in CR LF; only row 1 has a layout file, so only it gets "rep" records.
        T::add(w.rep, k, {{"fGyoNo", 1}, {"fName", QString::fromUtf8("標準見積")}});
        T::add(w.rep, k, {{"fGyoNo", 3}, {"fName", QString::fromUtf8("請求")}});
        // One save history row, written last as a type 9 record: the flags become bytes 1 and 0,
        // and fNewMisKu "1" is stored as the character's code at 223.
        T::add(w.mlog, k, {{"fSaveDate", at(2024, 3, 16, 10)}, {"fPCName", "PC01"},
                           {"fOldFName", QString::fromUtf8("C:\\見積\\old.nm8")}, {"fKenEdit", true},
                           {"fMeiEdit", false}, {"fNewMisKu", "1"}, {"fSaveKin", 100000.0}});
        // The layout file is named after report row 1 plus ".rp8" and placed under the layouts
        // directory that save() hands to the saver.
        QDir(w.dir.path()).mkdir("layouts");
        w.dir.write(QString::fromUtf8("layouts/標準見積.rp8"), layoutFile());
    }

    // Saves the fixture's estimate in window mode under name in the temporary directory and
    // returns its path. The window state set here is what header 0 carries from 592 to 631: tree
    // flag 1, detail pattern 2 and the two memo tab titles.
    QString save(const QString& name) {
        w.onHeader("FrmMis");
        const QString file = w.dir.file(name);
        nm8::SaveContext c = w.saveContext(w.dir.file("layouts/"));
        c.window = nm8::WindowState{true, 2, QString::fromUtf8("メモ１"), QString::fromUtf8("メモ２")};
        nm8::SaveMisFile8(file, nm8::kModeWindow, w.ken, w.mei, w.kbn, c);
        return file;
    }

    // Concatenates records in the order the saver writes them: headers 0 to 2, each detail line
    // followed by its picture pieces and any completed pair of long texts, then items, grid, memo
    // pieces, report names, layout files and the save history.
    static QByteArray expectedFile() {
        QByteArray out;
        const auto add = [&](const GoldenRecord& r) { out += r.bytes(); };
        const auto u = [](const char* s) { return QString::fromUtf8(s); };

        add(GoldenRecord(0).text(1, u("見積-0001")).text(27, u("令和")).i16(32, 2024).i16(34, 2018)
                .u8(36, 3).u8(37, 15).i16(49, 12).text(51, u("株式会社テスト")).i16(182, 100)
                .u8(184, 1).text(196, u("事務所改修工事")).i16(326, 3).text(328, u("山田太郎"))
                .u8(349, 1).i16(352, 1).i16(525, 2).u8(592, 1).u16(593, 2).u8(595, 1).u8(596, 1)
                .text(598, u("メモ１")).text(615, u("メモ２")).u8(632, 'R').text(633, "ABC")
                .i32(649, 0x1FFFFFFF).i32(653, 255));
        add(GoldenRecord(1).text(1, u("御見積書")).u8(16, 2).u8(17, 1).i16(18, 10).u8(20, 1)
                .text(21, u("現場渡し")).text(76, u("30日")).f64(141, 15000).u8(181, 1)
                .f64(191, 110000).date(215, QDate(2024, 3, 15), 9 * 3600 + 1800)
                .date(223, QDate(2024, 3, 16), 10 * 3600).f64(256, 120000).u8(264, 1)
                .text(265, "03-1234-5678").text(281, "a@b.jp").i16(314, 50));
        // Byte 466 holds 801, and loading returns that number; fPPatNo "1" is stored as the
        // character's code at 468.
        add(GoldenRecord(2).u8(1, 1).text(2, u("様")).text(10, u("備考")).f64(313, 100000)
                .f64(321, 80000).f64(329, 60000).f64(425, 10000).u16(466, 801).u8(468, '1')
                .f64(471, 5));
        // Line 0/1, without picture; its URL waits for a partner.
        add(GoldenRecord(3).i16(1, 0).i16(3, 1).i32(5, 1).text(77, u("電気工事")).f64(158, 1)
                .f64(235, 50000));
        // Line 1/1 with a picture of 460 bytes in two pieces, then the pair of URLs.
        add(GoldenRecord(3).i16(1, 1).i16(3, 1).i32(5, 1001).text(77, u("ケーブル")).f64(158, 1.5)
                .f64(166, 1.5).text(174, "m").f64(187, 200).f64(235, 300).f64(243, 240)
                .f64(251, 300).i16(411, 3).date(429, QDate(2024, 3, 1)));
        // Both picture pieces repeat the tag and the full size, 460; the first takes bytes 0 to
        // 450 of the picture and the second the remaining 9.
        add(GoldenRecord(8).raw(1, "jpg").i32(6, 460).raw(10, picture().left(451)));
        add(GoldenRecord(8).raw(1, "jpg").i32(6, 460).raw(10, picture().mid(451)));
        add(GoldenRecord(7).i16(1, 0).i16(3, 1).i16(5, 1).i16(7, 1).text(9, "fURL").text(22, "fURL")
                .text(35, "https://example.jp/a").text(164, u("file:///図面.pdf")));
        // Line 1/3, a tax line; line 1/2 has no item code.
        add(GoldenRecord(3).i16(1, 1).i16(3, 3).i32(5, 91001).u8(9, 4).text(77, u("消費税"))
                .f64(243, 5));
        // Items 0 and 1 in slots 0 and 1.
        add(GoldenRecord(4).i16(1, 0).i16(10, 0).f64(16, 100000).i16(3, 1).u8(8, 1).i16(12, 0)
                .f64(24, 50000).u8(605, 1).f64(687, 2.5));
        // Two grid columns; the colour of the first is not written.
        add(GoldenRecord(5).u8(1, 1).u8(2, 1).text(18, "fHinCD").text(27, "fKin").i16(171, 80)
                .i16(173, 100).u8(205, 0).u8(206, 1).u8(358, 0).u8(359, 2));
        // Memo page 0, then page 1 in two pieces, cut inside a character.
        add(GoldenRecord(6).u8(1, 0).text(2, u("メモ1")));
        // Raw bytes rather than text: the first piece ends with the lead byte of the last "あ", and
        // the second holds only its trail byte.
        const QByteArray memo = cp932::encode(longMemo());
        add(GoldenRecord(6).u8(1, 1).raw(2, memo.left(800)));
        add(GoldenRecord(6).u8(1, 1).raw(2, memo.mid(800)));
        add(GoldenRecord(8).raw(1, "ren").text(10, u("001標準見積\r\n003請求\r\n")));
        // The layout of slot 1: name (12 bytes) and 438 bytes, then 62.
        const QByteArray name = cp932::encode(u("標準見積.rp8"));
        // The name's length byte at 10 comes before the name, and the file's bytes start at 23 =
        // 11 + 12.
        add(GoldenRecord(8).raw(1, "rep").i32(6, 500).u8(10, 12).raw(11, name)
                .raw(23, layoutFile().left(438)));
        add(GoldenRecord(8).raw(1, "rep").i32(6, 500).raw(10, layoutFile().mid(438)));
        // The save date is stored as the date plus 10 * 3600 = 36000 seconds.
        add(GoldenRecord(9).date(1, QDate(2024, 3, 16), 10 * 3600).text(9, "PC01")
                .text(91, u("C:\\見積\\old.nm8")).u8(220, 1).u8(221, 0).u8(223, '1')
                .f64(419, 100000));
        return out;
    }

    // The load test expects this to record nothing.
    test::MessageRecorder messages;
    test::WorkTables w;
};


// Compares the saver's output with expectedFile() byte for byte.
TEST_F(Nm8GoldenFile, WrittenFileMatchesTheFormatByteForByte) {
    const QString file = save("estimate.nm8");
    const QByteArray written = w.dir.read("estimate.nm8");
    const QByteArray expected = expectedFile();
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << test::firstDifference(written, expected).toStdString();
    // No temporary file is left beside it.
    EXPECT_TRUE(QDir(w.dir.path()).entryList({".~*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Loads the expected bytes rather than the saver's output, so reading is checked on its own, under
// a new key.
TEST_F(Nm8GoldenFile, ReadingTheGoldenFileRestoresTheEstimate) {
    w.dir.write("golden.nm8", expectedFile());
    nm8::WindowState window;
    // FrmMis_1 becomes the key of every loaded row; the result 801 is the number stored at byte
    // 466 of header record 2.
    const int result = nm8::LoadMisFile8(w.dir.file("golden.nm8"), "FrmMis_1", w.loadTargets(), &window);
    EXPECT_EQ(result, 801);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(window.treeHidden);
    EXPECT_EQ(window.detailPattern, 2);
    EXPECT_EQ(window.memoTab1, QString::fromUtf8("メモ１"));
    EXPECT_EQ(window.memoTab2, QString::fromUtf8("メモ２"));

    // The header row is current and carries the key and the file's path.
    EXPECT_EQ(w.ken.FieldByName("fMisNo").AsString(), "FrmMis_1");
    EXPECT_EQ(w.ken.FieldByName("fPass").AsString(), w.dir.file("golden.nm8"));
    EXPECT_EQ(w.ken.FieldByName("fTei1").AsString(), QString::fromUtf8("株式会社テスト"));
    EXPECT_EQ(w.ken.FieldByName("fTeiCD").AsString(), "12");
    // Zero bytes come back as defaults: fHKu as "0", fYusen (stored as 1) as "1", and the absent
    // colour as 0x1FFFFFFF.
    EXPECT_EQ(w.ken.FieldByName("fHKu").AsString(), "0");
    EXPECT_EQ(w.ken.FieldByName("fYusen").AsString(), "1");
    EXPECT_EQ(w.ken.FieldByName("fPrtColor1").AsInteger(), 0x1FFFFFFF);
    EXPECT_EQ(w.ken.FieldByName("fCrDate").AsDateTime(), at(2024, 3, 15, 9, 30));
    EXPECT_EQ(w.ken.FieldByName("fRoumu1").AsString(), "15000");
    EXPECT_TRUE(w.ken.FieldByName("fPPatS1").AsBoolean());

    ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {"FrmMis_1", 1, 1}));
    EXPECT_EQ(w.mei.FieldByName("fMSu").AsString(), "1.5");
    // The loader also fills fSHin with the line's item code.
    EXPECT_EQ(w.mei.FieldByName("fSHin").AsInteger(), 1001);
    EXPECT_EQ(w.mei.FieldByName("fImage").AsBytes(), picture());
    EXPECT_EQ(w.mei.FieldByName("fURL").AsString(), QString::fromUtf8("file:///図面.pdf"));
    EXPECT_EQ(w.mei.FieldByName("fHatCD").AsInteger(), 3);
    ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {"FrmMis_1", 1, 3}));
    EXPECT_EQ(w.mei.FieldByName("fGen").AsFloat(), 0.0);  // a tax line carries no costs
    EXPECT_EQ(w.rows(w.mei, "FrmMis_1"), 3);
    EXPECT_EQ(w.rows(w.kbn, "FrmMis_1"), 2);

    ASSERT_TRUE(w.mem.Locate("fMisNo;fPage", {"FrmMis_1", 1}));
    // The two memo pieces come back as one text, so the character cut at byte 800 is whole again.
    EXPECT_EQ(w.mem.FieldByName("fMemo").AsString(), longMemo());
    ASSERT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {"FrmMis_1", 1, 2}));
    EXPECT_EQ(w.grd.FieldByName("fFldName").AsString(), "fKin");
    EXPECT_FALSE(w.grd.FieldByName("fRead").AsBoolean());  // fKin is never read-only
    ASSERT_TRUE(w.rep.Locate("fMisNo;fGyoNo", {"FrmMis_1", 3}));
    EXPECT_EQ(w.rep.FieldByName("fName").AsString(), QString::fromUtf8("請求"));
    ASSERT_TRUE(w.mlog.Locate("fMisNo", {"FrmMis_1"}));
    EXPECT_EQ(w.mlog.FieldByName("fOldFName").AsString(), QString::fromUtf8("C:\\見積\\old.nm8"));
}

}  // namespace
