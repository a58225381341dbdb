// The walk of the material summary: merges the lines that take part into
// summary rows and writes the rows, headings and totals of the grid.
//
// The lines come ordered by item kind, code, price, cost and name. Four
// levels nest, each ending when the next line differs: the major kind (the
// kind divided by 100), the group kind (the kind, or the major kind in the
// major-kind mode), the summary row (lines merged into one row) and the line.
// The major kind 99 (kinds 9900-9999) holds the expenses, which are summed
// per expense category instead of per kind.
#include "app/summary/expense_category.h"
#include "app/summary/summary_format.h"
#include "app/summary/summary_lines.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "common/rounding.h"

#include <map>

namespace nm {

namespace {

using namespace summary_col;

constexpr int kExpenseMajor = 99;
// Used as the category after the last line, so the final run of expense rows closes its category
// subtotal, as long as that category is not 9.
constexpr int kEndCategory = 9;  // the category after the last line

const QString kKindTotal = QStringLiteral("小　分　類  計");
const QString kMajorTotal = QStringLiteral("品  種  小  計");
const QString kMaterialTotal = QStringLiteral("材　料　費　小　計");
const QString kExpenseTotal = QStringLiteral("経　費　合　計");
const QString kGrandTotal = QStringLiteral("合　  　    計");

// The four running totals kept per row, per kind, per major kind, per expense category and
// overall.
struct Sums {
    double kin = 0;    // amount
    double gen = 0;    // cost amount
    double kousu = 0;  // man-hours
    double tei = 0;    // list-price amount
    void add(const Sums& o) {
        kin += o.kin;
        gen += o.gen;
        kousu += o.kousu;
        tei += o.tei;
    }
};

// Unit price, amount, unit cost and cost amount of a line as it is summed.
struct LineValues {
    double price = 0;
    double amount = 0;
    double cost = 0;
    double costAmount = 0;
};

// One summary row while its lines are counted.
struct RowState {
    // Points into the caller's line vector, which must outlive the row; the row shows this line's
    // code, name, unit, master prices, part number and destination.
    const SummaryLine* first = nullptr;
    int group = 0;
    // Price and cost of the first line, as valuesOf gives them; joins compares against them and
    // finishRow multiplies by them.
    double price = 0;
    double cost = 0;
    bool lump = false;
    // Percent rows divide every amount and cost amount by 100.
    bool percent = false;
    double mSu = 0;
    double gSu = 0;
    int count = 0;
    Sums sums;
};

// The grid's number patterns, each parsed once.
QString qty(double v) {
    static const NumberFormat format(QStringLiteral("#,##0.###"));
    return format.Format(v);
}
QString whole(double v) {
    static const NumberFormat format(QStringLiteral("#,##0"));
    return format.Format(v);
}
QString hours(double v) {
    static const NumberFormat format(QStringLiteral("#,##0.0000"));
    return format.Format(v);
}
QString master(double v) {
    static const NumberFormat format(QStringLiteral("#,##0.#"));
    return format.Format(v);
}
// Profit as a percent of the amount, so kin 1000 and gen 800 give "20.0"; a zero amount gives
// "0.0" without dividing.
QString margin(double kin, double gen) {
    static const NumberFormat format(QStringLiteral("##0.0"));
    if (kin == 0) return QStringLiteral("0.0");
    return format.Format((kin - gen) / kin * 100);
}

class Walk {
public:
    Walk(const std::vector<SummaryLine>& lines, const EstimateContext& ctx,
         const SummaryRequest& request, TFrmDbm& dbm, SummaryGrid& grid,
         SummaryPrintLines& printLines)
        : lines_(lines), ctx_(ctx), cond_(request.conditions), mode_(request.mode), dbm_(dbm),
          grid_(grid), printLines_(printLines), categories_(ExpenseCategories::Read(dbm)) {}

