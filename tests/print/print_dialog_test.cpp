// The print dialog on an estimate with the default layouts in its layout
// folder: the slots as listed and enabled, registering and the initial
// slots, OK against Cancel, and the runs: a PDF print records the slot and
// the print date, a cancelled or failing run records nothing, and overflowing
// names lead to the overflow editor.
#include "estimate_report_fixture.h"

#include "estimatefile/records/report_names.h"
#include "layoutfile/default_layouts.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/layout_file.h"
#include "platform/app_paths.h"
#include "platform/messages.h"
#include "platform/settings/ini_settings.h"
#include "print/dialog/print_dialog.h"
#include "print/preview_window.h"
#include "print/progress_window.h"
#include "support/pdf_tools.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

// The dialog with its file questions answered by the test.
class Dialog : public TFrmPg1 {
public:
    using TFrmPg1::TFrmPg1;
    // Answers to the file questions below, set by each test before the click that asks; an unset
    // one answers with an empty name.
    QString layoutFile, imageFile, pdfFile;

protected:
    // Each question ignores the dialog's suggestion and returns the member as it stands when
    // asked, so a test can change the answer between two runs of one dialog.
    QString AskLayoutFile(const QString&) override { return layoutFile; }
    QString AskImageFile(const QString&) override { return imageFile; }
    QString AskPdfFile(const QString&) override { return pdfFile; }
    // No printer name is ever reported; with it the set-up test expects the printer label to read
    // PDF and a list of papers to be offered.
    QString CurrentPrinter() const override { return {}; }
    // The printer set-up answered by the test; counts its showings.
    bool EditPrinterSetup(PrinterSetupChoice& choice) override {
        // Kept before any answer is applied, so it holds the values the dialog offered, such as 3
        // copies after EdCopies1 was set to 3.
        seenSetup = choice;
        // With no answer set, the set-up counts as cancelled: false is returned and the dialog's
        // choice is left as it was.
        if (!setup) return false;
        choice = *setup;
        return true;
    }

public:
    // An empty setup means cancel; seenSetup stays empty until the set-up has been shown once.
    std::optional<PrinterSetupChoice> setup, seenSetup;
};

// Pages and the first page's size in points of a PDF file.
struct PdfPages {
    int count = 0;
    double width = 0, height = 0;
};
// Runs pdfinfo and reads its Pages and Page size lines; for a size line of 595.28 x 841.89 the
// result is width 595.28 and height 841.89.
PdfPages PdfPagesOf(const QString& file) {
    const QString info = RunPdfTool("pdfinfo", {file});
    const auto pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(info);
    // A line not found leaves its capture empty, which converts to 0, so a missing file or tool
    // reads as no pages of zero size.
    return {pages.captured(1).toInt(), size.captured(1).toDouble(), size.captured(2).toDouble()};
}

