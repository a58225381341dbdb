// The ini file, the program folder and the estimate program's ini values.
#include "platform/app_paths.h"
#include "platform/cp932.h"
#include "platform/errors.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/ini_settings.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace nm;

namespace {

// Each test gets its own scratch folder. text() decodes the file as UTF-8, so every comparison
// against it also checks that a rewrite is saved as UTF-8 with LF line ends.
class IniFileTest : public ::testing::Test {
protected:
    test::ScratchDir dir;
    QString path() const { return dir.file("NM101.ini"); }
    QString text() const { return QString::fromUtf8(dir.read("NM101.ini")); }
};

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase) {
    dir.write("NM101.ini", "[PATH]\nrepdir=/layouts/\n");
    IniFile ini(path());
    // The section is written [PATH] and the key repdir, yet Path and RepDir find them; the default
    // "none" would come back only if the lookup failed.
    EXPECT_EQ(ini.ReadString("Path", "RepDir", "none"), "/layouts/");
    EXPECT_TRUE(ini.SectionExists("path"));
    EXPECT_TRUE(ini.ValueExists("Path", "REPDIR"));

    // The existing line is updated in place, keeping the file's spelling.
    ini.WriteString("Path", "RepDir", "/other/");
    // The whole file is compared, so a second RepDir line or a header rewritten as [Path] would
    // fail here.
    EXPECT_EQ(text(), "[PATH]\nrepdir=/other/\n");
}

TEST_F(IniFileTest, WritingKeepsEverythingElseOfTheFile) {
    dir.write("NM101.ini",
              "; settings\r\n"
              "[Path]\r\n"
              "AliasIni=/data/ini/\r\n"
              "this line is not a key\r\n"
              "\r\n"
              "[ReportFiles]\r\n"
              "1=mitsumori\r\n");
    IniFile ini(path());
    // The new key lands after the last line of [Path], the non-key line included, and before the
    // blank line that ends the section.
    ini.WriteString("Path", "DatDir", "/data/est/");
    ini.WriteString("Other", "Key", "v");
    // CRLF line ends come back as LF, the comment and the non-key line survive, and the missing
    // section [Other] is appended after a blank line.
    EXPECT_EQ(text(),
              "; settings\n"
              "[Path]\n"
              "AliasIni=/data/ini/\n"
              "this line is not a key\n"
              "DatDir=/data/est/\n"
              "\n"
              "[ReportFiles]\n"
              "1=mitsumori\n"
              "\n"
              "[Other]\n"
              "Key=v\n");
}

TEST_F(IniFileTest, WriteCreatesTheFile) {
    // Neither the folder sub nor the file exists yet; the write creates both.
    IniFile ini(dir.file("sub/NM101.ini"));
    ini.WriteInteger("A", "N", -12);
    ini.WriteBool("A", "B", true);
    // The integer is stored as text and true is stored as 1.
    EXPECT_EQ(QString::fromUtf8(dir.read("sub/NM101.ini")), "[A]\nN=-12\nB=1\n");
    EXPECT_EQ(ini.ReadInteger("a", "n", 0), -12);
    EXPECT_TRUE(ini.ReadBool("a", "b", false));
}

TEST_F(IniFileTest, MalformedNumbersGiveTheDefault) {
    // stored is the value's text; integer is what ReadInteger gives with default 99; flag is what
    // ReadBool gives with default true. A nonzero number reads as true and 0 as false, while text
    // that is not a whole number gives the default. For example, "0x10" is not taken as hex and
    // gives 99 and true, and "99999999999" does not fit an int and also gives 99.
    struct Case { const char* stored; int integer; bool flag; };
    const Case cases[] = {
        {"12", 12, true},          {" 7 ", 7, true},      {"-3", -3, true},
        {"0", 0, false},           {"", 99, true},        {"abc", 99, true},
        {"1.5", 99, true},         {"0x10", 99, true},    {"99999999999", 99, true},
        {"12abc", 99, true},
    };
    for (const Case& c : cases) {
        // The file is rewritten for each case, and a new IniFile is made after the write, so the
        // reads see this case's text.
        dir.write("NM101.ini", QByteArray("[S]\nK=") + c.stored + "\n");
        IniFile ini(path());
        EXPECT_EQ(ini.ReadInteger("S", "K", 99), c.integer) << c.stored;
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.flag) << c.stored;
    }
    IniFile ini(path());
    // A missing key and a missing section both give the default as given.
    EXPECT_EQ(ini.ReadInteger("S", "Missing", 5), 5);
    EXPECT_FALSE(ini.ReadBool("Missing", "K", false));
}

