/*
 * Builds the two column dialogs on a shared base. ColumnDialog lays out the text controls held in
 * text_ (font, alignment, vertical layout, spacing), a width edit and the buttons, and copies the
 * controls' pointers into its own fields so callers and subclasses reach them directly. Each
 * subclass fills the Own area with its groups and then calls Load. OK and the apply-to-all button
 * both go through Close, which accepts only once the width reads as a number, so an accepted
 * dialog always has a readable Width. TFrmColK keeps wrapping, vertical layout and spacing
 * consistent through its click handlers.
 */
#include "designer/dialogs/grids/column_dialogs.h"

#include "designer/dialogs/objects/object_dialog.h"
#include "designer/page/dialog_edits.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/printitems/print_item_catalog.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace nm::designer {

namespace {

constexpr int kPicture = 293;

// Beeps before showing the warning, which reports a setting the dialog has just changed by itself.
void Warn(const QString& text) {
    messages().beep();
    showWarning(text);
}

}  // namespace

// A linear search of a small table of print item codes; any code not listed answers false.
bool WrappingItem(int code) {
    static const int kWrapping[] = {26, 31, 150, 306, 313, 323};
    return std::find(std::begin(kWrapping), std::end(kWrapping), code) != std::end(kWrapping);
}

ColumnDialog::ColumnDialog(QWidget* parent, const QString& title, const QString& caption)
    : QDialog(parent), text_(this, Color, "UpDown1") {
    // The title carries the column's caption in brackets, e.g. "列項目詳細情報 [X]" for a caption X.
    setWindowTitle(title + QStringLiteral(" [") + caption + QStringLiteral("]"));
    CbFName = text_.CbFName;
    CbFSize = text_.CbFSize;
    CbFStyle = text_.CbFStyle;
    btColor = text_.btColor;
    SpaceLabel = text_.SpaceLabel;
    UpDown1 = text_.Space;
    std::copy(std::begin(text_.rAlign), std::end(text_.rAlign), rAlign);
    std::copy(std::begin(text_.rLayout), std::end(text_.rLayout), rLayout);
    EdHaba = new QLineEdit(this);
    EdHaba->setObjectName(QStringLiteral("EdHaba"));
    FilterKeys(EdHaba, KeyFilter::DigitsAndPoint);
    auto* width = new QHBoxLayout;
    width->addWidget(new QLabel(QStringLiteral("幅(mm)"), this));
    width->addWidget(EdHaba);
    Own = new QWidget(this);
    BtAll = new QPushButton(QStringLiteral("ﾌｫﾝﾄと縦位置を全ての項目に適用"), this);
    BtAll->setObjectName(QStringLiteral("BtAll"));
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    // Both buttons close through Close, so the width is checked first; the choice tells the caller
    // whether to apply to one column or to all.
    connect(BtAll, &QPushButton::clicked, this, [this] { Close(ColumnChoice::All); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { Close(ColumnChoice::One); });
    // Cancel leaves choice_ at its initial Cancel.
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtAll);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Own);
    main->addWidget(text_.FontBox);
    main->addWidget(text_.AlignBox);
    main->addWidget(text_.LayoutBox);
    main->addLayout(width);
    main->addLayout(buttons);
}

ColumnDialog::~ColumnDialog() { QuietChildren(this); }

void ColumnDialog::Load(const TMeisaiColumn& c) {
    text_.Load(c.MFont, c.MFontSpace, c.MAlign, c.MLayout);
    // The width shows with one decimal, e.g. 20 as "20.0".
    EdHaba->setText(QString::number(c.MWidth, 'f', 1));
}

LayoutFont ColumnDialog::ChosenFont(const LayoutFont& column) const { return text_.ChosenFont(column); }

int16_t ColumnDialog::Spacing() const { return text_.Spacing(); }

TAlignment ColumnDialog::Align() const { return text_.Align(); }

TTextLayout ColumnDialog::Layout() const { return text_.Layout(); }

std::optional<double> ReadColumnWidth(QLineEdit* edit, bool zeroAllowed) {
    bool number = false;
    const double width = edit->text().toDouble(&number);
    // Accepts a number above 0, or exactly 0 when zeroAllowed, up to 3276.7; "0" without
    // zeroAllowed, "-5", "3300" and "abc" all fall through to the error.
    if (number && (width > 0 || (zeroAllowed && width == 0)) && width <= 3276.7) return width;
    showError(QStringLiteral("\r\n'%1' は有効な浮動小数点数ではありません。").arg(edit->text()));
    edit->setFocus();
    return std::nullopt;
}

// A column width must be above 0.
std::optional<double> ColumnDialog::Width() { return ReadColumnWidth(EdHaba, false); }

void ColumnDialog::Close(ColumnChoice choice) {
    // On a bad width the dialog stays open, with the message shown and the focus on the width
    // edit.
    if (!Width()) return;
    choice_ = choice;
    accept();
}

