// TFrZaiTan1, the name and price change of a summary row; see
// row_change_dialog.h.
#include "editortools/summary/row_change_dialog.h"

#include "app/data_module.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/shown_errors.h"
#include "platform/db/table.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nm {

namespace {

// The first table holds the item kinds and the second the order destinations; ShowList fills the
// foot list from one of them, and the name lookups read the same table that matches the box being
// left.
const QString kZaiTanKinds = QStringLiteral("M7HINCD.DB");
const QString kZaiTanHats = QStringLiteral("M6HAT.db");

// An empty pattern adds no validator. Otherwise the validator refuses any keystroke whose text
// could no longer grow into a match; it is parented to the edit, so it is deleted with it.
QLineEdit* zaiTanEdit(QWidget* parent, const char* name, bool readOnly, const QString& pattern = {}) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    if (!pattern.isEmpty()) e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    return e;
}

// The name of code `text` (empty is 0) in a master table by fCD.
QString zaiTanMasterName(TFrmDbm& dbm, const QString& table, const QString& text) {
    // A fresh table is opened on every call. The text is trimmed and passed through toInt, so
    // blank or non-numeric text looks up code 0, and " 12 " looks up 12. A code that is not found
    // gives an empty name.
    db::Table t(dbm.DbTbl, table);
    t.Open();
    return t.FindKey({text.trimmed().toInt()}) ? t.FieldByName("fMei").AsString() : QString();
}

}  // namespace

