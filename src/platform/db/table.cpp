// Table: the public face of the cursor (see table.h and cursor.h).
#include "platform/db/table.h"

#include "platform/db/cursor/cursor.h"
#include "platform/errors.h"
#include "platform/db/cursor/record_owner.h"

#include <utility>

namespace nm::db {

namespace detail {

// The values of a table's display-only fields: held in memory, for any state.
class DisplayValues : public RecordOwner {
public:
    // store owns the display fields, fields holds them in the same order, and values holds one
    // slot per field. AddDisplayField gives each field its position as Index(), so values[Index()]
    // is that field's value.
    std::vector<std::unique_ptr<Field>> store;
    std::vector<Field*> fields;
    std::vector<QVariant> values;

    // A display field has no stored cell, so a value is read only from its slot, and storedCell
    // always reports false.
    bool fieldIsNull(int index) const override { return values[size_t(index)].isNull(); }
    QVariant fieldValue(int index) const override { return values[size_t(index)]; }
    bool storedCell(int, Cell&, const char*&) const override { return false; }
    // The new value is put in the slot before OnValidate runs, so the handler sees it. If the
    // handler throws, the old value goes back and the exception passes on, so a rejected value
    // leaves the field as it was. No state is checked, so a value may be set while browsing.
    void setFieldValue(Field& field, QVariant canonical) override {
        QVariant& slot = values[size_t(field.Index())];
        QVariant old = std::exchange(slot, std::move(canonical));
        if (!field.OnValidate) return;
        try {
            field.OnValidate(field);
        } catch (...) {
            slot = old;
            throw;
        }
    }
    // This is a linear search matched without regard to case. It gives nullptr when no display
    // field has the name.
    Field* find(QStringView name) const {
        for (Field* f : fields)
            if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f;
        return nullptr;
    }
};

// The fields a ReadInOrder hands out: field k reads cell k of the row the
// read stands on.
class ReadFields : public RecordOwner {
public:
    // Field k gets index k. Its Index() therefore equals its position in fields and the cell it
    // reads in each row that readInOrder hands over. types_ keeps each field's type for converting
    // its cell.
    ReadFields(const QString& table, const std::vector<FieldDef>& defs) : table_(table) {
        for (size_t k = 0; k < defs.size(); ++k) {
            types_.push_back(defs[k].type);
            store_.push_back(std::make_unique<Field>(*this, defs[k], static_cast<int>(k)));
            fields.push_back(store_.back().get());
        }
    }

    std::vector<const Field*> fields;
    // ReadInOrder sets this before each call of `each`. It points at the cursor's row for that
    // call only and is null before the first row; the readers dereference it unchecked.
    const Row* row = nullptr;

