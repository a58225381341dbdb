// TDBRadioGroup: a group of radio buttons bound to one field of a data
// source's current record.
//
// Each button has a caption (Items) and a value (Values; a missing or empty
// value is the caption itself). The button whose value equals the field's
// stored text is checked; a field holding no button's value (null, for
// instance) shows no button checked. Clicking a button (or moving to it with
// an arrow key) puts the table into edit state and stores its value at once
// through the field's set-text and validate handlers; a refused value shows
// the field as it was, the button keeps the focus and the exception is
// reported. The group is one tab stop: Tab reaches the checked button (the
// first one when none is checked); the arrow keys move round the buttons.
#pragma once

#include "controls/bound/field_link.h"

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <vector>

class QGridLayout;
class QRadioButton;

namespace nm {

class TDBRadioGroup : public QGroupBox, public TFieldBinding {
    Q_OBJECT
public:
    explicit TDBRadioGroup(QWidget* parent = nullptr);
    explicit TDBRadioGroup(const QString& caption, QWidget* parent = nullptr);

    bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool on) { link_.SetReadOnly(on); }

    // The button captions, one button each, and their stored values.
    QStringList Items() const { return items_; }
    void SetItems(const QStringList& captions);
    QStringList Values() const { return values_; }
    void SetValues(const QStringList& values);
    // The value a button stores.
    QString ButtonValue(int index) const;
    // Buttons are laid out in this many columns, filled top to bottom.
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    // The checked button; -1 when none is.
    int ItemIndex() const { return itemIndex_; }
    // Chooses a button from the program: its value is written into the field
    // as a click would write it (the table goes into edit state). Errors of
    // the table or of the field's handlers propagate. Nothing happens for an
    // index out of range or when the table cannot be edited.
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;

    std::function<void()> OnClick;  // after the user's choice was stored

private:
    class RadioButton;
    friend class RadioButton;

    void Rebuild();
    void LoadFromField();
    void ShowIndex(int index);
    void Choose(int index);
    void Step(int from, int step);

    QGridLayout* grid_ = nullptr;
    std::vector<RadioButton*> buttons_;
    QStringList items_;
    QStringList values_;
    int columns_ = 1;
    int itemIndex_ = -1;
};

}  // namespace nm