// Each test gets a program folder, a report folder holding the default layouts registered in the
// ini slots, recorded message boxes, and one estimate with two priced lines whose host records
// each print and overflow request.
class PrintDialog : public EstimateReportFixture {
protected:
    void SetUp() override {
        EstimateReportFixture::SetUp();
        SetProgramDirForTesting(dir.file("prog"));
        QDir().mkpath(dir.file("prog"));
        QDir().mkpath(dir.file("rep"));
        // The report folder is set before the layouts are written and registered, so the slot
        // names resolve to files in it.
        IniSettings::SetRepDir(dir.file("rep"));
        QStringList names;
        QString error;
        ASSERT_TRUE(WriteDefaultLayouts(dir.file("rep"), &names, &error));
        // Slot n takes the n-th default name, names[0] going to slot 1.
        for (int slot = 1; slot <= names.size(); ++slot) IniSettings::SetReportFile(slot, names[slot - 1]);
        // Every message box goes to boxes, which records it and answers from boxes.answers instead
        // of showing it.
        setMessageService(&boxes);
        // The device mode is program-wide; resetting it here and in TearDown keeps a paper chosen
        // by one test from opening the next.
        ProgramDeviceMode() = DeviceMode{};
        addItem(0);  // its print flag never set: printed
        // The PDF text checks look for these two line names.
        addPriced(0, 1, QStringLiteral("配管工事"), 12000);
        addPriced(0, 2, QStringLiteral("電気工事"), 8000);
        // setSlots, GetRepNameOf and header use the same key, so all of them read and write this
        // estimate's rows.
        host.misNo = kMisNo;
        host.caption = QStringLiteral("見積");
        // Each print reported by the dialog is kept as kind and file joined by a colon, such as
        // "1:見積書.rp8".
        host.printed = [this](QChar kind, const QString& file) { printed << QString(kind) + ":" + file; };
        host.requestOverflowEditor = [this] { overflowRequested = true; };
    }
    void TearDown() override {
        // Each global set in SetUp is cleared here; otherwise the recorder, the device mode and
        // the program folder would carry into the next test.
        setMessageService(nullptr);
        ProgramDeviceMode() = DeviceMode{};
        SetProgramDirForTesting({});
        EstimateReportFixture::TearDown();
    }
    // Writes one M10RepName.DB row per non-empty name, index i going to fGyoNo i + 1; {QString(),
    // "見積書"} gives a single row for slot 2 and leaves slot 1 unassigned.
    void setSlots(const QStringList& names) {
        for (int i = 0; i < names.size(); ++i)
            if (!names[i].isEmpty())
                append(dbm->DbIni, "M10RepName.DB", {{"fMisNo", kMisNo}, {"fGyoNo", i + 1}, {"fName", names[i]}});
    }
    QString GetRepNameOf(int slot) {
        // A new table is opened for each read, so it sees what a dialog wrote on OK after that
        // dialog is gone.
        db::Table rep(dbm->DbIni, "M10RepName.DB");
        rep.Open();
        return GetRepName(rep, kMisNo, quint16(slot));
    }
    // Closes the preview window as soon as it shows.
    void closePreviews() {
        // The timeout looks for a modal TFrmPrv2 and rejects it; other modal widgets, such as
        // message boxes, are left alone.
        QObject::connect(&watch_, &QTimer::timeout, [] {
            if (auto* preview = dynamic_cast<TFrmPrv2*>(QApplication::activeModalWidget())) preview->reject();
        });
        // The timer fires from the event loop that a modal window runs, so the preview is closed
        // while BtnPre->click() is still waiting on it; it is never stopped and polls every 20 ms
        // until the fixture goes.
        watch_.start(20);
    }
    // Reads one field of the estimate's M10KENMEI.DB row as text; a null field reads as an empty
    // string, which the tests use for "nothing recorded".
    QString header(const char* field) { return rowValue("M10KENMEI.DB", {kMisNo}, field).toString(); }

    RecordingMessages boxes;
    PrintDialogHost host;
    QStringList printed;
    bool overflowRequested = false;

private:
    // A member, so the timer and its connection outlive closePreviews and stay live through the
    // click that opens the preview.
    QTimer watch_;
};

