// The master list print dialog.
#include "print/lists/list_print_dialog.h"

#include "app/data_module.h"
#include "device/device_mode.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "print/dialog/printer_box.h"
#include "print/lists/list_print_form.h"
#include "print/lists/list_print_run.h"
#include "print/lists/range_boxes.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace nm {

namespace {

// Turning auto-default off keeps a focused button from taking over Enter, so only BtnPrt, made the
// explicit default below, answers it.
QPushButton* Button(const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Builds the controls and layout, hides the column box or the paper box by RepKind, wires the
// buttons and fills the printer box from the program's device mode.
TFrmPg3::TFrmPg3(TFrmDbm& dbm, int repKind, QWidget* parent) : QDialog(parent), RepKind(repKind), dbm_(dbm) {
    setObjectName(QStringLiteral("FrmPg3"));
    GroupBox3 = new PrinterBox(true);
    // These two alias widgets that belong to the printer box.
    LPrtName = GroupBox3->LPrtName;
    cPName = GroupBox3->cPName;

    GroupBox1 = new QGroupBox(RepKind == 11 ? QStringLiteral("範囲指定（品種）") : QStringLiteral("範囲指定"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // Both range boxes share the digit length that ListRangeLength gives for this RepKind. Their
    // key presses come to this dialog's eventFilter, because the dialog is passed as their filter.
    const int length = ListRangeLength(RepKind);
    Edit1 = RangeBox("Edit1", length, this);
    Edit2 = RangeBox("Edit2", length, this);
    auto* range = new QHBoxLayout(GroupBox1);
    range->addWidget(Edit1);
    range->addWidget(new QLabel(QStringLiteral("～")));
    range->addWidget(Edit2);

    GroupBox2 = new QGroupBox(QStringLiteral("カラム"));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Edit3 = new QSpinBox;
    Edit3->setObjectName(QStringLiteral("Edit3"));
    // The 1 to 9 range matches the clamp in TFrmQrList::HaniSet.
    Edit3->setRange(1, 9);
    Edit3->setValue(1);
    (new QHBoxLayout(GroupBox2))->addWidget(Edit3);

    RgPaper1 = new QGroupBox(QStringLiteral("帳票の種類"));
    RgPaper1->setObjectName(QStringLiteral("RgPaper1"));
    RbA4 = new QRadioButton(QStringLiteral("A4　　 （よく使う項目だけを印刷します）"));
    RbB4 = new QRadioButton(QStringLiteral("B4横　（全ての項目を印刷します）"));
    RbA4->setChecked(true);
    auto* papers = new QVBoxLayout(RgPaper1);
    papers->addWidget(RbA4);
    papers->addWidget(RbB4);

    BtnPrt = Button("BtnPrt", "印刷(&P)");
    BtnPrt->setDefault(true);
    BtnPre = Button("BtnPre", "プレビュー(&W)");
    BtnSet = Button("BtnSet", "プリンタの設定...");
    Button2 = Button("Button2", "キャンセル");

    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox3);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(GroupBox1, 1);
    boxes->addWidget(GroupBox2);
    left->addLayout(boxes);
    left->addWidget(RgPaper1);
    left->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BtnPrt, BtnPre, BtnSet, Button2}) buttons->addWidget(b);
    buttons->addStretch();
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);

    // Customers and item kinds print one column and choose their paper
    // kind; the other lists offer columns and no paper kind.
    if (RepKind == 9 || RepKind == 13) {
        // Edit3 still holds its value of 1 while hidden, and BtnPreClick passes it on as the
        // column count.
        GroupBox2->hide();
    } else {
        // BtnPreClick tests isEnabled rather than visibility, so disabling the box is what keeps
        // b4 false for these lists.
        RgPaper1->setEnabled(false);
        RgPaper1->hide();
    }

    // QComboBox::activated fires only on a user's choice, not when FillPrinterInfo fills the box.
    connect(cPName, &QComboBox::activated, this, [this] { cPNameChange(); });
    connect(BtnSet, &QPushButton::clicked, this, [this] { BtnSetClick(); });
    // Print and preview share one handler and differ only in the flag.
    connect(BtnPrt, &QPushButton::clicked, this, [this] { BtnPreClick(false); });
    connect(BtnPre, &QPushButton::clicked, this, [this] { BtnPreClick(true); });
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
    FillPrinterInfo();
}

