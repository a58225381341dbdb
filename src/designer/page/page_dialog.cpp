// The page and band settings dialog.
#include "designer/page/page_dialog.h"

#include "controls/bound/field_text_entry.h"
#include "controls/exception_handler.h"
#include "designer/page/dialog_edits.h"
#include "platform/cp932.h"
#include "platform/messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace nm::designer {

namespace {

// Widths of the layout fields that store the texts, in CP932 bytes.
constexpr int kDocumentTextBytes = 64;
constexpr int kNoteBytes = 30;
constexpr int kRepeatMarkBytes = 32;
constexpr int kLayoutNameBytes = 24;
constexpr int kTitleBytes = 12;
// One CP932 byte, so the separator holds a single half-width character.
constexpr int kSeparatorBytes = 1;

// Dynamic properties read by CheckNumber: the hint names the field in the error message, and the
// zero flag turns an empty edit into "0" before it is checked.
const char* const kHintProperty = "hint";
const char* const kZeroProperty = "zeroWhenEmpty";

// The caption BtUnUseClick gives a layout entry after its name is cleared.
const QString kUnused = QStringLiteral("未使用");

QLineEdit* NewEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Each free-text edit is made through here, so its CP932 byte limit is that of the layout field
// holding the text.
QLineEdit* TextEdit(QWidget* parent, const char* name, int bytes) {
    QLineEdit* edit = NewEdit(parent, name);
    LimitText(edit, bytes);
    return edit;
}

QCheckBox* NewCheck(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A radio group: the box captioned `caption` with one button per item.
QButtonGroup* RadioGroup(QWidget* parent, QLayout* into, const char* name, const char* caption,
                         std::initializer_list<const char*> items) {
    // Button ids count from 0 in the order of `items`, so checkedId() gives the item's index and
    // Check() selects by that same index; with no button checked checkedId() gives -1.
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* group = new QButtonGroup(box);
    auto* column = new QVBoxLayout(box);
    int id = 0;
    for (const char* item : items) {
        auto* radio = new QRadioButton(QString::fromUtf8(item), box);
        group->addButton(radio, id++);
        column->addWidget(radio);
    }
    into->addWidget(box);
    return group;
}

// An id with no button, such as a stored value out of range, leaves the group's choice as it was.
void Check(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

QLabel* Label(QWidget* parent, const char* caption) { return new QLabel(QString::fromUtf8(caption), parent); }

}  // namespace

// The five tabs are built before the buttons, and the controls are filled from the owner's page
// only after every control exists; the layout choice then starts at the first entry, with kouRow_
// set to match so StoreEdits writes back to the row being shown.
TFrmPage::TFrmPage(PageHost& owner) : QDialog(owner.HostWidget()), owner_(owner) {
    setObjectName(QStringLiteral("FrmPage"));
    setWindowTitle(QStringLiteral("ﾍﾟｰｼﾞ設計"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    BuildPaperTab();
    BuildDetailTab();
    BuildNumberTab();
    BuildTextTab();
    BuildOtherTab();

    BtPrt = new QPushButton(QStringLiteral("ﾌﾟﾘﾝﾀの設定..."), this);
    BtPrt->setObjectName(QStringLiteral("BtPrt"));
    BtOk = new QPushButton(QStringLiteral("OK"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    // As the default button, OK is pressed by Enter in an edit.
    BtOk->setDefault(true);
    BtCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    connect(BtPrt, &QPushButton::clicked, this, [this] { BtPrtClick(); });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    // Cancel closes the dialog without storing anything into the owner's page.
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtPrt);
    buttons->addStretch();
    buttons->addWidget(BtOk);
    buttons->addWidget(BtCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // Held as a replaceable function that BtUseClick asks through; the default prompt limits the
    // typed name to kLayoutNameBytes when its line edit is found, and answers nothing when
    // cancelled.
    AskLayoutName = [](QWidget* parent) -> std::optional<QString> {
        QInputDialog box(parent);
        box.setWindowTitle(QStringLiteral("レイアウト名称入力"));
        box.setLabelText(QStringLiteral("レイアウト名称を入力して下さい"));
        box.setInputMode(QInputDialog::TextInput);
        if (auto* edit = box.findChild<QLineEdit*>()) LimitText(edit, kLayoutNameBytes);
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return box.textValue();
    };
    // The print dialog works on a printer set from `mode`, and `mode` is replaced only when the
    // dialog is accepted; false leaves it as it came in.
    EditPrinterSetup = [](QWidget* parent, DeviceMode& mode) {
        QPrinter printer(QPrinter::HighResolution);
        ApplyDeviceMode(printer, mode);
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
        mode = DeviceModeOf(printer, mode);
        return true;
    };

    // FillControls copies the layout table into kou_, SetKaisouMei fills the layout names from it,
    // and only then can the first entry be selected and its band edits shown.
    FillControls(owner_.Page);
    SetKaisouMei();
    CbReport->setCurrentIndex(0);
    kouRow_ = 0;
    SetKaisouEdit();
}

void TFrmPage::BuildPaperTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(tab, QStringLiteral("用紙"));
    auto* grid = new QGridLayout(tab);

    auto* paper = new QGroupBox(QStringLiteral("用紙"), tab);
    auto* paperRows = new QGridLayout(paper);
    cPgSize = new QComboBox(paper);
    cPgSize->setObjectName(QStringLiteral("cPgSize"));
    cPgSize->addItems(PaperNames());
    ePgWidth = NewEdit(paper, "ePgWidth");
    ePgHeigh = NewEdit(paper, "ePgHeigh");
    paperRows->addWidget(cPgSize, 0, 0, 1, 4);
    paperRows->addWidget(Label(paper, "幅"), 1, 0);
    paperRows->addWidget(ePgWidth, 1, 1);
    paperRows->addWidget(Label(paper, "高さ"), 1, 2);
    paperRows->addWidget(ePgHeigh, 1, 3);
    // activated fires only on a choice made by the user, not when FillControls sets the index, so
    // FillControls calls cPgSizeChange itself.
    connect(cPgSize, &QComboBox::activated, this, [this] { cPgSizeChange(); });
    grid->addWidget(paper, 0, 0);

    auto* margins = new QGroupBox(QStringLiteral("余白 (mm)"), tab);
    auto* marginRows = new QGridLayout(margins);
    const char* const marginNames[] = {"eYohaku1", "eYohaku2", "eYohaku3", "eYohaku4"};
    const char* const marginCaptions[] = {"左", "上", "右", "下"};
    // The bottom margin's hint is the horizontal one, as the message has it.
    const char* const marginHints[] = {"余白（横）", "余白（縦）", "余白（横）", "余白（横）"};
    // Two margins to a grid row: i / 2 picks the row and (i % 2) * 2 the label's column, so left
    // and top share row 0, right and bottom row 1.
    for (int i = 0; i < 4; ++i) {
        eYohaku[i] = NewEdit(margins, marginNames[i]);
        eYohaku[i]->setToolTip(QString::fromUtf8(marginHints[i]));
        eYohaku[i]->setProperty(kHintProperty, QString::fromUtf8(marginHints[i]));
        marginRows->addWidget(Label(margins, marginCaptions[i]), i / 2, (i % 2) * 2);
        marginRows->addWidget(eYohaku[i], i / 2, (i % 2) * 2 + 1);
    }
    grid->addWidget(margins, 1, 0);

    auto* numbers = new QGroupBox(QStringLiteral("ﾍﾟｰｼﾞ印刷"), tab);
    auto* numberRows = new QGridLayout(numbers);
    ePgSta = NewEdit(numbers, "ePgSta");
    ePgSta->setToolTip(QStringLiteral("ﾍﾟｰｼﾞ印刷開始"));
    ePgInt = NewEdit(numbers, "ePgInt");
    ePgInt->setToolTip(QStringLiteral("ﾍﾟｰｼﾞ初期値"));
    Combo2 = new QComboBox(numbers);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // The index of an item is the page number style stored in the page.
    Combo2->addItems({QStringLiteral("標準"), QStringLiteral("(1)"), QStringLiteral("-1-")});
    numberRows->addWidget(Label(numbers, "開始"), 0, 0);
    numberRows->addWidget(ePgSta, 0, 1);
    numberRows->addWidget(Label(numbers, "初期値"), 1, 0);
    numberRows->addWidget(ePgInt, 1, 1);
    numberRows->addWidget(Label(numbers, "ﾀｲﾌﾟ"), 2, 0);
    numberRows->addWidget(Combo2, 2, 1);
    grid->addWidget(numbers, 2, 0);

    auto* layouts = new QGroupBox(QStringLiteral("レイアウト"), tab);
    auto* layoutRows = new QGridLayout(layouts);
    CbReport = new QComboBox(layouts);
    CbReport->setObjectName(QStringLiteral("CbReport"));
    BtUse = new QPushButton(QStringLiteral("使用"), layouts);
    BtUse->setObjectName(QStringLiteral("BtUse"));
    BtUnUse = new QPushButton(QStringLiteral("未使用"), layouts);
    BtUnUse->setObjectName(QStringLiteral("BtUnUse"));
    layoutRows->addWidget(CbReport, 0, 0, 1, 2);
    layoutRows->addWidget(BtUse, 1, 0);
    layoutRows->addWidget(BtUnUse, 1, 1);
    connect(CbReport, &QComboBox::activated, this, [this] { CbReportChange(); });
    connect(BtUse, &QPushButton::clicked, this, [this] { BtUseClick(); });
    connect(BtUnUse, &QPushButton::clicked, this, [this] { BtUnUseClick(); });

    GbBand = new QGroupBox(QStringLiteral("ﾊﾞﾝﾄﾞの高さ (mm)"), layouts);
    GbBand->setObjectName(QStringLiteral("GbBand"));
    auto* bandRows = new QGridLayout(GbBand);
    eHeadP1 = NewEdit(GbBand, "eHeadP1");
    eGHeadP1 = NewEdit(GbBand, "eGHeadP1");
    eDetailP1 = NewEdit(GbBand, "eDetailP1");
    eFootP1 = NewEdit(GbBand, "eFootP1");
    CbGHead = NewCheck(GbBand, "CbGHead", "使用");
    const std::pair<QLineEdit*, const char*> bands[] = {
        {eHeadP1, "ﾍｯﾀﾞｰ"}, {eGHeadP1, "明細ﾀｲﾄﾙ"}, {eDetailP1, "明細"}, {eFootP1, "ﾌｯﾀｰ"}};
    int row = 0;
    for (const auto& [edit, caption] : bands) {
        edit->setProperty(kHintProperty, QString::fromUtf8(caption));
        // An empty band height is taken as 0 when checked rather than refused.
        edit->setProperty(kZeroProperty, true);
        bandRows->addWidget(Label(GbBand, caption), row, 0);
        bandRows->addWidget(edit, row, 1);
        ++row;
    }
    bandRows->addWidget(CbGHead, 1, 2);
    layoutRows->addWidget(GbBand, 2, 0, 1, 2);

    GbGyo = new QGroupBox(QStringLiteral("明細の行数"), layouts);
    GbGyo->setObjectName(QStringLiteral("GbGyo"));
    auto* rowRows = new QHBoxLayout(GbGyo);
    eGyoCnt1 = NewEdit(GbGyo, "eGyoCnt1");
    eGyoCnt1->setToolTip(QStringLiteral("1ﾍﾟｰｼﾞ目の行数"));
    eGyoCnt1->setProperty(kHintProperty, QStringLiteral("1ﾍﾟｰｼﾞ目の行数"));
    eGyoCnt1->setProperty(kZeroProperty, true);
    CbAuto1 = NewCheck(GbGyo, "CbAuto1", "自動");
    // Automatic rows disable the row count edit; SetKaisouEdit also sets this directly, since
    // toggled does not fire when the check keeps its state.
    connect(CbAuto1, &QCheckBox::toggled, eGyoCnt1, [this](bool on) { eGyoCnt1->setEnabled(!on); });
    rowRows->addWidget(eGyoCnt1);
    rowRows->addWidget(CbAuto1);
    layoutRows->addWidget(GbGyo, 3, 0, 1, 2);
    grid->addWidget(layouts, 0, 1, 3, 1);

    // These edits take digits and points and are watched for losing the focus, so a value that is
    // not a number is reported as the user leaves it.
    for (QLineEdit* edit : {ePgWidth, ePgHeigh, eYohaku[0], eYohaku[1], eYohaku[2], eYohaku[3], eHeadP1,
                            eGHeadP1, eDetailP1, eFootP1}) {
        FilterKeys(edit, KeyFilter::DigitsAndPoint);
        edit->installEventFilter(this);
    }
    for (QLineEdit* edit : {ePgSta, ePgInt, eGyoCnt1}) {
        FilterKeys(edit, KeyFilter::Digits);
        // The layout stores them in 16 bits.
        edit->setMaxLength(4);
    }
    // Of the digit-only edits only the row count is watched, as it is checked with the band
    // heights by CbReportChange and BtOkClick.
    eGyoCnt1->installEventFilter(this);
}

void TFrmPage::BuildDetailTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(tab, QStringLiteral("明細"));
    auto* column = new QVBoxLayout(tab);

    auto* next = new QGroupBox(QStringLiteral("次葉欄 設定"), tab);
    auto* nextRows = new QGridLayout(next);
    eJiyoM1 = TextEdit(next, "eJiyoM1", kNoteBytes);
    eJiyoM2 = TextEdit(next, "eJiyoM2", kNoteBytes);
    nextRows->addWidget(Label(next, "次葉欄の文字"), 0, 0);
    nextRows->addWidget(eJiyoM1, 0, 1);
    nextRows->addWidget(Label(next, "１ﾍﾟｰｼﾞで収まる場合"), 1, 0);
    nextRows->addWidget(eJiyoM2, 1, 1);
    column->addWidget(next);

    auto* before = new QGroupBox(QStringLiteral("前葉欄 設定"), tab);
    auto* beforeRows = new QVBoxLayout(before);
    eZenM1 = TextEdit(before, "eZenM1", kNoteBytes);
    beforeRows->addWidget(Label(before, "前葉欄の文字  （空白の場合は 前葉欄は印刷しません）"));
    beforeRows->addWidget(eZenM1);
    column->addWidget(before);

    auto* repeat = new QGroupBox(QStringLiteral("品名の繰り返し文字"), tab);
    auto* repeatRow = new QHBoxLayout(repeat);
    eRepStr = TextEdit(repeat, "eRepStr", kRepeatMarkBytes);
    repeatRow->addWidget(eRepStr);
    column->addWidget(repeat);

    auto* dates = new QHBoxLayout;
    // Ids 0 to 3 follow the order of the formats listed, and that id is the date format stored in
    // the page.
    rYMD1 = RadioGroup(tab, dates, "rYMD1", "明細の日付項目　設定",
                       {"9999/99/99　（年4桁）", "99/99/99", "99/99/99　（和暦）", "99/99　（月日）"});
    auto* separator = new QVBoxLayout;
    separator->addWidget(Label(tab, "区切文字"));
    EdKugiri = TextEdit(tab, "EdKugiri", kSeparatorBytes);
    EdKugiri->setMaximumWidth(40);
    separator->addWidget(EdKugiri);
    separator->addStretch();
    dates->addLayout(separator);
    column->addLayout(dates);
}

void TFrmPage::BuildNumberTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(tab, QStringLiteral("数値"));
    auto* grid = new QGridLayout(tab);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    rSu1 = RadioGroup(tab, left, "rSu1", "数量 1 の時の単価", {"印刷する", "印刷しない", "単位「式」の時印刷しない"});
    rSyou0 = RadioGroup(tab, left, "rSyou0", "小数点以下 ｾﾞﾛ", {"印刷する", "印刷しない"});
    rSu0 = RadioGroup(tab, right, "rSu0", "数量 ｾﾞﾛ 印刷", {"印刷する", "印刷しない"});
    rTan0 = RadioGroup(tab, right, "rTan0", "単価 ｾﾞﾛ 印刷", {"印刷する", "印刷しない"});
    rKin0 = RadioGroup(tab, right, "rKin0", "金額 ｾﾞﾛ 印刷", {"印刷する", "印刷しない"});
    auto* align = new QGroupBox(QStringLiteral("小数点項目の桁揃え（右揃え時）"), tab);
    auto* alignRow = new QHBoxLayout(align);
    cSyouSu = NewCheck(align, "cSyouSu", "小数点で揃える");
    alignRow->addWidget(cSyouSu);
    left->addWidget(align);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
}

void TFrmPage::BuildTextTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet4"));
    PageControl1->addTab(tab, QStringLiteral("見積文字"));
    auto* grid = new QGridLayout(tab);
    const char* const names[] = {"eMisM1", "eMisM2", "eMisM3", "eSeiM1", "eSeiM2",
                                 "eSeiM3", "eTaM1",  "eTaM2",  "eTaM3"};
    // Each character takes a line of its own, so the side caption reads vertically beside its
    // three edits.
    const char* const sides[] = {"見\r\n積\r\n文\r\n字", "請\r\n求\r\n文\r\n字", "そ\r\nの\r\n他"};
    for (int kind = 0; kind < 3; ++kind) {
        sideCaptions[kind] = new QLabel(QString::fromUtf8(sides[kind]), tab);
        sideCaptions[kind]->setObjectName(QStringLiteral("LbSide%1").arg(kind + 1));
        // Each side caption spans its kind's three rows; edit i lands in row i, so kind k's edits
        // take rows 3k to 3k + 2 and documentTexts keeps the order of the three kinds.
        grid->addWidget(sideCaptions[kind], kind * 3, 0, 3, 1);
        for (int line = 0; line < 3; ++line) {
            const int i = kind * 3 + line;
            documentTexts[i] = TextEdit(tab, names[i], kDocumentTextBytes);
            grid->addWidget(documentTexts[i], i, 1);
        }
    }
}

void TFrmPage::BuildOtherTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet5"));
    PageControl1->addTab(tab, QStringLiteral("その他"));
    auto* column = new QVBoxLayout(tab);

    auto* title = new QGroupBox(QStringLiteral("印刷表題設定 （２ﾍﾟｰｼﾞ目以降）"), tab);
    auto* titleRows = new QGridLayout(title);
    rBtn = new QButtonGroup(title);
    const char* const modes[] = {"表題文字入力", "１ﾍﾟｰｼﾞと同じ", "明細ﾍｯﾀﾞ設定を使用"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(modes[i]), title);
        radio->setObjectName(QStringLiteral("rBtn%1").arg(i + 1));
        rBtn->addButton(radio, i);
        titleRows->addWidget(radio, i, 0);
    }
    LbTitle2 = Label(title, "表題文字");
    LbTitle2->setObjectName(QStringLiteral("LbTitle2"));
    eTitle2 = TextEdit(title, "eTitle2", kTitleBytes);
    titleRows->addWidget(LbTitle2, 0, 1);
    titleRows->addWidget(eTitle2, 0, 2);
    // idToggled fires for both the button turned off and the one turned on, so the title edit
    // follows each change of mode.
    connect(rBtn, &QButtonGroup::idToggled, this, [this] { UpdateTitleEdit(); });
    column->addWidget(title);

