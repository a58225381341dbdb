// TFrmExp; see estimate_export_dialog.h.
#include "exchange/estimate_export_dialog.h"

#include "app/calc/item_tree.h"
#include "app/exchange/export_catalogues.h"
#include "app/exchange/export_file.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "exchange/mail_choice_dialog.h"
#include "platform/cp932.h"
#include "platform/mail.h"
#include "platform/messages.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nm {

namespace {

// Each label's index is the button id in rKind. That same index is the kind given to
// exportExtension, the value cast to ExportKind, and, plus one, the filter index.
const char* const kKinds[] = {"ﾃｷｽﾄ（ﾀﾌﾞ区切り) .txt", "CSV（ｶﾝﾏ区切り) .csv", "Webﾍﾟｰｼﾞ .htm", "ｴｸｾﾙﾌｧｲﾙ .xlsx"};

// The filters follow the order of kKinds, so kind k selects filter k+1. The last filter, "all
// files", matches no kind.
QString exportFilter() {
    return QStringLiteral("ﾃｷｽﾄ (ﾀﾌﾞ区切り) (*.txt);;CSV (ｶﾝﾏ区切り) (*.csv);;webﾍﾟｰｼﾞ (*.htm);;"
                          "ｴｸｾﾙﾌｧｲﾙ (*.xlsx);;全てのﾌｧｲﾙ (*.*)");
}

// filterIndex counts from 1. For example, kind 2 is passed as 3 and selects the htm filter. An
// index outside 1 to the number of filters leaves the dialog's default filter.
QString askFileWithDialog(QWidget* owner, const QString& filter, int filterIndex) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The question is asked about the name written, extension included.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = filter.split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// Any answer other than Yes keeps the existing file, and askOutputFile then returns an empty path.
bool askOverwriteWithBox(const QString& path) {
    return showMessage(path + QStringLiteral(" は既に存在します。\r\n上書きしますか?"), MsgIcon::Warning,
                       MsgButtons::YesNo) == MsgResult::Yes;
}

// Every grid is read-only with one-row selection, and the field name sits in hidden column 1. Only
// the grids of chosen fields show their vertical header, which is movable for dragging. The grids
// of available fields hide it.
QTableWidget* makeGrid(QWidget* parent, const char* name, bool chosen) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({QStringLiteral("項目名"), QString()});
    grid->setColumnHidden(1, true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    if (chosen) {
        // The order number stands in the row heading, by which rows are dragged.
        grid->verticalHeader()->setFixedWidth(40);
        grid->verticalHeader()->setSectionsMovable(true);
    } else {
        grid->verticalHeader()->hide();
    }
    return grid;
}

// All rows are replaced. Column 0 gets the label and the hidden column 1 the field name, and the
// grid takes ownership of the new items.
void fillRows(QTableWidget* grid, const std::vector<FieldRow>& rows) {
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(rows[size_t(r)].label));
        grid->setItem(r, 1, new QTableWidgetItem(rows[size_t(r)].field));
    }
}

}  // namespace

// A kind outside 0 to 3 falls back to ".txt". For example, 4 or -1 both give ".txt".
QString exportExtension(int kind) {
    static const char* const ext[] = {".txt", ".csv", ".htm", ".xlsx"};
    return QString::fromLatin1(ext[kind >= 0 && kind < 4 ? kind : 0]);
}

// The suffix is whatever follows the last dot. "est" with kind 1 becomes "est.csv", and "est.xls"
// with kind 3 becomes "est.xlsx". "est.doc" and "est.xls" with kind 0 stay as they are. "R8.12 改修"
// has the suffix "12 改修", so it is returned unchanged.
QString withExportExtension(const QString& path, int kind) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) return path + exportExtension(kind);
    // The workbook is always written as .xlsx, which a ".xls" name would belie.
    if (kind == 3 && suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return path.left(path.size() - suffix.size()) + QStringLiteral("xlsx");
    return path;
}

// This constructor first delegates to the services-only one, which builds the widgets. It then
// stores the source and its settings path. The chosen grids show the first choice, and
// InOutStrGrd(1) then replaces it with the saved settings, unless OwnerSW is 1.
TFrmExp::TFrmExp(EstimateExportSource source, ExportDialogServices services, QWidget* parent)
    : TFrmExp(std::move(services), parent) {
    source_ = std::move(source);
    myIniFileName = source_.settingsPath;
    // The catalogues and the first choice: the window's grid columns, every
    // header field.
    setCatalogues(source_.detailCatalogue, headerCatalogue());
    detail_.assign(source_.firstDetailChoice);
    header_.assign(headerCatalogue());
    fillChosen(ExpGrd1, detail_);
    fillChosen(ExpGrd2, header_);
    InOutStrGrd(1);
}

