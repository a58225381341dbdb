// TFrmHyo4: scanning and paging, sorting, marks, opening, deleting,
// searches, the filter and the CSV output.
#include "controls/control_errors.h"
#include "estimatefile/filelist/list_csv.h"
#include "estimatefile/filelist/list_print_port.h"
#include "lists/estimate_list_model.h"
#include "lists/estimate_list_window.h"
#include "platform/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace nm {

using namespace filelist;

namespace {

// Hourglass cursor for the scope.
class WaitCursor {
public:
    // Qt stacks override cursors. Pairing each set with a restore in the destructor undoes the
    // cursor on every exit, including an exception leaving RunReported's lambda.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Marks a scan in progress for the scope.
class ScanGuard {
public:
    // The destructor writes false rather than the old value. Callers therefore return before
    // creating a guard while a scan is already marked.
    explicit ScanGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScanGuard() { flag_ = false; }

private:
    bool& flag_;
};

// One character is always kept, so "/" stays "/", while "C:\Est\\" becomes "C:\Est".
QString withoutTrailingDelimiter(QString path) {
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))) path.chop(1);
    return path;
}

}  // namespace

// Unless BackUpFlg is set, the marked rows that have a file are taken. With none of those, only
// the current row is used. An empty list results when the current row is past the rows or has no
// file.
QStringList TFrmHyo4::filesToOpen() const {
    QStringList files;
    if (!BackUpFlg)
        for (const FileListRow& r : model_->rows())
            if (r.marked && r.hasFile()) files << r.path();
    if (files.isEmpty()) {
        const int row = currentRow();
        if (row < static_cast<int>(model_->rows().size()) && model_->rows()[static_cast<size_t>(row)].hasFile())
            files << model_->rows()[static_cast<size_t>(row)].path();
    }
    return files;
}

// Excluding user input in processEvents lets the table repaint about every 100 ms without a click
// starting another action mid-scan.
void TFrmHyo4::listPage(bool next) {
    // Rows appear while the headers are read, a batch at a time.
    std::vector<FileListRow> batch;
    QElapsedTimer clock;
    clock.start();
    auto sink = [&](FileListRow&& row) {
        batch.push_back(std::move(row));
        // allFileCnt counts every row handed to the sink, across all flushes.
        ++allFileCnt;
        if (clock.elapsed() >= 100) {
            model_->append(batch);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            clock.restart();
        }
    };
    const RowRules rules = rowRules();
    // maxCnt is passed to the pager before each scan, so a changed value applies from the next
    // page on.
    pager_.setMaxCnt(maxCnt);
    next ? pager_.scanNext(rules, sink) : pager_.scanPrev(rules, sink);
    model_->append(batch);
}

void TFrmHyo4::DisplayNMFiles2() {
    // The scan lets pending events run; none of them may start another.
    if (scanning_) return;
    ScanGuard guard(scanning_);
    RunReported([this] {
        WaitCursor wait;
        allFileCnt = 0;
        // The trimmed path is written back to RootPath and to the folder box, so both show the
        // same form.
        RootPath = withoutTrailingDelimiter(RootPath);
        eFldName->setEditText(RootPath);
        model_->setRows({});
        anchor_ = -1;
        panels_[0]->setText(QStringLiteral("ファイル検索スタート"));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        pager_.setFiles({});
        pager_.setFiles(listFolderFiles(RootPath, CbSubFld->isChecked()));
        panels_[0]->setText(QStringLiteral("表示準備中"));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        listPage(true);
        if (model_->rows().size() >= 2) {
            // The sort reverses only when the descending state applies to
            // the sort box's column.
            SortByColumn(cbSort->currentIndex() + 1);
        }
        setCurrentRow(0);
    });
    UpdateButtons();
    ShowFilterStatus();
}

