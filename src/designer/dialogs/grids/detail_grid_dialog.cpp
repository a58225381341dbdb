/*
 * Edits a detail grid's columns on top of TFrmILGrd's size and position fields. SetGridData copies
 * the grid into cols_ (one working record per slot) and order_ (the slots in display order), and
 * fills srcRows_, the print items of the grid's band, each with a used flag. The buttons, the
 * column dialogs, row drags and the column count spinner change only these lists, and each change
 * redraws the two tables through ShowSourceList and ShowColumns. Only Button1Click writes the
 * columns back to the grid in order_ order, moves or resizes it, and sets or releases the linked
 * header grid. The unlink question, the margin dialog and the column dialog run through members,
 * so the calls can be swapped.
 */
#include "designer/dialogs/grids/detail_grid_dialog.h"

#include "designer/dialogs/grids/column_margins_dialog.h"
#include "designer/editing/designer_host.h"
#include "designer/editing/surface_editor.h"
#include "designer/files/surface_page.h"
#include "designer/page/page_model.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/designer_objects.h"
#include "designer/surface/object_geometry.h"
#include "layoutfile/printitems/print_item_catalog.h"
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/screen_units.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace nm::designer {

namespace {

// Two read-only columns, number and caption, with single whole-row selection; the caption column
// takes the remaining width.
QTableWidget* NewList(QWidget* parent, const char* name) {
    auto* list = new QTableWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumnCount(2);
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setColumnWidth(0, 40);
    return list;
}

}  // namespace

TFrmIMGrd::TFrmIMGrd(DesignerHost& form)
    : TFrmILGrd(form, QStringLiteral("明細ｸﾞﾘｯﾄﾞ"), false), AskUnlink(AskUnlinkBox), EditMargins(AskColumnMargins),
      RunColumnDialog([](QDialog& dialog) { return dialog.exec(); }) {
    setObjectName(QStringLiteral("FrmIMGrd"));
    auto* box = new QGroupBox(QStringLiteral("明細"), this);
    SrcLabel = new QLabel(QStringLiteral("明細項目"), box);
    SrcGrd = NewList(box, "SrcGrd");
    SrcGrd->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("列")});
    Arrow = new QLabel(QStringLiteral("→"), box);
    DisLabel = new QLabel(QStringLiteral("選択項目"), box);
    DisGrd = NewList(box, "DisGrd");
    // Rows are dragged by their header to a new place.
    DisGrd->verticalHeader()->show();
    DisGrd->verticalHeader()->setSectionsMovable(true);
    connect(DisGrd->verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        // The header only reports the drag; the rows are put in order here.
        QHeaderView* header = DisGrd->verticalHeader();
        // The drag is undone with the header's signals blocked, so the undo does not report a move
        // of its own and re-enter this handler.
        const QSignalBlocker quiet(header);
        header->moveSection(to, from);
        // MoveRow then reorders order_ and redraws, so each visual row stays equal to its table
        // row.
        MoveRow(from, to);
    });
    const auto button = [box](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), box);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    BtnEdit = button("BtnEdit", "登録");
    BtSpace = button("BtSpace", "空白");
    BtnAdd = button("BtnAdd", "追加登録");
    btnAddSp = button("btnAddSp", "空白挿入");
    BtnDel = button("BtnDel", "削除");
    BtMoji = button("BtMoji", "文字入力...");
    BtDetail = button("BtDetail", "詳細...");
    CkHeader = new QCheckBox(QStringLiteral("明細ﾍｯﾀﾞ"), box);
    CkHeader->setObjectName(QStringLiteral("CkHeader"));
    BtColOff = button("BtColOff", "ｶﾗﾑ内の余白...");
    auto* buttons = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{BtnEdit, BtSpace, BtnAdd, btnAddSp, BtnDel, BtMoji, BtDetail, CkHeader})
        buttons->addWidget(w);
    buttons->addStretch();
    auto* grid = new QGridLayout(box);
    grid->addWidget(SrcLabel, 0, 0);
    grid->addWidget(DisLabel, 0, 2);
    grid->addWidget(SrcGrd, 1, 0);
    grid->addWidget(Arrow, 1, 1);
    grid->addWidget(DisGrd, 1, 2);
    grid->addLayout(buttons, 1, 3);
    grid->addWidget(BtColOff, 2, 2, Qt::AlignLeft);
    Body->addWidget(box);

    connect(SrcGrd, &QTableWidget::currentCellChanged, this, [this] { SrcGrdClick(); });
    connect(SrcGrd, &QTableWidget::cellDoubleClicked, this, [this] { BtnAddClick(); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    connect(BtSpace, &QPushButton::clicked, this, [this] { BtSpaceClick(); });
    connect(btnAddSp, &QPushButton::clicked, this, [this] { btnAddSpClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtColOff, &QPushButton::clicked, this, [this] { BtColOffClick(); });
    connect(BtMoji, &QPushButton::clicked, this, [this] { BtMojiClick(); });
    connect(BtDetail, &QPushButton::clicked, this, [this] { BtDetailClick(); });
    connect(DisGrd, &QTableWidget::currentCellChanged, this, [this] { DisGrdClick(); });
    connect(DisGrd, &QTableWidget::cellDoubleClicked, this, [this] { BtDetailClick(); });
    connect(edWidth, &QLineEdit::editingFinished, this, [this] { edWidthExit(); });
    // The column count follows the list: up appends a blank column, down
    // deletes the last one.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int value) {
        // Set while ResetCount or LoadObject writes the spinner, so those writes add and delete
        // nothing.
        if (counting_) return;
        if (value > int(order_.size())) {
            AppendBlank();
        } else if (value < int(order_.size())) {
            // Down deletes the last row by selecting it and running the delete button's code,
            // which refuses to go below one column.
            DisGrd->setCurrentCell(int(order_.size()) - 1, 1);
            BtnDelClick();
        }
        // Snaps the spinner back to the real count, e.g. to 1 when a lone column could not be
        // deleted.
        ResetCount();
    });
    // Room for a dozen items and columns.
    SrcGrd->setMinimumHeight(360);
    DisGrd->setMinimumHeight(360);
    FormCreate();
}

