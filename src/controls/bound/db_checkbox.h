// TDBCheckBox: a check box bound to one field of a data source's current
// record.
//
// A Logical field is checked when true. Any other field is checked when its
// stored text equals ValueChecked and unchecked when it equals
// ValueUnchecked (letter case ignored); a null field or any other text shows
// the box greyed (partly checked). A click (or Space) puts the table into
// edit state and stores the new state at once: true or false in a Logical
// field, else ValueChecked or ValueUnchecked through the field's set-text
// handler; the validate handler runs in both cases. A refused value shows the
// field as it was, the box keeps the focus and the exception is reported. A
// greyed box becomes checked on a click.
#pragma once

#include "controls/bound/field_link.h"

#include <QCheckBox>
#include <functional>

namespace nm {

class TDBCheckBox : public QCheckBox, public TFieldBinding {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    explicit TDBCheckBox(const QString& caption, QWidget* parent = nullptr);

    // The texts of a field that is not Logical ("True" and "False" at first).
    QString ValueChecked() const { return valueChecked_; }
    void SetValueChecked(const QString& text);
    QString ValueUnchecked() const { return valueUnchecked_; }
    void SetValueUnchecked(const QString& text);
    bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool on) { link_.SetReadOnly(on); }

    std::function<void()> OnClick;  // after the user's click was stored

protected:
    void nextCheckState() override;

private:
    void LoadFromField();
    Qt::CheckState FieldState() const;

    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
};

}  // namespace nm
