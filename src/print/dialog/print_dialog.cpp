// The print dialog.
#include "print/dialog/print_dialog.h"

#include "app/data_module.h"
#include "device/printer_device.h"
#include "platform/app_paths.h"
#include "platform/settings/ini_settings.h"
#include "platform/messages.h"
#include "print/dialog/print_run.h"
#include "print/print_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QColorDialog>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace nm {

namespace {

// Colours as the header stores them: 0x00BBGGRR; clNone is no colour.
constexpr qint64 kClNone = 0x1FFFFFFF;
// The print dialog of an estimate: the constructor builds the controls, reads the estimate's
// report slot names from M10RepName.DB and its saved options, colours and indent from
// M10KENMEI.DB, then lists the slots and selects the one printed last. The slots (`slots_`), the
// document kind (`RepKind`), the chosen printer (`printer_`, `printerChosen_`) and the saved-slot
// ticks (`myPatS1`) are shared by every handler. Print and Preview fill a PrintRunRequest from the
// controls and hand it to RunPrintDocument. OK writes slots, options and colours back in one
// transaction and closes. `running_` keeps the dialog open while a run is in progress.
QColor ColorOf(qint64 v) { return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff)); }
// Inverse of ColorOf: red goes in the low byte and blue in the third, so pure red (255,0,0) gives
// 0x0000FF; alpha is dropped.
qint64 ValueOf(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The colour is kept in the dynamic property "color" so SwatchColor can read it back; the style
// sheet only shows it.
void Paint(QPushButton* swatch, const QColor& color) {
    swatch->setProperty("color", color);
    swatch->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}
// An invalid QColor if the swatch was never painted; the constructor paints both swatches before
// any read.
QColor SwatchColor(const QPushButton* swatch) { return swatch->property("color").value<QColor>(); }

// Passed to getOpenFileName by AskLayoutFile; the entries are separated by ";;".
const char* const kLayoutFilter =
    "ﾈﾓﾘｱ 8 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp8);;ﾈﾓﾘｱ 7 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp6);;ﾈﾓﾘｱ 6 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp5);;"
    "ﾈﾓﾘｱ 5 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp4);;ﾈﾓﾘｱ 4 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp2);;ﾈﾓﾘｱ 1-3 ﾚﾎﾟｰﾄﾌｧｲﾙ (*.nrp);;"
    "ﾈﾓﾘｱ ﾚﾎﾟｰﾄﾌｧｲﾙ (*.rp6 *.rp5 *.rp4 *.rp2 *.nrp)";

// The dialog "保存するレポートファイルを選択" (TFrSelRep).
bool ChooseSavedSlots(QWidget* parent, const QStringList& lines, std::array<bool, kReportSlotCount>& checked) {
    // The list shows one checkable row per line, and the line's index is also its index into
    // `checked`, so `lines` must not outnumber kReportSlotCount.
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("保存するレポートファイルを選択"));
    auto* v = new QVBoxLayout(&d);
    v->addWidget(new QLabel(QStringLiteral("見積書をレポートファイル付きで保存する場合")));
    v->addWidget(new QLabel(QStringLiteral("保存するレポートファイルを選択してください。")));
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("CkRep2"));
    for (int i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(lines[i], list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    }
    v->addWidget(list);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    v->addWidget(buttons);
    if (d.exec() != QDialog::Accepted) return false;
    // The ticks are copied back only on OK; Cancel leaves `checked` as it was and returns false.
    for (int i = 0; i < list->count(); ++i) checked[size_t(i)] = list->item(i)->checkState() == Qt::Checked;
    return true;
}

}  // namespace