    int Run();

private:
    int groupKind(const SummaryLine& l) const {
        // In major-kind mode, kind 1234 groups as 1200.
        return mode_ == kSummaryMajorKinds ? l.hinsyu / 100 * 100 : l.hinsyu;
    }
    double rounded(double v) const { return RoundWhole(ctx_.kinHa, v); }
    bool isLump(const SummaryLine& l) const {
        // A lump line has both quantities exactly 1 and unit 式 after its leading blanks are
        // trimmed.
        return l.mSu == 1 && l.gSu == 1 && TrimLeftBlanks(l.tani) == QStringLiteral("式");
    }
    bool isPercent(const SummaryLine& l) const {
        const QString unit = TrimBlanks(l.tani);
        // Counts only when the estimate's taniPer is 1, and accepts the half-width or the
        // full-width percent sign.
        return ctx_.taniPer == 1 && (unit == QStringLiteral("%") || unit == QStringLiteral("％"));
    }
    LineValues valuesOf(const SummaryLine& l) const;
    bool joins(const SummaryLine& l, const RowState& row) const;
    RowState startRow(const SummaryLine& l) const;
    void count(const SummaryLine& l, RowState& row, int gridRow);
    void finishRow(RowState& row) const;
    void writeRow(int r, const RowState& row);
    void heading(int r, int kind);
    void totals(int r, const Sums& sums);
    void totalRow(int r, const QString& label, const Sums& sums);
    static void putList(QStringList& list, int at, const Sums& sums);
    QString kindName(int kind);
    QString hatName(int code);

