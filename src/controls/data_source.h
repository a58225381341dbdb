// TDataSource: the link between one table cursor and the controls that show
// it (grids, data-aware edits).
//
// The bound db::Table is the one truth: its current record is the current row
// of every control, its state (Browse, Edit, Insert) is theirs. Controls move
// and edit through the source, which then tells every bound control (its
// TDataLink) what changed: the rows, the current row, the current record's
// values or the state. Before a move or a post the source has every control
// write the text the user typed into its field (UpdateRecord), so the fields'
// set-text and validate handlers run and may refuse.
//
// Rows are what the table shows within its index and range, in that order.
// The source keeps only their record numbers (rowids); the values of rows
// other than the current one are read on demand, a block at a time, through a
// second cursor that is open only while it reads, and kept in a cache until
// the data change. The current record is always read from the bound table,
// with the values being typed.
//
// Code that moves or writes the table itself (calculations, form handlers)
// tells the source afterwards: DataSetChanged() when rows may have come, gone
// or changed, RecordChanged() when only the current record's values changed,
// Resync() when the cursor may have moved. DisableControls()/EnableControls()
// bracket a walk so that the controls follow once at the end.
#pragma once

#include "platform/db/table.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace nm {

class TDataSource;

// One control's connection to a data source. The source calls the virtual
// notifications; the control calls Edit() before the user's first change.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    db::Table* DataSet() const;
    // The source has an open table.
    bool Active() const;
    // The table is in Edit or Insert state.
    bool Editing() const;
    // Puts the table into edit state for the user's change (when the source
    // allows automatic editing). False when it cannot be edited.
    bool Edit();

protected:
    friend class TDataSource;
    virtual void ActiveChanged() {}    // the table was opened, closed or exchanged
    virtual void DataSetChanged() {}   // rows may have changed: read everything anew
    virtual void DataSetScrolled() {}  // the current row moved
    virtual void RecordChanged() {}    // the current record's values changed
    virtual void EditingChanged() {}   // the state changed
    // Writes what the user typed into the field; throws when refused.
    virtual void UpdateData() {}

private:
    TDataSource* source_ = nullptr;
};

class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    ~TDataSource() override;

    db::Table* DataSet() const { return table_; }
    void SetDataSet(db::Table* table);
    // Typing into a bound control puts the table into edit state (default).
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool on) { autoEdit_ = on; }
    bool Active() const;
    db::DataSetState State() const;

    // Rows as the controls show them, a new unposted record included.
    int RowCount();
    // The current row; -1 when there is none.
    int CurrentRow();
    // The row of the record being inserted; -1 outside Insert state.
    int InsertRow() const { return insertRow_; }
    // The record of a row (invalid for the new record or a row out of range),
    // and the row of a record (-1 when it is not among the rows).
    db::Bookmark RowBookmark(int row) const { return db::Bookmark{RowId(row)}; }
    int RowOfBookmark(const db::Bookmark& bookmark) const;

    // Moves, edits and posts. Before each, bound controls write their typed
    // text (UpdateRecord); moving out of Edit or Insert state posts as the
    // table does. Errors (a refused value, a key violation) propagate and
    // leave the controls as they were.
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int rows);
    void MoveTo(int row);
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a modified record, cancels an unmodified one.
    void CheckBrowseMode();
    // Every bound control writes the text it holds into its field.
    void UpdateRecord();

    // For code that worked on the table directly.
    void DataSetChanged();
    void RecordChanged();
    void Resync();
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disabled_ > 0; }

    // Display of a row: the field's display text (its get-text handler, run
    // with DisplayRecord() on that row) and its value. Empty for a row or
    // field that does not exist.
    QString DisplayText(int row, const QString& fieldName);
    QVariant FieldValue(int row, const QString& fieldName);
    // The record being shown while a get-text handler runs for a grid row;
    // the bound table at any other time.
    db::Table& DisplayRecord();

    // Events as the forms use them.
    std::function<void(TDataSource&)> OnDataChange;   // rows, current row or values changed
    std::function<void(TDataSource&)> OnStateChange;  // the state changed
    std::function<void(TDataSource&)> OnUpdateData;   // before the controls write their text

private:
    friend class TDataLink;
    // A row's values and texts by field position; read[i] tells whether
    // field i was read (the others are empty).
    struct CachedRow {
        std::vector<QVariant> values;
        QStringList texts;
        std::vector<bool> read;
    };

    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    bool Bound() const;
    void ReloadRows();
    void FetchBlock(int row);
    // The cached row, read with field `field` among its fields.
    const CachedRow* Cached(int row, int field);
    qint64 RowId(int row) const;
    int FieldIndex(const QString& fieldName);
    // Compares the table with what the controls last saw and tells them.
    void Notify(bool rowsChanged);
    void NotifyAll(void (TDataLink::*event)());

    db::Table* table_ = nullptr;
    bool autoEdit_ = true;
    std::vector<TDataLink*> links_;
    std::vector<qint64> rows_;
    QHash<qint64, int> rowOf_;
    QHash<qint64, CachedRow> cache_;
    QHash<QString, int> fieldIndex_;  // name as asked -> position (-1: none)
    // The fields the controls asked for, by position. The first block read
    // after binding reads every field; later ones only these, since a grid
    // shows a few of a table's many fields and each read runs the field's
    // display handler.
    std::vector<bool> asked_;
    bool readAll_ = true;
    int insertRow_ = -1;
    int disabled_ = 0;
    bool pending_ = false;
    bool seenActive_ = false;
    qint64 seenRowId_ = 0;
    int seenRow_ = -1;
    db::DataSetState seenState_ = db::DataSetState::Inactive;
    db::Table* display_ = nullptr;
};

}  // namespace nm
