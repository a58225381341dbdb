// The property dialogs of the estimate window's current detail line:
// TFrMeiEd1 "明細プロパティ" for a line whose code is 1000 or above (item and
// special lines) and TFrMeiEd2 "工事項目ﾌﾟﾛﾊﾟﾃｨ" for a line below 1000 (a call
// of a construction item, or an empty code).
//
// Their data-aware edits are bound to the window's detail data source, so
// they show and change the line the window's table stands on, which the
// caller has put into edit state. OK posts the line through the source (the
// window's field and posting handlers run), Cancel cancels the edit; a close
// by other means while the line is still being edited cancels it too.
#pragma once

#include <QDialog>
#include <QString>
#include <map>

class QLineEdit;
class QPushButton;

namespace nm {

class TDataSource;
class TDBComboBox;
class TDBEdit;
class TFrmDbm;

// The name of a line kind fGyoKu ("通常" ... "入金"); empty for another kind.
QString LineKindName(int kind);

// What the two dialogs share: the binding, the kind name, the buttons, and
// Enter / Shift+Enter moving between the boxes.
class LinePropertyDialog : public QDialog {
    Q_OBJECT
public:
    ~LinePropertyDialog() override;

    // The bound edit of a field (nullptr when the dialog has none).
    TDBEdit* edit(const QString& field) const;

    QLineEdit* EdKuMei = nullptr;   // the line kind's name
    QLineEdit* EdKomMei = nullptr;  // the construction item's name (preset by the caller)
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    void BtnOkClick();
    void BtnCancelClick();
    void reject() override;

protected:
    LinePropertyDialog(QWidget* owner, TDataSource& source);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A captioned edit of `field`, read-only (silver) when `editable` is false.
    TDBEdit* addEdit(QWidget* parent, const char* field, bool editable);
    // The kind name and the price-as-text rule: on kind 7 the amount is
    // editable and the given fields read-only.
    void applyKind(std::initializer_list<const char*> readOnlyOnPriceText);
    // The read-only rows both dialogs open with: line number, kind (with
    // EdKuMei), code and construction item (with EdKomMei).
    QWidget* headRows();
    QWidget* buttonRow();
    static void setReadOnly(QLineEdit* e, bool readOnly);

    TDataSource& source_;
    std::map<QString, TDBEdit*> edits_;
};

class TFrMeiEd1 : public LinePropertyDialog {
    Q_OBJECT
public:
    // `dbm` gives the formula table M9KIS.DB and the item master for
    // "品名マスタ更新".
    TFrMeiEd1(QWidget* owner, TDataSource& source, TFrmDbm& dbm);

    QLineEdit* EdHsyMei = nullptr;  // the item kind's name (preset by the caller)
    QLineEdit* EdKSiki1 = nullptr;  // the line's price formula, readable
    QLineEdit* EdKSiki2 = nullptr;  // the line's cost formula, readable
    QLineEdit* EdFTanCD = nullptr;  // the composite formula of the item kind
    QLineEdit* EdFSiki1 = nullptr;
    QLineEdit* EdFSiki2 = nullptr;
    TDBComboBox* DbKake1 = nullptr; // the labour-rate column 1-5
    QPushButton* BtnHinMas = nullptr;

    // "品名マスタ更新": beep and the question; Yes writes the line into the
    // item master (the line is neither posted nor cancelled).
    void BtnHinMasClick();

private:
    void showFormula(TFrmDbm& dbm);
    void showComposite(TFrmDbm& dbm);

    TFrmDbm& dbm_;
    QString kaMei0OnEnter_;
};

class TFrMeiEd2 : public LinePropertyDialog {
    Q_OBJECT
public:
    TFrMeiEd2(QWidget* owner, TDataSource& source);
};

// The open detail properties dialog (FrMeiEd1), nullptr otherwise: the
// item-kind entry writes the kind's name into its EdHsyMei.
extern TFrMeiEd1* FrMeiEd1;

}  // namespace nm
