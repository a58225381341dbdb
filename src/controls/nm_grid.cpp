// TNMGrid: the data grid (see nm_grid.h). Binding, painting, the current
// cell, row selection, the in-place editor and the editing commands; the
// keys, mouse, wheel and focus are in nm_grid_input.cpp.
#include "controls/nm_grid.h"

#include "controls/control_errors.h"
#include "controls/bound/field_text_entry.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

namespace nm {

// Blank pixels at either side of a cell's text.
constexpr int kCellMargin = 2;

QString FittedCellText(const QString& text, const QFontMetrics& metrics, int width, Qt::Alignment alignment) {
    if (!(alignment & Qt::AlignRight) || metrics.horizontalAdvance(text) <= width) return text;
    return QStringLiteral("####");
}

// Paints the cells: the current cell (the whole current row with
// dgRowSelect) and the rows selected with dgMultiSelect highlighted, after the
// grid's OnDrawColumnCell handler had its say.
class TNMGrid::Painter : public QStyledItemDelegate {
public:
    explicit Painter(TNMGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        TDataSource* source = grid_.DataSource();
        const auto& columns = grid_.Columns();
        if (!source || size_t(index.column()) >= columns.size()) return;
        const int row = index.row();
        const bool currentRow = row == source->CurrentRow();
        const bool currentCell =
            currentRow && (index.column() == grid_.col_ || (grid_.options_ & dgRowSelect));
        const bool focused = currentCell && grid_.focused_;
        const bool selected = focused || grid_.RowSelected(row);
        const QPalette& palette = option.palette;
        TCellPaint paint{option.font,
                         palette.color(selected ? QPalette::HighlightedText : QPalette::Text),
                         palette.color(selected ? QPalette::Highlight : QPalette::Base)};
        if (grid_.OnDrawColumnCell) {
            const TColumn& column = columns[size_t(index.column())];
            try {
                grid_.OnDrawColumnCell({row, index.column(), column, option.rect, selected, focused},
                                       paint);
            } catch (const std::exception&) {
                // A painting handler that fails leaves the cell as it was.
            }
        }
        p->save();
        p->fillRect(option.rect, paint.Background);
        if (paint.TintWidth > 0)
            p->fillRect(QRect(option.rect.left(), option.rect.top(),
                              std::min(paint.TintWidth, option.rect.width()), option.rect.height()),
                        paint.Tint);
        p->setFont(paint.Font);
        p->setPen(paint.TextColor);
        const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        p->setClipRect(option.rect);
        const QRect text = option.rect.adjusted(kCellMargin, 0, -kCellMargin, 0);
        p->drawText(text, int(alignment) | Qt::TextSingleLine,
                    FittedCellText(index.data(Qt::DisplayRole).toString(), QFontMetrics(paint.Font),
                                   text.width(), alignment));
        p->restore();
    }

private:
    TNMGrid& grid_;
};

void TNMGrid::Link::EditingChanged() { grid_.viewport()->update(); }

TNMGrid::TNMGrid(QWidget* parent) : QTableView(parent) {
    setModel(&model_);
    setItemDelegate(new Painter(*this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab comes to keyPressEvent; what the grid does not take moves the focus.
    setTabKeyNavigation(true);
    // The input method serves the grid too: text typed through it before
    // the cell's editor opens arrives as typed characters.
    setAttribute(Qt::WA_InputMethodEnabled);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { ColumnResized(column, width); });

    editor_ = new QLineEdit(viewport());
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textEdited, this, [this] { EditorTextEdited(); });
}

TNMGrid::~TNMGrid() {
    editor_->removeEventFilter(this);
    link_.SetDataSource(nullptr);
    setModel(nullptr);
}

// ---- binding and layout -----------------------------------------------------

void TNMGrid::SetDataSource(TDataSource* source) { link_.SetDataSource(source); }

void TNMGrid::SetColumns(std::vector<TColumn> columns) {
    defaultColumns_ = columns.empty();
    model_.SetColumns(std::move(columns));
    Reload();
}

void TNMGrid::SetOptions(TGridOptions options) {
    const bool titlesChanged = (options ^ options_).testFlag(dgTitles);
    options_ = options;
    horizontalHeader()->setVisible(options_ & dgTitles);
    if (titlesChanged && wholeTitles_) ApplyColumnLayout();
    if (!(options_ & dgMultiSelect)) selectedRows_.clear();
    if (EditorMode() && !CanEditCell()) HideEditor();
    viewport()->update();
}

void TNMGrid::SetWholeTitles(bool on) {
    wholeTitles_ = on;
    ApplyColumnLayout();
}

int TNMGrid::WholeTitleWidth(int column) const {
    if (!wholeTitles_ || !(options_ & dgTitles)) return 0;
    const QHeaderView* header = horizontalHeader();
    const QString title = model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // The label stands inside the header's margin on either side; one
    // pixel more for the line between the sections.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return header->fontMetrics().horizontalAdvance(title) + 2 * margin + 1;
}

void TNMGrid::ColumnResized(int column, int width) {
    if (layingOut_) return;
    const int least = WholeTitleWidth(column);
    // Dragged narrower than its title: the title stays whole. (A section
    // being hidden passes through width 0 and is left to go.)
    if (width > 0 && width < least) {
        layingOut_ = true;
        setColumnWidth(column, least);
        layingOut_ = false;
        width = least;
    }
    model_.SetColumnWidth(column, width);
}

void TNMGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // The header has taken the new face or style by now: the titles are
    // measured again.
    if (wholeTitles_ && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
        ApplyColumnLayout();
        PlaceEditor();
    }
}