// `folder_` is the report folder that FillList, Button6Click and BtnPreClick all resolve slot
// files against.
TFrmPg1::TFrmPg1(TFrmDbm& dbm, PrintDialogHost host, QWidget* parent)
    : QDialog(parent), dbm_(dbm), host_(std::move(host)), folder_(IniSettings::RepDir()) {
    setObjectName(QStringLiteral("FrmPg1"));
    setWindowTitle(QStringLiteral("印刷"));
    // Each control gets an object name matching its member name; the texts are UTF-8 literals.
    const auto check = [](const char* name, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text));
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    const auto radio = [](const char* name, const char* text) {
        auto* r = new QRadioButton(QString::fromUtf8(text));
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    const auto button = [](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text));
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    // Printer.
    auto* printerBox = new PrinterBox(false);
    // The printer name label and combo belong to the PrinterBox; keeping them as members lets the
    // constructor connect to cPName's activation.
    LPrtName = printerBox->LPrtName;
    cPName = printerBox->cPName;
    printerBox_ = printerBox;
    Button1 = button("Button1", "プリンタの設定(&T)...");
    printerBox->layout()->addWidget(Button1);

    // Report slots.
    auto* repBox = new QGroupBox(QStringLiteral("レポートファイル"));
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    LbKami = new QLabel;
    LbKind = new QLabel;
    Button6 = button("Button6", "登録...");
    BtnDel = button("BtnDel", "削除");
    BtInit = button("BtInit", "初期値読込");
    Button2 = button("Button2", "見積書に保存するﾚﾎﾟｰﾄﾌｧｲﾙを選択...");
    auto* repGrid = new QGridLayout(repBox);
    repGrid->addWidget(ListBox1, 0, 0, 5, 1);
    repGrid->addWidget(LbKami, 0, 1);
    repGrid->addWidget(LbKind, 1, 1);
    repGrid->addWidget(Button6, 2, 1);
    repGrid->addWidget(BtnDel, 3, 1);
    repGrid->addWidget(BtInit, 4, 1);
    repGrid->addWidget(Button2, 5, 0, 1, 2);

    // Options.
    cbDefault = check("cbDefault", "ﾌﾟﾘﾝﾀの用紙設定に合わせて印刷する");
    cbOut = check("cbOut", "ｲﾒｰｼﾞﾌｧｲﾙに出力");
    CbDate = check("CbDate", "提出日を印刷しない");
    CbGroup = check("CbGroup", "品名をグルーピングする");
    CbHin1 = check("CbHin1", "文字を全て印刷できるようにﾌｫﾝﾄｻｲｽﾞを調整する");
    CbFu1 = check("CbFu1", "指定の色で印刷");
    RbFu1 = radio("RbFu1", "行全体");
    RbFu2 = radio("RbFu2", "数値のみ");
    shFu1 = button("shFu1", "");
    CbRemColor = check("CbRemColor", "指定の色で印刷");
    RbRemAll = radio("RbRemAll", "行全体");
    RbRemSu = radio("RbRemSu", "注釈文のみ");
    CbRemColor2 = check("CbRemColor2", "太文字");
    ShRemColor = button("ShRemColor", "");
    RgKou0 = radio("RgKou0", "見積書の設定を使用する");
    RgKou1 = radio("RgKou1", "全ての工事項目を印刷する");
    CbSoukatu = check("CbSoukatu", "工事項目をツリー表示で印刷する");
    CbSouBold = check("CbSouBold", "1階層目の工事項目を大文字で印刷");
    EdIndent = new QLineEdit;
    EdIndent->setObjectName(QStringLiteral("EdIndent"));
    // Colour swatches are plain buttons with a fixed size; their colour lives in the "color"
    // property set by Paint.
    for (QPushButton* s : {shFu1, ShRemColor}) s->setFixedSize(24, 18);

    auto* optBox = new QGroupBox(QStringLiteral("印刷オプション"));
    auto* opt = new QVBoxLayout(optBox);
    for (QWidget* w : {static_cast<QWidget*>(cbDefault), static_cast<QWidget*>(cbOut),
                       static_cast<QWidget*>(CbDate), static_cast<QWidget*>(CbGroup), static_cast<QWidget*>(CbHin1)})
        opt->addWidget(w);
    auto* fuBox = new QGroupBox(QStringLiteral("マイナス値"));
    auto* fu = new QHBoxLayout(fuBox);
    for (QWidget* w : {static_cast<QWidget*>(CbFu1), static_cast<QWidget*>(shFu1), static_cast<QWidget*>(RbFu1),
                       static_cast<QWidget*>(RbFu2)})
        fu->addWidget(w);
    opt->addWidget(fuBox);
    auto* remBox = new QGroupBox(QStringLiteral("注釈行"));
    auto* rem = new QHBoxLayout(remBox);
    for (QWidget* w : {static_cast<QWidget*>(CbRemColor), static_cast<QWidget*>(ShRemColor),
                       static_cast<QWidget*>(RbRemAll), static_cast<QWidget*>(RbRemSu), static_cast<QWidget*>(CbRemColor2)})
        rem->addWidget(w);
    opt->addWidget(remBox);
    auto* kouBox = new QGroupBox(QStringLiteral("印刷する工事項目"));
    auto* kou = new QHBoxLayout(kouBox);
    kou->addWidget(RgKou0);
    kou->addWidget(RgKou1);
    opt->addWidget(kouBox);
    RbBukake1 = new QGroupBox(QStringLiteral("工事項目の歩掛合計"));
    RbBukake1->setObjectName(QStringLiteral("RbBukake1"));
    RbBukakeOff = radio("RbBukakeOff", "複合単価行の歩掛を含まない");
    RbBukakeOn = radio("RbBukakeOn", "複合単価行の歩掛を含む");
    auto* bukake = new QHBoxLayout(RbBukake1);
    bukake->addWidget(RbBukakeOff);
    bukake->addWidget(RbBukakeOn);
    opt->addWidget(RbBukake1);
    auto* treeBox = new QGroupBox(QStringLiteral("工事項目ツリー印刷"));
    auto* tree = new QGridLayout(treeBox);
    tree->addWidget(CbSoukatu, 0, 0, 1, 3);
    tree->addWidget(new QLabel(QStringLiteral("字下げ")), 1, 0);
    tree->addWidget(EdIndent, 1, 1);
    tree->addWidget(new QLabel(QStringLiteral("mm")), 1, 2);
    tree->addWidget(CbSouBold, 2, 0, 1, 3);
    opt->addWidget(treeBox);

    // Range and copies.
    auto* rangeBox = new QGroupBox(QStringLiteral("印刷範囲"));
    RbAll1 = radio("RbAll1", "全て");
    RbHani1 = radio("RbHani1", "ページ指定");
    // Up to five digits, and an empty text is accepted; toInt reads an empty field as 0.
    EdFromPage = new QLineEdit(QStringLiteral("0"));
    EdToPage = new QLineEdit(QStringLiteral("0"));
    for (QLineEdit* e : {EdFromPage, EdToPage})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), e));
    EdFromPage->setObjectName(QStringLiteral("EdFromPage"));
    EdToPage->setObjectName(QStringLiteral("EdToPage"));
    EdCopies1 = new QSpinBox;
    EdCopies1->setObjectName(QStringLiteral("EdCopies1"));
    // Copies run from 1 to 999; Button1Click clamps the set-up's copies to at least 1 before
    // setting the value.
    EdCopies1->setRange(1, 999);
    auto* range = new QGridLayout(rangeBox);
    range->addWidget(RbAll1, 0, 0);
    range->addWidget(RbHani1, 1, 0);
    range->addWidget(EdFromPage, 1, 1);
    range->addWidget(new QLabel(QStringLiteral("ページから")), 1, 2);
    range->addWidget(EdToPage, 1, 3);
    range->addWidget(new QLabel(QStringLiteral("ページまで")), 1, 4);
    range->addWidget(new QLabel(QStringLiteral("部数")), 2, 0);
    range->addWidget(EdCopies1, 2, 1);

    BtnPrt = button("BtnPrt", "印刷(&P)");
    BtnPre = button("BtnPre", "プレビュー(&W)");
    BtnOk = button("BtnOk", "OK");
    BtnCancel = button("BtnCancel", "キャンセル");
    BtOver1 = button("BtOver1", "印刷で枠に入りきらない項目を編集");
    // Enter therefore saves the options and closes rather than printing.
    BtnOk->setDefault(true);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BtnPrt, BtnPre, BtnOk, BtnCancel}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BtOver1);

    auto* left = new QVBoxLayout;
    left->addWidget(printerBox);
    left->addWidget(repBox);
    left->addWidget(rangeBox);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addWidget(optBox);
    main->addLayout(buttons);

    // Initial states.
    RgKou0->setChecked(true);
    RbBukakeOff->setChecked(true);
    RbFu2->setChecked(true);
    RbRemSu->setChecked(true);
    RbAll1->setChecked(true);
    BtnDel->setEnabled(false);
    BtOver1->setEnabled(false);
    // These colours stay when the record's colour field is null or clNone.
    Paint(shFu1, Qt::red);
    Paint(ShRemColor, QColor(0, 0, 128));  // navy
    // The paper and orientation of the program's printer; the printer
    // itself is the current one until the set-up chooses another.
    printer_ = ProgramDeviceMode();
    ListPaperNames();

    // The estimate's slots, options and colours.
    RepKind = host_.summaryPageActive ? QChar('2') : QChar('1');
    if (!host_.repKind.isNull()) RepKind = host_.repKind;
    // The step-rate group only applies to kind '3'.
    RbBukake1->setVisible(RepKind == '3');
    db::Table rep(dbm_.DbIni, QStringLiteral("M10RepName.DB"));
    rep.Open();
    // The slot names must be read before FillList, which lists `slots_`.
    ReadSlotNames(rep, host_.misNo, slots_);
    db::Table ken(dbm_.DbIni, QStringLiteral("M10KENMEI.DB"));
    ken.Open();
    // Without a record for `misNo` every control keeps its default and `myPatS1` its initial
    // ticks.
    if (ken.FindKey({host_.misNo})) {
        for (int i = 0; i < kReportSlotCount; ++i)
            myPatS1[size_t(i)] = ken.FieldByName(QStringLiteral("fPPatS%1").arg(i + 1)).AsBoolean();
        const PrintOptions o = ParsePrintOptions(ken.FieldByName("fPrtOp").AsString());
        const std::pair<QCheckBox*, PrintOption> boxes[] = {
            {cbDefault, kOptDefault}, {cbOut, kOptOut}, {CbDate, kOptNoDate}, {CbGroup, kOptGroup},
            {CbFu1, kOptFu}, {CbRemColor, kOptRem}, {CbRemColor2, kOptRemBold}, {CbHin1, kOptScale},
            {CbSoukatu, kOptTree}, {CbSouBold, kOptTreeBold}};
        for (const auto& [box, option] : boxes) box->setChecked(o[option]);
        if (o[kOptFuLine]) RbFu1->setChecked(true);
        if (o[kOptRemLine]) RbRemAll->setChecked(true);
        if (o[kOptAllItems]) RgKou1->setChecked(true);
        if (o[kOptBukake]) RbBukakeOn->setChecked(true);
        // A colour is taken only when the field is non-null and not clNone.
        for (const auto& [field, swatch] : {std::pair{"fPrtColor1", shFu1}, std::pair{"fPrtColor2", ShRemColor}}) {
            const db::Field& f = ken.FieldByName(field);
            if (!f.IsNull() && f.AsInteger() != kClNone) Paint(swatch, ColorOf(f.AsInteger()));
        }
        // The indent is stored in tenths of a millimetre: 25 shows as "2.5", while 30 gives "3.0"
        // and the regex trims it to "3".
        EdIndent->setText(QString::number(ken.FieldByName("fPrtInd").AsInteger() / 10.0, 'f', 1)
                              .remove(QRegularExpression(QStringLiteral("\\.0$"))));
    }
    FillList();

    // FillList blocks the list's signals, so clearing and refilling it does not run ListBox1Click.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtInit, &QPushButton::clicked, this, [this] { BtInitClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] {
        QStringList lines;
        for (int i = 0; i < ListBox1->count(); ++i) lines << ListBox1->item(i)->text();
        // The result is ignored: `myPatS1` changes only on OK, and it reaches the database only
        // when SaveOptions runs.
        ChooseSavedSlots(this, lines, myPatS1);
    });
    connect(BtnPrt, &QPushButton::clicked, this, [this] { BtnPreClick(false); });
    connect(BtnPre, &QPushButton::clicked, this, [this] { BtnPreClick(true); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(cPName, &QComboBox::activated, this, [this] { cPNameChange(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtOver1, &QPushButton::clicked, this, [this] { BtOver1Click(); });
    // Each of these boxes decides which dependent controls and buttons are enabled.
    for (QCheckBox* c : {cbOut, CbFu1, CbRemColor, CbSoukatu})
        connect(c, &QCheckBox::toggled, this, [this] { CbOptionsChanged(); });
    for (QPushButton* s : {shFu1, ShRemColor})
        connect(s, &QPushButton::clicked, this, [this, s] {
            // QColorDialog returns an invalid colour on Cancel, which leaves the swatch as it was.
            const QColor c = AskColor(SwatchColor(s));
            if (c.isValid()) Paint(s, c);
        });
    CbOptionsChanged();
    // FormShow selects the slot printed last and disables the controls the kind does not use.
    FormShow();
}

// Rebuilds the list from `slots_`; the list's signals are blocked for the whole rebuild.
void TFrmPg1::FillList() {
    const int row = ListBox1->currentRow();
    ListBox1->blockSignals(true);
    ListBox1->clear();
    // The updated slots go through ReadRepHeaders before listing, because `found`, `kind` and
    // `paper` are read below.
    ReadRepHeaders(folder_, slots_);
    for (int i = 0; i < kReportSlotCount; ++i) {
        const ReportSlot& s = slots_[size_t(i)];
        auto* item = new QListWidgetItem(QStringLiteral("%1 %2").arg(i + 1).arg(s.name), ListBox1);
        // A slot with no readable header, or one of another kind, is greyed but can still be
        // selected.
        if (!s.found || s.kind != RepKind) item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    }
    // Restores the previous row; -1 leaves nothing selected.
    ListBox1->setCurrentRow(row);
    ListBox1->blockSignals(false);
}

// -1 when no row is selected; every handler that uses it returns early on that.
int TFrmPg1::Selected() const { return ListBox1->currentRow(); }

void TFrmPg1::FormShow() {
    db::Table ken(dbm_.DbIni, QStringLiteral("M10KENMEI.DB"));
    ken.Open();
    // The slot printed last of this kind (the purchase order keeps none).
    const char* slotField = RepKind == '1' ? "fPPatNo" : RepKind == '2' ? "fZPatNo" : RepKind == '3' ? "fGPatNo" : nullptr;
    QString field;
    if (slotField && ken.FindKey({host_.misNo})) field = ken.FieldByName(slotField).AsString();
    setWindowTitle(KindText(RepKind) + QStringLiteral(" 印刷"));
    // SlotOfField gives a 1-based slot. Slot 0 selects row -1 and disables Print and Preview.
    const int slot = SlotOfField(field.trimmed());
    ListBox1->setCurrentRow(slot - 1);
    BtnPrt->setEnabled(slot > 0);
    BtnPre->setEnabled(slot > 0);
    // The explicit call refreshes the buttons and labels even when setCurrentRow did not change
    // the row.
    if (slot > 0) ListBox1Click();
    // Only kind '1' prints construction items, so their range and tree controls are disabled for
    // every other kind.
    if (RepKind != '1') {
        RgKou0->setEnabled(false);
        RgKou1->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(CbSoukatu), static_cast<QWidget*>(EdIndent),
                           static_cast<QWidget*>(CbSouBold)})
            w->setEnabled(false);
    }
    if (RepKind == '2' || RepKind == '5') {
        // The material summary and the purchase order have no remark lines
        // and no negative colours.
        for (QWidget* w : {static_cast<QWidget*>(CbFu1), static_cast<QWidget*>(RbFu1), static_cast<QWidget*>(RbFu2),
                           static_cast<QWidget*>(CbRemColor), static_cast<QWidget*>(CbRemColor2)})
            w->setEnabled(false);
    }
}

// Print needs a slot whose header was found and whose kind matches `RepKind`; Preview is also off
// when image output is ticked.
void TFrmPg1::ListBox1Click() {
    const int i = Selected();
    if (i < 0) return;
    const ReportSlot& s = slots_[size_t(i)];
    const bool printable = s.found && s.kind == RepKind;
    BtnPrt->setEnabled(printable);
    BtnPre->setEnabled(printable && !cbOut->isChecked());
    // Delete depends only on the slot having a name, so a slot whose file is missing can still be
    // cleared.
    BtnDel->setEnabled(!s.name.isEmpty());
    LbKami->setText(s.found ? s.paper : QString());
    LbKind->setText(s.found ? KindText(s.kind) : QString());
}

// Updates the print button's caption and the enabling of every control that depends on an option.
void TFrmPg1::CbOptionsChanged() {
    BtnPrt->setText(cbOut->isChecked() ? QStringLiteral("出力(&P)") : QStringLiteral("印刷(&P)"));
    ListBox1Click();
    // Repeated after ListBox1Click because that returns early when no row is selected, and Preview
    // must stay off while image output is ticked.
    if (cbOut->isChecked()) BtnPre->setEnabled(false);
    // A dependent control is enabled only when its parent box is both ticked and enabled; RbFu2
    // follows RbFu1.
    RbFu1->setEnabled(CbFu1->isChecked() && CbFu1->isEnabled());
    RbFu2->setEnabled(RbFu1->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(RbRemSu), static_cast<QWidget*>(RbRemAll),
                       static_cast<QWidget*>(CbRemColor2)})
        w->setEnabled(CbRemColor->isChecked() && CbRemColor->isEnabled());
    EdIndent->setEnabled(CbSoukatu->isChecked() && CbSoukatu->isEnabled());
    CbSouBold->setEnabled(EdIndent->isEnabled());
}