TFrmColK::TFrmColK(QWidget* parent, const QString& caption, const TMeisaiColumn& c)
    : ColumnDialog(parent, QStringLiteral("列項目詳細情報"), caption) {
    setObjectName(QStringLiteral("FrmColK"));
    auto* number = new QGroupBox(QStringLiteral("文字の設定"), Own);
    number->setObjectName(QStringLiteral("GbNumber"));
    cYen = new QCheckBox(QStringLiteral("￥ﾏｰｸ"), number);
    cKanma = new QCheckBox(QStringLiteral("３桁区切り"), number);
    cWrap = new QCheckBox(QStringLiteral("右端で折返す"), number);
    auto* numberRow = new QHBoxLayout(number);
    numberRow->addWidget(cYen);
    numberRow->addWidget(cKanma);
    numberRow->addWidget(cWrap);
    GbKeihi = new QGroupBox(QStringLiteral("経費（品種ｺｰﾄﾞ）"), Own);
    GbKeihi->setObjectName(QStringLiteral("GbKeihi"));
    edHsyCD = new QLineEdit(GbKeihi);
    edHsyCD->setObjectName(QStringLiteral("edHsyCD"));
    edHsyCD->setMaxLength(5);
    FilterKeys(edHsyCD, KeyFilter::Digits);
    (new QVBoxLayout(GbKeihi))->addWidget(edHsyCD);
    auto* own = new QHBoxLayout(Own);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(number);
    own->addWidget(GbKeihi);

    Load(c);
    // A column of kPicture is held at the top layout: the layout choice is forced and all three
    // buttons are locked.
    if (c.MPrintNo == kPicture) {
        rLayout[0]->setChecked(true);
        for (QRadioButton* b : rLayout) b->setEnabled(false);
    }
    cYen->setChecked(c.MYen);
    cKanma->setChecked(c.MKanma);
    cWrap->setChecked(c.MWrap);
    // The ￥ mark and the digit separator apply only to items DefaultShowKanma marks; wrapping only
    // to items WrappingItem lists.
    const bool numeric = printitems::DefaultShowKanma(c.MPrintNo);
    cYen->setEnabled(numeric);
    cKanma->setEnabled(numeric);
    cWrap->setEnabled(WrappingItem(c.MPrintNo));
    const bool kindCode = printitems::IsHsyCDItem(c.MPrintNo);
    GbKeihi->setEnabled(kindCode);
    // A code of 0 shows as an empty edit, which KindCode turns back into 0.
    if (kindCode) edHsyCD->setText(c.MHsyCD == 0 ? QString() : QString::number(c.MHsyCD));
    // A wrapped column starts with its spacing locked, matching what cWrapClick sets.
    SpacingEnabled(!c.MWrap);
    // The handlers are connected only after the loaded state is in place.
    for (QRadioButton* b : rLayout) connect(b, &QRadioButton::clicked, this, [this] { rLayoutClick(); });
    connect(cWrap, &QCheckBox::clicked, this, [this] { cWrapClick(); });
}

void TFrmColK::SpacingEnabled(bool on) {
    SpaceLabel->setEnabled(on);
    UpDown1->setEnabled(on);
}

void TFrmColK::rLayoutClick() {
    // Any layout but top cannot go with wrapping: choosing one unchecks wrap and unlocks the
    // spacing again.
    if (Layout() == tlTop || !cWrap->isChecked()) return;
    Warn(QStringLiteral("この設定を有効にするため、右端で折返すを無効にします。"));
    cWrap->setChecked(false);
    SpacingEnabled(true);
}

void TFrmColK::cWrapClick() {
    // Unchecking wrap only unlocks the spacing.
    if (!cWrap->isChecked()) {
        SpacingEnabled(true);
        return;
    }
    // Wrapping needs the top layout and a spacing of zero, so both are forced, each with its own
    // warning, and the spacing is locked.
    if (Layout() != tlTop) {
        Warn(QStringLiteral("この設定を有効にするため、位置合せ（縦）を上に変更します。"));
        rLayout[0]->setChecked(true);
    }
    Warn(QStringLiteral("この設定を有効にするため、幅（±）を無効にします。"));
    UpDown1->setValue(0);
    SpacingEnabled(false);
}

std::optional<int16_t> TFrmColK::KindCode() {
    // An empty edit means code 0.
    if (edHsyCD->text().isEmpty()) return int16_t(0);
    bool number = false;
    const int code = edHsyCD->text().toInt(&number);
    // The edit takes up to five digits, so 32768 to 99999 read as numbers but are rejected like
    // non-numbers; the caller then keeps the old code.
    if (number && code <= 32767) return int16_t(code);
    return std::nullopt;
}

TFrmColK2::TFrmColK2(QWidget* parent, const QString& caption, const TMeisaiColumn& c)
    : ColumnDialog(parent, QStringLiteral("列項目文字情報"), caption) {
    setObjectName(QStringLiteral("FrmColK2"));
    auto* text = new QGroupBox(QStringLiteral("文字入力"), Own);
    edMoji = new QLineEdit(c.MCaption, text);
    edMoji->setObjectName(QStringLiteral("edMoji"));
    // The caption's length is capped at the width of the layout's caption field.
    LimitText(edMoji, layout::meisai::Caption.width);
    (new QVBoxLayout(text))->addWidget(edMoji);
    auto* own = new QVBoxLayout(Own);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(text);
    Load(c);
}

}  // namespace nm::designer
