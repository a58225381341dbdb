#include "designer/dialogs/grids/takeoff_grid_dialog.h"

#include "designer/dialogs/grids/column_dialogs.h"
#include "designer/editing/designer_host.h"
#include "designer/editing/surface_editor.h"
#include "designer/page/dialog_edits.h"
#include "designer/page/page_model.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "layoutfile/printitems/print_item_catalog.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/meisai_grid_ex.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace nm::designer {

namespace {

// The print item every heading of a take-off grid's header shows.
constexpr int kHeadingItem = 273;
// The dialog's width in a header band, where it shows no text settings.
constexpr int kNarrowWidth = 384;

}  // namespace

TFrmIHGrd::TFrmIHGrd(DesignerHost& form)
    : TFrmILGrd(form, QStringLiteral("罫線"), false), Text(this, ColColor, "UpSpace"), AskUnlink(AskUnlinkBox) {
    setObjectName(QStringLiteral("FrmIHGrd"));
    TextPanel = new QWidget(this);
    auto* number = new QGroupBox(QStringLiteral("文字の設定"), TextPanel);
    cYen = new QCheckBox(QStringLiteral("￥ﾏｰｸ"), number);
    cYen->setObjectName(QStringLiteral("cYen"));
    cKanma = new QCheckBox(QStringLiteral("３桁区切り"), number);
    cKanma->setObjectName(QStringLiteral("cKanma"));
    auto* numberRow = new QHBoxLayout(number);
    numberRow->addWidget(cYen);
    numberRow->addWidget(cKanma);

    auto* widths = new QGroupBox(QStringLiteral("幅(mm)"), TextPanel);
    const auto widthEdit = [this, widths](const char* name) {
        auto* edit = new QLineEdit(widths);
        edit->setObjectName(QLatin1String(name));
        FilterKeys(edit, KeyFilter::DigitsAndPoint);
        connect(edit, &QLineEdit::editingFinished, this, [this] { EdHaba1Exit(); });
        return edit;
    };
    EdHaba1 = widthEdit("EdHaba1");
    EdHaba2 = widthEdit("EdHaba2");
    auto* widthGrid = new QGridLayout(widths);
    widthGrid->addWidget(new QLabel(QStringLiteral("数量"), widths), 0, 0);
    widthGrid->addWidget(EdHaba1, 0, 1);
    widthGrid->addWidget(new QLabel(QStringLiteral("倍数"), widths), 1, 0);
    widthGrid->addWidget(EdHaba2, 1, 1);

    auto* link = new QGroupBox(QStringLiteral("ﾘﾝｸ　ｸﾞﾘｯﾄﾞ"), TextPanel);
    CkHeader = new QCheckBox(QStringLiteral("明細ﾍｯﾀﾞ"), link);
    CkHeader->setObjectName(QStringLiteral("CkHeader"));
    (new QVBoxLayout(link))->addWidget(CkHeader);

    auto* left = new QVBoxLayout;
    left->addWidget(Text.FontBox);
    left->addWidget(Text.AlignBox);
    left->addWidget(Text.LayoutBox);
    left->addWidget(number);
    auto* right = new QVBoxLayout;
    right->addWidget(widths);
    right->addWidget(link);
    right->addStretch();
    auto* panel = new QHBoxLayout(TextPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(left);
    panel->addLayout(right);
    Body->addWidget(TextPanel);

    // The column count is even: pairs of a quantity and a multiplier.
    UpDown1->setMinimum(2);
    UpDown1->setSingleStep(2);
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int value) {
        // A typed odd count would leave half a pair.
        if (value % 2 != 0) return UpDown1->setValue(value - 1);
        if (!loading_) UpDown1Click();
    });
    connect(edWidth, &QLineEdit::editingFinished, this, [this] { edWidthExit(); });
    FormCreate();
}

void TFrmIHGrd::LoadObject() {
    loading_ = true;
    TFrmILGrd::LoadObject();
    loading_ = false;
    auto* grid = dynamic_cast<TNMHiroiGrid*>(Object());
    if (!grid) return;
    // The text settings and widths are those of the grid the dialog opened
    // on; another number brings its own position, rules, counts and link.
    if (meiCols_.empty()) SetTextData(*grid);
    SetLinkData(*grid);
}

void TFrmIHGrd::SetTextData(const TNMHiroiGrid& grid) {
    for (int i = 0; i < grid.ColCount(); ++i) meiCols_.push_back(ColumnOf(grid, i));
    if (meiCols_.size() < 2) meiCols_.resize(2);
    const TMeisaiColumn& first = meiCols_[0];
    Text.Load(first.MFont, first.MFontSpace, first.MAlign, first.MLayout);
    cYen->setChecked(first.MYen);
    cKanma->setChecked(first.MKanma);
    EdHaba1->setText(MmText(meiCols_[0].MWidth));
    EdHaba2->setText(MmText(meiCols_[1].MWidth));
}