void TFrmIMGrd::LoadObject() {
    // The column count loaded is the grid's; the working list follows it.
    counting_ = true;
    TFrmILGrd::LoadObject();
    counting_ = false;
    // For any other kind of object, nothing more is loaded here.
    if (auto* grid = dynamic_cast<TNMMeisaiGridEx*>(Object())) SetGridData(*grid);
}

void TFrmIMGrd::SetGridData(TNMMeisaiGridEx& grid) {
    band_ = BandOf(*form_.Surface(), &grid);
    const bool header = band_ == kBandPageHeader || band_ == kBandColumnHeader;
    const bool linked = grid.LinkNo != 0;
    // The item list is hidden only for the header bands of reports other than kEstimate.
    const bool listShown = !(form_.RepKind != kEstimate && header);
    const bool wasShown = !SrcGrd->isHidden();
    for (QWidget* w : std::initializer_list<QWidget*>{SrcLabel, SrcGrd, Arrow}) w->setVisible(listShown);
    // The dialog narrows without the list and widens again with it.
    if (wasShown != listShown) adjustSize();
    // A header grid with a link is read-only here: no insert, delete, add, edit or count change,
    // and every source item counts as used.
    btnAddSp->setVisible(!(header && linked));
    BtnDel->setVisible(!(header && linked));

    int listBand = printitems::DetailBand;
    QString heading = QStringLiteral("明細項目");
    if (band_ == kBandDetail) {
        Label2->setText(QStringLiteral("明細ｸﾞﾘｯﾄﾞ"));
    } else if (header) {
        Label2->setText(QStringLiteral("明細ﾍｯﾀﾞ"));
        heading = QStringLiteral("明細ﾍｯﾀﾞ項目");
        listBand = printitems::ColumnHeaderBand;
    } else {
        Label2->setText(QStringLiteral("合計欄"));
        heading = QStringLiteral("合計欄項目");
        listBand = printitems::PageFooterBand;
    }
    DisGrd->setHorizontalHeaderLabels({QStringLiteral("No."), heading});
    const bool editable = !(header && linked);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnEdit, BtnAdd, btnAddSp, BtnDel, UpDown1})
        w->setEnabled(editable);
    CkHeader->setEnabled(band_ == kBandDetail);
    if (band_ != kBandDetail) UpDown2->setEnabled(false);

    const SurfaceObjects objects(*form_.Surface(), form_.CurPage);
    srcRows_ = printitems::FillPrintItemList(form_.RepKind, listBand, objects);
    if (header && linked)
        for (printitems::PickerRow& row : srcRows_) row.used = true;

    // The working lists: one slot per column; the header's columns when
    // the grid is a detail grid linked to one.
    cols_ = {};
    order_.clear();
    auto* linkedHeader = dynamic_cast<TNMMeisaiGridEx*>(form_.Surface()->Objects().Find(grid.LinkObject));
    for (int i = 0; i < grid.ColCount(); ++i) {
        cols_.MeiCols.push_back(ColumnOf(grid, i));
        TMeisaiColumn link;
        link.MFont = cols_.MeiCols.back().MFont;
        link.MWidth = cols_.MeiCols.back().MWidth;
        // A slot with no linked header copies the font and width and gets print number 0; a detail
        // grid linked to a header takes header column i instead.
        link.MPrintNo = 0;
        if (band_ == kBandDetail && linkedHeader) link = ColumnOf(*linkedHeader, i);
        cols_.LinkCols.push_back(link);
        order_.push_back(i);
        // Items the grid already shows are greyed in the source list.
        if (cols_.MeiCols.back().MPrintNo >= 0) SetUsed(cols_.MeiCols.back().MPrintNo, true);
    }
    {
        // Signals are blocked so setting the loaded state emits nothing.
        const QSignalBlocker quiet(CkHeader);
        CkHeader->setChecked(!grid.LinkObject.isEmpty());
    }
    ShowSourceList();
    ShowColumns();
    SetTotalWidth();
    // Refreshes Add and Edit for the current item now that the lists have changed.
    SrcGrdClick();
}

