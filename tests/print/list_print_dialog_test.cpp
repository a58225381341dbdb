// The master list print dialog: its shape per list, the range rules and
// the range boxes' keys, page range, copies and the printer's paper after a
// run, preview and print again, cancel, failures and the own company table.
#include "list_print_fixture.h"

#include "layoutobjects/label_ex.h"
#include "platform/messages.h"
#include "print/dialog/printer_box.h"
#include "print/lists/list_print_dialog.h"
#include "print/progress_window.h"
#include "support/pdf_tools.h"
#include "support/scratch.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

// A list form that keeps what its run did.
struct WatchedList : RecordedList {
    using RecordedList::RecordedList;
    // The value ShowPreview returns; the dialog tests expect true to bring one more print of the
    // list after its preview.
    bool printAgain = false;
    // Counters owned by the dialog; a null pointer leaves them untouched, so a list built outside
    // ListDialog counts nothing.
    int* previews = nullptr;
    int* previewPages = nullptr;

protected:
    // Records the pages through RecordedList first, then counts the preview and keeps its page
    // count, taken as the number of page offsets passed in.
    bool ShowPreview(const QStringList& metaPos, const QString& file) override {
        RecordedList::ShowPreview(metaPos, file);
        if (previews) ++*previews;
        if (previewPages) *previewPages = int(metaPos.size());
        return printAgain;
    }
};

// The list print dialog with its PDF file question, printer setup and list creation replaced, so a
// test can run a preview or print and read back what happened.
class ListDialog : public TFrmPg3 {
public:
    ListDialog(TFrmDbm& dbm, int kind) : TFrmPg3(dbm, kind), dbm_(dbm) {}
    QString pdfFile;
    int pdfAsked = 0, previews = 0, previewPages = 0;
    bool printAgain = false;
    std::optional<PrinterSetupChoice> setup;

protected:
    // Counts every time a file is asked for; an empty pdfFile is returned as it stands.
    QString AskPdfFile(const QString&) override {
        ++pdfAsked;
        return pdfFile;
    }
    // Without a preset choice the setup reports false; otherwise the preset overwrites the
    // caller's choice.
    bool EditPrinterSetup(PrinterSetupChoice& choice) override {
        if (!setup) return false;
        choice = *setup;
        return true;
    }
    // Each run gets a fresh WatchedList whose counters point back into this dialog, so counts add
    // up across runs.
    std::unique_ptr<TFrmQrList> CreateListForm(ListForm form) override {
        auto list = std::make_unique<WatchedList>(dbm_, std::move(form), this);
        list->previews = &previews;
        list->previewPages = &previewPages;
        // Only the first list may ask to print again: the list built for the reprint sees previews
        // already at 1 and returns false, so the preview does not repeat.
        list->printAgain = printAgain && previews == 0;
        return list;
    }

private:
    TFrmDbm& dbm_;
};

// Each test gets its own recorder of shown messages and beeps, and a scratch folder for PDF files.
class ListPrintDialog : public ListPrintFixture {
protected:
    std::unique_ptr<ListDialog> open(int kind) {
        return std::make_unique<ListDialog>(*dbm, kind);
    }
    MessageRecorder messages;
    ScratchDir dir;
};