void TFrmHyo4::pageClicked(bool next) {
    if (scanning_) return;
    ScanGuard guard(scanning_);
    RunReported([this, next] {
        WaitCursor wait;
        allFileCnt = 0;
        model_->setRows({});
        anchor_ = -1;
        listPage(next);
        // Resetting lastSortColumn makes the following SortByColumn always sort ascending.
        // DisplayNMFiles2 keeps it instead, so a repeated column there can stay descending.
        lastSortColumn = kNoSortColumn;
        if (model_->rows().size() >= 2) SortByColumn(cbSort->currentIndex() + 1);
        setCurrentRow(0);
    });
    UpdateButtons();
    ShowFilterStatus();
}

// Out-of-range columns are ignored. descending only applies when the column equals the previous
// sort column; for example, with lastSortColumn 3 and descending true, column 3 sorts descending
// and column 4 ascending.
void TFrmHyo4::SortByColumn(int column) {
    if (column < 0 || column >= kColumnCount) return;
    model_->sort(column, column == lastSortColumn && descending);
    lastSortColumn = column;
}

void TFrmHyo4::titleClicked(int column) {
    // Clicking the same header toggles the direction, and a new column starts ascending. The sort
    // box follows only columns 1 to 15, because its index is the column minus one.
    descending = column == lastSortColumn ? !descending : false;
    SortByColumn(column);
    if (column >= 1 && column <= 15) cbSort->setCurrentIndex(column - 1);
}

// On the number column of a data row, Shift with an anchor marks the range from the anchor.
// Otherwise one row is marked, and Ctrl turns the third argument false. Any other cell clears all
// marks and the anchor.
void TFrmHyo4::pressCell(int row, int column, Qt::KeyboardModifiers modifiers) {
    const bool dataRow = row >= 0 && row < static_cast<int>(model_->rows().size());
    if (column == kColNo && dataRow) {
        if ((modifiers & Qt::ShiftModifier) && anchor_ >= 0)
            model_->setMarks(anchor_, row, false);
        else
            model_->setMarks(row, row, !(modifiers & Qt::ControlModifier));
        anchor_ = row;
        setCurrentRow(row);
    } else {
        model_->clearMarks();
        anchor_ = -1;
    }
}

void TFrmHyo4::btnOpenClick() {
    const int row = currentRow();
    const auto& rows = model_->rows();
    // A current row past the list, or one without a file, only beeps.
    if (row >= static_cast<int>(rows.size()) || !rows[static_cast<size_t>(row)].hasFile()) {
        messages().beep();
        return;
    }
    // The damage warning blocks only when nothing is marked. With marks present the dialog still
    // closes, and filesToOpen then returns the marked rows.
    if (rows[static_cast<size_t>(row)].damaged() && !model_->anyMarked()) {
        showWarning(QStringLiteral("この見積書は破損している可能性があります。"));
        return;
    }
    const QString folder = eFldName->currentText();
    // pathlog.dat is written only when a settings folder is known and the typed folder is not
    // already in the box's history, compared without regard to case.
    if (!folder.isEmpty()) {
        QStringList history;
        bool known = false;
        for (int i = 0; i < eFldName->count(); ++i) {
            history << eFldName->itemText(i);
            known = known || eFldName->itemText(i).compare(folder, Qt::CaseInsensitive) == 0;
        }
        const QString log = services_.settingsFolder.isEmpty() ? QString()
                                                               : QDir(services_.settingsFolder).filePath(QStringLiteral("pathlog.dat"));
        if (!known && !log.isEmpty()) writePathLog(log, folder, history);
    }
    accept();
}

void TFrmHyo4::BtnDeleteClick() {
    const auto& rows = model_->rows();
    // Nothing happens if the list is empty or its first row has no file.
    if (rows.empty() || !rows.front().hasFile()) return;
    const int row = currentRow();
    if (row >= static_cast<int>(rows.size())) return;
    const FileListRow& r = rows[static_cast<size_t>(row)];
    messages().beep();
    const MsgResult answer = showMessage(
        QStringLiteral("\r\nファイル '") + r.cells[kColFile] + QStringLiteral("'") + QStringLiteral(" を削除しますか？"),
        MsgIcon::Question, MsgButtons::YesNo);
    if (answer != MsgResult::Yes) return;
    // When deleteFile fails, the row stays. On success the row goes and the count drops, but never
    // below zero.
    if (!services_.deleteFile(r.path())) return;
    model_->removeRow(row);
    allFileCnt = std::max(0, allFileCnt - 1);
}

