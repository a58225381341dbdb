// The amount summary dialog; see amount_summary_dialog.h.
#include "editortools/header/amount_summary_dialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace nm {

namespace {

// Height of each row in pixels. The grid's fixed height counts kRowHeight + 1 per row, so 20 rows
// make 500 pixels.
constexpr int kRowHeight = 24;

// Rows of the cost classes and the labour figures are drawn on green, the
// amounts on navy.
bool greenRow(int row) { return (row >= 5 && row <= 12) || (row >= 15 && row <= 18); }

// Scales a 96-dpi pixel size to dpi with rounding: for example, 220 at 144 dpi gives 330, and 120
// at 120 dpi gives 150.
int scaled(int value, double dpi) { return static_cast<int>(std::lround(value * dpi / 96.0)); }

}  // namespace

TFrmKinH::TFrmKinH(const std::vector<SummaryRow>& rows, QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmKinH"));
    setWindowTitle(QStringLiteral("金額表示"));
    // A fixed-size window with a title, a system menu and a minimize button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);

    // One grid row per summary row: column 0 holds the caption and column 1 the value.
    StrKinH = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    StrKinH->setObjectName(QStringLiteral("StrKinH"));
    // With no headers, scroll bars, editing, selection or focus, the grid only shows text.
    StrKinH->horizontalHeader()->hide();
    StrKinH->verticalHeader()->hide();
    StrKinH->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrKinH->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrKinH->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrKinH->setSelectionMode(QAbstractItemView::NoSelection);
    StrKinH->setFocusPolicy(Qt::NoFocus);
    StrKinH->verticalHeader()->setDefaultSectionSize(kRowHeight);

    // Caption cells take the palette's button face colour, so the first column looks fixed.
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        auto* caption = new QTableWidgetItem(rows[static_cast<size_t>(r)].caption);
        caption->setBackground(face);
        caption->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* value = new QTableWidgetItem(rows[static_cast<size_t>(r)].value);
        // The colour goes by the row's position in rows, not by its caption.
        value->setBackground(greenRow(r) ? QColor(Qt::darkGreen) : QColor(0, 0, 128));
        value->setForeground(Qt::white);
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StrKinH->setItem(r, 0, caption);
        StrKinH->setItem(r, 1, value);
    }

    BtClose = new QPushButton(QStringLiteral("閉じる"), this);
    BtClose->setObjectName(QStringLiteral("BtClose"));
    connect(BtClose, &QPushButton::clicked, this, &QDialog::reject);

    // Sized to the screen's resolution: value column 120, grid 220 pixels at
    // 96 dpi; the grid as high as its rows.
    const QScreen* screen = QApplication::primaryScreen();
    // Without a primary screen, the sizes stay at 96 dpi.
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    const int gridWidth = scaled(220, dpi);
    StrKinH->setColumnWidth(1, scaled(120, dpi));
    // The caption column takes what the value column leaves of the grid, which is 100 pixels at 96
    // dpi.
    StrKinH->setColumnWidth(0, gridWidth - scaled(120, dpi));
    const int gridHeight = (kRowHeight + 1) * StrKinH->rowCount();
    // The frame width is added on both sides, so the cells keep the full grid size.
    StrKinH->setFixedSize(gridWidth + 2 * StrKinH->frameWidth(), gridHeight + 2 * StrKinH->frameWidth());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(StrKinH);
    layout->addWidget(BtClose, 0, Qt::AlignHCenter);
    // The dialog is as wide as the grid and 40 scaled pixels taller for the close button. The
    // layout's only margin is 4 pixels at the bottom.
    setFixedSize(StrKinH->width(), StrKinH->height() + scaled(40, dpi));
}

}  // namespace nm
