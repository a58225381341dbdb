// The range inputs TFrEdHat and TFrEdTanStr; see range_fill_dialogs.h.
#include "editortools/lines/range_fill_dialogs.h"

#include "app/data_module.h"
#include "app/linetools/line_fills.h"
#include "editortools/common/bulk_edit.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/line_number_box.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "platform/db/table.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {


// The "設定" group's first row: "<caption> [Edit1] ～ [Edit2] 行", the
// boxes taking 1 and the line count when left empty.
QHBoxLayout* rangeRow(QWidget* owner, const QString& caption, int lineCount, QLineEdit*& first,
                      QLineEdit*& last) {
    // The defaults are passed as lambdas, so a box left empty is filled when it is left. The last
    // box uses the line count captured now: for an item of 25 lines, an empty Edit2 becomes "25".
    first = makeLineNumberBox(owner, "Edit1", [] { return QStringLiteral("1"); });
    last = makeLineNumberBox(owner, "Edit2", [lineCount] { return QString::number(lineCount); });
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, owner));
    row->addWidget(first);
    row->addWidget(new QLabel(u("～"), owner));
    row->addWidget(last);
    row->addWidget(new QLabel(u("行"), owner));
    row->addStretch(1);
    return row;
}

// The range of the two boxes, read as the boxes' leaving would fill them;
// nullopt after the conversion error was shown.
std::optional<std::pair<int, int>> rangeOf(QLineEdit* first, QLineEdit* last, int lineCount) {
    // An OK click can run while a box is still empty, so the boxes are filled here the way leaving
    // them would fill them. With 25 lines and both boxes empty, the range read is 1..25, and the
    // boxes show it.
    if (first->text().isEmpty()) first->setText(QStringLiteral("1"));
    if (last->text().isEmpty()) last->setText(QString::number(lineCount));
    // The second box is read only after the first one converts. A bad first box therefore stops
    // the read after one shown error, and Edit2 is left unread.
    const std::optional<int> a = lineNumberOf(first);
    if (!a) return std::nullopt;
    const std::optional<int> b = lineNumberOf(last);
    if (!b) return std::nullopt;
    return std::make_pair(*a, *b);
}

// One fill as a bulk change of the window: snapshot, the lines written,
// Undo and Save marked; the detail table read anew in every case. True when
// the fill ran.
bool runFill(const RangeToolTarget& target, const std::function<void(const LineRange&)>& fill, int first,
             int last) {
    // The wait cursor is held for the whole function, so it also covers the refresh after the
    // fill.
    WaitCursor wait;
    // runShowingErrors shows any exception thrown by the fill or by commit, and then returns
    // false. The commit is skipped when the fill throws, and the dialog is not accepted.
    const bool done = runShowingErrors([&] {
        // The bulk edit starts before any line is written, so its snapshot holds the lines as they
        // were before the fill.
        BulkEdit edit(target.window);
        fill(LineRange{target.db, target.misNo, target.kouNo, first, last});
        edit.commit();
    });
    // The refresh sits outside the guarded call, so it runs after a failed fill too. The grid then
    // shows what the detail table holds now, and its selected rows are cleared.
    target.refresh();
    return done;
}

// The group is added to `into` here; the caller then gives it its own layout.
QGroupBox* settingsGroup(QWidget* owner, QVBoxLayout* into) {
    auto* box = new QGroupBox(u("設定"), owner);
    into->addWidget(box);
    return box;
}

}  // namespace

// ---- TFrEdHat