// Builds every widget while detail_ and header_ are still empty. Any service left unset is filled
// in by withDefaultServices.
TFrmExp::TFrmExp(ExportDialogServices services, QWidget* parent)
    : QDialog(parent), services_(withDefaultServices(std::move(services))) {
    setObjectName(QStringLiteral("FrmExp"));
    setWindowTitle(QStringLiteral("見積書ﾃｷｽﾄ出力設定"));

    auto* top = new QHBoxLayout;
    auto* kindBox = new QGroupBox(QStringLiteral("出力ﾌｧｲﾙの種類"), this);
    kindBox->setObjectName(QStringLiteral("rKind"));
    auto* kindLayout = new QVBoxLayout(kindBox);
    rKind = new QButtonGroup(this);
    for (int k = 0; k < 4; ++k) {
        auto* b = new QRadioButton(QString::fromUtf8(kKinds[k]), kindBox);
        rKind->addButton(b, k);
        kindLayout->addWidget(b);
    }
    rKind->button(0)->setChecked(true);
    top->addWidget(kindBox);
    auto* coverBox = new QGroupBox(QStringLiteral("表紙（件名項目）"), this);
    auto* coverLayout = new QVBoxLayout(coverBox);
    CbHyousi = new QCheckBox(QStringLiteral("出力する"), coverBox);
    CbHyousi->setObjectName(QStringLiteral("CbHyousi"));
    CbHyousi->setChecked(true);
    coverLayout->addWidget(CbHyousi);
    coverLayout->addStretch();
    top->addWidget(coverBox);

    PgCtrl1 = new QTabWidget(this);
    PgCtrl1->setObjectName(QStringLiteral("PgCtrl1"));
    // Builds one tab: a grid of available fields and a grid of chosen fields. Double-clicking a
    // row adds or removes it. BtnAddClick and BtnDelClick pick their grids from the current tab,
    // which is the tab just clicked. The header tab is added first (index 0) and the detail tab
    // second (index 1), matching detailTab().
    auto page = [&](const char* name, const QString& title, QTableWidget*& in, const char* inName,
                    QTableWidget*& exp, const char* expName) {
        auto* w = new QWidget(PgCtrl1);
        w->setObjectName(QString::fromLatin1(name));
        auto* l = new QHBoxLayout(w);
        auto* inBox = new QVBoxLayout;
        inBox->addWidget(new QLabel(title, w));
        in = makeGrid(w, inName, false);
        inBox->addWidget(in);
        auto* expBox = new QVBoxLayout;
        expBox->addWidget(new QLabel(QStringLiteral("出力ﾌｧｲﾙの項目"), w));
        exp = makeGrid(w, expName, true);
        expBox->addWidget(exp);
        l->addLayout(inBox);
        l->addLayout(expBox);
        connect(in, &QTableWidget::cellDoubleClicked, this, [this] { BtnAddClick(); });
        connect(exp, &QTableWidget::cellDoubleClicked, this, [this] { BtnDelClick(); });
        QTableWidget* grid = exp;
        // Signals are blocked while the drag is reversed, so moveSection does not call this
        // handler again. The handler then moves the row in the model instead.
        connect(exp->verticalHeader(), &QHeaderView::sectionMoved, this,
                [this, grid](int, int oldVisual, int newVisual) {
                    // The model takes the move; the grid is drawn again in order.
                    QHeaderView* h = grid->verticalHeader();
                    const bool blocked = h->blockSignals(true);
                    h->moveSection(newVisual, oldVisual);
                    h->blockSignals(blocked);
                    moveChosenRow(oldVisual, newVisual);
                });
        return w;
    };
    PgCtrl1->addTab(page("TabSheet1", QStringLiteral("件名の項目"), InGrd2, "InGrd2", ExpGrd2, "ExpGrd2"),
                    QStringLiteral("件名"));
    PgCtrl1->addTab(page("TabSheet2", QStringLiteral("明細の項目"), InGrd1, "InGrd1", ExpGrd1, "ExpGrd1"),
                    QStringLiteral("明細"));

    auto* buttons = new QHBoxLayout;
    // Kept so enterMailSettings can reorder the buttons later.
    buttonRow_ = buttons;
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    BtnAdd = button("BtnAdd", QStringLiteral("項目追加(&A)"));
    BtnDel = button("BtnDel", QStringLiteral("項目削除(&D)"));
    buttons->addStretch();
    BtnMail = button("BtnMail", QStringLiteral("ﾒｰﾙ送信..."));
    BtnOk = button("BtnOk", QStringLiteral("出力"));
    BtnOk->setDefault(true);
    Button1 = button("Button1", QStringLiteral("ｷｬﾝｾﾙ"));
    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnMail, &QPushButton::clicked, this, [this] { BtnMailClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PgCtrl1);
    layout->addLayout(buttons);
    resize(560, 480);
    // Both lists are still empty here, so the chosen grids start with no rows.
    fillChosen(ExpGrd1, detail_);
    fillChosen(ExpGrd2, header_);
}