    auto* total = new QGroupBox(QStringLiteral("累計の印刷"), tab);
    auto* totalRow = new QHBoxLayout(total);
    cRuiKu = NewCheck(total, "cRuiKu", "工事項目の最終ページだけ印刷");
    totalRow->addWidget(cRuiKu);
    column->addWidget(total);
    column->addStretch();
}

void TFrmPage::UpdateTitleEdit() {
    // Only the first mode uses the typed title; with no button checked the id is -1 and the label
    // and edit are disabled too.
    const bool typed = rBtn->checkedId() == 0;
    LbTitle2->setEnabled(typed);
    eTitle2->setEnabled(typed);
}

void TFrmPage::cPgSizeChange() {
    // Any fixed paper size empties the size edits, so a typed width and height survive only with
    // the custom paper, the one choice that enables them.
    const bool custom = cPgSize->currentIndex() == kCustomPaper;
    if (!custom) {
        ePgWidth->clear();
        ePgHeigh->clear();
    }
    ePgWidth->setEnabled(custom);
    ePgHeigh->setEnabled(custom);
}

// kou_ takes a copy of the page's layout table, so changes made to layouts stay in the dialog
// until OK stores them back.
void TFrmPage::FillControls(const TDesignPage& page) {
    cPgSize->setCurrentIndex(page.paper);
    ePgWidth->setText(page.customWidth);
    ePgHeigh->setText(page.customHeight);
    // Called after the sizes are set, so a stored size is cleared when the paper is not custom.
    cPgSizeChange();
    for (int i = 0; i < 4; ++i) eYohaku[i]->setText(page.margins[i]);
    ePgSta->setText(page.pgSta);
    ePgInt->setText(page.pgInt);
    Combo2->setCurrentIndex(page.pageNumberStyle);
    CbGHead->setChecked(page.columnHeader);
    kou_ = page.KouGrd1;
    eJiyoM1->setText(page.jiyoM1);
    eJiyoM2->setText(page.jiyoM2);
    eZenM1->setText(page.zenM1);
    eRepStr->setText(page.repStr);
    Check(rYMD1, page.ymdFormat);
    EdKugiri->setText(page.dateSeparator);
    Check(rSu1, page.rSu1);
    Check(rSyou0, page.rSyou0);
    Check(rSu0, page.rSu0);
    Check(rTan0, page.rTan0);
    Check(rKin0, page.rKin0);
    cSyouSu->setChecked(page.alignPoints);
    for (int i = 0; i < 9; ++i) documentTexts[i]->setText(page.documentTexts[i]);
    // UpdateTitleEdit is called here as well, since checking a mode that is already checked
    // toggles nothing.
    Check(rBtn, page.titleMode);
    UpdateTitleEdit();
    eTitle2->setText(page.title2);
    cRuiKu->setChecked(page.ruiKuLastPage);
}

