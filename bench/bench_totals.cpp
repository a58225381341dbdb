// Benchmark of the totals engine on a large estimate: 20,000 lines in 300
// construction items five levels deep, each page with a subtotal and a tax
// line.
//
// - One line of an item on the deepest level changes and KouKinCalc carries
//   the change to the header: must take under 10 ms.
// - The repair of the whole estimate (RecordChk from the root page) and the
//   complete fix-ups of an oldest-version file: must take under 1 s.
// Prints the figures; exits with 1 when a target is missed.
#include "app/calc/estimate_context.h"
#include "app/calc/totals/kou_totals.h"
#include "app/calc/totals/labour_totals.h"
#include "app/calc/record_repair.h"
#include "app/calc/lines/subtotal_lines.h"
#include "app/data_module.h"
#include "estimate_fixture.h"
#include "platform/db/table.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kLines = 20000;
const QString kEst = QStringLiteral("FrmMis");

// Ordinary line i of a page, every seventh composite-priced.
Values plainLine(int page, int i) {
    const int price = 100 + (page * 37 + i * 11) % 900;
    return {{"fHinCD", QString::number(1001 + i)}, {"fGyoKu", i % 7 == 3 ? 1 : 0},
            {"fMSu", "3"}, {"fGSu", "3"}, {"fKake", 0.25},
            {"fMTan", QString::number(price)}, {"fKin", QString::number(3 * price)},
            {"fGen", 2.0 * price}, {"fZai", 1.0 * price}, {"fBuKin", 0.75},
            {"fBuGen", 0.75}, {"fSouKin", 3.3 * price}, {"fTeiKin", 4.0 * price}};
}

// The estimate with stale totals everywhere: the repair builds them.
void buildEstimate(TFrmDbm& dbm) {
    buildDeepEstimate(dbm, kEst, kLines, {{"fKinHa", 1}, {"fZRitsu", 10}, {"fZHasu", "1"}, {"fNyuKu", 0}}, "3",
                      plainLine);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DataBench bench;
    TFrmDbm& dbm = bench.dbm;
    buildEstimate(dbm);

    EstimateContext ctx;
    ctx.zRitsu = 10;
    ctx.zHasu = 1;
    ctx.gSyori = 1;

    bool ok = true;
    const double pageCalc = millis([&] {
        db::Database::Transaction transaction(dbm.DbIni);
        for (int k = kItems; k >= 0; --k) SyoukeiPageCalc(dbm, ctx, kEst, k, 0, true);
        transaction.Commit();
    }).wall;
    std::printf("subtotal and tax lines of every page: %.1f ms\n", pageCalc);

    const double repair = millis([&] { RecordChk(dbm, ctx, kEst, 0); }).wall;
    std::printf("repair of the whole estimate (RecordChk): %.1f ms\n", repair);
    ok = ok && repair < 1000;

    const struct {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"BuKakeKeiSet", [&] { BuKakeKeiSet(dbm, kEst, 0); }},
        {"SetBukakeGoukei", [&] { SetBukakeGoukei(dbm, kEst); }},
        {"BukakeSyoukeiPageCalc", [&] { BukakeSyoukeiPageCalc(dbm, kEst); }},
        {"SetZeroToNewField", [&] { SetZeroToNewField(dbm, kEst); }},
        {"SetBukakeTanka", [&] { SetBukakeTanka(dbm, kEst); }},
    };
    for (const auto& step : steps) std::printf("  %s: %.1f ms\n", step.name, millis(step.run).wall);
    const double fixups = millis([&] { RepairLoadedTotals(dbm, ctx, kEst, 100); }).wall;
    std::printf("all fix-ups of an oldest-version file, in one transaction: %.1f ms\n", fixups);
    ok = ok && fixups < 1000;

    // Build the totals by differences from the bottom up once, so that the
    // header holds what KouKinCalc maintains (tax lines of call lines too).
    const double full = millis([&] {
        for (int k = kItems; k >= 0; --k) KouKinCalc(dbm, ctx, kEst, k);
    }).wall;
    std::printf("KouKinCalc of every item, bottom up: %.1f ms\n", full);

    // One line of the last item (deepest level) changes, then KouKinCalc.
    const int deepest = kItems;
    std::vector<double> times;
    db::Table line(dbm.DbIni, "M9MEISAI.DB");
    for (int run = 0; run < 50; ++run) {
        line.Open();
        line.FindKey({kEst, deepest, 1});
        line.Edit();
        line.FieldByName("fKin").SetAsFloat(1000 + run);
        line.Post();
        line.Close();
        times.push_back(millis([&] { KouKinCalc(dbm, ctx, kEst, deepest); }).wall);
    }
    const double first = times.front();
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p90 = times[times.size() * 9 / 10];
    std::printf("one line changed, KouKinCalc to the header (%zu runs): first %.2f ms, median %.2f ms, "
                "90th percentile %.2f ms, worst %.2f ms\n",
                times.size(), first, median, p90, times.back());
    ok = ok && median < 10;

    std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
