/*
 * Builds and reads the font, spacing and alignment controls that the column dialogs share. The
 * constructor makes the font group box and two radio groups of three buttons on the parent. Load
 * moves a column's settings into the controls, and ChosenFont, Spacing, Align and Layout read them
 * back. No control holds the colour: 色... and Load both write through the reference given to the
 * constructor, so the owner sees the chosen colour in its own field.
 */
#include "designer/dialogs/grids/text_controls.h"

#include "designer/dialogs/font_dialog.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace nm::designer {

namespace {

// The sizes offered in サイズ. Load finds a font's size by its text in this list, so a size the list
// lacks, such as 13, leaves no current item.
const char* const kSizes = "8,9,10,11,12,14,16,18,20,22,24,26,28,36,48,72";

// Puts three radio buttons in a row in a titled box and stores them in `buttons` in the order of
// `texts`. One button group, owned by the box, lets only one of them be checked, with ids 0 to 2.
QGroupBox* RadioGroup(QWidget* parent, const QString& title, const char* const (&texts)[3],
                      QRadioButton* (&buttons)[3]) {
    auto* box = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QRadioButton(QString::fromUtf8(texts[i]), box);
        group->addButton(buttons[i], i);
        row->addWidget(buttons[i]);
    }
    return box;
}

}  // namespace

TextControls::TextControls(QWidget* parent, QColor& color, const char* spacingName) : color_(color) {
    FontBox = new QGroupBox(QStringLiteral("フォント設定"), parent);
    CbFName = new QComboBox(FontBox);
    CbFName->setObjectName(QStringLiteral("CbFName"));
    FillFontNames(CbFName);
    CbFSize = new QComboBox(FontBox);
    CbFSize->setObjectName(QStringLiteral("CbFSize"));
    CbFSize->addItems(QString::fromLatin1(kSizes).split(QLatin1Char(',')));
    CbFStyle = new QComboBox(FontBox);
    CbFStyle->setObjectName(QStringLiteral("CbFStyle"));
    CbFStyle->addItems({QStringLiteral("標準"), QStringLiteral("斜体"), QStringLiteral("太字"), QStringLiteral("太字 斜体")});
    btColor = new QPushButton(QStringLiteral("色..."), FontBox);
    btColor->setObjectName(QStringLiteral("btColor"));
    // An invalid colour from the colour dialog means it was cancelled, and the colour stays as it
    // was.
    QObject::connect(btColor, &QPushButton::clicked, parent, [this, parent] {
        const QColor chosen = QColorDialog::getColor(color_, parent);
        if (chosen.isValid()) color_ = chosen;
    });
    SpaceLabel = new QLabel(QStringLiteral("幅（±）"), FontBox);
    Space = new QSpinBox(FontBox);
    Space->setObjectName(QLatin1String(spacingName));
    Space->setRange(-100, 100);
    auto* fontGrid = new QGridLayout(FontBox);
    fontGrid->addWidget(new QLabel(QStringLiteral("フォント"), FontBox), 0, 0);
    fontGrid->addWidget(CbFName, 0, 1, 1, 3);
    fontGrid->addWidget(new QLabel(QStringLiteral("サイズ"), FontBox), 1, 0);
    fontGrid->addWidget(CbFSize, 1, 1);
    fontGrid->addWidget(new QLabel(QStringLiteral("スタイル"), FontBox), 1, 2);
    fontGrid->addWidget(CbFStyle, 1, 3);
    fontGrid->addWidget(btColor, 2, 0);
    fontGrid->addWidget(SpaceLabel, 2, 2);
    fontGrid->addWidget(Space, 2, 3);

    const char* const aligns[3] = {"左寄せ", "右寄せ", "中揃え"};
    const char* const layouts[3] = {"上", "中", "下"};
    AlignBox = RadioGroup(parent, QStringLiteral("位置合せ（横）"), aligns, rAlign);
    LayoutBox = RadioGroup(parent, QStringLiteral("位置合せ（縦）"), layouts, rLayout);
}

void TextControls::Load(const LayoutFont& font, int16_t spacing, TAlignment align, TTextLayout layout) {
    ShowFontName(CbFName, font.Name);
    CbFSize->setCurrentIndex(CbFSize->findText(QString::number(font.Size)));
    // The style index is italic as 1 plus bold as 2, matching the order 標準, 斜体, 太字, 太字 斜体. A bold
    // italic font gives 1 + 2 = 3.
    CbFStyle->setCurrentIndex(((font.Style & fsItalic) ? 1 : 0) + ((font.Style & fsBold) ? 2 : 0));
    Space->setValue(spacing);
    // The alignment's value is used as the button index, clamped to 0 to 2 so that it never
    // indexes outside the array. The same holds for the layout on the next line.
    rAlign[std::clamp(int(align), 0, 2)]->setChecked(true);
    rLayout[std::clamp(int(layout), 0, 2)]->setChecked(true);
    // Load overwrites the owner's colour with the column's, so the next 色... starts from it.
    color_ = font.Color;
}

LayoutFont TextControls::ChosenFont(const LayoutFont& column) const {
    LayoutFont font = column;
    if (CbFName->currentIndex() >= 0) font.Name = CbFName->currentText();
    // A size the list does not hold keeps the column's size.
    if (CbFSize->currentIndex() >= 0) font.Size = CbFSize->currentText().toInt();
    // With no style chosen (index -1) the font reads as 標準.
    const int style = std::max(0, CbFStyle->currentIndex());
    // Decodes the index back into flags: 2 gives bold only. Any other style flag the column had is
    // cleared.
    font.Style = ((style & 1) ? fsItalic : 0) | ((style & 2) ? fsBold : 0);
    font.Color = color_;
    return font;
}

int16_t TextControls::Spacing() const { return int16_t(Space->value()); }

// With no button checked the alignment falls back to left.
TAlignment TextControls::Align() const {
    const TAlignment aligns[3] = {taLeftJustify, taRightJustify, taCenter};
    for (int i = 0; i < 3; ++i)
        if (rAlign[i]->isChecked()) return aligns[i];
    return taLeftJustify;
}

// With no button checked the layout falls back to top.
TTextLayout TextControls::Layout() const {
    const TTextLayout layouts[3] = {tlTop, tlCenter, tlBottom};
    for (int i = 0; i < 3; ++i)
        if (rLayout[i]->isChecked()) return layouts[i];
    return tlTop;
}

}  // namespace nm::designer
