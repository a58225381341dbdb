// TFrmSelK "印刷項目選択": the print item tool's picker. It lists the print
// items offered in the band pressed; an item the layout shown already uses
// is grey and cannot be chosen.
#pragma once

#include "layoutfile/printitems/print_item_picker.h"

#include <QDialog>

#include <optional>
#include <vector>

class QPushButton;
class QTableWidget;

namespace nm::designer {

class TFrmSelK : public QDialog {
public:
    TFrmSelK(QWidget* parent, const std::vector<printitems::PickerRow>& rows);

    // The print item number of the chosen row.
    std::optional<int> ChosenCode() const;

    QTableWidget* StrGrd1 = nullptr;
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // キャンセル

private:
    void StrGrd1Click();
    void StrGrd1DblClick();
    void Button1Click();

    std::vector<printitems::PickerRow> rows_;
};

// Shows the picker: the chosen print item number, none on Cancel.
std::optional<int> AskPrintItem(QWidget* parent, const std::vector<printitems::PickerRow>& rows);

}  // namespace nm::designer
