// TFrSearchTis: the small dialog in which the user types what to look for
// among the customers of the code guide: part of name 1, part of name 2,
// the start of phone 1. It closes with OK only when one of them is filled;
// "検索(&K)" with all three empty closes as Cancel. Its owner is the code
// guide, but it stands centred on the main window, which owns the guide.
#pragma once

#include "shell/guides/code_guide_kinds.h"

#include <QDialog>

class QLineEdit;

namespace nm {

class TFrSearchTis : public QDialog {
    Q_OBJECT
public:
    explicit TFrSearchTis(QWidget* parent = nullptr);

    QLineEdit* EdTei1 = nullptr;
    QLineEdit* EdTei2 = nullptr;
    QLineEdit* EdTel1 = nullptr;

    // The texts as typed.
    CustomerSearch texts() const;
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace nm
