// TFrmChr, the composition chart; see chart_dialog.h.
#include "editortools/summary/chart_dialog.h"

#include "common/format_float.h"
#include "platform/messages.h"

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// Tool buttons are flat and not auto-default, so Enter in the dialog does not press one of them.
QPushButton* chartButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setFlat(true);
    return b;
}

// The ratio is scaled to a percentage before formatting, so 0.125 is formatted as 12.5 and
// followed by " %".
QString percentText(double ratio) { return FormatFloat(QStringLiteral("##0.#"), ratio * 100.0) + QStringLiteral(" %"); }

// The system's print dialog on a printer set to all pages, no range and one
// copy; the chosen printer as a job set-up.
std::optional<PrintJobSetup> askSystemPrinter(QWidget* parent) {
    // The printer's state after the dialog closes is what the job set-up is read from.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    PrintJobSetup setup;
    // The printer name is kept only for native output; for file output it stays empty and pdfFile
    // carries the file name.
    if (printer.outputFormat() == QPrinter::NativeFormat) setup.printerName = printer.printerName();
    setup.pdfFile = printer.outputFileName();
    setup.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    setup.documentName = QStringLiteral("金額集計グラフ");
    return setup;
}

}  // namespace

// Fills both charts from data once; no later call changes the values shown.
TFrmChr::TFrmChr(QWidget* owner, const SummaryChart& data) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmChr"));
    setWindowTitle(QStringLiteral("グラフ表示"));
    resize(760, 560);
    // The system print dialog is the default; tests replace AskPrinter after construction.
    AskPrinter = [this] { return askSystemPrinter(this); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* tools = new QHBoxLayout;
    // Captions name the state a click switches to: threeD_ starts true, so the button first reads
    // "2D(&D)".
    Bt3D = chartButton(this, "Bt3D", QStringLiteral("2D(&D)"));
    BtTitle = chartButton(this, "BtTitle", QStringLiteral("ﾀｲﾄﾙ無し(&T)"));
    BtLegendPos = chartButton(this, "BtLegendPos", QStringLiteral("凡例位置(&I)"));
    BtLegend = chartButton(this, "BtLegend", QStringLiteral("凡例無し(&H)"));
    BtMarks = chartButton(this, "BtMarks", QStringLiteral("ﾏｰｶｰ無し(&M)"));
    BtPrint = chartButton(this, "BtPrint", QStringLiteral("印刷(&P)..."));
    BtCopy = chartButton(this, "BtCopy", QStringLiteral("ｺﾋﾟｰ(&B)"));
    BtClose = chartButton(this, "BtClose", QStringLiteral("閉じる(&C)"));
    for (QPushButton* b : {Bt3D, BtTitle, BtLegendPos, BtLegend, BtMarks, BtPrint, BtCopy, BtClose})
        tools->addWidget(b);
    tools->addStretch(1);
    layout->addLayout(tools);

    // Chart1: the pie.
    auto* pie = new QChart;
    pie->setTitle(QStringLiteral("金額集計グラフ"));
    QFont titleFont = pie->titleFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    pie->setTitleFont(titleFont);
    Series1 = new QPieSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    // Summed in qint64 over all slices; the sum is the denominator of every share.
    qint64 sum = 0;
    for (const ChartSlice& s : data.slices) sum += s.value;
    for (const ChartSlice& s : data.slices) {
        QPieSlice* slice = Series1->append(s.label, static_cast<qreal>(s.value));
        // Values 300 and 100 sum to 400 and give ratios 0.75 and 0.25; a zero sum gives 0 for
        // every slice instead of dividing by zero.
        const double ratio = sum != 0 ? static_cast<double>(s.value) / static_cast<double>(sum) : 0.0;
        slice->setLabel(s.label + QLatin1Char(' ') + percentText(ratio));
        slice->setLabelVisible(true);
    }
    pie->addSeries(Series1);
    // The legend shows each value with its share.
    const auto markers = pie->legend()->markers(Series1);
    // Bounded by both sizes so a marker is never paired with a missing slice.
    for (int i = 0; i < markers.size() && i < static_cast<int>(data.slices.size()); ++i) {
        const ChartSlice& s = data.slices[static_cast<size_t>(i)];
        const double ratio = sum != 0 ? static_cast<double>(s.value) / static_cast<double>(sum) : 0.0;
        // The legend text replaces each marker's default label with the label, the value with
        // thousands grouping and the share, for example a value of 300 of 400 with 75 %.
        markers[i]->setLabel(s.label + QStringLiteral("  ") + FormatFloat(QStringLiteral("#,##0"), static_cast<double>(s.value)) +
                             QStringLiteral("  ") + percentText(ratio));
    }
    // Left matches legendPlace_ 0, so the first NextLegendPlace moves the legend to the right.
    pie->legend()->setAlignment(Qt::AlignLeft);
    pie->setAnimationOptions(QChart::NoAnimation);
    Chart1 = new QChartView(pie, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setRubberBand(QChartView::NoRubberBand);
    layout->addWidget(Chart1, 1);

    // Chart2: material against expenses.
    auto* bar = new QChart;
    auto* stacked = new QHorizontalStackedBarSeries;
    // A bar width of 1.0 lets the single bar fill its category.
    stacked->setBarWidth(1.0);
    Series2 = new QBarSet(data.materialLabel);
    Series2->setObjectName(QStringLiteral("Series2"));
    Series2->setColor(Qt::red);
    *Series2 << static_cast<qreal>(data.material);
    Series3 = new QBarSet(data.expenseLabel);
    Series3->setObjectName(QStringLiteral("Series3"));
    Series3->setColor(Qt::green);
    *Series3 << static_cast<qreal>(data.expenses);
    stacked->append(Series2);
    stacked->append(Series3);
    bar->addSeries(stacked);
    // The shares are read from the legend beside the bar.
    bar->legend()->setAlignment(Qt::AlignRight);
    bar->setMargins(QMargins(4, 0, 4, 0));
    bar->setBackgroundRoundness(0);
    Chart2 = new QChartView(bar, this);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    Chart2->setRenderHint(QPainter::Antialiasing);
    // A fixed height keeps the bar as a strip; the pie takes the remaining space through its
    // stretch factor.
    Chart2->setFixedHeight(90);
    layout->addWidget(Chart2);
    // Runs after the slices exist so the initial 3D state reaches every slice border.
    build3D();

    connect(Bt3D, &QPushButton::clicked, this, [this] { Toggle3D(); });
    connect(BtTitle, &QPushButton::clicked, this, [this] { ToggleTitle(); });
    connect(BtLegendPos, &QPushButton::clicked, this, [this] { NextLegendPlace(); });
    connect(BtLegend, &QPushButton::clicked, this, [this] { ToggleLegend(); });
    connect(BtMarks, &QPushButton::clicked, this, [this] { ToggleMarks(); });
    connect(BtPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(BtCopy, &QPushButton::clicked, this, [this] { CopyClick(); });
    connect(BtClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The 3D look of the pie: a shadow under the chart and raised slice edges.
void TFrmChr::build3D() {
    // Reads threeD_ as already set; Toggle3D flips it before calling this.
    Chart1->chart()->setDropShadowEnabled(threeD_);
    for (QPieSlice* slice : Series1->slices()) {
        // In 3D each border is a darker shade of its own slice's color; in 2D it is white and one
        // pixel wide.
        slice->setBorderColor(threeD_ ? slice->color().darker(160) : Qt::white);
        slice->setBorderWidth(threeD_ ? 2 : 1);
    }
}

void TFrmChr::Toggle3D() {
    threeD_ = !threeD_;
    build3D();
    // After the flip, 3D on shows "2D(&D)" and 3D off shows "3D(&D)".
    Bt3D->setText(threeD_ ? QStringLiteral("2D(&D)") : QStringLiteral("3D(&D)"));
}

void TFrmChr::ToggleTitle() {
    QChart* chart = Chart1->chart();
    // An empty title counts as hidden, so the fixed title is restored; any other title is cleared.
    const bool shown = chart->title().isEmpty();
    chart->setTitle(shown ? QStringLiteral("金額集計グラフ") : QString());
    BtTitle->setText(shown ? QStringLiteral("ﾀｲﾄﾙ無し(&T)") : QStringLiteral("ﾀｲﾄﾙ有り(&T)"));
}

void TFrmChr::NextLegendPlace() {
    static const Qt::Alignment kPlaces[4] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignTop, Qt::AlignBottom};
    // Cycles 0 to 3 and back to 0: left, right, top, bottom, left.
    legendPlace_ = (legendPlace_ + 1) % 4;
    Chart1->chart()->legend()->setAlignment(kPlaces[legendPlace_]);
}

void TFrmChr::ToggleLegend() {
    QLegend* legend = Chart1->chart()->legend();
    // The new state is the opposite of the current visibility; the caption offers the next action.
    const bool shown = !legend->isVisible();
    legend->setVisible(shown);
    BtLegend->setText(shown ? QStringLiteral("凡例無し(&H)") : QStringLiteral("凡例有り(&H)"));
}

void TFrmChr::ToggleMarks() {
    // The first slice's label visibility stands for the whole series; with no slices `shown` is
    // false, labels stay hidden and the caption reads "ﾏｰｶｰ有り(&M)".
    const bool shown = !Series1->slices().isEmpty() && !Series1->slices().first()->isLabelVisible();
    Series1->setLabelsVisible(shown);
    BtMarks->setText(shown ? QStringLiteral("ﾏｰｶｰ無し(&M)") : QStringLiteral("ﾏｰｶｰ有り(&M)"));
}

void TFrmChr::PrintChart(PrinterDevice& device) {
    QPrinter& printer = device.Printer();
    QPainter& painter = device.Painter();
    // The target spans the whole printer page in device pixels.
    const QRectF target(0, 0, printer.width() - 1, printer.height() - 1);
    // The chart is laid out anew for the page's shape at screen size, drawn
    // scaled over the page, and given back its own size.
    QChart* chart = Chart1->chart();
    const QSizeF own = chart->size();
    // Converts device pixels to screen pixels: at 600 dpi the scale is 0.16, so a page 4800 pixels
    // wide lays the chart out 768 pixels wide.
    const double scale = 96.0 / printer.resolution();
    chart->resize(target.size() * scale);
    // The chart's own rectangle at its new size is stretched over the page, with no aspect
    // correction.
    Chart1->scene()->render(&painter, target, QRectF(chart->pos(), chart->size()), Qt::IgnoreAspectRatio);
    // Restoring the size keeps the on-screen chart as it was before printing.
    chart->resize(own);
}

void TFrmChr::PrintClick() {
    // The dialog is hidden while the printer is chosen and printed to; ShowAgain's destructor
    // shows it again on every return path.
    hide();
    struct ShowAgain {
        QDialog* d;
        ~ShowAgain() { d->show(); }
    } showAgain{this};
    // An empty AskPrinter counts as a cancelled choice.
    const std::optional<PrintJobSetup> setup = AskPrinter ? AskPrinter() : std::nullopt;
    if (!setup) return;
    QString error;
    std::unique_ptr<PrinterDevice> device = PrinterDevice::Begin(*setup, &error);
    if (!device) {
        // When the device cannot be started, its error is shown and nothing is printed.
        showError(error);
        return;
    }
    PrintChart(*device);
    // Only the result of End decides whether the second error appears.
    if (!device->End()) showError(QStringLiteral("印刷できませんでした。"));
}

// Only the pie view is grabbed, at its on-screen size; the bar chart is not copied.
void TFrmChr::CopyClick() { QApplication::clipboard()->setPixmap(Chart1->grab()); }

}  // namespace nm
