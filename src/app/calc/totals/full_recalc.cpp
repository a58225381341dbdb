// Full recalculation of an estimate; see full_recalc.h.
#include "app/calc/totals/full_recalc.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_support.h"
#include "app/calc/lines/formula_lines.h"
#include "app/calc/totals/kou_totals.h"
#include "app/calc/lines/line_amounts.h"
#include "app/calc/lines/page_lines.h"
#include "app/calc/lines/subtotal_lines.h"
#include "app/data_module.h"
#include "common/rounding.h"

#include <set>
#include <utility>

namespace nm {

namespace {


// The recursive walk of one recalculation (SaiKeisanMod).
class RecalcWalk {
public:
    RecalcWalk(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, const RecalcOptions& options,
               db::Table& lines, db::Table& header)
        : dbm_(dbm), ctx_(ctx), misNo_(misNo), options_(options), mei_(lines), ken_(header),
          kbn_(dbm.DbIni, dbm.TblKbn.TableName()), amounts_(dbm, ctx, misNo), formulas_(dbm, ctx, misNo) {
        kbn_.Open();
    }

    void run(int k) {
        if (done_.count(k)) return;  // complete already: its totals stand
        path_.Enter(k);
        // Every item walks the caller's cursor: the estimate window's line
        // table checks each value set on it (its fields' OnValidate), and
        // the lines of called items need that as much as the estimate's own.
        db::Table& lines = mei_;
        // The item's lines are kept as the walk posts them; the formula and
        // summing lines written afterwards are read back into them.
        PageLines page;
        recalcLines(k, lines, page);
        page.MarkCurrent(lines);
        KeiSikiPageCalc(dbm_, ctx_, misNo_, k, page, formulas_);
        // The estimate's own lines come last: the shared tables are left
        // as the formula lines of each item used to leave them.
        if (k == 0) formulas_.Finish();
        page.Refresh(lines, misNo_, k);
        SyoukeiPageCalc(dbm_, ctx_, misNo_, k, options_.renameTaxLines, page);
        page.Refresh(lines, misNo_, k);
        writeTotals(k, sumLines(page));
        path_.Leave(k);
        done_.insert(k);
    }

private:
    void recalcLines(int k, db::Table& lines, PageLines& page) {
        lines.SetRange({misNo_, k}, {misNo_, k});
        for (; !lines.Eof(); lines.Next()) {
            const int code = LineCode(Fld(lines, "fHinCD"));
            if (IsCallCode(code)) {
                const int gyoNo = Int(lines, "fGyoNo");
                run(code);
                // Only this item's own walk changes its lines; the guard has
                // refused a walk that comes back to it.
                lines.SetRange({misNo_, k}, {misNo_, k});
                if (!lines.FindKey({misNo_, k, gyoNo})) throw KouTreeDamaged();
                takeItemTotals(lines, code);
            }
            recalcLine(lines, code);
            lines.Post();
            page.Append(lines);
        }
    }

    // A call line takes the called item's totals as its unit values.
    void takeItemTotals(db::Table& line, int code) {
        if (!kbn_.FindKey({misNo_, code})) return;
        line.Edit();
        SetNum(line, "fMTan", Num(kbn_, "fTKin"));
        SetNum(line, "fMGen", Num(kbn_, "fTGen"));
        SetNum(line, "fSouTan", Num(kbn_, "fTSouKin"));
        SetNum(line, "fTeiTan", Num(kbn_, "fTTeiKin"));
        SetNum(line, "fKake", Num(kbn_, "fTKakeF1"));
    }

    void recalcLine(db::Table& line, int code) {
        line.Edit();
        const bool ordinary = !IsCallCode(code);
        if (ordinary) {
            for (const char* name : {"fSouTan", "fSouKin"})
                if (Fld(line, name).IsNull()) SetNum(line, name, 0);
        }
        const int kind = Int(line, "fGyoKu");
        if (kind != kKindNormal && kind != kKindComposite) return;

        if (kind == kKindComposite && ordinary && options_.fukuSW > 0)
            amounts_.FukuTanSet(line, options_.fukuSW - 1);
        // A line without a code (a blank line) keeps its empty prices.
        if (!calc::IsBlank(Fld(line, "fHinCD"))) {
            if (options_.zSyori == 3) {
                const double net = Num(line, "fSouTan") * 100 / (ctx_.zRitsu + 100);
                SetNum(line, "fMTan", HasuCalc(ctx_.zHasu, ctx_.tanSyo, Cur(net)));
            } else {
                SetNum(line, "fSouTan",
                       HasuCalcPer(ctx_.zHasu, ctx_.tanSyo, ctx_.zRitsu, Cur(Num(line, "fMTan"))));
            }
        }
        amounts_.MeiKinCalc(line);
        LineAmounts::BuKinCalc(line);
    }

