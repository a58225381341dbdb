// Deleting lines with estimate quantity or unit price 0; see zero_lines.h.
#include "app/calc/lines/zero_lines.h"

#include "app/calc/calc_support.h"
#include "app/calc/totals/full_recalc.h"
#include "app/data_module.h"
#include "platform/messages.h"

#include <set>
#include <vector>

namespace nm {

const QString kMsgDeleteLinesFailed = QStringLiteral("明細の削除に失敗しました。");

namespace {

// Kinds whose lines the command deletes: normal, composite, formula, price
// as text and payment lines.
bool deletableKind(int kind) {
    return (kind >= kKindNormal && kind <= kKindAutoFormula) || kind == kKindPriceText ||
           kind == kKindPayment;
}

bool isRangeLine(int kind) { return kind == kKindTax || kind == kKindSubtotal; }

// A subtotal or tax line of the item: its number and range as stored, and
// the range as the deletions leave it (in the numbering after the item is
// renumbered).
struct RangeLine {
    int gyoNo = 0;
    int first = 0;
    int last = 0;
    int newFirst = 0;
    int newLast = 0;
    bool emptied = false;

    // Line n (in the numbering from before the deletion) goes.
    void lineDeleted(int n) {
        if (n < first) {
            --newFirst;
            --newLast;
        } else if (n <= last) {
            --newLast;
        }
    }
};

// The recursive walk of one deletion (DeleteZeroSuMod).
class ZeroLineWalk {
public:
    ZeroLineWalk(const QString& misNo, bool delSu, bool delTan, db::Table& lines)
        : misNo_(misNo), delSu_(delSu), delTan_(delTan), mei_(lines) {}

    void run(int k) {
        if (done_.count(k)) return;  // a second call of the same item finds nothing more
        path_.Enter(k);
        std::vector<RangeLine> ranges = collectRanges(k);
        int deleted = deleteLines(k, ranges);
        deleted += applyRanges(k, ranges);
        if (deleted > 0) renumber(k);
        mei_.CancelRange();
        path_.Leave(k);
        done_.insert(k);
    }

private:
    void rangeItem(int k) { mei_.SetRange({misNo_, k}, {misNo_, k}); }

    std::vector<RangeLine> collectRanges(int k) {
        std::vector<RangeLine> ranges;
        rangeItem(k);
        for (; !mei_.Eof(); mei_.Next()) {
            if (!isRangeLine(Int(mei_, "fGyoKu"))) continue;
            RangeLine r;
            r.gyoNo = Int(mei_, "fGyoNo");
            r.first = r.newFirst = LineNumber(mei_, "fMSu");
            r.last = r.newLast = LineNumber(mei_, "fGSu");
            ranges.push_back(r);
        }
        return ranges;
    }

    bool isZero(db::Table& line) {
        return (delSu_ && Num(line, "fMSu") == 0) || (delTan_ && Num(line, "fMTan") == 0);
    }

    // Steps through the item's lines as they stood at the start, deleting
    // the zero lines and descending into the items that call lines reach.
    // Returns the number of lines deleted.
    int deleteLines(int k, std::vector<RangeLine>& ranges) {
        rangeItem(k);
        const int count = mei_.RecordCount();
        int deleted = 0;
        for (int visited = 0; visited < count && !mei_.Eof(); ++visited) {
            const int code = LineCode(Fld(mei_, "fHinCD"));
            const int gyoNo = Int(mei_, "fGyoNo");
            if (IsCallCode(code)) {
                run(code);
                rangeItem(k);
                if (!mei_.FindKey({misNo_, k, gyoNo})) {
                    showError(kMsgDeleteLinesFailed);
                    throw Abort();
                }
                mei_.Next();
                continue;
            }
            if (deletableKind(Int(mei_, "fGyoKu")) && isZero(mei_)) {
                for (RangeLine& r : ranges) r.lineDeleted(gyoNo);
                mei_.Delete();  // the next line becomes current
                ++deleted;
                continue;
            }
            mei_.Next();
        }
        return deleted;
    }

    // Writes the ranges as the deletions left them; a subtotal or tax line
    // whose range became empty goes, and the ranges around it follow its
    // deletion like that of any other line. Returns the lines deleted.
    int applyRanges(int k, std::vector<RangeLine>& ranges) {
        for (bool more = true; more;) {
            more = false;
            for (RangeLine& r : ranges) {
                // A range that held no line before (a subtotal entered on the
                // first line) is left alone: only the deletion empties one.
                if (r.emptied || r.last < r.first || r.newLast >= r.newFirst) continue;
                r.emptied = more = true;
                for (RangeLine& other : ranges)
                    if (&other != &r) other.lineDeleted(r.gyoNo);
            }
        }
        int deleted = 0;
        rangeItem(k);
        for (const RangeLine& r : ranges) {
            if (!mei_.FindKey({misNo_, k, r.gyoNo})) continue;
            if (r.emptied) {
                mei_.Delete();
                ++deleted;
                continue;
            }
            mei_.Edit();
            Fld(mei_, "fMSu").SetAsString(QString::number(r.newFirst));
            Fld(mei_, "fGSu").SetAsString(QString::number(r.newLast));
            mei_.Post();
        }
        return deleted;
    }

    // Numbers the item's lines 1, 2, 3 ... in key order. Each new number is
    // at most the old one, so going up the item never meets a taken key.
    void renumber(int k) {
        std::vector<int> numbers;
        rangeItem(k);
        for (; !mei_.Eof(); mei_.Next()) numbers.push_back(Int(mei_, "fGyoNo"));
        for (size_t i = 0; i < numbers.size(); ++i) {
            const int wanted = static_cast<int>(i) + 1;
            if (numbers[i] == wanted || !mei_.FindKey({misNo_, k, numbers[i]})) continue;
            mei_.Edit();
            Fld(mei_, "fGyoNo").SetAsInteger(wanted);
            mei_.Post();
        }
    }

    const QString& misNo_;
    bool delSu_;
    bool delTan_;
    db::Table& mei_;
    WalkGuard path_;
    std::set<int> done_;
};

}  // namespace

void DeleteZeroSuMod(TFrmDbm& dbm, const QString& misNo, int kouNo, bool delSu, bool delTan,
                     db::Table* lines) {
    db::Database::Transaction transaction(dbm.DbIni);
    BulkLineCursor cursor(dbm, lines);
    ZeroLineWalk(misNo, delSu, delTan, cursor.get()).run(kouNo);
    transaction.Commit();
}

bool DeleteZeroLinesAndRecalc(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int kouNo,
                              bool delSu, bool delTan, db::Table* lines,
                              const std::function<void()>& beforeChange) {
    db::Database::Transaction transaction(dbm.DbIni);
    {
        BulkLineCursor cursor(dbm, lines);
        db::Table& mei = cursor.get();
        mei.SetRange({misNo, kouNo}, {misNo, kouNo});
        if (mei.Eof()) return false;
    }
    if (beforeChange) beforeChange();
    DeleteZeroSuMod(dbm, misNo, kouNo, delSu, delTan, lines);
    RecalcOptions options;
    options.zSyori = HeaderTaxProcessing(dbm, misNo);
    RunFullRecalc(dbm, ctx, misNo, options, lines);
    transaction.Commit();
    return true;
}

}  // namespace nm
