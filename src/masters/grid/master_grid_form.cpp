// The grid editor of a small master; see master_grid_form.h.
#include "masters/grid/master_grid_form.h"

#include "app/data_module.h"
#include "app/masters/grid/entry_rules.h"
#include "controls/control_errors.h"
#include "masters/column_hint.h"
#include "masters/db_navigator.h"
#include "masters/grid/pick_list_menu.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace nm {

namespace {

// The texts a number column shows in place of its values: its pick list's.
QStringList PickTexts(const MasterGridEntry& entry, const QString& field) {
    // Searches the customer lists, then the calculation-formula lists, then the entry's own lists,
    // and the first case-insensitive field match wins. A field named in an earlier list therefore
    // hides a same-named one later.
    for (const std::vector<PickListField>* lists : {&CustomerPickLists(), &CalcFormulaPickLists(), &entry.pickLists})
        for (const PickListField& list : *lists)
            if (list.field.compare(field, Qt::CaseInsensitive) == 0) return list.texts;
    return {};
}

}  // namespace

TFrmMasterGrid::TFrmMasterGrid(TFrmDbm& dbm, const MasterGridEntry& entry, QWidget* owner)
    : QDialog(owner), Tbl(entry.workDatabase ? dbm.DbIni : dbm.DbTbl, entry.table), dbm_(dbm), entry_(&entry) {
    // The object name drops the form name's first letter, so "TFrmTnt" becomes "FrmTnt".
    setObjectName(entry.form.mid(1));
    setWindowTitle(entry.caption);
    resize(760, 480);

    Dsr = new TDataSource(this);
    Dsr->SetDataSet(&Tbl);
    DBGrd1 = new TNMGrid(this);
    DBGrd1->setObjectName(QStringLiteral("DBGrd1"));
    DBGrd1->SetOptions(TGridOptions(dgEditing) | dgAlwaysShowEditor | dgTitles | dgTabs | dgCancelOnExit);
    DBGrd1->SetDataSource(Dsr);
    DBGrd1->SetWholeTitles(true);
    LCount = new QLabel(this);
    LCount->setObjectName(QStringLiteral("LCount"));
    LCount->setVisible(entry.countInLabel);

    DBNav1 = new TDBNavigator(this);
    DBNav1->setObjectName(QStringLiteral("DBNav1"));
    DBNav1->SetDataSource(Dsr);
    Button1 = new QPushButton(entry.closeCaption, this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    BtOK = new QPushButton(QStringLiteral("OK"), this);
    BtOK->setObjectName(QStringLiteral("BtOK"));
    BtCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    BtAuto = new QPushButton(QStringLiteral("自動"), this);
    BtAuto->setObjectName(QStringLiteral("BtAuto"));
    // The pick buttons stay hidden until SetPickMode shows the ones its mode needs.
    for (QPushButton* b : {BtOK, BtCancel, BtAuto}) b->hide();
    connect(BtOK, &QPushButton::clicked, this, [this] { Pick(false); });
    connect(BtAuto, &QPushButton::clicked, this, [this] { Pick(true); });
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);

    StatusBar1 = new QStatusBar(this);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel0, 1);
    StatusBar1->addPermanentWidget(StatusPanel1);

    gridRow_ = new QHBoxLayout;
    gridRow_->addWidget(DBGrd1, 1);
    body_ = new QVBoxLayout;
    body_->addWidget(LCount);
    body_->addLayout(gridRow_, 1);
    buttons_ = new QHBoxLayout;
    buttons_->addWidget(DBNav1);
    buttons_->addStretch(1);
    for (QPushButton* b : {BtAuto, BtOK, BtCancel, Button1}) buttons_->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body_, 1);
    layout->addLayout(buttons_);
    layout->addWidget(StatusBar1);

    DBGrd1->OnColEnter = [this] { ShowColumnRule(*DBGrd1, entry_->rules, StatusPanel0); };
    DBGrd1->OnDblClick = [this] {
        // Double-click picks only in pick mode, where SetPickMode has switched the grid to row
        // selection.
        if (pickMode_ && (DBGrd1->Options() & dgRowSelect)) Pick(false);
    };
    // Runs while Tbl is still closed, as InitMod also does. This way the display field, columns
    // and table events are in place before openTable opens it.
    installRules();
    if (!entry.pickLists.empty()) InstallPickLists(*DBGrd1, *Dsr, entry.pickLists);
    openTable();
}

TFrmMasterGrid::~TFrmMasterGrid() { CloseTables(); }

// Columns of the rules' fields, each at least as wide as the pick texts it
// shows (a number that does not fit would show as "####"); the grid widens a
// column to its title.
std::vector<TColumn> TFrmMasterGrid::entryColumns(const FieldRules& rules) const {
    // Worked width for a number column: it starts at 64, a pick text 70 px wide raises it to 78,
    // and a rule width above 0 then overrides both.
    const int cellMargin = 8;  // the cell's margins and its rule
    std::vector<TColumn> out;
    for (const FieldRule& rule : rules) {
        TColumn c;
        c.FieldName = rule.field;
        c.Title = rule.label;
        // A column counts as a number when its rule has a nonzero low or high bound. Such columns
        // start narrower and are right-aligned.
        const bool number = rule.low || rule.high;
        c.Width = number ? 64 : 120;
        for (const QString& text : PickTexts(*entry_, rule.field))
            c.Width = std::max(c.Width, DBGrd1->fontMetrics().horizontalAdvance(text) + cellMargin);
        if (rule.width > 0) c.Width = rule.width;
        if (number) c.Alignment = Qt::AlignRight;
        // The name column is read-only, because its text is produced by OnGetText rather than
        // stored.
        c.ReadOnly = entry_->nameColumn && entry_->nameColumn->field == rule.field;
        out.push_back(c);
    }
    return out;
}

