// The estimate file list window: listing by mode, sorting by titles and the
// sort box, paging, marks, opening, deleting, searches, its settings files
// and the CSV output's dialog.
#include "estimatefile/estimate_file_builder.h"
#include "estimatefile/filelist/list_filter.h"
#include "estimatefile/filelist/list_print_port.h"
#include "lists/estimate_list_model.h"
#include "lists/estimate_list_window.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace nm {
namespace {

using namespace filelist;

// Builds the window with injected services that record what the window asks for. The settings
// folder receives pathlog.dat and M8HYO.dat, and name look-ups find nothing. askText logs its
// caption and returns `answer`, and askCsvFile returns `csvFile`. deleteFile logs the path but
// removes the file only while deleteWorks is set, and the filter editor always reports no change.
class EstimateListWindow : public ::testing::Test {
protected:
    EstimateListServices services() {
        EstimateListServices s;
        s.settingsFolder = settings.path();
        s.datDir = "/dat/";
        s.names.customer = s.names.person = s.names.company = [](int) { return std::optional<QString>(); };
        s.askText = [this](QWidget*, const QString& caption, const QString&, const QString&) {
            asked << caption;
            return answer;
        };
        s.askCsvFile = [this](QWidget*) { return csvFile; };
        s.deleteFile = [this](const QString& path) {
            deleted << path;
            return deleteWorks && QFile::remove(path);
        };
        s.editFilter = [](TFrmHyo4&) { return false; };
        return s;
    }
    // The root path gets a trailing slash before DisplayNMFiles2 lists the folder. A maxCnt of 0
    // is what the unpaged tests pass.
    std::unique_ptr<TFrmHyo4> open(bool backup = false, int maxCnt = 0) {
        auto w = std::make_unique<TFrmHyo4>(services());
        w->BackUpFlg = backup;
        w->maxCnt = maxCnt;
        w->RootPath = folder.path() + "/";
        w->DisplayNMFiles2();
        return w;
    }
    // Writes a readable estimate whose construction name and customer name are stored in CP932.
    // The builder gets the name's last four characters, ".nm8" for "a.nm8".
    void estimate(const QString& name, const char* kMei = "k", const char* tei1 = "t") {
        test::SampleEstimate s;
        s.kMei = cp932::encode(QString::fromUtf8(kMei));
        s.tei1 = cp932::encode(QString::fromUtf8(tei1));
        folder.write(name, test::sampleEstimateFile(name.right(4), s));
    }
    // Cell c of each model row in display order; the single empty row shown for an empty list is
    // not among rows().
    static QStringList column(const TFrmHyo4& w, int c) {
        QStringList s;
        for (const auto& r : w.model().rows()) s << r.cells[c];
        return s;
    }
    static QPushButton* button(TFrmHyo4& w, const char* name) { return w.findChild<QPushButton*>(name); }