void TFrmPg3::FillPrinterInfo() { GroupBox3->FillPrinterInfo(ProgramDeviceMode()); }

// A selected paper of 0 leaves the stored paper number as it was.
void TFrmPg3::cPNameChange() {
    // The printer keeps the paper for later prints, estimate documents included.
    if (const int paper = GroupBox3->SelectedPaper()) ProgramDeviceMode().paperNumber = paper;
}

void TFrmPg3::BtnSetClick() {
    // The set-up dialog comes through the virtual EditPrinterSetup, and the box is refilled only
    // when EditProgramPrinter returns true.
    if (EditProgramPrinter([this](PrinterSetupChoice& choice) { return EditPrinterSetup(choice); }))
        FillPrinterInfo();
}

bool TFrmPg3::EditPrinterSetup(PrinterSetupChoice& choice) { return RunPrinterSetup(this, choice); }

std::unique_ptr<TFrmQrList> TFrmPg3::CreateListForm(ListForm form) {
    return std::make_unique<TFrmQrList>(dbm_, std::move(form), this);
}

QString TFrmPg3::AskPdfFile(const QString& proposed) {
    return QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("PDF (*.pdf)"));
}

bool TFrmPg3::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the key. Other objects and events go on to the base filter.
    if ((watched == Edit1 || watched == Edit2) && RefusedRangeKey(event)) return true;
    return QDialog::eventFilter(watched, event);
}

void TFrmPg3::reject() {
    // running_ is raised by RunListPrint for the length of a run, so Escape cannot end the modal
    // dialog under the progress window.
    if (!running_) QDialog::reject();
}

void TFrmPg3::BtnPreClick(bool preview) {
    // An empty box reads as 0. A start above 0 with an empty end therefore fails the test below
    // and warns. Only an empty or 0 start with an empty end reaches HaniSet, which turns the end 0
    // into the form's open end.
    int start = Edit1->text().toInt();
    int end = Edit2->text().toInt();
    if (end < start) {
        showWarning(QStringLiteral("\r\n行範囲指定の誤り"));
        return;
    }
    const int columns = Edit3->value();
    // B4 only counts when the paper box is enabled, which is for kinds 9 and 13.
    const bool b4 = RgPaper1->isEnabled() && RbB4->isChecked();
    // This is a copy, and it decides whether a print goes to the built-in PDF printer.
    const DeviceMode printer = ProgramDeviceMode();
    const QString jobTitle = ListJobTitle(RepKind);
    QString pdfFile;
    // An empty printer name means the built-in PDF printer. Printing asks for a file, proposed as
    // the form's title plus ".pdf", and cancelling returns without a run. A preview never asks.
    if (!preview && printer.printerName.isEmpty()) {
        pdfFile = AskPdfFile(MasterListForm(RepKind, b4).title + QStringLiteral(".pdf"));
        if (pdfFile.isEmpty()) return;
    }

    // For kind 17, TblSya is opened only when it was closed and closed again afterwards, so a
    // table the opener left open stays open.
    const bool syaWasOpen = dbm_.TblSya.Active();
    if (RepKind == 17 && !syaWasOpen) dbm_.TblSya.Open();
    // The job title also serves as the progress window's name.
    const ListPrintResult result = RunListPrint(
        *this, running_, {preview, jobTitle, jobTitle, pdfFile},
        [&]() -> std::unique_ptr<TFrmQr0> {
            // The builder runs inside RunListPrint's try block, so an Error thrown while the form
            // or its range is set up comes back as result.error.
            std::unique_ptr<TFrmQrList> form = CreateListForm(MasterListForm(RepKind, b4));
            form->HaniSet(start, end, columns);
            return form;
        },
        [](TFrmQr0& form) { form.PrintMyReport(); });
    // This is reached whether the run succeeded or returned an error text.
    if (RepKind == 17 && !syaWasOpen) dbm_.TblSya.Close();
    if (!result.error.isEmpty()) {
        showError(result.error);
        return;
    }
    // When the run ends with kRunPrintAgain, a fresh print follows. It reads the boxes again and
    // may ask for a PDF file.
    if (result.tag == kRunPrintAgain) BtnPreClick(false);
}

}  // namespace nm
