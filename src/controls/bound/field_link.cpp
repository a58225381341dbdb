// TFieldDataLink: one field of a data source's current record (see
// field_link.h).
#include "controls/bound/field_link.h"

#include "controls/control_errors.h"
#include "platform/messages.h"

#include <QWidget>

namespace nm {

void TFieldDataLink::SetFieldName(const QString& name) {
    // Only a changed name makes the control show the field again.
    if (name == fieldName_) return;
    fieldName_ = name;
    DataChanged();
}

db::Field* TFieldDataLink::Field() const {
    db::Table* table = DataSet();
    // Null without a source table, with a closed table or with an empty name; otherwise whatever
    // FindField returns.
    if (!table || !table->Active() || fieldName_.isEmpty()) return nullptr;
    return table->FindField(fieldName_);
}

bool TFieldDataLink::BeginChange() {
    // A read-only link refuses silently. When Edit throws, RunReported reports it and returns
    // false, so only a refusal without an exception beeps.
    if (readOnly_) return false;
    bool editing = false;
    const bool ran = RunReported([&] { editing = Field() && Edit(); });
    if (ran && !editing) messages().beep();
    return editing;
}

bool TFieldDataLink::StoreChoice(QWidget& control, const std::function<void(db::Field&)>& store) {
    if (!BeginChange()) {
        // Redisplaying undoes the control's own view of the choice, such as a button it checked.
        DataChanged();
        return false;
    }
    try {
        db::Field* field = Field();
        if (!field) return false;
        store(*field);
    } catch (const std::exception& e) {
        DataChanged();
        control.setFocus(Qt::OtherFocusReason);
        ReportControlException(e);
        return false;
    }
    // RecordChanged reaches every link on the source, so each bound control, this one included,
    // shows the stored value.
    if (TDataSource* source = DataSource()) source->RecordChanged();
    return true;
}

void TFieldDataLink::UpdateData() {
    if (OnUpdateData) OnUpdateData();
}

void TFieldDataLink::DataChanged() {
    if (OnDataChange) OnDataChange();
}

}  // namespace nm