void TFrmExp::setCatalogues(const std::vector<FieldRow>& detail, const std::vector<FieldRow>& header) {
    fillRows(InGrd1, detail);
    fillRows(InGrd2, header);
}

// When no button is checked, checkedId gives -1, and that is read as kind 0.
int TFrmExp::kindIndex() const { return rKind->checkedId() < 0 ? 0 : rKind->checkedId(); }

bool TFrmExp::detailTab() const { return PgCtrl1->currentIndex() == 1; }

QTableWidget* TFrmExp::chosenGrid() const { return detailTab() ? ExpGrd1 : ExpGrd2; }

// The row headings are numbered 1 to n, so each row's visible number equals its position in the
// list.
void TFrmExp::fillChosen(QTableWidget* grid, const ChosenFields& list) {
    fillRows(grid, list.rows());
    QStringList numbers;
    for (int r = 1; r <= list.size(); ++r) numbers << QString::number(r);
    grid->setVerticalHeaderLabels(numbers);
}

void TFrmExp::SetGyoNo() { fillChosen(chosenGrid(), chosen()); }

// Nothing happens when the available grid has no current row or the row has no field item. Nothing
// happens either when chosen().add refuses the row. Otherwise the grid is redrawn, the new last
// row is selected, and delete is enabled.
void TFrmExp::BtnAddClick() {
    QTableWidget* available = detailTab() ? InGrd1 : InGrd2;
    const int row = available->currentRow();
    if (row < 0 || !available->item(row, 1)) return;
    FieldRow r{available->item(row, 0)->text(), available->item(row, 1)->text()};
    if (!chosen().add(r)) return;
    SetGyoNo();
    chosenGrid()->selectRow(chosen().size() - 1);
    BtnDel->setEnabled(true);
}

// With no current row, the first row is removed. Delete is disabled once the list is empty.
void TFrmExp::BtnDelClick() {
    const int row = chosenGrid()->currentRow();
    chosen().remove(row < 0 ? 0 : row);
    SetGyoNo();
    if (chosen().isEmpty()) BtnDel->setEnabled(false);
}

// The grid is refilled from the model, and the selection follows the row to its new place.
void TFrmExp::moveChosenRow(int from, int to) {
    chosen().move(from, to);
    SetGyoNo();
    chosenGrid()->selectRow(to);
}

ExportSettings TFrmExp::settings() const {
    ExportSettings s;
    s.kind = kindIndex();
    s.cover = CbHyousi->isChecked();
    s.header = header_;
    s.detail = detail_;
    return s;
}

// The kind is applied only if its button exists and is enabled. In mail settings the xlsx and htm
// buttons are deleted, so a saved kind of 2 or 3 leaves the current choice. Both lists are
// replaced, and the grids are redrawn.
void TFrmExp::applySettings(const ExportSettings& s) {
    if (QAbstractButton* b = rKind->button(s.kind); b && b->isEnabled()) b->setChecked(true);
    CbHyousi->setChecked(s.cover);
    header_ = s.header;
    detail_ = s.detail;
    fillChosen(ExpGrd1, detail_);
    fillChosen(ExpGrd2, header_);
}

// Mode 1 loads: the loader starts from the current settings, and the result is shown. Mode 0
// saves. Any other mode does nothing, and neither load nor save happens when OwnerSW is 1.
void TFrmExp::InOutStrGrd(int mode) {
    if (OwnerSW == 1) return;
    if (mode == 1) {
        ExportSettings s = settings();
        loadExportSettings(myIniFileName, s);
        applySettings(s);
    } else if (mode == 0) {
        saveExportSettings(myIniFileName, settings());
    }
}

// Fills in only the services the caller left empty. The default mail choice calls
// AskMailChoiceWithDialog with 0.
ExportDialogServices withDefaultServices(ExportDialogServices services) {
    if (!services.askFile) services.askFile = askFileWithDialog;
    if (!services.askOverwrite) services.askOverwrite = askOverwriteWithBox;
    if (!services.askMailChoice)
        services.askMailChoice = [](QWidget* owner) { return AskMailChoiceWithDialog(owner, 0); };
    return services;
}

// The extension is fixed before the existence check, so the replace question is asked about the
// name actually written.
QString TFrmExp::askOutputFile(const QString& filter, int kind) {
    const QString name = services_.askFile(this, filter, kind + 1);
    if (name.isEmpty()) return {};
    const QString path = withExportExtension(name, kind);
    if (QFileInfo::exists(path) && !services_.askOverwrite(path)) return {};
    return path;
}