    test::ScratchDir folder, settings;
    test::MessageRecorder recorder;
    QStringList asked, deleted;
    // An empty answer makes askText act as Cancel, as the last search call shows.
    std::optional<QString> answer;
    QString csvFile;
    bool deleteWorks = true;
};

TEST_F(EstimateListWindow, BrowseAndBackupModesListTheirOwnFiles) {
    estimate("a.nm8");
    estimate("~=a.nm8");
    estimate("B.NM8");
    folder.write("c.nm8", "damaged");
    folder.write("notes.txt", "x");
    auto browse = open();
    EXPECT_EQ(column(*browse, kColFile), QStringList({"a.nm8", "B.NM8", "c.nm8"}));
    EXPECT_EQ(column(*browse, kColDamaged), QStringList({"", "", "1"}));
    EXPECT_EQ(browse->statusText(1), "全ファイル数＝5 : 対象ファイル数＝3");
    EXPECT_EQ(browse->statusText(0), "全て表示");
    auto backup = open(true);
    EXPECT_EQ(column(*backup, kColFile), QStringList({"~=a.nm8"}));
    backup->setCurrentRow(0);
    EXPECT_EQ(backup->filesToOpen(), QStringList({folder.path() + "/~=a.nm8"}));

    // With nothing listed the model still shows one empty row and Open is disabled. Calling it
    // anyway only beeps, with no message and no accept.
    test::ScratchDir empty;
    auto none = std::make_unique<TFrmHyo4>(services());
    none->RootPath = empty.path();
    none->DisplayNMFiles2();
    EXPECT_EQ(none->model().rowCount(), 1) << "one empty row";
    EXPECT_FALSE(button(*none, "btnOpen")->isEnabled());
    none->btnOpenClick();
    EXPECT_EQ(recorder.beeps, 1);
    EXPECT_TRUE(recorder.shown.empty());
    EXPECT_EQ(none->result(), 0);

    // A folder that cannot be opened shows a message and leaves an empty list with both counts at
    // 0.
    none->changeFolder(empty.path() + "/missing");
    EXPECT_EQ(recorder.texts().last(), "\nフォルダ " + empty.path() + "/missing を開けません。");
    EXPECT_EQ(none->model().rowCount(), 1);
    EXPECT_EQ(none->statusText(1), "全ファイル数＝0 : 対象ファイル数＝0");
}

// Sorting by title ignores case ("a","b","C"), and the sort box follows at column minus one.
// Repeated clicks on one title alternate ascending and descending, starting ascending. After the
// fourth click left it descending, a click on another title still starts ascending.
TEST_F(EstimateListWindow, TitlesAndSortBox) {
    estimate("1.nm8", "b");
    estimate("2.nm8", "C");
    estimate("3.nm8", "a");
    auto w = open();
    auto* sortBox = w->findChild<QComboBox*>("cbSort");
    w->titleClicked(kColKMei);
    EXPECT_EQ(column(*w, kColKMei), QStringList({"a", "b", "C"}));
    EXPECT_EQ(sortBox->currentIndex(), kColKMei - 1);
    w->titleClicked(kColKMei);
    EXPECT_EQ(column(*w, kColKMei), QStringList({"C", "b", "a"}));
    w->titleClicked(kColKMei);
    EXPECT_EQ(column(*w, kColKMei), QStringList({"a", "b", "C"}));
    w->titleClicked(kColKMei);
    w->titleClicked(kColFile);
    EXPECT_EQ(column(*w, kColFile), QStringList({"1.nm8", "2.nm8", "3.nm8"})) << "another title starts ascending";
    sortBox->setCurrentIndex(kColKMei - 1);
    // Choosing in the sort box sorts that column ascending.
    emit sortBox->activated(kColKMei - 1);
    EXPECT_EQ(column(*w, kColKMei), QStringList({"a", "b", "C"}));
}

// 25 files at 10 per read make pages of 10, 10 and 5. btnPlay moves forward and btnEnd back, each
// disabled at its end.
TEST_F(EstimateListWindow, PagesMoveWithTheButtons) {
    for (int i = 0; i < 25; ++i) estimate(QStringLiteral("f%1.nm8").arg(i, 2, 10, QLatin1Char('0')));
    auto w = open(false, 10);
    auto* next = button(*w, "btnPlay");
    auto* prev = button(*w, "btnEnd");
    EXPECT_EQ(w->model().rows().size(), 10u);
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_TRUE(w->statusText(0).endsWith("　１回の読込件数最大10件（次のファイル…次へ、前のファイル…前へ）"));
    next->click();
    EXPECT_EQ(column(*w, kColFile).first(), "f10.nm8");
    EXPECT_TRUE(prev->isEnabled());
    next->click();
    EXPECT_EQ(w->model().rows().size(), 5u);
    EXPECT_FALSE(next->isEnabled());
    prev->click();
    EXPECT_EQ(column(*w, kColFile).first(), "f10.nm8");
}

// A plain click on the number column marks one row, Shift extends from it (rows 1 to 3), and Ctrl
// adds row 0. A plain click elsewhere in the row clears every mark, after which the current row
// alone is opened.
TEST_F(EstimateListWindow, MarksChooseTheFilesToOpen) {
    for (const char* n : {"a.nm8", "b.nm8", "c.nm8", "d.nm8", "e.nm8"}) estimate(n);
    auto w = open();
    w->pressCell(1, kColNo, Qt::NoModifier);
    w->pressCell(3, kColNo, Qt::ShiftModifier);
    w->pressCell(0, kColNo, Qt::ControlModifier);
    const QString p = folder.path() + "/";
    EXPECT_EQ(w->filesToOpen(), QStringList({p + "a.nm8", p + "b.nm8", p + "c.nm8", p + "d.nm8"}));
    w->pressCell(4, kColNo, Qt::NoModifier);
    EXPECT_EQ(w->filesToOpen(), QStringList({p + "e.nm8"}));
    w->pressCell(2, kColKMei, Qt::NoModifier);
    EXPECT_FALSE(w->model().anyMarked());
    w->setCurrentRow(2);
    EXPECT_EQ(w->filesToOpen(), QStringList({p + "c.nm8"}));
    // Row 0 after this click holds e.nm8, and its mark stays on e.nm8 when the second click
    // reorders the rows.
    w->titleClicked(kColFile);
    w->pressCell(0, kColNo, Qt::NoModifier);
    w->titleClicked(kColFile);
    EXPECT_EQ(w->filesToOpen(), QStringList({p + "e.nm8"})) << "the mark stays with its row";
}

// An unmarked damaged current row is refused with a warning, while the same row marked is
// accepted. Accepting records the folder in pathlog.dat ahead of the data folder, whose trailing
// slash is dropped, and a second open with the same folder adds no copy.
TEST_F(EstimateListWindow, OpeningRecordsTheFolderAndWarnsOfDamage) {
    estimate("a.nm8");
    folder.write("b.nm8", "x");
    auto w = open();
    w->setCurrentRow(1);
    w->btnOpenClick();
    EXPECT_EQ(recorder.texts(), QStringList({"この見積書は破損している可能性があります。"}));
    EXPECT_EQ(w->result(), 0);
    w->pressCell(1, kColNo, Qt::NoModifier);
    w->btnOpenClick();
    EXPECT_EQ(w->result(), QDialog::Accepted) << "a marked damaged row goes to the reader";
    EXPECT_EQ(readPathLog(settings.file("pathlog.dat")), QStringList({folder.path(), "/dat"}));
    auto again = open();
    again->btnOpenClick();
    EXPECT_EQ(readPathLog(settings.file("pathlog.dat")), QStringList({folder.path(), "/dat"})) << "no duplicate";
}

// Answering No calls no deletion. A deletion that fails is still logged but keeps the row, so
// a.nm8 appears twice in the log. Once both files are gone the list shows its one empty row and a
// total of 0.
TEST_F(EstimateListWindow, DeleteAsksAndRemovesTheRow) {
    estimate("a.nm8");
    estimate("b.nm8");
    auto w = open();
    w->setCurrentRow(0);
    recorder.answers = {MsgResult::No};
    w->BtnDeleteClick();
    EXPECT_EQ(recorder.texts(), QStringList({"\r\nファイル 'a.nm8' を削除しますか？"}));
    EXPECT_TRUE(deleted.isEmpty());
    deleteWorks = false;
    w->BtnDeleteClick();
    EXPECT_EQ(w->model().rows().size(), 2u) << "a failed deletion changes nothing";
    deleteWorks = true;
    w->BtnDeleteClick();
    w->BtnDeleteClick();
    EXPECT_EQ(deleted, QStringList({folder.file("a.nm8"), folder.file("a.nm8"), folder.file("b.nm8")}));
    EXPECT_TRUE(w->model().rows().empty());
    EXPECT_EQ(w->model().rowCount(), 1);
    EXPECT_EQ(w->allFileCnt, 0);
}

// The construction-name search matches "office" against "Office Tower" regardless of case and
// shows the term and the hit count. The customer-name search then filters the remaining row and
// clears the name term. A cancelled prompt leaves the last term in place.
TEST_F(EstimateListWindow, SearchesKeepMatchingRows) {
    estimate("a.nm8", "Office Tower", "東京");
    estimate("b.nm8", "house", "大阪");
    auto w = open();
    answer = QString("office");
    w->search(false);
    EXPECT_EQ(column(*w, kColFile), QStringList({"a.nm8"}));
    EXPECT_EQ(w->statusText(0), "（工事名：office）");
    EXPECT_EQ(w->statusText(1), "全ファイル数＝2 : 対象ファイル数＝2 : 検索結果＝1");
    answer = QString("大阪");
    w->search(true);
    EXPECT_TRUE(w->model().rows().empty()) << "nothing left: one empty row";
    EXPECT_TRUE(w->gKMei.isEmpty());
    EXPECT_EQ(asked, QStringList({"工事名検索", "提出先名検索"}));
    answer.reset();
    w->search(false);
    EXPECT_EQ(w->gTMei, "大阪") << "Cancel changes nothing";
}

// Two clicks leave the construction name sorted descending, and reject writes that, the widths and
// the filter. Section 2's width is stored at widths[1]; widths[0] keeps 180. The window then built
// from the same folder reads them back, with SelectFlg on for the saved person code.
TEST_F(EstimateListWindow, SettingsAreWrittenOnCloseAndReadBack) {
    estimate("a.nm8");
    {
        auto w = open();
        w->titleClicked(kColKMei);
        w->titleClicked(kColKMei);
        w->grid()->horizontalHeader()->resizeSection(2, 123);
        w->filter.gTanCD = 7;
        w->filter.gExtStr = kCurrentExtension;
        w->reject();
    }
    const auto s = readListSettings(settings.file("M8HYO.dat"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->sortColumn, kColKMei);
    EXPECT_TRUE(s->descending);
    EXPECT_EQ(s->widths[1], 123);
    EXPECT_EQ(s->widths[0], 180);
    TFrmHyo4 again(services());
    EXPECT_EQ(again.lastSortColumn, kColKMei);
    EXPECT_TRUE(again.descending);
    EXPECT_EQ(again.findChild<QComboBox*>("cbSort")->currentIndex(), kColKMei - 1);
    EXPECT_EQ(again.grid()->horizontalHeader()->sectionSize(2), 123);
    EXPECT_EQ(again.filter.gTanCD, 7);
    EXPECT_TRUE(again.SelectFlg);
    EXPECT_EQ(again.findChild<QComboBox*>("eFldName")->itemText(0), "/dat") << "no folder history yet";

    // A 20-byte file of that content is not read as settings, so the window starts with no sort,
    // no filter and all extensions.
    settings.write("M8HYO.dat", QByteArray(20, '\1'));
    TFrmHyo4 defaults(services());
    EXPECT_EQ(defaults.lastSortColumn, kNoSortColumn);
    EXPECT_FALSE(defaults.SelectFlg);
    EXPECT_EQ(defaults.filter.gExtStr, kAllExtensions);
}

// With SelectFlg on, the damaged b.nm8 is left out. Clear lists it again and turns the flag off.
TEST_F(EstimateListWindow, FilterHidesDamagedFiles) {
    estimate("a.nm8");
    folder.write("b.nm8", "x");
    auto w = open();
    w->SelectFlg = true;
    w->DisplayNMFiles2();
    EXPECT_EQ(column(*w, kColFile), QStringList({"a.nm8"}));
    w->btnClearClick();
    EXPECT_EQ(column(*w, kColFile), QStringList({"a.nm8", "b.nm8"}));
    EXPECT_FALSE(w->SelectFlg);
}

// An empty file name from the CSV prompt writes nothing and shows nothing. A chosen file gets a
// header line and one line per row, each ended by CRLF, then the finish message.
TEST_F(EstimateListWindow, CsvOutputEndsWithItsMessageOrNotAtAll) {
    estimate("a.nm8");
    auto w = open();
    w->BtExpCsvClick();
    EXPECT_TRUE(recorder.shown.empty()) << "Cancel writes nothing";
    csvFile = settings.file("list.csv");
    w->BtExpCsvClick();
    EXPECT_EQ(recorder.texts(), QStringList({"処理終了"}));
    EXPECT_TRUE(settings.read("list.csv").startsWith("No.,"));
    EXPECT_EQ(settings.read("list.csv").count("\r\n"), 2);
}

}  // namespace
}  // namespace nm

