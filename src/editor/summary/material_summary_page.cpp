// The material summary page of the estimate window; see
// material_summary_page.h.
#include "editor/summary/material_summary_page.h"

#include "app/data_module.h"
#include "app/summary/order_destinations.h"
#include "editor/summary/summary_grid_model.h"
#include "editortools/common/wait_cursor.h"
#include "platform/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace nm {

namespace {

// The leading CR LF puts the message below a blank first line of the warning.
const QString kNoRowsForChart = QStringLiteral(
    "\r\n材料集計の明細が１件もありません。ｸﾞﾗﾌを表示するには、材料集計を行ってください。");

// The button is parented, so Qt deletes it with the panel; Tab-only focus means a mouse click does
// not take focus from the grid.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, bool enabled = true) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setEnabled(enabled);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Vertical centring is always added to the given horizontal alignment; a width of 0 leaves the
// minimum width unset.
QLabel* label(QWidget* parent, const char* name, Qt::Alignment align, int width = 0) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(align | Qt::AlignVCenter);
    if (width > 0) l->setMinimumWidth(width);
    return l;
}

}  // namespace

// The grid gets stretch 1, so only the grid grows with the page and the two panels keep their
// height.
MaterialSummaryPage::MaterialSummaryPage(TFrmDbm& dbm, QWidget* parent) : QWidget(parent), dbm_(dbm) {
    setObjectName(QStringLiteral("Tbs4"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopPanel());
    layout->addWidget(buildGrid(), 1);
    layout->addWidget(buildButtonPanel());
}

MaterialSummaryPage::~MaterialSummaryPage() = default;

QWidget* MaterialSummaryPage::buildTopPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel55"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 2);
    LKouNo2 = label(panel, "LKouNo2", Qt::AlignRight, 30);
    // labels_ is still default-constructed here, so the label starts with whatever that default
    // holds.
    LKouNo2->setText(labels_.LKouNo2);
    LKouName2 = label(panel, "LKouName2", Qt::AlignLeft);
    LKin2 = label(panel, "LKin2", Qt::AlignRight, 100);
    LGen2 = label(panel, "LGen2", Qt::AlignRight, 100);
    row->addWidget(LKouNo2);
    row->addWidget(LKouName2, 1);
    row->addWidget(new QLabel(QStringLiteral("合　計"), panel));
    row->addWidget(LKin2);
    row->addWidget(LGen2);
    return panel;
}

QWidget* MaterialSummaryPage::buildGrid() {
    StrGrd1 = new QTableView(this);
    StrGrd1->setObjectName(QStringLiteral("StrGrd1"));
    // The model keeps a reference to grid_, so grid_ may only be replaced inside model_->reload,
    // as BtnMeisaiClick does.
    model_ = new SummaryGridModel(grid_, StrGrd1);
    StrGrd1->setModel(model_);
    StrGrd1->setItemDelegate(new SummaryCellPainter(StrGrd1));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    StrGrd1->setFont(font);
    StrGrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrd1->setSelectionMode(QAbstractItemView::NoSelection);
    StrGrd1->setShowGrid(true);
    StrGrd1->setStyleSheet(QStringLiteral("QTableView { background: #008000; gridline-color: #c0c0c0; }"));
    StrGrd1->verticalHeader()->hide();
    StrGrd1->verticalHeader()->setDefaultSectionSize(18);
    StrGrd1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StrGrd1->horizontalHeader()->setHighlightSections(false);
    // Only the first kShownColumns columns get a width; the kind column is hidden entirely.
    const auto& widths = SummaryGrid::Widths();
    for (int c = 0; c < SummaryGrid::kShownColumns; ++c)
        StrGrd1->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    StrGrd1->setColumnHidden(summary_col::kKind, true);
    // The selection model exists only after setModel, so this connection must follow it.
    connect(StrGrd1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { StrGrd1Click(); });
    connect(StrGrd1, &QTableView::doubleClicked, this, [this] { StrGrd1DblClick(); });
    return StrGrd1;
}

