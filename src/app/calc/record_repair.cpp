// Repair and completion of an estimate from an older file; see
// record_repair.h.
#include "app/calc/record_repair.h"

#include "app/calc/calc_support.h"
#include "app/calc/item_tree.h"
#include "app/calc/totals/labour_totals.h"
#include "app/data_module.h"

#include <array>
#include <set>
#include <vector>

namespace nm {

namespace {


// The parent of the items older versions detached from the tree, and the
// parent they get on opening.
constexpr int kDetachedParent = 999;
// ReattachDetachedItems writes this value into fOKouNo of every item that carries kDetachedParent.
constexpr int kReattachedParent = 1000;

// Item kinds from this code on are expenses, which carry no material.
constexpr int kFirstExpenseKind = 9900;

// The working totals of the repair: the amount block, the tax, and the
// labour quantities written to the fields that exclude composite lines (19,
// 20) and to the all-lines fields (21, 22). The repair does not tell
// composite lines apart, so both pairs get the same sums.
constexpr int kRepTax = 18;
// Positions 19-22 are filled only from fMSu and fGSu times fKake on plain lines and from the
// matching fields of call lines; position 19 and 21 always receive the same amounts, as do 20 and
// 22.
constexpr int kRepBuKin = 19;
constexpr int kRepBuGen = 20;
constexpr int kRepBuKinAll = 21;
constexpr int kRepBuGenAll = 22;
using RepairTotals = std::array<double, 23>;

// Where the repair's positions 18-22 live on an item and on a call line.
constexpr std::array<const char*, 5> kItemRepairFields = {"fTZei", "fTKake1", "fTKake2",
                                                          "fTKakeF1", "fTKakeF2"};
// Index i of both arrays matches repair position 18 + i, so a call line's fMKake1 holds the tax
// and fMKake4/fMKake5 the all-lines labour sums.
constexpr std::array<const char*, 5> kCallRepairFields = {"fMKake1", "fMasTan", "fMasGen",
                                                          "fMKake4", "fMKake5"};

// Sets the field to the value when it holds another one; the table is put
// into edit state only then.
void setIfDifferent(db::Table& t, const char* name, double value) {
    db::Field& f = Fld(t, name);
    // The comparison is exact: any difference is written, while an equal value leaves a table in
    // browse state so that no row is posted for nothing.
    if (NumValue(f) == value) return;
    // Edit is entered only from browse; if the table is already editing, this write joins the
    // pending changes.
    if (t.State() == db::DataSetState::Browse) t.Edit();
    f.SetAsFloat(value);
}

// Empty numeric fields of the current row := 0, except those named in
// `keep`; the row is edited only when it has one.
void zeroEmptyNumbers(db::Table& t, std::initializer_list<const char*> keep) {
    for (db::Field* f : t.Fields()) {
        // Non-numeric fields, and numeric ones that already hold a value, are skipped.
        if (!db::IsNumericType(f->DataType()) || !f->IsNull()) continue;
        bool kept = false;
        // Case-sensitive name match against every entry of keep.
        for (const char* name : keep) kept = kept || f->FieldName() == QLatin1String(name);
        if (kept) continue;
        if (t.State() == db::DataSetState::Browse) t.Edit();
        f->SetAsInteger(0);
    }
    // Ends the edit begun above, if there was one.
    PostIfEditing(t);
}

// The recursive walk of RecordChk over one estimate.
class RepairWalk {
public:
    RepairWalk(const EstimateTables& tables, const EstimateContext& ctx, const QString& misNo)
        : tables_(tables), ctx_(ctx), misNo_(misNo), calls_(tables.database(), tables.TblMei.TableName()) {
        // A second cursor over the line table: repairItem finds the call line of item k by code
        // here while tables_.TblMei stays ranged on the item whose lines are being summed.
        calls_.SetIndexName("MeiIX2");
        calls_.Open();
    }