QString TFrmIMGrd::CaptionOf(int slot) const {
    const TMeisaiColumn& c = cols_.MeiCols[slot];
    // Fixed-text columns show their caption, empty for a blank; an item missing from the source
    // list falls back to its sample text.
    if (c.MPrintNo < 0) return c.MCaption;
    for (const printitems::PickerRow& row : srcRows_)
        if (row.code == c.MPrintNo) return row.caption;
    return SampleText(c.MPrintNo);
}

LayoutFont TFrmIMGrd::DefaultColumnFont() const {
    const DefaultFont font = DefaultFontOf(*form_.Surface());
    LayoutFont f;
    f.Name = font.name;
    f.Size = font.size;
    return f;
}

QString TFrmIMGrd::SampleText(int code) const {
    return printitems::PrintItemSampleText(code, SampleSettingsOf(form_.Page, form_.RepKind));
}

void TFrmIMGrd::ShowSourceList() {
    // Signals are blocked so rebuilding the rows does not run SrcGrdClick; the current row is put
    // back afterwards.
    const QSignalBlocker quiet(SrcGrd);
    const int current = SrcGrd->currentRow();
    SrcGrd->setRowCount(int(srcRows_.size()));
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    const QColor ink = palette().color(QPalette::Text);
    for (int r = 0; r < int(srcRows_.size()); ++r) {
        SrcGrd->setItem(r, 0, new QTableWidgetItem(QString::number(srcRows_[r].number)));
        auto* caption = new QTableWidgetItem(srcRows_[r].caption);
        // Used items are drawn in the palette's disabled text colour.
        caption->setForeground(srcRows_[r].used ? grey : ink);
        SrcGrd->setItem(r, 1, caption);
    }
    SrcGrd->setCurrentCell(current, 1);
}

void TFrmIMGrd::ShowColumns() {
    const QSignalBlocker quiet(DisGrd);
    const int current = DisGrd->currentRow();
    DisGrd->setRowCount(int(order_.size()));
    for (int r = 0; r < int(order_.size()); ++r) {
        // SetRowNo: the column numbers 1, 2, 3 ...
        DisGrd->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        DisGrd->setItem(r, 1, new QTableWidgetItem(CaptionOf(order_[r])));
    }
    // The old current row is clamped to the new last row, e.g. row 5 becomes 3 after deleting down
    // to four columns.
    DisGrd->setCurrentCell(std::min(current, int(order_.size()) - 1), 1);
    // Delete needs the button shown, editing allowed and more than one column.
    BtnDel->setEnabled(!BtnDel->isHidden() && UpDown1->isEnabled() && order_.size() > 1);
    ResetCount();
    // With signals blocked, the count and the detail button are refreshed by hand.
    DisGrdClick();
}

void TFrmIMGrd::DisGrdClick() {
    const int row = DisGrd->currentRow();
    // Detail stays off for a blank column, whose caption is empty.
    BtDetail->setEnabled(row >= 0 && row < int(order_.size()) && !CaptionOf(order_[row]).isEmpty());
}