TEST_F(PrintDialog, SlotsAreListedAndOnlyLayoutsOfTheDocumentsKindCanBePrinted) {
    setSlots({QStringLiteral("見積書"), QStringLiteral("材料集計表"), QStringLiteral("無いファイル")});
    struct Case {
        bool summaryPage;
        int row;
        bool printable;
        const char* paper;
        const char* kind;
    };
    // Row 0 holds a layout of kind 見積書 and row 1 one of 材料集計表, and each prints only on its own
    // page; row 2 names a file that does not exist and row 3 is empty, so neither shows paper or
    // kind nor prints.
    const Case cases[] = {
        {false, 0, true, "A4", "見積書"},     {false, 1, false, "A4", "材料集計表"},
        {false, 2, false, "", ""},           {false, 3, false, "", ""},
        {true, 1, true, "A4", "材料集計表"},  {true, 0, false, "A4", "見積書"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.summaryPage << " row " << c.row);
        // Set before this case's dialog is built; each case gets a fresh dialog.
        host.summaryPageActive = c.summaryPage;
        Dialog d(*dbm, host);
        // Entries read as slot number, space, name; an empty slot keeps the trailing space, as in
        // "4 ".
        EXPECT_EQ(d.ListBox1->item(0)->text(), QStringLiteral("1 見積書"));
        EXPECT_EQ(d.ListBox1->item(3)->text(), QStringLiteral("4 "));
        d.ListBox1->setCurrentRow(c.row);
        EXPECT_EQ(d.BtnPrt->isEnabled(), c.printable);
        EXPECT_EQ(d.BtnPre->isEnabled(), c.printable);
        EXPECT_EQ(d.LbKami->text(), QString::fromUtf8(c.paper));
        EXPECT_EQ(d.LbKind->text(), QString::fromUtf8(c.kind));
        // An unprintable row is drawn in the palette's disabled text colour, so grey must match
        // exactly the rows whose buttons are disabled.
        const bool grey = d.ListBox1->item(c.row)->foreground().color() ==
                          d.palette().color(QPalette::Disabled, QPalette::Text);
        EXPECT_EQ(grey, !c.printable);
    }
}

TEST_F(PrintDialog, RegisteringANameTwiceIsRefusedAndOkWritesWhatCancelDrops) {
    setSlots({QStringLiteral("見積書")});
    {
        Dialog d(*dbm, host);
        d.ListBox1->setCurrentRow(1);
        d.layoutFile = dir.file("rep/見積書.rp8");
        // This file's name, without folder and extension, is already in slot 1, so the
        // registration is refused with a message and slot 2 stays empty.
        d.Button6Click();
        EXPECT_EQ(boxes.texts().last(), QStringLiteral("\r\n見積書は既に登録されています"));
        EXPECT_EQ(d.ListBox1->item(1)->text(), QStringLiteral("2 "));
        d.layoutFile = dir.file("rep/請求書.rp8");
        // A name not yet listed shows in the selected slot at once, as "2 請求書", but is stored only
        // on OK.
        d.Button6Click();
        EXPECT_EQ(d.ListBox1->item(1)->text(), QStringLiteral("2 請求書"));
        d.CbGroup->setChecked(true);
        d.BtnCancel->click();
    }
    // Cancel dropped both the registered name and the checked group option.
    EXPECT_EQ(GetRepNameOf(2), QString());
    EXPECT_EQ(header("fPrtOp"), QString());
    {
        Dialog d(*dbm, host);
        // The initial slots fill six rows; 請求書 ends up in slot 3, as the check after OK shows.
        d.BtInitClick();
        EXPECT_EQ(d.ListBox1->item(5)->text(), QStringLiteral("6 発注書"));
        d.ListBox1->setCurrentRow(0);
        d.BtnDelClick();
        d.CbGroup->setChecked(true);
        // OK stores the slots, slot 1 now cleared, and the options: the checked group box gives
        // the only 1 of the fifteen characters, at index 3.
        d.BtnOk->click();
    }
    EXPECT_EQ(GetRepNameOf(1), QString());
    EXPECT_EQ(GetRepNameOf(3), QStringLiteral("請求書"));
    EXPECT_EQ(header("fPrtOp"), QStringLiteral("000100000000000"));
}

