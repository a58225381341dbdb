// The real NMMigrate in a virtual X server on a thousand small old estimates
// of the eight kinds: the two folders typed, "変換" pressed with the Enter
// key, the progress "n／N" in the status bar and "変換" disabled while the
// run works; "閉じる" pressed mid-run stops it after the file in hand with
// "処理を中止しました" and the summary of what was done, the window staying
// open; a second "変換" runs to its end and appends its own block below.
// Every .nm8 written reads back whole through the estimate program's reader
// with the lines of its source, and carries its source's modification
// time. What the window shows is read through the window probe
// (window_probe_plugin.cpp). A picture of the window after the runs is kept
// when NM_SCREENSHOT_DIR names a folder.
#ifdef NMMIGRATE_PROGRAM

#include "estimatefile/work_tables_fixture.h"
#include "program/program_run.h"
#include "program/window_report.h"
#include "program/x_session.h"
#include "samples/dos_sample.h"
#include "samples/legacy_sample.h"
#include "samples/sample_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace nm::test {
namespace migrate_batch {

const char* const kToolWindow = "^見積書一括変換V8$";
const QString kRule = QString(40, QLatin1Char('-'));
const QString kStopped = QStringLiteral("処理を中止しました");
constexpr int kFiles = 1000;

// The eight kinds of old files, in the order of the summary's lines.
struct Kind {
    const char* extension;
    std::optional<samples::SampleVersion> version;  // none: a DOS file
    const char* label;
};
const Kind kKinds[] = {
    {"nv4", std::nullopt, "DOS= "},
    {"nem", samples::SampleVersion::V1, "Ver.1= "},
    {"nma", samples::SampleVersion::V2, "Ver.2= "},
    {"nm3", samples::SampleVersion::V3, "Ver.3= "},
    {"nm4", samples::SampleVersion::V4, "Ver.4= "},
    {"nm5", samples::SampleVersion::V5, "Ver.5= "},
    {"nm6", samples::SampleVersion::V6, "Ver.6= "},
    {"nm7", samples::SampleVersion::V7, "Ver.7= "},
};
constexpr int kKindCount = int(std::size(kKinds));

// File i is of kind i mod 8, so that the files of every kind lie spread over
// the run in name order.
QString SourceName(int i) {
    return QStringLiteral("e%1.%2")
        .arg(i, 4, 10, QLatin1Char('0'))
        .arg(QLatin1String(kKinds[i % kKindCount].extension));
}
int KindOf(const QString& name) {
    for (int k = 0; k < kKindCount; ++k)
        if (name.endsWith(QLatin1Char('.') + QLatin1String(kKinds[k].extension))) return k;
    return -1;
}

bool ClickAt(const XSession& x, const QString& window, QPoint at) {
    return x.Xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                  QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}
// Points of the window (client coordinates).
const QPoint kSourceField(228, 74), kDestinationField(228, 108), kConvert(504, 354), kClose(608, 354);

// The last lines of the log, for a failure's message.
std::string LogTail(const QStringList& log) {
    return (log.mid(0, 5) + QStringList{QStringLiteral("...")} + log.mid(std::max<qsizetype>(0, log.size() - 12)))
               .join(QLatin1Char('\n'))
               .toStdString() +
           '\n';
}

// The rows of the log, the texts of the status bar and the states of
// "変換", each in the order they were shown.
const QStringList& LogRows(WindowReport& window) {
    return window.Texts(QStringLiteral("ListBox1"), WindowReport::Kind::ListRow);
}
const QStringList& StatusTexts(WindowReport& window) {
    return window.Texts(QStringLiteral("StBar1"), WindowReport::Kind::StatusText);
}
const QStringList& ConvertStates(WindowReport& window) {
    return window.Texts(QStringLiteral("BtOk"), WindowReport::Kind::ButtonState);
}

// A run has ended for the user once "変換" can be pressed again; the log's
// last line comes a moment before.
bool ButtonReady(WindowReport& window) {
    const QStringList& states = ConvertStates(window);
    return !states.isEmpty() && states.back() == QStringLiteral("enabled");
}

// The run's blocks of the log: from each "処理開始" to the rule that ends
// its summary (the last block open when its run has not ended).
std::vector<QStringList> Blocks(const QStringList& log) {
    std::vector<QStringList> blocks;
    bool open = false;
    for (const QString& line : log) {
        if (line == QStringLiteral("処理開始")) {
            blocks.emplace_back();
            open = true;
        }
        if (!open) continue;
        blocks.back() << line;
        if (line == kRule) open = false;
    }
    return blocks;
}

// The summary a run gives for `converted` files of each kind.
QStringList Summary(const QString& countsLine, const std::array<int, kKindCount>& converted) {
    QStringList lines{QStringLiteral("処理終了"), countsLine};
    for (int k = 0; k < kKindCount; ++k)
        if (converted[k] > 0)
            lines << QLatin1String(kKinds[k].label) + QString::number(converted[k]) + QStringLiteral(" 件");
    lines << kRule;
    return lines;
}

TEST(MigrateBatch, ConvertsAThousandFilesStopsMidRunAndRunsAgain) {
    XSession x;
    ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
    ProgramRun run(QStringLiteral(NMMIGRATE_PROGRAM));
    ASSERT_TRUE(run.Ready());
    run.WithData([](TFrmDbm&) {});  // NM101's work folder, named in nm101.ini beside the tool
    const QString source = run.File(QStringLiteral("source")), destination = run.File(QStringLiteral("destination"));
    ASSERT_TRUE(QDir().mkpath(source) && QDir().mkpath(destination));

    // The files, and the lines each kind's file holds.
    std::array<QByteArray, kKindCount> bytes;
    std::array<int, kKindCount> lines{};
    const samples::SampleModel model = samples::withModestAmounts(samples::smallModel());
    const samples::Nv4Model dos = samples::smallNv4Model();
    for (int k = 0; k < kKindCount; ++k) {
        if (const auto version = kKinds[k].version) {
            bytes[k] = samples::legacyBytes(model, *version);
            lines[k] = int(samples::readBack(model, *version).lines.size());
        } else {
            bytes[k] = samples::nv4Bytes(dos);
            lines[k] = int(std::count_if(dos.records.begin(), dos.records.end(),
                                         [](const samples::Nv4Record& r) { return !r.item; }));
        }
    }
    for (int i = 0; i < kFiles; ++i) {
        QFile f(source + QLatin1Char('/') + SourceName(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes[i % kKindCount]) == bytes[i % kKindCount].size());
    }

    WindowReport& window = run.Window();
    ASSERT_TRUE(run.Start(x));
    const QString tool = x.WaitForWindow(QString::fromUtf8(kToolWindow), 120000);
    ASSERT_FALSE(tool.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(window.WaitFor(
        [&] { return LogRows(window) == QStringList{QStringLiteral("表示領域")}; }, 60000))
        << "the window probe reports nothing: " << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, tool));

