/*
 * TFrmInfK fills a table from the print item catalog for the report kind and greys every row whose
 * item has no object named KPrt<page><code> on the current page. Choosing a row runs StrGrd2Click,
 * which loads that object's settings and enables the options its code allows. The Font field
 * carries the font from BtnFontClick to BtnOkClick. BtnOkClick validates every input before it
 * records undo data, applies the settings and geometry, and accepts. The constructor preselects
 * the row of the requested code with signals blocked, then calls StrGrd2Click once itself.
 */
#include "designer/dialogs/objects/print_item_dialog.h"

#include "designer/dialogs/objects/object_dialog.h"
#include "designer/editing/designer_host.h"
#include "designer/editing/surface_editor.h"
#include "designer/page/dialog_edits.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/designer_objects.h"
#include "layoutfile/printitems/print_item_catalog.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace nm::designer {

namespace {

// The two multi-line memos: they wrap at the right edge and never size
// themselves.
bool IsMemoItem(int code) { return code == 144 || code == 336; }

// The kind code is stored as int16_t, and 32767 is the top of the range the warning message gives.
constexpr int kLargestKindCode = 32767;

}  // namespace

TFrmInfK::TFrmInfK(DesignerHost& form, int code) : QDialog(form.HostWidget()), form_(form) {
    setObjectName(QStringLiteral("FrmInfK"));
    setWindowTitle(QStringLiteral("印刷項目設定"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    StrGrd2 = new QTableWidget(this);
    StrGrd2->setObjectName(QStringLiteral("StrGrd2"));
    StrGrd2->setColumnCount(2);
    StrGrd2->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("項目名")});
    StrGrd2->verticalHeader()->hide();
    StrGrd2->setSelectionBehavior(QAbstractItemView::SelectRows);
    StrGrd2->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGrd2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrd2->horizontalHeader()->setStretchLastSection(true);
    // The catalog builds its rows from the objects on the current page of the surface.
    const SurfaceObjects objects(*form_.Surface(), form_.CurPage);
    rows_ = printitems::FillPrintItemList(form_.RepKind, printitems::AllBands, objects);
    StrGrd2->setRowCount(int(rows_.size()));
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int r = 0; r < int(rows_.size()); ++r) {
        const printitems::PickerRow& row = rows_[r];
        StrGrd2->setItem(r, 0, new QTableWidgetItem(QString::number(row.number)));
        auto* caption = new QTableWidgetItem(row.caption);
        // A row with no code, or whose item has no object on this page, is greyed but can still be
        // chosen; choosing it disables OK.
        if (!row.code || !ItemObject(*row.code)) caption->setForeground(grey);
        StrGrd2->setItem(r, 1, caption);
    }
    // currentCellChanged passes the new row first; the lambda uses only that row.
    connect(StrGrd2, &QTableWidget::currentCellChanged, this, [this](int row) { StrGrd2Click(row); });

    const MmEdits mm = CreateMmEdits(this);
    edTop = mm.top;
    edLeft = mm.left;
    edWidth = mm.width;
    edHeight = mm.height;

    auto* align = new QGroupBox(QStringLiteral("位置合せ"), this);
    align->setObjectName(QStringLiteral("rAlign"));
    auto* alignColumn = new QVBoxLayout(align);
    auto* alignGroup = new QButtonGroup(align);
    const char* const alignTexts[3] = {"左寄せ", "右寄せ", "中揃え"};
    for (int i = 0; i < 3; ++i) {
        rAlign[i] = new QRadioButton(QString::fromUtf8(alignTexts[i]), align);
        alignGroup->addButton(rAlign[i], i);
        alignColumn->addWidget(rAlign[i]);
    }

    auto* text = new QGroupBox(QStringLiteral("文字の設定"), this);
    const auto check = [text](const char* name, const char* caption) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), text);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    cAuto = check("cAuto", "オートサイズ");
    cYen = check("cYen", "￥マーク");
    cKanma = check("cKanma", "３桁区切り");
    cWrap = check("cWrap", "右端で折返す");
    SpaceLabel = new QLabel(QStringLiteral("幅（±）"), text);
    UpDown1 = new QSpinBox(text);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(-100, 100);
    auto* textGrid = new QGridLayout(text);
    textGrid->addWidget(cAuto, 0, 0);
    textGrid->addWidget(cYen, 1, 0);
    textGrid->addWidget(cKanma, 2, 0);
    textGrid->addWidget(cWrap, 3, 0);
    textGrid->addWidget(SpaceLabel, 4, 0);
    textGrid->addWidget(UpDown1, 4, 1);
    connect(cAuto, &QCheckBox::clicked, this, [this] { cAutoClick(); });

    auto* kind = new QGroupBox(QStringLiteral("経費（品種コード）"), this);
    edHsyCD = new QLineEdit(kind);
    edHsyCD->setObjectName(QStringLiteral("edHsyCD"));
    edHsyCD->setMaxLength(5);
    // The field takes at most five digits and nothing else, so the value is never negative and OK
    // has to check only the upper bound.
    FilterKeys(edHsyCD, KeyFilter::Digits);
    (new QVBoxLayout(kind))->addWidget(edHsyCD);

    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnFont = new QPushButton(QStringLiteral("フォント..."), this);
    BtnFont->setObjectName(QStringLiteral("BtnFont"));
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnFont, &QPushButton::clicked, this, [this] { BtnFontClick(); });

    auto* settings = new QVBoxLayout;
    settings->addLayout(mm.row);
    auto* options = new QHBoxLayout;
    options->addWidget(align);
    options->addWidget(text);
    settings->addLayout(options);
    settings->addWidget(kind);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnFont);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    settings->addStretch();
    settings->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(StrGrd2, 1);
    layout->addLayout(settings);
    resize(720, 440);

    // rows_[r].code is optional, so it equals `code` only when it is set and the values match.
    for (int r = 0; r < int(rows_.size()); ++r) {
        if (rows_[r].code != code) continue;
        // Blocking signals stops setCurrentCell from running StrGrd2Click here; it runs once,
        // below.
        const QSignalBlocker quiet(StrGrd2);
        StrGrd2->setCurrentCell(r, 1);
        StrGrd2->scrollToItem(StrGrd2->item(r, 1), QAbstractItemView::PositionAtTop);
        break;
    }
    // When no row matches, currentRow is -1, so StrGrd2Click sees code 0.
    StrGrd2Click(StrGrd2->currentRow());
}