TEST_F(PrintDialog, APrintedEstimateRecordsItsSlotAndDateAndACancelledOneNothing) {
    // The estimate layout sits in slot 2, so the recorded slot reads "2" and not a row index.
    setSlots({QString(), QStringLiteral("見積書")});
    {
        Dialog d(*dbm, host);
        d.ListBox1->setCurrentRow(1);
        // Output to an image file, cancelled from the progress window.
        d.cbOut->setChecked(true);
        d.imageFile = dir.file("out.emf");
        QTimer cancel;
        QObject::connect(&cancel, &QTimer::timeout, [] {
            // Clicks only once FrmPMsg2, its PrtForm and that form's myCanvas all exist, so the
            // cancel lands inside the run and not before it starts.
            if (FrmPMsg2 && FrmPMsg2->PrtForm && FrmPMsg2->PrtForm->myCanvas) FrmPMsg2->Button1->click();
        });
        // Fires every millisecond while BtnPrt->click() is running; it is stopped right after, so
        // the next run goes through.
        cancel.start(1);
        d.BtnPrt->click();
        cancel.stop();
        EXPECT_EQ(header("fPPatNo"), QString());
        EXPECT_TRUE(printed.isEmpty());
        // A cancelled run leaves no image file behind, not even a partial one.
        EXPECT_FALSE(QFile::exists(dir.file("out.emf")));
        // The image file written whole: the slot is recorded, no print date.
        d.BtnPrt->click();
        EXPECT_GT(QFileInfo(dir.file("out.emf")).size(), 0);
        EXPECT_EQ(header("fPPatNo"), QStringLiteral("2"));
        // Output to an image file records the slot but no print date.
        EXPECT_TRUE(rowValue("M10KENMEI.DB", {kMisNo}, "fPrDate").isNull());
        // Cleared so the last check covers the PDF run alone.
        printed.clear();
        // On the PDF printer with the file name asked.
        d.cbOut->setChecked(false);
        d.pdfFile = dir.file("見積.pdf");
        d.BtnPrt->click();
    }
    // The file name came from pdfFile through AskPdfFile; the checks run after the dialog is gone.
    ASSERT_TRUE(QFile::exists(dir.file("見積.pdf")));
    if (HavePdfTools()) {
        const QString text = RunPdfTool("pdftotext", {"-layout", dir.file("見積.pdf"), "-"});
        EXPECT_TRUE(text.contains(QStringLiteral("配管工事"))) << text.toStdString();
    }
    EXPECT_EQ(header("fPPatNo"), QStringLiteral("2"));
    // Unlike the image run, the PDF printer run sets fPrDate.
    EXPECT_FALSE(rowValue("M10KENMEI.DB", {kMisNo}, "fPrDate").isNull());
    // One report only, of kind 1, with the layout's file name and no folder.
    EXPECT_EQ(printed, QStringList{QStringLiteral("1:見積書.rp8")});
}