// Registers a layout file in the selected slot. A name already used by any slot, the selected one
// included, is refused with a beep and an error.
void TFrmPg1::Button6Click() {
    const int i = Selected();
    if (i < 0) return;
    const QString file = AskLayoutFile(folder_);
    if (file.isEmpty()) return;
    const QString name = RegisteredName(file);
    for (const ReportSlot& s : slots_) {
        if (s.name == name) {
            messages().beep();
            showMessage(QStringLiteral("\r\n") + name + QStringLiteral("は既に登録されています"), MsgIcon::Error);
            return;
        }
    }
    // Only the name is set; FillList then reads that slot's header along with the others.
    slots_[size_t(i)].name = name;
    FillList();
    ListBox1->setCurrentRow(i);
    ListBox1->setFocus();
    ListBox1Click();
}

// The slot is reset to an empty ReportSlot. The buttons and labels are cleared here because
// FillList's blocked signals do not run ListBox1Click.
void TFrmPg1::BtnDelClick() {
    const int i = Selected();
    if (i < 0) return;
    slots_[size_t(i)] = {};
    FillList();
    for (QPushButton* b : {BtnDel, BtnPrt, BtnPre}) b->setEnabled(false);
    LbKami->clear();
    LbKind->clear();
}

void TFrmPg1::BtInitClick() {
    // Slot i takes IniSettings::ReportFile(i + 1), so slot numbers are 1-based, and every slot is
    // overwritten.
    for (int i = 0; i < kReportSlotCount; ++i) slots_[size_t(i)] = {IniSettings::ReportFile(i + 1)};
    FillList();
    ListBox1->setFocus();
    ListBox1Click();
}