void TFrmIHGrd::SetLinkData(const TNMHiroiGrid& grid) {
    const int band = BandOf(*form_.Surface(), &grid);
    const bool header = band == kBandPageHeader || band == kBandColumnHeader;
    TextPanel->setVisible(!header);
    if (header) {
        // Narrowed, but never below what the rules and counts need in this
        // platform's metrics, so that no control is cut off.
        setFixedWidth(std::max(kNarrowWidth, minimumSizeHint().width()));
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        adjustSize();
    }
    if (header) UpDown2->setEnabled(false);
    UpDown1->setEnabled(!(header && grid.LinkNo != 0));
    CkHeader->setChecked(!grid.LinkObject.isEmpty() || (header && grid.LinkNo != 0));
    CkHeader->setEnabled(band == kBandDetail);
}

bool TFrmIHGrd::TypedPair(qint64* first, qint64* second) const {
    bool a = false, b = false;
    *first = FixedMm(EdHaba1->text().toDouble(&a));
    *second = FixedMm(EdHaba2->text().toDouble(&b));
    return a && b;
}

void TFrmIHGrd::UpDown1Click() {
    auto* grid = dynamic_cast<TNMHiroiGrid*>(Object());
    if (!grid) return;
    const qint64 pair = FixedMm(double(grid->ColWidth(0))) + FixedMm(double(grid->ColWidth(1)));
    edWidth->setText(MmText(double(pair * (UpDown1->value() / 2)) / 10000));
}

void TFrmIHGrd::EdHaba1Exit() {
    qint64 first = 0, second = 0;
    if (!TypedPair(&first, &second)) return;
    edWidth->setText(MmText(double(first + second) * UpDown1->value() / 2 / 10000));
}

void TFrmIHGrd::edWidthExit() {
    bool number = false;
    const double typed = edWidth->text().toDouble(&number);
    qint64 first = 0, second = 0;
    if (!number || !TypedPair(&first, &second)) return;
    const int count = UpDown1->value();
    const double pairs = double(first + second) * count / 2 / 10000;
    if (pairs == 0) {
        // Pairs without widths share the typed total evenly.
        const double each = count > 0 ? typed / count : 0;
        EdHaba1->setText(MmText(each));
        EdHaba2->setText(MmText(each));
        return;
    }
    const double scale = typed / pairs;
    EdHaba1->setText(MmText(double(first) / 10000 * scale));
    EdHaba2->setText(MmText(double(second) / 10000 * scale));
}

void TFrmIHGrd::Button1Click() {
    auto* grid = dynamic_cast<TNMHiroiGrid*>(Object());
    if (!grid) return TForm5::Button1Click();
    if (edWidth->hasFocus()) edWidthExit();
    const std::optional<MmRect> mm = ReadEdits();
    if (!mm) return;
    const std::optional<double> first = ReadColumnWidth(EdHaba1, true);
    if (!first) return;
    const std::optional<double> second = ReadColumnWidth(EdHaba2, true);
    if (!second) return;
    const bool detail = BandOf(*form_.Surface(), grid) == kBandDetail;
    // Whether the header grid goes is asked before anything changes; a
    // cancel keeps the dialog open with nothing applied. Outside the
    // Detail band the link stays as it is.
    UnlinkAnswer unlink = UnlinkAnswer::Cancel;
    const bool unlinking = detail && !CkHeader->isChecked() && grid->LinkNo != 0;
    if (unlinking) {
        unlink = AskUnlink(this);
        if (unlink == UnlinkAnswer::Cancel) return;
    }
    ApplyGridData(grid);
    ApplyGeometry(*mm);
    // The first pair takes the text settings; the other columns keep theirs.
    for (int i = 0; i < 2; ++i) {
        const LayoutFont* font = grid->ColFont(i);
        grid->SetColFont(i, Text.ChosenFont(font ? *font : LayoutFont{}));
        grid->SetColSpace(i, Text.Spacing());
        grid->SetColAlign(i, Text.Align());
        grid->SetColLayout(i, Text.Layout());
        grid->SetColYen(i, cYen->isChecked());
        grid->SetColKanma(i, cKanma->isChecked());
    }
    // Every pair takes the two widths; the grid is as wide as its columns.
    grid->SetColWidth(0, *first);
    grid->SetColWidth(1, *second);
    form_.ObjectToPrintTable(grid);

    if (detail && CkHeader->isChecked()) {
        SetHeaderGrid(*grid);
        form_.SelObjs.assign(1, grid);
        form_.DrawHChildGrid(grid);
    } else if (unlinking) {
        ReleaseHeaderGrid(form_, LinkOf(*grid), unlink);
    }
    form_.Tag = 1;
    accept();
}

void TFrmIHGrd::SetHeaderGrid(TNMHiroiGrid& grid) {
    // A link name that names no grid counts as no link.
    auto* header = dynamic_cast<TNMMeisaiGridEx*>(form_.Surface()->Objects().Find(grid.LinkObject));
    if (!header) header = NewHeaderGrid(form_, grid, LinkOf(grid));
    if (!header) return;
    const QString heading = printitems::PrintItemSampleText(kHeadingItem, SampleSettingsOf(form_.Page, form_.RepKind));
    header->SetColCount(grid.HColCount());
    for (int i = 0; i < grid.HColCount(); ++i) {
        header->SetPrintNo(i, kHeadingItem);
        header->SetColStrings(i, heading);
        header->SetColAlign(i, taCenter);
    }
}

}  // namespace nm::designer