QWidget* MaterialSummaryPage::buildButtonPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel6"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);
    BtnSyukei = button(panel, "BtnSyukei", QStringLiteral("集計開始"));
    BtnMeisai = button(panel, "BtnMeisai", QStringLiteral("明  細"));
    BtnHinsyu = button(panel, "BtnHinsyu", QStringLiteral("品　種"));
    BtnHinDai = button(panel, "BtnHinDai", QStringLiteral("品種大分類"));
    BtnPrt1 = button(panel, "BtnPrt1", QStringLiteral("印刷..."));
    Button1 = button(panel, "Button1", QStringLiteral("ｸﾞﾗﾌ..."));
    BtnTan1 = button(panel, "BtnTan1", QStringLiteral("品名・単価変更..."), false);
    BtMeisai = button(panel, "BtMeisai", QStringLiteral("集計明細表示"), false);
    BtnTxt1 = button(panel, "BtnTxt1", QStringLiteral("テキスト出力..."));
    CbHat = new QComboBox(panel);
    CbHat->setObjectName(QStringLiteral("CbHat"));
    CbHat->setEditable(false);
    CbHat->setMinimumWidth(160);
    BtPrtHat = button(panel, "BtPrtHat", QStringLiteral("発注書印刷..."), false);
    for (QWidget* w : {static_cast<QWidget*>(BtnSyukei), static_cast<QWidget*>(BtnMeisai),
                       static_cast<QWidget*>(BtnHinsyu), static_cast<QWidget*>(BtnHinDai),
                       static_cast<QWidget*>(BtnPrt1), static_cast<QWidget*>(Button1),
                       static_cast<QWidget*>(BtnTan1), static_cast<QWidget*>(BtMeisai),
                       static_cast<QWidget*>(BtnTxt1)})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("発注先"), panel));
    row->addWidget(CbHat);
    row->addWidget(BtPrtHat);

    connect(BtnSyukei, &QPushButton::clicked, this, [this] { BtnSyukeiClick(); });
    connect(BtnMeisai, &QPushButton::clicked, this, [this] { BtnMeisaiClick(kSummaryDetails); });
    connect(BtnHinsyu, &QPushButton::clicked, this, [this] { BtnMeisaiClick(kSummaryKinds); });
    connect(BtnHinDai, &QPushButton::clicked, this, [this] { BtnMeisaiClick(kSummaryMajorKinds); });
    // Choosing a destination rebuilds in the details mode, whichever mode was shown before.
    connect(CbHat, &QComboBox::activated, this, [this] { BtnMeisaiClick(kSummaryDetails); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BtMeisai, &QPushButton::clicked, this, [this] { BtMeisaiClick(); });
    // The handler gets the 1-based grid row from selectedRow, 0 when no cell is current.
    connect(BtnTan1, &QPushButton::clicked, this, [this] {
        if (OnChangePrices) OnChangePrices(selectedRow());
    });
    connect(BtnPrt1, &QPushButton::clicked, this, [this] {
        if (OnPrint) OnPrint();
    });
    connect(BtPrtHat, &QPushButton::clicked, this, [this] {
        if (OnPrintOrder) OnPrintOrder();
    });
    connect(BtnTxt1, &QPushButton::clicked, this, [this] {
        if (OnTextExport) OnTextExport();
    });
    return panel;
}

int MaterialSummaryPage::selectedRow() const {
    const QModelIndex current = StrGrd1->currentIndex();
    // Grid row 0 holds the titles, so model row 0 is grid row 1.
    return current.isValid() ? current.row() + 1 : 0;
}

int MaterialSummaryPage::hatCode() const {
    // Index 0 is the first entry, "指定無し", and -1 is an empty combo; both give 0.
    if (CbHat->currentIndex() <= 0) return 0;
    return CbHat->currentData().toInt();
}

void MaterialSummaryPage::BtnSyukeiClick() {
    // A cancelled dialog stops here; with no handler set, the build runs at once.
    if (OnConditions && !OnConditions()) return;
    BtnMeisaiClick(kSummaryDetails);
}

