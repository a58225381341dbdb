// Expanding a set item into its component lines; see set_expansion.h.
#include "app/sets/set_expansion.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_support.h"
#include "app/calc/lines/formula_lines.h"
#include "app/calc/totals/kou_totals.h"
#include "app/calc/lines/subtotal_lines.h"
#include "app/calc/lines/subtotal_ranges.h"
#include "app/data_module.h"
#include "common/rounding.h"

#include <utility>
#include <vector>

namespace nm {

const QString kMsgSetWithoutComponents =
    QStringLiteral("このｾｯﾄ品番には子品番が１件も登録されていません。");

namespace {


// One component row of a set: its component code, its multiplier fBai, and whether the component's
// own default quantity replaces the multiplier.
struct SetRow {
    int component = 0;
    double multiplier = 0;
    bool fromMaster = false;  // fKu1 1: the component's fHinSu1
};

// The range keeps only the rows of setCode. The rows come back in the table's index order, which
// is the order the components are laid out. A set with no rows gives an empty vector.
std::vector<SetRow> readSetRows(TFrmDbm& dbm, int setCode) {
    db::Table set(dbm.DbHin, QStringLiteral("M9HINSET.db"));
    set.Open();
    set.SetRange({setCode}, {setCode});
    std::vector<SetRow> rows;
    for (set.First(); !set.Eof(); set.Next()) {
        SetRow r;
        r.component = set.FieldByName(QStringLiteral("fHinCD")).AsInteger();
        r.multiplier = set.FieldByName(QStringLiteral("fBai")).AsFloat();
        r.fromMaster = set.FieldByName(QStringLiteral("fKu1")).AsInteger() == 1;
        rows.push_back(r);
    }
    return rows;
}

// Detaches the per-line posting work of the window's line table for the
// expansion and gives it back at the end, also after an error.
class DetachedLineHandlers {
public:
    // std::exchange takes each handler out and leaves it null, so posting the component lines runs
    // none of them. The destructor puts them back, also during stack unwinding. Copying is deleted
    // so the handlers can be restored only once.
    explicit DetachedLineHandlers(db::Table& t)
        : t_(t),
          afterPost_(std::exchange(t.AfterPost, nullptr)),
          afterInsert_(std::exchange(t.AfterInsert, nullptr)),
          afterCancel_(std::exchange(t.AfterCancel, nullptr)) {}
    ~DetachedLineHandlers() {
        t_.AfterPost = std::move(afterPost_);
        t_.AfterInsert = std::move(afterInsert_);
        t_.AfterCancel = std::move(afterCancel_);
    }
    DetachedLineHandlers(const DetachedLineHandlers&) = delete;
    DetachedLineHandlers& operator=(const DetachedLineHandlers&) = delete;

private:
    db::Table& t_;
    std::function<void(db::Table&)> afterPost_, afterInsert_, afterCancel_;
};

// Lines numbered from `from` on of item kouNo move down by n, the last one
// first so that no number is taken twice.
void shiftLines(TFrmDbm& dbm, const QString& misNo, int kouNo, int from, int n) {
    // A shift of zero or fewer lines changes nothing.
    if (n <= 0) return;
    db::Table& mei = dbm.TblMei;
    CloseOnIndexOnExit closer(mei, QString());
    ReopenOnIndex(mei, QString());
    mei.SetRange({misNo, kouNo}, {misNo, kouNo});
    // All the renumbering is committed together after the loop.
    db::Database::Transaction tr(dbm.DbIni);
    for (mei.Last(); !mei.Bof(); mei.Prior()) {
        const int gyoNo = Int(mei, "fGyoNo");
        if (gyoNo < from) break;
        mei.Edit();
        Fld(mei, "fGyoNo").SetAsInteger(gyoNo + n);
        mei.Post();
        // Posting a changed key may move the cursor: stand on the row again.
        mei.FindKey({misNo, kouNo, gyoNo + n});
    }
    tr.Commit();
}

}  // namespace

SetItemKind SetItemKindOf(TFrmDbm& dbm, int code) {
    db::Table hin(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
    hin.Open();
    // NotSet is returned when the code is missing from the master, or when its fSetFlg, trimmed,
    // is not "1".
    if (!hin.FindKey({code})) return SetItemKind::NotSet;
    if (hin.FieldByName(QStringLiteral("fSetFlg")).AsString().trimmed() != QStringLiteral("1"))
        return SetItemKind::NotSet;
    db::Table set(dbm.DbHin, QStringLiteral("M9HINSET.db"));
    set.Open();
    // Only the component row with number 1 is looked for. That row decides between Set and
    // EmptySet.
    return set.FindKey({code, 1}) ? SetItemKind::Set : SetItemKind::EmptySet;
}

SetRounding ReadSetRounding(TFrmDbm& dbm, db::Table& header) {
    db::Table& drv = calc::SettingsRow(dbm);
    auto setting = [&drv](const char* name, int fallback) {
        const db::Field& f = Fld(drv, name);
        // A null or blank field takes the fallback. For example, "  " gives the default, while "2"
        // gives 2.
        return f.IsNull() || f.AsString().trimmed().isEmpty() ? fallback : f.AsInteger();
    };
    SetRounding r;
    r.suHa = setting("fSuHa", 1);
    r.suSyo = setting("fSuSyo", 3);
    r.tanSyo = setting("fTanSyo", 1);
    r.hasu = TextSettingValue(Fld(header, "fHasu").AsString());
    return r;
}

int ExpandSetHin(TFrmDbm& dbm, EstimateContext& ctx, const SetExpansionTarget& target,
                 db::Table& lines, int setCode, double count, const SetRounding& rounding) {
    DetachedLineHandlers detached(lines);

    const std::vector<SetRow> rows = readSetRows(dbm, setCode);
    const int k = target.kouNo;
    int n = 0, p = 0, gyoNo = 0;
    if (lines.State() == db::DataSetState::Edit) {
        n = int(rows.size()) - 1;
        gyoNo = Int(lines, "fGyoNo");
        p = gyoNo + 1;
    } else {
        n = int(rows.size());
        p = target.insGyoNo;
        gyoNo = target.insGyoNo;
    }
    if (n > 0) {
        // The subtotal and tax ranges and the line numbers move by the same n from p, so the
        // ranges keep covering the same lines.
        SyouGyoNoAdd(dbm, target.misNo, k, p, n);
        shiftLines(dbm, target.misNo, k, p, n);
    }

    db::Table hin(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
    hin.Open();
    int last = 0;
    for (const SetRow& row : rows) {
        // A component missing from the master is skipped without taking a line number.
        if (!hin.FindKey({row.component})) continue;
        const double b = row.fromMaster ? Num(hin, "fHinSu1") : row.multiplier;
        // For example, count 2 with multiplier 1.5 gives a factor of 3.
        const double factor = count * b;
        // The first component fills the line already in edit or insert state. After each Post the
        // table is no longer editing, so later components append and set the key fields
        // themselves.
        if (!lines.Editing()) {
            lines.Append();
            Fld(lines, "fMisNo").SetAsString(target.misNo);
            Fld(lines, "fKouNo").SetAsInteger(k);
        }
        Fld(lines, "fGyoNo").SetAsInteger(gyoNo);
        // Assigning the code lets the table's validate handler fill the line from the master. That
        // is why fTani is read only after this.
        Fld(lines, "fHinCD").SetAsString(QString::number(row.component));
        // For a normal unit, the quantity is the factor rounded with the quantity settings: factor
        // 3 gives fMSu = fGSu = 3. For "式", the quantity is 1 and each price is multiplied
        // instead, for example fMTan 1000 × 3 = 3000, rounded with the header's rounding.
        if (Fld(lines, "fTani").AsString().trimmed() != kLumpUnit) {
            const double qty = HasuCalc(rounding.suHa, rounding.suSyo, Cur(factor));
            SetNum(lines, "fMSu", qty);
            SetNum(lines, "fGSu", qty);
        } else {
            SetNum(lines, "fMSu", 1);
            for (const char* price : {"fMTan", "fMGen"})
                SetNum(lines, price,
                       HasuCalc(rounding.hasu, rounding.tanSyo, Cur(Num(lines, price) * factor)));
        }
        lines.Post();
        last = gyoNo;
        ++gyoNo;
    }

    // The after-post handlers are detached, so the item's formula, subtotal and total
    // recalculation runs once here, after all component lines are in.
    KeiSikiPageCalc(dbm, ctx, target.misNo, k, 0, 0);
    SyoukeiPageCalc(dbm, ctx, target.misNo, k, 0, false);
    KouKinCalc(dbm, ctx, target.misNo, k);
    return last;
}

}  // namespace nm
