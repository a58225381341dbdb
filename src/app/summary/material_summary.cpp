// The material summary build (BtnMeisaiClick without the window); see
// material_summary.h.
#include "app/summary/material_summary.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "app/summary/summary_lines.h"

#include <set>
#include <unordered_map>

namespace nm {

namespace {

// The factors by which the quantities of an item's lines multiply up its
// chain of construction items (ZairyoSuFactors): the estimate and cost
// quantities of the call lines on the climb from the item to the root page.
// An item's factors are its own call line's followed by its parent's, so
// each item's are worked out once, from the ones already known: an item row
// and a call line are looked up once per item, not once per item per level.
class ChainFactors {
public:
    using Factors = std::vector<std::pair<double, double>>;

    ChainFactors(TFrmDbm& dbm, const SummaryRequest& request)
        : items_(dbm.TblKbn), calls_(dbm.TblMei4), misNo_(request.name),
          byList_(!request.conditions.ZaiKNos.isEmpty()) {
        if (!items_.Active()) items_.Open();
        ReopenOnIndex(calls_, QStringLiteral("MeiIX2"));
        for (const QString& s : request.conditions.ZaiKNos) {
            bool ok = false;
            const int n = s.trimmed().toInt(&ok);
            if (ok) listed_.insert(n);
        }
    }

    // Raises KouTreeDamaged when the climb from kouNo comes back to an item.
    const Factors& Of(int kouNo) {
        if (const auto known = known_.find(kouNo); known != known_.end()) return known->second;
        // Climb until the chain ends or reaches an item already known.
        struct Step {
            int kouNo;
            bool hasCall;
            std::pair<double, double> call;
            bool last;  // the chain ends with this item
        };
        std::vector<Step> climb;
        const Factors* rest = nullptr;
        WalkGuard walked;
        for (int k = kouNo;;) {
            if (const auto known = known_.find(k); known != known_.end()) {
                rest = &known->second;
                break;
            }
            walked.Enter(k);
            Step step{k, false, {}, true};
            if (!items_.Locate(kKeyItem, {misNo_, k})) {
                climb.push_back(step);
                break;
            }
            const int parent = Int(items_, "fOKouNo");
            if (byList_ && !listed_.count(parent)) {
                climb.push_back(step);
                break;
            }
            if (calls_.Locate(QStringLiteral("fMisNo;fHinCD"), {misNo_, QString::number(k)})) {
                step.hasCall = true;
                step.call = {Num(calls_, "fMSu"), Num(calls_, "fGSu")};
            }
            step.last = k == 0;
            climb.push_back(step);
            if (step.last) break;
            k = parent;
        }
        // The factors of each item climbed, from the top down.
        for (auto it = climb.rbegin(); it != climb.rend(); ++it) {
            Factors f;
            if (it->hasCall) f.push_back(it->call);
            if (!it->last && rest) f.insert(f.end(), rest->begin(), rest->end());
            rest = &known_.emplace(it->kouNo, std::move(f)).first->second;
        }
        return *rest;
    }

private:
    db::Table& items_;
    db::Table& calls_;
    const QString misNo_;
    const bool byList_;
    std::set<int> listed_;
    std::unordered_map<int, Factors> known_;
};

// Multiplies every line's quantities up its chain of construction items, as
// ZairyoSuCalc does, factor after factor.
void multiplyChains(TFrmDbm& dbm, const SummaryRequest& request, std::vector<SummaryLine>& lines) {
    ChainFactors chains(dbm, request);
    for (SummaryLine& l : lines) {
        l.chainMSu = l.mSu;
        l.chainGSu = l.gSu;
        for (const auto& [m, g] : chains.Of(l.kouNo)) {
            l.chainMSu *= m;
            l.chainGSu *= g;
        }
    }
}

// Deletes the summary's old print lines: all rows at once (without a search
// of each row in the indexes) when the table holds no other ones, that is
// when its first and last rows by the key are this summary's (told without
// counting the rows).
void deletePrintLines(TFrmDbm& dbm, const QString& key) {
    db::Table& t = dbm.TblPMei;
    CloseOnExit closer{&t};
    ReopenOnIndex(t, QString());
    const auto standsOnKey = [&] { return t.FieldByName("fMisNo").AsString() == key; };
    bool onlyThese = true;
    if (!t.IsEmpty()) {
        t.First();
        onlyThese = standsOnKey();
        if (onlyThese) {
            t.Last();
            onlyThese = standsOnKey();
        }
    }
    if (onlyThese) {
        t.EmptyTable();
        return;
    }
    t.SetRange({key}, {key});
    t.DeleteRange();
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
    deletePrintLines(dbm, key);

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
    // Into a table left empty, the print lines go in before its indexes.
    dbm.DbIni.LoadWithIndexesAfter(dbm.TblPMei.TableName(), [&] {
        built.SetRowCount(WriteSummaryRows(lines, ctx, request, dbm, built, printLines));
    });
    printLines.Finish();
    SummaryLabels newLabels = labelsAfter(dbm, request, labels, built);
    transaction.Commit();
    grid = std::move(built);
    labels = std::move(newLabels);
    return true;
}

}  // namespace nm
