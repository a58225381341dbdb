// Shared vocabulary of the totals routines; see calc_support.h.
#include "app/calc/calc_support.h"

#include "common/rounding.h"

#include <cmath>
#include <unordered_map>

namespace nm {

const QString kMsgCalcOverflow = QStringLiteral("計算結果が大きすぎます。");
const QString kMsgKouTreeDamaged = QStringLiteral(
    "工事項目の構成が壊れています。\n工事項目が自分自身または上位の工事項目を呼び出しています。");

int LineCode(const QString& hinCD, bool isNull) {
    if (isNull) return kOrdinaryCode;
    bool ok = false;
    const int code = hinCD.trimmed().toInt(&ok);
    return ok ? code : kOrdinaryCode;
}

int LineCode(const db::Field& hinCD) {
    return hinCD.IsNull() ? kOrdinaryCode : LineCode(hinCD.AsString(), false);
}

double NumValue(const db::Field& field) {
    if (field.IsNull()) return 0;
    if (field.DataType() == db::FieldType::Alpha && field.AsString().trimmed().isEmpty()) return 0;
    return field.AsFloat();
}

db::Field& Fld(db::Table& table, const char* name) {
    // Keyed by the address of the name: the names are string literals and
    // the tables of totals_vector.h, so the cache stays small. The totals
    // routines run on the UI thread only, like every user of the tables.
    static std::unordered_map<const char*, QString> names;
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name, QString::fromLatin1(name)).first;
    return table.FieldByName(it->second);
}

double Num(db::Table& table, const char* name) { return NumValue(Fld(table, name)); }

int Int(db::Table& table, const char* name) {
    return Fld(table, name).AsInteger();
}

void SetNum(db::Table& table, const char* name, double value) {
    db::Field& field = Fld(table, name);
    // A figure cut to the width of its text column would be a wrong figure.
    if (!field.Holds(value)) throw Error(kMsgCalcOverflow);
    field.SetAsFloat(value);
}

int LineNumber(db::Table& table, const char* name) {
    const double v = Num(table, name);
    if (v >= 32767) return 32767;
    if (v <= -32768) return -32768;
    return static_cast<int>(v);
}

int64_t Cur(double value) {
    // The largest magnitude whose currency form fits a signed 64-bit integer.
    constexpr long double kLimit = 922337203685477.5807L;
    if (!std::isfinite(value) || std::fabs(static_cast<long double>(value)) > kLimit)
        throw Error(kMsgCalcOverflow);
    return ToCurrency(value);
}

double Cur4(double value) { return FromCur(Cur(value)); }

double RoundWhole(int mode, double value) { return HasuCalc(mode, 0, Cur(value)); }

void ReadBlock(db::Table& table, const std::array<const char*, kBlockSize>& names,
               TotalsVector& into) {
    for (int i = 0; i < kBlockSize; ++i) into[i] = Num(table, names[i]);
}

void ReopenOnIndex(db::Table& table, const QString& indexName) {
    if (table.Active() && table.State() == db::DataSetState::Browse) {
        // The same end state without the cost of opening the file again.
        table.SetIndexName(indexName);
        table.CancelRange();
        table.First();
        return;
    }
    table.Close();
    table.SetIndexName(indexName);
    table.Open();
}

CloseOnExit::~CloseOnExit() {
    for (db::Table* t : tables_) {
        if (!t) continue;
        try {
            t->Close();
        } catch (...) {
            // Closing discards an unposted record; nothing else can fail here.
        }
    }
}

CloseOnIndexOnExit::~CloseOnIndexOnExit() {
    try {
        table_.Close();
        table_.SetIndexName(indexName_);
    } catch (...) {
        // A closed table takes any index of its own; nothing can fail here.
    }
}

namespace {
// Item numbers are Smallints; a number outside names no item row, so it
// cannot close a loop and is not tracked.
constexpr int kKouOffset = 32768;
bool trackable(int kouNo) { return kouNo >= -kKouOffset && kouNo < kKouOffset; }
}  // namespace

void WalkGuard::Enter(int kouNo) {
    if (!trackable(kouNo)) return;
    if (seen_.empty()) seen_.assign(2 * kKouOffset, false);
    const auto i = static_cast<size_t>(kouNo + kKouOffset);
    if (seen_[i]) throw KouTreeDamaged();
    seen_[i] = true;
}

void WalkGuard::Leave(int kouNo) {
    if (trackable(kouNo) && !seen_.empty()) seen_[static_cast<size_t>(kouNo + kKouOffset)] = false;
}

bool WalkGuard::Contains(int kouNo) const {
    return trackable(kouNo) && !seen_.empty() && seen_[static_cast<size_t>(kouNo + kKouOffset)];
}

int LineKindOf(db::Table& line) { return Fld(line, "fGyoKu").AsInteger(); }

bool IsPercentUnit(db::Table& line) {
    const QString unit = Fld(line, "fTani").AsString().trimmed();
    return unit == QStringLiteral("%") || unit == QStringLiteral("％");
}

void PostIfEditing(db::Table& t) {
    if (t.Editing()) t.Post();
}

}  // namespace nm
