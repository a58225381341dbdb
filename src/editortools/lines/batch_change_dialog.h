// The batch changes over a line range: the base TFrmTan with the range,
// what to change, the percent and the rounding digit, and its four kinds
// TFrmTan1 (単価一括変換 / 原価一括変換, by caption), TFrmTan2 (数量一括変換),
// TFrmTan3 (見積数量一括変換 / 原価数量一括変換, by caption) and TFrmTan4
// (歩掛一括変更). OK checks the boxes (ReadBatchInput), hands the values to
// the window's `run`, keeps the skip-zero option in the registry and
// closes; refused values are reported and the dialog stays open.
#pragma once

#include "app/linetools/batch_change.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nm {

// What the window tells a batch dialog.
struct BatchDialogSetup {
    int lineCount = 0;                             // lines of the item shown
    int quantityDecimals = 3;                      // the settings' quantity decimals
    std::optional<std::pair<int, int>> selected;  // the grid's selected line numbers
    QString unitPriceRate;                         // the header's fTRitsu
};
using BatchRun = std::function<void(const BatchInput&)>;

class TFrmTan : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Edit1 = nullptr;  // first line
    QLineEdit* Edit2 = nullptr;  // last line
    QCheckBox* CkAll = nullptr;  // 全行選択
    QComboBox* Combo1 = nullptr;
    QLineEdit* Edit3 = nullptr;  // percent
    QLineEdit* Edit4 = nullptr;  // digit
    QLabel* Label6 = nullptr;
    QCheckBox* CbOption1 = nullptr;  // the skip-zero option (TFrmTan1, TFrmTan3)
    QButtonGroup* RgFuku = nullptr;  // TFrmTan1
    QGroupBox* RgFukuBox = nullptr;
    QComboBox* Combo2 = nullptr;     // TFrmTan4
    QPushButton* Button2 = nullptr;  // OK
    QPushButton* Button1 = nullptr;  // ｷｬﾝｾﾙ

    BatchTarget target() const { return target_; }
    void Button2Click();

protected:
    TFrmTan(QWidget* owner, const QString& caption, BatchTarget target, const BatchDialogSetup& setup, BatchRun run);
    void addSkipOption(bool checked);
    virtual void Combo1Change() {}
    virtual void storeOption() {}
    void addItems(std::initializer_list<const char*> items);

    QLayout* body_ = nullptr;
    BatchDialogSetup setup_;

private:
    BatchTarget target_;
    BatchRun run_;
};

class TFrmTan1 : public TFrmTan {
    Q_OBJECT
public:
    // caption "単価一括変換" changes unit prices, any other ("原価一括変換") costs.
    TFrmTan1(QWidget* owner, const QString& caption, const BatchDialogSetup& setup, BatchRun run);

protected:
    void Combo1Change() override;
    void storeOption() override;
};

class TFrmTan2 : public TFrmTan {
    Q_OBJECT
public:
    TFrmTan2(QWidget* owner, const BatchDialogSetup& setup, BatchRun run);
};

class TFrmTan3 : public TFrmTan {
    Q_OBJECT
public:
    // caption "見積数量一括変換" or "原価数量一括変換".
    TFrmTan3(QWidget* owner, const QString& caption, const BatchDialogSetup& setup, BatchRun run);

protected:
    void Combo1Change() override;
    void storeOption() override;
};

class TFrmTan4 : public TFrmTan {
    Q_OBJECT
public:
    TFrmTan4(QWidget* owner, const BatchDialogSetup& setup, BatchRun run);
};

}  // namespace nm
