// Full recalculation of an open estimate from its detail lines: every line's
// unit prices and amounts, every call line from the totals of the item it
// calls, the formula, subtotal and tax lines of every construction item, the
// totals of every item (M10KBN.DB) and of the estimate header
// (M10KENMEI.DB). The walk goes depth first through the call lines, so an
// item is complete before the line that calls it takes its totals; an item
// called from several lines is recalculated once.
//
// This is the only walk over the whole estimate (line entry keeps totals by
// differences, KouKinCalc). The editor runs it from its command 再計算, after
// opening or carrying over an estimate, after the calculation or tax
// settings of the estimate change, and after zero lines were deleted.
//
// The work is one transaction of the settings database: an error (an
// amount beyond the fixed-point range, a damaged item tree, a refused
// value) leaves every row as it was.
#pragma once

#include "app/calc/estimate_context.h"
#include "platform/db/table.h"

#include <QString>
#include <functional>

namespace nm {

class TFrmDbm;

// The choices of a recalculation (SaiKeisanMod's arguments).
struct RecalcOptions {
    // Tax processing to apply (fZSyori): 3 derives each net unit price from
    // its tax-inclusive price; any other value derives the tax-inclusive
    // price from the net one.
    int zSyori = 1;
    // The subtotal and tax line calculation also renames every tax line
    // "消 費 税 (<rate>%)" (after the tax rate changed).
    bool renameTaxLines = false;
    // Composite unit prices: 0 left as they are; 1-3 recomputed from the
    // composite formulas with master values (1), the master value or the
    // entered one where that is 0 (2), or the entered values (3).
    int fukuSW = 0;
};

// Keeps the per-line handlers of a line cursor (BeforePost, AfterPost: in the
// estimate window they re-total the item and write a backup copy after each
// posted line) detached while a bulk operation posts line after line, and
// puts them back when the scope ends, also after an exception.
class DetachedPostHandlers {
public:
    explicit DetachedPostHandlers(db::Table* lines);
    ~DetachedPostHandlers();
    DetachedPostHandlers(const DetachedPostHandlers&) = delete;
    DetachedPostHandlers& operator=(const DetachedPostHandlers&) = delete;

private:
    db::Table* lines_;
    std::function<void(db::Table&)> beforePost_;
    std::function<void(db::Table&)> afterPost_;
};

// The line cursor a bulk walk over an estimate's lines goes over: the
// caller's (the estimate window's line table, with its post handlers
// detached for the walk) or, for nullptr, one of its own. It is left open on
// the primary index without a range; a record the caller had in edit or
// insert state is posted first. A record left unposted by an exception is
// cancelled when the scope ends, so the caller's buffer holds no
// half-computed line.
class BulkLineCursor {
public:
    BulkLineCursor(TFrmDbm& dbm, db::Table* lines);
    ~BulkLineCursor();
    BulkLineCursor(const BulkLineCursor&) = delete;
    BulkLineCursor& operator=(const BulkLineCursor&) = delete;

    db::Table& get() { return table_; }

private:
    DetachedPostHandlers detached_;
    db::Table own_;
    db::Table& table_;
};

// Recalculates estimate misNo. The header values of ctx (tax rate and
// rounding, unit-price rounding, amount rounding, per-cent unit switch) are
// loaded from the header row first; ctx.gSyori and ctx.tanSyo are the
// program settings. `lines` is the line cursor the walk goes over, a table
// of dbm.DbIni: the estimate window passes its own line table, whose post
// handlers are detached meanwhile and whose range and index are lifted (the
// window shows its lines again afterwards); nullptr walks a cursor of its
// own. Nothing happens when the estimate has no header row.
// Raises KouTreeDamaged when an item calls itself or an item above it,
// nm::Error with kMsgCalcOverflow when an amount leaves the fixed-point range.
void RunFullRecalc(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo,
                   const RecalcOptions& options, db::Table* lines = nullptr);

// The header's tax processing fZSyori as a number (0 when the estimate has
// no header row or the field is empty).
int HeaderTaxProcessing(TFrmDbm& dbm, const QString& misNo);

}  // namespace nm