TEST_F(IniFileTest, MalformedLinesAreIgnored) {
    dir.write("NM101.ini",
              "Orphan=before any section\n"
              "[Path\n"
              "=no key\n"
              "\x01\x02\xff garbage\n"
              "[Path]\n"
              "  AliasIni =  /data/ini/  \n"
              "[]\n"
              "[Path]\n"
              "AliasIni=/second/\n"
              "AliasTbl=/tbl/\n");
    IniFile ini(path());
    // The later duplicate [Path] does not override the first. Spaces around the key and the value
    // are trimmed.
    EXPECT_EQ(ini.ReadString("Path", "AliasIni", {}), "/data/ini/");  // the first counts
    EXPECT_EQ(ini.ReadString("Path", "AliasTbl", {}), "/tbl/");
    // A key above every header belongs to no section.
    EXPECT_FALSE(ini.ValueExists("Path", "Orphan"));
    // The keys of both [Path] sections are merged, each listed once and in the file's spelling.
    // The lines [Path without a closing bracket and [] start no section.
    EXPECT_EQ(ini.ReadSection("PATH"), QStringList({"AliasIni", "AliasTbl"}));
}

TEST_F(IniFileTest, DeleteKeyAndEraseSectionRemoveEveryOccurrence) {
    dir.write("NM101.ini",
              "[Path]\nAliasHin=/old/\nAliasIni=/ini/\n[Keep]\nA=1\n[path]\naliashin=/again/\n");
    IniFile ini(path());
    // Both the AliasHin of [Path] and the aliashin of [path] are removed, whatever their case.
    ini.DeleteKey("PATH", "aliasHIN");
    EXPECT_FALSE(ini.ValueExists("Path", "AliasHin"));
    EXPECT_EQ(ini.ReadString("Path", "AliasIni", {}), "/ini/");

    ini.EraseSection("Path");
    EXPECT_FALSE(ini.SectionExists("Path"));
    // Both [Path] and [path] are gone; only [Keep] is left.
    EXPECT_EQ(text(), "[Keep]\nA=1\n");

    // Deleting what is not there writes nothing, not even a missing file.
    IniFile none(dir.file("none.ini"));
    none.DeleteKey("Path", "AliasHin");
    none.EraseSection("Path");
    EXPECT_FALSE(QFile::exists(dir.file("none.ini")));
}

TEST_F(IniFileTest, LineBreakInAValueCannotAddKeys) {
    IniFile ini(path());
    ini.WriteString("Report", "Name", "a\r\n[Path]\nAliasIni=/evil/");
    EXPECT_FALSE(ini.ValueExists("Path", "AliasIni"));
    // Each CR and each LF becomes one space: "a\r\n[Path]\nAliasIni=/evil/" reads back as "a", two
    // spaces, "[Path]", one space, then the rest, all in the one key Name.
    EXPECT_EQ(ini.ReadString("Report", "Name", {}), "a  [Path] AliasIni=/evil/");
}

TEST_F(IniFileTest, FileFromWindowsInCp932IsReadAndKeptOnRewrite) {
    dir.write("NM101.ini", cp932::encode(QString::fromUtf8("[Path]\r\nDatDir=/見積データ/\r\n")));
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString("Path", "DatDir", {}), QString::fromUtf8("/見積データ/"));
    ini.WriteString("Path", "RepDir", QString::fromUtf8("/帳票/"));
    // The file was read as CP932 and comes back as UTF-8, since text() decodes it as UTF-8.
    EXPECT_EQ(text(), QString::fromUtf8("[Path]\nDatDir=/見積データ/\nRepDir=/帳票/\n"));
}

