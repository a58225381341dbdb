// Table: the public face of the cursor (see table.h and cursor.h).
#include "platform/db/table.h"

#include "platform/db/cursor.h"
#include "platform/errors.h"

namespace nm::db {

Table::Table(Database& db, QString fileName)
    : db_(db), fileName_(std::move(fileName)),
      cursor_(std::make_unique<detail::Cursor>(*this, db.Impl())) {}

Table::~Table() = default;

void Table::SetTableName(const QString& fileName) {
    if (cursor_->active())
        throw nm::Error(QStringLiteral("テーブル %1 が開いているため、名前を変更できません。").arg(fileName_));
    fileName_ = fileName;
}

void Table::Open() { cursor_->open(fileName_); }
void Table::Close() { cursor_->close(); }
bool Table::Active() const { return cursor_->active(); }

void Table::SetIndexName(const QString& name) { cursor_->setIndexName(name); }
QString Table::IndexName() const { return cursor_->indexName(); }
void Table::SetIndexFieldNames(const QString& fields) { cursor_->setIndexFieldNames(fields); }
QString Table::IndexFieldNames() const { return cursor_->indexFieldNames(); }

void Table::SetRange(const QVariantList& start, const QVariantList& end) { cursor_->setRange(start, end); }
void Table::CancelRange() { cursor_->cancelRange(); }
void Table::SetFilter(const QString& filter) { cursor_->setFilter(filter, cursor_->filtered()); }
QString Table::Filter() const { return cursor_->filter(); }
void Table::SetFiltered(bool filtered) { cursor_->setFilter(cursor_->filter(), filtered); }
bool Table::Filtered() const { return cursor_->filtered(); }

void Table::First() { cursor_->first(); }
void Table::Next() { cursor_->next(); }
void Table::Prior() { cursor_->prior(); }
void Table::Last() { cursor_->last(); }
bool Table::Eof() const { return cursor_->eof(); }
bool Table::Bof() const { return cursor_->bof(); }
bool Table::IsEmpty() { return cursor_->isEmpty(); }
int Table::RecordCount() { return cursor_->recordCount(); }
void Table::Refresh() { cursor_->refresh(); }

bool Table::Locate(const QString& fields, const QVariantList& values, LocateOptions options) {
    return cursor_->locate(fields, values, options);
}
bool Table::FindKey(const QVariantList& values) { return cursor_->findKey(values); }
void Table::FindNearest(const QVariantList& values) { cursor_->findNearest(values); }

RowChanges Table::RowChangesSince(const ChangeMark& mark) { return cursor_->rowChangesSince(mark); }
std::vector<qint64> Table::RowidsInOrder() { return cursor_->rowidsInOrder(); }
Bookmark Table::GetBookmark() const { return cursor_->bookmark(); }
void Table::GotoBookmark(const Bookmark& bookmark) { cursor_->gotoBookmark(bookmark); }
bool Table::BookmarkValid(const Bookmark& bookmark) { return cursor_->bookmarkValid(bookmark); }

void Table::Edit() { cursor_->edit(); }
void Table::Insert() { cursor_->insert(); }
void Table::Append() { cursor_->insert(); }
void Table::Post() { cursor_->post(); }
void Table::Cancel() { cursor_->cancel(); }
void Table::Delete() { cursor_->remove(); }
DataSetState Table::State() const { return cursor_->state(); }
bool Table::Modified() const { return cursor_->modified(); }

void Table::EmptyTable() { cursor_->emptyTable(fileName_); }

Field& Table::FieldByName(const QString& name) { return cursor_->fieldByName(name); }
Field& Table::FieldByName(const char* name) { return cursor_->fieldByName(name); }
Field* Table::FindField(const QString& name) { return cursor_->findField(name); }
Field* Table::FindField(const char* name) { return cursor_->findField(name); }
const std::vector<Field*>& Table::Fields() const { return cursor_->fields(); }
int Table::FieldCount() const { return static_cast<int>(cursor_->fields().size()); }

bool Table::HasField(const QString& name) { return cursor_->schema(fileName_).fieldIndex(name) >= 0; }

QString Table::CheckFieldName(const QString& name) {
    const detail::Schema& s = cursor_->schema(fileName_);
    int i = s.fieldIndex(name.trimmed());
    if (i < 0 || name.trimmed().isEmpty())
        throw nm::Error(QStringLiteral("テーブル %1 にフィールド %2 がありません。").arg(fileName_, name));
    return s.field(i).name;
}

const TableDef& Table::Definition() { return cursor_->schema(fileName_).def(); }

}  // namespace nm::db