void TFrmHyo4::btnKenClick() {
    // A false return from editFilter leaves everything unchanged. Otherwise both name searches are
    // cleared, because the rescan replaces the list they had narrowed.
    if (!services_.editFilter(*this)) return;
    SelectFlg = true;
    gKMei.clear();
    gTMei.clear();
    ShowFilterStatus();
    DisplayNMFiles2();
}

void TFrmHyo4::btnClearClick() {
    // The filter goes back to its defaults, with the extension set built with both flags true.
    filter = FileListFilter{};
    filter.gExtStr = FileListFilter::extensions(true, true);
    SelectFlg = false;
    gKMei.clear();
    gTMei.clear();
    ShowFilterStatus();
    DisplayNMFiles2();
}

void TFrmHyo4::search(bool byCustomer) {
    const QString caption = byCustomer ? QStringLiteral("提出先名検索") : QStringLiteral("工事名検索");
    const QString prompt = byCustomer ? QStringLiteral("提出先名上、下に含まれる文字を入力して下さい。")
                                      : QStringLiteral("工事名に含まれる文字を入力して下さい。");
    // The dialog offers the previous text of the same search. Cancel or empty input leaves the
    // list untouched. The search narrows the rows already shown without rescanning, and clears the
    // other search's text so only one stays recorded.
    const std::optional<QString> text = services_.askText(this, caption, prompt, byCustomer ? gTMei : gKMei);
    if (!text || text->isEmpty()) return;
    SelectFlg = true;
    (byCustomer ? gTMei : gKMei) = *text;
    (byCustomer ? gKMei : gTMei).clear();
    std::vector<FileListRow> kept = searchRows(model_->rows(), *text, byCustomer);
    allFileCnt = static_cast<int>(kept.size());
    model_->setRows(std::move(kept));
    anchor_ = -1;
    setCurrentRow(0);
    ShowFilterStatus();
}

void TFrmHyo4::btnPrtClick() {
    const FileListPrinter& print = fileListPrinter();
    // When no printer is registered, the button does nothing.
    if (!print) return;
    print(this, {model_->rows(), RootPath, eFldName->currentText(), filter, services_.names});
}

void TFrmHyo4::BtExpCsvClick() {
    const QString file = services_.askCsvFile(this);
    if (file.isEmpty()) return;
    // Only the rows currently shown are written. The completion message appears only when the
    // write returned normally.
    if (RunReported([&] { writeFileListCsv(file, model_->shownRows()); }))
        showMessage(QStringLiteral("処理終了"), MsgIcon::Information);
}

void TFrmHyo4::changeFolder(const QString& folder) {
    // A '/' is appended only when missing, so "C:/A" and "C:/A/" count as the same folder and
    // cause no rescan.
    auto withDelimiter = [](QString p) { return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/'); };
    if (withDelimiter(folder) == withDelimiter(RootPath)) return;
    RootPath = folder;
    gKMei.clear();
    ShowFilterStatus();
    DisplayNMFiles2();
}

void TFrmHyo4::btnFolderClick() {
    const QString chosen =
        services_.chooseFolder(this, QStringLiteral("見積書の保管フォルダを選択して下さい。"), eFldName->currentText());
    // Cancelling keeps the current list. A chosen folder rescans but, unlike changeFolder, keeps
    // gKMei.
    if (chosen.isEmpty()) return;
    RootPath = chosen;
    DisplayNMFiles2();
}

// Toggling subfolders changes the set of files, so the list is rescanned and the construction-name
// search is dropped.
void TFrmHyo4::CbSubFldClick() {
    gKMei.clear();
    ShowFilterStatus();
    DisplayNMFiles2();
}

}  // namespace nm
