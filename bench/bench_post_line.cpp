// Benchmark of posting one detail line in a large estimate.
//
// An estimate of 20,000 lines in 300 construction items (30 items on the
// first level, each calling nine more) is open in an estimate window; a line
// is typed into an item of the second level (code, quantity) and posted:
// numbering, the item's formula and subtotal lines, the totals up to the
// header and the backup copy, which replaces the one written before (the
// copy's bytes go to the file on a thread of their own: the next post, or
// here the check after each post, waits for them). Target: a median under
// 10 ms and no post over 100 ms. Beside it the bench prints the bytes each
// post's copy wrote and the floor of a copy written whole: its bytes written
// in one block and renamed over an older file. Exits with 1 when the target
// is missed.
#include "app/calc/estimate_context.h"
#include "app/calc/totals/full_recalc.h"
#include "app/calc/lines/line_amounts.h"
#include "app/data_module.h"
#include "editor/lines/code_entry.h"
#include "editor/lines/line_posting.h"
#include "editor/window/window_estimate_context.h"
#include "editor/window/estimate_window.h"
#include "editor/files/new_estimate.h"
#include "estimatefile/undo_backup.h"
#include "two_level_estimate.h"
#include "window_bench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <vector>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kLines = 20000;
constexpr int kPosts = 20;
constexpr double kTargetMedianMs = 10;
constexpr double kWorstMs = 100;
constexpr int kRepeats = 5;

struct Timing {
    double wallMs = -1, cpuMs = -1;
};

