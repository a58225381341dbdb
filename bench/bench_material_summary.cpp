// Benchmark of the material summary of a large estimate: 20,000 lines in
// 300 construction items five levels deep (every item called with quantity
// 2), over 40 material kinds and 6 expense kinds, with codes that repeat so
// that lines merge, some lump and composite lines, subtotal and tax lines.
//
// The summary in each of the three modes, print lines included, must take
// under 2 s. Prints the figures; exits with 1 when a target is missed.
#include "app/calc/estimate_context.h"
#include "app/data_module.h"
#include "app/summary/material_summary.h"
#include "estimate_fixture.h"
#include "platform/db/table.h"

#include <QCoreApplication>

#include <cstdio>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kLines = 20000;
const QString kEst = QStringLiteral("FrmMis");

// Ordinary line i of a page: 40 material kinds and 6 expense kinds whose
// codes repeat, some lump and some composite, order destinations 0-4.
Values plainLine(int page, int i) {
    const int n = page * 67 + i;
    const bool expense = n % 10 == 9;
    const int kind = expense ? 9900 + n % 6 : 100 + (n % 4) * 100 + (n / 4) % 10;
    const int code = expense ? 5000 + n % 400 : 1001 + n % 1500;
    const bool lump = n % 20 == 7;
    const int price = 100 + (n % 3) * 50;
    const QString qty = lump ? QStringLiteral("1") : QString::number(1 + n % 9);
    const double kin = lump ? price : price * (1 + n % 9);
    return {{"fHinCD", QString::number(code)}, {"fGyoKu", n % 13 == 5 ? 1 : 0},
            {"fHinsyu", kind}, {"fMei", QStringLiteral("品名%1").arg(code)},
            {"fMSu", qty}, {"fGSu", qty}, {"fTani", lump ? "式" : "個"},
            {"fKake", 0.25}, {"fMTan", QString::number(price)},
            {"fMGen", QString::number(price * 0.7)}, {"fKin", QString::number(kin)},
            {"fGen", kin * 0.7}, {"fMasTan", price * 1.1}, {"fMasGen", price * 0.8},
            {"fTeiTan", price * 1.5}, {"fTeiKin", kin * 1.5}, {"fHatCD", n % 5}};
}

void buildEstimate(TFrmDbm& dbm) {
    buildDeepEstimate(dbm, kEst, kLines, {{"fKinHa", 1}, {"fKMei", "大規模工事"}}, "2", plainLine);
}

void buildMasters(TFrmDbm& dbm) {
    db::Table hsy(dbm.DbTbl, "M7HINCD.DB");
    db::Table hat(dbm.DbTbl, "M6HAT.db");
    hsy.Open();
    hat.Open();
    for (int major = 1; major <= 4; ++major)
        for (int k = 0; k < 10; ++k)
            append(hsy, {{"fCD", major * 100 + k}, {"fMei", QStringLiteral("品種%1").arg(major * 100 + k)}});
    for (int k = 9900; k < 9906; ++k) append(hsy, {{"fCD", k}, {"fMei", QStringLiteral("経費%1").arg(k)}});
    for (int c = 1; c < 5; ++c) append(hat, {{"fCD", c}, {"fMei", QStringLiteral("発注先%1").arg(c)}});
    db::Table& drv = dbm.TblDrv;
    if (!drv.Active()) drv.Open();
    drv.First();
    drv.Edit();
    drv.FieldByName("fBunS1").SetAsInteger(5000);
    drv.FieldByName("fBunE1").SetAsInteger(5099);
    drv.FieldByName("fBunS3").SetAsInteger(5100);
    drv.FieldByName("fBunE3").SetAsInteger(5199);
    drv.FieldByName("fBunS9").SetAsInteger(5300);
    drv.FieldByName("fBunE9").SetAsInteger(5399);
    drv.Post();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DataBench bench;
    TFrmDbm& dbm = bench.dbm;
    buildMasters(dbm);
    buildEstimate(dbm);

    EstimateContext ctx;
    ctx.kinHa = 1;
    ctx.gSyori = 1;
    ctx.taniPer = 1;

    bool ok = true;
    SummaryGrid grid;
    SummaryLabels labels;
    const struct {
        const char* name;
        int mode;
        int hatCD;
    } runs[] = {
        {"details (明細)", kSummaryDetails, 0},
        {"kinds (品種)", kSummaryKinds, 0},
        {"major kinds (品種大分類)", kSummaryMajorKinds, 0},
        {"details of order destination 2", kSummaryDetails, 2},
    };
    for (const auto& run : runs) {
        SummaryRequest request;
        request.name = kEst;
        request.mode = run.mode;
        request.hatCD = run.hatCD;
        const double ms = millis([&] { BuildMaterialSummary(dbm, ctx, request, grid, labels); }).wall;
        std::printf("summary, %s: %.1f ms, %d grid rows, total %s\n", run.name, ms, grid.RowCount(),
                    qPrintable(labels.LKin2));
        ok = ok && ms < 2000;
    }

    std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