TFrEdHat::TFrEdHat(QWidget* owner, RangeToolTarget target, TFrmDbm& dbm)
    : QDialog(owner), target_(std::move(target)), dbm_(dbm) {
    setObjectName(QStringLiteral("FrEdHat"));
    setWindowTitle(u("発注先一括入力"));
    auto* layout = new QVBoxLayout(this);
    QGroupBox* settings = settingsGroup(this, layout);
    auto* grid = new QVBoxLayout(settings);
    // rangeRow hands back the two new boxes through Edit1 and Edit2, which the OK handler reads
    // later.
    grid->addLayout(rangeRow(this, u("入力範囲"), target_.lineCount, Edit1, Edit2));
    auto* hatRow = new QHBoxLayout;
    hatRow->addWidget(new QLabel(u("発注先"), this));
    EdHatCD = new QLineEdit(this);
    EdHatCD->setObjectName(QStringLiteral("EdHatCD"));
    EdHatCD->setFixedWidth(64);
    hatRow->addWidget(EdHatCD);
    hatRow->addStretch(1);
    grid->addLayout(hatRow);
    // Each list item shows the name fMei and stores the code fCD under Qt::UserRole. A click
    // copies that code, and EdHatCDExit matches against it.
    DbHat5 = new QListWidget(this);
    DbHat5->setObjectName(QStringLiteral("DbHat5"));
    grid->addWidget(DbHat5);

    auto* options = new QGroupBox(u("ｵﾌﾟｼｮﾝ"), this);
    auto* optLayout = new QVBoxLayout(options);
    CbOpt1 = new QCheckBox(u("工事項目内も入力する"), options);
    CbOpt1->setObjectName(QStringLiteral("CbOpt1"));
    optLayout->addWidget(CbOpt1);
    layout->addWidget(options);

    // Button2 becomes OK and Button1 becomes cancel.
    addOkCancelRow(this, layout, "Button2", Button2, "Button1", Button1);

    // ActiveHat records whether TblHat was already open. The destructor closes the table only when
    // this dialog opened it.
    ActiveHat = dbm_.TblHat.Active();
    db::Table& hat = dbm_.TblHat;
    if (!ActiveHat) hat.Open();
    // The loop walks the whole table to fill the list, so it moves the shared table's cursor and
    // leaves it at Eof.
    for (hat.First(); !hat.Eof(); hat.Next()) {
        auto* item = new QListWidgetItem(hat.FieldByName("fMei").AsString(), DbHat5);
        item->setData(Qt::UserRole, hat.FieldByName("fCD").AsInteger());
    }

    // A clicked name writes its code into EdHatCD. The textChanged handler below then also clears
    // an earlier refusal.
    connect(DbHat5, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        EdHatCD->setText(QString::number(item->data(Qt::UserRole).toInt()));
    });
    // Any change to the code clears the refusal, so the next leave or OK checks the new code.
    connect(EdHatCD, &QLineEdit::textChanged, this, [this] { refused_ = false; });
    // Clicking OK takes the focus from EdHatCD, so editingFinished runs first. A refused code sets
    // refused_ before the click reaches Button2Click, which then returns without a second message.
    connect(EdHatCD, &QLineEdit::editingFinished, this, [this] { EdHatCDExit(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

TFrEdHat::~TFrEdHat() {
    // The table is closed only if the constructor opened it, as ActiveHat records.
    if (!ActiveHat) dbm_.TblHat.Close();
}

bool TFrEdHat::EdHatCDExit() {
    const QString text = EdHatCD->text().trimmed();
    // An empty code is accepted; the fill then receives no destination (nullopt).
    if (text.isEmpty()) return true;
    bool ok = false;
    // Text that is not a number leaves ok false, so the loop never runs and row stays -1. "ab" is
    // refused like an unknown code.
    const int code = text.toInt(&ok);
    int row = -1;
    // If two rows carry the same code, the last one found is selected.
    for (int i = 0; ok && i < DbHat5->count(); ++i)
        if (DbHat5->item(i)->data(Qt::UserRole).toInt() == code) row = i;
    if (row < 0) {
        refused_ = true;
        showError(u("\r\n発注先ﾏｽﾀが見つかりません"));
        // The focus goes back to the box so the user can correct the code at once.
        EdHatCD->setFocus();
        return false;
    }
    // Selecting the matching row shows which destination the typed code names.
    DbHat5->setCurrentRow(row);
    return true;
}

void TFrEdHat::Button2Click() {
    // A code the table lacks is refused here too, so that it never reaches
    // the lines.
    if (refused_ || !EdHatCDExit()) return;
    // The range is read only after the code was accepted. A bad range shows its own error and
    // keeps the dialog open.
    const auto range = rangeOf(Edit1, Edit2, target_.lineCount);
    if (!range) return;
    const QString text = EdHatCD->text().trimmed();
    // Plain toInt is enough here, because EdHatCDExit has just accepted this same trimmed text as
    // a number.
    const std::optional<int> code = text.isEmpty() ? std::nullopt : std::optional<int>(text.toInt());
    const bool intoCalled = CbOpt1->isChecked();
    // The lambda captures code and intoCalled by reference. That works because runFill calls it
    // before this function returns.
    const bool done = runFill(
        target_, [&](const LineRange& r) { FillOrderDestination(r, code, intoCalled); }, range->first,
        range->second);
    // After a failed fill the dialog stays open with its entries, so the user can retry or cancel.
    if (done) accept();
}

// ---- TFrEdTanStr

TFrEdTanStr::TFrEdTanStr(QWidget* owner, RangeToolTarget target, TFrmDbm& dbm)
    : QDialog(owner), target_(std::move(target)) {
    setObjectName(QStringLiteral("FrEdTanStr"));
    setWindowTitle(u("単価文字・金額文字　一括入力"));
    auto* layout = new QVBoxLayout(this);
    QGroupBox* settings = settingsGroup(this, layout);
    auto* grid = new QGridLayout(settings);
    // The range row spans both grid columns of row 0; the two text rows follow beneath it.
    grid->addLayout(rangeRow(this, u("入力範囲"), target_.lineCount, Edit1, Edit2), 0, 0, 1, 2);
    EdTanStr = new QLineEdit(this);
    EdTanStr->setObjectName(QStringLiteral("EdTanStr"));
    EdKinStr = new QLineEdit(this);
    EdKinStr->setObjectName(QStringLiteral("EdKinStr"));
    grid->addWidget(new QLabel(u("単価文字"), this), 1, 0);
    grid->addWidget(EdTanStr, 1, 1);
    grid->addWidget(new QLabel(u("金額文字"), this), 2, 0);
    grid->addWidget(EdKinStr, 2, 1);
    addOkCancelRow(this, layout, "Button2", Button2, "Button1", Button1);

    // The first row of TblDrv supplies the starting texts only when the table is open and has
    // rows; otherwise both boxes start empty. Reading it moves that table's cursor to its first
    // row.
    db::Table& drv = dbm.TblDrv;
    if (drv.Active() && !drv.IsEmpty()) {
        drv.First();
        EdTanStr->setText(drv.FieldByName("fTanStr").AsString());
        EdKinStr->setText(drv.FieldByName("fKinStr").AsString());
    }
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrEdTanStr::Button2Click() {
    const auto range = rangeOf(Edit1, Edit2, target_.lineCount);
    if (!range) return;
    // Both texts are taken untrimmed, exactly as typed, including empty ones.
    const QString tanStr = EdTanStr->text();
    const QString kinStr = EdKinStr->text();
    const bool done = runFill(
        target_, [&](const LineRange& r) { FillPriceTexts(r, tanStr, kinStr); }, range->first, range->second);
    if (done) accept();
}

}  // namespace nm
