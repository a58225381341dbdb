// TDBEdit: a line edit bound to one field of a data source's current record.
//
// It shows the field's display text (its get-text handler) while it does not
// have the focus and the stored text while it has. The user's first change
// puts the table into edit state (a table that cannot be edited refuses the
// key with a beep). The typed text is written into the field, through the
// field's set-text and validate handlers, when the control is left and
// whenever the source moves or posts; a refused value keeps the text and the
// focus, and the exception is reported. Esc takes back what was typed.
#pragma once

#include "controls/data_source.h"

#include <QLineEdit>
#include <functional>

namespace nm {

class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    ~TDBEdit() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
    QString DataField() const { return dataField_; }
    void SetDataField(const QString& fieldName);
    // The bound field of the current record; null when unbound or closed.
    db::Field* Field() const;
    // The user changed the text since it was last read from the field.
    bool Modified() const { return modified_; }
    // Writes the typed text into the field now (throws when refused).
    void UpdateRecord();

    std::function<void()> OnChange;  // after a change by the user
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Link : public TDataLink {
    public:
        explicit Link(TDBEdit& edit) : edit_(edit) {}

    protected:
        void ActiveChanged() override { edit_.LoadFromField(); }
        void DataSetChanged() override { edit_.LoadFromField(); }
        void DataSetScrolled() override { edit_.LoadFromField(); }
        void RecordChanged() override { edit_.LoadFromField(); }
        void UpdateData() override { edit_.WriteToField(); }

    private:
        TDBEdit& edit_;
    };

    void LoadFromField();
    void WriteToField();
    bool BeginChange();
    void ShowText(const QString& text);

    Link link_{*this};
    QString dataField_;
    bool modified_ = false;
    bool loading_ = false;
    bool writing_ = false;
};

}  // namespace nm
