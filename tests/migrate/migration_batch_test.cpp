// The migration tool's batch run ("変換"): the folder checks, the log line
// by line over a folder of every kind, the output names, the file times,
// the stop between files, the failures of one file that the run passes
// over, the window during a run, and runs killed half-way that never leave a broken file under a
// final name.
#include "app/schema/catalogue.h"
#include "estimatefile/legacy/dos_layouts.h"
#include "estimatefile/records/chunk_records.h"
#include "estimatefile/work_tables_fixture.h"
#include "migrate/batch_run.h"
#include "migrate/conv_window.h"
#include "migrate/output_names.h"
#include "migrate/scratch_layouts.h"
#include "platform/settings/registry.h"
#include "samples/dos_sample.h"
#include "samples/legacy_sample.h"
#include "support/scratch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nm {
namespace {

using migrate::BatchPoint;
using samples::SampleVersion;

// The log, progress and stop of a run, kept.
struct LogView : migrate::BatchView {
    void appendLog(const QString& line) override { lines << line; }
    void showProgress(int done, int total) override {
        progress << QStringLiteral("%1／%2").arg(done).arg(total);
        if (onProgress) onProgress(done);
    }
    bool stopRequested() override { return stopAfter >= 0 && static_cast<int>(progress.size()) >= stopAfter; }
    void setBusy(bool busy) override { busyChanges << busy; }

    QStringList lines, progress;
    QList<bool> busyChanges;
    int stopAfter = -1;  // stop once this many files were taken in hand
    std::function<void(int done)> onProgress;
};

// The tool's tables on a work folder of their own, a converter and a view.
struct Tool {
    explicit Tool(const QString& workFolder) {
        QDir().mkpath(workFolder);
        tables = makeTables(workFolder);
        converter = std::make_unique<migrate::FileConverter>(*tables, state, workFolder + "/");
        Registry::SetStorePathForTesting(workFolder + "/registry.conf");
    }
    ~Tool() { Registry::SetStorePathForTesting({}); }
    // The tool's tables on a work folder with the estimate program's
    // settings row.
    static std::unique_ptr<migrate::ConvTables> makeTables(const QString& workFolder) {
        auto tables = std::make_unique<migrate::ConvTables>(workFolder);
        schema::CreateMissingTables(tables->DB1, schema::DatabaseKind::WorkAndSettings);
        return tables;
    }
    bool run(const QString& source, const QString& destination, bool keepDates = true) {
        return migrate::RunBatch({source, destination, keepDates}, *converter, view);
    }