    const std::vector<SummaryLine>& lines_;
    const EstimateContext& ctx_;
    const SummaryConditions& cond_;
    const int mode_;
    TFrmDbm& dbm_;
    SummaryGrid& grid_;
    SummaryPrintLines& printLines_;
    const ExpenseCategories categories_;
    std::map<int, QString> kindNames_;
    std::map<int, QString> hatNames_;
};

LineValues Walk::valuesOf(const SummaryLine& l) const {
    // With Zai2FLG 1, a composite line counts at its master prices: mSu 3 and masTan 1200 give the
    // amount 3600 after rounding, and the cost quantity is gSu when gSyori is 1.
    if (l.gyoKu == kKindComposite && cond_.Zai2FLG == 1) {
        const double q = ctx_.gSyori == 1 ? l.gSu : l.mSu;
        return {l.masTan, rounded(l.mSu * l.masTan), l.masGen, rounded(q * l.masGen)};
    }
    return {l.mTan, l.kin, l.mGen, l.gen};
}

bool Walk::joins(const SummaryLine& l, const RowState& row) const {
    // A line joins the open row only with the same group kind and code text; a lump row takes only
    // lump lines, and any other row only lines of the same price and cost.
    if (groupKind(l) != row.group || l.hinCD != row.first->hinCD) return false;
    if (row.lump) {
        if (!isLump(l)) return false;
    } else {
        const LineValues v = valuesOf(l);
        if (v.price != row.price || v.cost != row.cost) return false;
    }
    // With ZaiMFlg 1, lines of a different name start a new row.
    if (cond_.ZaiMFlg == 1 && l.mei != row.first->mei) return false;
    // A line whose code is the nonzero ZaiCD1 never joins, so each such line gets a row of its
    // own.
    return !(cond_.ZaiCD1 != 0 && l.code == cond_.ZaiCD1);
}

RowState Walk::startRow(const SummaryLine& l) const {
    RowState row;
    row.first = &l;
    row.group = groupKind(l);
    const LineValues v = valuesOf(l);
    row.price = v.price;
    row.cost = v.cost;
    row.lump = isLump(l);
    row.percent = isPercent(l);
    return row;
}

void Walk::count(const SummaryLine& l, RowState& row, int gridRow) {
    const LineValues v = valuesOf(l);
    const double qM = l.chainMSu;
    const double qG = l.chainGSu;
    row.mSu += qM;
    row.gSu += qG;
    // When the chain quantities equal the line's own, the stored amounts are summed as they are;
    // otherwise they are recomputed, so chain 6 at price 150 gives 900, or 9 for a percent row.
    const bool unchanged = qM == l.mSu && qG == l.gSu;
    if (unchanged) {
        row.sums.kin += v.amount;
        row.sums.gen += v.costAmount;
    } else {
        row.sums.kin += rounded(row.percent ? qM * v.price / 100 : qM * v.price);
        double c = rounded((ctx_.gSyori == 1 ? qG : qM) * v.cost);
        if (row.percent) c = rounded(c / 100);
        row.sums.gen += c;
    }
    // Man-hours use the cost quantity when Zai1FLG is set, and each line's hours are rounded to 4
    // decimals before they are summed.
    const double hoursQty = cond_.Zai1FLG != 0 ? qG : qM;
    row.sums.kousu += HasuCalc(kHasuRound, 4, Cur(hoursQty * l.kake));
    row.sums.tei += l.teiKin;
    ++row.count;
    // Each counted line gets one print line, tagged with the grid row current while it is counted.
    printLines_.Append(l, gridRow);
}

// A row of several lines (not a lump) takes its amounts from the summed
// quantities; a one-line row and a lump row keep the summed amounts.
void Walk::finishRow(RowState& row) const {
    // Several lines are priced once from their summed quantity, so lines of 2 and 3 at price 100
    // give 500, with no per-line rounding.
    if (row.count <= 1 || row.lump) return;
    row.sums.kin = rounded(row.percent ? row.mSu * row.price / 100 : row.mSu * row.price);
    double c = rounded((ctx_.gSyori == 1 ? row.gSu : row.mSu) * row.cost);
    if (row.percent) c = rounded(c / 100);
    row.sums.gen = c;
}

void Walk::writeRow(int r, const RowState& row) {
    const SummaryLine& f = *row.first;
    grid_.SetCell(kCode, r, f.hinCD);
    grid_.SetCell(kName, r, f.mei);
    // A lump row shows quantity 1, and its price and cost columns show the summed amounts.
    grid_.SetCell(kEstQty, r, qty(row.lump ? 1 : row.mSu));
    grid_.SetCell(kCostQty, r, qty(row.lump ? 1 : row.gSu));
    grid_.SetCell(kUnit, r, f.tani);
    grid_.SetCell(kPrice, r, qty(row.lump ? row.sums.kin : row.price));
    grid_.SetCell(kCost, r, qty(row.lump ? row.sums.gen : row.cost));
    totals(r, row.sums);
    grid_.SetCell(kMasterPrice, r, master(f.masTan));
    grid_.SetCell(kMasterCost, r, master(f.masGen));
    grid_.SetCell(kPartNo, r, f.hinban);
    grid_.SetCell(kExtCode1, r, f.expCD1);
    grid_.SetCell(kExtCode2, r, f.expCD2);
    grid_.SetCell(kListPrice, r, master(f.teiTan));
    // The destination columns stay empty for destination 0.
    if (f.hatCD != 0) {
        grid_.SetCell(kHatCode, r, QString::number(f.hatCD));
        grid_.SetCell(kHatName, r, hatName(f.hatCD));
    }
    grid_.SetCell(kKind, r, QString::number(f.hinsyu));
}

void Walk::heading(int r, int kind) {
    grid_.SetCell(kCode, r, QString::number(kind));
    grid_.SetCell(kName, r, kindName(kind));
}

// The computed columns that summary rows and total rows share.
void Walk::totals(int r, const Sums& s) {
    grid_.SetCell(kAmount, r, whole(s.kin));
    grid_.SetCell(kCostAmount, r, whole(s.gen));
    grid_.SetCell(kProfit, r, whole(s.kin - s.gen));
    grid_.SetCell(kMargin, r, margin(s.kin, s.gen));
    grid_.SetCell(kManHours, r, hours(s.kousu));
    grid_.SetCell(kListAmount, r, whole(s.tei));
}

void Walk::totalRow(int r, const QString& label, const Sums& sums) {
    grid_.SetCell(kName, r, label);
    totals(r, sums);
}

void Walk::putList(QStringList& list, int at, const Sums& s) {
    while (list.size() < at + 3) list.append(QString());
    list[at] = PlainNumberText(s.kin);
    list[at + 1] = PlainNumberText(s.gen);
    list[at + 2] = PlainNumberText(s.kin - s.gen);
}

QString Walk::kindName(int kind) {
    // Misses are cached too, stored as an empty name, so each kind is looked up at most once per
    // walk.
    auto it = kindNames_.find(kind);
    if (it != kindNames_.end()) return it->second;
    db::Table& kinds = dbm_.TblHsy;
    // Opens the shared kind table if it is closed; Locate moves that table's cursor.
    if (!kinds.Active()) kinds.Open();
    const QString name = kinds.Locate(QStringLiteral("fCD"), {kind}) ? kinds.FieldByName("fMei").AsString()
                                                                      : QString();
    return kindNames_[kind] = name;
}

QString Walk::hatName(int code) {
    auto it = hatNames_.find(code);
    if (it != hatNames_.end()) return it->second;
    db::Table& hat = dbm_.TblHat;
    if (!hat.Active()) hat.Open();
    const QString name = hat.Locate(QStringLiteral("fCD"), {code}) ? hat.FieldByName("fMei").AsString()
                                                                   : QString();
    return hatNames_[code] = name;
}

int Walk::Run() {
    const size_t n = lines_.size();
    size_t i = 0;
    // The next grid row to write; writing starts at row 1.
    int q = 1;
    Sums grand;
    Sums expense;
    int lastMajor = 0;
    while (i < n) {
        // Major kind.
        const int major = lines_[i].hinsyu / 100;
        const bool isExpense = major == kExpenseMajor;
        // The major heading's row, kept so that modes other than the detail mode can put the major
        // totals on it.
        const int headingRow = q;
        heading(q, major * 100);
        // Outside major-kind mode, the major heading keeps its own row unless the first kind is
        // the major kind itself, as in 1200; then the group heading reuses the same row.
        if (mode_ != kSummaryMajorKinds && lines_[i].hinsyu != major * 100) ++q;
        Sums majorSums;
        Sums categorySums;
        // The category of the first expense line, which the category subtotals below track.
        int category = isExpense ? categories_.Of(lines_[i].code) : 0;

        while (i < n && lines_[i].hinsyu / 100 == major) {
            // Group kind.
            const int group = groupKind(lines_[i]);
            if (mode_ == kSummaryDetails) {
                heading(q, group);
                ++q;
            } else if (mode_ == kSummaryKinds) {
                heading(q, group);
                // Expense kinds in kinds mode do not advance: the code is blanked and the row is
                // taken by the next category total.
                if (group < kExpenseKindStart) ++q;
                else grid_.SetCell(kCode, q, QString());
            } else if (group >= kExpenseKindStart) {
                grid_.SetCell(kCode, q, QString());
            }
            Sums kindSums;

            while (i < n && groupKind(lines_[i]) == group) {
                // Summary row.
                RowState row = startRow(lines_[i]);
                // The first line always starts and counts into the row; later lines count into it
                // while they join.
                do {
                    count(lines_[i], row, q);
                    ++i;
                } while (i < n && joins(lines_[i], row));
                finishRow(row);
                // Only the detail mode writes a row per summary row; the other modes only add to
                // the totals.
                if (mode_ == kSummaryDetails) {
                    writeRow(q, row);
                    ++q;
                }
                kindSums.add(row.sums);
                majorSums.add(row.sums);
                grand.add(row.sums);
                if (isExpense) {
                    categorySums.add(row.sums);
                    expense.add(row.sums);
                    // A category subtotal is written when the next line's category differs, or
                    // after the last line, and it also fills that category's slots in Totals.
                    const int next = i < n ? categories_.Of(lines_[i].code) : kEndCategory;
                    if (next != category) {
                        totalRow(q, categories_.SubtotalLabel(category), categorySums);
                        putList(grid_.Totals, 3 * category, categorySums);
                        ++q;
                        categorySums = Sums{};
                        category = next;
                    }
                }
            }

            // End of the group kind.
            if (group % 100 != 0 && major < kExpenseMajor && mode_ != kSummaryMajorKinds) {
                if (mode_ == kSummaryDetails) {
                    totalRow(q, kKindTotal, kindSums);
                } else {
                    // In kinds mode the heading already advanced q, so the kind's totals go onto
                    // its own heading row and q then moves past it again.
                    --q;  // onto the kind's own heading row
                    totals(q, kindSums);
                }
                ++q;
            }
        }

        // End of the major kind.
        if (major < kExpenseMajor) {
            if (mode_ == kSummaryDetails) {
                totalRow(q, kMajorTotal, majorSums);
            } else {
                if (mode_ == kSummaryKinds) --q;
                // Outside the detail mode the major totals go onto the major heading row.
                totals(headingRow, majorSums);
            }
            // Three values per material major kind: amount, cost amount and profit.
            grid_.MajorTotals << PlainNumberText(majorSums.kin) << PlainNumberText(majorSums.gen)
                              << PlainNumberText(majorSums.kin - majorSums.gen);
            ++q;
            // Because lines come ordered by kind, `grand` holds only the material majors here, so
            // this row is the material subtotal, written once before the expenses or at the end.
            if (i == n || lines_[i].hinsyu / 100 >= kExpenseMajor) {
                totalRow(q, kMaterialTotal, grand);
                putList(grid_.Totals, 0, grand);
                ++q;
            }
        }
        lastMajor = major;
    }
    // The expense total appears only when the last major kind was the expenses.
    if (lastMajor == kExpenseMajor) {
        totalRow(q, kExpenseTotal, expense);
        ++q;
    }
    // The grand total is always written, and the returned q is the row after it.
    totalRow(q, kGrandTotal, grand);
    ++q;
    return q;
}

}  // namespace

int WriteSummaryRows(const std::vector<SummaryLine>& lines, const EstimateContext& ctx,
                     const SummaryRequest& request, TFrmDbm& dbm, SummaryGrid& grid,
                     SummaryPrintLines& printLines) {
    // The walk reads the expense categories once, when it is built, and then writes the whole grid
    // in a single run.
    return Walk(lines, ctx, request, dbm, grid, printLines).Run();
}

}  // namespace nm
