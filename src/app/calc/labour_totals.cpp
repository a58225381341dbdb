// Labour-quantity totals of estimates from older files; see labour_totals.h.
#include "app/calc/labour_totals.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"

#include <set>
#include <vector>

namespace nm {

namespace {

const QString kKey1 = QStringLiteral("fMisNo");
const QString kKeyItem = QStringLiteral("fMisNo;fKouNo");

// Stores the value when the field does not hold it yet; true when it did
// not (the caller then posts).
bool store(db::Table& t, const char* name, double value) {
    db::Field& f = t.FieldByName(QString::fromLatin1(name));
    // A null field is always written, so a null total takes the value even when that is 0.
    if (!f.IsNull() && NumValue(f) == value) return false;
    // Edit is entered only from Browse, so several stores on one row share one edit and the single
    // post of postIfEditing.
    if (t.State() == db::DataSetState::Browse) t.Edit();
    f.SetAsFloat(value);
    return true;
}

// Posts when `store` changed something.
void postIfEditing(db::Table& t) {
    if (t.State() != db::DataSetState::Browse) t.Post();
}

bool labourKind(int kind) { return (kind >= 0 && kind < kKindTax) || kind == kKindPriceText; }

// The recursive walk of BuKakeKeiSet over one estimate.
class LabourWalk {
public:
    LabourWalk(TFrmDbm& dbm, const QString& misNo) : dbm_(dbm), misNo_(misNo) {}

    void run(int k) {
        path_.Enter(k);
        db::Table& mei = dbm_.TblMei;
        // The call lines are listed first because the recursive runs below reuse TblMei and move
        // its range and cursor.
        const std::vector<int> calls = callLines(k);
        for (int gyoNo : calls) {
            // Each pass seeks its own line, since the previous pass's run or carryInto left the
            // cursor elsewhere.
            mei.SetRange({misNo_, k}, {misNo_, k});
            mei.FindKey({misNo_, k, gyoNo});
            const int code = LineCode(mei.FieldByName("fHinCD"));
            // An item already finished is not walked again, but its totals are still carried into
            // this calling line.
            if (done_.count(code) == 0) run(code);
            // run(code) left TblMei ranged on another item, so the line is sought again before its
            // totals are carried in.
            mei.SetRange({misNo_, k}, {misNo_, k});
            mei.FindKey({misNo_, k, gyoNo});
            carryInto(mei, code);
        }
        writeTotals(k, sums(k));
        path_.Leave(k);
        // done_ is filled only after the item's own totals are written, so later callers read
        // final values.
        done_.insert(k);
    }

private:
    // Line numbers of the item's call lines, in line order.
    std::vector<int> callLines(int k) {
        db::Table& mei = dbm_.TblMei;
        std::vector<int> found;
        mei.SetRange({misNo_, k}, {misNo_, k});
        for (; !mei.Eof(); mei.Next())
            if (IsCallCode(LineCode(mei.FieldByName("fHinCD")))) found.push_back(Int(mei, "fGyoNo"));
        return found;
    }

    // The call line under the cursor takes the called item's totals times
    // its quantities.
    void carryInto(db::Table& line, int code) {
        db::Table& kbn = dbm_.TblKbn;
        // A called item with no row leaves the calling line unchanged.
        if (!kbn.Locate(kKeyItem, {misNo_, code})) return;
        // Example: fMSu 2 and the item's fTKakeF1 1.5 give fMKake4 = fBuKin = 3; the cost side
        // uses fGSu and fTKakeF2 the same way.
        const double mKake4 = Num(line, "fMSu") * Num(kbn, "fTKakeF1");
        const double mKake5 = Num(line, "fGSu") * Num(kbn, "fTKakeF2");
        store(line, "fMKake4", mKake4);
        store(line, "fMKake5", mKake5);
        store(line, "fBuKin", mKake4);
        store(line, "fBuGen", mKake5);
        postIfEditing(line);
    }

    struct Sums {
        double estimate = 0;
        double cost = 0;
    };

    Sums sums(int k) {
        db::Table& mei = dbm_.TblMei;
        Sums s;
        mei.SetRange({misNo_, k}, {misNo_, k});
        // Only lines CountsInTotals accepts add: a call line its carried values, any other its
        // quantities times fKake (fMSu 4, fGSu 3, fKake 0.5 add 2 and 1.5).
        for (; !mei.Eof(); mei.Next()) {
            if (!CountsInTotals(Int(mei, "fGyoKu"))) continue;
            if (IsCallCode(LineCode(mei.FieldByName("fHinCD")))) {
                s.estimate += Num(mei, "fMKake4");
                s.cost += Num(mei, "fMKake5");
            } else {
                const double kake = Num(mei, "fKake");
                s.estimate += Num(mei, "fMSu") * kake;
                s.cost += Num(mei, "fGSu") * kake;
            }
        }
        return s;
    }

    void writeTotals(int k, const Sums& s) {
        // Item 0 and below total into the header's fBuKin2 and fBuGen2 as summed; other items get
        // their sums through Cur4 in fTKakeF1 and fTKakeF2.
        if (k < 1) {
            db::Table& ken = dbm_.TblKen;
            if (!ken.Locate(kKey1, {misNo_})) return;
            store(ken, "fBuKin2", s.estimate);
            store(ken, "fBuGen2", s.cost);
            postIfEditing(ken);
            return;
        }
        db::Table& kbn = dbm_.TblKbn;
        if (!kbn.Locate(kKeyItem, {misNo_, k})) return;
        store(kbn, "fTKakeF1", Cur4(s.estimate));
        store(kbn, "fTKakeF2", Cur4(s.cost));
        postIfEditing(kbn);
    }

