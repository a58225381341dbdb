// TFrMIni3, the overwrite-protected detail fields; see overwrite_fields_dialog.h.
#include "masters/overwrite_fields_dialog.h"

#include "editortools/common/dialog_parts.h"
#include "platform/utf8_text.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nm {

namespace {


// A string grid of two columns, the second hidden, one visible column of
// width 80, whole rows selected one at a time.
QTableWidget* stringGrid(QWidget* parent, const char* name) {
    // Column 0 shows the caption and the hidden column 1 carries the field-name text of the same
    // row. Editing is off and selection is one whole row, so currentRow() names exactly the row
    // that a handler acts on.
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumnCount(2);
    grid->setColumnWidth(0, 80);
    grid->setColumnHidden(1, true);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

// Writes one row as a new caption item and a new field-text item; the table takes ownership of
// both.
void setRow(QTableWidget* grid, int row, const QString& caption, const QString& fields) {
    grid->setItem(row, 0, new QTableWidgetItem(caption));
    grid->setItem(row, 1, new QTableWidgetItem(fields));
}

}  // namespace

TFrMIni3::TFrMIni3(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrMIni3"));
    setWindowTitle(u("明細上書き項目の設定"));
    auto* layout = new QVBoxLayout(this);
    for (const char* text : {"明細入力で入力済みの品名マスターコードを打ち直した場合、すでに入力されている値をマスターから呼び出す値で上書きしたくない項目を設定します",
                             "この設定を有効にするには”編集”メニューの”品名マスタ呼び出し時、上書き項目を制限”を有効にしてください。"}) {
        auto* label = new QLabel(u(text), this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* grids = new QGridLayout;
    grids->addWidget(new QLabel(u("品名マスターの項目"), this), 0, 0);
    grids->addWidget(new QLabel(u("上書きしたくない項目"), this), 0, 2);
    StrGrd1 = stringGrid(this, "StrGrd1");
    StrGrd2 = stringGrid(this, "StrGrd2");
    // Row i of the left grid is entry i of overwriteItems(), so StrGrd1's current row is the item
    // index handed to choice_.select().
    const auto& items = overwriteItems();
    StrGrd1->setRowCount(int(items.size()));
    for (size_t i = 0; i < items.size(); ++i) setRow(StrGrd1, int(i), u(items[i].caption), u(items[i].fields));
    // Makes the first item current, so the select button works before any click.
    StrGrd1->setCurrentCell(0, 0);
    grids->addWidget(StrGrd1, 1, 0);
    auto* buttons = new QVBoxLayout;
    BtSelHin = new QPushButton(u("選択　→"), this);
    BtOffHin = new QPushButton(u("解除　←"), this);
    BtAll = new QPushButton(u("全て選択"), this);
    BtClear = new QPushButton(u("全て解除"), this);
    BtSelHin->setObjectName(QStringLiteral("BtSelHin"));
    BtOffHin->setObjectName(QStringLiteral("BtOffHin"));
    BtAll->setObjectName(QStringLiteral("BtAll"));
    BtClear->setObjectName(QStringLiteral("BtClear"));
    buttons->addStretch();
    for (QPushButton* b : {BtSelHin, BtOffHin, BtAll, BtClear}) buttons->addWidget(b);
    buttons->addStretch();
    grids->addLayout(buttons, 1, 1);
    grids->addWidget(StrGrd2, 1, 2);
    layout->addLayout(grids);
    OkCancelButtons ok = makeOkCancelButtons(this, "BtnOk", "BtnCan");
    BtnOk = ok.ok;
    BtnCan = ok.cancel;
    layout->addLayout(ok.row);

    connect(BtSelHin, &QPushButton::clicked, this, [this] { BtSelHinClick(); });
    // Double-clicks reuse the button handlers, which ignore the clicked cell and read the grid's
    // current row instead.
    connect(StrGrd1, &QTableWidget::cellDoubleClicked, this, [this] { BtSelHinClick(); });
    connect(BtOffHin, &QPushButton::clicked, this, [this] { BtOffHinClick(); });
    connect(StrGrd2, &QTableWidget::cellDoubleClicked, this, [this] { BtOffHinClick(); });
    connect(BtAll, &QPushButton::clicked, this, [this] { BtAllClick(); });
    connect(BtClear, &QPushButton::clicked, this, [this] { BtClearClick(); });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCan, &QPushButton::clicked, this, &QDialog::reject);
    // Draws the right grid from choice_ as constructed; editOverwriteFields draws it again after
    // loading the stored text.
    showChoice();
}

// Rebuilds the right grid from choice_.rows() and keeps the cursor on the same row number, clamped
// into the new list. With three rows and row 2 current, deselecting row 2 leaves two rows, and
// clamp(2, 0, 1) puts the cursor on row 1, the new last row. No current row (-1) becomes row 0.
void TFrMIni3::showChoice() {
    const auto& rows = choice_.rows();
    const int current = StrGrd2->currentRow();
    StrGrd2->setRowCount(int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) setRow(StrGrd2, int(i), rows[i].caption, rows[i].fields);
    StrGrd2->setCurrentCell(std::clamp(current, 0, int(rows.size()) - 1), 0);
}

void TFrMIni3::BtSelHinClick() {
    // The index is the item's position in overwriteItems(); OverwriteChoice decides what a
    // repeated or out-of-range index does.
    choice_.select(StrGrd1->currentRow());
    showChoice();
}

void TFrMIni3::BtOffHinClick() {
    // Here the index is a position in the chosen list, since right-grid row i shows
    // choice_.rows()[i].
    choice_.deselect(StrGrd2->currentRow());
    showChoice();
}

void TFrMIni3::BtAllClick() {
    choice_.selectAll();
    showChoice();
}

void TFrMIni3::BtClearClick() {
    choice_.clear();
    showChoice();
}

// Loads the stored comma text and redraws, because the constructor drew the choice before this
// load. It then runs the dialog modally. Anything but OK, including closing the window, answers
// nullopt, so the caller keeps its stored text.
std::optional<QString> editOverwriteFields(QWidget* owner, const QString& offHin) {
    TFrMIni3 dialog(owner);
    dialog.choice().load(offHin);
    dialog.showChoice();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice().offHin();
}

}  // namespace nm
