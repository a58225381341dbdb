// Shared vocabulary of the totals routines; see calc_support.h.
#include "app/calc/calc_support.h"

#include "app/calc/calc_fields.h"
#include "common/rounding.h"
#include "platform/db/field.h"

#include <cmath>
#include <array>
#include <cstdint>

namespace nm {

const QString kMsgKouTreeDamaged = QStringLiteral(
    "工事項目の構成が壊れています。\n工事項目が自分自身または上位の工事項目を呼び出しています。");

int LineCode(const QString& hinCD, bool isNull) {
    if (isNull) return kOrdinaryCode;
    bool ok = false;
    const int code = hinCD.trimmed().toInt(&ok);
    return ok ? code : kOrdinaryCode;
}

int LineCode(const db::Field& hinCD) {
    // A stored code of plain digits, the usual case, read from its bytes.
    db::Cell c;
    const char* bytes = nullptr;
    if (hinCD.DataType() == db::FieldType::Alpha && hinCD.StoredCell(c, bytes) &&
        c.kind == db::Cell::Text && c.bytes.length > 0 && c.bytes.length <= 9) {
        const char* p = bytes + c.bytes.offset;
        int code = 0;
        bool digits = true;
        for (qint32 i = 0; i < c.bytes.length && digits; ++i) {
            digits = p[i] >= '0' && p[i] <= '9';
            code = code * 10 + (p[i] - '0');
        }
        if (digits) return code;
    }
    return hinCD.IsNull() ? kOrdinaryCode : LineCode(hinCD.AsString(), false);
}

double NumValue(const db::Field& field) {
    // NULL, a number or a text holding one, the usual case, read at once.
    double plain;
    if (field.NumberIfPlain(plain)) return plain;
    if (field.IsNull()) return 0;
    if (field.DataType() == db::FieldType::Alpha && field.AsString().trimmed().isEmpty()) return 0;
    return field.AsFloat();
}

db::Field& Fld(db::Table& table, const char* name) {
    // A walk reads the same few names of the same tables row after row: the
    // field found for a name is remembered, keyed by the addresses of table
    // and name (the names are string literals and the tables of
    // totals_vector.h), with the number of the table's field set. A
    // remembered field is taken only under that number, so a table closed
    // on another file, or a new table at an old address, finds its field
    // again. The totals routines run on the UI thread only, like every user
    // of the tables.
    struct Entry {
        const db::Table* table = nullptr;
        const char* name = nullptr;
        quint64 generation = 0;
        db::Field* field = nullptr;
    };
    static std::array<Entry, 1024> positions;
    const auto key = reinterpret_cast<std::uintptr_t>(&table) * 31 + reinterpret_cast<std::uintptr_t>(name);
    Entry& e = positions[(key ^ key >> 12) & (positions.size() - 1)];
    const quint64 generation = table.FieldsGeneration();
    if (e.table == &table && e.name == name && e.generation == generation) return *e.field;

    db::Field& field = table.FieldByName(name);
    // Only a field of the table's own set (a display-only field may go
    // without the set changing).
    const std::vector<db::Field*>& fields = table.Fields();
    const auto index = static_cast<size_t>(field.Index());
    if (index < fields.size() && fields[index] == &field) e = {&table, name, generation, &field};
    return field;
}

bool IsNumberTextField(const QString& field) {
    return db::SameFieldName(field, {"fMSu", "fGSu", "fMTan", "fMGen", "fKin"});
}

bool HoldsNumber(const db::Field& field) {
    return db::IsNumericType(field.DataType()) || IsNumberTextField(field.FieldName());
}

double Num(db::Table& table, const char* name) { return NumValue(Fld(table, name)); }

int Int(db::Table& table, const char* name) {
    return Fld(table, name).AsInteger();
}

void SetNum(db::Table& table, const char* name, double value) {
    const calc::FieldNumber number(Fld(table, name), value);
    // A figure cut to the width of its text column would be a wrong figure.
    if (!number.Fits()) throw CalcOverflow();
    number.Store();
}

int LineNumber(db::Table& table, const char* name) {
    const double v = Num(table, name);
    if (v >= 32767) return 32767;
    if (v <= -32768) return -32768;
    return static_cast<int>(v);
}

int64_t Cur(double value) { return CheckedCurrency(value); }

double Cur4(double value) { return FromCur(Cur(value)); }

double RoundWhole(int mode, double value) { return HasuCalc(mode, 0, Cur(value)); }

void ReadBlock(db::Table& table, const std::array<const char*, kBlockSize>& names,
               TotalsVector& into) {
    for (int i = 0; i < kBlockSize; ++i) into[i] = Num(table, names[i]);
}

void OpenOnIndex(db::Table& table, const QString& indexName) {
    if (table.Active() && table.State() == db::DataSetState::Browse) {
        // The same end state without the cost of opening the file again.
        table.SetIndexName(indexName);
        table.CancelRange();
        return;
    }
    table.Close();
    table.SetIndexName(indexName);
    table.Open();
}

void ReopenOnIndex(db::Table& table, const QString& indexName) {
    const bool open = table.Active() && table.State() == db::DataSetState::Browse;
    OpenOnIndex(table, indexName);
    if (open) table.First();  // Open stood on it already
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
