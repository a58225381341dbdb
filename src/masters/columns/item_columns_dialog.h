// TFrmHIni "表示中の品名項目設定": chooses, orders and sizes the columns of
// the item grid. Columns left out stay in the grid as invisible columns, so
// that "初期状態に戻す" brings them back.
#pragma once

#include "app/masters/columns/item_column_choice.h"
#include "controls/grid_model.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nm {

class TFrmHIni : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHIni(QWidget* owner = nullptr);

    QListWidget* LSrc1 = nullptr;
    QListWidget* LDis1 = nullptr;
    QLabel* LabelDis = nullptr;
    QPushButton* BtnIn = nullptr;
    QPushButton* BtnOut = nullptr;
    QPushButton* BtnUp = nullptr;
    QPushButton* BtnDown = nullptr;
    QLineEdit* eHaba = nullptr;  // "項目の幅"
    QPushButton* BtnRes = nullptr;
    QPushButton* BtnViewOk = nullptr;
    std::array<int, 24> kHaba{};

    // Takes the grid's visible columns in order, with their widths.
    void SetViewMod(const std::vector<TColumn>& gridColumns);
    void SetDefaultWidths();

    void BtnInClick();
    void BtnOutClick();
    void BtnUpClick();
    void BtnDownClick();
    void BtnResClick();
    void BtnViewOkClick();
    void LDis1Click();
    void eHabaExit();
    // Drops the selected entries of LDis1 on the entry `row`.
    void DropOn(int row);

    // The grid's columns after OK.
    const std::vector<TColumn>& Result() const { return result_; }

private:
    void updateSourceGrey();
    void updateButtons();
    int selectedCatalogueIndex() const;
    void applyMove(const std::function<void(SelectedList&)>& move);

    std::vector<TColumn> gridColumns_;
    std::vector<TColumn> result_;
};

}  // namespace nm
