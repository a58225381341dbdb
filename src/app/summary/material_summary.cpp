// The material summary build (BtnMeisaiClick without the window); see
// material_summary.h.
#include "app/summary/material_summary.h"

#include "app/calc/calc_support.h"
#include "app/calc/delete_estimate.h"
#include "app/calc/totals/kou_totals.h"
#include "app/data_module.h"
#include "app/summary/summary_lines.h"

#include <map>

namespace nm {

namespace {

// Multiplies every line's quantities up its chain of construction items, as
// ZairyoSuCalc does; the factors of an item are read once for all its lines.
void multiplyChains(TFrmDbm& dbm, const SummaryRequest& request, std::vector<SummaryLine>& lines) {
    ReopenOnIndex(dbm.TblMei4, QStringLiteral("MeiIX2"));
    std::map<int, std::vector<std::pair<double, double>>> factorsOf;
    for (SummaryLine& l : lines) {
        auto it = factorsOf.find(l.kouNo);
        if (it == factorsOf.end())
            it = factorsOf.emplace(l.kouNo, ZairyoSuFactors(dbm, request.name, l.kouNo,
                                                            request.conditions.ZaiKNos)).first;
        l.chainMSu = l.mSu;
        l.chainGSu = l.gSu;
        for (const auto& [m, g] : it->second) {
            l.chainMSu *= m;
            l.chainGSu *= g;
        }
    }
}

SummaryLabels labelsAfter(TFrmDbm& dbm, const SummaryRequest& request, const SummaryLabels& before,
                          const SummaryGrid& grid) {
    SummaryLabels labels = before;
    const QStringList& items = request.conditions.ZaiKNos;
    if (items.isEmpty()) {
        labels.LKouNo2 = QStringLiteral("0");
        db::Table& header = dbm.TblKen;
        if (!header.Active()) header.Open();
        labels.LKouName2 = header.Locate(QStringLiteral("fMisNo"), {request.name})
                               ? header.FieldByName("fKMei").AsString()
                               : QString();
    } else {
        const QString first = items.first().trimmed();
        labels.LKouNo2 = first;
        db::Table& calls = dbm.TblMei4;
        labels.LKouName2 = calls.Locate(QStringLiteral("fMisNo;fHinCD"), {request.name, first})
                               ? calls.FieldByName("fMei").AsString()
                               : QString();
    }
    // The last row is the grand total.
    const int last = grid.RowCount() - 1;
    labels.LKin2 = grid.Cell(summary_col::kAmount, last);
    labels.LGen2 = grid.Cell(summary_col::kCostAmount, last);
    return labels;
}

}  // namespace

QString SummaryPrintKey(const QString& name) { return name + QLatin1Char('z'); }

bool BuildMaterialSummary(TFrmDbm& dbm, const EstimateContext& ctx, const SummaryRequest& request,
                          SummaryGrid& grid, SummaryLabels& labels) {
    CloseOnIndexOnExit closeLines(dbm.TblMei, QString());
    CloseOnIndexOnExit closeCalls(dbm.TblMei4, QStringLiteral("MeiIX4"));
    CloseOnExit closeOthers{&dbm.TblKen, &dbm.TblKbn, &dbm.TblPMei};

    const QString key = SummaryPrintKey(request.name);
    db::Database::Transaction transaction(dbm.DbIni);
    DeletePrtMeiFile(dbm, key);

    SummaryGrid built;
    built.Tag = request.mode;
    for (int i = 0; i < SummaryGrid::kTotalsEntries; ++i) built.Totals.append(QString());

    std::vector<SummaryLine> lines = ReadSummaryLines(dbm, request);
    if (lines.empty()) {
        transaction.Commit();
        built.SetRowCount(grid.RowCount());
        grid = std::move(built);
        return false;
    }
    multiplyChains(dbm, request, lines);
    SummaryPrintLines printLines(dbm.TblPMei, key);
    built.SetRowCount(WriteSummaryRows(lines, ctx, request, dbm, built, printLines));
    printLines.Finish();
    SummaryLabels newLabels = labelsAfter(dbm, request, labels, built);
    transaction.Commit();
    grid = std::move(built);
    labels = std::move(newLabels);
    return true;
}

}  // namespace nm
