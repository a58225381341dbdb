// Benchmark of a preview run: a document of 300 pages (30 rows a page) is
// recorded page by page into the page file, then the preview turns through
// every page, drawing each one at the fit-width size. Targets: recording
// all pages under 5 s, turning a page under 100 ms (the slowest turn), and
// the preview's memory flat in the page count: the peak resident size is
// printed after a run of 30 pages and after a run of 300 pages.
// Exits with 1 when a time target is missed.
#include "print/preview_window.h"
#include "print/test_document.h"

#include <QFileInfo>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace nm;

namespace {

long PeakResidentKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

struct Result {
    double recordMs = 0, slowestTurnMs = 0, meanTurnMs = 0;
    long peakKb = 0;
};

Result Run(const QString& pageFile, int pages) {
    constexpr int kRows = 30;
    test::TestDocument doc(pages * kRows, kRows);
    for (int i = 0; i < 12; ++i)  // a head with more to draw
        doc.AddLabel(doc.NMBand1, "LPr11002", 60 + i % 3 * 40, QStringLiteral("株式会社 見積 %1").arg(i));
    doc.Page.PgHHeight.fill(300);
    doc.PrevFlg = true;
    doc.PageFileName = pageFile;
    Result r;
    QElapsedTimer timer;
    timer.start();
    doc.PrintMyReport();
    r.recordMs = timer.nsecsElapsed() / 1e6;

    TFrmPrv2 preview(pageFile);
    preview.MetaPos = doc.PreviewPages;
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(1200, 900);
    preview.BtnHabaClick();
    double total = 0;
    for (int page = 2; page <= preview.MetaPos.size(); ++page) {
        timer.restart();
        preview.BtnNextClick();
        const QImage shown = preview.Image1->grab().toImage();  // the page drawn
        const double ms = timer.nsecsElapsed() / 1e6;
        total += ms;
        r.slowestTurnMs = std::max(r.slowestTurnMs, ms);
        if (shown.isNull()) r.slowestTurnMs = 1e9;
    }
    r.meanTurnMs = total / std::max(1, int(preview.MetaPos.size()) - 1);
    r.peakKb = PeakResidentKb();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath("prv.dat");
    const Result small = Run(file, 30);
    const Result large = Run(file, 300);
    std::printf("30 pages:  recorded in %.0f ms, page turn mean %.1f ms, slowest %.1f ms, peak RSS %ld KB\n",
                small.recordMs, small.meanTurnMs, small.slowestTurnMs, small.peakKb);
    std::printf("300 pages: recorded in %.0f ms, page turn mean %.1f ms, slowest %.1f ms, peak RSS %ld KB\n",
                large.recordMs, large.meanTurnMs, large.slowestTurnMs, large.peakKb);
    std::printf("page file of 300 pages: %lld bytes\n", QFileInfo(file).size());
    const bool ok = large.recordMs < 5000 && large.slowestTurnMs < 100;
    std::printf("%s\n", ok ? "OK" : "TARGET MISSED");
    return ok ? 0 : 1;
}
