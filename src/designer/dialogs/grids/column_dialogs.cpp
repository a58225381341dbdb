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

const char* const kSizes = "8,9,10,11,12,14,16,18,20,22,24,26,28,36,48,72";
constexpr int kPicture = 293;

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

void Warn(const QString& text) {
    messages().beep();
    showWarning(text);
}

}  // namespace

bool WrappingItem(int code) {
    static const int kWrapping[] = {26, 31, 150, 306, 313, 323};
    return std::find(std::begin(kWrapping), std::end(kWrapping), code) != std::end(kWrapping);
}

ColumnDialog::ColumnDialog(QWidget* parent, const QString& title, const QString& caption) : QDialog(parent) {
    setWindowTitle(title + QStringLiteral(" [") + caption + QStringLiteral("]"));
    auto* font = new QGroupBox(QStringLiteral("フォント設定"), this);
    CbFName = new QComboBox(font);
    CbFName->setObjectName(QStringLiteral("CbFName"));
    CbFName->addItems(QFontDatabase::families());
    CbFSize = new QComboBox(font);
    CbFSize->setObjectName(QStringLiteral("CbFSize"));
    CbFSize->addItems(QString::fromLatin1(kSizes).split(QLatin1Char(',')));
    CbFStyle = new QComboBox(font);
    CbFStyle->setObjectName(QStringLiteral("CbFStyle"));
    CbFStyle->addItems({QStringLiteral("標準"), QStringLiteral("斜体"), QStringLiteral("太字"), QStringLiteral("太字 斜体")});
    btColor = new QPushButton(QStringLiteral("色..."), font);
    connect(btColor, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(Color, this);
        if (chosen.isValid()) Color = chosen;
    });
    SpaceLabel = new QLabel(QStringLiteral("幅（±）"), font);
    UpDown1 = new QSpinBox(font);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(-100, 100);
    auto* fontGrid = new QGridLayout(font);
    fontGrid->addWidget(new QLabel(QStringLiteral("フォント"), font), 0, 0);
    fontGrid->addWidget(CbFName, 0, 1, 1, 3);
    fontGrid->addWidget(new QLabel(QStringLiteral("サイズ"), font), 1, 0);
    fontGrid->addWidget(CbFSize, 1, 1);
    fontGrid->addWidget(new QLabel(QStringLiteral("スタイル"), font), 1, 2);
    fontGrid->addWidget(CbFStyle, 1, 3);
    fontGrid->addWidget(btColor, 2, 0);
    fontGrid->addWidget(SpaceLabel, 2, 2);
    fontGrid->addWidget(UpDown1, 2, 3);

    const char* const aligns[3] = {"左寄せ", "右寄せ", "中揃え"};
    const char* const layouts[3] = {"上", "中", "下"};
    QGroupBox* align = RadioGroup(this, QStringLiteral("位置合せ（横）"), aligns, rAlign);
    QGroupBox* layout = RadioGroup(this, QStringLiteral("位置合せ（縦）"), layouts, rLayout);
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
    connect(BtAll, &QPushButton::clicked, this, [this] { Close(ColumnChoice::All); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { Close(ColumnChoice::One); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtAll);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Own);
    main->addWidget(font);
    main->addWidget(align);
    main->addWidget(layout);
    main->addLayout(width);
    main->addLayout(buttons);
}

ColumnDialog::~ColumnDialog() { QuietChildren(this); }

void ColumnDialog::Load(const TMeisaiColumn& c) {
    CbFName->setCurrentIndex(CbFName->findText(c.MFont.Name));
    CbFSize->setCurrentIndex(CbFSize->findText(QString::number(c.MFont.Size)));
    CbFStyle->setCurrentIndex(((c.MFont.Style & fsItalic) ? 1 : 0) + ((c.MFont.Style & fsBold) ? 2 : 0));
    UpDown1->setValue(c.MFontSpace);
    rAlign[std::clamp(int(c.MAlign), 0, 2)]->setChecked(true);
    rLayout[std::clamp(int(c.MLayout), 0, 2)]->setChecked(true);
    EdHaba->setText(QString::number(c.MWidth, 'f', 1));
    Color = c.MFont.Color;
}

