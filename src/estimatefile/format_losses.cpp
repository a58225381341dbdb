// The losses of a format, found by walking the estimate's rows through the
// format's field table.
#include "estimatefile/format_losses.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/nm8/nm8_writer.h"

#include <map>
#include <set>

namespace nm {

namespace {

// A value other than what an unset column holds: no text, 0, false, or the
// number the field stores for an empty column.
bool holdsValue(const SlotField& f, const QVariant& v) {
    // A null variant counts as unset whatever its type, before its type is looked at.
    if (v.isNull()) return false;
    switch (v.typeId()) {
    case QMetaType::QString: return !v.toString().isEmpty();
    case QMetaType::QByteArray: return !v.toByteArray().isEmpty();
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QDateTime: return v.toDateTime().isValid();
    // Numbers and any other type land here: with an emptyValue of 9999, a stored 9999 or 0 is
    // unset and 12 is a value.
    default: {
        const double d = v.toDouble();
        return d != 0.0 && d != static_cast<double>(f.emptyValue);
    }
    }
}

// Column name -> rows, in the order first met.
class Counts {
public:
    // try_emplace inserts 0 only the first time a name is met, so order_ gets each name once while
    // the count grows on every call; add("a"), add("b"), add("a") gives a, b with counts 2 and 1.
    // The pointer is stored, so it must stay valid while the Counts is used; in rows it points
    // into the layouts' field names.
    void add(const char* column) {
        auto [it, fresh] = counts_.try_emplace(column, 0);
        if (fresh) order_.push_back(column);
        ++it->second;
    }
    bool empty() const { return order_.empty(); }
    // Names come out in first-met order, each with its row count in the shown form when withCounts
    // is set.
    QString text(bool withCounts) const {
        QStringList parts;
        for (const char* c : order_)
            parts << (withCounts ? QStringLiteral("%1（%2件）").arg(QLatin1String(c)).arg(counts_.at(c))
                                 : QString::fromLatin1(c));
        return parts.join(QStringLiteral(", "));
    }

private:
    // Keyed by std::string so equal names reached through different pointers share one count.
    std::map<std::string, int> counts_;
    std::vector<const char*> order_;
};

}  // namespace

void FormatLosses::rows(const QString& what, db::Table& table, const Layouts& kept, const Layouts& current,
                        const QStringList& rebuilt) {
    // One walk over the estimate's rows below checks both the lacking and the kept fields.
    auto cursor = nm8::openEstimateCursor(table, key_, nm8::CursorOrder::PrimaryKey);
    // The column fields of each side that the table has.
    std::set<std::string> keptNames;
    // keptNames holds each kept column name once, so a field repeated in several kept layouts is
    // checked once; a field the table has no column for is dropped.
    std::vector<std::pair<const SlotField*, db::Field*>> keptFields, lackingFields;
    for (const RecordLayout* l : kept)
        for (const SlotField& f : l->fields)
            if (f.source == ValueSource::Column && keptNames.insert(f.name).second)
                if (db::Field* column = cursor->FindField(f.name)) keptFields.emplace_back(&f, column);
    // keptNames is filled before FindField, so a kept name is never counted as lacking even when
    // the table has no such column.
    std::set<std::string> lackingNames;
    for (const RecordLayout* l : current)
        for (const SlotField& f : l->fields)
            if (f.source == ValueSource::Column && !keptNames.count(f.name) &&
                !rebuilt.contains(QLatin1String(f.name)) && lackingNames.insert(f.name).second)
                if (db::Field* column = cursor->FindField(f.name)) lackingFields.emplace_back(&f, column);

    Counts lacking, cut, beyond;
    // Each row adds at most one to each field's count, so three over-long rows of one column give
    // that column 3.
    for (; !cursor->Eof(); cursor->Next()) {
        for (const auto& [f, column] : lackingFields)
            if (holdsValue(*f, column->Value())) lacking.add(f->name);
        for (const auto& [f, column] : keptFields) {
            switch (fieldFit(*f, column->Value())) {
            case FieldFit::TextCut: cut.add(f->name); break;
            case FieldFit::NumberBeyond: beyond.add(f->name); break;
            case FieldFit::Whole: break;
            }
        }
    }
    // A list without rows adds no line; lacking columns are named without counts, cut and
    // overflowing ones with them, always in this order.
    if (!lacking.empty()) lines_ << QStringLiteral("%1: この形式にない項目 %2").arg(what, lacking.text(false));
    if (!cut.empty()) lines_ << QStringLiteral("%1: 切り詰められる文字 %2").arg(what, cut.text(true));
    if (!beyond.empty()) lines_ << QStringLiteral("%1: 桁があふれる数値 %2").arg(what, beyond.text(true));
}

void FormatLosses::saveLog(db::Table& log) {
    auto cursor = nm8::openEstimateCursor(log, key_, nm8::CursorOrder::PrimaryKey);
    // Rows are only counted; an estimate with no log rows adds no line.
    int n = 0;
    for (; !cursor->Eof(); cursor->Next()) ++n;
    if (n) add(QStringLiteral("保存履歴 %1件").arg(n));
}

void FormatLosses::layouts(db::Table& header, db::Table& repNames, const QString& folder,
                           const QStringList& keptExtensions) {
    // Without a folder no layout can be found, so none is reported.
    if (folder.isEmpty()) return;
    constexpr int kPatterns = 10;
    QStringList names;
    auto rep = nm8::openEstimateCursor(repNames, key_, nm8::CursorOrder::PrimaryKey);
    for (int n = 1; n <= kPatterns; ++n) {
        // Reads whichever row `header` is on; flags 1 to kPatterns are checked in turn.
        if (!header.FieldByName(QStringLiteral("fPPatS%1").arg(n)).AsBoolean()) continue;
        // A pattern without a name row for this estimate and number is passed over.
        if (!rep->Locate(QStringLiteral("fMisNo;fGyoNo"), {key_, n})) continue;
        const QString name = rep->FieldByName(QStringLiteral("fName")).AsString();
        // A layout with no name or no file in the folder has nothing to lose.
        if (name.isEmpty() || nm8::findLayoutFile(folder, name).isEmpty()) continue;
        // A layout found under one of keptExtensions is carried by this format; an empty list
        // means every found layout counts.
        if (!keptExtensions.isEmpty() && !nm8::findLayoutFile(folder, name, keptExtensions).isEmpty()) continue;
        // Patterns sharing a name list it once, in first-met order.
        if (!names.contains(name)) names << name;
    }
    if (!names.isEmpty()) lines_ << QStringLiteral("見積書に添付されないレイアウト %1").arg(names.join(QStringLiteral(", ")));
}

}  // namespace nm