void TNMGrid::DefaultColumns() {
    std::vector<TColumn> columns;
    db::Table* table = link_.DataSet();
    if (table && table->Active()) {
        for (const db::Field* field : table->Fields()) {
            TColumn column;
            column.FieldName = field->FieldName();
            columns.push_back(column);
        }
    }
    model_.SetColumns(std::move(columns));
}

void TNMGrid::ApplyColumnLayout() {
    layingOut_ = true;
    const auto& columns = Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        setColumnWidth(int(i), std::max(columns[i].Width, WholeTitleWidth(int(i))));
        setColumnHidden(int(i), !columns[i].Visible);
    }
    layingOut_ = false;
    if (col_ >= int(columns.size())) col_ = 0;
}

// ---- notifications from the data source --------------------------------------

void TNMGrid::Reload() {
    const bool reopen = EditorMode() && (options_ & dgAlwaysShowEditor);
    if (EditorMode()) HideEditor();
    if (defaultColumns_) DefaultColumns();
    model_.SetDataSource(DataSource());
    ApplyColumnLayout();
    SyncCurrent();
    if (reopen && focused_) ShowEditor();
}

void TNMGrid::Scrolled() {
    SyncCurrent();
    if (!EditorMode()) return;
    if (options_ & dgAlwaysShowEditor) {
        PlaceEditor();
        LoadEditor();
    } else {
        HideEditor();
    }
}

void TNMGrid::CurrentRecordChanged() {
    if (TDataSource* source = DataSource()) model_.RowChanged(source->CurrentRow());
    if (EditorMode() && !editorModified_) LoadEditor();
}

// Puts Qt's current index on the data source's current row and the grid's
// current column.
void TNMGrid::SyncCurrent() {
    syncing_ = true;
    TDataSource* source = DataSource();
    const int row = source ? source->CurrentRow() : -1;
    if (row >= 0 && col_ < model_.columnCount()) {
        const QModelIndex index = model_.index(row, col_);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index);
    } else {
        selectionModel()->clearCurrentIndex();
    }
    syncing_ = false;
    viewport()->update();
    ApplyInputHints();
}

void TNMGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Qt's view serves the input method only on cells its model calls
    // editable; this grid edits through its own editor.
    setAttribute(Qt::WA_InputMethodEnabled);
    // The data source decides the current row; anything else moving Qt's
    // index is put back.
    if (!syncing_) QTimer::singleShot(0, this, [this] { SyncCurrent(); });
}

QString TNMGrid::ShownText(int row, int column) const {
    const QModelIndex index = model_.index(row, column);
    if (!index.isValid()) return {};
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    return FittedCellText(index.data(Qt::DisplayRole).toString(), fontMetrics(),
                          columnWidth(column) - 2 * kCellMargin, alignment);
}

// ---- state ------------------------------------------------------------------------

void TNMGrid::SetColumnImeMode(int column, TImeMode mode) {
    model_.SetColumnImeMode(column, mode);
    if (column != col_) return;
    SetImeColumn(-1);  // a master form's rule switches the column it enters
    ApplyInputHints();
}

bool TNMGrid::HalfWidthCell() const {
    const auto& columns = Columns();
    if (col_ < 0 || size_t(col_) >= columns.size()) return false;
    switch (columns[size_t(col_)].ImeMode) {
    case imHira: return false;
    case imSAlpha:
    case imClose: return true;
    case imDontCare: break;
    }
    const db::Field* field = SelectedField();
    return field && db::IsNumericType(field->DataType());
}