TEST_F(PrintDialog, AFailingLayoutShowsAnErrorAndRecordsNothing) {
    QFile broken(dir.file("rep/壊れた.rp8"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A layout-shaped file whose data ends partway through a record, registered in slot 1 beside
    // the good layout in slot 2.
    QByteArray header(225, '\0');
    header[3] = '1';
    broken.write(header + QByteArray(40, '\x07'));  // a record cut short
    broken.close();
    setSlots({QStringLiteral("壊れた"), QStringLiteral("見積書")});
    Dialog d(*dbm, host);
    d.ListBox1->setCurrentRow(0);
    d.pdfFile = dir.file("x.pdf");
    d.BtnPrt->click();
    // The failure surfaces as a box with the error icon.
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Error);
    // this-> is needed because the local QByteArray named header hides the fixture's header().
    EXPECT_EQ(this->header("fPPatNo"), QString());
    EXPECT_FALSE(QFile::exists(dir.file("x.pdf")));
    // The dialog goes on: the next slot prints.
    d.ListBox1->setCurrentRow(1);
    d.BtnPrt->click();
    // The same pdfFile answer serves the second run, which now writes the file and records slot 2.
    EXPECT_TRUE(QFile::exists(dir.file("x.pdf")));
    EXPECT_EQ(this->header("fPPatNo"), QStringLiteral("2"));
}

// A layout removed while the dialog is open: a warning, nothing printed or
// recorded, and the dialog goes on.
TEST_F(PrintDialog, ALayoutGoneSinceTheDialogOpenedIsWarnedOf) {
    setSlots({QStringLiteral("見積書")});
    Dialog d(*dbm, host);
    d.ListBox1->setCurrentRow(0);
    // Enabled while the file is still there; the rename below happens with the dialog open.
    ASSERT_TRUE(d.BtnPrt->isEnabled());
    ASSERT_TRUE(QFile::rename(dir.file("rep/見積書.rp8"), dir.file("rep/見積書.rp8.moved")));
    d.pdfFile = dir.file("x.pdf");
    d.BtnPrt->click();
    // Exactly one box: the missing file is caught before any run, so no error box follows it.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("\r\nレポートファイルが見つかりません"));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(QFile::exists(dir.file("x.pdf")));
    EXPECT_EQ(header("fPPatNo"), QString());
    EXPECT_TRUE(printed.isEmpty());

    ASSERT_TRUE(QFile::rename(dir.file("rep/見積書.rp8.moved"), dir.file("rep/見積書.rp8")));
    // The file is looked up again at print time, so restoring it is enough for the next click to
    // print.
    d.BtnPrt->click();
    EXPECT_TRUE(QFile::exists(dir.file("x.pdf")));
}

TEST_F(PrintDialog, OverflowingNamesAskForTheOverflowEditor) {
    // The default estimate holds a name of the field's full length on its
    // two lines; a layout whose name column holds less cuts it off.
    LayoutFile narrow = DefaultLayouts().front().file;
    // The loop condition tests the record kind, so a record of another kind runs no iterations; in
    // an items record each of the kSlots slots is searched and every match set to width 300.
    for (LayoutRecord& r : narrow.records)
        for (int i = 0; r.Kind() == layout::kItems && i < layout::items::kSlots; ++i)
            if (r.Int(layout::items::Band, i) == 2 && r.Int(layout::items::ItemNo, i) == 26)
                r.SetInt(layout::items::Width, 300, i);
    QString error;
    ASSERT_TRUE(WriteLayoutFile(dir.file("rep/狭い.rp8"), narrow, &error)) << error.toStdString();
    // A third priced line whose name is 40 copies of one character.
    addPriced(0, 3, QString(40, QChar(0x5DE5)), 100);
    setSlots({QStringLiteral("狭い")});
    Dialog d(*dbm, host);
    d.ListBox1->setCurrentRow(0);
    // The only queued answer: Yes to the question the dialog asks, after which the overflow editor
    // is requested.
    boxes.answers = {MsgResult::Yes};
    // Set up before the click, as the modal preview would otherwise block the click with nothing
    // to close it.
    closePreviews();
    d.BtnPre->click();
    // A preview records its slot, not a print date.
    EXPECT_EQ(header("fPPatNo"), QStringLiteral("1"));
    EXPECT_TRUE(rowValue("M10KENMEI.DB", {kMisNo}, "fPrDate").isNull());
    EXPECT_TRUE(d.BtOver1->isEnabled());
    EXPECT_TRUE(overflowRequested);
    // Requesting the overflow editor ends the dialog as accepted.
    EXPECT_EQ(d.result(), QDialog::Accepted);
}


TEST_F(PrintDialog, TheDialogStaysOpenAfterARun) {
    setSlots({QStringLiteral("見積書")});
    Dialog d(*dbm, host);
    d.ListBox1->setCurrentRow(0);
    d.pdfFile = dir.file("a.pdf");
    // Both clicks are queued and so run inside exec's event loop; the OK click is queued only
    // after the print click has returned, so exec can end through OK only if the run left the
    // dialog showing.
    QTimer::singleShot(0, &d, [&] {
        d.BtnPrt->click();
        // Reached only while the dialog is still shown modally.
        QTimer::singleShot(0, &d, [&] { d.BtnOk->click(); });
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(dir.file("a.pdf")));
}


TEST_F(PrintDialog, TheCostBreakdownAndThePurchaseOrderTakeTheirOwnSlotsAndOptions) {
    // Slot 4 holds the cost breakdown layout and slot 6 the purchase order; every other slot is
    // empty.
    setSlots({QString(), QString(), QString(), QStringLiteral("原価明細表"), QString(), QStringLiteral("発注書")});
    // The labour totals with the composite-priced lines, saved with the estimate.
    db::Table ken(dbm->DbIni, "M10KENMEI.DB");
    ken.Open();
    ASSERT_TRUE(ken.FindKey({kMisNo}));
    ken.Edit();
    // Stored before any dialog opens: options with a 1 at index 4, and a saved slot of 3 in
    // fGPatNo, on which the cost breakdown dialog opens.
    post(ken, {{"fPrtOp", "000010000000000"}, {"fGPatNo", "3"}});
    SummaryGrid grid;
    // One summary row, passed in through host.grid; the purchase order's PDF is expected to show
    // its name.
    grid.SetCell(summary_col::kCode, 1, "1001");
    grid.SetCell(summary_col::kName, 1, QStringLiteral("鋼管"));
    grid.SetCell(summary_col::kEstQty, 1, "1");
    grid.SetCell(summary_col::kPrice, 1, "500");
    grid.SetCell(summary_col::kAmount, 1, "500");
    struct Case {
        char kind;
        const char* title;
        int slot;  // preselected
        bool bukakeShown, colours, itemsChoice;
    };
    const Case cases[] = {
        {'3', "原価明細表 印刷", 3, true, true, false},
        {'5', "発注書 印刷", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        host.repKind = QChar(c.kind);
        host.grid = &grid;
        host.hatText = QStringLiteral("7 山田商店");
        Dialog d(*dbm, host);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.title));
        // A slot of 0 stands for no preselection, so currentRow is -1.
        EXPECT_EQ(d.ListBox1->currentRow(), c.slot - 1);
        EXPECT_EQ(!d.RbBukake1->isHidden(), c.bukakeShown);
        EXPECT_TRUE(d.RbBukakeOn->isChecked());
        EXPECT_EQ(d.CbFu1->isEnabled(), c.colours);
        EXPECT_EQ(d.CbRemColor->isEnabled(), c.colours);
        EXPECT_EQ(d.RgKou1->isEnabled(), c.itemsChoice);
        // Only a layout of the dialog's kind prints.
        d.ListBox1->setCurrentRow(c.kind == '3' ? 5 : 3);
        EXPECT_FALSE(d.BtnPrt->isEnabled());
        d.ListBox1->setCurrentRow(c.kind == '3' ? 3 : 5);
        ASSERT_TRUE(d.BtnPrt->isEnabled());
        d.pdfFile = dir.file(QStringLiteral("%1.pdf").arg(c.kind));
        d.BtnPrt->click();
        EXPECT_TRUE(QFile::exists(d.pdfFile));
        if (HavePdfTools()) {
            const QString text = RunPdfTool("pdftotext", {"-layout", d.pdfFile, "-"});
            EXPECT_TRUE(text.contains(c.kind == '3' ? QStringLiteral("配管工事") : QStringLiteral("鋼管")))
                << text.toStdString();
        }
        // OK closes each case's dialog and stores its options.
        d.BtnOk->click();
    }
    // What the runs recorded: the cost breakdown its slot, neither a print date.
    EXPECT_EQ(header("fGPatNo"), QStringLiteral("4"));
    EXPECT_EQ(header("fZPatNo"), QString());
    EXPECT_EQ(header("fPPatNo"), QString());
    EXPECT_TRUE(rowValue("M10KENMEI.DB", {kMisNo}, "fPrDate").isNull());
    // One report per run, in case order, each with its kind and file name.
    EXPECT_EQ(printed, (QStringList{"3:原価明細表.rp8", "5:発注書.rp8"}));
    // OK keeps the labour choice in the options.
    EXPECT_EQ(header("fPrtOp").mid(4, 1), QStringLiteral("1"));
}


TEST_F(PrintDialog, OpensOnTheProgramsPaperAndKeepsTheOneChosen) {
    // A paper chosen in another print dialog (the master lists') is the printer's.
    ProgramDeviceMode().paperNumber = kPaperB5;
    Dialog d(*dbm, host);
    // The dialog opens on the program's paper, here B5.
    EXPECT_EQ(d.cPName->currentData().toInt(), kPaperB5);
    EXPECT_EQ(d.RunPrinter().paperNumber, kPaperB5);
    d.cPName->setCurrentIndex(d.cPName->findData(kPaperA3));
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the test emits it by hand.
    emit d.cPName->activated(d.cPName->currentIndex());
    // The choice is written back to the program-wide mode, which is why the next dialog opens on
    // A3.
    EXPECT_EQ(ProgramDeviceMode().paperNumber, kPaperA3);
    Dialog next(*dbm, host);
    EXPECT_EQ(next.cPName->currentData().toInt(), kPaperA3);
}

TEST_F(PrintDialog, ThePrinterSetUpChoosesPaperOrientationAndCopies) {
    setSlots({QStringLiteral("見積書")});
    Dialog d(*dbm, host);
    d.ListBox1->setCurrentRow(0);
    // The built-in PDF printer lists its papers, A4 chosen.
    EXPECT_EQ(d.LPrtName->text(), "PDF");
    // At least four papers are listed, with A4 chosen at first.
    ASSERT_GE(d.cPName->count(), 4);
    EXPECT_EQ(d.cPName->currentData().toInt(), kPaperA4);
    d.pdfFile = dir.file("one.pdf");
    // A first print on the defaults, compared below with the set-up run.
    d.BtnPrt->click();

    // Cancelled: nothing changes; the set-up was shown the dialog's values.
    d.EdCopies1->setValue(3);
    // With no setup answer, the set-up is cancelled after recording what it was shown.
    d.Button1->click();
    ASSERT_TRUE(d.seenSetup);
    EXPECT_EQ(d.seenSetup->printer.copies, 3);
    EXPECT_TRUE(d.seenSetup->allPages);
    EXPECT_EQ(d.EdCopies1->value(), 3);

    PrinterSetupChoice choice;
    choice.printer.paperNumber = kPaperB5;
    choice.printer.landscape = true;
    choice.printer.copies = 2;
    choice.allPages = false;
    choice.fromPage = 1;
    // A page range from page 1 with a to-page of 0, shown afterwards as RbHani1 checked and the
    // from-page field reading "1".
    choice.toPage = 0;
    d.setup = choice;
    d.Button1->click();
    EXPECT_EQ(d.EdCopies1->value(), 2);
    EXPECT_TRUE(d.RbHani1->isChecked());
    EXPECT_EQ(d.EdFromPage->text(), "1");
    EXPECT_EQ(d.cPName->currentData().toInt(), kPaperB5);
    // The paper list sets the printer's paper.
    d.cPName->setCurrentIndex(d.cPName->findData(kPaperA3));
    // As in the paper test, activated is emitted by hand for the choice to reach RunPrinter.
    emit d.cPName->activated(d.cPName->currentIndex());
    EXPECT_EQ(d.RunPrinter().paperNumber, kPaperA3);

    // Following the printer's orientation: the A4 layout prints landscape,
    // two copies of every page.
    d.cbDefault->setChecked(true);
    d.pdfFile = dir.file("two.pdf");
    d.BtnPrt->click();
    ASSERT_TRUE(QFile::exists(dir.file("two.pdf")));
    // Without the PDF tools the page checks are skipped; the run itself has already been checked.
    if (!HavePdfTools()) return;
    const PdfPages one = PdfPagesOf(dir.file("one.pdf")), two = PdfPagesOf(dir.file("two.pdf"));
    ASSERT_GT(one.count, 0);
    // Two copies double the page count of the one-copy run.
    EXPECT_EQ(two.count, 2 * one.count);
    EXPECT_LT(one.width, one.height);
    EXPECT_GT(two.width, two.height);
    // The layout's A4 outweighs the A3 chosen in the list: its long side, 297 mm, is about 841.9
    // points and here lies across as the width.
    EXPECT_NEAR(two.width, 841.9, 1);  // the layout's A4, turned
    // Pages 1 and one.count + 1 start the two copies when copies follow one another whole; each
    // must show the first line's name.
    for (int page : {1, one.count + 1}) {
        const QString text = RunPdfTool("pdftotext", {"-f", QString::number(page), "-l", QString::number(page),
                                                      dir.file("two.pdf"), "-"});
        EXPECT_TRUE(text.contains(QStringLiteral("配管工事"))) << page << text.toStdString();
    }
}

}  // namespace
