// The table viewer of the diagnostic commands.
#include "shell/tableviewer/table_viewer.h"

#include "controls/data_source.h"
#include "controls/nm_grid.h"
#include "platform/messages.h"

#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace nm {

namespace {

// A closed table is skipped. A range with the same value at both ends keeps only the rows whose
// first key field equals misNo. The data source is then told, so its grid shows the narrowed rows.
void restrictTo(db::Table& table, TDataSource* source, const QString& misNo) {
    if (!table.Active()) return;
    table.SetRange({misNo}, {misNo});
    source->DataSetChanged();
}

}  // namespace

// Both tables start named M9MEISAI.DB on the given database and stay closed until OpenTables names
// and opens them. The panel, sources and grids are children of the dialog.
TFrDbMei::TFrDbMei(db::Database& database, QWidget* owner)
    : QDialog(owner), Table1(database, QStringLiteral("M9MEISAI.DB")), Table2(database, QStringLiteral("M9MEISAI.DB")) {
    setObjectName(QStringLiteral("FrDbMei"));
    setWindowTitle(QStringLiteral("FrDbMei"));
    resize(854, 726);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QHBoxLayout(Panel1);
    Button1 = new QPushButton(QStringLiteral("Button1"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    panelLayout->addWidget(Button1);
    panelLayout->addStretch(1);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    DataSource1 = new TDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->SetDataSet(&Table1);
    DataSource2 = new TDataSource(this);
    DataSource2->setObjectName(QStringLiteral("DataSource2"));
    DataSource2->SetDataSet(&Table2);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    DBGrid1 = new TNMGrid(splitter);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetOptions(dgEditing | dgAlwaysShowEditor | dgTitles | dgTabs);
    DBGrid1->SetDataSource(DataSource1);
    // Only the upper grid gets the key handler, so records can be deleted only there.
    DBGrid1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { confirmDelete(key, shift); };
    DBGrid2 = new TNMGrid(splitter);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->SetOptions(dgEditing | dgTitles | dgTabs);
    DBGrid2->SetDataSource(DataSource2);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(DBGrid2);
    // The upper grid gets 320 pixels, and the lower one gets the rest of the dialog's 726-pixel
    // height.
    splitter->setSizes({320, 726 - 320});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addWidget(splitter, 1);
}

TFrDbMei::~TFrDbMei() {
    // The grids let go of their sources before the tables close.
    delete DBGrid1;
    delete DBGrid2;
    // The sources are detached before the closes, so no source still points at a table that is
    // closing; Table2 closes before Table1.
    DataSource1->SetDataSet(nullptr);
    DataSource2->SetDataSet(nullptr);
    Table2.Close();
    Table1.Close();
}

void TFrDbMei::OpenTables(const QString& table1, const QString& table2) {
    Table1.SetTableName(table1);
    Table1.Open();
    DataSource1->DataSetChanged();
    // An empty second name leaves Table2 closed, so the lower grid stays empty and Button1Click
    // skips it.
    if (table2.isEmpty()) return;
    Table2.SetTableName(table2);
    Table2.Open();
    DataSource2->DataSetChanged();
}

void TFrDbMei::Button1Click() {
    restrictTo(Table1, DataSource1, QStringLiteral("FrmMis"));
    restrictTo(Table2, DataSource2, QStringLiteral("FrmMis_1"));
}

// Ctrl+Delete deletes the upper grid's record after the user's OK.
void TFrDbMei::confirmDelete(int& key, Qt::KeyboardModifiers shift) {
    // Only Ctrl+Delete is handled. The key is zeroed even when nothing is deleted, so the grid
    // never acts on this Delete itself.
    if (key != Qt::Key_Delete || !(shift & Qt::ControlModifier)) return;
    key = 0;
    // A closed or empty upper table gives no question at all.
    if (!Table1.Active() || Table1.IsEmpty()) return;
    if (showMessage(QStringLiteral("レコードを削除しますか?"), MsgIcon::Question, MsgButtons::OkCancel) ==
        MsgResult::Ok)
        DataSource1->Delete();
}

// CheckBrowseMode settles the upper grid's edit state before Table1 closes. Table2 stays open
// until the destructor.
void TFrDbMei::done(int result) {
    DataSource1->CheckBrowseMode();
    Table1.Close();
    DataSource1->DataSetChanged();
    QDialog::done(result);
}

}  // namespace nm
