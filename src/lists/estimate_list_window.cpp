// TFrmHyo4: creation, layout, settings files and closing.
#include "lists/estimate_list_window.h"

#include "app/data_module.h"
#include "estimatefile/filelist/list_print_port.h"
#include "lists/estimate_list_filter_dialog.h"
#include "lists/estimate_list_model.h"
#include "platform/db/table.h"
#include "platform/settings/ini_settings.h"
#include "platform/shell_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace nm {

using namespace filelist;

namespace {

// A master's name for a code, through a cursor of its own.
std::function<std::optional<QString>(int)> masterName(const char* table, const char* key,
                                                      std::vector<const char*> names) {
    // Each call opens a table cursor of its own, so the data module's shared tables keep their
    // current rows. It returns the first non-empty name field, or the last field's text even when
    // empty; for example, a customer with fTei1 empty gives fTei2. It returns nullopt without a
    // data module or when the code is not found.
    return [table, key, names](int code) -> std::optional<QString> {
        if (!FrmDbm) return std::nullopt;
        db::Table t(FrmDbm->DbTbl, QString::fromLatin1(table));
        t.Open();
        if (!t.Locate(QString::fromLatin1(key), {code})) return std::nullopt;
        for (const char* n : names) {
            const QString text = t.FieldByName(n).AsString();
            if (!text.isEmpty() || n == names.back()) return text;
        }
        return QString();
    };
}

// Only empty members are filled, so any service a caller supplies is kept.
EstimateListServices withDefaults(EstimateListServices s) {
    if (s.settingsFolder.isEmpty()) s.settingsFolder = GetAliasPath(QStringLiteral("NMRAINI8"));
    if (s.datDir.isEmpty()) s.datDir = IniSettings::DatDir();
    if (!s.names.customer) s.names.customer = masterName("M8TIS.DB", "fTeiCD", {"fTei1", "fTei2"});
    if (!s.names.person) s.names.person = masterName("M10TNT.DB", "fTanCD", {"fTMei"});
    if (!s.names.company) s.names.company = masterName("M10SYA.db", "fCD", {"fMei1"});
    if (!s.chooseFolder)
        s.chooseFolder = [](QWidget* owner, const QString& caption, const QString& start) {
            return QFileDialog::getExistingDirectory(owner, caption, start);
        };
    if (!s.askText)
        s.askText = [](QWidget* owner, const QString& caption, const QString& prompt,
                       const QString& initial) -> std::optional<QString> {
            bool ok = false;
            const QString text = QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, initial, &ok);
            return ok ? std::optional<QString>(text) : std::nullopt;
        };
    if (!s.askCsvFile)
        s.askCsvFile = [](QWidget* owner) {
            QFileDialog dialog(owner);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setNameFilter(QStringLiteral("CSV (ｶﾝﾏ区切り) (*.csv)"));
            dialog.setDefaultSuffix(QStringLiteral("csv"));
            dialog.selectFile(QStringLiteral("見積書一覧"));
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        };
    if (!s.deleteFile) s.deleteFile = [](const QString& path) { return SHDeleteFile(path); };
    // By default the filter is edited with TFrmSibo over the program's data module.
    if (!s.editFilter) s.editFilter = [](TFrmHyo4& list) { return runFilterDialog(list); };
    return s;
}

// Not auto-default, so a focused button does not take Enter.
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// services_ is filled before buildForm runs, because the constructor body reads it. The default
// widths are set first, so that loadSettings can then overwrite columns 1–11.
TFrmHyo4::TFrmHyo4(EstimateListServices services, QWidget* owner)
    : QDialog(owner), services_(withDefaults(std::move(services))) {
    setObjectName(QStringLiteral("FrmHyo4"));
    setWindowTitle(QStringLiteral("見積書一覧"));
    resize(960, 600);
    buildForm();
    SetDefaultColWidths();
    // Folder history, else the estimate folder of the ini file.
    const QStringList history = readPathLog(settingsFile("pathlog.dat"));
    if (!history.isEmpty()) {
        eFldName->addItems(history);
    } else {
        QString dat = services_.datDir;
        while (dat.size() > 1 && dat.endsWith(QLatin1Char('/'))) dat.chop(1);
        if (!dat.isEmpty()) eFldName->addItem(dat);
    }
    // No entry is selected at first; the first scan starts from showEvent.
    eFldName->setCurrentIndex(-1);
    loadSettings();
    ShowFilterStatus();
    UpdateButtons();
}

TFrmHyo4::~TFrmHyo4() = default;

