/*
 * Builds the line grid dialog's controls: six side buttons around a two-by-two sample grid, lists
 * of pen widths and styles, row and column counters, and a fill group. LoadObject copies a
 * TNMGridBase's pens, counts and brush into these controls, and it enables the position fields
 * that the grid's prefix and band allow. Each side button sets one pen on the sample. Button1Click
 * first validates and applies the geometry, then copies the sample's pens, the counts and the fill
 * onto the grid, and only then closes.
 */
#include "designer/dialogs/grids/line_grid_dialog.h"

#include "designer/dialogs/objects/pen_lists.h"
#include "designer/editing/designer_host.h"
#include "designer/editing/surface_editor.h"
#include "designer/surface/design_surface.h"
#include "layoutobjects/grids/line_grid_ex.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace nm::designer {

namespace {

// The width entries: なし, 細線, widths 1 to 3.
constexpr int kNoRule = 0;
// This is the row index in ListBox1. Rows 3 and 4 (widths 2 and 3) are the ones that restrict the
// style list.
constexpr int kFirstWide = 3;  // width 2

// The editable position fields of a grid by its prefix and band: top,
// height, rows.
struct Editable {
    bool top, height, rows;
};

// For example, an MPrt grid in the Page Footer band gets only its height field enabled. Any grid
// that is neither MPrt nor HPrt is editable everywhere except the Detail band.
Editable EditableOf(const QString& prefix, int band) {
    const bool head = band == kBandPageHeader;
    if (prefix == QLatin1String("MPrt")) return {head, head || band == kBandPageFooter, head};
    if (prefix == QLatin1String("HPrt")) return {head, head, head};
    const bool outside = band != kBandDetail;
    return {outside, outside, outside};
}

}  // namespace

// The public constructor loads at once. Derived dialogs pass false and call FormCreate themselves
// once their own controls exist.
TFrmILGrd::TFrmILGrd(DesignerHost& form) : TFrmILGrd(form, QStringLiteral("罫線"), true) {}

TFrmILGrd::TFrmILGrd(DesignerHost& form, const QString& kind, bool load) : TForm5(form, kind) {
    setObjectName(QStringLiteral("FrmILGrd"));
    auto* rules = new QGroupBox(QStringLiteral("罫線"), this);
    RuleBox = rules;
    const auto side = [&](const char* name, const char* text) {
        auto* button = new QPushButton(QString::fromUtf8(text), rules);
        button->setObjectName(QLatin1String(name));
        // The clicked button is captured, so all six sides share SpTopClick and it tells them
        // apart by pointer.
        connect(button, &QPushButton::clicked, this, [this, button] { SpTopClick(button); });
        return button;
    };
    SpTop = side("SpTop", "上");
    SpHor = side("SpHor", "横");
    SpBottom = side("SpBottom", "下");
    SpLeft = side("SpLeft", "左");
    SpVer = side("SpVer", "縦");
    SpRight = side("SpRight", "右");
    Line1 = new TNMLineGridEx(rules);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->SetRowCount(2);
    Line1->SetColCount(2);
    Line1->setFixedSize(120, 64);
    auto* sample = new QGridLayout(rules);
    sample->addWidget(SpTop, 0, 1, Qt::AlignHCenter);
    sample->addWidget(SpLeft, 1, 0);
    sample->addWidget(Line1, 1, 1);
    sample->addWidget(SpRight, 1, 2);
    sample->addWidget(SpBottom, 2, 1, Qt::AlignHCenter);
    sample->addWidget(SpHor, 0, 2);
    sample->addWidget(SpVer, 2, 2);

    // The second value of each entry matches the pen width SpTopClick derives. なし draws no rule at
    // all.
    ListBox1 = new PenList(this, "ListBox1",
                           {{QStringLiteral("なし"), 0}, {QStringLiteral("細線"), 0}, {{}, 1}, {{}, 2}, {{}, 3}});
    ListBox2 = new PenList(this, "ListBox2", PenStyleEntries());
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(ListBox2, &QListWidget::currentRowChanged, this, [this] { ListBox2Click(); });
    auto* widths = new QGroupBox(QStringLiteral("線の太さ"), this);
    (new QVBoxLayout(widths))->addWidget(ListBox1);
    auto* styles = new QGroupBox(QStringLiteral("線の種類"), this);
    (new QVBoxLayout(styles))->addWidget(ListBox2);

    const auto counter = [this](const char* name) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setRange(1, 100);
        return box;
    };
    UpDown2 = counter("UpDown2");
    UpDown1 = counter("UpDown1");
    auto* counts = new QGridLayout;
    counts->addWidget(new QLabel(QStringLiteral("行"), this), 0, 0);
    counts->addWidget(UpDown2, 0, 1);
    counts->addWidget(new QLabel(QStringLiteral("列"), this), 1, 0);
    counts->addWidget(UpDown1, 1, 1);

    QGroupBox* fill = MakeFillGroup(rNuri1, rNuri2, btnColor, [this] { rNuri2Click(); }, [this] { btnColorClick(); });

    auto* top = new QHBoxLayout;
    top->addWidget(rules);
    top->addWidget(widths);
    top->addWidget(styles);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(counts);
    bottom->addWidget(fill);
    Body->addLayout(top);
    Body->addLayout(bottom);
    // Loading comes last because LoadObject writes to every control created above.
    if (load) FormCreate();
}

