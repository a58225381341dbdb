// The customer editor with its groups; see customer_form.h.
#include "masters/grid/customer_form.h"

#include "app/data_module.h"
#include "app/masters/grid/entry_rules.h"
#include "controls/control_errors.h"
#include "masters/column_hint.h"
#include "masters/column_layout_file.h"
#include "masters/db_navigator.h"
#include "masters/grid/pick_list_menu.h"
#include "platform/messages.h"
#include "platform/settings/registry_settings.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace nm {

namespace {

// File names of the saved customer and group column layouts. columnsFile resolves them under the
// NMRAINI8 alias folder.
const char* const kCustomerColumns = "h1tiscol.dat";
const char* const kGroupColumns = "h1grpcol.dat";

}  // namespace

// Tbl is closed here so that applyGroupMode, at the end of the constructor, opens it with the
// index and master link of the kept mode.
TFrmTis::TFrmTis(TFrmDbm& dbm, QWidget* owner)
    : TFrmMasterGrid(dbm, *FindMasterEntry(QStringLiteral("TFrmTis")), owner), TblGrp(dbm.DbTbl, QStringLiteral("M8GRP.DB")) {
    resize(980, 520);
    Tbl.Close();
    DsrGrp = new TDataSource(this);
    DsrGrp->SetDataSet(&TblGrp);

    // The group panel left of the customers, behind a splitter.
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    GrpPanel = new QWidget(Splitter1);
    auto* groupLayout = new QVBoxLayout(GrpPanel);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->addWidget(new QLabel(QStringLiteral("グループ"), GrpPanel));
    DBGrd2 = new TNMGrid(GrpPanel);
    DBGrd2->setObjectName(QStringLiteral("DBGrd2"));
    DBGrd2->SetOptions(TGridOptions(dgEditing) | dgAlwaysShowEditor | dgTitles | dgTabs | dgCancelOnExit);
    DBGrd2->SetDataSource(DsrGrp);
    DBGrd2->SetWholeTitles(true);
    groupLayout->addWidget(DBGrd2);
    auto* customers = new QWidget(Splitter1);
    auto* customerLayout = new QVBoxLayout(customers);
    customerLayout->setContentsMargins(0, 0, 0, 0);
    customerLayout->addWidget(new QLabel(QStringLiteral("提出先"), customers));
    // DBGrd1 is moved out of the base row layout into the right splitter pane. The splitter then
    // takes its place in gridRow_ with stretch 1.
    gridRow_->removeWidget(DBGrd1);
    DBGrd1->setParent(customers);
    customerLayout->addWidget(DBGrd1);
    Splitter1->setStretchFactor(1, 3);
    gridRow_->addWidget(Splitter1, 1);

    SpGrp1 = new QPushButton(QStringLiteral("グループ表示"), this);
    SpGrp1->setObjectName(QStringLiteral("SpGrp1"));
    SpGrp1->setCheckable(true);
    Button2 = new QPushButton(QStringLiteral("表示を初期状態に戻す"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* tools = new QHBoxLayout;
    tools->addWidget(SpGrp1);
    tools->addWidget(Button2);
    tools->addStretch(1);
    body_->insertLayout(0, tools);
    connect(SpGrp1, &QPushButton::clicked, this, [this] { SpGrp1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    // Rules of both tables.
    ApplyCustomerRules(Tbl);
    InstallPickLists(*DBGrd1, *Dsr, CustomerPickLists());
    // Customers are checked with the entry's own rules before posting. Groups only get the
    // required-field check of their rules.
    Tbl.BeforePost = [this](db::Table& t) { CustomerBeforePost(t, entry_->rules); };
    ApplyFieldRules(TblGrp, CustomerGroupRules());
    TblGrp.BeforePost = [](db::Table& t) { CheckRequiredFields(t, CustomerGroupRules()); };
    // A change of group row changes the shown customers in group mode, so the count is refreshed.
    // This is skipped while Tbl is closed.
    DsrGrp->OnDataChange = [this](TDataSource&) {
        if (Tbl.Active()) ShowRecordCount();
    };
    // Entering either grid points the shared navigator at that grid's data source and shows the
    // rule of its current column.
    DBGrd1->OnEnter = [this] { gridEntered(*DBGrd1, entry_->rules); };
    DBGrd2->OnEnter = [this] { gridEntered(*DBGrd2, CustomerGroupRules()); };
    DBGrd2->OnColEnter = [this] { ShowColumnRule(*DBGrd2, CustomerGroupRules(), StatusPanel0); };
    StatusPanel0->clear();

    // Creation: the kept columns, the kept mode.
    DBGrd1->SetColumns(LoadColumnLayout(columnsFile(kCustomerColumns), CustomerColumns()));
    DBGrd2->SetColumns(LoadColumnLayout(columnsFile(kGroupColumns), GroupColumns()));
    SpGrp1->setChecked(RegSettings::GrpFlg());
    applyGroupMode();
    ShowRecordCount();
}

TFrmTis::~TFrmTis() { CloseTables(); }

std::vector<TColumn> TFrmTis::CustomerColumns() const { return entryColumns(entry_->rules); }
std::vector<TColumn> TFrmTis::GroupColumns() const { return entryColumns(CustomerGroupRules()); }

QString TFrmTis::columnsFile(const char* name) const {
    return dbm_.GetAliasPath(QStringLiteral("NMRAINI8")) + QString::fromLatin1(name);
}

// Both tables are closed first so the index and master link can change. In group mode Tbl uses ix2
// and follows TblGrp on fCD, and the group table opens before the customers. Otherwise the panel
// is hidden and the link and index are cleared. Both data sources are notified afterwards.
void TFrmTis::applyGroupMode() {
    Tbl.Close();
    TblGrp.Close();
    if (SpGrp1->isChecked()) {
        Tbl.SetIndexName(QStringLiteral("ix2"));
        Tbl.Follow(&TblGrp, QStringLiteral("fCD"));
        RunReported([this] {
            TblGrp.Open();
            Tbl.Open();
        });
        Splitter1->widget(0)->show();
    } else {
        Splitter1->widget(0)->hide();
        Tbl.Follow(nullptr, QString());
        Tbl.SetIndexName(QString());
        RunReported([this] { Tbl.Open(); });
    }
    DsrGrp->DataSetChanged();
    Dsr->DataSetChanged();
}

void TFrmTis::SpGrp1Click() {
    applyGroupMode();
    (SpGrp1->isChecked() ? DBGrd2 : DBGrd1)->setFocus();
    ShowRecordCount();
}

// Example: group mode with 3 groups and Tbl holding 12 rows gives "グループ件数 3 件／登録件数 12 件". Without
// group mode, or with the group table closed, the base wording is used.
QString TFrmTis::CountText() {
    if (!Tbl.Active()) return {};
    const QString customers = QString::number(Tbl.RecordCount());
    if (SpGrp1->isChecked() && TblGrp.Active())
        return QStringLiteral("グループ件数 ") + QString::number(TblGrp.RecordCount()) +
               QStringLiteral(" 件／登録件数 ") + customers + QStringLiteral(" 件");
    return RecordCountText(Tbl.RecordCount());
}

void TFrmTis::gridEntered(TNMGrid& grid, const FieldRules& rules) {
    DBNav1->SetDataSource(grid.DataSource());
    ShowColumnRule(grid, rules, StatusPanel0);
}

// The group layout file is always removed. Only when the customer file existed is the user warned
// and ResetFlg set, which stops CloseTables from writing the layouts back, so the built-in columns
// apply at the next opening.
void TFrmTis::Button2Click() {
    QFile::remove(columnsFile(kGroupColumns));
    const QString customers = columnsFile(kCustomerColumns);
    if (!QFile::exists(customers)) return;
    QFile::remove(customers);
    showWarning(QStringLiteral("表示を有効にするには一旦画面を閉じてください。"));
    ResetFlg = true;
}

// Returns early once closed_ is set. Otherwise the master link is dropped after the base closes
// the tables, and the mode and both layouts are saved unless ResetFlg is set.
void TFrmTis::CloseTables() {
    if (closed_) return;
    TFrmMasterGrid::CloseTables();
    Tbl.Follow(nullptr, QString());
    if (ResetFlg) return;
    RegSettings::SetGrpFlg(SpGrp1->isChecked());
    SaveColumnLayout(columnsFile(kCustomerColumns), DBGrd1->Columns());
    SaveColumnLayout(columnsFile(kGroupColumns), DBGrd2->Columns());
}

}  // namespace nm