// Reads the "Pages: N" line of pdfinfo's output; -1 when it is absent, for example when no file
// was written.
int ListPdfPages(const QString& file) {
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(RunPdfTool("pdfinfo", {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}


// The paper choice is checked with isVisible, so the dialog must be shown first; kinds 9 and 13
// trade GroupBox2 for the paper radio group.
TEST_F(ListPrintDialog, ShapeByList) {
    struct Case {
        int kind, length;
        const char* jobTitle;
    };
    const Case cases[] = {
        {5, 3, "'担当者 マスタリスト'"},   {8, 2, "'単位 マスタリスト'"},       {9, 4, "'提出先 マスタリスト'"},
        {11, 4, "'計算式 マスタリスト'"},  {13, 4, "'品種 マスタリスト'"},      {14, 2, "'明細印刷ヘッダ マスタリスト'"},
        {15, 5, "'セット品番 マスタリスト'"}, {19, 3, "'グループ名 マスタリスト'"},
    };
    for (const Case& c : cases) {
        auto d = open(c.kind);
        d->show();
        EXPECT_EQ(d->Edit1->maxLength(), c.length) << c.kind;
        EXPECT_EQ(d->Edit2->maxLength(), c.length) << c.kind;
        EXPECT_EQ(ListJobTitle(c.kind), QString::fromUtf8(c.jobTitle));
        const bool paperKind = c.kind == 9 || c.kind == 13;
        EXPECT_EQ(d->GroupBox2->isVisible(), !paperKind) << c.kind;
        EXPECT_EQ(d->RgPaper1->isVisible(), paperKind) << c.kind;
        EXPECT_EQ(d->RgPaper1->isEnabled(), paperKind) << c.kind;
        EXPECT_EQ(d->GroupBox1->title(), c.kind == 11 ? QStringLiteral("範囲指定（品種）") : QStringLiteral("範囲指定"));
    }
    auto d = open(9);
    EXPECT_EQ(d->RbA4->text(), QStringLiteral("A4　　 （よく使う項目だけを印刷します）"));
    EXPECT_EQ(d->RbB4->text(), QStringLiteral("B4横　（全ての項目を印刷します）"));
    EXPECT_TRUE(d->RbA4->isChecked());
    // The printer and its papers, the current paper selected; none when the
    // printer offers no such paper.
    EXPECT_EQ(d->LPrtName->text(), QStringLiteral("PDF"));
    EXPECT_EQ(d->cPName->currentData().toInt(), kPaperA4);
    // A paper number the printer does not list leaves the paper box of a newly opened dialog
    // without a selection.
    ProgramDeviceMode().paperNumber = 9999;
    auto none = open(5);
    EXPECT_EQ(none->cPName->currentIndex(), -1);
}

// Refused ranges show one warning and no preview: a start without an end, or a start above its
// end. An empty start counts from 0; both empty print every row.
TEST_F(ListPrintDialog, RangeRules) {
    addPersons(25);
    struct Case {
        const char *start, *end;
        const char* range;  // empty: refused
    };
    const Case cases[] = {
        {"5", "", ""},
        {"7", "3", ""},
        {"", "20", "[範囲指定：0 ～ 20  件数：20]"},
        {"", "", "[範囲指定：全件  件数：25]"},
        {"3", "7", "[範囲指定：3 ～ 7  件数：5]"},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        auto d = open(5);
        d->Edit1->setText(QString::fromUtf8(c.start));
        d->Edit2->setText(QString::fromUtf8(c.end));
        d->BtnPreClick(true);
        // An empty range text marks a refused case.
        if (!*c.range) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, QStringLiteral("\r\n行範囲指定の誤り"));
            EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);
            EXPECT_EQ(d->previews, 0);
            continue;
        }
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text.toStdString();
        EXPECT_EQ(d->previews, 1) << c.start << "-" << c.end;
    }
    // A range without rows: no preview, no message.
    auto d = open(5);
    d->Edit1->setText("900");
    d->Edit2->setText("950");
    d->BtnPreClick(true);
    EXPECT_EQ(d->previews, 0);
    EXPECT_TRUE(messages.shown.empty());
}

// With empty range boxes HaniSet widens the end to the list's largest code: 9999 for the persons,
// 99999 for the set list.
TEST_F(ListPrintDialog, RangeTextOfTheList) {
    addPersons(25);
    RecordedList list(*dbm, MasterListForm(5, false));
    int start = 0, end = 0;
    list.HaniSet(start, end, 1);
    EXPECT_EQ(end, 9999);
    EXPECT_EQ(list.Label("LPrHani")->Caption(), QStringLiteral("[範囲指定：全件  件数：25]"));
    RecordedList sets(*dbm, MasterListForm(15, false));
    // The set list takes its rows from M9HINSET, so one set row is added before its range is
    // worked out.
    append(dbm->DbHin, "M9HINSET.DB", {{"fCD", 1001}, {"fGyo", 1}, {"fHinCD", 1002}});
    start = 0, end = 0;
    sets.HaniSet(start, end, 1);
    EXPECT_EQ(end, 99999);
}

