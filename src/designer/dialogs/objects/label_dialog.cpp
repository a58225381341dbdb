/*
 * Edits a label's text, auto-size and font. LoadObject, run by FormCreate and on each change of
 * number, copies the label's font into Font and its text into edMoji. The font button changes only
 * Font. Nothing reaches the label until OK, which records undo kind 4 and then sets the text,
 * auto-size and font.
 */
#include "designer/dialogs/objects/label_dialog.h"

#include "controls/ime_mode.h"
#include "designer/editing/designer_host.h"
#include "designer/page/dialog_edits.h"
#include "designer/surface/design_surface.h"
#include "layoutfile/layout_fields.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nm::designer {

TFrmILb::TFrmILb(DesignerHost& form) : TForm5(form, QStringLiteral("文字")) {
    setObjectName(QStringLiteral("FrmILb"));
    auto* box = new QGroupBox(QStringLiteral("文字の設定"), this);
    edMoji = new QLineEdit(box);
    edMoji->setObjectName(QStringLiteral("edMoji"));
    // The label's text is typed in Japanese.
    SetImeMode(edMoji, imHira);
    // The length is capped at the caption field's width in the layout, so the stored text fits its
    // field.
    LimitText(edMoji, layout::label::Caption.width);
    cAuto = new QCheckBox(QStringLiteral("オートサイズ"), box);
    cAuto->setObjectName(QStringLiteral("cAuto"));
    BtFont = new QPushButton(QStringLiteral("フォント"), box);
    BtFont->setObjectName(QStringLiteral("BtFont"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("文字"), box), 0, 0);
    grid->addWidget(edMoji, 0, 1, 1, 2);
    grid->addWidget(cAuto, 1, 1);
    grid->addWidget(BtFont, 1, 2);
    Body->addWidget(box);
    connect(cAuto, &QCheckBox::clicked, this, [this] { cAutoClick(); });
    connect(BtFont, &QPushButton::clicked, this, [this] { BtFontClick(); });
    FormCreate();
}

// The edit shows its text in the font's colour.
void TFrmILb::ShowTextColor() {
    QPalette palette = edMoji->palette();
    palette.setColor(QPalette::Text, Font.Color);
    edMoji->setPalette(palette);
}

void TFrmILb::LoadObject() {
    auto* label = dynamic_cast<TNMLabelEx*>(Object());
    if (!label) return;
    Font = label->Font();
    edMoji->setText(label->Caption());
    ShowTextColor();
    cAuto->setChecked(label->AutoSize());
    // Sets the size edits' enabled state to match the loaded check box.
    cAutoClick();
}

void TFrmILb::cAutoClick() {
    // With auto-size the size cannot be typed, because it comes from the text.
    edWidth->setEnabled(!cAuto->isChecked());
    edHeight->setEnabled(!cAuto->isChecked());
}

void TFrmILb::BtFontClick() {
    // No font means the font dialog was cancelled, and Font stays as it was.
    const std::optional<LayoutFont> chosen = form_.ChooseFont(this, Font);
    if (!chosen) return;
    Font = *chosen;
    ShowTextColor();
}

void TFrmILb::Button1Click() {
    auto* label = dynamic_cast<TNMLabelEx*>(Object());
    if (!label) return TForm5::Button1Click();
    if (!ReadEdits()) return;
    form_.UndoObjs.resize(1);
    form_.SetUndoSize(0, label);
    // The font and details are recorded before any change, so undo holds the old values.
    RecordUndoFont(form_.UndoObjs[0], label);
    RecordUndoDetails(4, form_.UndoObjs[0], form_.UndoText, label);
    if (cAuto->isChecked()) {
        // The label sizes itself to the new text in the new font; the
        // edits take its size.
        label->SetFont(Font);
        label->SetCaption(edMoji->text());
        label->SetMAuto(true);
        // The label's new pixel size goes back into the mm edits so that the ReadEdits below uses
        // it.
        const int ppi = form_.Surface()->PixelsPerInch();
        edWidth->setText(MmText(PixelsToMm(label->width(), ppi)));
        edHeight->setText(MmText(PixelsToMm(label->height(), ppi)));
    }
    // With auto-size on, the next three calls repeat those above. With it off, they are the only
    // place the label gets its new text, mode and font.
    ApplyGeometry(*ReadEdits());
    label->SetCaption(edMoji->text());
    label->SetMAuto(cAuto->isChecked());
    label->SetFont(Font);
    form_.UndoKind = 4;
    accept();
}

}  // namespace nm::designer