// The mirror of FillControls; a radio group with nothing checked stores -1.
void TFrmPage::StoreControls(TDesignPage& page) const {
    page.paper = cPgSize->currentIndex();
    page.customWidth = ePgWidth->text();
    page.customHeight = ePgHeigh->text();
    for (int i = 0; i < 4; ++i) page.margins[i] = eYohaku[i]->text();
    page.pgSta = ePgSta->text();
    page.pgInt = ePgInt->text();
    page.pageNumberStyle = Combo2->currentIndex();
    page.columnHeader = CbGHead->isChecked();
    page.KouGrd1 = kou_;
    page.jiyoM1 = eJiyoM1->text();
    page.jiyoM2 = eJiyoM2->text();
    page.zenM1 = eZenM1->text();
    page.repStr = eRepStr->text();
    page.ymdFormat = rYMD1->checkedId();
    page.dateSeparator = EdKugiri->text();
    page.rSu1 = rSu1->checkedId();
    page.rSyou0 = rSyou0->checkedId();
    page.rSu0 = rSu0->checkedId();
    page.rTan0 = rTan0->checkedId();
    page.rKin0 = rKin0->checkedId();
    page.alignPoints = cSyouSu->isChecked();
    for (int i = 0; i < 9; ++i) page.documentTexts[i] = documentTexts[i]->text();
    page.titleMode = rBtn->checkedId();
    page.title2 = eTitle2->text();
    page.ruiKuLastPage = cRuiKu->isChecked();
}