    // The folders typed into the two fields, then Enter: "変換" is the
    // window's default button. "閉じる" pressed once a few files are done.
    ASSERT_TRUE(ClickAt(x, tool, kSourceField));
    ASSERT_TRUE(x.Xdo(KeyScript(20).Pause(0.3).Text(source).Arguments()));
    ASSERT_TRUE(ClickAt(x, tool, kDestinationField));
    ASSERT_TRUE(x.Xdo(KeyScript(20).Pause(0.3).Text(destination).Keys(QStringLiteral("Return")).Arguments()));
    static const QRegularExpression progress(QStringLiteral("^(\\d+)／(\\d+)$"));
    ASSERT_TRUE(window.WaitFor(
        [&] {
            const QStringList& status = StatusTexts(window);
            const auto m = status.isEmpty() ? QRegularExpressionMatch() : progress.match(status.back());
            return m.hasMatch() && m.captured(1).toInt() >= 20;
        },
        120000))
        << LogTail(LogRows(window)) << run.Log().toStdString();
    ASSERT_TRUE(ClickAt(x, tool, kClose));
    ASSERT_TRUE(window.WaitFor(
        [&] {
            return Blocks(LogRows(window)).size() == 1 && LogRows(window).back() == kRule && ButtonReady(window);
        },
        120000))
        << LogTail(LogRows(window)) << run.Log().toStdString();

    // The status bar counted up through the files of the folder.
    {
        std::vector<int> done;
        for (const QString& text : StatusTexts(window)) {
            const auto m = progress.match(text);
            if (!m.hasMatch()) continue;
            EXPECT_EQ(m.captured(2).toInt(), kFiles) << text.toStdString();
            done.push_back(m.captured(1).toInt());
        }
        EXPECT_GE(done.size(), 2u);
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    }

    // The first block: the folders, a line per file converted, the stop and
    // the summary of what was done; an .nm8 file for each file logged.
    const QStringList& log = LogRows(window);
    ASSERT_EQ(Blocks(log).size(), 1u);
    const QStringList first = Blocks(log)[0];
    ASSERT_GE(first.size(), 6);
    EXPECT_EQ(first[1], QStringLiteral("変換元フォルダ：") + source);
    EXPECT_EQ(first[2], QStringLiteral("変換先フォルダ：") + destination);
    const qsizetype stop = first.indexOf(kStopped);
    ASSERT_GT(stop, 2) << first.join(QLatin1Char('\n')).toStdString();
    std::array<int, kKindCount> converted{};
    std::set<QString> stems;
    for (qsizetype i = 3; i < stop; ++i) {
        const int kind = KindOf(first[i]);
        ASSERT_GE(kind, 0) << first[i].toStdString();
        ++converted[kind];
        stems.insert(first[i].section(QLatin1Char('.'), 0, 0));
    }
    const int stoppedAfter = int(stems.size());
    EXPECT_GT(stoppedAfter, 0);
    EXPECT_LT(stoppedAfter, kFiles) << "the run ended before the click stopped it";
    static const QRegularExpression counts(QStringLiteral("^読込件数= \\d+ 件  変換件数= (\\d+) 件$"));
    ASSERT_GT(first.size(), stop + 2);
    const auto m = counts.match(first[stop + 2]);
    ASSERT_TRUE(m.hasMatch()) << first[stop + 2].toStdString();
    EXPECT_EQ(m.captured(1).toInt(), stoppedAfter);
    EXPECT_EQ(first.mid(stop + 1), Summary(first[stop + 2], converted));
    for (const QString& stem : stems)
        EXPECT_TRUE(QFile::exists(destination + QLatin1Char('/') + stem + QStringLiteral(".nm8")));
    EXPECT_EQ(QDir(destination).entryList(QDir::Files).size(), stoppedAfter);
    EXPECT_EQ(x.VisibleWindows(QString::fromUtf8(kToolWindow)), 1);

