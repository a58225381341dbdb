// The options dialog: bindings of its controls to the edited settings row,
// the opening, OK, Cancel and closing.
#include "shell/options/options_dialog.h"

#include "app/data_module.h"
#include "app/options/masters_reconnect.h"
#include "app/options/options_commit.h"
#include "app/options/options_listeners.h"
#include "platform/app_paths.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "shell/window/main_window.h"
#include "shell/options/colour_shape.h"
#include "shell/options/key_gate.h"
#include "shell/settings_globals.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace nm {

TFrmDrv::TFrmDrv(TFrmDbm& dbm, TFrmMain* main, QWidget* owner, OptionsDialogServices services)
    : QDialog(owner), dbm_(dbm), main_(main), services_(std::move(services)) {
    setObjectName(QStringLiteral("FrmDrv"));
    setWindowTitle(QStringLiteral("初期設定"));
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSize(9);
    setFont(f);
    // The family actually resolved for the dialog's font is recorded, and it may differ from the
    // one requested. It serves as the fallback font of the combos.
    ownFont_ = QFontInfo(font()).family();
    ownFontSize_ = 9;

    // The settings table is opened when needed, and its row is copied into row_. The controls edit
    // this copy. Only OK writes it back.
    if (!dbm_.TblDrv.Active()) dbm_.TblDrv.Open();
    row_ = SettingsRow::read(dbm_.TblDrv);
    buildPages();
    // FormCreate fills the controls, so it must run after buildPages has created them.
    FormCreate();
}

// Hiding the dialog while it is destroyed moves the focus away from its
// editors; the leave-field handlers must not run on a half-destroyed dialog.
TFrmDrv::~TFrmDrv() {
    disconnect(DbSyaCD, nullptr, this, nullptr);
}

QWidget* TFrmDrv::controlOf(const QString& field) const {
    // Field names are stored lower-case, so the lookup ignores case. An unknown field gives
    // nullptr.
    const auto it = columnControls_.find(field.toLower());
    return it == columnControls_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// Bindings

QLineEdit* TFrmDrv::boundEdit(const QString& name, const QString& field, bool digitsOnly, int maxLength) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    // A length of 0 or less sets no limit.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    if (digitsOnly) {
        // A number column takes digits only; other keys beep.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->installEventFilter(new KeyGate(KeyGate::digitsOnly, edit));
    }
    columnControls_[field.toLower()] = edit;
    // textEdited fires only for user edits, not for setText, so showing row_ in the edit does not
    // write it back. Empty text makes the column null. A number column stores the integer.
    connect(edit, &QLineEdit::textEdited, this, [this, field, digitsOnly](const QString& text) {
        if (text.isEmpty()) row_.setNull(field);
        else if (digitsOnly) row_.set(field, text.toInt());
        else row_.set(field, text);
    });
    rowViews_.push_back([this, edit, field] {
        // The text is set only when it differs, so refreshing the views leaves the cursor of an
        // unchanged edit alone.
        if (edit->text() != row_.text(field)) edit->setText(row_.text(field));
    });
    return edit;
}