// Each showing refills the controls from the owner's page, so what a cancelled showing left behind
// is dropped, and opens on the layout of the owner's current page, which counts from 1; a page
// past the list opens the first.
void TFrmPage::FormShow() {
    FillControls(owner_.Page);
    SetKaisouMei();
    const int index = owner_.CurPage - 1;
    // kouRow_ follows the index actually selected, so StoreEdits later writes to the row whose
    // edits are shown.
    CbReport->setCurrentIndex(index < CbReport->count() ? index : 0);
    kouRow_ = CbReport->currentIndex();
    SetKaisouEdit();
    // Each showing starts at the tabs, as the first one does.
    PageControl1->tabBar()->setFocus();
}

// Reloads the layout table from the page and rebuilds the names; clearing the combo sets its index
// to -1, so the selection is read first and restored when still in range.
void TFrmPage::SetKaisouMei() {
    kou_ = owner_.Page.KouGrd1;
    const int selected = CbReport->currentIndex();
    CbReport->clear();
    CbReport->addItems(designer::SetKaisouMei(owner_.Page, owner_.RepKind));
    CbReport->setCurrentIndex(selected >= 0 && selected < CbReport->count() ? selected : 0);
}

// An entry with no name is unused: only Use is offered and the band and row boxes are disabled;
// the first two entries can never be given up, so Unuse needs index 2 or more.
void TFrmPage::SetKaisouEdit() {
    // An empty combo's index of -1 would otherwise index the table out of range.
    const int index = std::max(0, CbReport->currentIndex());
    const KouRow& row = kou_[index];
    const bool unused = row[kKouName].isEmpty();
    BtUse->setEnabled(unused);
    BtUnUse->setEnabled(!unused && index >= 2);
    eHeadP1->setText(row[kKouHead]);
    eGHeadP1->setText(row[kKouColumnHead]);
    eDetailP1->setText(row[kKouDetail]);
    eFootP1->setText(row[kKouFoot]);
    eGyoCnt1->setText(row[kKouRows]);
    // Automatic rows are stored as the text "1"; anything else counts as off.
    CbAuto1->setChecked(row[kKouAuto] == QLatin1String("1"));
    eGyoCnt1->setEnabled(!CbAuto1->isChecked());
    GbBand->setEnabled(!unused);
    GbGyo->setEnabled(!unused);
}