// Returns false, with no work done, when the file question is cancelled. The output flags are
// recomputed and the window refreshed before anything is read. The path is kept in exportedFile_
// for the mail attachment, and the settings are saved only after the writing has returned.
bool TFrmExp::SaveExportFile() {
    const int kind = kindIndex();
    const QString name = askOutputFile(exportFilter(), kind);
    if (name.isEmpty()) return false;

    WaitCursor wait;
    SetKouFlgAll(*source_.dbm, source_.misNo);
    if (source_.itemsChanged) source_.itemsChanged();
    const ExportRequest request = exportRequest();
    if (request.kind == ExportKind::Excel) {
        const ExportData data = readEstimateExport(*source_.dbm, request);
        xlsx::Workbook book;
        fillExportWorkbook(book, data, request.cover);
        xlsx::WriteWorkbook(book, name);
    } else {
        writeWholeFile(name, exportBytes(request));
    }
    exportedFile_ = name;
    InOutStrGrd(0);
    return true;
}

// request.kind is the radio index cast to ExportKind, so it depends on kKinds and ExportKind
// sharing one order.
ExportRequest TFrmExp::exportRequest() const {
    ExportRequest request;
    request.misNo = source_.misNo;
    request.kind = static_cast<ExportKind>(kindIndex());
    request.cover = CbHyousi->isChecked();
    request.header = header_;
    request.detail = detail_;
    request.shown = source_.shown;
    return request;
}

// The htm export reads the data and then renders it. Every other kind goes through the text
// writer, which calls back at each step to show its text.
QByteArray TFrmExp::exportBytes(const ExportRequest& request) {
    if (request.kind == ExportKind::Html) return htmlExportBytes(readEstimateExport(*source_.dbm, request));
    return textExportBytes(*source_.dbm, request,
                           [this](ExportStep step, const QByteArray&) { showProgress(exportStepText(step)); });
}

// Each step's text is painted as the step begins; input waits.
void TFrmExp::showProgress(const QString& text) {
    // Processing events, but not user input, lets the progress text paint during a long export.
    if (!source_.showProgress) return;
    source_.showProgress(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The export bytes are decoded from CP932 and split on CRLF. The empty piece after a final CRLF is
// dropped, so "a\r\nb\r\n" gives ["a", "b"].
QStringList TFrmExp::mailBodyLines() {
    WaitCursor wait;
    const QByteArray bytes = exportBytes(exportRequest());
    QStringList lines = cp932::decode(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// When OwnerSW is 1 the choice comes from MailChoice. Otherwise the user is asked, and a negative
// answer cancels. Choice 1 attaches a file: with OwnerSW 0 it is saved first, and cancelling that
// save sends nothing. Any other choice puts the export text in the body. The dialog closes only
// after a send that did not throw.
void TFrmExp::BtnMailClick() {
    const int choice = OwnerSW == 1 ? MailChoice : services_.askMailChoice(this);
    if (choice < 0) return;
    bool sent = false;
    runShowingErrors([&] {
        QStringList body;
        QString file;
        if (choice == 1) {
            if (OwnerSW == 0) {
                if (!SaveExportFile()) return;
                file = exportedFile_;
            }
        } else {
            body = mailBodyLines();
        }
        NMRASendMail2(body, source_.misNo2, file, 0);
        InOutStrGrd(0);
        sent = true;
    });
    if (sent) accept();
}

// Removes the htm and xlsx kinds. A checked kind of 2 or 3 becomes 1, while 0 or 1 stays. Each
// button is taken out of the group before it is deleted, so the group does not keep a deleted
// pointer.
void TFrmExp::enterMailSettings() {
    setWindowTitle(QStringLiteral("ﾒｰﾙ送信設定"));
    const int kind = kindIndex();
    for (int k : {2, 3}) {
        QAbstractButton* b = rKind->button(k);
        rKind->removeButton(b);
        delete b;
    }
    rKind->button(kind >= 2 ? 1 : kind)->setChecked(true);
    // "ﾒｰﾙ送信..." takes the place, the tab position and the default of "出力".
    buttonRow_->removeWidget(BtnMail);
    buttonRow_->insertWidget(buttonRow_->indexOf(BtnOk) + 1, BtnMail);
    setTabOrder(BtnMail, Button1);
    BtnOk->hide();
    BtnOk->setDefault(false);
    BtnMail->setDefault(true);
}

// Accepts only when the file was written. A cancelled file question or a failed export leaves the
// dialog open.
void TFrmExp::BtnOkClick() {
    bool saved = false;
    runShowingErrors([&] { saved = SaveExportFile(); });
    if (saved) accept();
}

}  // namespace nm
