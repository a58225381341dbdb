// TFrmMIni, the detail column pattern dialog; see column_pattern_dialog.h.
#include "editor/files/column_pattern_dialog.h"

#include "app/data_module.h"
#include "editor/window/estimate_windows.h"
#include "editor/window/faces/file_host.h"
#include "editor/window/grid_layout.h"
#include "editor/window/main_window_port.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/shown_errors.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QAction>
#include <QCheckBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cmath>

namespace nm {

namespace {



// Pattern 1 differs between view and default mode, and 2 and 4 have fixed text. Any other number,
// such as user patterns 11..15, shows `name`, so an empty name gives " [見積書 ]".
QString modeSuffix(int pattern, bool viewMode, const QString& name) {
    switch (pattern) {
    case 1: return viewMode ? u(" [見積書]") : u(" [見積書 通常]");
    case 2: return u(" [請求書]");
    case 4: return u(" [複合単価入力用]");
    default: return u(" [見積書 ") + name + QLatin1Char(']');
    }
}

// The pattern list: several rows selected, dragged as one block and dropped
// on a row of the same list only.
class PatternList : public QListWidget {
public:
    // Receives the row the block was dropped on; moving the rows is left to the dialog.
    std::function<void(int)> dropped;
    std::function<void(int)> marked;  // the row under the mouse, -1 none

    // Extended selection is what lets a block of several rows be moved by the buttons or by
    // dragging.
    explicit PatternList(QWidget* parent) : QListWidget(parent) {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
        setDropIndicatorShown(true);
    }

protected:
    void dragMoveEvent(QDragMoveEvent* e) override {
        // Only drags that started in this list and are over an existing row are accepted. Drags
        // from other widgets or over empty space are refused.
        QListWidgetItem* item = e->source() == this ? itemAt(e->position().toPoint()) : nullptr;
        if (marked) marked(item ? row(item) : -1);
        if (item) {
            QListWidget::dragMoveEvent(e);
            e->accept();
        } else {
            e->ignore();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent* e) override {
        if (marked) marked(-1);
        QListWidget::dragLeaveEvent(e);
    }
    void dropEvent(QDropEvent* e) override {
        QListWidgetItem* item = e->source() == this ? itemAt(e->position().toPoint()) : nullptr;
        // The dialog moves the rows itself; Qt's own move is not wanted.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        // dropped is called only for a real target row; marked is reset to -1 either way.
        if (item && dropped) dropped(row(item));
        if (marked) marked(-1);
    }
};

}  // namespace

TFrmMIni::TFrmMIni(QWidget* owner, const QString& settingsFolder)
    : QDialog(owner), settingsFolder_(settingsFolder) {
    // An explicit folder wins. Otherwise the NMRAINI8 alias path is used, and the folder stays
    // empty when FrmDbm is null.
    if (settingsFolder_.isEmpty() && FrmDbm) settingsFolder_ = FrmDbm->GetAliasPath(QStringLiteral("NMRAINI8"));
    setObjectName(QStringLiteral("FrmMIni"));
    setWindowTitle(u("明細項目の初期設定"));
    // The default of 96 stays when there is no primary screen. SetViewMod later replaces this with
    // the main window's DPI.
    if (QScreen* screen = QGuiApplication::primaryScreen()) ScreenDpi = qRound(screen->logicalDotsPerInch());
    // askText is a public member, so callers and tests can swap this input box for their own.
    askText = [](QWidget* owner, const QString& caption, const QString& prompt,
                 const QString& initial) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, initial, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u("明細項目"), this), 0, 0);
    LbDis = new QLabel(u("新規作成時の明細項目"), this);
    grid->addWidget(LbDis, 0, 2);

    LSrc1 = new QListWidget(this);
    LSrc1->setObjectName(QStringLiteral("LSrc1"));
    // Rows are filled in catalogue order. Captions, not row numbers, tie the two lists together:
    // selectedColumn looks a pattern row's caption up in the catalogue.
    for (const CatalogueColumn& c : columnCatalogue()) LSrc1->addItem(u(c.caption));
    grid->addWidget(LSrc1, 1, 0, 3, 1);