    static TotalsVector sumLines(const PageLines& page) {
        TotalsVector sum{};
        for (const PageLine& line : page.lines()) AddLineTotals(line, sum);
        return sum;
    }

    void writeTotals(int k, const TotalsVector& t) {
        if (k == 0) {
            ken_.Edit();
            for (int i = 0; i < kBlockSize; ++i) SetNum(ken_, kHeaderBlockFields[i], t[i]);
            // A payment total typed by hand (fNyuKu not 0) stays as entered.
            const bool typedPayments = Int(ken_, "fNyuKu") != 0;
            for (int i = kTotZei; i < kTotalsSize; ++i)
                if (i != kTotNyukin || !typedPayments)
                    SetNum(ken_, kHeaderFurtherFields[i - kBlockSize], t[i]);
            ken_.Post();
            return;
        }
        if (!kbn_.FindKey({misNo_, k})) return;
        kbn_.Edit();
        for (int i = 0; i < kBlockSize; ++i) SetNum(kbn_, kItemBlockFields[i], t[i]);
        for (int i = kTotZei; i < kTotalsSize; ++i) SetNum(kbn_, kItemFurtherFields[i - kBlockSize], t[i]);
        kbn_.Post();
    }

    TFrmDbm& dbm_;
    EstimateContext& ctx_;
    const QString& misNo_;
    const RecalcOptions& options_;
    db::Table& mei_;
    db::Table& ken_;
    db::Table kbn_;
    LineAmounts amounts_;
    FormulaPass formulas_;
    WalkGuard path_;
    std::set<int> done_;
};

}  // namespace

DetachedPostHandlers::DetachedPostHandlers(db::Table* lines) : lines_(lines) {
    if (!lines_) return;
    beforePost_ = std::exchange(lines_->BeforePost, nullptr);
    afterPost_ = std::exchange(lines_->AfterPost, nullptr);
}

DetachedPostHandlers::~DetachedPostHandlers() {
    if (!lines_) return;
    lines_->BeforePost = std::move(beforePost_);
    lines_->AfterPost = std::move(afterPost_);
}

BulkLineCursor::BulkLineCursor(TFrmDbm& dbm, db::Table* lines)
    : detached_(lines), own_(dbm.DbIni, dbm.TblMei.TableName()), table_(lines ? *lines : own_) {
    if (!table_.Active()) table_.Open();
    if (table_.State() != db::DataSetState::Browse) table_.Post();
    table_.SetIndexName(QString());
    table_.CancelRange();
}

BulkLineCursor::~BulkLineCursor() {
    try {
        if (table_.Active() && table_.State() != db::DataSetState::Browse) table_.Cancel();
        table_.CancelRange();
    } catch (...) {
        // Cancelling touches no file; nothing can fail here.
    }
}

void RunFullRecalc(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo,
                   const RecalcOptions& options, db::Table* lines) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table header(dbm.DbIni, dbm.TblKen.TableName());
    header.Open();
    if (!header.Locate(kKey1, {misNo})) return;
    LoadHeaderValues(ctx, header);

    BulkLineCursor cursor(dbm, lines);
    // The formula and summing lines of every item go over dbm.TblMei4, kept
    // open from item to item and closed at the end, as each item's own
    // calculation would leave it.
    CloseOnIndexOnExit closeKinds(dbm.TblMei4, QStringLiteral("MeiIX4"));
    RecalcWalk(dbm, ctx, misNo, options, cursor.get(), header).run(0);
    transaction.Commit();
}

int HeaderTaxProcessing(TFrmDbm& dbm, const QString& misNo) {
    db::Table header(dbm.DbIni, dbm.TblKen.TableName());
    header.Open();
    if (!header.Locate(kKey1, {misNo})) return 0;
    return TextSettingValue(header.FieldByName(QStringLiteral("fZSyori")).AsString());
}

}  // namespace nm