void TFrmIMGrd::BtDetailClick() {
    const int row = DisGrd->currentRow();
    if (row < 0 || row >= int(order_.size())) return;
    const int slot = order_[row];
    // A fixed-text column opens the text dialog instead.
    if (cols_.MeiCols[slot].MPrintNo < 0) return BtMojiClick();
    TFrmColK dialog(this, CaptionOf(slot), cols_.MeiCols[slot]);
    // The working record changes only on OK or apply-to-all.
    if (RunColumnDialog(dialog) == QDialog::Accepted) SetColKData(dialog, slot);
}

void TFrmIMGrd::BtMojiClick() {
    const int row = DisGrd->currentRow();
    if (row < 0 || row >= int(order_.size())) return;
    const int slot = order_[row];
    TFrmColK2 dialog(this, CaptionOf(slot), cols_.MeiCols[slot]);
    if (RunColumnDialog(dialog) == QDialog::Accepted) SetColK2Data(dialog, slot);
}

void TFrmIMGrd::ApplyFontAndLayout(ColumnDialog& dialog, TMeisaiColumn& c, bool wrapKeepsTop) {
    c.MFont = dialog.ChosenFont(c.MFont);
    c.MFontSpace = dialog.Spacing();
    // With wrapKeepsTop, a wrapped column stays at the top layout whatever was chosen, since
    // wrapping needs it.
    c.MLayout = wrapKeepsTop && c.MWrap ? tlTop : dialog.Layout();
}

void TFrmIMGrd::ApplyWidth(ColumnDialog& dialog, TMeisaiColumn& c) {
    // Read without a check: the dialog was accepted through Close, which has already read the
    // width.
    const double width = *dialog.Width();
    if (FixedMm(width) == FixedMm(c.MWidth)) return;
    const double shown = edWidth->text().toDouble();
    // The total shown moves by the change alone: 50 shown, with 20 replaced by 25, gives 55.
    edWidth->setText(MmText(double(FixedMm(shown) - FixedMm(c.MWidth) + FixedMm(width)) / 10000));
    c.MWidth = width;
}

void TFrmIMGrd::SetColKData(TFrmColK& dialog, int slot) {
    if (dialog.Choice() == ColumnChoice::All) {
        // Apply-to-all sets the font, spacing and vertical layout on every slot, deleted slots
        // included, and nothing else.
        for (TMeisaiColumn& c : cols_.MeiCols) ApplyFontAndLayout(dialog, c, true);
        return;
    }
    TMeisaiColumn& c = cols_.MeiCols[slot];
    c.MAlign = dialog.Align();
    c.MYen = dialog.cYen->isChecked();
    c.MKanma = dialog.cKanma->isChecked();
    c.MWrap = dialog.cWrap->isChecked();
    ApplyWidth(dialog, c);
    if (dialog.GbKeihi->isEnabled())
        if (const std::optional<int16_t> code = dialog.KindCode()) c.MHsyCD = *code;
    // Font and layout come last, so the wrap flag just set decides whether the layout is held at
    // top.
    ApplyFontAndLayout(dialog, c, true);
}

void TFrmIMGrd::SetColK2Data(TFrmColK2& dialog, int slot) {
    if (dialog.Choice() == ColumnChoice::All) {
        for (TMeisaiColumn& c : cols_.MeiCols) ApplyFontAndLayout(dialog, c, false);
        return;
    }
    TMeisaiColumn& c = cols_.MeiCols[slot];
    if (c.MPrintNo >= 0) {
        // The item the column showed becomes free again.
        SetUsed(c.MPrintNo, false);
        ShowSourceList();
    }
    c.MAlign = dialog.Align();
    c.MPrintNo = kFixedText;
    c.MCaption = dialog.edMoji->text();
    // A text column drops the settings that only items use.
    c.MKanma = c.MYen = false;
    c.MHsyCD = 0;
    ApplyWidth(dialog, c);
    ApplyFontAndLayout(dialog, c, false);
    ShowColumns();
    SrcGrdClick();
}

void TFrmIMGrd::ResetCount() {
    counting_ = true;
    // Guarded so the spinner's handler ignores this write.
    UpDown1->setValue(int(order_.size()));
    counting_ = false;
}

// Summed over order_, so deleted slots are not counted.
void TFrmIMGrd::SetTotalWidth() { edWidth->setText(MmText(double(cols_.TotalWidth(order_)) / 10000)); }

