// Paged reading of a master's rows; see paged_records.h.
#include "shell/guides/paged_records.h"

#include "platform/errors.h"

namespace nm {

namespace {

// Pages kept in memory; older ones are read again when needed.
constexpr std::size_t kKeptPages = 32;

}  // namespace

// Nothing is read until open(). The page size fixes how many rows each SELECT fetches and how a
// row number maps to a page.
PagedRecords::PagedRecords(db::Database& database, int pageSize) : db_(database), pageSize_(pageSize) {}

PagedRecords::~PagedRecords() = default;

void PagedRecords::open(const RecordQuery& query) {
    close();
    // Field names reach the SQL text only when they are fields of the table.
    const db::TableDef def = db_.Definition(query.table);
    auto known = [&](const QString& name) {
        for (const db::FieldDef& f : def.fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    // An empty field list is refused: fields[0] is needed as the key by orderKey, rowOfKey and the
    // page SELECT.
    if (query.fields.isEmpty()) throw Error(QStringLiteral("一覧の項目がありません。"));
    // Only field and order names are checked against the table definition; the where text is used
    // as it is.
    for (const QString& f : query.fields + query.order)
        if (!known(f)) throw Error(QStringLiteral("テーブル %1 に項目 %2 がありません。").arg(query.table, f));
    // query_ must be set before fromWhere and bind run, because both read the stored query, not
    // the argument.
    query_ = query;
    query1_ = std::make_unique<db::Query>(db_);
    query1_->SQL = QStringLiteral("select count(*) as n ") + fromWhere({});
    bind(*query1_);
    query1_->Open();
    count_ = query1_->FieldByName("n").AsInteger();
    query1_->Close();
    // active_ becomes true only after the count succeeds. If any step throws, the object stays
    // closed, since close() ran first.
    active_ = true;
}

void PagedRecords::close() {
    active_ = false;
    count_ = 0;
    pages_.clear();
    if (query1_) query1_->Close();
}

// Runs the count again and drops every cached page, so rows added or removed in the master show
// up.
void PagedRecords::refresh() {
    if (!active_) return;
    const RecordQuery q = query_;
    open(q);
}

int PagedRecords::fieldIndex(const QString& field) const {
    for (int i = 0; i < query_.fields.size(); ++i)
        if (query_.fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// With 128 rows to a page, row 300 is on page 2 at position 44. The size check covers a page that
// came back shorter than the count promised.
QVariant PagedRecords::value(int row, int field) {
    if (!active_ || row < 0 || row >= count_ || field < 0 || field >= query_.fields.size()) return {};
    const std::vector<QVariantList>& rows = page(row / pageSize_);
    const std::size_t at = std::size_t(row % pageSize_);
    return at < rows.size() ? rows[at].value(field) : QVariant();
}

QVariant PagedRecords::value(int row, const QString& field) { return value(row, fieldIndex(field)); }

QString PagedRecords::fromWhere(const QString& extra) const {
    QString text = QStringLiteral("from ") + query_.table;
    QStringList conditions;
    // The where text is wrapped in parentheses so that an "or" inside it, as kindItemsQuery
    // writes, does not escape the extra condition joined with "and".
    if (!query_.where.isEmpty()) conditions << QLatin1Char('(') + query_.where + QLatin1Char(')');
    if (!extra.isEmpty()) conditions << extra;
    if (!conditions.isEmpty()) text += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return text;
}

// The sort expressions: NULL sorts as an empty text, the key breaks ties.
QString PagedRecords::orderKey() const {
    // Order {fHinban} with foldCase and key fCD gives "upper(ifnull(fHinban, '')), fCD".
    QStringList parts;
    for (const QString& f : query_.order)
        parts << (query_.foldCase ? QStringLiteral("upper(ifnull(%1, ''))") : QStringLiteral("ifnull(%1, '')")).arg(f);
    parts << query_.fields.first();
    return parts.join(QStringLiteral(", "));
}

// The same params serve the count, page and position statements, so only placeholders that appear
// in the current SQL text are bound.
void PagedRecords::bind(db::Query& q) const {
    for (const auto& [name, value] : query_.params)
        if (q.SQL.contains(QLatin1Char(':') + name)) q.ParamByName(name).SetValue(value);
}

const std::vector<QVariantList>& PagedRecords::page(int number) {
    if (auto it = pages_.find(number); it != pages_.end()) return it->second;
    // At most 32 pages are kept. The lowest-numbered page is dropped first, not the least recently
    // used.
    if (pages_.size() >= kKeptPages) pages_.erase(pages_.begin());
    // query1_ is reused for each statement, which is why value() refuses to read when the list is
    // not active.
    db::Query& q = *query1_;
    q.SQL = QStringLiteral("select ") + query_.fields.join(QStringLiteral(", ")) + QLatin1Char(' ') +
            fromWhere({}) + QStringLiteral(" order by ") + orderKey() +
            QStringLiteral(" limit :nmLimit offset :nmOffset");
    bind(q);
    q.ParamByName(QStringLiteral("nmLimit")).SetValue(pageSize_);
    q.ParamByName(QStringLiteral("nmOffset")).SetValue(number * pageSize_);
    q.Open();
    std::vector<QVariantList> rows;
    rows.reserve(std::size_t(pageSize_));
    const int n = query_.fields.size();
    for (q.First(); !q.Eof(); q.Next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << q.Fields()[std::size_t(i)]->Value();
        rows.push_back(std::move(row));
    }
    q.Close();
    // The returned reference points into the map and stays valid until that page is erased;
    // value() reads from it at once.
    return pages_.emplace(number, std::move(rows)).first->second;
}

// Works in two steps. First it reads the record's own sort values. Then it counts the rows whose
// sort tuple is smaller; that count is the row number.
int PagedRecords::rowOfKey(const QVariant& key) {
    if (!active_ || !key.isValid() || key.isNull()) return -1;
    db::Query& q = *query1_;
    const QString keyField = query_.fields.first();
    // The sort values of the record, then the rows that sort before it.
    QStringList sortValues;
    for (int i = 0; i < query_.order.size(); ++i)
        sortValues << (query_.foldCase ? QStringLiteral("upper(ifnull(%1, '')) as nmO%2")
                                       : QStringLiteral("ifnull(%1, '') as nmO%2"))
                          .arg(query_.order[i])
                          .arg(i);
    sortValues << keyField + QStringLiteral(" as nmKeyValue");
    q.SQL = QStringLiteral("select ") + sortValues.join(QStringLiteral(", ")) + QLatin1Char(' ') +
            fromWhere(keyField + QStringLiteral(" = :nmKey"));
    bind(q);
    q.ParamByName(QStringLiteral("nmKey")).SetValue(key);
    q.Open();
    // A key that is not in the selection gives -1.
    if (q.IsEmpty()) {
        q.Close();
        return -1;
    }
    QVariantList values;
    for (int i = 0; i < query_.order.size(); ++i) values << q.FieldByName(QStringLiteral("nmO%1").arg(i)).Value();
    values << q.FieldByName("nmKeyValue").Value();
    q.Close();

    QStringList placeholders;
    for (int i = 0; i < values.size(); ++i) placeholders << QStringLiteral(":nmV%1").arg(i);
    // With no order fields, only the key is compared. Otherwise a row-value comparison is made,
    // e.g. (upper(ifnull(fHinban,'')), fCD) < ("AB-1", 12005), mirroring orderKey.
    const QString before = values.size() == 1
                               ? keyField + QStringLiteral(" < :nmV0")
                               : QStringLiteral("(%1) < (%2)").arg(orderKey(), placeholders.join(QStringLiteral(", ")));
    q.SQL = QStringLiteral("select count(*) as n ") + fromWhere(before);
    bind(q);
    for (int i = 0; i < values.size(); ++i) q.ParamByName(QStringLiteral("nmV%1").arg(i)).SetValue(values[i]);
    q.Open();
    const int row = q.FieldByName("n").AsInteger();
    q.Close();
    return row;
}

}  // namespace nm
