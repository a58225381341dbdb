// Sorting and merging the lines of a range; see line_sort.h.
#include "app/linetools/line_sort.h"

#include "app/calc/calc_support.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace nm {

namespace {

// The fields a merge adds: the amounts in table order, then fSouKin.
constexpr std::array<const char*, 19> kAmountFields = {
    "fKin",  "fGen",  "fZai",   "fZGen",  "fRoumu", "fRGen",  "fKeihi", "fKGen",  "fEKei",  "fEGen",
    "fEKei1", "fEGen1", "fEKei2", "fEGen2", "fEKei3", "fEGen3", "fEKei4", "fEGen4", "fSouKin"};
// These are added only when the kept line is not a lump sum.
constexpr std::array<const char*, 4> kQuantityFields = {"fMSu", "fGSu", "fBuKin", "fBuGen"};

// A snapshot of one line, reached again through its bookmark. mTan and mGen keep the text of the
// prices and are compared as text, so "1000" sorts before "200".
struct Line {
    db::Bookmark mark;
    int gyoNo = 0;
    int kind = 0;
    int code = 0;
    int hinsyu = 0;
    int sHin = 0;
    QString mTan;
    QString mGen;
    bool lumpSum = false;
    bool deleted = false;
};

bool sameKeys(const Line& a, const Line& b) {
    return a.hinsyu == b.hinsyu && a.sHin == b.sHin && a.mTan == b.mTan && a.mGen == b.mGen;
}

// Leading ASCII and ideographic spaces are stripped from the unit. A lump sum needs the quantity
// text exactly "1".
bool isLumpSum(db::Table& t) {
    QString unit = Fld(t, "fTani").AsString();
    while (unit.startsWith(QLatin1Char(' ')) || unit.startsWith(QChar(0x3000))) unit.remove(0, 1);
    return Fld(t, "fMSu").AsString() == QLatin1String("1") && unit == QStringLiteral("式");
}

double sum(double a, double b) { return FromCur(Cur(a) + Cur(b)); }

// Adds `from` into the kept line `into` and deletes `from`.
void mergeInto(db::Table& t, const Line& into, const Line& from) {
    t.GotoBookmark(from.mark);
    std::array<double, kAmountFields.size()> amounts{};
    std::array<double, kQuantityFields.size()> quantities{};
    for (size_t i = 0; i < kAmountFields.size(); ++i) amounts[i] = Num(t, kAmountFields[i]);
    for (size_t i = 0; i < kQuantityFields.size(); ++i) quantities[i] = Num(t, kQuantityFields[i]);
    t.Delete();

    t.GotoBookmark(into.mark);
    t.Edit();
    for (size_t i = 0; i < kAmountFields.size(); ++i)
        SetNum(t, kAmountFields[i], sum(Num(t, kAmountFields[i]), amounts[i]));
    // A lump-sum line keeps quantity 1, so its unit prices become the summed amounts instead of
    // adding quantities.
    if (into.lumpSum) {
        SetNum(t, "fMTan", Num(t, "fKin"));
        SetNum(t, "fMGen", Num(t, "fGen"));
        SetNum(t, "fSouTan", Num(t, "fSouKin"));
    } else {
        for (size_t i = 0; i < kQuantityFields.size(); ++i)
            SetNum(t, kQuantityFields[i], sum(Num(t, kQuantityFields[i]), quantities[i]));
    }
    t.Post();
}

void renumber(db::Table& t, const Line& line, int gyoNo) {
    t.GotoBookmark(line.mark);
    t.Edit();
    Fld(t, "fGyoNo").SetAsInteger(gyoNo);
    t.Post();
}

}  // namespace

int SortItemLines(db::Database& db, const QString& misNo, int kouNo, int first, int last, bool merge) {
    db::Database::Transaction transaction(db);
    db::Table t(db, QStringLiteral("M9MEISAI.DB"));
    t.Open();
    // The whole item is ranged, not just first..last, because lines after `last` move up when
    // lines are merged away.
    t.SetRange({misNo, kouNo}, {misNo, kouNo});

    std::vector<Line> lines;
    for (t.First(); !t.Eof(); t.Next()) {
        Line l;
        l.mark = t.GetBookmark();
        l.gyoNo = Int(t, "fGyoNo");
        l.kind = Int(t, "fGyoKu");
        l.code = LineCode(Fld(t, "fHinCD"));
        l.hinsyu = Int(t, "fHinsyu");
        l.sHin = Int(t, "fSHin");
        l.mTan = Fld(t, "fMTan").AsString();
        l.mGen = Fld(t, "fMGen").AsString();
        l.lumpSum = isLumpSum(t);
        lines.push_back(std::move(l));
    }
    // In line order already; a stable sort keeps equal lines as they were.
    std::vector<Line*> order;
    order.reserve(lines.size());
    for (Line& l : lines) order.push_back(&l);
    // The whole item is sorted, but only lines inside first..last are merged or renumbered into
    // the new order.
    std::stable_sort(order.begin(), order.end(), [](const Line* a, const Line* b) {
        if (a->hinsyu != b->hinsyu) return a->hinsyu < b->hinsyu;
        if (a->sHin != b->sHin) return a->sHin < b->sHin;
        if (const int c = QString::compare(a->mTan, b->mTan); c != 0) return c < 0;
        return QString::compare(a->mGen, b->mGen) < 0;
    });
    const auto inRange = [&](const Line& l) { return l.gyoNo >= first && l.gyoNo <= last; };

    int merged = 0;
    if (merge) {
        Line* kept = nullptr;
        for (Line* l : order) {
            if (!inRange(*l) || l->code < kOrdinaryCode || l->kind >= kKindTax) continue;
            // Equal keys are adjacent after the sort. `kept` is not reset by skipped lines. A
            // non-lump-sum line never merges into a lump-sum line; instead it becomes the new kept
            // line.
            if (kept && sameKeys(*kept, *l) && !(kept->lumpSum && !l->lumpSum)) {
                mergeInto(t, *kept, *l);
                l->deleted = true;
                ++merged;
                continue;
            }
            kept = l;
        }
    }

    // The range in its new order, then the lines after it moved up; numbers
    // are first taken out of the way so that no two lines share a key.
    std::vector<Line*> moved;
    for (Line* l : order)
        if (!l->deleted && inRange(*l)) moved.push_back(l);
    // Lines after the range move only when a merge left a gap.
    for (Line& l : lines)
        if (!l.deleted && l.gyoNo > last && merged > 0) moved.push_back(&l);
    // Negative numbers are free in any item, however long.
    for (size_t i = 0; i < moved.size(); ++i) renumber(t, *moved[i], -1 - static_cast<int>(i));
    for (size_t i = 0; i < moved.size(); ++i) renumber(t, *moved[i], first + static_cast<int>(i));
    transaction.Commit();
    return merged;
}

}  // namespace nm
