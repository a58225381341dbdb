// The range inputs of the estimate window's range menu:
// TFrEdHat "発注先一括入力" writes an order destination into the item lines of
// a line range (optionally also into the items they call), TFrEdTanStr
// "単価文字・金額文字　一括入力" the unit price and amount texts into its
// price-as-text lines. Each run is one bulk change with an undo snapshot.
#pragma once

#include "editortools/lines/range_tool_target.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nm {

class TFrmDbm;

class TFrEdHat : public QDialog {
    Q_OBJECT
public:
    // Opens the order destination table dbm.TblHat for its list; the
    // table is left open or closed as it was found.
    TFrEdHat(QWidget* owner, RangeToolTarget target, TFrmDbm& dbm);
    ~TFrEdHat() override;

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* EdHatCD = nullptr;
    QListWidget* DbHat5 = nullptr;  // the destinations' names, keyed by fCD
    QCheckBox* CbOpt1 = nullptr;    // 工事項目内も入力する
    QPushButton* Button2 = nullptr;  // OK
    QPushButton* Button1 = nullptr;  // ｷｬﾝｾﾙ

    // Leaving EdHatCD: a code the table lacks is refused (false).
    bool EdHatCDExit();
    void Button2Click();

private:
    RangeToolTarget target_;
    TFrmDbm& dbm_;
    bool ActiveHat = false;
    // The code in the box was refused when the box was left: the OK click
    // that left it does nothing more (the refusal is told once).
    bool refused_ = false;
};

class TFrEdTanStr : public QDialog {
    Q_OBJECT
public:
    // The text boxes start with the default texts of the settings table.
    TFrEdTanStr(QWidget* owner, RangeToolTarget target, TFrmDbm& dbm);

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* EdTanStr = nullptr;
    QLineEdit* EdKinStr = nullptr;
    QPushButton* Button2 = nullptr;  // OK
    QPushButton* Button1 = nullptr;  // ｷｬﾝｾﾙ

    void Button2Click();

private:
    RangeToolTarget target_;
};

}  // namespace nm
