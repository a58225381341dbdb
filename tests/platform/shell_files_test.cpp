// Shell-style copy, rename and delete with name lists and wildcards, the
// desktop trash and the file name check.
#include "platform/shell_files.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace nm;

namespace {

// Name lists join names with one NUL character and may end with a second, as the shell copy and
// delete calls take them; tests build them by concatenation with this character.
const QChar NUL(0);

// Each test gets a fresh scratch folder with an empty "src" subfolder, and the trash points at
// "trash" inside it, so deletes in these tests stay in the scratch folder.
class ShellFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(src());
        // Set after "src" exists so the trash never lands in a folder the test lists.
        SetTrashDirForTesting(dir.file("trash"));
    }
    // An empty path drops the override, so the next test starts from the normal trash lookup.
    void TearDown() override { SetTrashDirForTesting({}); }

    QString src() const { return dir.file("src"); }
    void make(const QString& name, const QByteArray& bytes = "x") const { dir.write("src/" + name, bytes); }
    // Only files, hidden ones included, sorted case-sensitively by name, so "HIN.txt" comes before
    // "M9HIMST.db" and that before "m9hinmei.DB"; folders never appear.
    QStringList files(const QString& folder) const {
        return QDir(dir.file(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Deleted files land in "files"; their records go to the sibling "info" folder.
    QStringList trashed() const { return files("trash/files"); }

    test::ScratchDir dir;
};

TEST(ShellNames, WildcardsMatchWithoutRegardToCase) {
    struct Case { const char* name; const char* pattern; bool match; };
    const Case cases[] = {
        {"M9HINMEI.DB", "m*h*.*", true},
        {"m9himst.db", "M*H*.*", true},
        {"M6TANI.DB", "m*h*.*", false},
        {"hin", "hin.*", true},  // "name.*" takes a name without extension too
        {"HIN.DB", "hin.*", true},
        {"hinmei", "hin.*", false},
        {"README", "*.*", true},
        {"M10drv.DB", "*10*.*", true},
        {"M7Grid.DB", "*10*.*", false},
        {"M9MEISAI.PX", "M*.*X*", true},
        {"M9MEISAI.XG0", "m*.*x*", true},
        {"M9MEISAI.DB", "M*.*X*", false},
        {"_QSQ12.DB", "_qsq*.db", true},
        {"a.nm8", "?.NM8", true},
        {"ab.nm8", "?.nm8", false},
        {"[1].db", "[1].*", true},  // brackets are plain characters
        {"見積.NM8", "見積.nm8", true},
        {"", "*", true},
        {"abc", "", false},
    };
    // The message names both sides, since one table row alone gives no other trace.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

// Each refused character must fail both inside a name and alone; the empty name passes.
TEST(ShellNames, CheckFileNameRefusesElevenCharacters) {
    for (const char* refused : {"\\", "/", ":", ",", ";", "*", "?", "\"", "<", ">", "|"}) {
        EXPECT_FALSE(CheckFileName(QString("est") + refused + "1")) << refused;
        EXPECT_FALSE(CheckFileName(refused)) << refused;
    }
    for (const char* name : {"", "見積No.1", "a b-c_(1)[2]{3}'!&%=+", "~=変更前_x.nm8"})
        EXPECT_TRUE(CheckFileName(QString::fromUtf8(name))) << name;
}

TEST_F(ShellFilesTest, CopyTakesEveryPatternOfTheListIntoANewFolder) {
    make("m9hinmei.DB", "items");
    make("M9HIMST.db", "classes");
    make("HIN.txt", "hin");
    make("M6TANI.DB", "units");
    QDir().mkpath(src() + "/m_h_folder.d");  // wildcards take files only
    const QString dest = dir.file("backup/h20240131_093005");

    // Two patterns, ended by a double NUL; "M*H*.*" takes both M..H names but not "M6TANI.DB", and
    // "hin.*" takes "HIN.txt"; the missing backup folder is created.
    EXPECT_TRUE(SHCopyFile(src() + "/M*H*.*" + NUL + src() + "/hin.*" + NUL + NUL, dest));
    EXPECT_EQ(files("backup/h20240131_093005"), QStringList({"HIN.txt", "M9HIMST.db", "m9hinmei.DB"}));
    EXPECT_EQ(dir.read("backup/h20240131_093005/m9hinmei.DB"), "items");
    EXPECT_FALSE(QFileInfo::exists(dest + "/m_h_folder.d"));
    // Four files are the three copied and "M6TANI.DB"; the folder is not counted.
    EXPECT_EQ(files("src").size(), 4);  // the sources stay

    // Existing files are overwritten; a pattern matching nothing is no error.
    make("M9HIMST.db", "new classes");
    // No closing double NUL here; the lower-case spelling finds "M9HIMST.db", and the copy keeps
    // the source's spelling.
    EXPECT_TRUE(SHCopyFile(src() + "/m9himst.DB" + NUL + src() + "/*.none", dest));
    EXPECT_EQ(dir.read("backup/h20240131_093005/M9HIMST.db"), "new classes");
}

// The missing first name fails the call, yet "A.DB" still finds and copies "a.db".
TEST_F(ShellFilesTest, CopyReportsAMissingNameButCopiesTheRest) {
    make("a.db");
    const QString dest = dir.file("out");
    EXPECT_FALSE(SHCopyFile(src() + "/missing.db" + NUL + src() + "/A.DB", dest));
    EXPECT_EQ(files("out"), QStringList({"a.db"}));
    EXPECT_FALSE(SHCopyFile(dir.file("nofolder") + "/*.*", dest));
    // Copying a file into its own folder is refused and leaves its content as it was.
    EXPECT_FALSE(SHCopyFile(src() + "/a.db", src()));  // onto itself
    EXPECT_EQ(dir.read("src/a.db"), "x");
    EXPECT_FALSE(SHCopyFile({}, dest));
    EXPECT_FALSE(SHCopyFile(src() + "/a.db", {}));
}

TEST_F(ShellFilesTest, RenameMovesOneFileAndNeverReplacesAnother) {
    make("Est.nm8", "estimate");
    make("other.nm8", "other");
    // The source is found under another case; the new name keeps exactly the spelling given.
    EXPECT_TRUE(SHRenameFile(src() + "/est.NM8", src() + "/~=変更前_Est.nm8"));
    EXPECT_EQ(dir.read("src/~=変更前_Est.nm8"), "estimate");
    EXPECT_FALSE(QFile::exists(src() + "/Est.nm8"));

    struct Case { QString from; QString to; };
    // Each pair must fail without touching either file: an existing target, a wildcard, a list of
    // names, a missing source, a missing folder and an empty target.
    const Case refused[] = {
        {src() + "/other.nm8", src() + "/~=変更前_Est.nm8"},  // target exists
        {src() + "/*.nm8", src() + "/x.nm8"},                 // wildcard
        {src() + "/other.nm8" + NUL + src() + "/~=変更前_Est.nm8", src() + "/x.nm8"},
        {src() + "/missing.nm8", src() + "/x.nm8"},
        {src() + "/other.nm8", dir.file("no/such/folder/x.nm8")},
        {src() + "/other.nm8", {}},
    };
    for (const Case& c : refused) EXPECT_FALSE(SHRenameFile(c.from, c.to)) << c.from.toStdString();
    EXPECT_EQ(dir.read("src/other.nm8"), "other");
    EXPECT_EQ(dir.read("src/~=変更前_Est.nm8"), "estimate");
    EXPECT_FALSE(QFile::exists(src() + "/x.nm8"));

    // A rename may also move a file into another existing folder.
    EXPECT_TRUE(SHRenameFile(src() + "/other.nm8", dir.file("other.nm8")));  // into another folder
    EXPECT_EQ(dir.read("other.nm8"), "other");
}

TEST_F(ShellFilesTest, DeleteMovesEveryMatchToTheTrashWithItsRecord) {
    make("M9MEISAI.PX");
    make("m10kbn.xg0");
    make("M9MEISAI.DB", "kept");
    make("見積 1.nm8");
    // "M*.*X*" takes the two names whose extension holds an x, in either case, and leaves
    // "M9MEISAI.DB".
    EXPECT_TRUE(SHDeleteFile(src() + "/M*.*X*" + NUL + src() + "/見積 1.NM8" + NUL + NUL));
    EXPECT_EQ(files("src"), QStringList({"M9MEISAI.DB"}));
    EXPECT_EQ(trashed(), QStringList({"M9MEISAI.PX", "m10kbn.xg0", "見積 1.nm8"}));

    const QString record = QString::fromUtf8(dir.read("trash/info/見積 1.nm8.trashinfo"));
    // The record's path is the source folder's absolute path in local encoding, percent-encoded
    // except for slashes.
    const QString path = QFile::encodeName(QDir(src()).absolutePath()).toPercentEncoding("/");
    // The name part is the UTF-8 bytes of the name with the blank percent-encoded too.
    EXPECT_TRUE(record.startsWith("[Trash Info]\nPath=" + path + "/%E8%A6%8B%E7%A9%8D%201.nm8\n")) << record.toStdString();
    // The deletion time is the last line, to the second, without a zone.
    EXPECT_TRUE(record.contains(QRegularExpression(
        "\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$")));
}

// The same name deleted three times must keep all three copies.
TEST_F(ShellFilesTest, TrashKeepsFilesOfTheSameName) {
    for (const char* content : {"first", "second", "third"}) {
        make("a.nm8", content);
        EXPECT_TRUE(SHDeleteFile(src() + "/A.NM8"));  // found by another spelling
    }
    // Later copies get ".2", ".3" before the extension; the first keeps its name, and "a.2" sorts
    // before "a.nm8".
    EXPECT_EQ(trashed(), QStringList({"a.2.nm8", "a.3.nm8", "a.nm8"}));
    EXPECT_EQ(dir.read("trash/files/a.nm8"), "first");
    EXPECT_EQ(dir.read("trash/files/a.3.nm8"), "third");
    EXPECT_EQ(files("trash/info"),
              QStringList({"a.2.nm8.trashinfo", "a.3.nm8.trashinfo", "a.nm8.trashinfo"}));
}

TEST_F(ShellFilesTest, DeleteResults) {
    make("a.db");
    // A pattern matching nothing succeeds, but a plain name must exist.
    EXPECT_TRUE(SHDeleteFile(src() + "/_QSQ*.DB"));      // nothing matches: nothing to do
    EXPECT_FALSE(SHDeleteFile(src() + "/missing.db"));   // a plain name must exist
    EXPECT_FALSE(SHDeleteFile(dir.file("nofolder/*.db")));
    EXPECT_FALSE(SHDeleteFile({}));
    EXPECT_EQ(files("src"), QStringList({"a.db"}));

    // Permanent mode removes files without putting anything in the trash.
    EXPECT_TRUE(SHDeleteFile(src() + "/*.db", {}, DeleteMode::Permanent));
    EXPECT_TRUE(files("src").isEmpty());
    EXPECT_TRUE(trashed().isEmpty());
}

TEST_F(ShellFilesTest, UnusableTrashFallsBackToAPlainDelete) {
    dir.write("blocker", "a file where the trash folder should be");
    // The trash folder cannot be made under a plain file, so the delete must still succeed by
    // removing the files.
    SetTrashDirForTesting(dir.file("blocker/Trash"));
    make("a.db");
    make("b.db");
    EXPECT_TRUE(SHDeleteFile(src() + "/*.DB"));
    EXPECT_TRUE(files("src").isEmpty());
}

// The real trash, found through XDG_DATA_HOME (pointed at a scratch folder).
class HomeTrashTest : public ShellFilesTest {
protected:
    void SetUp() override {
        ShellFilesTest::SetUp();
        // Clears the fixture's override so the trash is found from XDG_DATA_HOME.
        SetTrashDirForTesting({});
        oldDataHome = qgetenv("XDG_DATA_HOME");
        // Whether the variable was set is kept apart from its value, so TearDown can tell unset
        // from empty.
        hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.file("data").toLocal8Bit());
    }
    void TearDown() override {
        if (hadDataHome) qputenv("XDG_DATA_HOME", oldDataHome);
        else qunsetenv("XDG_DATA_HOME");
        ShellFilesTest::TearDown();
    }
    QByteArray oldDataHome;
    bool hadDataHome = false;
};

TEST_F(HomeTrashTest, FilesOfTheHomeFileSystemGoToTheHomeTrash) {
    EXPECT_EQ(TrashDir(), dir.file("data/Trash"));
    make("a.nm8", "estimate");
    EXPECT_TRUE(SHDeleteFile(src() + "/a.nm8"));
    EXPECT_EQ(dir.read("data/Trash/files/a.nm8"), "estimate");
    EXPECT_TRUE(QFile::exists(dir.file("data/Trash/info/a.nm8.trashinfo")));
    // Masks the group and other bits of Qt's permission flags; none may be set.
    EXPECT_EQ(QFileInfo(dir.file("data/Trash")).permissions() & 0x0077, 0);  // owner only
}

TEST_F(HomeTrashTest, FilesOfAnotherFileSystemGoToItsOwnTrash) {
    // /dev/shm is a file system of its own on most Linux machines.
    struct stat shm {}, home {};
    // Runs only when /dev/shm is a separate, writable device and holds no ".Trash" folder already.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(dir.path()).constData(), &home) != 0 ||
        shm.st_dev == home.st_dev || ::access("/dev/shm", W_OK) != 0 || QFileInfo::exists("/dev/shm/.Trash"))
        GTEST_SKIP() << "no second writable file system";

    // A unique name keeps leftovers of other runs from clashing.
    const QString name = "nmtest-" + QUuid::createUuid().toString(QUuid::Id128) + ".nm8";
    // A file on another file system goes to a per-user trash at that file system's top, named with
    // the user id.
    const QString trash = QString("/dev/shm/.Trash-%1").arg(::getuid());
    QFile file("/dev/shm/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("estimate");
    file.close();

    EXPECT_TRUE(SHDeleteFile(file.fileName()));
    EXPECT_FALSE(file.exists());
    QFile trashed(trash + "/files/" + name);
    QFile record(trash + "/info/" + name + ".trashinfo");
    EXPECT_TRUE(trashed.exists());
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    // There the recorded path is relative to the file system's top: just the name.
    EXPECT_TRUE(record.readAll().startsWith("[Trash Info]\nPath=" + name.toUtf8() + "\n"));  // relative

    trashed.remove();
    record.remove();
    // Subfolders go before the trash folder itself, and rmdir leaves any folder that still holds
    // other entries.
    for (const char* sub : {"/files", "/info", ""}) QDir().rmdir(trash + sub);  // only when empty
}

}  // namespace
