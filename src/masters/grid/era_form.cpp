// The era table editor; see era_form.h.
#include "masters/grid/era_form.h"

#include "controls/control_errors.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>

namespace nm {

TFrmRki::TFrmRki(TFrmDbm& dbm, QWidget* owner)
    : TFrmMasterGrid(dbm, *FindMasterEntry(QStringLiteral("TFrmRki")), owner) {
    resize(420, 360);
    LCount->setObjectName(QStringLiteral("Label1"));
    StatusBar1->setObjectName(QStringLiteral("StBar1"));
    Button2 = new QPushButton(QStringLiteral("ｼｽﾃﾑの設定を読込"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons_->insertWidget(buttons_->indexOf(Button1), Button2);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TFrmRki::AppendEra(const QString& name, int offset) {
    if (!Tbl.Active()) return;
    RunReported([&] {
        Dsr->Append();
        Tbl.FieldByName("fMei1").SetAsString(name);
        Tbl.FieldByName("fSa1").SetAsInteger(offset);
        Dsr->RecordChanged();
    });
    DBGrd1->SetSelectedIndex(1);
}

void TFrmRki::Button2Click() {
    // A row being typed is posted (or refused) before the table is replaced.
    if (!Tbl.Active() || !RunReported([this] { Dsr->CheckBrowseMode(); })) return;
    RunReported([this] { loadSystemEras(Tbl, SystemEraList()); });
    // The reload leaves the table closed; the grid shows it anew.
    Tbl.Close();
    openTable();
}

}  // namespace nm