TFrZaiTan1::TFrZaiTan1(QWidget* owner, TFrmDbm& dbm, const SummaryRowValues& v, Run run)
    : QDialog(owner), dbm_(dbm), run_(std::move(run)) {
    setObjectName(QStringLiteral("FrZaiTan1"));
    setWindowTitle(QStringLiteral("材料集計 品名・単価変更"));
    // Up to ten integer digits with an optional minus, then at most one decimal digit. "-1234.5"
    // can be typed but "1.25" cannot. The pattern also accepts an empty box or a lone "-", and
    // ReadSummaryRowInput judges those.
    const QString price = QStringLiteral("-?\\d{0,10}(\\.\\d?)?");
    EdCD1 = zaiTanEdit(this, "EdCD1", true);
    EdName1 = zaiTanEdit(this, "EdName1", true);
    // Only the new name, price, cost, kind and destination boxes are editable; the others show the
    // row as it was opened.
    EdName2 = zaiTanEdit(this, "EdName2", false);
    EdName2->setMaxLength(80);
    EdOldTan = zaiTanEdit(this, "EdOldTan", true);
    EdNewTan = zaiTanEdit(this, "EdNewTan", false, price);
    EdOldGen = zaiTanEdit(this, "EdOldGen", true);
    EdNewGen = zaiTanEdit(this, "EdNewGen", false, price);
    EdNewHsy = zaiTanEdit(this, "EdNewHsy", false, QStringLiteral("\\d{0,4}"));
    EdHsyMei = zaiTanEdit(this, "EdHsyMei", true);
    CbHatCD = new QCheckBox(QStringLiteral("発注先"), this);
    CbHatCD->setObjectName(QStringLiteral("CbHatCD"));
    EdHatCD = zaiTanEdit(this, "EdHatCD", false, QStringLiteral("\\d{0,4}"));
    EdHatMei = zaiTanEdit(this, "EdHatMei", true);
    LbTitle1 = new QLabel(this);
    LbTitle1->setObjectName(QStringLiteral("LbTitle1"));
    // A two-column read-only list with single whole-row selection; DBGrid1DblClick takes the code
    // and name from the current row.
    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("コード"), QStringLiteral("名称")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto* form = new QGridLayout;
    // Each form row puts its caption in column 0 and up to three widgets in columns 1 to 3.
    auto put = [&](int r, const QString& caption, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        form->addWidget(new QLabel(caption, this), r, 0);
        form->addWidget(a, r, 1);
        if (b) form->addWidget(b, r, 2);
        if (c) form->addWidget(c, r, 3);
    };
    put(0, QStringLiteral("コード"), EdCD1);
    put(1, QStringLiteral("品名"), EdName1);
    // The new name gets no caption and spans the three value columns under the old name.
    form->addWidget(EdName2, 2, 1, 1, 3);
    put(3, QStringLiteral("単価"), EdOldTan, new QLabel(QStringLiteral("→"), this), EdNewTan);
    put(4, QStringLiteral("原価"), EdOldGen, new QLabel(QStringLiteral("→"), this), EdNewGen);
    put(5, QStringLiteral("品種"), EdNewHsy, EdHsyMei);
    form->addWidget(CbHatCD, 6, 0);
    form->addWidget(EdHatCD, 6, 1);
    form->addWidget(EdHatMei, 6, 2, 1, 2);
    form->addWidget(LbTitle1, 7, 0, 1, 4);
    form->addWidget(DBGrid1, 8, 0, 1, 4);
    // The OK and Cancel connections at the end use BtnOK and BtnCancel, so they must come after
    // this call.
    stackOverOkCancel(this, {form}, "BtnOK", BtnOK, "BtnCancel", BtnCancel);

    // Each new box starts equal to its old one, so pressing OK without changes hands back the
    // row's own values.
    EdCD1->setText(v.code);
    EdName1->setText(v.name);
    EdName2->setText(v.name);
    EdOldTan->setText(v.price);
    EdNewTan->setText(v.price);
    EdOldGen->setText(v.cost);
    EdNewGen->setText(v.cost);
    EdHatCD->setText(v.hatCD);
    EdHatMei->setText(v.hatName);
    EdNewHsy->setText(v.kind);
    myRow = v.row;
    // listKinds_ starts at -1, so this first call always fills the list with kinds. The kind name
    // is looked up from the master, while the destination name stays as the grid gave it.
    // CbHatCDClick then matches the destination box to the checkbox, which starts unticked, so
    // that box opens disabled.
    ShowList(true);
    LookUpKind();
    CbHatCDClick();

    // Only these two boxes drive the list: focus-in picks the table and focus-out looks up the
    // name.
    for (QLineEdit* e : {EdNewHsy, EdHatCD}) e->installEventFilter(this);
    connect(CbHatCD, &QCheckBox::toggled, this, [this] { CbHatCDClick(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrZaiTan1::ShowList(bool kinds) {
    // Focus coming back to the same box would otherwise reopen and refill the table, and the list
    // would lose its selection and scroll position.
    if (listKinds_ == (kinds ? 1 : 0)) return;
    listKinds_ = kinds ? 1 : 0;
    LbTitle1->setText(kinds ? QStringLiteral("品種") : QStringLiteral("発注先"));
    db::Table t(dbm_.DbTbl, kinds ? kZaiTanKinds : kZaiTanHats);
    t.Open();
    // Old rows are cleared first; rows follow the table's own order, with fCD in the first column
    // and fMei in the second.
    DBGrid1->setRowCount(0);
    for (int r = 0; !t.Eof(); t.Next(), ++r) {
        DBGrid1->insertRow(r);
        DBGrid1->setItem(r, 0, new QTableWidgetItem(t.FieldByName("fCD").AsString()));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(t.FieldByName("fMei").AsString()));
    }
}

void TFrZaiTan1::LookUpKind() { EdHsyMei->setText(zaiTanMasterName(dbm_, kZaiTanKinds, EdNewHsy->text())); }
void TFrZaiTan1::LookUpHat() { EdHatMei->setText(zaiTanMasterName(dbm_, kZaiTanHats, EdHatCD->text())); }

// With no current row there is nothing to take. Destination rows are taken only while the
// destination box is enabled, that is, while the checkbox is ticked. Focus moves back to the box,
// so leaving it later runs the name lookup again.
void TFrZaiTan1::DBGrid1DblClick() {
    const int r = DBGrid1->currentRow();
    if (r < 0) return;
    const QString code = DBGrid1->item(r, 0)->text();
    const QString name = DBGrid1->item(r, 1)->text();
    if (listKinds_ == 1) {
        EdNewHsy->setText(code);
        EdHsyMei->setText(name);
        EdNewHsy->setFocus();
    } else if (listKinds_ == 0 && EdHatCD->isEnabled()) {
        EdHatCD->setText(code);
        EdHatMei->setText(name);
        EdHatCD->setFocus();
    }
}

// Runs on every toggle as well as once in the constructor. Unticking keeps the code text, and
// OKClick passes the tick state so the parser can decide whether the code counts. A disabled box
// cannot take focus, so the list then stays on kinds.
void TFrZaiTan1::CbHatCDClick() {
    const bool on = CbHatCD->isChecked();
    EdHatCD->setEnabled(on);
    EdHatCD->setStyleSheet(on ? QString() : QStringLiteral("QLineEdit { background: #c0dcc0; }"));
}

// The boxes are parsed before anything else. On a parse error only the message is shown and the
// dialog stays open with the user's input. The parser does not carry row, code or names, so they
// are filled in afterwards.
void TFrZaiTan1::OKClick() {
    SummaryRowInput in = ReadSummaryRowInput(EdNewTan->text(), EdNewGen->text(), EdNewHsy->text(),
                                             CbHatCD->isChecked(), EdHatCD->text());
    if (!in.error.isEmpty()) {
        showWarning(in.error);
        return;
    }
    in.change.row = myRow;
    in.change.code = EdCD1->text();
    in.change.oldName = EdName1->text();
    in.change.newName = EdName2->text();
    // The dialog is accepted only when run_ finished without an error; otherwise it stays open.
    if (runShowingErrors([&] { run_(in.change); })) accept();
}

// The filter never consumes the event itself, so the boxes still receive their focus changes.
bool TFrZaiTan1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == EdNewHsy) ShowList(true);
        if (watched == EdHatCD) ShowList(false);
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == EdNewHsy) LookUpKind();
        if (watched == EdHatCD) LookUpHat();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace nm
