// TDBRadioGroup: the data-aware radio group (see db_radiogroup.h).
#include "controls/bound/db_radiogroup.h"

#include "controls/key_state.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>

namespace nm {

// A button of the group: its click and its arrow keys go to the group, which
// decides what is checked.
class TDBRadioGroup::RadioButton : public QRadioButton {
public:
    RadioButton(const QString& caption, TDBRadioGroup& group, int index)
        : QRadioButton(caption, &group), group_(group), index_(index) {
        // Checking is the group's: a button may stay unchecked after a click
        // and none may be checked at all.
        setAutoExclusive(false);
    }

protected:
    // Qt calls this on a click to flip the check state. Here the click asks the group to store the
    // button's value instead. The check only changes when the group shows the field again after
    // the store, so a refused store leaves the old button checked.
    void nextCheckState() override { group_.Choose(index_); }

    // Unmodified arrow keys move round the group and wrap at the ends. Any other key, or an arrow
    // with a modifier as KeyShift reports it, goes to QRadioButton.
    void keyPressEvent(QKeyEvent* event) override {
        if (KeyShift(event) == Qt::NoModifier) {
            switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                group_.Step(index_, -1);
                event->accept();
                return;
            case Qt::Key_Down:
            case Qt::Key_Right:
                group_.Step(index_, 1);
                event->accept();
                return;
            default:
                break;
            }
        }
        QRadioButton::keyPressEvent(event);
    }

private:
    // The group is also the button's Qt parent; index_ is the button's position in items_.
    TDBRadioGroup& group_;
    int index_;
};

TDBRadioGroup::TDBRadioGroup(QWidget* parent) : TDBRadioGroup(QString(), parent) {}

TDBRadioGroup::TDBRadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), grid_(new QGridLayout(this)) {
    // Every notification from the source (opened, closed, moved, rows or record changed) ends
    // here, so the checked button always follows the field.
    link_.OnDataChange = [this] { LoadFromField(); };
}

void TDBRadioGroup::SetItems(const QStringList& captions) {
    items_ = captions;
    Rebuild();
}

// The captions stay the same, so no rebuild is needed; only the check is worked out again against
// the new values.
void TDBRadioGroup::SetValues(const QStringList& values) {
    values_ = values;
    LoadFromField();
}

void TDBRadioGroup::SetColumns(int columns) {
    // Clamping to at least 1 keeps the division in Rebuild away from zero; an unchanged count
    // skips the rebuild.
    columns = std::max(columns, 1);
    if (columns == columns_) return;
    columns_ = columns;
    Rebuild();
}

// Example: items {"Yes","No","Maybe"}, values {"A",""}: index 0 gives "A", index 1 gives "No"
// (empty value), index 2 gives "Maybe" (no value at all).
QString TDBRadioGroup::ButtonValue(int index) const {
    if (index < 0 || index >= items_.size()) return {};
    if (index < values_.size() && !values_[index].isEmpty()) return values_[index];
    return items_[index];
}

QRadioButton* TDBRadioGroup::Button(int index) const {
    return index >= 0 && size_t(index) < buttons_.size() ? buttons_[size_t(index)] : nullptr;
}

// New buttons for the captions, in columns filled top to bottom.
void TDBRadioGroup::Rebuild() {
    // The old buttons are destroyed before the new ones are made, so a button's index always
    // matches its place in items_.
    for (RadioButton* button : buttons_) delete button;
    buttons_.clear();
    const int count = int(items_.size());
    // Rows per column, rounded up: 5 items in 2 columns gives 3, so items 0 to 2 fill column 0 and
    // items 3 and 4 go to rows 0 and 1 of column 1. With no items it stays 1.
    const int perColumn = std::max(1, (count + columns_ - 1) / columns_);
    for (int i = 0; i < count; ++i) {
        auto* button = new RadioButton(items_[i], *this, i);
        grid_->addWidget(button, i % perColumn, i / perColumn);
        buttons_.push_back(button);
    }
    LoadFromField();
}

void TDBRadioGroup::LoadFromField() {
    int index = -1;
    if (const db::Field* field = Field()) {
        QString text;
        try {
            // A field whose text cannot be read is treated as empty text. That matches only a
            // button whose value is empty, which means an empty caption.
            text = field->AsString();
        } catch (const std::exception&) {
            text.clear();
        }
        for (int i = 0; i < int(items_.size()); ++i) {
            // With duplicate values, the first button that matches wins.
            if (ButtonValue(i) == text) {
                index = i;
                break;
            }
        }
    }
    ShowIndex(index);
}

// Checks the button of `index` alone; it (or the first button when none is
// checked) is the group's tab stop.
void TDBRadioGroup::ShowIndex(int index) {
    itemIndex_ = index;
    const int tabStop = index >= 0 ? index : 0;
    for (int i = 0; i < int(buttons_.size()); ++i) {
        buttons_[size_t(i)]->setChecked(i == index);
        // Only the tab stop takes Tab focus; the others take focus only by click or from Step, so
        // the group is a single stop in the tab order.
        buttons_[size_t(i)]->setFocusPolicy(i == tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void TDBRadioGroup::Choose(int index) {
    // Clicking the button that is already checked stores nothing. A successful store comes back
    // through the link's RecordChanged, which checks the button; a refusal comes back through
    // DataChanged, which shows the old state. OnClick runs only after a store.
    if (index == itemIndex_) return;
    const QString value = ButtonValue(index);
    QWidget& button = *buttons_[size_t(index)];
    const bool stored = link_.StoreChoice(button, [&](db::Field& field) { field.SetText(value); });
    if (stored && OnClick) OnClick();
}

void TDBRadioGroup::Step(int from, int step) {
    const int count = int(buttons_.size());
    if (count == 0) return;
    // Adding count keeps the sum non-negative: from 0 with step -1 and 3 buttons gives (0 - 1 + 3)
    // % 3 = 2, the last button.
    const int to = (from + step + count) % count;
    buttons_[size_t(to)]->setFocus(Qt::TabFocusReason);
    Choose(to);
}

void TDBRadioGroup::SetItemIndex(int index) {
    // Unlike a click, this does not go through StoreChoice. Exceptions from Edit or SetText reach
    // the caller, and failing to edit neither beeps nor reports.
    if (index < 0 || index >= int(items_.size()) || index == itemIndex_) return;
    if (!Field() || link_.ReadOnly() || !link_.Edit()) return;
    Field()->SetText(ButtonValue(index));
    if (TDataSource* source = DataSource()) source->RecordChanged();
}

}  // namespace nm
