/*
 * Embeds a QFontDialog without buttons as a plain child widget, with a colour button and OK/ｷｬﾝｾﾙ
 * below it. The dialog converts a LayoutFont to a starting QFont and Font() converts the choice
 * back. The colour is kept outside the font dialog, in Color, and only the colour button changes
 * it. FillFontNames and ShowFontName fill and select entries in font name combo boxes.
 */
#include "designer/dialogs/font_dialog.h"

#include "device/device_fonts.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm::designer {

FontDlg1::FontDlg1(QWidget* parent, const LayoutFont& font)
    : QDialog(parent), Color(font.Color), startName_(font.Name) {
    setObjectName(QStringLiteral("FontDlg1"));
    setWindowTitle(QStringLiteral("フォント"));
    QFont start(ResolveFontFamily(font.Name));
    // The size is raised to at least 1, because setPointSize needs a positive value.
    start.setPointSize(std::max(1, font.Size));
    // Each Style bit maps to one QFont attribute, and Font() maps them back the same way.
    start.setBold(font.Style & fsBold);
    start.setItalic(font.Style & fsItalic);
    start.setUnderline(font.Style & fsUnderline);
    start.setStrikeOut(font.Style & fsStrikeOut);
    FontBox = new QFontDialog(start, this);
    // No buttons, because this dialog supplies them. The non-native dialog and the Qt::Widget flag
    // let it sit inside the layout instead of opening its own window.
    FontBox->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    FontBox->setWindowFlags(Qt::Widget);
    ColorButton = new QPushButton(QStringLiteral("色..."), this);
    connect(ColorButton, &QPushButton::clicked, this, [this] {
        // An invalid colour means the colour dialog was cancelled, so Color stays as it was.
        const QColor chosen = QColorDialog::getColor(Color, this);
        if (chosen.isValid()) {
            Color = chosen;
            ShowColor();
        }
    });
    ShowColor();
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(ColorButton);
    row->addStretch();
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FontBox);
    layout->addLayout(row);
}

void FontDlg1::ShowColor() {
    QPixmap swatch(16, 16);
    swatch.fill(Color);
    ColorButton->setIcon(QIcon(swatch));
}

LayoutFont FontDlg1::Font() const {
    const QFont chosen = FontBox->currentFont();
    LayoutFont font;
    // If the start name N resolves to family F and F is still chosen, the result keeps N. Choosing
    // any other family stores that family's name. An empty start name always takes the chosen
    // family.
    const bool drawsStart = !startName_.isEmpty() && chosen.family() == ResolveFontFamily(startName_);
    font.Name = drawsStart ? startName_ : chosen.family();
    font.Size = chosen.pointSize();
    font.Style = (chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) |
                 (chosen.underline() ? fsUnderline : 0) | (chosen.strikeOut() ? fsStrikeOut : 0);
    font.Color = Color;
    return font;
}

void FillFontNames(QComboBox* box) {
    // The layout names come first. Each installed family is added only when the list does not have
    // it yet.
    QStringList names = LayoutFontNames();
    for (const QString& family : QFontDatabase::families())
        if (!names.contains(family)) names << family;
    box->addItems(names);
}

void ShowFontName(QComboBox* box, const QString& name) {
    // findText matches exactly. An empty name that is not found leaves i at -1, so no item is
    // current.
    int i = box->findText(name);
    if (i < 0 && !name.isEmpty()) {
        box->addItem(name);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

std::optional<LayoutFont> AskLayoutFont(QWidget* parent, const LayoutFont& font) {
    FontDlg1 dialog(parent, font);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The font is read only after OK.
    return dialog.Font();
}

}  // namespace nm::designer
