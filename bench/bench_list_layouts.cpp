// Benchmark of the lists printed on report layouts.
//
// The estimate list: 500 estimate files of 200 lines each, printed into the
// page file on the default layout "件名一覧表" (every file read under "zzz"
// and its rows removed again), against reading and removing the same files
// alone in the same run. Target: the print within 1.3 times the reading.
//
// The item master list: 20,000 items in 20 classes and then 40,000 items in
// 40 classes (a class holds at most 1,000 item codes) printed on the default layout "品名マスターリスト" to the
// built-in PDF printer. Targets: 20,000 items under 5 s, 40,000 under 2.1
// times that. Exits with 1 when a target is missed.
#include "estimate_fixture.h"

#include "app/calc/delete_estimate.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "layoutfile/default_layouts.h"
#include "print/lists/estimate_list_form.h"
#include "print/lists/item_list_form.h"
#include "print/lists/layout_list.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kFiles = 500;
constexpr int kLines = 200;

// An estimate of kLines lines on its root page, saved to `file`.
void WriteEstimate(TFrmDbm& dbm, const QString& file) {
    const QString key = QStringLiteral("SRC");
    {
        db::Database::Transaction transaction(dbm.DbIni);
        db::Table ken(dbm.DbIni, "M10KENMEI.DB"), kbn(dbm.DbIni, "M10KBN.DB"), mei(dbm.DbIni, "M9MEISAI.DB");
        ken.Open();
        kbn.Open();
        mei.Open();
        append(ken, {{"fMisNo", key}, {"fKMei", QStringLiteral("本社ビル改修工事")}, {"fZSyori", "1"},
                     {"fZRitsu", 10}, {"fZHasu", "1"}, {"fPHyo", "1"}, {"fKin", 1234000}, {"fGenka", 987000}});
        append(kbn, {{"fMisNo", key}, {"fKouNo", 0}, {"fOKouNo", 0}, {"fFLG", 1}});
        for (int g = 1; g <= kLines; ++g)
            append(mei, {{"fMisNo", key}, {"fKouNo", 0}, {"fGyoNo", g}, {"fHinCD", "1001"},
                         {"fMei", QStringLiteral("配管用炭素鋼管 %1").arg(g)}, {"fGyoKu", 0}, {"fMSu", "2"},
                         {"fGSu", "2"}, {"fMTan", "1500"}, {"fMGen", "1000"}, {"fKin", "3000"}});
        transaction.Commit();
    }
    db::Table ken(dbm.DbIni, "M10KENMEI.DB"), mei(dbm.DbIni, "M9MEISAI.DB"), kbn(dbm.DbIni, "M10KBN.DB"),
        grd(dbm.DbIni, "M7Grid.DB"), mem(dbm.DbIni, "M9memo.db"), rep(dbm.DbIni, "M10RepName.DB");
    for (db::Table* t : {&ken, &mei, &kbn, &grd, &mem, &rep}) t->Open();
    ken.FindKey({key});
    nm8::SaveContext context(grd, mem, rep);
    nm8::SaveMisFile8(file, nm8::kModeImport, ken, mei, kbn, context);
    for (db::Table* t : {&ken, &mei, &kbn, &grd, &mem, &rep}) t->Close();
    DeleteMitsumoriFile(dbm, key);
}

int ReadListed(TFrmDbm& dbm, const QString& file, const QString& key) {
    for (db::Table* t : {&dbm.TblKen, &dbm.TblMei, &dbm.TblKbn, &dbm.TblMLog, &dbm.TblGrd, &dbm.TblMem, &dbm.TblRep})
        if (!t->Active()) t->Open();
    return nm8::LoadMisFile8(file, key, {dbm.TblKen, dbm.TblMei, dbm.TblKbn, dbm.TblMLog, dbm.TblGrd, dbm.TblMem,
                                         dbm.TblRep});
}