// The children are silenced before they are freed, so no handler runs on a half-destroyed dialog.
TFrmInfK::~TFrmInfK() { QuietChildren(this); }

QString TFrmInfK::ItemName(int code) const {
    // For example, page 2 and code 15 give "KPrt215".
    return QStringLiteral("KPrt") + QString::number(form_.CurPage) + QString::number(code);
}

QWidget* TFrmInfK::ItemObject(int code) const { return form_.Surface()->Objects().Find(ItemName(code)); }

int TFrmInfK::ChosenCode() const {
    const int row = StrGrd2->currentRow();
    return row >= 0 && row < int(rows_.size()) ? rows_[row].code.value_or(0) : 0;
}

void TFrmInfK::StrGrd2Click(int row) {
    // Reads the code the same way ChosenCode does, but for the row passed in rather than the
    // current row.
    const int code = row >= 0 && row < int(rows_.size()) ? rows_[row].code.value_or(0) : 0;
    // The cast yields null when the object is missing or is not a TNMLabelEx; the other controls
    // then keep the previous item's values.
    auto* item = dynamic_cast<TNMLabelEx*>(ItemObject(code));
    if (!item) {
        BtnOk->setEnabled(false);
        for (QLineEdit* e : {edTop, edLeft, edWidth, edHeight}) e->clear();
        return;
    }
    BtnOk->setEnabled(true);
    // The yen mark and thousands separator can be set only when DefaultShowKanma holds for the
    // code.
    const bool numeric = printitems::DefaultShowKanma(code);
    cYen->setEnabled(numeric);
    cKanma->setEnabled(numeric);
    // For a memo, wrapping is enabled and autosize and spacing are disabled; for any other item it
    // is the reverse.
    const bool memo = IsMemoItem(code);
    cWrap->setEnabled(memo);
    for (QWidget* w : std::initializer_list<QWidget*>{cAuto, SpaceLabel, UpDown1}) w->setEnabled(!memo);
    if (printitems::IsHsyCDItem(code)) {
        edHsyCD->setEnabled(true);
        // A code of 0 shows as an empty field, which OK reads back as 0.
        edHsyCD->setText(item->HsyCD == 0 ? QString() : QString::number(item->HsyCD));
    } else {
        // The field keeps its old text while disabled, and OK ignores it.
        edHsyCD->setEnabled(false);
    }
    UpDown1->setValue(item->FontSpace());
    ShowGeometryMm(item, edTop, edLeft, edWidth, edHeight);
    // The alignment is clamped so that any value indexes one of the three buttons.
    rAlign[std::clamp(int(item->Alignment()), 0, 2)]->setChecked(true);
    Font = item->Font();
    cAuto->setChecked(item->MAuto());
    cKanma->setChecked(item->ShowKanma());
    cYen->setChecked(item->ShowYen());
    cWrap->setChecked(item->WordWrap());
    // Runs last so the width and height edits follow the autosize box just loaded.
    cAutoClick();
}

