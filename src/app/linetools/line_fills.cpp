// The range inputs and the name replacement; see line_fills.h.
#include "app/linetools/line_fills.h"

#include "app/calc/calc_support.h"
#include "platform/cp932.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace nm {

namespace {

const QString kLineFile = QStringLiteral("M9MEISAI.DB");

// Runs `change` on every line first..last of item kouNo; `change` answers
// whether it changed the line (and left it in edit state to be posted).
int walkRange(db::Table& t, const QString& misNo, int kouNo, int first, int last,
              const std::function<bool(db::Table&)>& change) {
    // The range stays set on `t` after the walk. The next call replaces it.
    int changed = 0;
    // Line numbers are short integers: a range beyond them means every line.
    constexpr int kMaxGyoNo = 32767;
    // Example: first -5 and last 99999 become 0..32767, so every line of the item.
    t.SetRange({misNo, kouNo, std::clamp(first, 0, kMaxGyoNo)}, {misNo, kouNo, std::clamp(last, 0, kMaxGyoNo)});
    for (t.First(); !t.Eof(); t.Next()) {
        if (!change(t)) continue;
        t.Post();
        ++changed;
    }
    return changed;
}

// Two nulls count as equal and one null as different. A line that already holds the value is
// neither edited nor counted.
bool sameValue(const db::Field& f, const QVariant& v) {
    if (v.isNull() || f.IsNull()) return v.isNull() && f.IsNull();
    return f.Value() == v;
}

}  // namespace

int FillOrderDestination(const LineRange& range, std::optional<int> hatCD, bool intoCalledItems) {
    db::Database::Transaction transaction(range.db);
    db::Table t(range.db, kLineFile);
    t.Open();
    const QVariant value = hatCD ? QVariant(*hatCD) : QVariant();
    // The starting item is marked as filled, so a call back to it is not descended.
    std::set<int> filled{range.kouNo};
    int changed = 0;
    // Items still to fill whole, found on call lines, in the order met.
    std::vector<int> pending;
    // Call codes found during a walk are gathered and queued only after it ends. Filling another
    // item inside the callback would reset the range of the cursor being walked.
    auto fill = [&](int kouNo, int first, int last) {
        std::vector<int> calls;
        changed += walkRange(t, range.misNo, kouNo, first, last, [&](db::Table& line) {
            const int kind = Int(line, "fGyoKu");
            if (!CountsInTaxBase(kind) && kind != kKindPriceText) return false;
            const int code = LineCode(Fld(line, "fHinCD"));
            if (IsCallCode(code)) {
                if (intoCalledItems && filled.insert(code).second) calls.push_back(code);
                return false;
            }
            db::Field& f = Fld(line, "fHatCD");
            if (sameValue(f, value)) return false;
            line.Edit();
            f.SetValue(value);
            return true;
        });
        pending.insert(pending.end(), calls.begin(), calls.end());
    };
    fill(range.kouNo, range.first, range.last);
    // Pending items are taken from the back, so the last call found is filled first. Each called
    // item is filled over all its lines.
    while (!pending.empty()) {
        const int kouNo = pending.back();
        pending.pop_back();
        fill(kouNo, 1, 32767);
    }
    transaction.Commit();
    return changed;
}

// Every kind-7 line in the range is edited and counted, even one that already holds both texts.
int FillPriceTexts(const LineRange& range, const QString& tanStr, const QString& kinStr) {
    db::Database::Transaction transaction(range.db);
    db::Table t(range.db, kLineFile);
    t.Open();
    const int changed = walkRange(t, range.misNo, range.kouNo, range.first, range.last, [&](db::Table& line) {
        if (Int(line, "fGyoKu") != kKindPriceText) return false;
        line.Edit();
        Fld(line, "fTanStr").SetAsString(tanStr);
        Fld(line, "fKinStr").SetAsString(kinStr);
        return true;
    });
    transaction.Commit();
    return changed;
}

QString ReplacedName(const QString& name, const QString& oldText, const QString& newText, bool matchCase) {
    // QString::replace with an empty search text would insert newText at every position, so the
    // name is returned unchanged.
    if (oldText.isEmpty()) return name;
    QString s = name;
    return s.replace(oldText, newText, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

namespace {

// The name is compared after cutting. A replacement whose cut result equals the old name counts as
// no change. When previewing, the callback only counts and edits nothing, and the transaction is
// committed only when writing.
NameReplacement replaceNames(const LineRange& range, const QString& oldText, const QString& newText, bool matchCase,
                             bool write) {
    NameReplacement result;
    if (oldText.isEmpty()) return result;
    db::Database::Transaction transaction(range.db);
    db::Table t(range.db, kLineFile);
    t.Open();
    walkRange(t, range.misNo, range.kouNo, range.first, range.last, [&](db::Table& line) {
        db::Field& mei = Fld(line, "fMei");
        const QString old = mei.AsString();
        const QString replaced = ReplacedName(old, oldText, newText, matchCase);
        const QString kept = cp932::cutText(replaced, mei.Size());
        if (kept == old) return false;
        ++result.changed;
        if (kept != replaced) ++result.cut;
        if (!write) return false;
        line.Edit();
        mei.SetAsString(kept);
        return true;
    });
    if (write) transaction.Commit();
    return result;
}

}  // namespace

NameReplacement ReplaceNames(const LineRange& range, const QString& oldText, const QString& newText,
                             bool matchCase) {
    return replaceNames(range, oldText, newText, matchCase, true);
}

NameReplacement PreviewNameReplacement(const LineRange& range, const QString& oldText, const QString& newText,
                                       bool matchCase) {
    return replaceNames(range, oldText, newText, matchCase, false);
}

}  // namespace nm
