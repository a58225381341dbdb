// TDBCheckBox: the data-aware check box (see db_checkbox.h).
#include "controls/bound/db_checkbox.h"

namespace nm {

TDBCheckBox::TDBCheckBox(QWidget* parent) : TDBCheckBox(QString(), parent) {}

TDBCheckBox::TDBCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    link_.OnDataChange = [this] { LoadFromField(); };
    LoadFromField();
}

void TDBCheckBox::SetValueChecked(const QString& text) {
    valueChecked_ = text;
    LoadFromField();
}

void TDBCheckBox::SetValueUnchecked(const QString& text) {
    valueUnchecked_ = text;
    LoadFromField();
}

Qt::CheckState TDBCheckBox::FieldState() const {
    const db::Field* field = Field();
    if (!field) return Qt::Unchecked;
    if (field->IsNull()) return Qt::PartiallyChecked;
    if (field->DataType() == db::FieldType::Logical)
        return field->AsBoolean() ? Qt::Checked : Qt::Unchecked;
    const QString text = field->AsString();
    if (text.compare(valueChecked_, Qt::CaseInsensitive) == 0) return Qt::Checked;
    if (text.compare(valueUnchecked_, Qt::CaseInsensitive) == 0) return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

void TDBCheckBox::LoadFromField() {
    Qt::CheckState state = Qt::Unchecked;
    try {
        state = FieldState();
    } catch (const std::exception&) {
        state = Qt::PartiallyChecked;
    }
    // The greyed state is only ever shown, never reached by a click.
    setTristate(state == Qt::PartiallyChecked);
    setCheckState(state);
}

// A click: the new state goes into the field before the box shows it.
void TDBCheckBox::nextCheckState() {
    const bool check = checkState() != Qt::Checked;
    const bool stored = link_.StoreChoice(*this, [&](db::Field& field) {
        if (field.DataType() == db::FieldType::Logical) {
            field.SetAsBoolean(check);
        } else {
            field.SetText(check ? valueChecked_ : valueUnchecked_);
        }
    });
    if (stored && OnClick) OnClick();
}

}  // namespace nm