// Half-width cells prefer Latin input (only Latin with the input method
// closed, numbers only over a number field); the others leave the input
// method free for Japanese.
void TNMGrid::ApplyInputHints() {
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (HalfWidthCell()) {
        hints = Qt::ImhPreferLatin;
        if (Columns()[size_t(col_)].ImeMode == imClose) hints |= Qt::ImhLatinOnly;
        const db::Field* field = SelectedField();
        if (field && db::IsNumericType(field->DataType())) hints |= Qt::ImhFormattedNumbersOnly;
    }
    setInputMethodHints(hints);
    if (editor_) editor_->setInputMethodHints(hints);
    FollowInputMethod();
}

// Japanese columns open the input method, half-width ones close it; a column
// left to the user (imDontCare) leaves it as it is. Only once the state the
// user had when the focus came in is known (ime_).
void TNMGrid::FollowInputMethod() {
    if (!ime_.Ready() || col_ == imeColumn_ || col_ < 0 || size_t(col_) >= Columns().size()) return;
    SetImeColumn(col_);
    TImeKeeper::Apply(Columns()[size_t(col_)].ImeMode);
}

void TNMGrid::SetImeColumn(int column) {
    imeColumn_ = column;
    setProperty("inputMethodColumn", column);
}

db::Field* TNMGrid::SelectedField() const {
    db::Table* table = link_.DataSet();
    const auto& columns = Columns();
    if (!table || !table->Active() || col_ < 0 || size_t(col_) >= columns.size()) return nullptr;
    return table->FindField(columns[size_t(col_)].FieldName);
}

bool TNMGrid::CanModify() const {
    return link_.Active() && (options_ & dgEditing) && !(options_ & dgRowSelect) && !readOnly_;
}

bool TNMGrid::CanEditCell() const {
    if (!CanModify() || !SelectedField()) return false;
    const TColumn& column = Columns()[size_t(col_)];
    if (column.ReadOnly || !column.Visible) return false;
    TDataSource* source = DataSource();
    return source->CurrentRow() >= 0 || source->RowCount() == 0;
}

// The first visible column from `start` + `step` on in that direction; -1
// when there is none.
int TNMGrid::VisibleColumnFrom(int start, int step) const {
    const auto& columns = Columns();
    for (int c = start + step; c >= 0 && c < int(columns.size()); c += step) {
        if (columns[size_t(c)].Visible) return c;
    }
    return -1;
}

int TNMGrid::EdgeColumn(bool first) const {
    return first ? VisibleColumnFrom(-1, 1) : VisibleColumnFrom(int(Columns().size()), -1);
}

int TNMGrid::VisibleRowCount() const {
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, viewport()->height() / rowHeight);
}

void TNMGrid::SetSelectedIndex(int column) { MoveToColumn(column); }

// ---- row selection (dgMultiSelect) -------------------------------------------------

std::vector<db::Bookmark> TNMGrid::SelectedRows() {
    std::vector<std::pair<int, qint64>> rows;
    TDataSource* source = DataSource();
    if (!source) return {};
    for (qint64 id : selectedRows_) {
        const int row = source->RowOfBookmark(db::Bookmark{id});
        if (row >= 0) rows.emplace_back(row, id);
    }
    std::sort(rows.begin(), rows.end());
    std::vector<db::Bookmark> result;
    for (const auto& r : rows) result.push_back(db::Bookmark{r.second});
    return result;
}

bool TNMGrid::RowSelected(int row) {
    if (selectedRows_.isEmpty()) return false;
    TDataSource* source = DataSource();
    return source && selectedRows_.contains(source->RowBookmark(row).rowid);
}

void TNMGrid::ClearSelectedRows() {
    if (selectedRows_.isEmpty()) return;
    selectedRows_.clear();
    viewport()->update();
}

void TNMGrid::SelectCurrentRow(bool on) {
    TDataSource* source = DataSource();
    if (!source || !(options_ & dgMultiSelect)) return;
    const qint64 id = source->RowBookmark(source->CurrentRow()).rowid;
    if (id == 0) return;
    if (on) {
        selectedRows_.insert(id);
    } else {
        selectedRows_.remove(id);
    }
    viewport()->update();
}

