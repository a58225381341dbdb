// Labour-quantity totals of estimates from older files; see labour_totals.h.
#include "app/calc/totals/labour_totals.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"

#include <set>
#include <vector>

namespace nm {

namespace {


// Stores the value when the field does not hold it yet; true when it did
// not (the caller then posts).
bool store(db::Table& t, const char* name, double value) {
    db::Field& f = Fld(t, name);
    // An empty field is always written, even when value is 0. Floating values are compared
    // exactly.
    if (!f.IsNull() && NumValue(f) == value) return false;
    // Edit is entered only from Browse, so several store calls on one record share one edit, and
    // the caller posts once through PostIfEditing.
    if (t.State() == db::DataSetState::Browse) t.Edit();
    f.SetAsFloat(value);
    return true;
}

// The recursive walk of BuKakeKeiSet over one estimate. Each page is read
// once; its call lines are brought up to date after the items they call.
class LabourWalk {
public:
    // tables and misNo are held for the whole walk; the tables must stay open until run returns.
    LabourWalk(const EstimateTables& tables, const QString& misNo, bool carryToBuKin)
        : tables_(tables), misNo_(misNo), carryToBuKin_(carryToBuKin) {}

    // Depth first: k is kept in path_ while its page and the pages it calls are walked. It is left
    // only after its totals are written.
    void run(int k) {
        path_.Enter(k);
        // The page is copied into memory first, because the recursive run and carryInto move the
        // shared TblMei cursor and its range to other pages.
        std::vector<PageLine> lines = readPage(k);
        for (PageLine& line : lines) {
            if (!IsCallCode(line.code)) continue;
            // An item already in done_ is not walked again, but every line that calls it still
            // takes its totals.
            if (done_.count(line.code) == 0) run(line.code);
            carryInto(k, line);
        }
        writeTotals(k, lines);
        path_.Leave(k);
        done_.insert(k);
    }

private:
    // What the walk needs of one line of a page.
    struct PageLine {
        int gyoNo = 0;
        int code = 0;
        bool counted = false;  // kinds 0-4 and 7
        double mSu = 0, gSu = 0, kake = 0;
        double mKake4 = 0, mKake5 = 0;
        bool current = false;  // fBuKin/fBuGen already equal fMKake4/fMKake5
    };

    std::vector<PageLine> readPage(int k) {
        db::Table& mei = tables_.TblMei;
        std::vector<PageLine> lines;
        mei.SetRange({misNo_, k}, {misNo_, k});
        for (; !mei.Eof(); mei.Next()) {
            PageLine l;
            l.gyoNo = Int(mei, "fGyoNo");
            l.code = LineCode(Fld(mei, "fHinCD"));
            l.counted = CountsInTotals(Int(mei, "fGyoKu"));
            l.mSu = Num(mei, "fMSu");
            l.gSu = Num(mei, "fGSu");
            l.kake = Num(mei, "fKake");
            l.mKake4 = Num(mei, "fMKake4");
            l.mKake5 = Num(mei, "fMKake5");
            // A line counts as current only when all four fields are filled and fBuKin/fBuGen
            // equal fMKake4/fMKake5. Otherwise carryInto rewrites it even when the products did
            // not change.
            l.current = !Fld(mei, "fMKake4").IsNull() && !Fld(mei, "fMKake5").IsNull() &&
                        !Fld(mei, "fBuKin").IsNull() && !Fld(mei, "fBuGen").IsNull() &&
                        Num(mei, "fBuKin") == l.mKake4 && Num(mei, "fBuGen") == l.mKake5;
            lines.push_back(l);
        }
        return lines;
    }

    // The call line takes the called item's totals times its quantities;
    // it is rewritten only when that changes something.
    void carryInto(int k, PageLine& line) {
        db::Table& kbn = tables_.TblKbn;
        if (!kbn.Locate(kKeyItem, {misNo_, line.code})) return;
        // Example: mSu 2 and an item fTKakeF1 of 3.5 give fMKake4 7.
        const double mKake4 = line.mSu * Num(kbn, "fTKakeF1");
        const double mKake5 = line.gSu * Num(kbn, "fTKakeF2");
        if (line.current && line.mKake4 == mKake4 && line.mKake5 == mKake5) return;
        // The in-memory line takes the new products before the record is found, so writeTotals
        // sums them even if FindKey fails.
        line.mKake4 = mKake4;
        line.mKake5 = mKake5;
        db::Table& mei = tables_.TblMei;
        // The range left by readPage or by a deeper page would limit FindKey, so it is lifted and
        // the line is found by its full primary key.
        mei.CancelRange();
        if (!mei.FindKey({misNo_, k, line.gyoNo})) return;
        store(mei, "fMKake4", mKake4);
        store(mei, "fMKake5", mKake5);
        if (carryToBuKin_) {
            store(mei, "fBuKin", mKake4);
            store(mei, "fBuGen", mKake5);
        }
        PostIfEditing(mei);
    }

    // Counted call lines add their carried products. Other counted lines add quantity times fKake:
    // mSu 3, gSu 2 and fKake 1.5 add 4.5 to the estimate and 3 to the cost.
    void writeTotals(int k, const std::vector<PageLine>& lines) {
        double estimate = 0;
        double cost = 0;
        for (const PageLine& l : lines) {
            if (!l.counted) continue;
            if (IsCallCode(l.code)) {
                estimate += l.mKake4;
                cost += l.mKake5;
            } else {
                estimate += l.mSu * l.kake;
                cost += l.gSu * l.kake;
            }
        }
        // The root page's totals go unrounded to the header's fBuKin2/fBuGen2. Item pages store
        // them rounded by Cur4 in fTKakeF1/fTKakeF2, which carryInto reads for the lines above.
        if (k < 1) {
            db::Table& ken = tables_.TblKen;
            if (!ken.Locate(kKey1, {misNo_})) return;
            store(ken, "fBuKin2", estimate);
            store(ken, "fBuGen2", cost);
            PostIfEditing(ken);
            return;
        }
        db::Table& kbn = tables_.TblKbn;
        if (!kbn.Locate(kKeyItem, {misNo_, k})) return;
        store(kbn, "fTKakeF1", Cur4(estimate));
        store(kbn, "fTKakeF2", Cur4(cost));
        PostIfEditing(kbn);
    }