void TFrmHyo4::buildForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);

    auto* top = new QHBoxLayout;
    eFldName = new QComboBox(this);
    eFldName->setObjectName(QStringLiteral("eFldName"));
    eFldName->setEditable(true);
    eFldName->setInsertPolicy(QComboBox::NoInsert);
    eFldName->setMinimumWidth(360);
    btnFolder = button(this, "btnFolder", "フォルダ変更(&F)...");
    CbSubFld = new QCheckBox(QStringLiteral("サブフォルダ内も表示"), this);
    CbSubFld->setObjectName(QStringLiteral("CbSubFld"));
    cbSort = new QComboBox(this);
    cbSort->setObjectName(QStringLiteral("cbSort"));
    cbSort->addItems(sortBoxEntries());
    top->addWidget(eFldName, 1);
    top->addWidget(btnFolder);
    top->addWidget(CbSubFld);
    top->addWidget(cbSort);
    layout->addLayout(top);

    StHyoji1 = new QLabel(this);
    StHyoji1->setObjectName(QStringLiteral("StHyoji1"));
    StHyoji1->setStyleSheet(QStringLiteral("background-color: green; color: white;"));
    StHyoji1->hide();
    layout->addWidget(StHyoji1);

    model_ = new EstimateListModel(this);
    StrGrd1 = new QTableView(this);
    StrGrd1->setObjectName(QStringLiteral("StrGrd1"));
    StrGrd1->setModel(model_);
    StrGrd1->verticalHeader()->hide();
    StrGrd1->verticalHeader()->setDefaultSectionSize(16);
    StrGrd1->verticalHeader()->setMinimumSectionSize(12);
    StrGrd1->horizontalHeader()->setDefaultSectionSize(70);
    StrGrd1->horizontalHeader()->setSectionsClickable(true);
    StrGrd1->horizontalHeader()->setHighlightSections(false);
    StrGrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrd1->setWordWrap(false);
    // The viewport reports mouse presses to pressCell; the view itself is watched for Ctrl+Delete.
    StrGrd1->viewport()->installEventFilter(this);
    StrGrd1->installEventFilter(this);
    layout->addWidget(StrGrd1, 1);

    auto* buttons = new QHBoxLayout;
    btnOpen = button(this, "btnOpen", "開く(&O)");
    BtnDelete = button(this, "BtnDelete", "削除(&E)");
    btnKen = button(this, "btnKen", "表示設定(&V)...");
    btnClear = button(this, "btnClear", "全て表示(&A)");
    Button1 = button(this, "Button1", "工事名検索(&K)");
    Button2 = button(this, "Button2", "提出先名検索(&T)");
    btnEnd = button(this, "btnEnd", "前へ");
    btnPlay = button(this, "btnPlay", "次へ");
    BtnIniHaba = button(this, "BtnIniHaba", "幅を初期値に");
    btnPrt = button(this, "btnPrt", "印刷(&P)...");
    BtExpCsv = button(this, "BtExpCsv", "CSVファイル出力");
    btnClose = button(this, "btnClose", "閉じる(&C)");
    for (QPushButton* b : {btnOpen, BtnDelete, btnKen, btnClear, Button1, Button2, btnEnd, btnPlay,
                           BtnIniHaba, btnPrt, BtExpCsv})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(status);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        status->addWidget(panels_[i], i == 0 ? 2 : 1);
    }
    layout->addWidget(status);

    connect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    connect(StrGrd1, &QTableView::doubleClicked, this, [this] { btnOpenClick(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    connect(btnKen, &QPushButton::clicked, this, [this] { btnKenClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { search(false); });
    connect(Button2, &QPushButton::clicked, this, [this] { search(true); });
    connect(btnPlay, &QPushButton::clicked, this, [this] { pageClicked(true); });
    connect(btnEnd, &QPushButton::clicked, this, [this] { pageClicked(false); });
    connect(BtnIniHaba, &QPushButton::clicked, this, [this] { SetDefaultColWidths(); });
    connect(BtExpCsv, &QPushButton::clicked, this, [this] { BtExpCsvClick(); });
    connect(btnPrt, &QPushButton::clicked, this, [this] { btnPrtClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnFolder, &QPushButton::clicked, this, [this] { btnFolderClick(); });
    connect(CbSubFld, &QCheckBox::clicked, this, [this] { CbSubFldClick(); });
    // Sort entry i sorts column i + 1, the inverse of loadSettings' sortColumn - 1.
    connect(cbSort, &QComboBox::activated, this, [this](int entry) { SortByColumn(entry + 1); });
    connect(eFldName, &QComboBox::textActivated, this, [this](const QString& text) { changeFolder(text); });
    // A typed path takes effect when editing finishes; a picked entry takes effect through
    // textActivated.
    connect(eFldName->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { changeFolder(eFldName->currentText()); });
    connect(StrGrd1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { titleClicked(column); });
    // Printing stays off until UpdateButtons finds files and a registered print.
    btnPrt->setEnabled(false);
}

// Columns kColBirth and kColWritten keep their current widths.
void TFrmHyo4::SetDefaultColWidths() {
    const auto& widths = defaultColumnWidths();
    for (int c = 0; c < kColumnCount; ++c)
        if (c != kColBirth && c != kColWritten) StrGrd1->horizontalHeader()->resizeSection(c, widths[c]);
}

// Returns empty when no settings folder is known; callers then neither read nor write. A trailing
// slash is added when missing.
QString TFrmHyo4::settingsFile(const char* name) const {
    if (services_.settingsFolder.isEmpty()) return {};
    QString folder = services_.settingsFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QLatin1String(name);
}

void TFrmHyo4::loadSettings() {
    const QString path = settingsFile("M8HYO.dat");
    if (path.isEmpty()) return;
    const std::optional<ListSettings> s = readListSettings(path);
    if (!s) return;
    // A sort column of 1–15 also selects its entry in the sort box. Any other value except the
    // none value is still kept as lastSortColumn, without touching the box.
    if (s->sortColumn != kNoSortColumn && s->sortColumn >= 1 && s->sortColumn <= 15) {
        cbSort->setCurrentIndex(s->sortColumn - 1);
        lastSortColumn = s->sortColumn;
    } else if (s->sortColumn != kNoSortColumn) {
        lastSortColumn = s->sortColumn;
    }
    descending = s->descending;
    // Only columns 1–11 are stored, so the row-number column and columns past 11 keep their
    // defaults.
    for (int c = 1; c <= 11; ++c) StrGrd1->horizontalHeader()->resizeSection(c, s->widths[static_cast<size_t>(c - 1)]);
    filter = s->filter;
    CbSubFld->setChecked(s->subFolders);
    // A filter is considered active when any value is set or either file kind is unchecked.
    SelectFlg = filter.anyValue() || !filter.listsCurrent() || !filter.listsOlder();
}

// This runs on OK, Cancel and the close button alike, since each of them ends in done().
void TFrmHyo4::done(int result) {
    // Every close writes the sort state, widths, filter and sub-folder option.
    const QString path = settingsFile("M8HYO.dat");
    if (!path.isEmpty()) {
        ListSettings s;
        s.sortColumn = lastSortColumn;
        s.descending = descending;
        // The same 11 columns that loadSettings restores are saved.
        for (int c = 1; c <= 11; ++c) s.widths[static_cast<size_t>(c - 1)] = StrGrd1->horizontalHeader()->sectionSize(c);
        s.filter = filter;
        s.subFolders = CbSubFld->isChecked();
        writeListSettings(path, s);
    }
    QDialog::done(result);
}

void TFrmHyo4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The work below runs only on the first show.
    if (shown_) return;
    shown_ = true;
    // When the frame's top lies above the screen's available area, the height is cut to that area
    // minus 50.
    if (const QScreen* screen = this->screen(); screen && frameGeometry().top() < screen->availableGeometry().top())
        resize(width(), screen->availableGeometry().height() - 50);
    // The first scan runs once the window is on screen.
    QTimer::singleShot(0, this, [this] { DisplayNMFiles2(); });
}

bool TFrmHyo4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StrGrd1->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = StrGrd1->indexAt(mouse->position().toPoint());
        // A press outside any cell is reported as row and column -1.
        pressCell(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1, mouse->modifiers());
    } else if (watched == StrGrd1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Delete deletes and is consumed. Other keys reach the view as usual.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            BtnDeleteClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TFrmHyo4::currentRow() const {
    const QModelIndex index = StrGrd1->currentIndex();
    // With no current cell, row 0 is returned.
    return index.isValid() ? index.row() : 0;
}

void TFrmHyo4::setCurrentRow(int row) {
    // The current column is kept, but at least column 1, so the row-number column never becomes
    // current.
    StrGrd1->setCurrentIndex(model_->index(row, std::max(1, StrGrd1->currentIndex().column())));
}

// Any panel number other than 0 reads panel 1.
QString TFrmHyo4::statusText(int panel) const { return panels_[panel == 0 ? 0 : 1]->text(); }

// The window's filter, search and page state are gathered for filelist::ShowFilterStatus. Its
// texts then go to the two panels and the green banner, which is shown only when the texts ask for
// it.
void TFrmHyo4::ShowFilterStatus() {
    StatusInput in;
    in.SelectFlg = SelectFlg;
    in.filter = filter;
    in.gKMei = gKMei;
    in.gTMei = gTMei;
    in.maxCnt = maxCnt;
    in.pathCount = static_cast<int>(pager_.files().size());
    in.fileCnt = pager_.fileCnt();
    in.allFileCnt = allFileCnt;
    const StatusTexts t = filelist::ShowFilterStatus(in, services_.names);
    panels_[0]->setText(t.panel0);
    panels_[1]->setText(t.panel1);
    StHyoji1->setText(t.label);
    StHyoji1->setVisible(t.labelVisible);
}

void TFrmHyo4::UpdateButtons() {
    // The list counts as having files only when its first row holds a file. An empty model gives
    // false.
    const bool any = !model_->rows().empty() && model_->rows().front().hasFile();
    btnOpen->setEnabled(any);
    // The list prints when a print is registered.
    btnPrt->setEnabled(any && fileListPrinter());
    // The pager takes maxCnt before it is asked whether a next or previous page exists.
    pager_.setMaxCnt(maxCnt);
    btnPlay->setEnabled(pager_.canNext());
    btnEnd->setEnabled(pager_.canPrev());
}

// A copy of the mode, flag and filter, taken at the time of the call.
RowRules TFrmHyo4::rowRules() const {
    RowRules r;
    r.backupMode = BackUpFlg;
    r.SelectFlg = SelectFlg;
    r.filter = filter;
    return r;
}

}  // namespace nm