// Reads every control whether or not it is enabled, using the same option-to-control mapping the
// constructor loads.
PrintOptions TFrmPg1::OptionsFromControls() const {
    PrintOptions o{};
    o[kOptDefault] = cbDefault->isChecked();
    o[kOptOut] = cbOut->isChecked();
    o[kOptNoDate] = CbDate->isChecked();
    o[kOptGroup] = CbGroup->isChecked();
    o[kOptBukake] = RbBukakeOn->isChecked();
    o[kOptFu] = CbFu1->isChecked();
    o[kOptFuLine] = RbFu1->isChecked();
    o[kOptRem] = CbRemColor->isChecked();
    o[kOptRemLine] = RbRemAll->isChecked();
    o[kOptRemBold] = CbRemColor2->isChecked();
    o[kOptAllItems] = RgKou1->isChecked();
    o[kOptScale] = CbHin1->isChecked();
    o[kOptTree] = CbSoukatu->isChecked();
    o[kOptTreeBold] = CbSouBold->isChecked();
    return o;
}

// Slot names are written even when there is no M10KENMEI record; both tables are changed within
// the one transaction, committed at the end.
void TFrmPg1::SaveOptions() {
    db::Database::Transaction transaction(dbm_.DbIni);
    db::Table rep(dbm_.DbIni, QStringLiteral("M10RepName.DB"));
    rep.Open();
    WriteSlotNames(rep, host_.misNo, slots_);
    db::Table ken(dbm_.DbIni, QStringLiteral("M10KENMEI.DB"));
    ken.Open();
    if (ken.FindKey({host_.misNo})) {
        ken.Edit();
        for (int i = 0; i < kReportSlotCount; ++i)
            ken.FieldByName(QStringLiteral("fPPatS%1").arg(i + 1)).SetAsBoolean(myPatS1[size_t(i)]);
        ken.FieldByName("fPrtOp").SetAsString(PrintOptionsText(OptionsFromControls()));
        // The swatch colour is always stored as a colour value, never clNone.
        ken.FieldByName("fPrtColor1").SetAsInteger(int(ValueOf(SwatchColor(shFu1))));
        ken.FieldByName("fPrtColor2").SetAsInteger(int(ValueOf(SwatchColor(ShRemColor))));
        // Millimetres to tenths, truncated: "2.5" gives 25, "2.55" also 25, and non-numeric text
        // 0.
        ken.FieldByName("fPrtInd").SetAsInteger(int(EdIndent->text().toDouble() * 10));
        ken.Post();
    }
    transaction.Commit();
}