void TFrmInfK::cAutoClick() {
    // With autosize on, the width and height typed are not used: OK replaces them with the
    // object's current size.
    edWidth->setEnabled(!cAuto->isChecked());
    edHeight->setEnabled(!cAuto->isChecked());
}

void TFrmInfK::BtnFontClick() {
    // A cancelled font dialog returns nothing and leaves Font unchanged.
    if (const std::optional<LayoutFont> chosen = form_.ChooseFont(this, Font)) Font = *chosen;
}

void TFrmInfK::BtnOkClick() {
    const int code = ChosenCode();
    auto* item = dynamic_cast<TNMLabelEx*>(ItemObject(code));
    if (!item) return;
    // Everything typed is checked before anything changes.
    if (!ReadMmEdits(edTop, edLeft, edWidth, edHeight)) return;
    bool number = true;
    // An empty field is 0 without parsing. For example, "40000" exceeds 32767, so the warning
    // appears, focus moves to the field and nothing is changed.
    const int kindCode = edHsyCD->text().isEmpty() ? 0 : edHsyCD->text().toInt(&number);
    if (edHsyCD->isEnabled() && (!number || kindCode > kLargestKindCode)) {
        messages().beep();
        showWarning(QStringLiteral("\r\n0 から 32767 の範囲で入力してください。"));
        edHsyCD->setFocus();
        return;
    }
    SurfaceEditor& editor = *form_.Editor();
    // If anything is selected, the editor resets it first; then the item becomes the only selected
    // object.
    if (!form_.SelObjs.empty()) editor.ResetObj();
    form_.SelObjs.assign(1, item);
    // The undo store is cut to one fresh entry, and the font and details (kind 3) are recorded
    // before any setter runs, so undo holds the old values.
    form_.UndoObjs.assign(1, TUndoObj{});
    TUndoObj& entry = form_.UndoObjs[0];
    RecordUndoFont(entry, item);
    RecordUndoDetails(3, entry, form_.UndoText, item);
    const TAlignment alignments[3] = {taLeftJustify, taRightJustify, taCenter};
    for (int i = 0; i < 3; ++i)
        if (rAlign[i]->isChecked()) item->SetAlignment(alignments[i]);
    item->SetFont(Font);
    item->SetShowKanma(cKanma->isChecked());
    item->SetShowYen(cYen->isChecked());
    item->SetFontSpace(int16_t(UpDown1->value()));
    item->SetMAuto(cAuto->isChecked());
    item->SetWordWrap(cWrap->isChecked());
    // Written only when the field is enabled; the value lies within 0 to 32767, so it fits
    // int16_t.
    if (edHsyCD->isEnabled()) item->HsyCD = int16_t(kindCode);
    const int ppi = form_.Surface()->PixelsPerInch();
    // With autosize on, the edits take the object's current pixel size in millimetres, so the
    // geometry applied below keeps that size.
    if (cAuto->isChecked()) {
        edWidth->setText(MmText(PixelsToMm(item->width(), ppi)));
        edHeight->setText(MmText(PixelsToMm(item->height(), ppi)));
    }
    // The old size goes into the undo entry before the geometry changes.
    form_.SetUndoSize(0, item);
    SetGeometryMm(item, *ReadMmEdits(edTop, edLeft, edWidth, edHeight), ppi);
    // Matches the kind 3 under which the details were recorded above.
    form_.UndoKind = 3;
    form_.Tag = 1;
    accept();
}

}  // namespace nm::designer