void TNMGrid::SelectRows(const std::vector<db::Bookmark>& rows) {
    if (!(options_ & dgMultiSelect)) return;
    selectedRows_.clear();
    selectedRows_.reserve(qsizetype(rows.size()));
    for (const db::Bookmark& b : rows) selectedRows_.insert(b.rowid);
    viewport()->update();
}

// ---- the in-place editor ------------------------------------------------------------

bool TNMGrid::EditorMode() const { return editorOpen_; }

void TNMGrid::SetEditorMode(bool on) {
    if (on) {
        ShowEditor();
    } else if (EditorMode()) {
        CommitEditor();
        HideEditor();
    }
}

void TNMGrid::PlaceEditor() {
    if (!editorOpen_) return;
    const QRect cell = visualRect(currentIndex());
    editor_->setGeometry(cell.adjusted(1, 1, -1, -1));
}

QString TNMGrid::SelectedFieldText() const {
    db::Field* field = SelectedField();
    try {
        if (field) return field->AsString();
    } catch (const std::exception&) {
    }
    return {};
}

void TNMGrid::LoadEditor() {
    editor_->setText(SelectedFieldText());
    editorModified_ = false;
}

// Opens the editor on the current cell with the field's stored text, or with
// `replaceWith` (a typed character that starts the entry).
void TNMGrid::ShowEditor(const QString* replaceWith, bool focus) {
    if (!CanEditCell() || !currentIndex().isValid()) return;
    editorOpen_ = true;
    PlaceEditor();
    if (replaceWith) {
        editor_->setText(*replaceWith);
        editorModified_ = true;
    } else {
        LoadEditor();
    }
    editor_->show();
    if (focus) editor_->setFocus(Qt::OtherFocusReason);
    if (replaceWith) {
        editor_->end(false);
    } else {
        editor_->selectAll();
    }
    if (OnShowEditor) OnShowEditor(*editor_);
}

void TNMGrid::HideEditor() {
    if (!editorOpen_) return;
    editorOpen_ = false;
    editorModified_ = false;
    composingOnGrid_ = false;
    if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
    editor_->hide();
}

// Writes the editor's text into the field through its set-text handler. A
// refusal throws and leaves the text in the editor; text the field cannot
// keep is taken back, the editor showing the field's old value.
void TNMGrid::CommitEditor() {
    if (!editorOpen_ || !editorModified_) return;
    db::Field* field = SelectedField();
    if (!field) return;
    try {
        CheckTypedText(editor_->text());
    } catch (const Error&) {
        LoadEditor();
        throw;
    }
    field->SetText(editor_->text());
    editorModified_ = false;
    if (TDataSource* source = DataSource()) source->RecordChanged();
}

// The table goes into edit state before the first change of a cell. False,
// with a beep, when the cell cannot be changed.
bool TNMGrid::BeginEdit() {
    if (!CanEditCell()) {
        messages().beep();
        return false;
    }
    bool editing = false;
    if (RunReported([&] { editing = link_.Edit(); }) && !editing) messages().beep();
    return editing;
}

void TNMGrid::EditorTextEdited() {
    if (editorModified_) return;
    if (!link_.Editing() && !BeginEdit()) {
        LoadEditor();
        return;
    }
    editorModified_ = true;
}

// Left and Right leave the editor for the next column only with
// dgAlwaysShowEditor, at the ends of its text.
bool TNMGrid::EditorAtEdge(int key) const {
    if (!(options_ & dgAlwaysShowEditor) || editor_->hasSelectedText()) return false;
    return key == Qt::Key_Left ? editor_->cursorPosition() == 0
                               : editor_->cursorPosition() == editor_->text().size();
}

void TNMGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceEditor();
}

void TNMGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    PlaceEditor();
}

// ---- editing commands on the in-place editor -------------------------------------------

void TNMGrid::CopyToClipBoard() {
    if (EditorMode()) editor_->copy();
}

void TNMGrid::CutToClipBoard() {
    if (EditorMode()) editor_->cut();
}

void TNMGrid::PasteFromClipboard() {
    if (EditorMode()) editor_->paste();
}

void TNMGrid::Undo() {
    if (EditorMode()) editor_->undo();
}

bool TNMGrid::CanUndo() const { return EditorMode() && editor_->isUndoAvailable(); }

void TNMGrid::ClearSelection() {
    if (EditorMode() && editor_->hasSelectedText()) editor_->del();
}

void TNMGrid::SelectAll() {
    if (EditorMode()) editor_->selectAll();
}

int TNMGrid::SelLength() const {
    return EditorMode() ? int(editor_->selectedText().size()) : -1;
}

}  // namespace nm