LayoutFont ColumnDialog::ChosenFont(const LayoutFont& column) const {
    LayoutFont font = column;
    if (CbFName->currentIndex() >= 0) font.Name = CbFName->currentText();
    // A size the list does not hold keeps the column's size.
    if (CbFSize->currentIndex() >= 0) font.Size = CbFSize->currentText().toInt();
    const int style = std::max(0, CbFStyle->currentIndex());
    font.Style = ((style & 1) ? fsItalic : 0) | ((style & 2) ? fsBold : 0);
    font.Color = Color;
    return font;
}

int16_t ColumnDialog::Spacing() const { return int16_t(UpDown1->value()); }

TAlignment ColumnDialog::Align() const {
    const TAlignment aligns[3] = {taLeftJustify, taRightJustify, taCenter};
    for (int i = 0; i < 3; ++i)
        if (rAlign[i]->isChecked()) return aligns[i];
    return taLeftJustify;
}

TTextLayout ColumnDialog::Layout() const {
    const TTextLayout layouts[3] = {tlTop, tlCenter, tlBottom};
    for (int i = 0; i < 3; ++i)
        if (rLayout[i]->isChecked()) return layouts[i];
    return tlTop;
}

std::optional<double> ColumnDialog::Width() {
    bool number = false;
    const double width = EdHaba->text().toDouble(&number);
    if (number && width > 0 && width <= 3276.7) return width;
    showError(QStringLiteral("\r\n'%1' は有効な浮動小数点数ではありません。").arg(EdHaba->text()));
    EdHaba->setFocus();
    return std::nullopt;
}

void ColumnDialog::Close(ColumnChoice choice) {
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
    if (c.MPrintNo == kPicture) {
        rLayout[0]->setChecked(true);
        for (QRadioButton* b : rLayout) b->setEnabled(false);
    }
    cYen->setChecked(c.MYen);
    cKanma->setChecked(c.MKanma);
    cWrap->setChecked(c.MWrap);
    const bool numeric = printitems::DefaultShowKanma(c.MPrintNo);
    cYen->setEnabled(numeric);
    cKanma->setEnabled(numeric);
    cWrap->setEnabled(WrappingItem(c.MPrintNo));
    const bool kindCode = printitems::IsHsyCDItem(c.MPrintNo);
    GbKeihi->setEnabled(kindCode);
    if (kindCode) edHsyCD->setText(c.MHsyCD == 0 ? QString() : QString::number(c.MHsyCD));
    SpacingEnabled(!c.MWrap);
    for (QRadioButton* b : rLayout) connect(b, &QRadioButton::clicked, this, [this] { rLayoutClick(); });
    connect(cWrap, &QCheckBox::clicked, this, [this] { cWrapClick(); });
}

void TFrmColK::SpacingEnabled(bool on) {
    SpaceLabel->setEnabled(on);
    UpDown1->setEnabled(on);
}

void TFrmColK::rLayoutClick() {
    if (Layout() == tlTop || !cWrap->isChecked()) return;
    Warn(QStringLiteral("この設定を有効にするため、右端で折返すを無効にします。"));
    cWrap->setChecked(false);
    SpacingEnabled(true);
}

void TFrmColK::cWrapClick() {
    if (!cWrap->isChecked()) {
        SpacingEnabled(true);
        return;
    }
    if (Layout() != tlTop) {
        Warn(QStringLiteral("この設定を有効にするため、位置合せ（縦）を上に変更します。"));
        rLayout[0]->setChecked(true);
    }
    Warn(QStringLiteral("この設定を有効にするため、幅（±）を無効にします。"));
    UpDown1->setValue(0);
    SpacingEnabled(false);
}

std::optional<int16_t> TFrmColK::KindCode() {
    if (edHsyCD->text().isEmpty()) return int16_t(0);
    bool number = false;
    const int code = edHsyCD->text().toInt(&number);
    if (number && code <= 32767) return int16_t(code);
    return std::nullopt;
}

TFrmColK2::TFrmColK2(QWidget* parent, const QString& caption, const TMeisaiColumn& c)
    : ColumnDialog(parent, QStringLiteral("列項目文字情報"), caption) {
    setObjectName(QStringLiteral("FrmColK2"));
    auto* text = new QGroupBox(QStringLiteral("文字入力"), Own);
    edMoji = new QLineEdit(c.MCaption, text);
    edMoji->setObjectName(QStringLiteral("edMoji"));
    LimitText(edMoji, layout::meisai::Caption.width);
    (new QVBoxLayout(text))->addWidget(edMoji);
    auto* own = new QVBoxLayout(Own);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(text);
    Load(c);
}

}  // namespace nm::designer
