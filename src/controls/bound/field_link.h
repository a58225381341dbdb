// TFieldDataLink: the data link of a control that shows one field of the
// current record (line edit, check box, combo box, radio group), and
// TFieldBinding, the binding such a control offers its users.
//
// Every notification of the source (table opened or closed, rows changed,
// current row moved, values changed) asks the control to show the field anew
// through OnDataChange; before the source moves or posts it asks the control
// to write what the user typed through OnUpdateData. A user's choice (a click,
// an item taken from a list) is stored at once with StoreChoice, so every
// control on the same source shows it straight away.
#pragma once

#include "controls/data_source.h"

#include <QString>
#include <functional>

class QWidget;

namespace nm {

class TFieldDataLink : public TDataLink {
public:
    QString FieldName() const { return fieldName_; }
    void SetFieldName(const QString& name);
    // The bound field of the current record; null when unbound or closed.
    db::Field* Field() const;
    // A read-only link refuses every change without a beep.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }

    // Before the user's change: puts the table into edit state. False when
    // the field cannot be changed (beeps unless read-only; an exception of
    // the table is reported).
    bool BeginChange();
    // Stores the user's choice now: puts the table into edit state, runs
    // `store` on the field (its set-text and validate handlers run there)
    // and tells the source. When refused, the control shows the field as it
    // is again, `control` keeps the focus and the exception is reported.
    // True when stored.
    bool StoreChoice(QWidget& control, const std::function<void(db::Field&)>& store);

    std::function<void()> OnDataChange;  // show the field anew
    std::function<void()> OnUpdateData;  // write the typed text (may throw)

protected:
    void ActiveChanged() override { DataChanged(); }
    void DataSetChanged() override { DataChanged(); }
    void DataSetScrolled() override { DataChanged(); }
    void RecordChanged() override { DataChanged(); }
    void UpdateData() override;

private:
    void DataChanged();

    QString fieldName_;
    bool readOnly_ = false;
};

// The source and field a data-aware control is bound to; the control derives
// from it next to its widget class and answers its link's calls.
class TFieldBinding {
public:
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
    QString DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& fieldName) { link_.SetFieldName(fieldName); }
    // The bound field of the current record; null when unbound or closed.
    db::Field* Field() const { return link_.Field(); }

protected:
    TFieldBinding() = default;
    ~TFieldBinding() = default;

    TFieldDataLink link_;
};

}  // namespace nm
