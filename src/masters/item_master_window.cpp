// TFrmHin: construction, pages, record count and closing; see
// item_master_window.h. The item page's handlers are in item_page.cpp, the
// class and kind pages' in class_kind_pages.cpp.
#include "masters/item_master_window.h"

#include "app/data_module.h"
#include "app/masters/item_codes.h"
#include "app/masters/folders/item_master_folders.h"
#include "app/masters/item_fields.h"
#include "controls/control_errors.h"
#include "masters/column_hint.h"
#include "masters/column_layout_file.h"
#include "masters/db_navigator.h"
#include "masters/set_window.h"
#include "platform/messages.h"
#include "platform/settings/registry_settings.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace nm {

namespace {

// The kind grid's layout lives in the NMRAINI8 folder, while the item grid's layout
// kItemColumnsFile lives in NMRAHIN8.
const QString kKindColumnsFile = QStringLiteral("M7hsycol.dat");

// Columns follow the order of the width list. Each title is the rule's label, or the field name
// itself when no rule matches.
std::vector<TColumn> columnsOf(const FieldRules& rules, const std::vector<std::pair<const char*, int>>& widths) {
    std::vector<TColumn> out;
    for (const auto& [field, width] : widths) {
        const FieldRule* rule = FindFieldRule(rules, QString::fromLatin1(field));
        TColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = rule ? rule->label : c.FieldName;
        c.Width = width;
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::vector<TColumn> TFrmHin::ItemColumns() {
    return columnsOf(ItemFieldRules(),
                     {{"fCD", 56}, {"fHinban", 120}, {"fMei", 260}, {"fHinSu1", 56}, {"fTani", 40},
                      {"fTanka", 80}, {"fGenka", 80}, {"fTeika", 80}, {"fKake1", 56}, {"fKake2", 56},
                      {"fKake3", 56}, {"fKake4", 56}, {"fKake5", 56}, {"fHinsyu", 48}, {"fSetFlg", 48},
                      {"fRi1", 40}, {"fRi2", 40}, {"fHokyu", 48}, {"fURL", 120}, {"fImage", 36},
                      {"fTiiki", 80}, {"fExpCD1", 100}, {"fExpCD2", 100}});
}

std::vector<TColumn> TFrmHin::KindColumns() {
    return columnsOf(KindFieldRules(),
                     {{"fCD", 56}, {"fMei", 160}, {"fRi1", 48}, {"fRi2", 48}, {"fFTanCD", 56},
                      {"fFTanMei", 160}, {"fKakeMei1", 90}, {"fKakeMei2", 90}, {"fKakeMei3", 90},
                      {"fKakeMei4", 90}, {"fKakeMei5", 90}, {"fHokyu", 56}});
}

TFrmHin::TFrmHin(TFrmDbm& dbm, QWidget* owner)
    : QDialog(owner),
      TblHin(dbm.DbHin, QStringLiteral("M9HINMEI.DB")),
      TblHin2(dbm.DbHin, QStringLiteral("M9HINMEI.DB")),
      TblHme(dbm.DbHin, QStringLiteral("M9HIMST.DB")),
      TblHsy(dbm.DbTbl, QStringLiteral("M7HINCD.DB")),
      TblFuku(dbm.DbTbl, QStringLiteral("M9FUK.DB")),
      TblHik(dbm.DbIni, QStringLiteral("M9hink.DB")),
      dbm_(dbm) {
    setObjectName(QStringLiteral("FrmHin"));
    setWindowTitle(QStringLiteral("品名管理"));
    resize(980, 640);

    DsrHin = new TDataSource(this);
    DsrHin->SetDataSet(&TblHin);
    DsrHme = new TDataSource(this);
    DsrHme->SetDataSet(&TblHme);
    DsrHsy = new TDataSource(this);
    DsrHsy->SetDataSet(&TblHsy);
    DsrHsy2 = new TDataSource(this);
    DsrFuku = new TDataSource(this);
    DsrFuku->SetDataSet(&TblFuku);
    DsrHik = new TDataSource(this);
    DsrHik->SetDataSet(&TblHik);

    PgcHin = new QTabWidget(this);
    PgcHin->setObjectName(QStringLiteral("PgcHin"));
    const char* const captions[] = {"品名編集", "分類登録", "品種登録", "品名マスタ管理"};
    // The tab index is taken as the Page value Tbs1 to Tbs4 by SetActivePage, ActivePage and the
    // page switches.
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget(PgcHin);
        page->setObjectName(QStringLiteral("Tbs%1").arg(i + 1));
        PgcHin->addTab(page, QString::fromUtf8(captions[i]));
    }
    // The page builders create the grids and controls, such as DBGrd5 and SpPic, that the creation
    // step below uses.
    buildItemPage(PgcHin->widget(Tbs1));
    buildClassPage(PgcHin->widget(Tbs2));
    buildKindPage(PgcHin->widget(Tbs3));
    buildFolderPage(PgcHin->widget(Tbs4));

    DBNav1 = new TDBNavigator(this);
    // Any navigator action clears lastKey_ first.
    DBNav1->BeforeAction = [this](TDBNavigator::Button) { lastKey_ = 0; };
    Button1 = new QPushButton(QStringLiteral("閉じる"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    StatusBar1 = new QStatusBar(this);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel0, 1);
    StatusBar1->addPermanentWidget(StatusPanel1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(DBNav1);
    bottom->addStretch(1);
    bottom->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PgcHin, 1);
    layout->addLayout(bottom);
    layout->addWidget(StatusBar1);

    // Creation.
    const QString workFolder = dbm_.GetAliasPath(QStringLiteral("NMRAINI8"));
    // The work file temphin.dat is removed when the window opens, and again by formClose.
    QFile::remove(workFolder + QStringLiteral("temphin.dat"));
    const QString font = RegSettings::HinFont();
    // The registry font is applied only when it is set. Its size is applied only when one is
    // stored.
    if (!font.isEmpty()) {
        QFont f = DBGrd5->font();
        f.setFamily(font);
        if (const auto size = RegSettings::HinFSize()) f.setPointSize(*size);
        DBGrd5->setFont(f);
    }
    SpPic->setChecked(RegSettings::HinPic());
    PicPanel->setVisible(SpPic->isChecked());
    const QString itemFolder = dbm_.GetAliasPath(QStringLiteral("NMRAHIN8"));
    // Each grid loads its saved layout, with the built-in columns given as the default.
    DBGrd5->SetColumns(LoadColumnLayout(itemFolder + kItemColumnsFile, ItemColumns()));
    DBGrd1->SetColumns(LoadColumnLayout(workFolder + kKindColumnsFile, KindColumns()));

    installItemEvents();
    installClassEvents();
    installKindEvents();
    installFolderEvents();
    // Events are installed before the tables open. The item rows are read only when their page is
    // shown.
    openTables();

    connect(PgcHin, &QTabWidget::currentChanged, this, [this](int) {
        // The page being left is handled before lastPage_ moves, so leavePage sees the old page.
        leavePage(lastPage_);
        lastPage_ = ActivePage();
        PgcHinChange();
    });
    // Enter belongs to the grids: no button is the window's default (with
    // rows selected it would open the code entry or close the window).
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
}

TFrmHin::~TFrmHin() {
    formClose();
    // setWindow_ is checked first, so it is deleted only while it still exists.
    if (setWindow_) delete setWindow_.data();
}

void TFrmHin::openTables() {
    try {
        // A failure in this first group is reported, but the item tables are still tried.
        TblHsy.Open();
        TblFuku.Open();
        TblHik.Open();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
    try {
        TblHin2.Open();
        TblHme.Open();
        TblHin.Open();
        LoadClassList();
    } catch (const std::exception&) {
        // If any item table fails, all three are closed and one message tells the user to set the
        // item management file.
        TblHin.Close();
        TblHin2.Close();
        TblHme.Close();
        showError(QStringLiteral("\r\n品名マスタ読込エラー。品名管理ファイルを正しく設定してください。"));
    }
    FillMasterList();
    // The items are read when their page is shown (PgcHinChange).
    for (TDataSource* s : {DsrHme, DsrHsy, DsrHsy2, DsrFuku, DsrHik}) s->DataSetChanged();
}

void TFrmHin::SetActivePage(Page page) {
    // Blocking currentChanged skips leavePage and PgcHinChange. The caller must run PgcHinChange
    // itself, as OpenItemMaster does.
    const QSignalBlocker block(PgcHin);
    PgcHin->setCurrentIndex(page);
    lastPage_ = page;
}

TFrmHin::Page TFrmHin::ActivePage() const { return Page(PgcHin->currentIndex()); }

TDataSource* TFrmHin::pageSource() const {
    switch (ActivePage()) {
    case Tbs1: return DsrHin;
    case Tbs2: return DsrHme;
    case Tbs3: return DsrHsy;
    // The folder page, or any other index, uses DsrHik.
    default: return DsrHik;
    }
}

TNMGrid* TFrmHin::pageGrid() const {
    switch (ActivePage()) {
    case Tbs1: return DBGrd5;
    case Tbs2: return DBGrd3;
    case Tbs3: return DBGrd1;
    default: return DBGrd6;
    }
}

void TFrmHin::PgcHinChange() {
    DBNav1->SetDataSource(pageSource());
    // The defaults are restored on every page change. Only the class page then turns off delete
    // confirmation and deletes through DeleteClassRow.
    DBNav1->OnDelete = nullptr;
    DBNav1->ConfirmDelete = true;
    switch (ActivePage()) {
    case Tbs1:
        if (TblHin.Active()) {
            columnEntered(*DBGrd5, ItemFieldRules());
            Combo1Change();
        }
        // The item page returns early. With TblHin closed, neither the hint nor the count is
        // updated here.
        return;  // Combo1Change showed the count
    case Tbs2:
        DBNav1->ConfirmDelete = false;
        DBNav1->OnDelete = [this] { DeleteClassRow(); };
        columnEntered(*DBGrd3, ClassFieldRules());
        break;
    case Tbs3: columnEntered(*DBGrd1, KindFieldRules()); break;
    case Tbs4:
        columnEntered(*DBGrd6, FolderFieldRules());
        ShowCurrentMaster();
        break;
    }
    ShowRecordCount();
}

void TFrmHin::leavePage(Page page) {
    if (page == Tbs1 && SpGyoSel->isChecked()) SpGyoSelClick(false);
    if (page == Tbs2) LoadClassList();
    if (page == Tbs4) rebuildMasterList();
}

void TFrmHin::ShowRecordCount() {
    db::Table* table = nullptr;
    switch (ActivePage()) {
    case Tbs1: table = &TblHin; break;
    case Tbs2: table = &TblHme; break;
    case Tbs3: table = &TblHsy; break;
    case Tbs4: table = &TblHik; break;
    }
    if (!table->Active()) {
        // A closed table shows "ファイルは閉じています" instead of a count.
        StatusPanel1->setText(QStringLiteral("ファイルは閉じています"));
        return;
    }
    QString text = QStringLiteral("登録件数 ") + QString::number(table->RecordCount());
    // On the item page the TblHin2 count is appended, for example "登録件数 120／340 件".
    if (ActivePage() == Tbs1) text += QStringLiteral("／") + QString::number(TblHin2.RecordCount());
    StatusPanel1->setText(text + QStringLiteral(" 件"));
}

void TFrmHin::columnEntered(TNMGrid& grid, const FieldRules& rules) { ShowColumnRule(grid, rules, StatusPanel0); }

void TFrmHin::SpResetClick() {
    const QString itemFile = dbm_.GetAliasPath(QStringLiteral("NMRAHIN8")) + kItemColumnsFile;
    // Nothing is reset unless the item layout file exists. resetFlg_ stops formClose from writing
    // both files back, so the defaults return on the next open.
    if (!QFile::exists(itemFile)) return;
    QFile::remove(itemFile);
    QFile::remove(dbm_.GetAliasPath(QStringLiteral("NMRAINI8")) + kKindColumnsFile);
    showWarning(QStringLiteral("表示を有効にするには一旦画面を閉じてください。"));
    resetFlg_ = true;
}

void TFrmHin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window whose top lies above the screen's available area gets that area's height minus 50.
    // Its position is not changed.
    if (const QScreen* screen = this->screen(); screen && frameGeometry().top() < screen->availableGeometry().top())
        resize(width(), screen->availableGeometry().height() - 50);
}

void TFrmHin::done(int result) {
    // A row in edit is posted (or refused) before the window may close.
    for (TDataSource* s : {DsrHin, DsrHme, DsrHsy, DsrHik})
        if (s->Active() && !RunReported([s] { s->CheckBrowseMode(); })) return;
    formClose();
    QDialog::done(result);
}

void TFrmHin::formClose() {
    if (closed_) return;
    closed_ = true;
    // The layouts are saved unless SpResetClick removed them during this session.
    if (!resetFlg_) {
        SaveColumnLayout(dbm_.GetAliasPath(QStringLiteral("NMRAHIN8")) + kItemColumnsFile, DBGrd5->Columns());
        SaveColumnLayout(dbm_.GetAliasPath(QStringLiteral("NMRAINI8")) + kKindColumnsFile, DBGrd1->Columns());
    }
    RegSettings::SetHinPic(SpPic->isChecked());
    if (setWindow_) setWindow_->close();
    // Pending edits in every table are cancelled, not posted, before the tables close.
    for (db::Table* t : {&TblHin, &TblHin2, &TblHsy, &TblFuku, &TblHme, &TblHik}) {
        if (t->Editing()) t->Cancel();
        t->Close();
    }
    // The data module's own item table is refreshed so it sees the edits made here.
    if (dbm_.TblHin.Active()) dbm_.TblHin.Refresh();
    const QString workFolder = dbm_.GetAliasPath(QStringLiteral("NMRAINI8"));
    // Removes the work file and both undo files from the NMRAINI8 folder.
    for (const char* name : {"temphin.dat", "setundo1.dat", "setundo2.dat"})
        QFile::remove(workFolder + QString::fromLatin1(name));
}

}  // namespace nm
