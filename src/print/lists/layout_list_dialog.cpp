// The print dialogs of the lists on report layouts.
#include "print/lists/layout_list_dialog.h"

#include "device/device_mode.h"
#include "platform/app_paths.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/settings/ini_settings.h"
#include "print/dialog/printer_box.h"
#include "print/lists/list_print_run.h"
#include "print/print_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// Auto-default is off on every button so that Enter reaches only BtnPrt, which the constructor
// makes the default.
QPushButton* Button(const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

LayoutListDialog::LayoutListDialog(int repKind, const QString& setupCaption, QWidget* parent)
    : QDialog(parent), RepKind(repKind) {
    // The printer box's name label and combo are kept as members of the dialog as well, so cPName
    // can be connected below.
    GroupBox3 = new PrinterBox(true);
    LPrtName = GroupBox3->LPrtName;
    cPName = GroupBox3->cPName;

    GroupBox1 = new QGroupBox(QStringLiteral("レポートファイル"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ListBox1 = new QListWidget;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    LbKami = new QLabel;
    LbKami->setObjectName(QStringLiteral("LbKami"));
    auto* reports = new QGridLayout(GroupBox1);
    reports->addWidget(ListBox1, 0, 0, 2, 1);
    reports->addWidget(new QLabel(QStringLiteral("用紙サイズ")), 0, 1);
    reports->addWidget(LbKami, 1, 1, Qt::AlignTop);

    auto* options = new QGroupBox(QStringLiteral("オプション"));
    cbDefault = new QCheckBox(QStringLiteral("プリンタの用紙設定に合わせて印刷する"));
    cbDefault->setObjectName(QStringLiteral("cbDefault"));
    (new QVBoxLayout(options))->addWidget(cbDefault);
    GroupBox4 = new QGroupBox(QStringLiteral("罫線（グリッド）オプション"));
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    CbFPixel = new QCheckBox;
    CbFPixel->setObjectName(QStringLiteral("CbFPixel"));
    (new QVBoxLayout(GroupBox4))->addWidget(CbFPixel);
    // The option reads old layouts at the other of the two usual screen
    // resolutions; on any other screen it does not apply.
    const QString pixelCaption = PixelOptionCaption(ScreenDpi());
    CbFPixel->setText(pixelCaption);
    CbFPixel->setEnabled(!pixelCaption.isEmpty());

    BtnPrt = Button("BtnPrt", QStringLiteral("印刷(&P)"));
    BtnPrt->setDefault(true);
    BtnPre = Button("BtnPre", QStringLiteral("プレビュー(&W)"));
    BtnSet = Button("BtnSet", setupCaption);
    Button2 = Button("Button2", QStringLiteral("キャンセル"));

    // Empty here; a derived dialog adds its inputs through InputArea, and they appear above the
    // printer box.
    inputs_ = new QVBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(inputs_);
    left->addWidget(GroupBox3);
    left->addWidget(GroupBox1, 1);
    left->addWidget(options);
    left->addWidget(GroupBox4);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BtnPrt, BtnPre, BtnSet, Button2}) buttons->addWidget(b);
    buttons->addStretch();
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);

    // activated fires only on a choice by the user, not when the combo is filled in code.
    connect(cPName, &QComboBox::activated, this, [this] { cPNameChange(); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(BtnSet, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BtnPrt, &QPushButton::clicked, this, [this] { BtnPreClick(false); });
    connect(BtnPre, &QPushButton::clicked, this, [this] { BtnPreClick(true); });
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
    // Runs last so the printer box shows the program's current device mode once every widget
    // exists.
    FillPrinterInfo();
}

LayoutListDialog::~LayoutListDialog() = default;

int LayoutListDialog::ScreenDpi() const { return logicalDpiX(); }

void LayoutListDialog::FillPrinterInfo() { GroupBox3->FillPrinterInfo(ProgramDeviceMode()); }

// RepDir keeps a trailing delimiter so that BtnPreClick can append a file name to it directly.
// Signals are blocked while the list is refilled so that ListBox1Click never runs against rows
// that no longer match wList. After unblocking, setCurrentRow(0) changes the row from -1 and so
// runs ListBox1Click for the first layout.
void LayoutListDialog::FileListSet() {
    RepDir = IncludeTrailingDelimiter(IniSettings::RepDir());
    wList = ListLayoutFiles(IniSettings::RepDir(), RepKind);
    ListBox1->blockSignals(true);
    ListBox1->clear();
    for (const ListedLayout& layout : wList) ListBox1->addItem(layout.fileName);
    ListBox1->blockSignals(false);
    const bool any = !wList.empty();
    BtnPrt->setEnabled(any);
    BtnPre->setEnabled(any);
    if (any) ListBox1->setCurrentRow(0);
}

// A row outside wList is ignored. The option box is enabled only when both the layout allows it
// and this screen has a caption for it.
void LayoutListDialog::ListBox1Click() {
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= int(wList.size())) return;
    const ListedLayout& layout = wList[size_t(row)];
    BtnPrt->setEnabled(true);
    BtnPre->setEnabled(true);
    CbFPixel->setEnabled(layout.pixelOption && !PixelOptionCaption(ScreenDpi()).isEmpty());
    LbKami->setText(layout.paper);
}

// Re-applies the current selection when the dialog appears, so the paper text and the option box
// match the layout chosen by FileListSet.
void LayoutListDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (ListBox1->currentRow() >= 0) ListBox1Click();
}