// Each refused key beeps: "a" and "-" in "1a2-3" give two beeps. A paste with any non-digit is
// dropped whole. The copies box keeps 12 down to 9 and 0 up to 1.
TEST_F(ListPrintDialog, RangeBoxesTakeDigitsOnly) {
    auto d = open(15);
    d->show();
    QTest::keyClicks(d->Edit1, "1a2-3");
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("123"));
    EXPECT_EQ(messages.beeps, 2);
    QTest::keyClick(d->Edit1, Qt::Key_Backspace);
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("4x"));
    d->Edit1->paste();
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("12"));
    QApplication::clipboard()->setText(QStringLiteral("45"));
    d->Edit1->paste();
    EXPECT_EQ(d->Edit1->text(), QStringLiteral("1245"));
    d->Edit3->setValue(12);
    EXPECT_EQ(d->Edit3->value(), 9);
    d->Edit3->setValue(0);
    EXPECT_EQ(d->Edit3->value(), 1);
}

// 250 persons give five pages; the page range asks for pages 2 and 3 only.
TEST_F(ListPrintDialog, PageRangeCopiesAndPrintAgain) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    addPersons(250);  // five pages of one column
    auto d = open(5);
    d->pdfFile = dir.file("range.pdf");
    ProgramPageRange() = {2, 3, 1};
    d->BtnPreClick(false);
    ASSERT_EQ(ListPdfPages(d->pdfFile), 2);
    const QString first = RunPdfTool("pdftotext", {"-f", "1", "-l", "1", d->pdfFile, "-"});
    const QString second = RunPdfTool("pdftotext", {"-f", "2", "-l", "2", d->pdfFile, "-"});
    EXPECT_TRUE(first.contains("P.2")) << first.toStdString();
    EXPECT_FALSE(first.contains("P.1"));
    // The first person's row belongs on page 1, so it must be absent from the first page printed.
    EXPECT_FALSE(first.contains(QStringLiteral("担当1\n")));
    EXPECT_TRUE(second.contains("P.3"));
    // After any run: no page range and one copy.
    EXPECT_EQ(ProgramPageRange().fromPage, 0);
    EXPECT_EQ(ProgramPageRange().toPage, 0);
    EXPECT_EQ(ProgramPageRange().copies, 1);

    // The preview shows every page; its print button prints once more,
    // all pages.
    ProgramPageRange() = {2, 3, 1};
    d->pdfFile = dir.file("again.pdf");
    d->printAgain = true;
    // The preview ignores the page range, which the first run had already cleared. Its reprint
    // asks for a second file and writes all five pages to it.
    d->BtnPreClick(true);
    EXPECT_EQ(d->previews, 1);
    EXPECT_EQ(d->previewPages, 5);
    EXPECT_EQ(d->pdfAsked, 2);
    EXPECT_EQ(ListPdfPages(d->pdfFile), 5);
}

