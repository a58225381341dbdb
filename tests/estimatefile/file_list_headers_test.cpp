// Header readers of every estimate file version, the row cells they give,
// damaged files and the amounts of the CSV output.
#include "estimate_file_builder.h"
#include "estimatefile/filelist/list_scan.h"
#include "estimatefile/records/delphi_values.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include "estimatefile/records/record_file.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace nm::filelist {
namespace {

using test::SampleEstimate;
using test::sampleEstimateFile;

// The 9:30 time gives the Delphi value a fractional part, while the date cells show only the day.
double delphi(int y, int m, int d) { return toDelphiDateTime(QDateTime(QDate(y, m, d), QTime(9, 30))); }

// Writes the bytes under name in the scratch folder and reads its row back; nullopt means the
// rules do not list the file.
std::optional<FileListRow> rowOf(const test::ScratchDir& dir, const QString& name, const QByteArray& bytes,
                                 RowRules rules = {}) {
    dir.write(name, bytes);
    return fileRow(dir.file(name), rules);
}

// The same sample is written in each version's layout, and all 17 cells are compared in column
// order.
TEST(FileListHeaders, EveryVersionGivesTheSeventeenCells) {
    test::ScratchDir dir;
    SampleEstimate s;
    s.misNo2 = "M-77";
    s.kMei = cp932::encode(QStringLiteral("本社改修工事"));
    s.tei1 = cp932::encode(QStringLiteral("山田建設"));
    s.tei2 = "B";
    s.tMei = cp932::encode(QStringLiteral("佐藤"));
    s.jyuKu = 3;
    s.pHyo = 2;
    s.crDate = delphi(2024, 1, 5);
    s.edDate = delphi(2024, 2, 6);
    s.prDate = delphi(2024, 3, 7);
    // The folder's modification day stands for the write day of files written moments ago.
    const QString written = QFileInfo(dir.path()).lastModified().date().toString("yyyy/MM/dd");
    struct Case {
        const char* name;
        const char* cr;
        const char* ed;
        const char* pr;
    } cases[] = {
        {"a.nm8", "2024/01/05", "2024/02/06", "2024/03/07"},
        {"b.nm7", "2024/01/05", "2024/02/06", "2024/03/07"},
        {"c.nm6", "2024/01/05", "2024/02/06", "2024/03/07"},
        {"d.nm5", "2024/01/05", "2024/02/06", "2024/03/07"},
        {"e.nm4", "", "", ""},
        {"f.nm3", "2005/12/31", "", ""},
        {"g.nma", "2005/12/31", "", ""},
        {"h.nem", "2005/12/31", "", ""},
        {"i.NM8", "2024/01/05", "2024/02/06", "2024/03/07"},
    };
    for (const Case& c : cases) {
        const QString ext = QString::fromLatin1(c.name).mid(1);
        const auto row = rowOf(dir, c.name, sampleEstimateFile(ext, s));
        ASSERT_TRUE(row) << c.name;
        // "05/12/31" comes from yy2 2023 minus wa2 2018 with month 12 and day 31; jyuKu 3 shows
        // "失注" and pHyo 2 "請求書". The birth cell is copied from the row, because it depends on the
        // file system.
        const QStringList expected{"", c.name, "M-77", "本社改修工事", "山田建設", "B", "05/12/31", "佐藤",
                                   "失注", "請求書", c.cr, c.ed, c.pr, row->cells[kColBirth], written,
                                   dir.path(), ""};
        for (int col = 0; col < kColumnCount; ++col)
            EXPECT_EQ(row->cells[col], expected[col]) << c.name << " column " << col;
        // A birth time may be unavailable, so its yyyy/MM/dd length is checked only when present.
        if (!row->cells[kColBirth].isEmpty()) {
            EXPECT_EQ(row->cells[kColBirth].size(), 10);
        }
    }
}

// Each case edits a default sample, writes it as .nm8 and checks one cell. 2000 - 2018 gives a
// negative era year and an empty cell. 30 X bytes read back as the slot's 26 characters. 0x81
// followed by a space is no valid CP932 pair, so it becomes U+FFFD and the space is kept. pHyo 255
// reads as -1. A zero creation date lets the change date stand in.
TEST(FileListHeaders, DateAndKindCells) {
    test::ScratchDir dir;
    struct Case {
        const char* what;
        void (*edit)(SampleEstimate&);
        int column;
        const char* text;
    } cases[] = {
        {"year 0 keeps month and day", [](SampleEstimate& s) { s.yy2 = 0; s.wa2 = 1988; s.mm2 = 4; s.dd2 = 1; }, kColTeiDate, "00/04/01"},
        {"western year without era", [](SampleEstimate& s) { s.wa2 = 0; s.yy2 = 2005; }, kColTeiDate, "2005/12/31"},
        {"month beyond two digits", [](SampleEstimate& s) { s.mm2 = 200; }, kColTeiDate, ""},
        {"negative era year", [](SampleEstimate& s) { s.yy2 = 2000; s.wa2 = 2018; }, kColTeiDate, ""},
        {"change date stands for a missing creation date", [](SampleEstimate& s) { s.edDate = delphi(2020, 5, 6); }, kColCrDate, "2020/05/06"},
        {"NaN date", [](SampleEstimate& s) { s.crDate = std::numeric_limits<double>::quiet_NaN(); }, kColCrDate, ""},
        {"date beyond year 9999", [](SampleEstimate& s) { s.prDate = 1e9; }, kColPrDate, ""},
        {"order kind 0", [](SampleEstimate& s) { s.jyuKu = 0; }, kColJyuKu, "未定"},
        {"order kind 5", [](SampleEstimate& s) { s.jyuKu = 5; }, kColJyuKu, "請求済"},
        {"order kind 6", [](SampleEstimate& s) { s.jyuKu = 6; }, kColJyuKu, ""},
        {"estimate kind -1", [](SampleEstimate& s) { s.pHyo = 255; }, kColMisKu, ""},
        {"estimate kind 3", [](SampleEstimate& s) { s.pHyo = 3; }, kColMisKu, "その他"},
        {"text filling its slot", [](SampleEstimate& s) { s.misNo2 = QByteArray(30, 'X'); }, kColMisNo, "XXXXXXXXXXXXXXXXXXXXXXXXXX"},
        {"invalid CP932 replaced", [](SampleEstimate& s) { s.kMei = "A\x81\x20" "B"; }, kColKMei, "A\uFFFD B"},
    };
    for (const Case& c : cases) {
        SampleEstimate s;
        c.edit(s);
        const auto row = rowOf(dir, "x.nm8", sampleEstimateFile(".nm8", s));
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(row->cells[c.column], QString::fromUtf8(c.text)) << c.what;
    }
    // Versions .nm3, .nma and .nem take the creation date from yy1, mm1 and dd1, so year 0 leaves
    // it empty.
    SampleEstimate old;
    old.yy1 = 0;
    EXPECT_EQ(rowOf(dir, "y.nm3", sampleEstimateFile(".nm3", old))->cells[kColCrDate], "") << "no estimate date";
}

// An empty file, a file of record 0 alone, one cut inside record 1 and one with first byte 3 are
// each listed as damaged. Only name and folder are filled, and SelectFlg drops them.
TEST(FileListHeaders, DamagedFilesAreListedOnlyWithoutFilter) {
    test::ScratchDir dir;
    const QByteArray good = sampleEstimateFile(".nm8", {});
    QByteArray typeThree = good;
    typeThree[0] = 3;
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"one record of 859 bytes", good.left(859)},
        {"860 bytes", good.left(860)},
        {"first byte 3", typeThree},
    };
    RowRules filtered;
    filtered.SelectFlg = true;
    for (const auto& c : cases) {
        const auto row = rowOf(dir, "d.nm8", c.bytes);
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(row->cells[kColDamaged], "1") << c.what;
        EXPECT_EQ(row->cells[kColFile], "d.nm8");
        EXPECT_EQ(row->cells[kColFolder], dir.path());
        for (int col = kColMisNo; col <= kColPrDate; ++col) EXPECT_TRUE(row->cells[col].isEmpty()) << c.what;
        EXPECT_FALSE(rowOf(dir, "d.nm8", c.bytes, filtered)) << c.what;
    }
    // A file that does not exist is also listed as damaged rather than skipped.
    EXPECT_EQ(fileRow(dir.file("gone.nm8"), {})->cells[kColDamaged], "1") << "a file that cannot be read";
}