    migrate::ToolState state;
    std::unique_ptr<migrate::ConvTables> tables;
    std::unique_ptr<migrate::FileConverter> converter;
    LogView view;
};

// The small sample of a version with amounts whose totals stay within the
// fixed-point range, so that it converts.
QByteArray small(SampleVersion v) {
    return samples::legacyBytes(samples::withModestAmounts(samples::smallModel()), v);
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// True when the whole file reads back as an estimate.
bool readsWhole(const QString& file) {
    test::WorkTables back;
    try {
        return nm8::LoadMisFile8(file, "FrmMis_back", back.loadTargets()) > nm8::kLoadNotNm8;
    } catch (const Error&) {
        return false;
    }
}

class Batch : public ::testing::Test {
protected:
    void TearDown() override { migrate::SetBatchHookForTesting({}); }
    void source(const QString& name, const QByteArray& bytes) { dir.write("src/" + name, bytes); }
    bool run(bool keepDates = true) { return tool.run(src, dst, keepDates); }
    QStringList log() const { return tool.view.lines; }

    test::ScratchDir dir;
    test::MessageRecorder boxes;
    QString src = dir.file("src"), dst = dir.file("dst");
    bool made = QDir().mkpath(src) && QDir().mkpath(dst);
    Tool tool{dir.file("work")};
};

// Each check refuses the run with its box after a beep and changes
// nothing; the folders are compared as the paths they lead to.
TEST_F(Batch, FolderChecks) {
    source("a.nm7", small(SampleVersion::V7));
    struct Case {
        QString source, destination, message;
    };
    const std::vector<Case> cases = {
        {"", dst, "変換元フォルダを指定してください。"},
        {src, "", "変換先フォルダを指定してください。"},
        {"", "", "変換元フォルダを指定してください。"},
        {src, src, "変換元と変換先は別のフォルダを指定してください。"},
        {src + "/nowhere", dst, "変換元フォルダが見つかりません。\r\n" + src + "/nowhere"},
        {src, dst + "/nowhere/", "変換先フォルダが見つかりません。\r\n" + dst + "/nowhere/"},
        {src + "/a.nm7", dst, "変換元フォルダが見つかりません。\r\n" + src + "/a.nm7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        boxes.clear();
        tool.view.lines.clear();
        EXPECT_FALSE(migrate::RunBatch({c.source, c.destination, true}, *tool.converter, tool.view));
        ASSERT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
        EXPECT_EQ(boxes.beeps, 1);
        EXPECT_TRUE(tool.view.lines.isEmpty());
        EXPECT_TRUE(tool.view.busyChanges.isEmpty());
        EXPECT_TRUE(entries(dst).isEmpty());
    }

    // One folder typed otherwise (a trailing "/", "..", a link to it) is
    // the same folder: refused like the same text.
    ASSERT_TRUE(QFile::link(src, dir.file("link")));
    for (const auto& [source, destination] : {std::pair{src + "/", src}, {src, dst + "/../src"},
                                              {dir.file("link"), src}, {src, dir.file("link") + "/"}}) {
        SCOPED_TRACE((source + " " + destination).toStdString());
        boxes.clear();
        EXPECT_FALSE(tool.run(source, destination));
        EXPECT_EQ(boxes.texts(), QStringList{"変換元と変換先は別のフォルダを指定してください。"});
        EXPECT_TRUE(tool.view.lines.isEmpty());
    }
    EXPECT_EQ(entries(src), QStringList{"a.nm7"});
}

// A folder of every kind of file gives its log line by line: the files in
// name order, the kinds by their extension in lower case, files of other
// kinds and .nm8 files passed over without a line, each failure with its
// reason and counted in エラー件数, the counters of the kinds converted.
// Every .nm8 written reads back whole; a second run appends its own block.
TEST_F(Batch, EveryKindOfFileHasItsLogLine) {
    source("a_small.nm7", small(SampleVersion::V7));
    source("b_small.nm6", small(SampleVersion::V6));
    source("c_small.nm5", small(SampleVersion::V5));
    source("d_small.nm4", small(SampleVersion::V4));
    source("a_small.nem", small(SampleVersion::V1));
    source("a_small.nma", small(SampleVersion::V2));
    source("a_small.nm3", small(SampleVersion::V3));
    source("a_small.nv4", samples::nv4Bytes(samples::smallNv4Model()));
    source("e_empty.nm5", samples::legacyBytes(samples::emptyModel(), SampleVersion::V5));
    source("e_overflow.nm6", samples::legacyBytes(samples::smallModel(), SampleVersion::V6));
    source("f_zero.nm6", {});
    source("g_zero.nm7", {});
    source("h_cut.nm6", small(SampleVersion::V6).left(789));
    source("i_cut.nv4", QByteArray(257, '\0'));
    source("j_damaged.nm5", [] {
        const QByteArray b = small(SampleVersion::V5);
        return b.mid(3 * 586, 586) + b;
    }());
    source("k_done.nm8", "not converted again");
    source("l_notes.txt", "text");
    source("SHOUT.NM7", small(SampleVersion::V7));
    source("x.nm6", small(SampleVersion::V6));
    source("x.nm7", small(SampleVersion::V7));

    ASSERT_TRUE(run());
    const QStringList first = {
        "処理開始",
        "変換元フォルダ：" + src,
        "変換先フォルダ：" + dst,
        "SHOUT.NM7",
        "a_small.nem",
        "a_small.nm3",
        "a_small.nm7",
        "a_small.nma",
        "a_small.nv4",
        "b_small.nm6",
        "c_small.nm5",
        "d_small.nm4",
        "e_empty.nm5",
        "エラー：[読込失敗] e_overflow.nm6 計算結果が大きすぎます。 (e_overflow.nm6)",
        "エラー：[読込失敗] f_zero.nm6 ﾈﾓﾘｱのﾌｧｲﾙではありません (" + src + "/f_zero.nm6)",
        "エラー：[読込失敗] g_zero.nm7 選択したﾈﾓﾘｱのﾌｧｲﾙはﾊﾞｰｼﾞｮﾝが違います。このｱﾌﾟﾘｹｰｼｮﾝでは使用できません。 (g_zero.nm7)",
        "エラー：[ファイルサイズの異常] h_cut.nm6",
        "エラー：[ファイルサイズの異常] i_cut.nv4",
        "エラー：[読込失敗] j_damaged.nm5 見積ファイルが壊れているため読み込めません。",
        "x.nm6",
        "x.nm7",
        "処理終了",
        "読込件数= 20 件  変換件数= 12 件",
        "エラー件数= 6 件",
        "DOS= 1 件",
        "Ver.1= 1 件",
        "Ver.2= 1 件",
        "Ver.3= 1 件",
        "Ver.4= 1 件",
        "Ver.5= 2 件",
        "Ver.6= 2 件",
        "Ver.7= 3 件",
        "----------------------------------------",
    };
    EXPECT_EQ(log(), first);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(boxes.beeps, 1);
    EXPECT_EQ(tool.view.progress.size(), 20);
    EXPECT_EQ(tool.view.progress.last(), "20／20");
    EXPECT_EQ(tool.view.busyChanges, (QList<bool>{true, false}));
    const QStringList written = {"SHOUT.nm8",     "a_small (1).nm8", "a_small (2).nm8", "a_small (3).nm8",
                                 "a_small (4).nm8", "a_small.nm8",   "b_small.nm8",     "c_small.nm8",
                                 "d_small.nm8",   "e_empty.nm8",     "x (1).nm8",       "x.nm8"};
    ASSERT_EQ(entries(dst), written);
    for (const QString& name : written) EXPECT_TRUE(readsWhole(dst + "/" + name)) << name.toStdString();
    // x.nm6 comes first by name: it has x.nm8, x.nm7 the numbered name.
    EXPECT_EQ(dir.read("dst/x.nm8"), dir.read("dst/b_small.nm8"));
    ASSERT_TRUE(run());

    // The second run appends its block below the first; counters from 0.
    const QStringList second = log().mid(first.size());
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(second[3], "SHOUT.NM7");
    EXPECT_EQ(second.mid(first.size() - 7), first.mid(first.size() - 7));
    EXPECT_EQ(entries(dst).size(), 2 * written.size());
    EXPECT_TRUE(QFileInfo::exists(dst + "/x (2).nm8"));
    EXPECT_TRUE(QFileInfo::exists(dst + "/x (3).nm8"));
}

// The output name: the first free of "stem (n).nm8" beside a taken name;
// the number 1000 is never used: with 1 to 999 taken the save is refused
// with its box (no beep) and log line, and counts as an error.
TEST_F(Batch, OutputNames) {
    struct Case {
        QStringList present;
        QString expected;
    };
    const std::vector<Case> cases = {
        {{}, "x.nm8"},
        {{"x.nm8"}, "x (1).nm8"},
        {{"x.nm8", "x (1).nm8"}, "x (2).nm8"},
        {{"x.nm8", "x (2).nm8"}, "x (1).nm8"},
        {{"x.nm8", "x (1).nm8", "x (2).nm8", "x (4).nm8"}, "x (3).nm8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present.join(",").toStdString());
        test::ScratchDir out;
        for (const QString& name : c.present) out.write(name, "kept");
        QString name = out.file("x.nm8");
        EXPECT_FALSE(migrate::MakeUniqueFileName(name));
        EXPECT_EQ(name, out.file(c.expected));
    }
    // The output name is the source's with its last extension replaced.
    EXPECT_EQ(migrate::withNm8Extension("/d/a.b.NM7"), "/d/a.b.nm8");

    // x.nm5 into a destination holding x.nm8 and x (1).nm8: x (2).nm8, and
    // the files there are kept as they were.
    source("x.nm5", small(SampleVersion::V5));
    dir.write("dst/x.nm8", "kept");
    dir.write("dst/x (1).nm8", "kept");
    ASSERT_TRUE(run());
    EXPECT_EQ(entries(dst), (QStringList{"x (1).nm8", "x (2).nm8", "x.nm8"}));
    EXPECT_EQ(dir.read("dst/x.nm8"), "kept");
    EXPECT_EQ(dir.read("dst/x (1).nm8"), "kept");
    EXPECT_TRUE(readsWhole(dst + "/x (2).nm8"));

    // A name as long as a folder holds: the work file takes a digest name.
    const QString longName = QString(251, QLatin1Char('l'));
    source(longName + ".nm7", small(SampleVersion::V7));
    ASSERT_TRUE(run());
    EXPECT_TRUE(readsWhole(dst + "/" + longName + ".nm8"));
    QFile::remove(src + "/" + longName + ".nm7");
    QFile::remove(dst + "/" + longName + ".nm8");
    EXPECT_TRUE(boxes.shown.empty());

    // Every number taken.
    for (int n = 2; n <= 999; ++n) dir.write(QString("dst/x (%1).nm8").arg(n), "kept");
    tool.view.lines.clear();
    boxes.clear();
    ASSERT_TRUE(run());
    EXPECT_EQ(boxes.texts(), QStringList{"出力先にファイル名が同じファイルが複数保存します。\r\nx.nm8"});
    EXPECT_EQ(boxes.beeps, 1);  // the summary's beep only
    EXPECT_EQ(log().mid(3, 5), (QStringList{"x.nm5", "エラー：[書込み失敗] x.nm8", "処理終了",
                                            "読込件数= 1 件  変換件数= 0 件", "エラー件数= 1 件"}));
    EXPECT_EQ(entries(dst).size(), 1000);
    EXPECT_FALSE(QFileInfo::exists(dst + "/x (1000).nm8"));
    EXPECT_EQ(dir.read("dst/x (999).nm8"), "kept");
}

// Between the write and the rename: a file that took the output name
// meanwhile is kept and the output takes the next free number; a work file
// gone or empty is refused with its box and log line and counts as an
// error, not as converted.
TEST_F(Batch, SaveFailures) {
    source("x.nm7", small(SampleVersion::V7));
    struct Case {
        const char* what;
        QStringList before;  // files of the user's in the destination
        BatchPoint point;
        std::function<void()> meanwhile;
        QStringList boxes;
        int beeps;  // the summary's included
        QString written;
    };
    const QString work = dst + "/~=x.nm8";
    const std::vector<Case> cases = {
        {"the name taken", {}, BatchPoint::WorkFileChecked, [&] { dir.write("dst/x.nm8", "mine"); }, {}, 1,
         "x (1).nm8"},
        {"the numbered name taken", {"x.nm8"}, BatchPoint::WorkFileChecked,
         [&] { dir.write("dst/x (1).nm8", "mine"); }, {}, 1, "x (2).nm8"},
        {"the work file gone", {}, BatchPoint::WorkFileChecked, [&] { QFile::remove(work); },
         {"ファイル名の変更に失敗しました。\r\nx.nm8"}, 2, {}},
        {"the work file empty", {}, BatchPoint::WorkFileWritten, [&] { QFile(work).resize(0); },
         {"ファイルの保存に失敗しました。ワークファイルを作成できませんでした。\r\nx.nm8"}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : entries(dst)) QFile::remove(dst + "/" + name);
        for (const QString& name : c.before) dir.write("dst/" + name, "mine");
        boxes.clear();
        tool.view.lines.clear();
        migrate::SetBatchHookForTesting([&](BatchPoint point) {
            if (point == c.point) c.meanwhile();
        });
        ASSERT_TRUE(run());
        EXPECT_EQ(boxes.texts(), c.boxes);
        EXPECT_EQ(boxes.beeps, c.beeps);
        if (c.written.isEmpty()) {
            EXPECT_EQ(entries(dst), c.before);
            EXPECT_EQ(log().mid(3, 5), (QStringList{"x.nm7", "エラー：[書込み失敗] x.nm8", "処理終了",
                                                    "読込件数= 1 件  変換件数= 0 件", "エラー件数= 1 件"}));
        } else {
            for (const QString& name : entries(dst)) {
                if (name != c.written) {
                    EXPECT_EQ(dir.read("dst/" + name), "mine") << name.toStdString();
                }
            }
            EXPECT_TRUE(readsWhole(dst + "/" + c.written));
            EXPECT_EQ(entries(dst).size(), 3 - (c.before.isEmpty() ? 1 : 0));
            EXPECT_EQ(log().mid(4, 2), (QStringList{"処理終了", "読込件数= 1 件  変換件数= 1 件"}));
        }
    }
}

// With "ファイルの作成日、更新日を変更しない。" the output carries the
// source's last-write time to the nanosecond, its access time left;
// without it the time of its writing.
TEST_F(Batch, FileTimes) {
    source("kept.nm7", small(SampleVersion::V7));
    const timespec times[2] = {{978307200, 0}, {981173106, 123456789}};  // 2001-01-01, 2001-02-03
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(src + "/kept.nm7").constData(), times, 0), 0);
    const auto statOf = [](const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st;
    };
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        for (const QString& name : entries(dst)) QFile::remove(dst + "/" + name);
        const time_t before = ::time(nullptr);
        ASSERT_TRUE(run(keep));
        const struct stat out = statOf(dst + "/kept.nm8");
        if (keep) {
            EXPECT_EQ(out.st_mtim.tv_sec, times[1].tv_sec);
            EXPECT_EQ(out.st_mtim.tv_nsec, times[1].tv_nsec);
        } else {
            EXPECT_GE(out.st_mtim.tv_sec, before);
        }
        EXPECT_GE(out.st_atim.tv_sec, before);
    }
}

// A stop asked for during a file ends the run after that file: the log
// says so and gives the summary of what was done.
TEST_F(Batch, StopAfterTheFileInHand) {
    for (const char* name : {"a.nm7", "b.nm7", "c.nm7", "d.nm7"}) source(name, small(SampleVersion::V7));
    source("b.txt", "text");
    tool.view.stopAfter = 3;
    ASSERT_TRUE(run());
    EXPECT_EQ(log().mid(3), (QStringList{"a.nm7", "b.nm7", "処理を中止しました", "処理終了",
                                         "読込件数= 3 件  変換件数= 2 件", "Ver.7= 2 件",
                                         "----------------------------------------"}));
    EXPECT_EQ(tool.view.progress, (QStringList{"1／5", "2／5", "3／5"}));
    EXPECT_EQ(entries(dst), (QStringList{"a.nm8", "b.nm8"}));
}

// A file gone between the listing and its turn is named in the log and
// counted as an error; the run goes on.
TEST_F(Batch, AFileGoneMeanwhile) {
    for (const char* name : {"a.nm7", "b.nm7", "c.nm7"}) source(name, small(SampleVersion::V7));
    tool.view.onProgress = [&](int done) {
        if (done == 2) QFile::remove(src + "/b.nm7");
    };
    ASSERT_TRUE(run());
    EXPECT_EQ(log().mid(3, 6), (QStringList{"a.nm7", "エラー：[読込失敗] b.nm7 ファイル " + src + "/b.nm7 を開けません。",
                                            "c.nm7", "処理終了", "読込件数= 3 件  変換件数= 2 件", "エラー件数= 1 件"}));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(entries(dst), (QStringList{"a.nm8", "c.nm8"}));
}

// A file the destination cannot take is logged as a write failure with its
// reason and counted as an error; the run goes on with the next file and
// ends with its summary, the tables closed, the view no longer busy.
TEST_F(Batch, AWriteFailureOfOneFileIsLoggedAndTheRunGoesOn) {
    source("a.nm7", small(SampleVersion::V7));
    source("b.nm7", small(SampleVersion::V7));
    source("c.nm7", small(SampleVersion::V7));
    // A folder where b's work file must go.
    ASSERT_TRUE(QDir().mkpath(dst + "/~=b.nm8"));
    ASSERT_TRUE(run());
    ASSERT_GE(log().size(), 10);
    EXPECT_EQ(log()[3], "a.nm7");
    EXPECT_EQ(log()[4], "b.nm7");
    EXPECT_TRUE(log()[5].startsWith("エラー：[書込み失敗] b.nm7 ") && log()[5].size() > 17) << log()[5].toStdString();
    EXPECT_EQ(log().mid(6, 4), (QStringList{"c.nm7", "処理終了", "読込件数= 3 件  変換件数= 2 件", "エラー件数= 1 件"}));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(tool.tables->TblKen.Active());
    EXPECT_FALSE(tool.tables->TblMei.Active());
    EXPECT_EQ(tool.view.busyChanges, (QList<bool>{true, false}));
    EXPECT_EQ(entries(dst), (QStringList{"a.nm8", "c.nm8", "~=b.nm8"}));
    EXPECT_TRUE(readsWhole(dst + "/a.nm8"));
    EXPECT_TRUE(readsWhole(dst + "/c.nm8"));
}

// A layout the destination cannot take (its scratch folder's entry of
// that name a folder, or the destination read-only) is a write failure
// with its reason, not a read failure; the run goes on.
TEST_F(Batch, ALayoutTheDestinationCannotTakeIsAWriteFailure) {
    source("a.nm7", small(SampleVersion::V7));
    source("b.nm7", small(SampleVersion::V7));
    tool.view.onProgress = [&](int done) {
        if (done == 1) QDir().mkpath(migrate::layoutScratchFolder(dst) + "見積書ソ.rp6/in the way");
    };
    ASSERT_TRUE(run());
    ASSERT_GE(log().size(), 8);
    EXPECT_TRUE(log()[3].startsWith("エラー：[書込み失敗] a.nm7 ") && log()[3].size() > 17) << log()[3].toStdString();
    EXPECT_EQ(log().mid(4, 4), (QStringList{"b.nm7", "処理終了", "読込件数= 2 件  変換件数= 1 件", "エラー件数= 1 件"}));
    EXPECT_EQ(entries(dst), QStringList{"b.nm8"});
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join("|").toStdString();

    // The superuser writes into a read-only folder.
    if (geteuid() == 0) return;
    tool.view.lines.clear();
    tool.view.onProgress = {};
    ::chmod(QFile::encodeName(dst).constData(), 0555);
    ASSERT_TRUE(run());
    ::chmod(QFile::encodeName(dst).constData(), 0755);
    EXPECT_TRUE(log()[3].startsWith("エラー：[書込み失敗] a.nm7 ")) << log()[3].toStdString();
    EXPECT_TRUE(log()[4].startsWith("エラー：[書込み失敗] b.nm7 ")) << log()[4].toStdString();
}

// An embedded layout under a name with ".." inside is an ordinary layout,
// embedded again; a damaged one is passed over with a line naming it, and
// the estimate is converted.
TEST_F(Batch, EmbeddedLayoutsPassedOverAreNamedAndTheEstimateConverted) {
    samples::SampleModel m = samples::withModestAmounts(samples::smallModel());
    m.repNames[0] = "表..x";
    m.layouts[0].name = "表..x.rp6";
    QByteArray bytes = samples::legacyBytes(m, SampleVersion::V7);
    // A layout cut after its first record, behind the estimate's records.
    bytes += layoutChunks(kNm7Chunks, "壊.rp6", QByteArray(1000, 'z'))->left(kNm7Chunks.recordSize);
    source("a.nm7", bytes);
    ASSERT_TRUE(run());
    EXPECT_EQ(log().mid(3, 3), (QStringList{"エラー：[レポートファイル破損] a.nm7 壊.rp6", "a.nm7", "処理終了"}))
        << log().join("|").toStdString();
    ASSERT_TRUE(readsWhole(dst + "/a.nm8"));
    QFile out(dst + "/a.nm8");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const EmbeddedLayouts embedded = embeddedFiles(kNm8Chunks, out.readAll());
    ASSERT_EQ(embedded.files.size(), 1u);
    EXPECT_EQ(embedded.files[0].name, "表..x.rp6");
    EXPECT_EQ(embedded.files[0].bytes, m.layouts[0].bytes);
}

#if defined(__SANITIZE_ADDRESS__)
#define NM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NM_ADDRESS_SANITIZER 1
#endif
#endif

// A source beyond the largest file of its kind is refused before it is
// read; one within it that memory cannot hold is logged with its reason.
// Either way the run goes on. Both files are sparse: they take no room.
// The run goes in a child process whose address space is limited, so that
// no read can take the machine's memory.
TEST_F(Batch, ASourceTooLargeForItsKindOrForMemoryNeverEndsTheRun) {
#ifdef NM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#else
    for (const auto& [name, size] : {std::pair{"big.nv4", dos::kLargestFileSize + dos::kRecordSize},
                                     std::pair{"mid.nv4", qint64(4) << 30}}) {
        QFile f(src + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }
    source("z.nm7", small(SampleVersion::V7));
    const QString logFile = dir.file("child.log");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Tool own(dir.file("work_child"));
        // Room for the run, not for the 4 GB file.
        QFile status("/proc/self/status");
        qint64 kb = 0;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:")) kb = line.mid(7).trimmed().split(' ')[0].toLongLong();
        const rlim_t limit = rlim_t(kb) * 1024 + (rlim_t(1) << 30);
        const rlimit as{limit, limit};
        setrlimit(RLIMIT_AS, &as);
        int code = 1;
        try {
            code = own.run(src, dst) ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        QFile out(logFile);
        if (out.open(QIODevice::WriteOnly)) out.write(own.view.lines.join('\n').toUtf8());
        out.close();
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const QStringList lines = QString::fromUtf8(dir.read("child.log")).split('\n');
    EXPECT_EQ(lines.mid(3), (QStringList{"エラー：[ファイルサイズの異常] big.nv4",
                                         "エラー：[読込失敗] mid.nv4 メモリが不足しています。", "z.nm7", "処理終了",
                                         "読込件数= 3 件  変換件数= 1 件", "エラー件数= 2 件", "Ver.7= 1 件",
                                         "----------------------------------------"}));
    EXPECT_TRUE(readsWhole(dst + "/z.nm8"));
#endif
}

// The window during a run: "変換" disabled, the status bar at the file in
// hand; closing the window asks the run to stop, which it does after that
// file, the window staying open with "変換" enabled again.
TEST_F(Batch, TheWindowDuringARun) {
    for (const char* name : {"a.nm7", "b.nm7", "c.nm7"}) source(name, small(SampleVersion::V7));
    migrate::ToolStart start;
    start.workFolder = dir.file("work2/");
    QDir().mkpath(start.workFolder);
    start.tables = Tool::makeTables(start.workFolder);
    migrate::TFrConv3 w(start);
    w.show();
    w.EdData0->setText(src);
    w.EdData1->setText(dst);
    bool enabledDuringRun = true;
    QString status;
    migrate::SetBatchHookForTesting([&](BatchPoint point) {
        if (point != BatchPoint::Converted) return;
        enabledDuringRun = w.BtOk->isEnabled();
        status = w.StBar1->findChild<QLabel*>()->text();
        w.close();
    });
    w.BtOk->click();
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_EQ(status, "1／3");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.BtOk->isEnabled());
    QStringList lines;
    for (int i = 0; i < w.ListBox1->count(); ++i) lines << w.ListBox1->item(i)->text();
    EXPECT_EQ(lines.mid(4), (QStringList{"a.nm7", "処理を中止しました", "処理終了", "読込件数= 1 件  変換件数= 1 件",
                                         "Ver.7= 1 件", "----------------------------------------"}));
    EXPECT_EQ(w.ListBox1->currentRow(), w.ListBox1->count() - 1);
    EXPECT_EQ(entries(dst), QStringList{"a.nm8"});
    EXPECT_TRUE(boxes.shown.empty());

    // A file that cannot be written is named in the log; the run goes on,
    // and the window stays open for the next run.
    migrate::SetBatchHookForTesting({});
    ASSERT_TRUE(QDir().mkpath(dst + "/~=b.nm8"));
    w.BtOk->click();
    EXPECT_TRUE(boxes.shown.empty());
    lines.clear();
    for (int i = 0; i < w.ListBox1->count(); ++i) lines << w.ListBox1->item(i)->text();
    EXPECT_TRUE(lines.filter("エラー：[書込み失敗] b.nm7 ").size() == 1) << lines.join("|").toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.BtOk->isEnabled());
    EXPECT_FALSE(start.tables->TblKen.Active());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Closed when no run is under way, the window closes its tables.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(start.tables->TblKen.Active());
}

// Kills the process once the `nth` entry whose name begins with `prefix` is
// created in `folder` (watched from a thread of its own, so the kill falls
// inside what creates it).
void killOnCreation(const QString& folder, const QString& prefix, int nth) {
    const int fd = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_CREATE);
    std::thread([fd, prefix, nth] {
        alignas(inotify_event) char buffer[4096];
        int seen = 0;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) continue;
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len && QFile::decodeName(event->name).startsWith(prefix) && ++seen == nth)
                    ::kill(::getpid(), SIGKILL);
                at += sizeof(inotify_event) + event->len;
            }
        }
    }).detach();
}