    auto* inOut = new QVBoxLayout;
    BtnIn = new QPushButton(u("→"), this);
    BtnOut = new QPushButton(u("←"), this);
    BtnIn->setObjectName(QStringLiteral("BtnIn"));
    BtnOut->setObjectName(QStringLiteral("BtnOut"));
    // These four buttons start disabled and are enabled only by LSrc1Click and LDis1Click.
    BtnIn->setEnabled(false);
    BtnOut->setEnabled(false);
    inOut->addStretch();
    inOut->addWidget(BtnIn);
    inOut->addWidget(BtnOut);
    inOut->addStretch();
    grid->addLayout(inOut, 1, 1, 3, 1);

    auto* list = new PatternList(this);
    LDis1 = list;
    LDis1->setObjectName(QStringLiteral("LDis1"));
    grid->addWidget(LDis1, 1, 2, 3, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(u("順序の変更"), this));
    BtnUp = new QPushButton(u("↑"), this);
    BtnDown = new QPushButton(u("↓"), this);
    BtnUp->setObjectName(QStringLiteral("BtnUp"));
    BtnDown->setObjectName(QStringLiteral("BtnDown"));
    BtnUp->setEnabled(false);
    BtnDown->setEnabled(false);
    side->addWidget(BtnUp);
    side->addWidget(BtnDown);
    side->addWidget(new QLabel(u("項目の幅"), this));
    eHaba = new QLineEdit(this);
    eHaba->setObjectName(QStringLiteral("eHaba"));
    // Five characters at most. The event filter below allows digits only, so the box cannot hold
    // more than 99999.
    eHaba->setMaxLength(5);
    eHaba->installEventFilter(this);
    side->addWidget(eHaba);
    BtnRes = new QPushButton(u("初期状態に戻す"), this);
    BtnRes->setObjectName(QStringLiteral("BtnRes"));
    side->addWidget(BtnRes);
    BtMeiPat = new QPushButton(u("ﾊﾟﾀｰﾝ名称変更"), this);
    BtMeiPat->setObjectName(QStringLiteral("BtMeiPat"));
    // Hidden until SetIniMod shows it for patterns 11..15; it is never shown in view mode.
    BtMeiPat->hide();
    side->addWidget(BtMeiPat);
    side->addStretch();
    grid->addLayout(side, 1, 3, 3, 1);

    CbDef = new QCheckBox(u("デフォルトにする"), this);
    CbDef->setObjectName(QStringLiteral("CbDef"));
    // CbDef and BtnViewOk are shown only by SetViewMod, which also hides BtnOk.
    CbDef->hide();
    grid->addWidget(CbDef, 4, 0, 1, 2);
    OkCancelButtons buttons = makeOkCancelButtons(this, "BtnOk", "BtnCan");
    BtnOk = buttons.ok;
    BtnCan = buttons.cancel;
    BtnViewOk = new QPushButton(QStringLiteral("OK"), this);
    BtnViewOk->setObjectName(QStringLiteral("BtnViewOk"));
    BtnViewOk->hide();
    buttons.row->insertWidget(1, BtnViewOk);
    grid->addLayout(buttons.row, 4, 2, 1, 2);

