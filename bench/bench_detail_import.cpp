// Benchmark of the CSV import of detail lines.
//
// A file of 20,000 lines (code, name, quantity, unit, price, remark) is
// imported in windows of 999 lines (start and end line) into 21
// construction items, one window each, every import taking the estimate's
// undo snapshot first with the encoded lines kept between snapshots, as the
// estimate window does. Then the preview of a 1 GB file: its code page and
// first ten lines.
//
// Targets: all 21 imports under 3 s together, judged on the thread's CPU
// time (a machine busy with other work stretches the wall clock, printed
// too); the preview under 1 s of wall clock. Exits with 1 when a target is
// missed.
#include "app/data_module.h"
#include "app/exchange/code_page.h"
#include "app/exchange/detail_import.h"
#include "app/exchange/export_catalogues.h"
#include "app/exchange/text_lines.h"
#include "editortools/recalc/recalc_choices.h"
#include "estimate_fixture.h"
#include "estimatefile/line_records.h"
#include "platform/cp932.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <map>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kLines = 20000;
constexpr int kWindow = 999;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ProgramBench bench;
    TFrmDbm& dbm = bench.dbm;
    const QString key = QStringLiteral("FrmMis");
    const int items = (kLines + kWindow - 1) / kWindow;
    {
        db::Table ken(dbm.DbIni, "M10KENMEI.DB"), kbn(dbm.DbIni, "M10KBN.DB");
        ken.Open();
        kbn.Open();
        append(ken, {{"fMisNo", key}, {"fKMei", QStringLiteral("取込")}});
        for (int k = 0; k < items; ++k) append(kbn, {{"fMisNo", key}, {"fKouNo", k}, {"fOKouNo", 0}, {"fFLG", 1}});
    }

    QByteArray csv;
    for (int i = 1; i <= kLines; ++i)
        csv += cp932::encode(QStringLiteral("%1,\"配管 %2,継手\",%3.5,m,\"1,200\",備考%2\r\n")
                                 .arg(1001 + i % 5000)
                                 .arg(i)
                                 .arg(i % 97));
    const QString path = bench.dir.filePath("lines.csv");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(csv);
    }

    std::map<QString, int> columns{{"fHinCD", 1}, {"fMei", 2}, {"fMSu", 3}, {"fTani", 4}, {"fMTan", 5}, {"fBikou", 6}};
    DetailImport request;
    request.path = path;
    request.codePage = DetectFileCodePage(path);
    request.catalogue = importCatalogue();
    for (const FieldRow& r : request.catalogue)
        request.settings.positions << (columns.count(r.field) ? QString::number(columns[r.field]) : QString());
    request.settings.hinCD = "90001";
    request.settings.hsyCD = "100";
    request.misNo = key;

    int imported = 0;
    Millis snapshots;
    nm8::LineRecordCache undoLines;  // as the estimate window keeps it
    const Millis all = millis([&] {
        for (int k = 0; k < items; ++k) {
            request.kouNo = k;
            request.firstGyoNo = 1;
            request.settings.start = QString::number(k * kWindow + 1);
            request.settings.end = QString::number((k + 1) * kWindow);
            imported += ImportMeisai(dbm, request, [&] {
                            const Millis m = millis([&] { TakeRecalcUndoSnapshot(dbm, key, &undoLines); });
                            snapshots.wall += m.wall;
                            snapshots.cpu += m.cpu;
                        }).imported;
        }
    });
    std::printf("import of %d lines into %d items, snapshots included: %.0f ms wall, %.0f ms CPU "
                "(snapshots %.0f ms wall, %.0f ms CPU)\n",
                imported, items, all.wall, all.cpu, snapshots.wall, snapshots.cpu);

    // A 1 GB file: its lines up front, the rest never read.
    const QString big = bench.dir.filePath("big.csv");
    {
        QFile f(big);
        f.open(QIODevice::WriteOnly);
        f.write(csv.left(1 << 20));
        f.resize(qint64(1) << 30);
    }
    QStringList shown;
    const Millis preview = millis([&] {
        const int codePage = DetectFileCodePage(big);
        TextFileLines lines(big, codePage == 65002 ? 65001 : codePage);
        QString line;
        while (shown.size() < 10 && lines.next(line, 4096)) shown << line;
    });
    std::printf("preview of a 1 GB file (%lld lines shown): %.1f ms wall\n", static_cast<long long>(shown.size()),
                preview.wall);

    bool ok = true;
    if (imported != kLines) {
        std::printf("FAILED: %d lines imported\n", imported);
        ok = false;
    }
    if (all.cpu > 3000) {
        std::printf("FAILED: imports over 3 s\n");
        ok = false;
    }
    if (preview.wall > 1000 || shown.size() != 10) {
        std::printf("FAILED: preview\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