void TFrmPg1::BtnOkClick() {
    SaveOptions();
    accept();
}

// After asking the host for the overflow editor, the options are saved and the dialog closes as
// with OK.
void TFrmPg1::BtOver1Click() {
    if (host_.requestOverflowEditor) host_.requestOverflowEditor();
    BtnOkClick();
}

void TFrmPg1::BtnPreClick(bool preview) {
    const int i = Selected();
    if (i < 0) return;
    const ReportSlot& s = slots_[size_t(i)];
    // The layout path is the folder with a trailing delimiter, then the slot name and its
    // extension.
    const QString path = IncludeTrailingDelimiter(folder_) + s.name + s.ext;
    if (!s.found || !QFileInfo(path).isFile()) {
        showWarning(QStringLiteral("\r\nレポートファイルが見つかりません"));
        return;
    }
    // A kind with no ReportKind cannot be printed.
    const std::optional<ReportKind> kind = ReportKindOf(RepKind);
    if (!kind) {
        showError(QStringLiteral("\r\nこのレポートファイルは印刷できません"));
        return;
    }
    PrintRunRequest r;
    r.misNo = host_.misNo;
    r.caption = host_.caption;
    r.kind = *kind;
    r.layoutPath = path;
    r.slot = i + 1;
    r.preview = preview;
    r.options = OptionsFromControls();
    r.fuColor = SwatchColor(shFu1);
    r.remColor = SwatchColor(ShRemColor);
    r.indentMm = EdIndent->text().toDouble();
    r.grid = host_.grid;
    r.hatText = host_.hatText;
    r.summarisedItems = host_.summarisedItems;
    r.fromPage = EdFromPage->text().toInt();
    r.toPage = EdToPage->text().toInt();
    r.copies = EdCopies1->value();
    r.parent = this;
    // The copies from the spin box override whatever the device mode held.
    r.printer = RunPrinter();
    r.printer.copies = r.copies;
    r.printerName = r.printer.printerName;
    // Image output applies only to a real print. A print with no printer name goes to a PDF
    // instead. Cancelling either file dialog abandons the run.
    if (!preview && r.options[kOptOut]) {
        r.outputFile = AskImageFile(host_.caption + QStringLiteral(".emf"));
        if (r.outputFile.isEmpty()) return;
    } else if (!preview && r.printerName.isEmpty()) {
        r.pdfFile = AskPdfFile(host_.caption + QStringLiteral(".pdf"));
        if (r.pdfFile.isEmpty()) return;
    }
    // The dialog stays on screen under the progress window (hiding a modal
    // dialog would end it); its controls take no input during the run, the
    // progress window (a window of its own) does.
    QList<QWidget*> paused;
    // Only controls that are currently enabled are collected, so controls disabled by the kind or
    // the options stay disabled afterwards.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isEnabled()) paused << w;
    for (QWidget* w : paused) w->setEnabled(false);
    // While this is set, reject ignores Esc and the close button.
    running_ = true;
    const PrintRunResult result = RunPrintDocument(dbm_, r);
    running_ = false;
    for (QWidget* w : paused) w->setEnabled(true);
    if (!result.error.isEmpty()) {
        showError(result.error);
        return;
    }
    // A completed print is reported to the host. For kind '1' without image output, the print date
    // is also shown in yyyy/MM/dd form.
    if (result.completed && !preview) {
        if (host_.printed) host_.printed(RepKind, s.name + s.ext);
        if (RepKind == '1' && !r.options[kOptOut] && host_.printDateShown)
            host_.printDateShown(QStringLiteral("印刷　") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    }
    // The run can ask for another real print with the same selection; that call also does the
    // overflow check, so this one returns.
    if (result.tag == kRunPrintAgain) {
        BtnPreClick(false);
        return;
    }
    // Only kind '1' records overflowing rows. Answering Yes goes through BtOver1Click, which also
    // saves and closes the dialog.
    if (RepKind == '1') {
        const bool overflow = HasOverflowRows(dbm_, host_.misNo);
        BtOver1->setEnabled(overflow);
        if (overflow) {
            messages().beep();
            if (showMessage(QStringLiteral("印刷枠内に収まらない品名又は備考があります。品名又は備考の文字数を修正してください。"
                                           "編集画面を表示しますか？"),
                            MsgIcon::Warning, MsgButtons::YesNo) == MsgResult::Yes)
                BtOver1Click();
        }
    }
}

// Esc and the close button are swallowed while RunPrintDocument runs.
void TFrmPg1::reject() {
    if (!running_) QDialog::reject();
}

// Starts in the report folder; returns an empty string on Cancel, which Button6Click treats as no
// choice.
QString TFrmPg1::AskLayoutFile(const QString& folder) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("ﾚﾎﾟｰﾄﾌｧｲﾙを選択"), folder,
                                        QString::fromUtf8(kLayoutFilter));
}