void MaterialSummaryPage::BtnMeisaiClick(int mode) {
    // Without an estimate function the build runs on a default Estimate.
    const Estimate e = estimate ? estimate() : Estimate{};
    SummaryRequest request;
    request.name = e.name;
    request.conditions = e.conditions;
    request.mode = mode;
    request.hatCD = hatCode();
    // The order print is possible only for a chosen destination and is decided before the build,
    // so a failed build still updates it.
    BtPrtHat->setEnabled(request.hatCD > 0);
    // Built aside: a build that fails leaves the page as it was.
    SummaryGrid built = grid_;
    SummaryLabels labels = labels_;
    {
        WaitCursor wait;
        BuildMaterialSummary(dbm_, e.context, request, built, labels);
    }
    // The swap happens between the model's reset calls, so the view never reads a half-replaced
    // grid.
    model_->reload([&] { grid_ = std::move(built); });
    labels_ = std::move(labels);
    showLabels();
    // In the kinds modes the row buttons are switched off; in the details mode they are left for
    // StrGrd1Click to set.
    if (mode != kSummaryDetails) {
        BtnTan1->setEnabled(false);
        BtMeisai->setEnabled(false);
    }
}

void MaterialSummaryPage::showLabels() {
    LKouNo2->setText(labels_.LKouNo2);
    LKouName2->setText(labels_.LKouName2);
    LKin2->setText(labels_.LKin2);
    LGen2->setText(labels_.LGen2);
}

void MaterialSummaryPage::SetHatComboBox() {
    const Estimate e = estimate ? estimate() : Estimate{};
    const std::vector<HatChoice> choices = HatComboItems(dbm_, e.name);
    // No CbHat signal is emitted while it is cleared and refilled.
    const QSignalBlocker block(CbHat);
    CbHat->clear();
    for (const HatChoice& c : choices) CbHat->addItem(c.text, c.code);
    CbHat->setCurrentIndex(0);
    BtPrtHat->setEnabled(false);
}

// A summary with rows has a heading or a total in its first row; after a
// kind summary of expenses only that row has no code, so the row as a whole
// is looked at, not its code alone.
bool MaterialSummaryPage::hasRows() const {
    // Row 1 is the first data row of the grid.
    return !grid_.Cell(summary_col::kCode, 1).isEmpty() || !grid_.Cell(summary_col::kName, 1).isEmpty();
}

void MaterialSummaryPage::pageActivated() {
    SetHatComboBox();
    // A summary not yet built opens the conditions dialog first; a built one is rebuilt in the
    // details mode if it was shown that way, otherwise in the kinds mode.
    if (!hasRows())
        BtnSyukeiClick();
    else
        BtnMeisaiClick(grid_.Tag == kSummaryDetails ? kSummaryDetails : kSummaryKinds);
}

void MaterialSummaryPage::StrGrd1Click() {
    // The grid and the 1-based row decide both buttons' states.
    const SummaryRowButtons b = SummaryRowButtonsFor(grid_, selectedRow());
    BtnTan1->setEnabled(b.changePrices);
    BtMeisai->setEnabled(b.showLines);
}

void MaterialSummaryPage::StrGrd1DblClick() {
    // The double click goes through the button, so it acts only when a price change is allowed and
    // runs the same handler.
    if (BtnTan1->isEnabled()) BtnTan1->click();
}

void MaterialSummaryPage::Button1Click() {
    if (!hasRows()) {
        showWarning(kNoRowsForChart);
        return;
    }
    if (OnChart) OnChart();
}

void MaterialSummaryPage::BtMeisaiClick() {
    const Estimate e = estimate ? estimate() : Estimate{};
    // The row's detail is taken with the estimate's Zai2FLG condition.
    if (OnShowLines) OnShowLines(SummaryRowDetailFor(grid_, selectedRow(), e.conditions.Zai2FLG));
}

}  // namespace nm