void TFrmIMGrd::SetUsed(int code, bool used) {
    for (printitems::PickerRow& row : srcRows_)
        if (row.code == code) row.used = used;
}

int TFrmIMGrd::SrcCode(int row) const {
    // Rows without a code, and rows out of range such as -1 with no selection, answer -1.
    return row >= 0 && row < int(srcRows_.size()) ? srcRows_[row].code.value_or(-1) : -1;
}

bool TFrmIMGrd::SrcUsed(int row) const { return row >= 0 && row < int(srcRows_.size()) && srcRows_[row].used; }

void TFrmIMGrd::SrcGrdClick() {
    const int row = SrcGrd->currentRow();
    // Add and Edit need a row with a code not yet used, and an editable grid.
    const bool free = SrcCode(row) >= 0 && !SrcUsed(row);
    const bool editable = UpDown1->isEnabled();
    BtnAdd->setEnabled(free && editable);
    BtnEdit->setEnabled(free && editable);
}

int TFrmIMGrd::AppendBlank() {
    InsertBlank(int(order_.size()));
    return int(order_.size()) - 1;
}

void TFrmIMGrd::InsertBlank(int row) {
    // A row out of range goes to the nearest end; a row equal to the count appends.
    row = std::clamp(row, 0, int(order_.size()));
    order_.insert(order_.begin() + row, cols_.TakeSlot(DefaultColumnFont()));
    // ShowColumns runs before the new row is selected, so the row exists by then.
    ShowColumns();
    DisGrd->setCurrentCell(row, 1);
    SetTotalWidth();
}

void TFrmIMGrd::BtnAddClick() {
    const int code = SrcCode(SrcGrd->currentRow());
    if (code < 0 || SrcUsed(SrcGrd->currentRow()) || !UpDown1->isEnabled()) return;
    // The item goes into a fresh blank column of 20 mm at the end; numeric and listed items are
    // right-aligned.
    const int row = AppendBlank();
    TMeisaiColumn& c = cols_.MeiCols[order_[row]];
    c.MPrintNo = code;
    if (RightAlignedItem(code)) c.MAlign = taRightJustify;
    SetUsed(code, true);
    ShowSourceList();
    // Redrawn again to show the caption of the item now in the row.
    ShowColumns();
    DisGrd->setCurrentCell(row, 1);
    SetTotalWidth();
    SrcGrdClick();
}

void TFrmIMGrd::BtnEditClick() {
    const int code = SrcCode(SrcGrd->currentRow());
    const int row = DisGrd->currentRow();
    if (code < 0 || SrcUsed(SrcGrd->currentRow()) || row < 0 || !UpDown1->isEnabled()) return;
    TMeisaiColumn& c = cols_.MeiCols[order_[row]];
    if (c.MPrintNo >= 0) SetUsed(c.MPrintNo, false);
    const double width = c.MWidth;
    // Replacing resets every setting but the width, with the default font; the old item has been
    // freed first.
    c = TMeisaiColumn{};
    c.MFont = DefaultColumnFont();
    c.MWidth = width;
    c.MPrintNo = code;
    if (RightAlignedItem(code)) c.MAlign = taRightJustify;
    SetUsed(code, true);
    ShowSourceList();
    ShowColumns();
    SrcGrdClick();
}

void TFrmIMGrd::BtSpaceClick() {
    const int row = DisGrd->currentRow();
    if (row < 0) return;
    TMeisaiColumn& c = cols_.MeiCols[order_[row]];
    if (c.MPrintNo >= 0) SetUsed(c.MPrintNo, false);
    // Only the item and caption go; width, font and alignment stay.
    c.MPrintNo = kFixedText;
    c.MCaption.clear();
    ShowSourceList();
    ShowColumns();
    SrcGrdClick();
}

void TFrmIMGrd::btnAddSpClick() {
    const int row = DisGrd->currentRow();
    // Inserts above the current row, or at the end with no selection.
    InsertBlank(row < 0 ? int(order_.size()) : row);
}

void TFrmIMGrd::BtnDelClick() {
    const int row = DisGrd->currentRow();
    // The grid keeps one column at least.
    if (row < 0 || order_.size() <= 1) return;
    const int slot = order_[row];
    if (cols_.MeiCols[slot].MPrintNo >= 0) SetUsed(cols_.MeiCols[slot].MPrintNo, false);
    // The slot is marked, not removed, so the slot numbers in order_ stay valid.
    cols_.DeleteSlot(slot);
    order_.erase(order_.begin() + row);
    ShowSourceList();
    ShowColumns();
    SetTotalWidth();
    SrcGrdClick();
}