// Writes to the row the edits were loaded from (kouRow_), not to the combo's current index, which
// may already have moved; an unused row keeps its empty fields.
void TFrmPage::StoreEdits() {
    KouRow& row = kou_[kouRow_];
    if (row[kKouName].isEmpty()) return;
    row[kKouHead] = eHeadP1->text();
    row[kKouColumnHead] = eGHeadP1->text();
    row[kKouDetail] = eDetailP1->text();
    row[kKouFoot] = eFootP1->text();
    row[kKouRows] = eGyoCnt1->text();
    row[kKouAuto] = CbAuto1->isChecked() ? QStringLiteral("1") : QString();
}

void TFrmPage::CbReportChange() {
    // Only a layout in use has band edits to check; a bad value puts the combo back and leaves the
    // focus in the offending edit.
    if (!kou_[kouRow_][kKouName].isEmpty())
        for (QLineEdit* edit : {eHeadP1, eGHeadP1, eDetailP1, eFootP1, eGyoCnt1})
            if (!CheckNumber(edit)) {
                // The edits stay with the layout they belong to.
                CbReport->setCurrentIndex(kouRow_);
                return;
            }
    // Stored before kouRow_ moves, so the edits reach the layout they were shown for.
    StoreEdits();
    kouRow_ = CbReport->currentIndex();
    SetKaisouEdit();
}

