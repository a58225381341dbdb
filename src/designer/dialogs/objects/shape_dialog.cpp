/*
 * TFrmISp adds shape-kind buttons, a pen-width list, a pen-style list and the fill group to
 * TForm5's Body, then calls FormCreate, which loads the object through the LoadObject override.
 * Its handlers keep the controls consistent: a wide pen locks the style list to solid, and kinds
 * after nmsCircle disable the fill. Button1Click validates the geometry, records undo data, then
 * writes the shape's kind, pen and brush.
 */
#include "designer/dialogs/objects/shape_dialog.h"

#include "designer/dialogs/objects/pen_lists.h"
#include "designer/editing/designer_host.h"
#include "layoutobjects/shape_ex.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nm::designer {

TFrmISp::TFrmISp(DesignerHost& form) : TForm5(form, QStringLiteral("図形")) {
    setObjectName(QStringLiteral("FrmISp"));
    auto* kinds = new QGroupBox(QStringLiteral("図形の種類"), this);
    kinds->setObjectName(QStringLiteral("RGrp1"));
    auto* kindColumn = new QGridLayout(kinds);
    auto* kindGroup = new QButtonGroup(kinds);
    const char* const kindTexts[6] = {"長方形", "円", "縦線", "横線", "上下の線", "左右の線"};
    for (int i = 0; i < 6; ++i) {
        RGrp1[i] = new QRadioButton(QString::fromUtf8(kindTexts[i]), kinds);
        kindGroup->addButton(RGrp1[i], i);
        // Two columns of three buttons: row i % 3, column i / 3. For example, i = 4 (上下の線) goes to
        // row 1, column 1.
        kindColumn->addWidget(RGrp1[i], i % 3, i / 3);
    }
    connect(kindGroup, &QButtonGroup::idClicked, this, [this] { RGrp1Click(); });

    // The row index is the pen width: 細線 is row 0, width 0.
    ListBox1 = new PenList(this, "ListBox1", {{QStringLiteral("細線"), 0}, {{}, 1}, {{}, 2}, {{}, 3}});
    ListBox2 = new PenList(this, "ListBox2", PenStyleEntries());
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    auto* widths = new QGroupBox(QStringLiteral("線の太さ"), this);
    (new QVBoxLayout(widths))->addWidget(ListBox1);
    auto* styles = new QGroupBox(QStringLiteral("線の種類"), this);
    (new QVBoxLayout(styles))->addWidget(ListBox2);

    QGroupBox* fill = MakeFillGroup(rNuri1, rNuri2, btnColor, [this] { rNuriClick(); }, [this] { btnColorClick(); });

    auto* lists = new QHBoxLayout;
    lists->addWidget(widths);
    lists->addWidget(styles);
    Body->addWidget(kinds);
    Body->addLayout(lists);
    Body->addWidget(fill);
    FormCreate();
}

int TFrmISp::Kind() const {
    for (int i = 0; i < 6; ++i)
        if (RGrp1[i]->isChecked()) return i;
    // With no button checked, the kind is rectangle.
    return nmsRectangle;
}

void TFrmISp::LoadObject() {
    auto* shape = dynamic_cast<TNMShapeEx*>(Object());
    if (!shape) return;
    // Clamped so that any shape value indexes one of the six buttons.
    RGrp1[std::clamp(int(shape->Shape()), 0, 5)]->setChecked(true);
    // Runs before the fill buttons are set, because the state of btnColor below depends on rNuri2
    // being enabled.
    RGrp1Click();
    const int width = shape->Pen().width();
    // A width outside 0 to 3 leaves no row chosen, so OK keeps the width.
    ListBox1->setCurrentRow(width >= 0 && width <= 3 ? width : -1);
    ListBox2->setCurrentRow(PenStyleEntry(shape->Pen().style()));
    // Runs after the style row is set, so a wide pen overrides the loaded style with solid.
    ListBox1Click();
    Color = shape->Brush().color();
    const bool clear = shape->Brush().style() == Qt::NoBrush;
    rNuri1->setChecked(clear);
    rNuri2->setChecked(!clear);
    btnColor->setEnabled(!clear && rNuri2->isEnabled());
}

void TFrmISp::ListBox1Click() {
    // Rows 2 and 3 are wide. For example, choosing width 3 selects the solid row and disables the
    // style list.
    const bool wide = ListBox1->currentRow() >= 2;
    ListBox2->setEnabled(!wide);
    if (wide) ListBox2->setCurrentRow(0);
}

void TFrmISp::RGrp1Click() {
    // Only kinds up to nmsCircle can be filled; the line kinds lose the fill controls.
    const bool area = Kind() <= nmsCircle;
    rNuri1->setEnabled(area);
    rNuri2->setEnabled(area);
    btnColor->setEnabled(area);
}

void TFrmISp::rNuriClick() { btnColor->setEnabled(rNuri2->isChecked()); }

void TFrmISp::btnColorClick() {
    const QColor chosen = QColorDialog::getColor(Color, this);
    // A cancelled colour dialog returns an invalid colour, and Color is kept.
    if (chosen.isValid()) Color = chosen;
}

void TFrmISp::Button1Click() {
    auto* shape = dynamic_cast<TNMShapeEx*>(Object());
    // An object that is not a shape gets only the base OK.
    if (!shape) return TForm5::Button1Click();
    const std::optional<MmRect> mm = ReadEdits();
    if (!mm) return;
    // The old size is recorded before ApplyGeometry, and the details before the pen, kind and
    // brush change, so undo holds the old values.
    form_.UndoObjs.resize(1);
    form_.SetUndoSize(0, shape);
    ApplyGeometry(*mm);
    RecordUndoDetails(5, form_.UndoObjs[0], form_.UndoText, shape);
    QPen pen = shape->Pen();
    // No width chosen keeps the width; no style chosen keeps the style.
    if (ListBox1->currentRow() >= 0) pen.setWidth(ListBox1->currentRow());
    if (ListBox2->currentRow() >= 0) pen.setStyle(kListedPenStyles[ListBox2->currentRow()]);
    const auto kind = TNMShapeType(Kind());
    shape->SetShape(kind);
    shape->SetPen(pen);
    // Line kinds and 無し get no brush. The colour is stored in the brush anyway.
    if (rNuri1->isChecked() || kind >= nmsVerLine) shape->SetBrush(QBrush(Color, Qt::NoBrush));
    else shape->SetBrush(QBrush(Color, Qt::SolidPattern));
    form_.UndoKind = 5;
    accept();
}

}  // namespace nm::designer
