// The labour-rate selection dialog; see labour_rate_dialog.h.
#include "editortools/lines/labour_rate_dialog.h"

#include "editortools/common/dialog_parts.h"
#include "platform/db/table.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nm {

namespace {

// kRates sets both the grid's row count and the loops over rate names and rates, matching
// fKakeMei1-5 and fMKake1-5.
constexpr int kRates = 5;
// The same row height is used to size the grid rows and to work out the grid's minimum height in
// fitToContents.
constexpr int kRowHeight = 16;

QLineEdit* blueEdit(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFixedWidth(width);
    e->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: blue; }"));
    return e;
}

}  // namespace

// Always four decimals, with no trimming, unlike the item registration dialog.
QString LabourRateText(double value) { return QString::number(value, 'f', 4); }

TFrSelKake::TFrSelKake(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrSelKake"));
    setWindowTitle(QStringLiteral("歩掛選択"));
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    setFont(f);

    LbMsg1 = new QLabel(this);
    LbMsg1->setObjectName(QStringLiteral("LbMsg1"));
    LbMsg2 = new QLabel(this);
    LbMsg2->setObjectName(QStringLiteral("LbMsg2"));

    EdKake1 = blueEdit(this, "EdKake1", 41);
    EdKake2 = blueEdit(this, "EdKake2", 257);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(new QLabel(QStringLiteral("品名"), this));
    itemRow->addWidget(EdKake1);
    itemRow->addWidget(EdKake2);
    itemRow->addStretch(1);

    StrSelGrd1 = new QTableWidget(kRates, 3, this);
    StrSelGrd1->setObjectName(QStringLiteral("StrSelGrd1"));
    StrSelGrd1->setHorizontalHeaderLabels({QString(), QStringLiteral("名  称"), QStringLiteral("歩掛")});
    StrSelGrd1->verticalHeader()->hide();
    StrSelGrd1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StrSelGrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StrSelGrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    StrSelGrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrSelGrd1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrSelGrd1->setColumnWidth(0, 20);
    StrSelGrd1->setColumnWidth(1, 319);
    StrSelGrd1->setColumnWidth(2, 61);
    // Every cell item is created up front, so the later item(r, c) calls in SetKakeValue and
    // BtnOkClick always find one.
    for (int r = 0; r < kRates; ++r)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(c == 0   ? Qt::Alignment(Qt::AlignCenter)
                                   : c == 2 ? Qt::AlignRight | Qt::AlignVCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter);
            StrSelGrd1->setItem(r, c, item);
        }

    CkDef = new QCheckBox(QStringLiteral("ﾃﾞﾌｫﾙﾄにする"), this);
    CkDef->setObjectName(QStringLiteral("CkDef"));
    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtnOk", "BtnCancel");
    BtnOk = buttons.ok;
    BtnCancel = buttons.cancel;
    QHBoxLayout* bottom = buttons.row;
    // The default checkbox goes at the start of the button row, to the left of OK and Cancel.
    bottom->insertWidget(0, CkDef);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbMsg1);
    layout->addWidget(LbMsg2);
    layout->addLayout(itemRow);
    layout->addWidget(StrSelGrd1, 1);
    layout->addLayout(bottom);

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(StrSelGrd1, &QTableWidget::cellDoubleClicked, this, [this] { BtnOkClick(); });
    // The first data row starts out selected, so OK without a click takes rate 1.
    selectRow(1);
}