    void run(int k) {
        // Entering k on the path guard is what refuses a tree in which k calls itself or an item
        // above it.
        path_.Enter(k);
        // Lines are summed first, so every called item below k is repaired before k's own totals
        // are written.
        const RepairTotals t = sumLines(k);
        if (k != 0)
            repairItem(k, t);
        else
            repairHeader(t);
        path_.Leave(k);
        // Marking k done makes a later call line to it reuse its stored fields instead of walking
        // it again.
        done_.insert(k);
    }

private:
    RepairTotals sumLines(int k) {
        db::Table& mei = tables_.TblMei;
        RepairTotals t{};
        // Ranges the shared line table on item k; a nested run re-ranges it, so the range is set
        // again after each call.
        mei.SetRange({misNo_, k}, {misNo_, k});
        for (; !mei.Eof(); mei.Next()) {
            const int code = LineCode(Fld(mei, "fHinCD"));
            if (!IsCallCode(code)) {
                dropExpenseMaterial(mei);
                const double kake = Num(mei, "fKake");
                // For example fMSu 2 and fKake 1.5 add 3 to positions 19 and 21.
                t[kRepBuKin] += Num(mei, "fMSu") * kake;
                t[kRepBuGen] += Num(mei, "fGSu") * kake;
                t[kRepBuKinAll] += Num(mei, "fMSu") * kake;
                t[kRepBuGenAll] += Num(mei, "fGSu") * kake;
            } else {
                if (done_.count(code) == 0) {
                    // The row number is saved because the recursive run moves the cursor to
                    // another item's lines.
                    const int gyoNo = Int(mei, "fGyoNo");
                    run(code);
                    mei.SetRange({misNo_, k}, {misNo_, k});
                    // Puts the cursor back on the call line so that Next continues after it.
                    mei.FindKey({misNo_, k, gyoNo});
                }
                // On a first visit these are the values the called item's repairItem has just
                // written, already scaled by this line's quantities.
                for (int i = 0; i < 5; ++i) t[kRepTax + i] += Num(mei, kCallRepairFields[i]);
            }
            const int kind = Int(mei, "fGyoKu");
            if (CountsInSubtotal(kind))
                for (int i = 0; i < kBlockSize; ++i) t[i] += Num(mei, kLineBlockFields[i]);
            // A tax line's fKin adds to the tax position.
            if (kind == kKindTax) t[kRepTax] += Num(mei, "fKin");
        }
        return t;
    }

    void dropExpenseMaterial(db::Table& line) {
        // Lines with fHinsyu below 9900, or with no material amount, stay unedited.
        if (Int(line, "fHinsyu") < kFirstExpenseKind || Num(line, "fZai") == 0) return;
        // Posting here, before sumLines reads the block fields, makes the zeroed material the
        // value that is summed.
        line.Edit();
        SetNum(line, "fZai", 0);
        SetNum(line, "fZGen", 0);
        line.Post();
    }

    // t is taken by value: the item row gets the unscaled sums, the call line a scaled copy.
    void repairItem(int k, RepairTotals t) {
        db::Table& kbn = tables_.TblKbn;
        // An item without a row gets neither its totals nor its call line written.
        if (!kbn.Locate(kKeyItem, {misNo_, k})) return;
        for (int i = 0; i < kBlockSize; ++i) setIfDifferent(kbn, kItemBlockFields[i], t[i]);
        for (int i = 0; i < 5; ++i) setIfDifferent(kbn, kItemRepairFields[i], t[kRepTax + i]);
        PostIfEditing(kbn);

        // The call line is looked up by the item number as text; when no line calls k, only the
        // item row is updated.
        if (!calls_.FindKey({misNo_, QString::number(k)})) return;
        setIfDifferent(calls_, "fMTan", Num(kbn, "fTKin"));
        setIfDifferent(calls_, "fMGen", Num(kbn, "fTGen"));
        const double q = Num(calls_, "fMSu");
        const double g = Num(calls_, "fGSu");
        // Even positions scale by fMSu, odd ones by fGSu, each rounded by ctx_.kinHa; with q 2, g
        // 3, t[0] 100 and t[1] 80, t[0] becomes RoundWhole(kinHa, 200) and t[1] RoundWhole(kinHa,
        // 240).
        for (int i = 0; i < kBlockSize; i += 2) {
            t[i] = RoundWhole(ctx_.kinHa, q * t[i]);
            t[i + 1] = RoundWhole(ctx_.kinHa, g * t[i + 1]);
        }
        t[kRepTax] = RoundWhole(ctx_.kinHa, q * t[kRepTax]);
        // Labour quantities are scaled but not rounded.
        t[kRepBuKin] *= q;
        t[kRepBuGen] *= g;
        t[kRepBuKinAll] *= q;
        t[kRepBuGenAll] *= g;
        for (int i = 0; i < kBlockSize; ++i) setIfDifferent(calls_, kLineBlockFields[i], t[i]);
        for (int i = 0; i < 5; ++i) setIfDifferent(calls_, kCallRepairFields[i], t[kRepTax + i]);
        PostIfEditing(calls_);
    }

    void repairHeader(const RepairTotals& t) {
        db::Table& ken = tables_.TblKen;
        if (!ken.Locate(kKey1, {misNo_})) return;
        // Edit is entered unconditionally, so the header row is posted even when every value
        // matches.
        ken.Edit();
        for (int i = 0; i < kBlockSize; ++i) setIfDifferent(ken, kHeaderBlockFields[i], t[i]);
        setIfDifferent(ken, "fZei", t[kRepTax]);
        setIfDifferent(ken, "fBuKin", t[kRepBuKin]);
        setIfDifferent(ken, "fBuGen", t[kRepBuGen]);
        SetNum(ken, "fBuKin2", t[kRepBuKinAll]);
        SetNum(ken, "fBuGen2", t[kRepBuGenAll]);
        ken.Post();
    }