// A class holds the codes class * 1000 to class * 1000 + 999: classes
// `first` to `last` get 1,000 items each.
void AddItems(TFrmDbm& dbm, int first, int last) {
    db::Database::Transaction transaction(dbm.DbHin);
    db::Table hin(dbm.DbHin, "M9HINMEI.DB"), himst(dbm.DbHin, "M9HIMST.DB");
    hin.Open();
    himst.Open();
    for (int c = first; c <= last; ++c) {
        append(himst, {{"fCD", c}, {"fHinsyu", 100 + c}, {"fMei", QStringLiteral("分類%1").arg(c)}});
        for (int i = 0; i < 1000; ++i)
            append(hin, {{"fCD", c * 1000 + i}, {"fHinban", QStringLiteral("H-%1-%2").arg(c).arg(i)},
                         {"fMei", QStringLiteral("配管用炭素鋼管_%1A").arg(i)}, {"fTani", QStringLiteral("本")},
                         {"fTanka", 1000 + i}, {"fGenka", 700 + i}, {"fTeika", 1200 + i}});
    }
    transaction.Commit();
}

// The estimate list whose preview is not shown: the pages stay in the page file.
class UnshownList : public TFrmQr7 {
public:
    using TFrmQr7::TFrmQr7;

protected:
    bool ShowPreview(const QStringList&, const QString&) override { return false; }
};

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramBench bench;
    TFrmDbm& dbm = bench.dbm;
    const QString layouts = bench.dir.filePath("rep");
    QDir().mkpath(layouts);
    QString error;
    if (!WriteDefaultListLayouts(layouts, &error)) {
        std::printf("layouts: %s\n", qPrintable(error));
        return 1;
    }
    bool ok = true;

    // The estimate list.
    const QString folder = bench.dir.filePath("est");
    QDir().mkpath(folder);
    WriteEstimate(dbm, folder + "/e0000.nm8");
    filelist::FileListPrintRequest request;
    request.rootPath = folder;
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("e%1.nm8").arg(i, 4, 10, QLatin1Char('0'));
        if (i > 0) QFile::copy(folder + "/e0000.nm8", folder + "/" + name);
        filelist::FileListRow row;
        row.cells[filelist::kColFile] = name;
        row.cells[filelist::kColFolder] = folder;
        request.rows.push_back(row);
    }
    const Millis alone = millis([&] {
        for (const filelist::FileListRow& row : request.rows) {
            DeleteMitsumoriFile(dbm, kListedEstimateKey);
            ReadListed(dbm, row.path(), kListedEstimateKey);
            DeleteMitsumoriFile(dbm, kListedEstimateKey);
        }
    });
    UnshownList list(dbm, request, [&dbm](const QString& file, const QString& key) { return ReadListed(dbm, file, key); });
    if (!LoadListLayout(list, layouts + QStringLiteral("/件名一覧表.rp8"), 96, {}, &error)) {
        std::printf("layout: %s\n", qPrintable(error));
        return 1;
    }
    list.PrevFlg = true;
    list.PageFileName = bench.dir.filePath("prv.dat");
    const Millis printed = millis([&] {
        list.SetFixedLabel2();
        list.PrintMyReport();
    });
    const double ratio = printed.cpu / alone.cpu;
    std::printf("estimate list: %d files of %d lines: read and removed %.0f ms (cpu %.0f), printed to the page file "
                "%.0f ms (cpu %.0f), %.2fx (target 1.3x)\n",
                kFiles, kLines, alone.wall, alone.cpu, printed.wall, printed.cpu, ratio);
    ok = ok && ratio <= 1.3;

    // The item master list.
    double first = 0;
    for (int count : {20000, 40000}) {
        AddItems(dbm, count == 20000 ? 1 : 21, count / 1000);
        TFrmQr4 items(dbm);
        if (!LoadListLayout(items, layouts + QStringLiteral("/品名マスターリスト.rp8"), 96, {}, &error)) {
            std::printf("layout: %s\n", qPrintable(error));
            return 1;
        }
        items.PdfFileName = bench.dir.filePath(QStringLiteral("items%1.pdf").arg(count));
        const Millis run = millis([&] {
            items.HaniSet(0, 0);
            items.PrintMyReport();
        });
        std::printf("item master list: %d items in %d classes to the PDF printer: %.0f ms (cpu %.0f), %lld bytes\n",
                    count, count / 1000, run.wall, run.cpu, QFileInfo(items.PdfFileName).size());
        if (count == 20000) {
            first = run.wall;
            ok = ok && run.wall < 5000;
        } else {
            std::printf("  %.2fx of 20,000 (target 2.1x)\n", run.wall / first);
            ok = ok && run.wall <= 2.1 * first;
        }
    }
    return ok ? 0 : 1;
}