// Only an unused entry from the third on can be taken into use. A cancelled or empty name does
// nothing, and a name CP932 cannot hold is reported and refused. The new entry starts as a copy of
// the first layout's row, heights and rows included, under the typed name cut to kLayoutNameBytes.
void TFrmPage::BtUseClick() {
    const int index = CbReport->currentIndex();
    if (index < 2 || !kou_[index][kKouName].isEmpty()) return;
    const std::optional<QString> answer = AskLayoutName(this);
    if (!answer || answer->isEmpty()) return;
    if (!runHandled([&] { CheckTypedText(*answer); })) return;
    const QString name = cp932::cutText(*answer, kLayoutNameBytes);
    kou_[index] = kou_[0];
    kou_[index][kKouName] = name;
    // Entries are captioned by their number counted from 1, so index 2 reads "3. " followed by the
    // name.
    CbReport->setItemText(index, QStringLiteral("%1. %2").arg(index + 1).arg(name));
    CbReport->setCurrentIndex(index);
    kouRow_ = index;
    SetKaisouEdit();
}

void TFrmPage::BtUnUseClick() {
    const int index = CbReport->currentIndex();
    if (index < 2) return;
    // The whole row is cleared, name included, and the choice goes back to the first layout; what
    // the edits held for the cleared entry is not stored, since kouRow_ moves straight to 0.
    kou_[index] = KouRow{};
    CbReport->setItemText(index, QStringLiteral("%1. %2").arg(index + 1).arg(kUnused));
    CbReport->setCurrentIndex(0);
    kouRow_ = 0;
    SetKaisouEdit();
}