// A SelectedPaper of 0 leaves the stored paper number untouched.
void LayoutListDialog::cPNameChange() {
    // The printer keeps the paper for later prints, estimate documents included.
    if (const int paper = GroupBox3->SelectedPaper()) ProgramDeviceMode().paperNumber = paper;
}

// The printer info is refreshed only when the setup was not cancelled.
void LayoutListDialog::Button1Click() {
    if (EditProgramPrinter([this](PrinterSetupChoice& choice) { return EditPrinterSetup(choice); }))
        FillPrinterInfo();
}

bool LayoutListDialog::EditPrinterSetup(PrinterSetupChoice& choice) { return RunPrinterSetup(this, choice); }

QString LayoutListDialog::AskPdfFile(const QString& proposed) {
    return QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("PDF (*.pdf)"));
}

// running_ is passed by reference to RunListPrint, and while it is set reject does nothing.
void LayoutListDialog::reject() {
    if (!running_) QDialog::reject();
}

// The steps run in a fixed order: a valid row and CheckInput, the file on disk, the resolution,
// and the PDF file name when there is no printer. Only then does RunListPrint build the form, load
// the layout into it and hand it to RunForm.
void LayoutListDialog::BtnPreClick(bool preview) {
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= int(wList.size()) || !CheckInput()) return;
    const QString path = RepDir + wList[size_t(row)].fileName;
    if (!QFileInfo(path).isFile()) {
        showWarning(QStringLiteral("\r\nﾚﾎﾟｰﾄﾌｧｲﾙが見つかりません"));
        return;
    }
    // The check counts only while the box is enabled; on a 96-dpi screen with the box checked, old
    // layouts load at 120.
    const int fPixel = LayoutResolution(ScreenDpi(), CbFPixel->isEnabled() && CbFPixel->isChecked());
    const DeviceMode printer = ProgramDeviceMode();
    QString pdfFile;
    // An empty printer name means the built-in PDF printer, so a print asks for the output file
    // first and cancelling stops the run; a preview does not ask.
    if (!preview && printer.printerName.isEmpty()) {
        pdfFile = AskPdfFile(JobTitle() + QStringLiteral(".pdf"));
        if (pdfFile.isEmpty()) return;
    }

    const ListPrintResult result = RunListPrint(
        *this, running_, {preview, JobTitle(), ProgressName(), pdfFile},
        [&]() -> std::unique_ptr<TFrmQr0> {
            std::unique_ptr<TFrmQr0> form = CreateForm();
            LayoutLoadContext context;
            // The load context points at the program's device mode itself, not at the local copy
            // taken above.
            context.printer = &ProgramDeviceMode();
            context.followPrinter = cbDefault->isChecked();
            QString error;
            // A failed load throws with the loader's message.
            if (!LoadListLayout(*form, path, fPixel, context, &error)) throw Error(error);
            return form;
        },
        [&](TFrmQr0& form) { RunForm(form); });
    if (!result.error.isEmpty()) {
        showError(result.error);
        return;
    }
    // When the run ends tagged kRunPrintAgain, a print (not a preview) follows on the same layout
    // and inputs.
    if (result.tag == kRunPrintAgain) BtnPreClick(false);
}

}  // namespace nm
