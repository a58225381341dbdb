// TDataSource and TDataLink (see data_source.h).
#include "controls/data_source.h"

#include <algorithm>
#include <stdexcept>

namespace nm {

using db::DataSetState;

namespace {

// Rows read around a requested one, and the most rows kept in the cache.
// A repaint asks for its top row first; the rows after it cover a grid of
// the usual height (a taller one reads a second block), since every post
// has the grid read its rows again.
constexpr int kBlockBefore = 16;
constexpr int kBlockAfter = 32;
constexpr int kCacheLimit = 4096;

bool IsEditing(DataSetState s) { return s == DataSetState::Edit || s == DataSetState::Insert; }

}  // namespace

// ---- TDataLink ------------------------------------------------------------

TDataLink::~TDataLink() {
    if (source_) source_->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == source_) return;
    if (source_) source_->RemoveLink(this);
    source_ = source;
    if (source_) source_->AddLink(this);
    ActiveChanged();
}

db::Table* TDataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool TDataLink::Active() const { return source_ && source_->Active(); }

bool TDataLink::Editing() const { return Active() && IsEditing(source_->State()); }

bool TDataLink::Edit() {
    if (!Active()) return false;
    if (Editing()) return true;
    if (!source_->AutoEdit()) return false;
    source_->Edit();
    return Editing();
}

// ---- TDataSource: binding -----------------------------------------------------

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSource::~TDataSource() {
    const std::vector<TDataLink*> links = links_;
    links_.clear();
    for (TDataLink* link : links) {
        link->source_ = nullptr;
        link->ActiveChanged();
    }
}

void TDataSource::AddLink(TDataLink* link) { links_.push_back(link); }

void TDataSource::RemoveLink(TDataLink* link) { std::erase(links_, link); }

void TDataSource::SetDataSet(db::Table* table) {
    if (table == table_) return;
    table_ = table;
    fieldIndex_.clear();
    cache_.clear();
    asked_.clear();
    readAll_ = true;
    rows_.clear();
    rowOf_.clear();
    insertRow_ = -1;
    seenActive_ = !Active();  // forces ActiveChanged
    Notify(true);
}

bool TDataSource::Active() const { return table_ && table_->Active(); }

DataSetState TDataSource::State() const {
    return Active() ? table_->State() : DataSetState::Inactive;
}

// Operations on a source without a table do nothing; on a closed table the
// table layer raises its own error.
bool TDataSource::Bound() const { return table_ != nullptr; }

// ---- rows -------------------------------------------------------------------

// Collects the record numbers of the rows in the table's order by walking the
// bound cursor, which is then put back on its record. Only in Browse state:
// in Edit or Insert state moving would post, and the rows cannot change
// meanwhile except for the new record, which is shown at insertRow_.
void TDataSource::ReloadRows() {
    cache_.clear();
    fieldIndex_.clear();
    if (!Active()) {
        rows_.clear();
        rowOf_.clear();
        insertRow_ = -1;
        return;
    }
    const DataSetState state = table_->State();
    if (state == DataSetState::Browse) {
        insertRow_ = -1;
        rows_.clear();
        rowOf_.clear();
        const db::Bookmark here = table_->GetBookmark();
        const bool wasEof = table_->Eof();
        const bool wasBof = table_->Bof();
        // The record numbers in order, without reading the rows: a list of
        // a hundred thousand rows reloads at once.
        rows_ = table_->RowidsInOrder();
        rowOf_.reserve(qsizetype(rows_.size()));
        for (size_t i = 0; i < rows_.size(); ++i) rowOf_.insert(rows_[i], int(i));
        if (here.IsValid() && rowOf_.contains(here.rowid) && table_->BookmarkValid(here)) {
            // Back on the record (read again), with Eof or Bof as they were
            // (a grid appends after a Next that ended at Eof).
            table_->GotoBookmark(here);
            if (wasEof) {
                table_->Next();
            } else if (wasBof) {
                table_->Prior();
            }
        } else {
            table_->First();
        }
    } else if (state == DataSetState::Insert && insertRow_ < 0) {
        // Insert started on the table itself: the new record stands where
        // the cursor stood.
        insertRow_ = std::clamp(seenRow_, 0, int(rows_.size()));
    }
}