void TFrmPage::BtPrtClick() {
    // Works on a copy, so a cancelled printer dialog leaves the owner's settings alone.
    DeviceMode mode = owner_.Printer;
    if (EditPrinterSetup(this, mode)) owner_.Printer = mode;
}

// Digits with at most one point anywhere pass, so "12.5", ".5" and "5." are numbers and "1.2.3" is
// not; an empty text passes as well.
bool TFrmPage::IsNumText(const QString& text) {
    int points = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (++points > 1) return false;
        } else if (c.unicode() < '0' || c.unicode() > '9') {
            return false;
        }
    }
    return true;
}

bool TFrmPage::CheckNumber(QLineEdit* edit) {
    // Only zero-flagged edits, the band heights and the row count, turn empty into "0"; an empty
    // margin stays empty and passes as a number.
    if (edit->property(kZeroProperty).toBool() && edit->text().isEmpty()) edit->setText(QStringLiteral("0"));
    if (IsNumText(edit->text())) return true;
    // The message names the rejected text and the field by its hint.
    showError(edit->text() + QStringLiteral(" は") + edit->property(kHintProperty).toString() +
              QStringLiteral("に適した値ではありません。"));
    // The focus goes back to the bad edit with its text selected, ready to be typed over.
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool TFrmPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Only the edits registered in BuildPaperTab have this dialog as their filter, so each
        // watched object is a line edit.
        auto* edit = static_cast<QLineEdit*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* next = QApplication::focusWidget();
        // OK checks every edit itself and Cancel keeps nothing; a box or
        // another window taking the focus is no leaving.
        const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                             next != BtOk && next != BtCancel;
        if (leaving)
            // Checked once the focus has moved, so the box does not come up
            // in the middle of the move.
            QTimer::singleShot(0, edit, [this, edit] {
                // By the time this runs the dialog may be closed, the focus may be back in the
                // edit or the edit disabled by an unused layout; each case skips the check.
                if (isVisible() && !edit->hasFocus() && edit->isEnabled()) CheckNumber(edit);
            });
    }
    return QDialog::eventFilter(watched, event);
}

