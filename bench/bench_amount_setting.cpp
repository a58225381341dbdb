// Benchmark of the amount setting over an estimate of 20,000 lines: 19
// construction items of 1,000 material lines called from the root page,
// which has 1,000 lines of its own, an expense line, an excluded kind and
// the rounding-adjustment line. Measures OK in an open window (undo
// snapshot, every material line scaled, subtotal lines, item and header
// totals, the adjustment line, backup copy) and the trial (the estimate
// written to the trial file, read back as the trial copy, scaled, and the
// copy removed). Target, on the thread's CPU time: OK under 3 s. Exits with
// 1 when it is missed.
#include "app/amounts/amount_setting.h"
#include "app/calc/estimate_context.h"
#include "app/calc/totals/full_recalc.h"
#include "app/data_module.h"
#include "editor/files/new_estimate.h"
#include "editor/tools/amount_setting_command.h"
#include "editor/window/estimate_window.h"
#include "editor/window/window_estimate_context.h"
#include "editortools/amounts/amount_trial.h"
#include "window_bench.h"

#include <QApplication>

#include <cstdio>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kItems = 19;
constexpr int kLinesPerItem = 1000;

void writeEstimate(TFrmDbm& dbm, const QString& key) {
    db::Table mei(dbm.DbIni, "M9MEISAI.DB"), kbn(dbm.DbIni, "M10KBN.DB");
    mei.Open();
    kbn.Open();
    db::Database::Transaction tr(dbm.DbIni);
    auto line = [&](int kouNo, int gyoNo, int code, int kind, const char* qty, const QString& tan) {
        append(mei, {{"fMisNo", key}, {"fKouNo", kouNo}, {"fGyoNo", gyoNo}, {"fGyoKu", 0},
                     {"fHinCD", QString::number(code)}, {"fSHin", code}, {"fHinsyu", kind},
                     {"fMei", QStringLiteral("材料%1").arg(code)}, {"fMSu", qty}, {"fGSu", qty}, {"fTani", "m"},
                     {"fMTan", tan}, {"fMGen", "80"}});
    };
    int gyo = 0;
    for (int i = 1; i <= kLinesPerItem; ++i) line(0, ++gyo, 1001 + i % 500, 100, "2", QString::number(95 + i % 1000 * 37));
    for (int k = 1; k <= kItems; ++k) line(0, ++gyo, k, 0, "1", "0");
    line(0, ++gyo, 5001, 9900, "1", "50000");
    line(0, ++gyo, 2001, 200, "1", "12000");
    line(0, ++gyo, 1999, 100, "1", "0");
    for (int k = 1; k <= kItems; ++k) {
        append(kbn, {{"fMisNo", key}, {"fKouNo", k}, {"fOKouNo", 0}, {"fFLG", 1}});
        for (int i = 1; i <= kLinesPerItem; ++i) line(k, i, 1001 + (i * 7) % 500, 100, "3", QString::number(12 + i * 53 % 20000));
    }
    tr.Commit();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowBench bench;
    TFrmDbm& dbm = bench.dbm;
    fillMasters(dbm);
    dbm.TblDrv.First();
    dbm.TblDrv.Edit();
    dbm.TblDrv.FieldByName("fHaHin").SetAsInteger(100);
    dbm.TblDrv.FieldByName("fHaHinCD").SetAsInteger(1999);
    dbm.TblDrv.Post();
    TFrmMis* w = New1Click();
    if (!w) return 1;
    writeEstimate(dbm, w->Name());
    EstimateContext ctx = estimateContextOf(*w);
    RunFullRecalc(dbm, ctx, w->Name(), RecalcOptions{});
    w->TblKen.Refresh();
    w->showPage(kPageDetail);
    w->SetMeisai(0);

    AmountRequest request;
    request.target = std::round(ReadScopeTotals(dbm, w->Name(), 0).amount * 1.1);
    request.settings.bands = {1, 2, 2, 3, 3, 4};
    request.settings.kinds[0] = QStringLiteral("200");
    AdjustmentLine adjustment;

    const Millis trial = millis([&] {
        TrialCopyScope scope(dbm);
        MakeTrialCopy(dbm, w->Name(), dbm.GetAliasPath(QStringLiteral("NMRAINI8")));
        EstimateContext c = estimateContextOf(*w);
        const ScaleRate rate = CalcScaleRate(dbm, c, w->Name(), request);
        ApplyAmountSetting(dbm, c, kTrialKey, request, rate, adjustment);
    });
    AmountOutcome outcome = AmountOutcome::NothingToDo;
    const Millis ok = millis([&] { outcome = ApplyAmountInWindow(*w, request, adjustment); });
    const double reached = ReadScopeTotals(dbm, w->Name(), 0).amount;

    const bool pass = ok.cpu < 3000 && outcome == AmountOutcome::Changed && reached == request.target;
    std::printf("amount setting OK, 20,000 lines: %.0f ms cpu, %.0f ms wall (target < 3000 ms); total %.0f of %.0f\n"
                "amount setting trial, 20,000 lines: %.0f ms cpu, %.0f ms wall\n",
                ok.cpu, ok.wall, reached, request.target, trial.cpu, trial.wall);
    w->discard();
    return pass ? 0 : 1;
}