void TFrSelKake::SetKakeValue(db::Table& kinds, int myHsyCD, db::Table& line) {
    StrSelGrd1->horizontalHeaderItem(2)->setText(QStringLiteral("歩掛"));
    LbMsg1->setText(QStringLiteral("歩掛を選択してください。"));
    if (!kinds.Active()) kinds.Open();
    // When no kind row has fCD equal to myHsyCD, the name cells are left as they were.
    if (kinds.Locate(QStringLiteral("fCD"), {myHsyCD}))
        for (int n = 1; n <= kRates; ++n)
            StrSelGrd1->item(n - 1, 1)->setText(kinds.FieldByName(QStringLiteral("fKakeMei%1").arg(n)).AsString());
    EdKake1->setText(line.FieldByName(QStringLiteral("fHinCD")).AsString());
    EdKake2->setText(line.FieldByName(QStringLiteral("fMei")).AsString());
    FmtStr = QStringLiteral("0.0000");
    for (int n = 1; n <= kRates; ++n) {
        const db::Field& rate = line.FieldByName(QStringLiteral("fMKake%1").arg(n));
        QTableWidgetItem* cell = StrSelGrd1->item(n - 1, 2);
        // The raw rate is kept in the cell's UserRole beside its text. A null rate leaves both
        // empty, which BtnOkClick treats as no rate.
        cell->setData(Qt::UserRole, rate.IsNull() ? QVariant() : QVariant(rate.AsFloat()));
        cell->setText(rate.IsNull() ? QString() : LabourRateText(rate.AsFloat()));
    }
    for (int n = 1; n <= kRates; ++n) StrSelGrd1->item(n - 1, 0)->setText(QString::number(n));
    fitToContents();
}

// Column 1 as wide as its widest text (at least 50) plus 10; the dialog as
// wide as the grid's columns or the item name box, and as high as the grid's
// rows and the panels.
void TFrSelKake::fitToContents() {
    const QFontMetrics fm(StrSelGrd1->font());
    int widest = fm.horizontalAdvance(StrSelGrd1->horizontalHeaderItem(1)->text());
    // Example: the widest name is 40 px wide, so column 1 becomes max(40, 50) + 10 = 60. The
    // dialog is then 20 + 60 + 61 + 24 = 165 px wide, unless the item name box reaches further
    // right.
    for (int r = 0; r < kRates; ++r) widest = std::max(widest, fm.horizontalAdvance(StrSelGrd1->item(r, 1)->text()));
    StrSelGrd1->setColumnWidth(1, std::max(widest, 50) + 10);
    int gridWidth = 0;
    for (int c = 0; c < 3; ++c) gridWidth += StrSelGrd1->columnWidth(c);
    // The minimum height is the header plus five 16 px rows plus 4, since the vertical scroll bar
    // is always off.
    StrSelGrd1->setMinimumHeight(StrSelGrd1->horizontalHeader()->height() + kRates * kRowHeight + 4);
    resize(std::max(gridWidth + 24, EdKake2->geometry().right() + 8), sizeHint().height());
}

QString TFrSelKake::cellText(int row, int column) const {
    if (row == 0) return StrSelGrd1->horizontalHeaderItem(column)->text();
    const QTableWidgetItem* item = StrSelGrd1->item(row - 1, column);
    return item ? item->text() : QString();
}

void TFrSelKake::selectRow(int row) { StrSelGrd1->setCurrentCell(std::clamp(row, 1, kRates) - 1, 1); }

// With no current row, currentRow() is -1, so this returns 0.
int TFrSelKake::selectedRow() const { return StrSelGrd1->currentRow() + 1; }

void TFrSelKake::BtnOkClick() {
    // All results are cleared first, so a row without a rate gives SelCD 0 and SelValue 0 but
    // still reports its name. MasValue is never set here and stays 0.
    SelCD = 0;
    SelValue = 0;
    MasValue = 0;
    SelName.clear();
    const int row = selectedRow();
    if (row >= 1) {
        const QVariant value = StrSelGrd1->item(row - 1, 2)->data(Qt::UserRole);
        if (!cellText(row, 2).isEmpty() && value.isValid()) {
            // The value is rounded to four decimals: 1.23456 gives 12345.6, rounds to 12346, and
            // ends as 1.2346.
            SelValue = std::round(value.toDouble() * 10000.0) / 10000.0;
            SelCD = row;
        }
        SelName = cellText(row, 1);
    }
    accept();
}

void TFrSelKake::reject() {
    // While Cancel is hidden, Esc and the title-bar close are ignored.
    if (BtnCancel->isHidden()) return;
    QDialog::reject();
}

}  // namespace nm