int TDataSource::RowCount() {
    if (!Active()) return 0;
    return int(rows_.size()) + (insertRow_ >= 0 ? 1 : 0);
}

int TDataSource::CurrentRow() {
    if (!Active()) return -1;
    if (table_->State() == DataSetState::Insert && insertRow_ >= 0) return insertRow_;
    const auto it = rowOf_.constFind(table_->GetBookmark().rowid);
    return it == rowOf_.cend() ? -1 : it.value();
}

qint64 TDataSource::RowId(int row) const {
    if (insertRow_ >= 0) {
        if (row == insertRow_) return 0;
        if (row > insertRow_) --row;
    }
    if (row < 0 || row >= int(rows_.size())) return 0;
    return rows_[size_t(row)];
}

int TDataSource::RowOfBookmark(const db::Bookmark& bookmark) const {
    const auto it = rowOf_.constFind(bookmark.rowid);
    if (it == rowOf_.cend()) return -1;
    return insertRow_ >= 0 && it.value() >= insertRow_ ? it.value() + 1 : it.value();
}

// ---- notifications ------------------------------------------------------------

void TDataSource::NotifyAll(void (TDataLink::*event)()) {
    const std::vector<TDataLink*> links = links_;
    for (TDataLink* link : links) {
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) (link->*event)();
    }
}

void TDataSource::Notify(bool rowsChanged) {
    if (disabled_ > 0) return;
    const bool active = Active();
    const bool activeChanged = active != seenActive_;
    const DataSetState state = State();
    const bool stateChanged = state != seenState_;
    // A post or cancel may have moved, added or removed rows; a new record
    // adds one.
    if (activeChanged || (stateChanged && (state == DataSetState::Insert ||
                                           (state == DataSetState::Browse && IsEditing(seenState_)))))
        rowsChanged = true;
    // The cursor stands on a record the rows do not know: rows came behind
    // the source's back.
    if (active && state == DataSetState::Browse && !rowsChanged) {
        const qint64 id = table_->GetBookmark().rowid;
        if (id != 0 && !rowOf_.contains(id)) rowsChanged = true;
    }
    if (rowsChanged) ReloadRows();
    const int row = CurrentRow();
    const qint64 rowId = active ? table_->GetBookmark().rowid : 0;
    const bool scrolled = row != seenRow_ || rowId != seenRowId_;
    seenActive_ = active;
    seenState_ = state;
    seenRow_ = row;
    seenRowId_ = rowId;

    if (activeChanged) {
        NotifyAll(&TDataLink::ActiveChanged);
    } else if (rowsChanged) {
        NotifyAll(&TDataLink::DataSetChanged);
    } else if (scrolled) {
        NotifyAll(&TDataLink::DataSetScrolled);
    }
    if (stateChanged) {
        NotifyAll(&TDataLink::EditingChanged);
        if (OnStateChange) OnStateChange(*this);
    }
    if ((activeChanged || rowsChanged || scrolled) && OnDataChange) OnDataChange(*this);
}

void TDataSource::DataSetChanged() { Notify(true); }

void TDataSource::Resync() { Notify(false); }

void TDataSource::RecordChanged() {
    if (disabled_ > 0 || !Active()) return;
    cache_.remove(table_->GetBookmark().rowid);
    NotifyAll(&TDataLink::RecordChanged);
    if (OnDataChange) OnDataChange(*this);
}

void TDataSource::DisableControls() { ++disabled_; }

void TDataSource::EnableControls() {
    if (disabled_ == 0) return;
    if (--disabled_ == 0) Notify(true);
}

// ---- moves and edits ------------------------------------------------------------

void TDataSource::UpdateRecord() {
    if (!Active() || !IsEditing(table_->State())) return;
    if (OnUpdateData) OnUpdateData(*this);
    const std::vector<TDataLink*> links = links_;
    for (TDataLink* link : links) link->UpdateData();
}

