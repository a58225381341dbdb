// TFrZaiMei, the detail lines of a summary row; see row_lines_dialog.h.
#include "editortools/summary/row_lines_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nm {

namespace {

// Visible columns, in this order.
const QStringList& zaiMeiTitles() {
    // Built once; the grid's column count and header labels come from this list, and zaiMeiCells
    // must give its cells in the same order.
    static const QStringList titles = {
        QStringLiteral("工事"), QStringLiteral("行"),   QStringLiteral("品種"), QStringLiteral("コード"),
        QStringLiteral("品名"), QStringLiteral("数量"), QStringLiteral("単位"), QStringLiteral("単価"),
        QStringLiteral("金額"), QStringLiteral("歩掛"), QStringLiteral("品番"), QStringLiteral("発注先"),
        QStringLiteral("備考"), QStringLiteral("備考２"), QStringLiteral("区")};
    return titles;
}

// Only the two line numbers are formatted here; every other cell is shown as the row already holds
// it.
QStringList zaiMeiCells(const SummaryLineRow& r) {
    return {QString::number(r.kouNo), QString::number(r.gyoNo), r.hinsyu, r.code, r.name, r.qty, r.unit,
            r.price, r.amount, r.kake, r.hinban, r.hatCD, r.bikou, r.bikou2, r.gyoKu};
}

}  // namespace

// edit_ may be empty, in which case BtEditClick does nothing.
TFrZaiMei::TFrZaiMei(QWidget* owner, TFrmDbm& dbm, Edit edit) : QDialog(owner), dbm_(dbm), edit_(std::move(edit)) {
    setObjectName(QStringLiteral("FrZaiMei"));
    setWindowTitle(QStringLiteral("材料集計　集計明細表示"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    BtEdit = new QPushButton(QStringLiteral("編集"), this);
    BtEdit->setObjectName(QStringLiteral("BtEdit"));
    BtClose = new QPushButton(QStringLiteral("閉じる"), this);
    BtClose->setObjectName(QStringLiteral("BtClose"));
    buttons->addWidget(BtEdit);
    buttons->addWidget(BtClose);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    DBGrid1 = new QTableWidget(0, static_cast<int>(zaiMeiTitles().size()), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(zaiMeiTitles());
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    layout->addWidget(DBGrid1, 1);
    resize(900, 360);

    connect(BtEdit, &QPushButton::clicked, this, [this] { BtEditClick(); });
    // The button and a double click both act on the current row, not on the clicked cell.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BtEditClick(); });
    connect(BtClose, &QPushButton::clicked, this, &QDialog::accept);
}

// misNo_ is kept so that BtEditClick can re-read a single line later. The rows are replaced as a
// whole, and the first row is selected so that 編集 works without a click.
void TFrZaiMei::SetZairyoMode(const SummaryRowQuery& query) {
    misNo_ = query.misNo;
    rows_ = ReadSummaryRowLines(dbm_, query);
    DBGrid1->setRowCount(static_cast<int>(rows_.size()));
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) showRow(r);
    if (!rows_.empty()) DBGrid1->selectRow(0);
}

// 工事, 行, the columns from 数量 through 歩掛, and 発注先 are right aligned; the rest keep the default
// alignment.
void TFrZaiMei::showRow(int r) {
    const QStringList cells = zaiMeiCells(rows_[static_cast<size_t>(r)]);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c == 0 || c == 1 || (c >= 5 && c <= 9) || c == 11)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGrid1->setItem(r, c, item);
    }
}

// The line is copied because rows_[r] is overwritten below. When edit_ returns false the row is
// left as it was. When RefreshSummaryLine gives kouNo < 0 the line was not found again, and the
// old cells stay. Only this one row is redrawn.
void TFrZaiMei::BtEditClick() {
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= static_cast<int>(rows_.size())) return;
    const SummaryLineRow line = rows_[static_cast<size_t>(r)];
    if (!edit_ || !edit_(line.kouNo, line.gyoNo)) return;
    const SummaryLineRow updated = RefreshSummaryLine(dbm_, misNo_, line.kouNo, line.gyoNo);
    if (updated.kouNo < 0) return;
    rows_[static_cast<size_t>(r)] = updated;
    showRow(r);
}

}  // namespace nm