    const EstimateTables& tables_;
    const EstimateContext& ctx_;
    QString misNo_;
    db::Table calls_;  // call lines by code (index MeiIX2)
    WalkGuard path_;
    std::set<int> done_;
};

}  // namespace

void SetKingakuHasu(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo) {
    db::Table& ken = dbm.TblKen;
    // The header table is left open afterwards.
    if (!ken.Active()) ken.Open();
    if (ken.Locate(kKey1, {misNo})) {
        ctx.kinHa = Int(ken, "fKinHa");
        ctx.taniPer = Int(ken, "fTaniPer");
    } else {
        ctx.kinHa = ctx.gKinHa;
        ctx.taniPer = ctx.gTaniPer;
    }
}

void RecordChk(const EstimateTables& tables, const EstimateContext& ctx, const QString& misNo, int kouNo) {
    db::Database::Transaction transaction(tables.database());
    CloseOnExit closer{&tables.TblMei, &tables.TblKbn};
    if (!tables.TblKen.Active()) tables.TblKen.Open();
    // The empty index name selects the primary index, whose (misNo, kouNo, gyoNo) keys the walk's
    // SetRange and FindKey calls use.
    ReopenOnIndex(tables.TblMei, "");
    ReopenOnIndex(tables.TblKbn, "");
    RepairWalk(tables, ctx, misNo).run(kouNo);
    // Leaves the header cursor on the estimate's row.
    tables.TblKen.Locate(kKey1, {misNo});
    transaction.Commit();
}

void AddRootItem(const EstimateTables& tables, const QString& misNo) {
    db::Table& kbn = tables.TblKbn;
    ReopenOnIndex(kbn, {});
    // A root item that already exists is left as it is, so repeated calls append only one.
    if (kbn.FindKey({misNo, 0})) return;
    kbn.Append();
    Fld(kbn, "fMisNo").SetAsString(misNo);
    Fld(kbn, "fKouNo").SetAsInteger(0);
    Fld(kbn, "fFLG").SetAsInteger(1);
    Fld(kbn, "fOKouNo").SetAsInteger(0);
    // Numeric fields still empty after the four set above become 0 before the post.
    for (db::Field* f : kbn.Fields())
        if (db::IsNumericType(f->DataType()) && f->IsNull()) f->SetAsInteger(0);
    kbn.Post();
}

void ReattachDetachedItems(const EstimateTables& tables, const QString& misNo) {
    db::Table& kbn = tables.TblKbn;
    std::vector<int> detached;
    ReopenOnIndex(kbn, {});
    kbn.SetRange({misNo}, {misNo});
    // Numbers are collected first, because the loop below moves and reopens kbn, which would break
    // this scan.
    for (; !kbn.Eof(); kbn.Next())
        if (Int(kbn, "fOKouNo") == kDetachedParent) detached.push_back(Int(kbn, "fKouNo"));
    kbn.CancelRange();
    for (int kouNo : detached) {
        if (kbn.FindKey({misNo, kouNo})) {
            kbn.Edit();
            Fld(kbn, "fOKouNo").SetAsInteger(kReattachedParent);
            kbn.Post();
        }
        // Runs even when the item row is not found by key.
        SetKouFlg(tables, misNo, kouNo, 0);
        // Reopened on the primary index before the next FindKey.
        ReopenOnIndex(kbn, {});
    }
    kbn.FindKey({misNo, 0});
}

void SetZeroToNewField(TFrmDbm& dbm, const QString& misNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& ken = dbm.TblKen;
    db::Table& kbn = dbm.TblKbn;
    if (!ken.Active()) ken.Open();
    if (ken.Locate(kKey1, {misNo})) zeroEmptyNumbers(ken, {"fPrtColor1", "fPrtColor2"});

    CloseOnExit closer{&kbn};
    ReopenOnIndex(kbn, "");
    // The range 0 to 32767 spans every item number that fits a 16-bit field.
    kbn.SetRange({misNo, 0}, {misNo, 32767});
    for (; !kbn.Eof(); kbn.Next()) zeroEmptyNumbers(kbn, {});
    transaction.Commit();
}

void RepairLoadedTotals(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int version) {
    db::Database::Transaction transaction(dbm.DbIni);
    // Version codes 100-109 only; a version 105 file runs all four blocks below, a version 600
    // file the last two.
    if (version >= 100 && version <= 109) {
        SetKingakuHasu(dbm, ctx, misNo);
        RecordChk(dbm, ctx, misNo, 0);
    }
    if (version < 500) BuKakeKeiSet(dbm, misNo, 0);
    if (version < 700) {
        db::Table& ken = dbm.TblKen;
        if (!ken.Active()) ken.Open();
        if (ken.Locate(kKey1, {misNo})) {
            ken.Edit();
            Fld(ken, "fKinHa").SetAsInteger(ctx.gKinHa);
            Fld(ken, "fTaniPer").SetAsInteger(ctx.gTaniPer);
            ken.Post();
            // ctx is kept in step with the header values just written.
            ctx.kinHa = ctx.gKinHa;
            ctx.taniPer = ctx.gTaniPer;
        }
        SetBukakeGoukei(dbm, misNo);
        BukakeSyoukeiPageCalc(dbm, misNo);
        SetZeroToNewField(dbm, misNo);
    }
    if (version < 703) SetBukakeTanka(dbm, misNo);
    transaction.Commit();
}

}  // namespace nm