void TDataSource::First() {
    if (!Bound()) return;
    UpdateRecord();
    table_->First();
    Notify(false);
}

void TDataSource::Last() {
    if (!Bound()) return;
    UpdateRecord();
    table_->Last();
    Notify(false);
}

void TDataSource::Next() {
    if (!Bound()) return;
    UpdateRecord();
    table_->Next();
    Notify(false);
}

void TDataSource::Prior() {
    if (!Bound()) return;
    UpdateRecord();
    table_->Prior();
    Notify(false);
}

void TDataSource::MoveTo(int row) {
    if (!Active()) return;
    if (row == CurrentRow()) return;
    const qint64 id = RowId(row);
    if (id == 0) return;
    UpdateRecord();
    table_->GotoBookmark(db::Bookmark{id});
    Notify(false);
}

void TDataSource::MoveBy(int rows) {
    const int count = RowCount();
    if (count == 0) return;
    MoveTo(std::clamp(CurrentRow() + rows, 0, count - 1));
}

void TDataSource::Edit() {
    if (!Bound()) return;
    if (table_->State() != DataSetState::Browse) return;
    table_->Edit();
    Notify(false);
}

void TDataSource::CheckBrowseMode() {
    if (!Bound() || !IsEditing(table_->State())) return;
    UpdateRecord();
    if (table_->Modified()) {
        table_->Post();
    } else {
        table_->Cancel();
    }
    Notify(false);
}

void TDataSource::Insert() {
    if (!Bound()) return;
    CheckBrowseMode();
    const int at = std::max(CurrentRow(), 0);
    table_->Insert();
    insertRow_ = at;
    Notify(false);
}

void TDataSource::Append() {
    if (!Bound()) return;
    CheckBrowseMode();
    const int at = int(rows_.size());
    table_->Append();
    insertRow_ = at;
    Notify(false);
}

void TDataSource::Post() {
    if (!Bound()) return;
    UpdateRecord();
    table_->Post();
    Notify(false);
}

void TDataSource::Cancel() {
    if (!Bound()) return;
    table_->Cancel();
    Notify(false);
}

void TDataSource::Delete() {
    if (!Bound()) return;
    table_->Delete();
    Notify(true);
}

// ---- display --------------------------------------------------------------------

int TDataSource::FieldIndex(const QString& fieldName) {
    // A grid asks for the same few names for every cell it paints: each is
    // looked up once, as asked, until the rows are read again.
    if (const auto it = fieldIndex_.constFind(fieldName); it != fieldIndex_.cend()) return *it;
    if (!Active()) return -1;
    // Names match without regard to case; a display-only field of the same
    // name as a table field stands for it.
    int index = -1;
    const auto& fields = table_->Fields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) index = int(i);
    const auto& shown = table_->DisplayFields();
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) index = int(fields.size() + i);
    fieldIndex_.insert(fieldName, index);
    return index;
}