// One bad byte in a UTF-8 file loses that byte only: the Japanese values are
// read as written, the user is told once which file was repaired, and the
// next rewrite leaves valid UTF-8.
TEST_F(IniFileTest, OneBadByteInAUtf8FileIsReplacedAndReportedOnce) {
    test::MessageRecorder boxes;
    dir.write("NM101.ini", QByteArray("; \xFF\n[Path]\nDatDir=") + QString::fromUtf8("/見積データ/").toUtf8() + "\n");
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString("Path", "DatDir", {}), QString::fromUtf8("/見積データ/"));
    EXPECT_EQ(ini.ReadString("Path", "DatDir", {}), QString::fromUtf8("/見積データ/"));
    EXPECT_EQ(boxes.texts(),
              QStringList{QString::fromUtf8("設定ファイルに読めない文字がありました。読めない文字を置き換えて読み込みます。\r\n") +
                          path()});
    ini.WriteString("Path", "RepDir", QString::fromUtf8("/帳票/"));
    // The bad byte in the comment line is read as U+FFFD and written back as that character's
    // UTF-8 encoding.
    EXPECT_EQ(text(), QString::fromUtf8("; \uFFFD\n[Path]\nDatDir=/見積データ/\nRepDir=/帳票/\n"));
}

TEST_F(IniFileTest, RewriteReplacesTheFileWholeAndLeavesNoScratchFiles) {
    const QByteArray old = "[Path]\nAliasIni=/ini/\n";
    dir.write("NM101.ini", old);
    QFile reader(path());
    // The reader opens the file before the write, and its handle stays open across it.
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

    IniFile(path()).WriteString("Path", "AliasTbl", "/tbl/");

    // A reader that opened the file before the write still sees the whole old
    // file: the new one took its place instead of being written over it.
    EXPECT_EQ(reader.readAll(), old);
    EXPECT_EQ(text(), "[Path]\nAliasIni=/ini/\nAliasTbl=/tbl/\n");
    // Hidden files are listed too, so no scratch file is left behind, including one whose name
    // starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"NM101.ini"}));
}

TEST_F(IniFileTest, FailedWriteThrowsAndChangesNothing) {
    // A folder named NM101.ini stands where the file goes, so writing the file fails.
    QDir().mkpath(dir.file("NM101.ini"));  // a folder where the file should be
    IniFile ini(path());
    EXPECT_THROW(ini.WriteString("Path", "AliasIni", "/x/"), Error);
    // The value that failed to write is not read back either; the default comes back.
    EXPECT_EQ(ini.ReadString("Path", "AliasIni", "none"), "none");

    dir.write("blocker", "a file, not a folder");
    // The parent path is a file, so its folder cannot be made and the write throws.
    EXPECT_THROW(IniFile(dir.file("blocker/NM101.ini")).WriteString("A", "B", "c"), Error);
    // The blocking file keeps its content.
    EXPECT_EQ(dir.read("blocker"), "a file, not a folder");
}

// --- the program folder -------------------------------------------------------