    // "変換" again runs through every file; the names the first run took are
    // taken, so those files get the first numbered name.
    ASSERT_TRUE(ClickAt(x, tool, kConvert));
    ASSERT_TRUE(window.WaitFor(
        [&] {
            return Blocks(LogRows(window)).size() == 2 && LogRows(window).back() == kRule && ButtonReady(window);
        },
        300000))
        << LogTail(LogRows(window)) << run.Log().toStdString();
    const std::vector<QStringList> blocks = Blocks(LogRows(window));
    ASSERT_EQ(blocks.size(), 2u);
    const QStringList& second = blocks[1];
    EXPECT_FALSE(second.contains(kStopped));
    QStringList names;
    for (int i = 0; i < kFiles; ++i) names << SourceName(i);
    ASSERT_EQ(second.size(), 3 + kFiles + 11);
    EXPECT_EQ(second.mid(3, kFiles), names);
    std::array<int, kKindCount> all;
    all.fill(kFiles / kKindCount);
    const QString countsLine = QStringLiteral("読込件数= %1 件  変換件数= %1 件").arg(kFiles);
    EXPECT_EQ(second.mid(3 + kFiles), Summary(countsLine, all));
    // The log keeps both runs, below the line it opened with.
    EXPECT_EQ(LogRows(window).front(), QStringLiteral("表示領域"));
    EXPECT_EQ(LogRows(window).count(QStringLiteral("処理開始")), 2);
    // "変換" was disabled during each run, and only then.
    EXPECT_EQ(ConvertStates(window),
              (QStringList{QStringLiteral("enabled"), QStringLiteral("disabled"), QStringLiteral("enabled"),
                           QStringLiteral("disabled"), QStringLiteral("enabled")}));

    const QString keep = qEnvironmentVariable("NM_SCREENSHOT_DIR");
    if (!keep.isEmpty()) {
        const QString shot = run.File(QStringLiteral("migrate_batch_run.png"));
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-display"), x.Display(), QStringLiteral("-window"), tool, shot});
        QImage(shot).save(keep + QStringLiteral("/migrate_batch_run.png"));
    }

    // Every file written is complete: the destination holds the .nm8 files
    // alone, and each reads back whole with its source's lines.
    const QStringList written = QDir(destination).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(written.size(), kFiles + stoppedAfter);
    WorkTables tables;
    const QString key = QStringLiteral("READBACK");
    for (const QString& name : written) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(name.endsWith(QStringLiteral(".nm8")) && !name.startsWith(QStringLiteral("~=")));
        const QString stem = name.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), 0, 0);
        const int kind = stem.mid(1).toInt() % kKindCount;
        if (name.contains(QLatin1Char(' '))) {
            EXPECT_EQ(name, stem + QStringLiteral(" (1).nm8"));
            EXPECT_TRUE(stems.count(stem));
        }
        // "ファイルの作成日、更新日を変更しない。" is checked: the source's time.
        EXPECT_EQ(QFileInfo(destination + QLatin1Char('/') + name).lastModified(),
                  QFileInfo(source + QLatin1Char('/') + stem + QLatin1Char('.') + QLatin1String(kKinds[kind].extension))
                      .lastModified());
        EXPECT_EQ(nm8::LoadMisFile8(destination + QLatin1Char('/') + name, key, tables.loadTargets()), 801);
        EXPECT_TRUE(tables.ken.Locate("fMisNo", {key}));
        EXPECT_EQ(tables.rows(tables.mei, key), lines[kind]);
        db::Database::Transaction tx(tables.db);
        for (db::Table* t : tables.all()) {
            t->SetRange({key}, {key});
            t->DeleteRange();
            t->CancelRange();
        }
        tx.Commit();
    }

    // "閉じる" with no run under way ends the tool.
    ASSERT_TRUE(ClickAt(x, tool, kClose));
    EXPECT_TRUE(x.WaitUntilGone(QString::fromUtf8(kToolWindow), 30000));
    EXPECT_EQ(run.WaitForExit(30000), 0) << run.Log().toStdString();
}

}  // namespace migrate_batch
}  // namespace nm::test

#endif  // NMMIGRATE_PROGRAM