// Reads the rows around `row` that are not cached yet through a cursor of
// its own, so the bound table keeps its record and state. The reading cursor
// follows the bound table's index: it goes to the first row of each run of
// rows to read and walks on through it, one read per page instead of two
// per row; a row that is not the next in its index (a filter, another
// cursor's write) is looked up by itself. Each field's text
// comes from the bound field's get-text handler, run on the reading cursor's
// field with DisplayRecord() on that row; a display-only field's from its own
// handler, likewise. Only the fields asked for are read (every field in the
// first block after binding).
void TDataSource::FetchBlock(int row) {
    if (cache_.size() > kCacheLimit) cache_.clear();
    const bool all = readAll_;
    readAll_ = false;
    const auto wanted = [&](size_t i) { return all || (i < asked_.size() && asked_[i]); };
    const int first = std::max(0, row - kBlockBefore);
    const int last = std::min(RowCount() - 1, row + kBlockAfter);
    try {
        db::Table reader(table_->GetDatabase(), table_->TableName());
        reader.SetIndexName(table_->IndexName());
        reader.Open();
        display_ = &reader;
        const auto& bound = table_->Fields();
        bool onPrevious = false;  // the reader stands on the row before this one
        for (int r = first; r <= last; ++r) {
            const qint64 id = RowId(r);
            if (id == 0 || cache_.contains(id)) {
                onPrevious = false;
                continue;
            }
            if (onPrevious) {
                reader.Next();
                onPrevious = !reader.Eof() && reader.GetBookmark().rowid == id;
            }
            if (!onPrevious) {
                if (!reader.BookmarkValid(db::Bookmark{id})) continue;
                reader.GotoBookmark(db::Bookmark{id});
            }
            onPrevious = true;
            const auto& fields = reader.Fields();
            const auto& shownFields = table_->DisplayFields();
            CachedRow cached;
            cached.values.reserve(fields.size() + shownFields.size());
            cached.read.assign(fields.size() + shownFields.size(), false);
            for (size_t i = 0; i < fields.size(); ++i) {
                if (!wanted(i)) {
                    cached.values.emplace_back();
                    cached.texts << QString();
                    continue;
                }
                cached.read[i] = true;
                const db::Field& field = *fields[i];
                cached.values.push_back(field.Value());
                QString text;
                try {
                    const db::Field* boundField = i < bound.size() ? bound[i] : nullptr;
                    text = boundField && boundField->OnGetText ? boundField->OnGetText(field)
                                                               : field.AsString();
                } catch (const std::exception&) {
                    // A display handler that fails shows nothing for the cell.
                }
                cached.texts << text;
            }
            // Display-only fields: their text from the bound table's handler,
            // which reads the row through DisplayRecord().
            for (size_t k = 0; k < shownFields.size(); ++k) {
                db::Field* shown = shownFields[k];
                cached.values.emplace_back();
                const size_t i = fields.size() + k;
                if (!wanted(i)) {
                    cached.texts << QString();
                    continue;
                }
                cached.read[i] = true;
                QString text;
                try {
                    if (shown->OnGetText) text = shown->OnGetText(*shown);
                } catch (const std::exception&) {
                }
                cached.texts << text;
            }
            cache_.insert(id, std::move(cached));
        }
    } catch (const std::exception&) {
        // Rows that cannot be read show empty; the next change reads again.
    }
    display_ = nullptr;
}

const TDataSource::CachedRow* TDataSource::Cached(int row, int field) {
    if (size_t(field) >= asked_.size()) asked_.resize(size_t(field) + 1, false);
    asked_[size_t(field)] = true;
    const qint64 id = RowId(row);
    if (id == 0) return nullptr;
    auto it = cache_.constFind(id);
    if (it != cache_.cend() && !(size_t(field) < it->read.size() && it->read[size_t(field)])) {
        // A field not asked for before: the rows are read again with it.
        cache_.clear();
        it = cache_.cend();
    }
    if (it == cache_.cend()) {
        FetchBlock(row);
        it = cache_.constFind(id);
    }
    return it == cache_.cend() ? nullptr : &it.value();
}

QString TDataSource::DisplayText(int row, const QString& fieldName) {
    if (!Active()) return {};
    if (row == CurrentRow()) {
        db::Field* field = table_->FindField(fieldName);
        if (!field) return {};
        try {
            return field->Text();
        } catch (const std::exception&) {
            return {};
        }
    }
    const int i = FieldIndex(fieldName);
    const CachedRow* cached = i < 0 ? nullptr : Cached(row, i);
    return cached && i < cached->texts.size() ? cached->texts[i] : QString();
}

QVariant TDataSource::FieldValue(int row, const QString& fieldName) {
    if (!Active()) return {};
    if (row == CurrentRow()) {
        db::Field* field = table_->FindField(fieldName);
        return field ? field->Value() : QVariant();
    }
    const int i = FieldIndex(fieldName);
    const CachedRow* cached = i < 0 ? nullptr : Cached(row, i);
    return cached && size_t(i) < cached->values.size() ? cached->values[size_t(i)] : QVariant();
}

db::Table& TDataSource::DisplayRecord() {
    if (display_) return *display_;
    if (!table_) throw std::logic_error("TDataSource::DisplayRecord without a table");
    return *table_;
}

}  // namespace nm