// The "~=" prefix marks backups, which only backup mode lists, and backup mode lists nothing else.
// The extension must match whole, and kCurrentExtension narrows the list to .nm8.
TEST(FileListHeaders, PrefixAndExtensionDecideWhatIsListed) {
    test::ScratchDir dir;
    const QByteArray good = sampleEstimateFile(".nm8", {});
    RowRules backup;
    backup.backupMode = true;
    EXPECT_TRUE(rowOf(dir, "a.nm8", good));
    EXPECT_FALSE(rowOf(dir, "~=a.nm8", good));
    EXPECT_TRUE(rowOf(dir, "~=a.nm8", good, backup));
    EXPECT_FALSE(rowOf(dir, "a.nm8", good, backup));
    EXPECT_FALSE(rowOf(dir, "a.txt", good));
    EXPECT_FALSE(rowOf(dir, "a.nm88", good));
    RowRules current;
    current.filter.gExtStr = kCurrentExtension;
    EXPECT_FALSE(rowOf(dir, "a.nm7", sampleEstimateFile(".nm7", {}), current));
    EXPECT_TRUE(rowOf(dir, "a.nm8", good, current));
}

// The directory link "loop" would lead back into sub, and e.nm8 links to a file; neither is
// listed. A missing path or a file path throws.
TEST(FileListHeaders, FolderWalkSkipsSymbolicLinks) {
    test::ScratchDir dir;
    QDir(dir.path()).mkpath("sub/deeper");
    dir.write("b.nm8", "");
    dir.write("a.nm8", "");
    dir.write("sub/c.nm8", "");
    dir.write("sub/deeper/d.nm8", "");
    QFile::link(dir.file("sub"), dir.file("loop"));
    QFile::link(dir.file("a.nm8"), dir.file("e.nm8"));
    const QString p = dir.path() + "/";
    EXPECT_EQ(listFolderFiles(dir.path(), false), QStringList({p + "a.nm8", p + "b.nm8"}));
    EXPECT_EQ(listFolderFiles(dir.path(), true),
              QStringList({p + "a.nm8", p + "b.nm8", p + "sub/c.nm8", p + "sub/deeper/d.nm8"}));
    EXPECT_THROW(listFolderFiles(p + "missing", false), Error);
    EXPECT_THROW(listFolderFiles(p + "a.nm8", false), Error);
}