void TFrmILGrd::LoadObject() {
    QWidget* object = Object();
    auto* grid = dynamic_cast<TNMGridBase*>(object);
    if (!grid) return;
    const Editable editable = EditableOf(Prefix(), form_.Editor()->BandNumber(object->parentWidget()));
    edTop->setEnabled(editable.top);
    edHeight->setEnabled(editable.height);
    UpDown2->setEnabled(editable.rows);
    Line1->SetTopPen(grid->TopPen());
    Line1->SetHorPen(grid->HorPen());
    Line1->SetBottomPen(grid->BottomPen());
    Line1->SetLeftPen(grid->LeftPen());
    Line1->SetVerPen(grid->VerPen());
    Line1->SetRightPen(grid->RightPen());
    UpDown1->setValue(grid->ColCount());
    UpDown2->setValue(grid->RowCount());
    // With a single column there is no inner vertical rule to set.
    SpVer->setEnabled(grid->ColCount() != 1);
    // The colour is kept even for a clear brush, so choosing 有り later fills with the grid's last
    // colour.
    Color = grid->Brush().color();
    const bool clear = grid->Brush().style() == Qt::NoBrush;
    rNuri1->setChecked(clear);
    rNuri2->setChecked(!clear);
    btnColor->setEnabled(!clear);
}

void TFrmILGrd::SpTopClick(QPushButton* side) {
    const int width = ListBox1->currentRow();
    QPen pen(Qt::NoPen);
    if (width > kNoRule) {
        const int style = ListBox2->currentRow();
        // The pen width is the row minus one. For example, 細線 (row 1) gives width 0, which Qt
        // draws as a cosmetic one-pixel line, and row 4 gives width 3. When no style is selected
        // (row -1), the line is solid.
        pen = QPen(Qt::black, width - 1, style >= 0 ? kListedPenStyles[style] : Qt::SolidLine);
    }
    if (side == SpTop) Line1->SetTopPen(pen);
    else if (side == SpHor) Line1->SetHorPen(pen);
    else if (side == SpBottom) Line1->SetBottomPen(pen);
    else if (side == SpLeft) Line1->SetLeftPen(pen);
    else if (side == SpVer) Line1->SetVerPen(pen);
    else if (side == SpRight) Line1->SetRightPen(pen);
    Line1->update();
}

void TFrmILGrd::ListBox1Click() {
    // Choosing width 2 or 3 forces the first style and passes true to SetOnlyFirst. Narrower
    // widths pass false.
    const bool wide = ListBox1->currentRow() >= kFirstWide;
    if (wide) ListBox2->setCurrentRow(0);
    ListBox2->SetOnlyFirst(wide);
}

void TFrmILGrd::ListBox2Click() {
    // This undoes a style chosen while a wide width is selected.
    if (ListBox1->currentRow() >= kFirstWide) ListBox2->setCurrentRow(0);
}

void TFrmILGrd::rNuri2Click() { btnColor->setEnabled(rNuri2->isChecked()); }

void TFrmILGrd::btnColorClick() {
    const QColor chosen = QColorDialog::getColor(Color, this);
    // A cancelled colour dialog returns an invalid colour, so the previous one stays.
    if (chosen.isValid()) Color = chosen;
}

void TFrmILGrd::ApplyGridData(QWidget* object) const {
    auto* grid = dynamic_cast<TNMGridBase*>(object);
    if (!grid) return;
    grid->SetTopPen(Line1->TopPen());
    grid->SetHorPen(Line1->HorPen());
    grid->SetBottomPen(Line1->BottomPen());
    grid->SetLeftPen(Line1->LeftPen());
    grid->SetVerPen(Line1->VerPen());
    grid->SetRightPen(Line1->RightPen());
    grid->SetColCount(UpDown1->value());
    grid->SetRowCount(UpDown2->value());
    // With 無し the brush is still built from Color, but with no pattern.
    grid->SetBrush(QBrush(Color, rNuri1->isChecked() ? Qt::NoBrush : Qt::SolidPattern));
    grid->update();
}

void TFrmILGrd::Button1Click() {
    const std::optional<MmRect> mm = ReadEdits();
    // When the position fields do not read, the dialog stays open and the grid is left unchanged.
    if (!mm) return;
    ApplyGeometry(*mm);
    ApplyGridData(Object());
    accept();
}

}  // namespace nm::designer
