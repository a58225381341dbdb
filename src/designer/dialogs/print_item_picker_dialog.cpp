/*
 * TFrmSelK lists print item rows in a two-column table: rows already used are grey, and rows
 * without a code show no number. OK is enabled only while the current row has a code and is not
 * used, and a double click acts as OK on such a row. AskPrintItem runs the dialog modally and
 * returns the chosen row's code, or nothing when the dialog is cancelled.
 */
#include "designer/dialogs/print_item_picker_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nm::designer {

TFrmSelK::TFrmSelK(QWidget* parent, const std::vector<printitems::PickerRow>& rows)
    : QDialog(parent), rows_(rows) {
    setObjectName(QStringLiteral("FrmSelK"));
    setWindowTitle(QStringLiteral("印刷項目選択"));
    StrGrd1 = new QTableWidget(int(rows_.size()), 2, this);
    StrGrd1->setObjectName(QStringLiteral("StrGrd1"));
    StrGrd1->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("項目名")});
    StrGrd1->verticalHeader()->hide();
    StrGrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StrGrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrd1->horizontalHeader()->setStretchLastSection(true);
    StrGrd1->setColumnWidth(0, 40);
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int r = 0; r < int(rows_.size()); ++r) {
        const printitems::PickerRow& row = rows_[r];
        // A row without a code gets an empty number cell.
        auto* number = new QTableWidgetItem(row.code ? QString::number(row.number) : QString());
        auto* caption = new QTableWidgetItem(row.caption);
        // Used rows are greyed but still selectable; StrGrd1Click keeps OK disabled on them.
        if (row.used) {
            number->setForeground(grey);
            caption->setForeground(grey);
        }
        StrGrd1->setItem(r, 0, number);
        StrGrd1->setItem(r, 1, caption);
    }
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // OK stays disabled until StrGrd1Click finds a row that can be chosen.
    Button1->setEnabled(false);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StrGrd1);
    layout->addLayout(buttons);
    resize(320, 420);

    connect(StrGrd1, &QTableWidget::itemSelectionChanged, this, [this] { StrGrd1Click(); });
    connect(StrGrd1, &QTableWidget::cellDoubleClicked, this, [this] { StrGrd1DblClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<int> TFrmSelK::ChosenCode() const {
    const int row = StrGrd1->currentRow();
    if (row < 0 || row >= int(rows_.size())) return std::nullopt;
    // Gives nothing for a row without a code or for no current row.
    return rows_[row].code;
}

void TFrmSelK::StrGrd1Click() {
    // A list without items holds one empty row.
    if (rows_.size() == 1 && !rows_.front().code) return;
    const int row = StrGrd1->currentRow();
    Button1->setEnabled(row >= 0 && row < int(rows_.size()) && rows_[row].code && !rows_[row].used);
}

void TFrmSelK::StrGrd1DblClick() {
    StrGrd1Click();
    // click() emits clicked, which runs Button1Click and accepts.
    if (Button1->isEnabled()) Button1->click();
}

void TFrmSelK::Button1Click() {
    // Guards against accepting while no row that can be chosen is selected.
    if (Button1->isEnabled()) accept();
}

std::optional<int> AskPrintItem(QWidget* parent, const std::vector<printitems::PickerRow>& rows) {
    TFrmSelK dialog(parent, rows);
    // Cancel, Escape or closing the window all give no code.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.ChosenCode();
}

}  // namespace nm::designer