// A FIFO or socket named like an estimate is listed as unreadable at once,
// never opened: opening a FIFO would wait for a writer. A helper looks for a
// reader of the FIFO all along (a writer's open that does not wait succeeds
// only while there is one) and, finding one, stands in as its writer, so
// that a reader that did open the FIFO returns and the test tells of it.
TEST(FileListHeaders, FifosAndSocketsAreListedUnreadableWithoutWaiting) {
    test::ScratchDir dir;
    const QString fifo = dir.file("pipe.nm8");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(dir.file("sock.nm7"));
    // The address was zeroed, and a strictly shorter path keeps a terminating zero in sun_path.
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    std::atomic<bool> done{false};
    std::atomic<int> readers{0};
    std::thread writer([&] {
        while (!done) {
            // A write-only open without waiting fails while the FIFO has no reader, so each
            // success counts one reader.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++readers;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // Both special files are listed by name, so the row and totals readers meet them.
    const QStringList files = listFolderFiles(dir.path(), false);
    EXPECT_EQ(files, QStringList({dir.file("pipe.nm8"), dir.file("sock.nm7")}));
    for (const QString& f : files) {
        const std::optional<FileListRow> row = fileRow(f, {});
        ASSERT_TRUE(row) << f.toStdString();
        EXPECT_EQ(row->cells[kColDamaged], "1") << f.toStdString();
        // Reading amounts from a FIFO or socket throws instead of blocking.
        EXPECT_THROW(readFileTotals(f, *headerFormatFor(".nm8")), Error) << f.toStdString();
    }
    // The record reader refuses the FIFO as well, with the .nm8 record size of 859.
    EXPECT_THROW(RecordFileReader(fifo, 859), Error);
    // The helper is stopped and joined before its count is checked, so no reader can slip in
    // afterwards.
    done = true;
    writer.join();
    EXPECT_EQ(readers, 0) << "the FIFO was opened";
    ::close(sock);
}

// Amounts are currency scaled by 10000. Mode 1 with rate 10: 12345 gives tax 1234.5, which
// rounding 2 truncates to 1234 and rounding 1 rounds to 1235; the total is 13579, giving
// 135790000. Mode 2 keeps the amount as total and takes the stored tax. Mode 3 takes souKin 11000
// as total and 11000 - 10000 as tax. A version without a stored total, a NaN amount or one beyond
// currency give nullopt. Missing records zero what they hold.
TEST(FileListTotals, AmountsByTaxModeAndVersion) {
    test::ScratchDir dir;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        const char* ext;
        int mode, rate, hasu;
        double souKin, kin, genka, zei;
        int records;
        std::optional<qint64> total, tax, cost;
    } cases[] = {
        {"mode 1 truncates the tax", ".nm8", 1, 10, 2, 0, 12345, 9000, 0, 3, 135790000, 12340000, 90000000},
        {"mode 1 rounds half up", ".nm7", 1, 10, 1, 0, 12345, 0, 0, 3, 135800000, 12350000, 0},
        {"mode 2 takes the stored tax", ".nm6", 2, 10, 1, 999, 1000.5, 800, 80, 3, 10005000, 800000, 8000000},
        {"mode 3 tax from the total", ".nm5", 3, 10, 1, 11000, 10000, 0, 0, 3, 110000000, 10000000, 0},
        {"mode 3 without a stored total", ".nem", 3, 10, 1, 0, 10000, 0, 0, 3, std::nullopt, std::nullopt, 0},
        {"other mode", ".nm3", 0, 10, 1, 0, 500, 400, 0, 3, 0, 0, 4000000},
        {"no third record", ".nm8", 1, 10, 1, 700, 500, 400, 0, 2, 7000000, 0, 0},
        {"one record", ".nm8", 1, 10, 1, 700, 500, 400, 0, 1, 0, 0, 0},
        {"NaN amount", ".nm8", 1, 10, 1, 0, nan, 5, 0, 3, std::nullopt, std::nullopt, 50000},
        {"amount beyond currency", ".nm8", 2, 10, 1, 0, 1e300, 5, 0, 3, std::nullopt, 0, 50000},
    };
    for (const Case& c : cases) {
        SampleEstimate s;
        s.zSyori = c.mode; s.zRitsu = c.rate; s.zHasu = c.hasu;
        s.souKin = c.souKin; s.kin = c.kin; s.genka = c.genka; s.zei = c.zei;
        const QString name = QStringLiteral("t") + c.ext;
        dir.write(name, sampleEstimateFile(c.ext, s, c.records));
        const EstimateTotals t = readFileTotals(dir.file(name), *headerFormatFor(c.ext));
        EXPECT_EQ(t.total, c.total) << c.what;
        EXPECT_EQ(t.tax, c.tax) << c.what;
        EXPECT_EQ(t.cost, c.cost) << c.what;
    }
    EXPECT_THROW(readFileTotals(dir.file("gone.nm8"), *headerFormatFor(".nm8")), Error)
        << "a file that cannot be opened is an error, never three empty amounts";
}

// The scaled value is divided by 10000 with trailing zeros dropped: 12345000 gives "1234.5" and 1
// gives "0.0001".
TEST(FileListTotals, CurrencyTexts) {
    const std::pair<qint64, const char*> cases[] = {
        {12345000, "1234.5"}, {800000000, "80000"}, {-200000, "-20"}, {0, "0"}, {1, "0.0001"}, {-12345, "-1.2345"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(formatCurrency(value), text) << value;
}

}  // namespace
}  // namespace nm::filelist