    bool fieldIsNull(int index) const override { return cellIsNull(*row, index); }
    QVariant fieldValue(int index) const override { return cellValue(*row, index, types_[size_t(index)]); }
    // An index past the row's cells reports no stored cell. Otherwise it gives the cell and the
    // row's byte buffer it lies in.
    bool storedCell(int index, Cell& cell, const char*& bytes) const override {
        if (index >= row->size()) return false;
        cell = row->cell(index);
        bytes = row->bytes();
        return true;
    }
    // Any write raises the not-editing error naming the table, so these fields act as in Browse
    // state.
    void setFieldValue(Field&, QVariant) override {
        throw nm::Error(QStringLiteral("テーブル %1 は編集状態ではありません。").arg(table_));
    }

private:
    QString table_;
    std::vector<FieldType> types_;
    std::vector<std::unique_ptr<Field>> store_;
};

}  // namespace detail

Table::Table(Database& db, QString fileName)
    : db_(db), fileName_(std::move(fileName)),
      cursor_(std::make_unique<detail::Cursor>(*this, db.Impl())),
      display_(std::make_unique<detail::DisplayValues>()) {}

Table::~Table() = default;

// The name is refused while the cursor is open.
void Table::SetTableName(const QString& fileName) {
    if (cursor_->active())
        throw nm::Error(QStringLiteral("テーブル %1 が開いているため、名前を変更できません。").arg(fileName_));
    fileName_ = fileName;
}

// following_ is cleared so that follow() sets the master's range on the newly opened cursor, even
// when the master's values equal those held from before.
void Table::Open() {
    cursor_->open(fileName_);
    following_ = false;
    follow();
}
// The next Open must apply the master's range again.
void Table::Close() {
    cursor_->close();
    following_ = false;
}
bool Table::Active() const { return cursor_->active(); }

void Table::SetIndexName(const QString& name) { cursor_->setIndexName(name); }
QString Table::IndexName() const { return cursor_->indexName(); }
void Table::SetIndexFieldNames(const QString& fields) { cursor_->setIndexFieldNames(fields); }
QString Table::IndexFieldNames() const { return cursor_->indexFieldNames(); }

// An explicit range replaces the master's. With a master set, following_ being false makes the
// next move or count put the master's range back.
void Table::SetRange(const QVariantList& start, const QVariantList& end) {
    following_ = false;
    cursor_->setRange(start, end);
}
void Table::CancelRange() {
    following_ = false;
    cursor_->cancelRange();
}
// SetFilter keeps the current Filtered flag, and SetFiltered keeps the filter text; both go
// through one cursor call.
void Table::SetFilter(const QString& filter) { cursor_->setFilter(filter, cursor_->filtered()); }
QString Table::Filter() const { return cursor_->filter(); }
void Table::SetFiltered(bool filtered) { cursor_->setFilter(cursor_->filter(), filtered); }
bool Table::Filtered() const { return cursor_->filtered(); }

// Each move, count, search and Insert first calls follow(), so the range matches the master's
// current record before the cursor acts on it.
void Table::First() {
    follow();
    cursor_->first();
}
void Table::Next() {
    follow();
    cursor_->next();
}
void Table::Prior() {
    follow();
    cursor_->prior();
}
void Table::Last() {
    follow();
    cursor_->last();
}
bool Table::Eof() const { return cursor_->eof(); }
bool Table::Bof() const { return cursor_->bof(); }
bool Table::IsEmpty() {
    follow();
    return cursor_->isEmpty();
}
int Table::RecordCount() {
    follow();
    return cursor_->recordCount();
}
void Table::Refresh() {
    follow();
    cursor_->refresh();
}

bool Table::Locate(const QString& fields, const QVariantList& values, LocateOptions options) {
    follow();
    return cursor_->locate(fields, values, options);
}
bool Table::FindKey(const QVariantList& values) {
    follow();
    return cursor_->findKey(values);
}
void Table::FindNearest(const QVariantList& values) {
    follow();
    cursor_->findNearest(values);
}

RowChanges Table::RowChangesSince(const ChangeMark& mark) { return cursor_->rowChangesSince(mark); }
std::vector<qint64> Table::RowidsInOrder() {
    follow();
    return cursor_->rowidsInOrder();
}
std::vector<QVariantList> Table::ColumnsInOrder(const QStringList& fields) {
    follow();
    return cursor_->columnsInOrder(fields);
}
// Every name is resolved before any row is read, so an unknown field raises first. For fields
// {"fKouNo","fMisNo"} at cursor indexes 5 and 2, readInOrder is asked for columns 5 and 2, and
// ReadFields field 0 reads cell 0, the fKouNo value.
void Table::ReadInOrder(const QStringList& fields,
                        const std::function<void(const std::vector<const Field*>& row)>& each) {
    follow();
    std::vector<int> indexes;
    std::vector<FieldDef> defs;
    for (const QString& name : fields) {
        const int index = cursor_->fieldByName(name).Index();  // raises for an unknown field
        indexes.push_back(index);
        defs.push_back(cursor_->fieldDef(index));
    }
    // The ReadFields lives only for this call, so the Field pointers handed to `each` must not be
    // kept.
    detail::ReadFields row(fileName_, defs);
    cursor_->readInOrder(indexes, [&](const detail::Row& cells) {
        row.row = &cells;
        each(row.fields);
    });
}
Bookmark Table::GetBookmark() const { return cursor_->bookmark(); }
void Table::GotoBookmark(const Bookmark& bookmark) { cursor_->gotoBookmark(bookmark); }
bool Table::BookmarkValid(const Bookmark& bookmark) { return cursor_->bookmarkValid(bookmark); }

void Table::Edit() { cursor_->edit(); }
// Following first makes the new record belong to the range of the master's current record.
void Table::Insert() {
    follow();
    cursor_->insert();
}
// Append inserts the same way as Insert.
void Table::Append() { Insert(); }
void Table::Post() { cursor_->post(); }
void Table::Cancel() { cursor_->cancel(); }
void Table::Delete() { cursor_->remove(); }
void Table::DeleteRange() { cursor_->removeInScope(); }
// The field name is resolved to the cursor's index, raising for an unknown name.
void Table::ShiftField(const QString& field, int from, int by) {
    follow();
    cursor_->shiftField(cursor_->fieldByName(field).Index(), from, by);
}
DataSetState Table::State() const { return cursor_->state(); }
bool Table::Modified() const { return cursor_->modified(); }

bool Table::DiffersFromStored() const { return cursor_->differsFromStored(); }

void Table::EmptyTable() { cursor_->emptyTable(fileName_); }

// Without display fields, the name goes straight to the cursor. Otherwise FindField tries stored
// fields and then display fields. When neither has the name, the cursor's lookup raises the
// unknown-field error.
Field& Table::FieldByName(const QString& name) {
    if (display_->fields.empty()) return cursor_->fieldByName(name);
    if (Field* f = FindField(name)) return *f;
    return cursor_->fieldByName(name);  // raises the unknown-field error
}
// A literal name is converted to QString only when display fields exist.
Field& Table::FieldByName(const char* name) {
    if (display_->fields.empty()) return cursor_->fieldByName(name);
    return FieldByName(QString::fromUtf8(name));
}
Field* Table::FindField(const QString& name) {
    if (Field* f = cursor_->findField(name)) return f;
    return display_->find(name);
}
Field* Table::FindField(const char* name) {
    if (Field* f = cursor_->findField(name)) return f;
    return display_->fields.empty() ? nullptr : display_->find(QString::fromUtf8(name));
}
// Only stored fields are listed or counted; display fields are not.
const std::vector<Field*>& Table::Fields() const { return cursor_->fields(); }
quint64 Table::FieldsGeneration() const { return cursor_->fieldsGeneration(); }
int Table::FieldCount() const { return static_cast<int>(cursor_->fields().size()); }

// The check reads the schema by file name, so it works on a closed table.
bool Table::HasField(const QString& name) { return cursor_->schema(fileName_).fieldIndex(name) >= 0; }

QString Table::CheckFieldName(const QString& name) {
    const detail::Schema& s = cursor_->schema(fileName_);
    // An empty or blank name is rejected even if the schema lookup matched it. Otherwise the
    // schema's own spelling is returned, e.g. "  fmisno " gives "fMisNo".
    int i = s.fieldIndex(name.trimmed());
    if (i < 0 || name.trimmed().isEmpty())
        throw nm::Error(QStringLiteral("テーブル %1 にフィールド %2 がありません。").arg(fileName_, name));
    return s.field(i).name;
}

const TableDef& Table::Definition() { return cursor_->schema(fileName_).def(); }

Field& Table::AddDisplayField(const FieldDef& def) {
    // The name is checked against both stored and display fields.
    if (HasField(def.name) || display_->find(def.name))
        throw nm::Error(QStringLiteral("テーブル %1 にフィールド %2 は既にあります。").arg(fileName_, def.name));
    // The index is the current count, so the new field's slot is the null QVariant appended below.
    const int index = static_cast<int>(display_->fields.size());
    display_->store.push_back(std::make_unique<Field>(*display_, def, index));
    display_->fields.push_back(display_->store.back().get());
    display_->values.emplace_back();
    return *display_->fields.back();
}

const std::vector<Field*>& Table::DisplayFields() const { return display_->fields; }

// ---------------------------------------------------------------- following

void Table::Follow(Table* master, const QString& masterFields) {
    master_ = master;
    // Empty parts are dropped, so "fCD;" gives ["fCD"].
    masterFields_ = masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    followed_.clear();
    // A range set for the old master is lifted. With a nullptr master, follow() then returns at
    // once, leaving no range.
    if (following_ && Active()) cursor_->cancelRange();
    following_ = false;
    follow();
}

void Table::follow() {
    // Following is skipped while this cursor is in Edit or Insert state, so a record being changed
    // is not moved away from.
    if (!master_ || !Active()) return;
    if (Editing()) return;
    QVariantList values;
    // A closed or empty master that is not inserting gives null values, so the range holds only
    // null keys. The master's own IsEmpty follows its own master first.
    const bool hasRecord = master_->Active() && (master_->State() == DataSetState::Insert || !master_->IsEmpty());
    for (const QString& name : masterFields_)
        values << (hasRecord ? master_->FieldByName(name).Value() : QVariant());
    // When the values have not changed, the range is not set again, so the cursor keeps its row
    // instead of going back to the first one.
    if (following_ && values == followed_) return;
    followed_ = values;
    following_ = true;
    cursor_->setRange(values, values);
}

void Table::fillFromMaster() {
    if (!master_ || !following_) return;
    // followed_ values are paired by position with this cursor's index fields, not with
    // masterFields_. With index "fCD;fNo" and followed_ [12], only fCD is set to 12, and null
    // values are skipped.
    const QStringList keys = IndexFieldNames().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < followed_.size() && i < keys.size(); ++i)
        if (!followed_[i].isNull()) cursor_->fieldByName(keys[i]).SetValue(followed_[i]);
}

}  // namespace nm::db