    connect(LSrc1, &QListWidget::currentRowChanged, this, [this] { LSrc1Click(); });
    connect(LSrc1, &QListWidget::itemDoubleClicked, this, [this] { BtnInClick(); });
    connect(BtnIn, &QPushButton::clicked, this, [this] { BtnInClick(); });
    connect(LDis1, &QListWidget::itemSelectionChanged, this, [this] { LDis1Click(); });
    connect(LDis1, &QListWidget::itemDoubleClicked, this, [this] { BtnOutClick(); });
    connect(BtnOut, &QPushButton::clicked, this, [this] { BtnOutClick(); });
    connect(BtnUp, &QPushButton::clicked, this, [this] { BtnUpClick(); });
    connect(BtnDown, &QPushButton::clicked, this, [this] { BtnDownClick(); });
    connect(eHaba, &QLineEdit::editingFinished, this, [this] { eHabaExit(); });
    connect(BtnRes, &QPushButton::clicked, this, [this] { BtnResClick(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnViewOk, &QPushButton::clicked, this, [this] { BtnViewOkClick(); });
    connect(BtnCan, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtMeiPat, &QPushButton::clicked, this, [this] { BtMeiPatClick(); });
    // The pattern list's drop and hover go through callbacks: a drop moves the selection, and
    // hovering records the target row in OldIX.
    list->dropped = [this](int row) { LDis1DragDrop(row); };
    list->marked = [this](int row) { OldIX = row; };
    // Greys nothing yet, because the pattern list is still empty at this point.
    paintSource();
}

// The path depends on tPHyo, so tPHyo must be set before this is called.
QString TFrmMIni::defaultFile() const { return findPatternFile(settingsFolder_, patternFileName(tPHyo)); }

void TFrmMIni::SetIniMod(int myPHyo) {
    tPHyo = myPHyo;
    viewMode_ = false;
    setWindowTitle(u("明細項目の初期設定") + modeSuffix(tPHyo, false, myMeiPat));
    BtMeiPat->setVisible(tPHyo >= 11 && tPHyo <= 15);
    // When there is no default file, the built-in captions and default widths are used. A read
    // error escapes to the caller.
    if (!LoadMeiPat()) BtnResClick();
}

void TFrmMIni::SetViewMod(int myPHyo, FileHost& window) {
    tPHyo = myPHyo;
    viewMode_ = true;
    window_ = &window;
    ScreenDpi = mainWindowPort().screenDpi();
    setWindowTitle(u("表示中の明細項目設定") + modeSuffix(tPHyo, true, myMeiPat));
    LbDis->setText(u("表示する明細項目"));
    CbDef->show();
    BtnViewOk->show();
    BtnViewOk->setDefault(true);
    BtnOk->hide();
    captions_.clear();
    const auto& catalogue = columnCatalogue();
    // Only grid columns that are in the catalogue are listed. Their screen widths are converted
    // back to stored widths, while catalogue columns not in the grid keep their current kHaba
    // values.
    for (const TColumn& c : window.DBGrd1->Columns()) {
        const int index = catalogueIndexOfField(c.FieldName);
        if (index < 0) continue;
        captions_ << u(catalogue[size_t(index)].caption);
        kHaba[size_t(index)] = toStoredWidth(c.Width, ScreenDpi);
    }
    showList();
}

bool TFrmMIni::LoadMeiPat() {
    const QString path = defaultFile();
    if (!QFile::exists(path)) return false;
    // The struct starts from the current captions and widths, and readDialogPattern fills it from
    // the file before both are copied back.
    DialogPattern pattern{captions_, kHaba};
    readDialogPattern(path, pattern);
    captions_ = pattern.captions;
    kHaba = pattern.widths;
    showList();
    return true;
}

void TFrmMIni::SaveMeiPat(const QString& file) { writeDialogPattern(file, DialogPattern{captions_, kHaba}); }

void TFrmMIni::SetDefHaba() { kHaba = defaultColumnWidths(); }

void TFrmMIni::BtnResClick() {
    captions_.clear();
    bool loaded = false;
    // In view mode the default file is tried first, with any error shown rather than raised.
    // Otherwise, or when no file exists, the built-in captions for tPHyo are used.
    if (viewMode_) runShowingErrors([&] { loaded = LoadMeiPat(); });
    if (!loaded) captions_ = builtInCaptions(tPHyo);
    // Widths are reset to the defaults after the list is chosen, whichever source the list came
    // from.
    SetDefHaba();
    showList();
    eHaba->clear();
}

void TFrmMIni::LSrc1Click() {
    QListWidgetItem* item = LSrc1->currentItem();
    // A caption that isGreyCaption marks for the current pattern cannot be added.
    BtnIn->setEnabled(item && !isGreyCaption(item->text(), captions_));
}

void TFrmMIni::BtnInClick() {
    QListWidgetItem* item = LSrc1->currentItem();
    // Checked again here because a double-click on the source list calls this directly, bypassing
    // the button state.
    if (!BtnIn->isEnabled() || !item || isGreyCaption(item->text(), captions_)) return;
    // The caption is added at the end. showList without a selection leaves the pattern list
    // unselected and its row buttons disabled.
    captions_ << item->text();
    BtnIn->setEnabled(false);
    showList();
}

// Indices come back in ascending order, which the move helpers receive as they are.
std::vector<int> TFrmMIni::selectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < LDis1->count(); ++i)
        if (LDis1->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

int TFrmMIni::selectedColumn() const {
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) return -1;
    const int current = LDis1->currentRow();
    // The current row is used if it is selected, otherwise the first selected row. For example,
    // selected {2, 5} with current row 7 gives row 2.
    const int row = std::find(rows.begin(), rows.end(), current) != rows.end() ? current : rows.front();
    return catalogueIndexOfCaption(captions_.value(row));
}

void TFrmMIni::LDis1Click() {
    const std::vector<int> rows = selectedRows();
    const int column = selectedColumn();
    // The box shows the stored width converted to pixels at ScreenDpi.
    if (column >= 0) eHaba->setText(QString::number(toScreenWidth(kHaba[size_t(column)], ScreenDpi)));
    const int current = LDis1->currentRow() >= 0 && LDis1->currentItem()->isSelected() ? LDis1->currentRow()
                        : rows.empty() ? -1 : rows.front();
    // Fixed captions cannot be removed. Up is disabled on the first row and Down on the last.
    BtnOut->setEnabled(current >= 0 && !isFixedCaption(captions_.value(current)));
    BtnUp->setEnabled(current > 0);
    BtnDown->setEnabled(current >= 0 && current < LDis1->count() - 1);
}

void TFrmMIni::BtnOutClick() {
    const int row = LDis1->currentRow();
    // Only the current row is removed, even when several rows are selected.
    if (row < 0 || row >= captions_.size() || isFixedCaption(captions_[row])) return;
    captions_.removeAt(row);
    showList();
    eHaba->clear();
    BtnOut->setEnabled(false);
}

// The helper reorders captions_ and returns the moved rows' new indices, which showList selects
// again.
void TFrmMIni::BtnUpClick() { showList(moveSelectionUp(captions_, selectedRows())); }

void TFrmMIni::BtnDownClick() { showList(moveSelectionDown(captions_, selectedRows())); }

void TFrmMIni::LDis1DragDrop(int targetRow) {
    showList(dropSelectionOn(captions_, selectedRows(), targetRow));
    // Clears the hover row once the drop has been handled.
    OldIX = -1;
}

bool TFrmMIni::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eHaba && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab moves the focus as in any dialog.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
        // Allowed keys are digits without Ctrl or Alt, plus Backspace, Return, Enter and Escape.
        // Anything else, and any key while no pattern row is selected, is swallowed with a beep,
        // arrows and Delete included.
        const bool allowed = (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 &&
                              !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) ||
                             key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
                             key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
        if (!allowed || selectedRows().empty()) {
            messages().beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmMIni::eHabaExit() {
    const QString text = eHaba->text().trimmed();
    const int column = selectedColumn();
    // Empty text, or no selected pattern row, leaves the width unchanged.
    if (text.isEmpty() || column < 0) return;
    bool ok = false;
    const int n = text.toInt(&ok);
    // Text that does not parse as an integer is reported and otherwise ignored.
    if (!ok) {
        showError(u("'%1' は有効な整数ではありません。").arg(text));
        return;
    }
    // A width is a signed 16-bit number in the file.
    kHaba[size_t(column)] = std::clamp(toStoredWidth(n, ScreenDpi), 0, 32767);
}

void TFrmMIni::BtnOkClick() {
    // The dialog closes only if saving the default file succeeded; after an error it stays open.
    if (runShowingErrors([&] { SaveMeiPat(defaultFile()); })) accept();
}

void TFrmMIni::BtnViewOkClick() {
    // window_ is set only by SetViewMod, so this does nothing in default mode.
    if (!window_) return;
    const bool asDefault = CbDef->isChecked();
    // Without "デフォルトにする" the file only hands the pattern to the
    // loader: it lives in a private temporary folder, removed on leaving.
    QTemporaryDir temporary;
    // The temporary directory lives until this method returns, so the file still exists while the
    // window loads it.
    const QString file = asDefault ? defaultFile() : temporary.filePath(patternFileName(tPHyo));
    const bool done = runShowingErrors([&] {
        // Thrown inside the lambda so that runShowingErrors reports it like any other failure.
        if (!asDefault && !temporary.isValid()) throw Error(u("一時フォルダを作成できません。"));
        SaveMeiPat(file);
        // The order matters: the file must be written before LoadGridIniData reads it, and the
        // grid is rebuilt from the loaded layout before its header is set.
        window_->LoadGridIniData(file, tPHyo);
        window_->CreateMeiGrid(tPHyo);
        window_->SetTeikaGridHeader();
    });
    if (done) accept();
}

void TFrmMIni::BtMeiPatClick() {
    // Renaming applies only to user patterns 11..15.
    if (tPHyo < 11 || tPHyo > 15) return;
    const std::optional<QString> entry =
        askText(this, u("明細パターン名入力"), u("明細パターンの名称を入力してください。"), myMeiPat);
    if (!entry) return;
    // An empty entry gives the default name numbered tPHyo − 10; pattern 13, for example, becomes
    // ユーザーパターン3. The title is built directly here, not through modeSuffix.
    myMeiPat = entry->isEmpty() ? u("ユーザーパターン") + QString::number(tPHyo - 10) : *entry;
    setWindowTitle(u("明細項目の初期設定 [見積書 ") + myMeiPat + QLatin1Char(']'));
}

void TFrmMIni::showList(const std::vector<int>& selected) {
    // Signals are blocked so that rebuilding and reselecting the list does not fire LDis1Click for
    // each change; it is called once below instead.
    LDis1->blockSignals(true);
    LDis1->clear();
    LDis1->addItems(captions_);
    for (int row : selected)
        if (QListWidgetItem* item = LDis1->item(row)) item->setSelected(true);
    // NoUpdate moves the current row without disturbing the selection just made.
    if (!selected.empty()) LDis1->setCurrentRow(selected.front(), QItemSelectionModel::NoUpdate);
    LDis1->blockSignals(false);
    paintSource();
    if (selected.empty()) {
        BtnOut->setEnabled(false);
        BtnUp->setEnabled(false);
        BtnDown->setEnabled(false);
    } else {
        LDis1Click();
    }
    // The In button is checked again because the set of captions in the pattern has changed.
    LSrc1Click();
}

void TFrmMIni::paintSource() {
    // Captions already in use are drawn in the palette's disabled text colour.
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    const QColor normal = palette().color(QPalette::Active, QPalette::Text);
    for (int i = 0; i < LSrc1->count(); ++i) {
        QListWidgetItem* item = LSrc1->item(i);
        item->setForeground(isGreyCaption(item->text(), captions_) ? grey : normal);
    }
}

std::optional<QString> editDefaultDetailColumns(QWidget* owner, int pattern, const QString& name) {
    TFrmMIni dialog(owner);
    // The name is passed on only for user patterns, so other patterns answer an empty name.
    if (pattern >= 11 && pattern <= 15) dialog.myMeiPat = name;
    // If loading fails, the error is shown and the dialog is never opened.
    if (!runShowingErrors([&] { dialog.SetIniMod(pattern); })) return std::nullopt;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Answers the name, which BtMeiPatClick may have changed.
    return dialog.myMeiPat;
}

void K4Click(FileHost& window) {
    TFrmMIni dialog(window.hostWidget());
    // MnPat1..5 are scanned in order; if several are checked, the last one's caption wins.
    for (int n = 1; n <= 5; ++n) {
        QAction* item = window.menuItem(QStringLiteral("MnPat%1").arg(n));
        if (!item || !item->isChecked()) continue;
        // The caption ends in its accelerator "(&n)" once the name is set.
        QString caption = item->text();
        // chop(4) removes the "(&n)" suffix, so "Mine(&3)" becomes "Mine". The pattern matches a
        // single digit only.
        if (caption.contains(QRegularExpression(QStringLiteral("\\(&\\d\\)$")))) caption.chop(4);
        dialog.myMeiPat = caption;
    }
    dialog.SetViewMod(window.GetMeisaiPattern(), window);
    // The dialog's result is not needed here, because BtnViewOkClick applies the columns to the
    // window itself before accepting.
    dialog.exec();
}

}  // namespace nm