    TFrmDbm& dbm_;
    QString misNo_;
    WalkGuard path_;
    std::set<int> done_;
};

}  // namespace

void BuKakeKeiSet(TFrmDbm& dbm, const QString& misNo, int kouNo) {
    // The transaction is declared before the closer, so on leaving the tables close first; TblKen
    // is opened when needed but not closed.
    db::Database::Transaction transaction(dbm.DbIni);
    CloseOnExit closer{&dbm.TblMei, &dbm.TblKbn};
    if (!dbm.TblKen.Active()) dbm.TblKen.Open();
    ReopenOnIndex(dbm.TblMei, "");
    ReopenOnIndex(dbm.TblKbn, "");
    LabourWalk(dbm, misNo).run(kouNo);
    dbm.TblKen.Locate(kKey1, {misNo});
    transaction.Commit();
}

void SetBukakeGoukei(TFrmDbm& dbm, const QString& misNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& mei = dbm.TblMei;
    CloseOnExit closer{&mei};
    ReopenOnIndex(mei, "");
    mei.SetRange({misNo}, {misNo});
    for (; !mei.Eof(); mei.Next()) {
        double buKin = 0;
        double buGen = 0;
        if (labourKind(Int(mei, "fGyoKu"))) {
            if (IsCallCode(LineCode(mei.FieldByName("fHinCD")))) {
                buKin = Num(mei, "fMKake4");
                buGen = Num(mei, "fMKake5");
            } else {
                // Each factor and product passes through Cur4 here, while the call lines keep the
                // values carryInto stored.
                const double kake = Cur4(Num(mei, "fKake"));
                buKin = Cur4(Cur4(Num(mei, "fMSu")) * kake);
                buGen = Cur4(Cur4(Num(mei, "fGSu")) * kake);
            }
        }
        store(mei, "fBuKin", buKin);
        store(mei, "fBuGen", buGen);
        postIfEditing(mei);
    }
    transaction.Commit();
}

void BukakeSyoukeiPageCalc(TFrmDbm& dbm, const QString& misNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& kbn = dbm.TblKbn;
    db::Table& mei = dbm.TblMei;
    db::Table& mei4 = dbm.TblMei4;
    CloseOnExit closer{&kbn, &mei, &mei4};
    ReopenOnIndex(kbn, "");
    // Without the root item nothing is summed or committed.
    if (!kbn.FindKey({misNo, 0})) return;
    ReopenOnIndex(mei, "");
    // A second component on the line table, on MeiIX4, lists each item's subtotal lines while mei
    // ranges over the lines a subtotal covers.
    ReopenOnIndex(mei4, "MeiIX4");

    kbn.SetRange({misNo}, {misNo});
    for (; !kbn.Eof(); kbn.Next()) {
        const int k = Int(kbn, "fKouNo");
        mei4.SetRange({misNo, k, kKindSubtotal}, {misNo, k, kKindSubtotal});
        for (; !mei4.Eof(); mei4.Next()) {
            // A subtotal line keeps the first and last line numbers it covers in fMSu and fGSu.
            const int first = LineNumber(mei4, "fMSu");
            const int last = LineNumber(mei4, "fGSu");
            int64_t buKin = 0;
            int64_t buGen = 0;
            mei.SetRange({misNo, k, first}, {misNo, k, last});
            // The range is summed only when its first line exists; otherwise the subtotal gets 0.
            if (!mei.Eof() && Int(mei, "fGyoNo") == first) {
                for (; !mei.Eof(); mei.Next()) {
                    if (!CountsInTotals(Int(mei, "fGyoKu"))) continue;
                    const db::Field& kin = mei.FieldByName("fBuKin");
                    const db::Field& gen = mei.FieldByName("fBuGen");
                    // Sums run in the integer units of Cur and go back through FromCur, so adding
                    // many amounts gathers no floating-point drift.
                    if (!kin.IsNull()) buKin += Cur(NumValue(kin));
                    if (!gen.IsNull()) buGen += Cur(NumValue(gen));
                }
            }
            store(mei4, "fBuKin", FromCur(buKin));
            store(mei4, "fBuGen", FromCur(buGen));
            postIfEditing(mei4);
        }
    }
    transaction.Commit();
}

void SetBukakeTanka(TFrmDbm& dbm, const QString& misNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& kbn = dbm.TblKbn;
    db::Table& mei = dbm.TblMei;
    CloseOnExit closer{&kbn, &mei};
    ReopenOnIndex(kbn, "");
    ReopenOnIndex(mei, "MeiIX2");
    kbn.SetRange({misNo}, {misNo});
    for (; !kbn.Eof(); kbn.Next()) {
        // MeiIX2 is sought by the item number as text, item 12 as "12"; an item with no such line
        // is skipped.
        if (!mei.FindKey({misNo, QString::number(Int(kbn, "fKouNo"))})) continue;
        store(mei, "fKake", Cur4(Num(kbn, "fTKakeF1")));
        postIfEditing(mei);
    }
    mei.Close();
    mei.SetIndexName("");
    transaction.Commit();
}

}  // namespace nm