namespace nm {
namespace {

// The print button hands the print its rows, folders and filter, and stays
// disabled while no print is registered or nothing is listed.
TEST_F(EstimateListWindow, PrintHandsOverTheRows) {
    estimate("a.nm8");
    estimate("b.nm8");
    {
        // No printer is registered yet, so the print button starts disabled.
        auto unwired = open();
        EXPECT_FALSE(button(*unwired, "btnPrt")->isEnabled());
    }
    std::vector<FileListPrintRequest> printed;
    // The registered printer copies each request it is handed, to be checked once the button is
    // clicked.
    SetFileListPrinter([&](QWidget*, const FileListPrintRequest& r) { printed.push_back(r); });
    auto w = open();
    w->filter.gJyuKu = 2;
    ASSERT_TRUE(button(*w, "btnPrt")->isEnabled());
    button(*w, "btnPrt")->click();
    ASSERT_EQ(printed.size(), 1u);
    QStringList files;
    for (const FileListRow& r : printed[0].rows) files << r.cells[kColFile];
    EXPECT_EQ(files, QStringList({"a.nm8", "b.nm8"}));
    EXPECT_EQ(printed[0].rootPath, folder.path());
    EXPECT_EQ(printed[0].filter.gJyuKu, 2);
    // The request carries the window's name look-ups as well as its rows, root path and filter.
    EXPECT_TRUE(bool(printed[0].names.customer));

    // A printer is registered here, yet a listing with no rows still disables the button.
    test::ScratchDir empty;
    auto none = std::make_unique<TFrmHyo4>(services());
    none->RootPath = empty.path();
    none->DisplayNMFiles2();
    EXPECT_FALSE(button(*none, "btnPrt")->isEnabled());
    // Clearing the printer returns later tests to the unwired state the first check expects.
    SetFileListPrinter({});
}

}  // namespace
}  // namespace nm
