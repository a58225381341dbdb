// FontDlg1: the font dialog of the designer, the platform's font choice
// with a colour control beside it, for a layout font (name, size, style,
// colour).
#pragma once

#include "layoutobjects/layout_font.h"

#include <QDialog>

#include <optional>

class QFontDialog;
class QPushButton;

namespace nm::designer {

class FontDlg1 : public QDialog {
public:
    FontDlg1(QWidget* parent, const LayoutFont& font);

    LayoutFont Font() const;

    QFontDialog* FontBox = nullptr;
    QPushButton* ColorButton = nullptr;  // "色..."
    QColor Color;

private:
    void ShowColor();
};

// Shows the dialog: the chosen font, none on Cancel.
std::optional<LayoutFont> AskLayoutFont(QWidget* parent, const LayoutFont& font);

}  // namespace nm::designer