    const EstimateTables& tables_;
    QString misNo_;
    bool carryToBuKin_;
    WalkGuard path_;
    std::set<int> done_;
};

}  // namespace

// Walks only the subtree under kouNo. TblMei and TblKbn are closed on exit, while TblKen stays
// open and is left on the estimate's header row.
void BuKakeKeiSet(const EstimateTables& tables, const QString& misNo, int kouNo, bool carryToBuKin) {
    db::Database::Transaction transaction(tables.database());
    CloseOnExit closer{&tables.TblMei, &tables.TblKbn};
    if (!tables.TblKen.Active()) tables.TblKen.Open();
    ReopenOnIndex(tables.TblMei, "");
    ReopenOnIndex(tables.TblKbn, "");
    LabourWalk(tables, misNo, carryToBuKin).run(kouNo);
    tables.TblKen.Locate(kKey1, {misNo});
    transaction.Commit();
}

void SetBukakeGoukei(const EstimateTables& tables, const QString& misNo) {
    db::Database::Transaction transaction(tables.database());
    db::Table& mei = tables.TblMei;
    CloseOnExit closer{&mei};
    ReopenOnIndex(mei, "");
    mei.SetRange({misNo}, {misNo});
    for (; !mei.Eof(); mei.Next()) {
        const int kind = Int(mei, "fGyoKu");
        // The call-line flag is raised only for kinds that carry labour and whose fHinCD is a call
        // code.
        const auto [buKin, buGen] = LineLabourQuantities(
            kind, CarriesLabour(kind) && IsCallCode(LineCode(Fld(mei, "fHinCD"))),
            [&mei](const char* field) { return Num(mei, field); });
        store(mei, "fBuKin", buKin);
        store(mei, "fBuGen", buGen);
        PostIfEditing(mei);
    }
    transaction.Commit();
}

// Subtotal lines hold the first and last line numbers of their span in fMSu/fGSu. The labour
// quantities of the counted lines in that span are summed as fixed-point integers and written back
// to the subtotal line.
void BukakeSyoukeiPageCalc(TFrmDbm& dbm, const QString& misNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& kbn = dbm.TblKbn;
    db::Table& mei = dbm.TblMei;
    db::Table& mei4 = dbm.TblMei4;
    CloseOnExit closer{&kbn, &mei, &mei4};
    ReopenOnIndex(kbn, "");
    // Without the root item row (misNo, 0) the routine returns before Commit, and no subtotal is
    // touched.
    if (!kbn.FindKey({misNo, 0})) return;
    ReopenOnIndex(mei, "");
    ReopenOnIndex(mei4, "MeiIX4");

    kbn.SetRange({misNo}, {misNo});
    for (; !kbn.Eof(); kbn.Next()) {
        const int k = Int(kbn, "fKouNo");
        mei4.SetRange({misNo, k, kKindSubtotal}, {misNo, k, kKindSubtotal});
        for (; !mei4.Eof(); mei4.Next()) {
            const int first = LineNumber(mei4, "fMSu");
            const int last = LineNumber(mei4, "fGSu");
            int64_t buKin = 0;
            int64_t buGen = 0;
            mei.SetRange({misNo, k, first}, {misNo, k, last});
            // The span is summed only when a line numbered exactly first exists; otherwise both
            // totals are stored as 0.
            if (!mei.Eof() && Int(mei, "fGyoNo") == first) {
                for (; !mei.Eof(); mei.Next()) {
                    if (!CountsInTotals(Int(mei, "fGyoKu"))) continue;
                    const db::Field& kin = Fld(mei, "fBuKin");
                    const db::Field& gen = Fld(mei, "fBuGen");
                    if (!kin.IsNull()) buKin += Cur(NumValue(kin));
                    if (!gen.IsNull()) buGen += Cur(NumValue(gen));
                }
            }
            store(mei4, "fBuKin", FromCur(buKin));
            store(mei4, "fBuGen", FromCur(buGen));
            PostIfEditing(mei4);
        }
    }
    transaction.Commit();
}

// Each item's call line is found on MeiIX2 by the item number as text. It takes the item's
// fTKakeF1, rounded by Cur4, as fKake. Items with no call line, such as the root page, are
// skipped.
void SetBukakeTanka(TFrmDbm& dbm, const QString& misNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& kbn = dbm.TblKbn;
    db::Table& mei = dbm.TblMei;
    CloseOnExit closer{&kbn};
    CloseOnIndexOnExit lineCloser(mei, QString());
    ReopenOnIndex(kbn, "");
    ReopenOnIndex(mei, "MeiIX2");
    kbn.SetRange({misNo}, {misNo});
    for (; !kbn.Eof(); kbn.Next()) {
        if (!mei.FindKey({misNo, QString::number(Int(kbn, "fKouNo"))})) continue;
        store(mei, "fKake", Cur4(Num(kbn, "fTKakeF1")));
        PostIfEditing(mei);
    }
    transaction.Commit();
}

}  // namespace nm