// A run killed at any point leaves under every final name a whole .nm8
// file, the same as an uninterrupted run writes for its source; nothing
// else takes a final name. The next run removes the work files and the
// scratch folder the killed one left.
TEST_F(Batch, ARunKilledAtAnyPointLeavesWholeFilesOnly) {
    source("a.nm7", small(SampleVersion::V7));
    source("b.nm6", small(SampleVersion::V6));
    source("c.nm5", small(SampleVersion::V5));
    source("d.nm7", samples::legacyBytes(samples::emptyModel(), SampleVersion::V7));
    source("e.nm4", small(SampleVersion::V4));
    const QString reference = dir.file("reference");
    QDir().mkpath(reference);
    ASSERT_TRUE(tool.run(src, reference));
    ASSERT_EQ(entries(reference).size(), 5);

    struct Case {
        const char* what;
        std::optional<BatchPoint> point;  // else the creation of an entry
        QString created;
        int nth;
        int whole;  // the files under a final name; -1: the kill falls where it may
    };
    const std::vector<Case> cases = {
        {"during the extraction", std::nullopt, migrate::kLayoutScratchName, 2, -1},
        {"converted, nothing written", BatchPoint::Converted, {}, 2, 1},
        {"inside the write", std::nullopt, ".~~=", 4, -1},
        {"between write and rename", BatchPoint::WorkFileWritten, {}, 3, 2},
        {"renamed, the folder not synced", BatchPoint::Renamed, {}, 2, 2},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString killed = dir.file(QString("killed%1").arg(++k));
        QDir().mkpath(killed);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Tool own(dir.file(QString("work_killed%1").arg(k)));
            int seen = 0;
            if (c.point)
                migrate::SetBatchHookForTesting([&](BatchPoint point) {
                    if (point == *c.point && ++seen == c.nth) ::kill(::getpid(), SIGKILL);
                });
            else
                killOnCreation(killed, c.created, c.nth);
            try {
                own.run(src, killed);
            } catch (...) {
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        int whole = 0;
        for (const QString& name : entries(killed)) {
            if (name.startsWith("~=") || name.startsWith(".~~=")) continue;
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(QFileInfo::exists(reference + "/" + name));
            EXPECT_EQ(dir.read(QFileInfo(killed).fileName() + "/" + name), dir.read("reference/" + name));
            EXPECT_TRUE(readsWhole(killed + "/" + name));
            ++whole;
        }
        if (c.whole >= 0) {
            EXPECT_EQ(whole, c.whole);
        }
        EXPECT_GE(whole, 1);
        EXPECT_LT(whole, 5);

        // The next run there removes what the killed one left.
        ASSERT_TRUE(tool.run(src, killed));
        for (const QString& name : entries(killed)) {
            EXPECT_FALSE(name.startsWith("~=") || name.startsWith(".~")) << name.toStdString();
            EXPECT_TRUE(readsWhole(killed + "/" + name)) << name.toStdString();
        }
        EXPECT_EQ(entries(killed).size(), static_cast<qsizetype>(whole + 5));
    }
}

// The next run removes only the names the tool makes: the estimate
// program's old-version names and other files stay.
TEST_F(Batch, LeftoversRemovedAreTheToolsOwn) {
    source("a.nm7", small(SampleVersion::V7));
    for (const char* name : {"~=a.nm8", "~=z (3).nm8", ".~~=z.nm8.AbC123", "~=0123456789abcdef0123456789abcdef01234567",
                             "~=NMMigrate_layouts/見積書ソ.rp6"}) {
        QDir().mkpath(QFileInfo(dst + "/" + name).path());
        dir.write(QString("dst/") + name, "left");
    }
    const QStringList kept = {"~=a.txt", "~=変更前_a.nm8", ".~other", "~=mine.rp6", "z.nm8", "~=0123abc"};
    for (const QString& name : kept) dir.write("dst/" + name, "mine");
    ASSERT_TRUE(run());
    QStringList expected = kept;
    expected << "a.nm8";
    expected.sort();
    EXPECT_EQ(entries(dst), expected);
    for (const QString& name : kept) EXPECT_EQ(dir.read("dst/" + name), "mine");

    // A link of the scratch folder's name to a folder of the user's: the
    // link goes, the folder and what it holds stay.
    QDir().mkpath(dir.file("users"));
    dir.write("users/見積書ソ.rp6", "mine");
    ASSERT_TRUE(QFile::link(dir.file("users"), dst + "/" + migrate::kLayoutScratchName));
    ASSERT_TRUE(run());
    EXPECT_EQ(dir.read("users/見積書ソ.rp6"), "mine");
    EXPECT_FALSE(QFileInfo(dst + "/" + migrate::kLayoutScratchName).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dst + "/" + migrate::kLayoutScratchName));
}

}  // namespace
}  // namespace nm