// The median wall and processor times of kRepeats calls.
template <typename F>
Timing medianOf(F&& f) {
    std::vector<double> wall, cpu;
    for (int i = 0; i < kRepeats; ++i) {
        const std::clock_t c = std::clock();
        QElapsedTimer timer;
        timer.start();
        f();
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(1000.0 * double(std::clock() - c) / CLOCKS_PER_SEC);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// The bytes of the copy written to a temporary file in one block and renamed
// over an older file: what the copy costs the file system alone.
Timing fileFloor(const QString& backup) {
    QFile in(backup);
    if (!in.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = in.readAll();
    const QByteArray temp = QFile::encodeName(backup + ".floor.tmp");
    const QByteArray target = QFile::encodeName(backup + ".floor");
    const auto writeOnce = [&] {
        QFile out(QString::fromLocal8Bit(temp));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size()) return;
        out.close();
        std::rename(temp.constData(), target.constData());
    };
    writeOnce();
    const Timing t = medianOf(writeOnce);
    QFile::remove(QString::fromLocal8Bit(target));
    return t;
}

QByteArray loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "unknown";
    return f.readAll().split(' ').value(0);
}

// The processors' time counters of /proc/stat: all of it, and what a
// virtual machine's host took for other guests ("steal").
struct ProcessorTicks {
    qint64 total = 0, stolen = 0;
};

ProcessorTicks processorTicks() {
    QFile f(QStringLiteral("/proc/stat"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> fields = f.readLine().simplified().split(' ');  // "cpu user nice ..."
    ProcessorTicks ticks;
    for (qsizetype i = 1; i < fields.size(); ++i) ticks.total += fields[i].toLongLong();
    ticks.stolen = fields.value(8).toLongLong();
    return ticks;
}

// The items and lines of estimate `key`, whose header exists; answers an
// item of the second level.
int writeLines(TFrmDbm& dbm, const QString& key) {
    db::Table kbn(dbm.DbIni, "M10KBN.DB"), mei(dbm.DbIni, "M9MEISAI.DB"), hme(dbm.DbHin, "M9HIMST.DB"),
        hin(dbm.DbHin, "M9HINMEI.DB");
    for (db::Table* t : {&kbn, &mei, &hme, &hin}) t->Open();
    append(hme, {{"fCD", 1}, {"fHinsyu", 0}});
    for (int c = 1001; c <= 1500; ++c)
        append(hin, {{"fCD", c}, {"fMei", QStringLiteral("材料%1").arg(c)}, {"fTani", "m"}, {"fTanka", 100},
                     {"fGenka", 80}, {"fTeika", 120}});
    db::Database::Transaction tr(dbm.DbIni);
    const int kouNo = writeTwoLevelLines(kbn, mei, key, kLines, true);
    tr.Commit();
    return kouNo;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowBench bench;
    TFrmDbm& dbm = bench.dbm;
    QDir(bench.dir.path()).mkpath("backup");
    gBackUpDir = bench.dir.filePath("backup") + "/";

    TFrmMis* w = New1Click();
    if (!w) return 1;
    const int kouNo = writeLines(dbm, w->Name());
    {
        EstimateContext ctx = estimateContextOf(*w);
        RunFullRecalc(dbm, ctx, w->Name(), RecalcOptions{});
    }
    w->showPage(kPageDetail);
    w->SetMeisai(kouNo);
    const QString backup = nm8::backupFileName(gBackUpDir, w->state().BackUpFName);

    // The backup copy alone, for the report: the window's first copy encodes
    // every line (an estimate opened from a file has this done at opening;
    // this one's rows were written straight into the tables); a later one
    // only the lines written since (none here). Both with their writes.
    SpareCopy& spare = w->state().BackupSpare;
    QElapsedTimer firstTimer;
    firstTimer.start();
    SaveWindowBackup(*w);
    spare.wait();
    const double firstBackupMs = firstTimer.nsecsElapsed() / 1e6;
    const Timing later = medianOf([&w, &spare] {
        SaveWindowBackup(*w);
        spare.wait();
    });
    const Timing floor = fileFloor(backup);

    // A larger count of posts may be given (for a profile of the posts).
    const int posts = argc > 1 ? std::clamp(std::atoi(argv[1]), kPosts, 400) : kPosts;
    std::vector<double> times, cpuTimes, written;
    bool ok = true;
    const ProcessorTicks ticksBefore = processorTicks();
    for (int i = 0; i < posts; ++i) {
        w->setEntryMode(1);
        w->state().InsGyoNo = 1 + i % 5;
        w->DsrMei.Insert();
        w->state().KouFLG = 1;
        w->TblMei.FieldByName("fHinCD").SetText(QString::number(1001 + i));
        w->TblMei.FieldByName("fMSu").SetAsString("2");
        w->TblMei.FieldByName("fGSu").SetAsString("2");
        {
            EstimateContext ctx = estimateContextOf(*w);
            MeiKinCalc(dbm, ctx, w->Name(), w->TblMei);
        }
        // What the new line and its typed values made the window paint
        // (after Insert the whole grid, after the code entry the window's
        // layout) is painted before the post, as the user's event loop does
        // between the keys; the post's time holds only what the post makes
        // it paint.
        QCoreApplication::processEvents();
        // The post replaces the backup copy written before, as it does for
        // the user: the copy grows by the new line.
        const qint64 backupSize = QFileInfo(backup).size();
        const std::clock_t cpu = std::clock();
        QElapsedTimer timer;
        timer.start();
        w->DsrMei.Post();
        QCoreApplication::processEvents();
        times.push_back(timer.nsecsElapsed() / 1e6);
        cpuTimes.push_back(1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC);
        spare.wait();
        written.push_back(spare.bytesWritten() / 1e6);
        ok = ok && QFileInfo(backup).size() > backupSize;
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    const ProcessorTicks ticksAfter = processorTicks();
    const qint64 ticks = ticksAfter.total - ticksBefore.total;
    const double stolenPercent = ticks > 0 ? 100.0 * double(ticksAfter.stolen - ticksBefore.stolen) / double(ticks) : 0;
    std::sort(written.begin(), written.end());
    const double median = times[times.size() / 2];
    const double worst = times.back();
    const bool met = ok && median < kTargetMedianMs && worst < kWorstMs;
    std::printf("post line: %d lines, %d items, %d posts into item %d: median %.1f ms (cpu %.1f ms), "
                "worst %.1f ms%s\n"
                "  target: median < %.0f ms, worst < %.0f ms: %s\n"
                "  backup copy alone: first %.1f ms (every line encoded), later %.1f ms (cpu %.1f ms); "
                "a post's copy wrote %.1f MB (median)\n"
                "  floor: the copy's %.1f MB written in one block and renamed over an older file: %.1f ms "
                "(cpu %.1f ms)\n"
                "  machine load average %s; during the posts the host took %.1f%% of the processors' time "
                "(steal, on a virtual machine)\n",
                kLines, kFirstLevel * (kPerItem + 1), posts, kouNo, median, cpuTimes[cpuTimes.size() / 2], worst,
                ok ? "" : ", backup copy not rewritten", kTargetMedianMs, kWorstMs, met ? "ok" : "MISSED",
                firstBackupMs, later.wallMs, later.cpuMs, written[written.size() / 2], QFileInfo(backup).size() / 1e6,
                floor.wallMs, floor.cpuMs, loadAverage().constData(), stolenPercent);
    w->discard();
    gBackUpDir.clear();
    return met ? 0 : 1;
}