// Checks run in turn and stop at the first failure with the dialog left open: a custom paper needs
// both sizes, the paper and margin edits must be numbers, then the band edits of the shown layout
// if it is in use. Only after all pass are the edits and controls stored into the owner's page,
// the owner told, and the dialog closed.
void TFrmPage::BtOkClick() {
    if (cPgSize->currentIndex() == kCustomPaper && (ePgWidth->text().isEmpty() || ePgHeigh->text().isEmpty())) {
        messages().beep();
        showMessage(QStringLiteral("ｶｽﾀﾑ用紙の場合は用紙の大きさを入力してください。"), MsgIcon::Warning);
        (ePgWidth->text().isEmpty() ? ePgWidth : ePgHeigh)->setFocus();
        return;
    }
    for (QLineEdit* edit : {ePgWidth, ePgHeigh, eYohaku[0], eYohaku[1], eYohaku[2], eYohaku[3]})
        if (!CheckNumber(edit)) return;
    if (!kou_[kouRow_][kKouName].isEmpty()) {
        for (QLineEdit* edit : {eHeadP1, eGHeadP1, eDetailP1, eFootP1, eGyoCnt1})
            if (!CheckNumber(edit)) return;
        StoreEdits();
    }
    StoreControls(owner_.Page);
    owner_.BtOkClick();
    accept();
}

}  // namespace nm::designer