// An empty result (Cancel) makes BtnPreClick abandon the run.
QString TFrmPg1::AskImageFile(const QString& proposed) {
    return QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("印刷ｲﾒｰｼﾞﾌｧｲﾙ (*.emf)"));
}

QString TFrmPg1::AskPdfFile(const QString& proposed) {
    return QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("PDF (*.pdf)"));
}

QColor TFrmPg1::AskColor(const QColor& current) { return QColorDialog::getColor(current, this); }

// Until the set-up dialog picks a printer, the run uses the first installed one; with none
// installed the name is empty and a print goes to PDF.
DeviceMode TFrmPg1::RunPrinter() const {
    DeviceMode mode = printer_;
    if (!printerChosen_) mode.printerName = CurrentPrinter();
    return mode;
}

// The printer box is refreshed from the printer and paper a run would use.
void TFrmPg1::ListPaperNames() { printerBox_->FillPrinterInfo(RunPrinter()); }

// A paper number of 0 from the box is ignored; otherwise both this dialog's mode and the program's
// device mode take it.
void TFrmPg1::cPNameChange() {
    if (const int paper = printerBox_->SelectedPaper()) {
        printer_.paperNumber = paper;
        // The printer keeps the paper for later prints, the master lists' too.
        ProgramDeviceMode().paperNumber = paper;
    }
}