void TFrmIMGrd::MoveRow(int from, int to) {
    // Example: order [a, b, c] moved from 0 to 2 becomes [b, c, a].
    if (from < 0 || to < 0 || from >= int(order_.size()) || to >= int(order_.size()) || from == to) return;
    const int slot = order_[from];
    order_.erase(order_.begin() + from);
    order_.insert(order_.begin() + to, slot);
    ShowColumns();
    DisGrd->setCurrentCell(to, 1);
}

void TFrmIMGrd::edWidthExit() {
    bool number = false;
    const double typed = edWidth->text().toDouble(&number);
    // When the text is no number or there are no columns, it is left as typed.
    if (!number || order_.empty()) return;
    // The same fixed-point total needs no fitting.
    if (cols_.TotalWidth(order_) == FixedMm(typed)) return;
    edWidth->setText(MmText(cols_.FitTotalWidth(order_, typed)));
}

void TFrmIMGrd::BtColOffClick() {
    // The margin dialog writes into the grid directly, whatever this dialog's OK or Cancel does
    // later.
    if (auto* grid = dynamic_cast<TNMMeisaiGridEx*>(Object())) EditMargins(this, *grid);
}

void TFrmIMGrd::Button1Click() {
    auto* grid = dynamic_cast<TNMMeisaiGridEx*>(Object());
    // Other objects take the base OK.
    if (!grid) return TForm5::Button1Click();
    // A total that was typed but not yet left is fitted before anything is read.
    if (edWidth->hasFocus()) edWidthExit();
    const std::optional<MmRect> mm = ReadEdits();
    // Bad size fields leave the dialog open.
    if (!mm) return;
    // Whether the header grid goes is asked before anything changes; a
    // cancel keeps the dialog open with nothing applied.
    UnlinkAnswer unlink = UnlinkAnswer::Cancel;
    // Unchecking the header box of a grid that has a LinkNo means releasing its header grid.
    const bool unlinking = !CkHeader->isChecked() && grid->LinkNo != 0;
    if (unlinking) {
        unlink = AskUnlink(this);
        if (unlink == UnlinkAnswer::Cancel) return;
    }
    ApplyGridData(grid);
    form_.Tag = 1;
    for (int r = 0; r < int(order_.size()); ++r) {
        const TMeisaiColumn& c = cols_.MeiCols[order_[r]];
        // Columns are written in display order at indices 0, 1, 2 and so on, and deleted slots are
        // skipped; fixed-text columns show their caption, items their sample text.
        PutColumn(*grid, r, c, c.MPrintNo < 0 ? c.MCaption : SampleText(c.MPrintNo));
    }
    const int ppi = form_.Surface()->PixelsPerInch();
    LogicalSize size = GetObjectLSize(grid);
    // The left edge in tenths of a millimetre: 12.34 becomes 123; the grid moves only when this
    // differs from the stored value.
    const int left = RoundHalfAway(static_cast<long double>(mm->left) * 10);
    if (left != size.left) {
        size.left = left;
        SetObjectLSize(grid, size);
        grid->move(MmToPixels(ppi, mm->left), grid->y());
    }
    // Only page header and footer grids take the typed height.
    if (band_ == kBandPageHeader || band_ == kBandPageFooter) {
        const int height = RoundHalfAway(static_cast<long double>(mm->height) * 10);
        if (height != size.height) {
            size.height = height;
            SetObjectLSize(grid, size);
            grid->resize(grid->width(), MmToPixels(ppi, mm->height));
        }
    }
    form_.ObjectToPrintTable(grid);

    if (CkHeader->isChecked()) {
        // When checked, a detail grid gets its header grid and other bands sort their linked grid;
        // the grid becomes the only selection and is redrawn.
        if (band_ == kBandDetail) SetHeaderGrid(*grid);
        else SortLinkGrid(*grid);
        form_.SelObjs.assign(1, grid);
        form_.DrawChildGrid(grid);
    } else if (unlinking) {
        // Releases with the answer given before anything changed.
        ReleaseHeaderGrid(form_, LinkOf(*grid), unlink);
    }
    form_.Tag = 1;
    accept();
}

}  // namespace nm::designer
