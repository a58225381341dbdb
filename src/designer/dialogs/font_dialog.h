// FontDlg1: the font dialog of the designer, the platform's font choice
// with a colour control beside it, for a layout font (name, size, style,
// colour).
#pragma once

#include "layoutobjects/layout_font.h"

#include <QDialog>

#include <optional>

class QComboBox;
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
    // The face the font named when the dialog opened.
    QString startName_;
};

// The font name boxes (the tool bar's and the column dialogs'): the faces
// that layouts name first, installed or not, then the installed faces.
void FillFontNames(QComboBox* box);
// Selects `name` in a font name box, adding it when the box lacks it: the
// face an object names shows even when another face draws it.
void ShowFontName(QComboBox* box, const QString& name);

// Shows the dialog: the chosen font, none on Cancel. The dialog offers the
// installed faces; while the face that draws the font's own stays chosen,
// the font keeps its own name.
std::optional<LayoutFont> AskLayoutFont(QWidget* parent, const LayoutFont& font);

}  // namespace nm::designer