TEST(AppPaths, TrailingDelimiter) {
    // Each case holds a folder, the result of adding the trailing delimiter, and the result of
    // removing it. "/data/ini//" keeps both slashes when one is added and loses both when the
    // delimiter is removed. "/" stays "/" both ways, and "" stays empty rather than becoming "/".
    struct Case { const char* folder; const char* with; const char* without; };
    const Case cases[] = {
        {"", "", ""},
        {"/data/ini", "/data/ini/", "/data/ini"},
        {"/data/ini/", "/data/ini/", "/data/ini"},
        {"/data/ini//", "/data/ini//", "/data/ini"},
        {"/", "/", "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IncludeTrailingDelimiter(c.folder), c.with) << c.folder;
        EXPECT_EQ(ExcludeTrailingDelimiter(c.folder), c.without) << c.folder;
    }
}

class ProgramDirTest : public ::testing::Test {
protected:
    // Each test's ProgramDir is its scratch folder; TearDown sets it to an empty value afterwards.
    void SetUp() override { SetProgramDirForTesting(dir.path()); }
    void TearDown() override { SetProgramDirForTesting({}); }
    test::ScratchDir dir;
};

TEST_F(ProgramDirTest, IniFileIsFoundWithoutRegardToCase) {
    EXPECT_EQ(ProgramDir(), dir.path() + "/");
    // With no ini file present, the path uses the spelling NM101.ini.
    EXPECT_EQ(IniFilePath(), dir.path() + "/NM101.ini");
    dir.write("nm101.ini", "[Path]\nAliasIni=/ini/\n");
    // Once nm101.ini exists, its own spelling is returned, and IniSettings reads through that
    // path.
    EXPECT_EQ(IniFilePath(), dir.path() + "/nm101.ini");
    EXPECT_EQ(IniSettings::AliasIni(), "/ini/");
}

// Without the fixture, this checks the folder ProgramDir gives on its own.
TEST(AppPaths, RealProgramDirIsAWritableFolder) {
    const QString d = ProgramDir();
    ASSERT_TRUE(d.endsWith('/'));
    EXPECT_TRUE(QFileInfo(d).isDir());
    EXPECT_TRUE(QFileInfo(d).isWritable());
}

// --- the estimate program's ini values -----------------------------------------

TEST_F(ProgramDirTest, FolderValuesCarryATrailingDelimiterAndEmptyMeansNotSet) {
    dir.write("NM101.ini", "[PATH]\nAliasIni=/data/ini\nAliasTbl=\nRepDir=/rep/\n");
    // A folder stored without a slash is read with one. The empty AliasTbl and the absent DatDir
    // both read as "".
    EXPECT_EQ(IniSettings::AliasIni(), "/data/ini/");
    EXPECT_EQ(IniSettings::AliasTbl(), "");
    EXPECT_EQ(IniSettings::DatDir(), "");
    EXPECT_EQ(IniSettings::RepDir(), "/rep/");

    IniSettings::SetDatDir("/est");
    IniSettings::SetHbkDir("");
    IniFile ini(IniFilePath());
    // SetDatDir stores "/est" with its slash added, under the existing [PATH] header.
    EXPECT_EQ(ini.ReadString("Path", "DatDir", {}), "/est/");
    // An empty folder is still written as a key, though it reads back as "".
    EXPECT_TRUE(ini.ValueExists("Path", "HbkDir"));
    EXPECT_EQ(IniSettings::HbkDir(), "");
}

TEST_F(ProgramDirTest, AliasHinOfAnOlderVersionIsDeleted) {
    dir.write("NM101.ini", "[Path]\nAliasHin=/old/hin\nAliasIni=/ini/\n");
    // The old key is read with a trailing delimiter like the other folders.
    EXPECT_EQ(IniSettings::AliasHin(), "/old/hin/");
    IniSettings::DeleteAliasHin();
    EXPECT_EQ(IniSettings::AliasHin(), "");
    // Deleting AliasHin leaves the other [Path] keys alone.
    EXPECT_EQ(IniSettings::AliasIni(), "/ini/");
}

TEST_F(ProgramDirTest, ReportFilesByPrintSlot) {
    // Slots 0 through 11 all read empty in a fresh file, slots 0 and 11 included.
    for (int slot = 0; slot <= 11; ++slot) EXPECT_EQ(IniSettings::ReportFile(slot), "") << slot;
    IniSettings::SetReportFile(1, QString::fromUtf8("見積書A"));
    IniSettings::SetReportFile(10, "last");
    IniSettings::SetReportFile(11, "ignored");
    IniSettings::SetReportFile(0, "ignored");
    EXPECT_EQ(IniSettings::ReportFile(1), QString::fromUtf8("見積書A"));
    EXPECT_EQ(IniSettings::ReportFile(10), "last");
    // Slots 0 and 11 write nothing, so only the keys "1" and "10" exist.
    EXPECT_EQ(IniFile(IniFilePath()).ReadSection("ReportFiles"), QStringList({"1", "10"}));
}

}  // namespace