// Each case cancels from inside the progress window during the run and expects no preview, no
// reprint, no message, the print button enabled again and the window gone.
TEST_F(ListPrintDialog, CancelStopsWithoutPreviewOrReprint) {
    addPersons(250);
    struct Case {
        bool preview;
        const char* how;  // a key pressed in the progress window, or its button
        Qt::Key key;
    };
    const Case cases[] = {
        {true, "Enter", Qt::Key_Return},
        {true, "Space", Qt::Key_Space},
        {true, "button", Qt::Key_unknown},
        {false, "Enter on the printer", Qt::Key_Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        messages.shown.clear();
        auto d = open(5);
        d->printAgain = true;
        d->pdfFile = dir.file("cancelled.pdf");
        // The zero timer fires once the run's own event loop turns, while the progress window is
        // up; Key_unknown stands for clicking its button.
        QTimer::singleShot(0, [key = c.key] {
            if (!FrmPMsg2) return;
            if (key == Qt::Key_unknown) FrmPMsg2->Button1->click();
            else QTest::keyClick(FrmPMsg2.data(), key);
        });
        d->BtnPreClick(c.preview);
        EXPECT_EQ(d->previews, 0);
        // A print asks for its file before the cancel; a preview asks for none.
        EXPECT_EQ(d->pdfAsked, c.preview ? 0 : 1);  // nothing printed again
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_TRUE(d->BtnPrt->isEnabled());
        EXPECT_EQ(FrmPMsg2, nullptr);
    }
}

// Choosing B5 in the dialog writes it to the program's device mode, which a later PrinterBox opens
// on. Previewing the B4 customer list leaves the device mode landscape.
TEST_F(ListPrintDialog, PaperStaysThePrintersAndB4LeavesLandscape) {
    addPersons(2);
    auto d = open(5);
    d->cPName->setCurrentIndex(d->cPName->findData(kPaperB5));
    d->cPNameChange();
    EXPECT_EQ(ProgramDeviceMode().paperNumber, kPaperB5);
    // Another print dialog opens on B5.
    PrinterBox box(false);
    box.FillPrinterInfo(ProgramDeviceMode());
    EXPECT_EQ(box.SelectedPaper(), kPaperB5);

    append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 1}, {"fTei1", "甲社"}});
    auto customers = open(9);
    customers->RbB4->setChecked(true);
    customers->BtnPreClick(true);
    EXPECT_EQ(customers->previews, 1);
    EXPECT_TRUE(ProgramDeviceMode().landscape);
}

// The B4 customer list on the built-in PDF printer (no printer installed)
// takes its own paper, B4 landscape, whatever paper the box shows, and
// prints its right-hand columns, date and page number on it.
TEST_F(ListPrintDialog, TheB4ListPrintsOnB4WithoutAPrinter) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 1}, {"fTei1", "甲社"}, {"fYubin", "100-0001"}});
    auto d = open(9);
    // Starting on A4 shows that the B4 page size comes from the list itself, not from the paper
    // box.
    ASSERT_EQ(ProgramDeviceMode().paperNumber, kPaperA4);
    d->RbB4->setChecked(true);
    d->pdfFile = dir.file("b4.pdf");
    d->BtnPreClick(false);
    const QSizeF size = PdfPageSizeMm(d->pdfFile);
    // One millimetre of slack covers the rounding of the page size read from the PDF.
    EXPECT_NEAR(size.width(), 364, 1);  // JIS B4, landscape
    EXPECT_NEAR(size.height(), 257, 1);
    const QString text = RunPdfTool("pdftotext", {d->pdfFile, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("100-0001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("P.1"))) << text.toStdString();
}

// The own company table is tried closed and then open; after the preview it must be left as it was
// before.
TEST_F(ListPrintDialog, OwnCompanyTableReturnsToItsState) {
    append(dbm->DbTbl, "M10SYA.db", {{"fCD", 1}, {"fMei1", "自社"}});
    for (const bool open_ : {false, true}) {
        if (open_) dbm->TblSya.Open();
        else dbm->TblSya.Close();
        auto d = open(17);
        d->BtnPreClick(true);
        EXPECT_EQ(d->previews, 1);
        EXPECT_EQ(dbm->TblSya.Active(), open_);
    }
}

// A file inside a folder that does not exist makes the print fail. The test expects one error, the
// dialog enabled again, the persons table closed as it was before, two copies reset to one and the
// progress window gone.
TEST_F(ListPrintDialog, PrinterFailureShowsAnErrorAndTheDialogComesBack) {
    addPersons(3);
    dbm->TblTnt.Close();
    auto d = open(5);
    d->pdfFile = dir.file("missing/folder/out.pdf");
    ProgramPageRange() = {1, 1, 2};
    d->BtnPreClick(false);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Error);
    EXPECT_TRUE(d->BtnPrt->isEnabled());
    EXPECT_TRUE(d->Edit1->isEnabled());
    EXPECT_FALSE(dbm->TblTnt.Active());
    EXPECT_EQ(ProgramPageRange().copies, 1);
    EXPECT_EQ(FrmPMsg2, nullptr);
}

}  // namespace