// The set-up starts from the current printer, page range and copies. Cancel changes nothing; OK
// fixes the printer for later runs and copies the range and copies back.
void TFrmPg1::Button1Click() {
    PrinterSetupChoice choice{RunPrinter(), RbAll1->isChecked(), EdFromPage->text().toInt(),
                              EdToPage->text().toInt()};
    choice.printer.copies = EdCopies1->value();
    if (!EditPrinterSetup(choice)) return;
    printer_ = choice.printer;
    printerChosen_ = true;
    ProgramDeviceMode() = choice.printer;
    (choice.allPages ? RbAll1 : RbHani1)->setChecked(true);
    EdFromPage->setText(QString::number(choice.fromPage));
    EdToPage->setText(QString::number(choice.toPage));
    EdCopies1->setValue(std::max(1, choice.printer.copies));
    ListPaperNames();
}

// Wraps RunPrinterSetup with this dialog as parent.
bool TFrmPg1::EditPrinterSetup(PrinterSetupChoice& choice) { return RunPrinterSetup(this, choice); }

// The first installed printer, or an empty name when there is none.
QString TFrmPg1::CurrentPrinter() const {
    const QStringList printers = InstalledPrinterNames();
    return printers.isEmpty() ? QString() : printers.first();
}

// Lets EditProgramPrinter show the printer set-up over `parent`, without opening the print dialog.
void ProgramPrinterSetup(QWidget* parent) {
    EditProgramPrinter([parent](PrinterSetupChoice& choice) { return RunPrinterSetup(parent, choice); });
}

}  // namespace nm