QButtonGroup* TFrmDrv::radioGroup(QGroupBox* box, const QString& name, const QStringList& captions) {
    // Button ids are the caption indexes. Both the group and the box take the name, and each
    // button takes the name followed by its index.
    auto* group = new QButtonGroup(this);
    group->setObjectName(name);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], box);
        button->setObjectName(name + QString::number(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

namespace {

// Checks the item, or none for -1.
void checkItem(QButtonGroup* group, int item) {
    // An id with no button, such as -1, unchecks every button. Exclusivity is switched off
    // meanwhile, because an exclusive group keeps its checked button checked.
    if (QAbstractButton* button = group->button(item)) {
        button->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

}  // namespace

QButtonGroup* TFrmDrv::boundRadioGroup(QGroupBox* box, const QString& name, const QString& field,
                                       const QStringList& captions, const QStringList& values, int nullItem) {
    QButtonGroup* group = radioGroup(box, name, captions);
    columnControls_[field.toLower()] = box;
    // A click stores the value that has the button's id as its index.
    connect(group, &QButtonGroup::idClicked, this, [this, field, values](int id) { row_.set(field, values[id]); });
    rowViews_.push_back([this, group, field, values, nullItem] {
        // A null column checks nullItem. A stored value is trimmed and then looked up among the
        // values. A value not in the list checks no button.
        checkItem(group, row_.isNull(field) ? nullItem : int(values.indexOf(row_.text(field).trimmed())));
    });
    return group;
}

QComboBox* TFrmDrv::boundCombo(const QString& name, const QString& field, const QStringList& items, int nullItem) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->addItems(items);
    columnControls_[field.toLower()] = combo;
    // activated fires only on the user's choice. The item text is stored, not the index.
    connect(combo, &QComboBox::activated, this, [this, combo, field](int index) {
        row_.set(field, combo->itemText(index));
    });
    rowViews_.push_back([this, combo, field, items, nullItem] {
        // A null column shows nullItem. A value not in the items selects no entry.
        combo->setCurrentIndex(row_.isNull(field) ? nullItem : int(items.indexOf(row_.text(field).trimmed())));
    });
    return combo;
}

// ---------------------------------------------------------------------------
// Opening

void TFrmDrv::FormCreate() {
    const QColor windowText = palette().color(QPalette::WindowText);
    // The line kinds start from the palette's text and base colours, unbolded. The row's working
    // values override them afterwards.
    const QColor window = palette().color(QPalette::Base);
    for (int i = 0; i < kLineKinds; ++i) {
        MeiColor[i] = windowText;
        MeiBColor[i] = window;
        MeiBold[i] = false;
    }
    // Choices of null columns show their preset items (rowViews_).
    if (row_.text(QStringLiteral("fRekiKu")).isEmpty()) row_.set(QStringLiteral("fRekiKu"), QStringLiteral("R"));
    // Every bound control is shown from row_.
    for (const auto& view : rowViews_) view();

    // The palette colours and the dialog's own font are passed to the row's working values.
    const RowWorkingValues working = loadRowWorkingValues(row_, windowText, window, ownFont_, ownFontSize_);
    showWorkingValues(working);
    loadEras();
    DbSyaCDExit();

    const OptionsStores stores = loadOptionsStores(ProgramDir());
    showStores(stores);
    // The estimate folder and the current directory at opening are kept for done, which chooses
    // the current directory at closing.
    OldDir = eDatDir->text();
    SaveDir = QDir::currentPath();
}

void TFrmDrv::showWorkingValues(const RowWorkingValues& w) {
    for (int i = 0; i < kLineKinds; ++i) {
        MeiColor[i] = w.lineKinds[i].text;
        MeiBColor[i] = w.lineKinds[i].back;
        MeiBold[i] = w.lineKinds[i].bold;
    }
    shAuto->setColour(w.autoColor);
    selectFont(Combo1, w.gridFont);
    const int sizeIndex = Combo2->findText(QString::number(w.gridFontSize));
    // A size not in the list falls back to the entry of the dialog's own size.
    Combo2->setCurrentIndex(sizeIndex >= 0 ? sizeIndex : Combo2->findText(QString::number(ownFontSize_)));
    // Entry n of the pattern combo, from 1 on, shows pattern n-1. Entry 0 is left as it is.
    for (int n = 1; n <= kUserPatterns; ++n) CbMeiPat->setItemText(n, w.patterns[n - 1]);
    for (int n = 0; n < kPriceBands; ++n) ComboT[n]->setCurrentIndex(w.tHasu[n]);
    List1->viewport()->update();
}

void TFrmDrv::showStores(const OptionsStores& s) {
    eMstDir->setText(s.mstDir);
    eDatDir->setText(s.datDir);
    eRepDir->setText(s.repDir);
    eHbkDir->setText(s.hbkDir);
    for (int i = 0; i < kReportSlots; ++i) ePPat[i]->setText(s.reportFiles[i]);

    selectFont(cbFont2, s.hinFont);
    selectSize(cbSize2, s.hinFSize);
    selectFont(CbKenFont, s.kenFont);
    selectSize(CbKenSize, s.kenFSize);
    selectFont(cbZFont, s.zai.font);
    selectSize(cbZFSize, s.zai.size);
    selectFont(cbCFont, s.code.font);
    selectSize(cbCFSize, s.code.size);
    // An index with no radio button unchecks the whole group.
    checkItem(rFName, s.iniFName);
    CbDirect->setChecked(s.dEdit);
    EdSum->setText(s.sumStr);
    for (int i = 0; i < 3; ++i) EdHyodai[i]->setText(s.hyodai[i]);
    for (int i = 0; i < 2; ++i) EdMemo[i]->setText(s.memo[i]);
    checkItem(rTaniPer, s.taniPer);
    EdHyoMax->setText(s.hyoMaxCnt);
    CbHin1->setChecked(s.hinUBFlg);
    cKakeKu->setCurrentIndex(s.kakeKu);
    ShGBack->setColour(s.zai.back);
    // The text and selection colours have no control of their own. They are kept here and handed
    // back unchanged by currentStores.
    zaiText_ = s.zai.text;
    zaiSelect_ = s.zai.select;
    ShCBack->setColour(s.code.back);
    codeText_ = s.code.text;
    codeSelect_ = s.code.select;
    ShGyoF->setColour(s.gyoFColor);
    ShgyoB->setColour(s.gyoBColor);
    cGyoBold->setChecked(s.gyoBold);
    showGuidePreviews();
}

void TFrmDrv::fillFontCombo(QComboBox* combo) const {
    combo->addItems(QFontDatabase::families());
    // The dialog's font is added at the top when the system families lack it, so selectFont can
    // fall back to it.
    if (combo->findText(ownFont_) < 0) combo->insertItem(0, ownFont_);
}

// A font that is not in the list selects the dialog's own.
void TFrmDrv::selectFont(QComboBox* combo, const QString& name) const {
    // An empty name goes straight to the dialog's font.
    const int index = name.isEmpty() ? -1 : combo->findText(name);
    combo->setCurrentIndex(index >= 0 ? index : combo->findText(ownFont_));
}

// A size that is not in the list selects the third entry, "9".
void TFrmDrv::selectSize(QComboBox* combo, int size) const {
    const int index = combo->findText(QString::number(size));
    combo->setCurrentIndex(index >= 0 ? index : 2);
}

void TFrmDrv::loadEras() {
    eras_.clear();
    CbGengo1->clear();
    // Entry 0 is the Western calendar. The eras follow, era i at entry i+1.
    CbGengo1->addItem(QStringLiteral("西暦"));
    try {
        eras_ = readEraRows(dbm_.TblRki);
    } catch (const Error&) {
        // If reading the era table fails, only entry 0 remains.
        eras_.clear();  // no era table in this master folder: only the Western calendar
    }
    for (const EraRow& era : eras_) CbGengo1->addItem(era.name);
    const QString letter = row_.text(QStringLiteral("fRekiKu")).trimmed();
    int index = -1;
    // The letter "0" selects the Western calendar. Any other letter selects the first era with
    // that letter. No match leaves no entry selected.
    if (letter == QStringLiteral("0")) index = 0;
    for (size_t i = 0; i < eras_.size() && index < 0; ++i)
        if (eras_[i].letter == letter) index = int(i) + 1;
    CbGengo1->setCurrentIndex(index);
    showGengoLabel();
}

void TFrmDrv::showGengoLabel() {
    // In Western mode the label is empty. Otherwise it shows fNengo, then "1年＝", then fWa + 1,
    // then "年". For example, fWa 2018 shows "1年＝2019年".
    if (row_.text(QStringLiteral("fRekiKu")).trimmed() == QStringLiteral("0")) {
        LbGengo1->clear();
        return;
    }
    LbGengo1->setText(row_.text(QStringLiteral("fNengo")) + QStringLiteral("1年＝") +
                      QString::number(row_.integer(QStringLiteral("fWa")) + 1) + QStringLiteral("年"));
}

// ---------------------------------------------------------------------------
// What the controls hold

OptionsStores TFrmDrv::currentStores() const {
    OptionsStores s;
    s.mstDir = eMstDir->text();
    s.datDir = eDatDir->text();
    s.repDir = eRepDir->text();
    s.hbkDir = eHbkDir->text();
    for (int i = 0; i < kReportSlots; ++i) s.reportFiles[i] = ePPat[i]->text();
    // No checked button gives checkedId -1, which is stored as 0.
    s.iniFName = std::max(0, rFName->checkedId());
    s.dEdit = CbDirect->isChecked();
    for (int i = 0; i < 3; ++i) s.hyodai[i] = EdHyodai[i]->text();
    for (int i = 0; i < 2; ++i) s.memo[i] = EdMemo[i]->text();
    // An empty maximum count is stored as "0".
    s.hyoMaxCnt = EdHyoMax->text().isEmpty() ? QStringLiteral("0") : EdHyoMax->text();
    s.sumStr = EdSum->text();
    s.kakeKu = std::max(0, cKakeKu->currentIndex());
    s.taniPer = std::max(0, rTaniPer->checkedId());
    s.hinUBFlg = CbHin1->isChecked();
    s.hinFont = cbFont2->currentText();
    // Sizes are parsed from the combo text. Text that is not a number gives 0.
    s.hinFSize = cbSize2->currentText().toInt();
    s.kenFont = CbKenFont->currentText();
    s.kenFSize = CbKenSize->currentText().toInt();
    s.zai = {cbZFont->currentText(), cbZFSize->currentText().toInt(), ShGBack->colour(), zaiText_, zaiSelect_};
    s.code = {cbCFont->currentText(), cbCFSize->currentText().toInt(), ShCBack->colour(), codeText_, codeSelect_};
    s.gyoFColor = ShGyoF->colour();
    s.gyoBColor = ShgyoB->colour();
    s.gyoBold = cGyoBold->isChecked();
    return s;
}

RowWorkingValues TFrmDrv::currentWorkingValues() const {
    RowWorkingValues w;
    // This mirrors showWorkingValues. Unselected combos give -1, which is clamped to 0.
    for (int i = 0; i < kLineKinds; ++i) w.lineKinds[i] = {MeiColor[i], MeiBColor[i], MeiBold[i]};
    w.autoColor = shAuto->colour();
    w.gridFont = Combo1->currentText();
    w.gridFontSize = Combo2->currentText().toInt();
    for (int n = 1; n <= kUserPatterns; ++n) w.patterns[n - 1] = CbMeiPat->itemText(n);
    for (int n = 0; n < kPriceBands; ++n) w.tHasu[n] = std::max(0, ComboT[n]->currentIndex());
    return w;
}

// ---------------------------------------------------------------------------
// OK, Cancel, closing

void TFrmDrv::refuse(const QString& message, QWidget* focus) {
    // A focus control of nullptr leaves the focus where it is.
    messages().beep();
    showMessage(message, MsgIcon::Warning);
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}

void TFrmDrv::Button2Click() {
    // The master folder is checked first and the expense ranges second. Either refusal returns
    // with nothing written.
    const QString masterFolder = masterFolderOf(eMstDir->text());
    if (const auto refusal = checkMasterFolder(masterFolder)) {
        refuse(refusal->message, nullptr);
        return;
    }
    if (const auto refusal = checkExpenseRanges(row_)) {
        QWidget* field = controlOf(refusal->field);
        // A range refusal brings the TabKeihi page to the front, and the refused column's control
        // takes the focus.
        PageControl1->setCurrentIndex(PageControl1->indexOf(PageControl1->findChild<QWidget*>(QStringLiteral("TabKeihi"))));
        refuse(refusal->message, field);
        return;
    }

    completeSettingsRow(row_);
    storeRowWorkingValues(row_, currentWorkingValues());
    // The row is completed, given the working values and posted to TblDrv. refreshGlobals then
    // reloads the globals from that table, so the post must come first.
    row_.post(dbm_.TblDrv);
    // The controls are shown again from the completed row.
    for (const auto& view : rowViews_) view();

    const OptionsStores stores = currentStores();
    refreshGlobals();
    notifyOptionsApplied(appliedOptionsFrom(row_, stores));
    // The stores are taken from the controls, then written to the registry, and after the masters
    // are reconnected to the new folder, to the ini file. The masters reopen last, before the
    // dialog closes.
    writeRegistryOptions(stores);
    if (main_) main_->DisplayKakeKu();
    reconnectMasters(dbm_, masterFolder);
    writeIniOptions(stores, masterFolder);
    reopenMasters(dbm_);
    accept();
}

// The settings globals: the row's decimals and modes (the clipboard and undo
// flags stay as they are), and the main window's protection list and
// preferences.
void TFrmDrv::refreshGlobals() {
    // The two flags are saved before loadSettingsGlobals and restored after it, so reloading from
    // TblDrv does not change them.
    const bool copyFlag = gMeiCopyFlg;
    const bool undoFlag = gUndoFlg;
    loadSettingsGlobals(dbm_.TblDrv);
    gMeiCopyFlg = copyFlag;
    gUndoFlg = undoFlag;
    // Without a main window only the globals are refreshed.
    if (!main_) return;
    main_->gOffHin = row_.text(QStringLiteral("fOffHin"));
    // No checked button gives -1, which is stored as 0.
    main_->gIniFName = std::max(0, rFName->checkedId());
    main_->gTaniPer = std::max(0, rTaniPer->checkedId());
    main_->gKakeKu = std::max(0, cKakeKu->currentIndex());
}

// Cancel writes nothing: the edits in row_ are lost with the dialog.
void TFrmDrv::Button1Click() { reject(); }

// FormClose: after OK with another estimate folder the current directory
// becomes that folder; otherwise it returns to where it was at opening.
void TFrmDrv::done(int result) {
    // OK, Cancel and closing all pass through here. The new estimate folder becomes current only
    // after OK, when it differs from the folder at opening, is not empty and exists. In every
    // other case the directory from the opening is restored.
    const QString datDir = eDatDir->text().trimmed();
    if (result == QDialog::Accepted && datDir != OldDir && !datDir.isEmpty() && QDir(datDir).exists())
        QDir::setCurrent(datDir);
    else if (!SaveDir.isEmpty())
        QDir::setCurrent(SaveDir);
    // The dialog closes only after the current directory is set.
    QDialog::done(result);
}

}  // namespace nm