void TFrmMasterGrid::installRules() {
    // The display field is added only when the entry declares a name column and the table has no
    // field of that name.
    if (const auto& shown = entry_->nameColumn; shown && !Tbl.FindField(shown->field)) {
        db::Field& name = Tbl.AddDisplayField({shown->field, db::FieldType::Alpha, 32});
        name.OnGetText = [this, source = shown->source, text = shown->name](const db::Field&) -> QString {
            const db::Field& value = Dsr->DisplayRecord().FieldByName(source);
            // The shown name comes from the source field of the displayed record. A null source
            // shows an empty cell rather than the text for 0.
            return value.IsNull() ? QString() : text(value.AsInteger());
        };
    }
    DBGrd1->SetColumns(entryColumns(entry_->rules));
    ApplyFieldRules(Tbl, entry_->rules);
    Tbl.BeforePost = [this](db::Table& t) { CheckRequiredFields(t, entry_->rules); };
    Tbl.AfterPost = [this](db::Table&) { ShowRecordCount(); };
    Tbl.AfterDelete = [this](db::Table&) { ShowRecordCount(); };
    // Deletion is checked only for masters with kept codes, using the code in the first rule's
    // field. Throwing Abort cancels the delete.
    Tbl.BeforeDelete = [this](db::Table& t) {
        if (!entry_->keptCodes.empty() &&
            RefuseDeletion(*entry_, t.FieldByName(entry_->rules.front().field).AsInteger()))
            throw Abort();
    };
}

void TFrmMasterGrid::openTable() {
    try {
        Tbl.SetIndexName(entry_->index);
        Tbl.Open();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
    Dsr->DataSetChanged();
    ShowRecordCount();
    ShowColumnRule(*DBGrd1, entry_->rules, StatusPanel0);
}

void TFrmMasterGrid::InitMod(int sw) {
    // The table is closed before the entry and table name are swapped, and the rules are
    // reinstalled for the new entry before reopening.
    Tbl.Close();
    entry_ = &RemarkEntry(sw);
    setWindowTitle(entry_->caption);
    Tbl.SetTableName(entry_->table);
    installRules();
    openTable();
}

QString TFrmMasterGrid::CountText() { return Tbl.Active() ? RecordCountText(Tbl.RecordCount()) : QString(); }

void TFrmMasterGrid::ShowRecordCount() {
    // Only entries with showsCount display a count, either in LCount or in status panel 1, as
    // countInLabel says.
    if (entry_->showsCount) (entry_->countInLabel ? LCount : StatusPanel1)->setText(CountText());
}

void TFrmMasterGrid::SetPickMode(PickMode mode) {
    pickMode_ = true;
    setWindowTitle(mode == PickMode::ConditionNames ? QStringLiteral("条件名選択") : QStringLiteral("明細印刷ﾍｯﾀﾞ選択"));
    // The shrink is measured before the status bar is hidden, so the window loses exactly the
    // bar's height.
    const int shrink = StatusBar1->sizeHint().height();
    for (QWidget* w : std::initializer_list<QWidget*>{DBNav1, StatusBar1, Button1}) w->hide();
    resize(width(), height() - shrink);
    BtOK->show();
    BtCancel->show();
    BtAuto->setVisible(mode == PickMode::PrintHeaders);
    // Replacing the options drops dgEditing, so the grid becomes a read-only row selector.
    DBGrd1->SetOptions(TGridOptions(dgTitles) | dgRowSelect);
}

void TFrmMasterGrid::Pick(bool automatic) {
    // On a closed table nothing happens. On an empty table an OK also does nothing and the dialog
    // stays open, but "自動" still accepts with code 0.
    if (!Tbl.Active()) return;
    if (automatic) {
        PickedCode = 0;
    } else {
        if (Tbl.IsEmpty()) return;
        PickedCode = Tbl.FieldByName(entry_->rules.front().field).AsInteger();
        PickedNames.clear();
        // Missing fMei fields are skipped, so a table without them, such as the print headers,
        // leaves PickedNames empty.
        for (int i = 1; i <= 6; ++i)
            if (db::Field* f = Tbl.FindField(QStringLiteral("fMei%1").arg(i))) PickedNames << f->AsString();
    }
    accept();
}

void TFrmMasterGrid::done(int result) {
    // A row in edit is posted (or refused) before the form may close.
    if (result != Rejected || !pickMode_)
        for (TDataSource* s : Sources())
            if (s->Active() && !RunReported([s] { s->CheckBrowseMode(); })) return;
    CloseTables();
    QDialog::done(result);
}

void TFrmMasterGrid::CloseTables() {
    // The closed_ flag makes this run once, although both done and the destructor call it.
    if (closed_) return;
    closed_ = true;
    for (TDataSource* s : Sources()) {
        db::Table* t = s->DataSet();
        if (!t) continue;
        // A row still in edit or insert is cancelled here, not posted.
        if (t->State() == db::DataSetState::Edit || t->State() == db::DataSetState::Insert) t->Cancel();
        t->Close();
    }
}

}  // namespace nm
