// TNMGrid: the data grid (see nm_grid.h). Keys, mouse, wheel, focus and the
// in-place editor.
#include "controls/nm_grid.h"

#include "controls/control_errors.h"
#include "controls/key_state.h"
#include "platform/messages.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace nm {

using db::DataSetState;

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
        p->setFont(paint.Font);
        p->setPen(paint.TextColor);
        const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        p->setClipRect(option.rect);
        p->drawText(option.rect.adjusted(2, 0, -2, 0), int(alignment) | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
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
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
                if (!layingOut_) model_.SetColumnWidth(column, width);
            });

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
    options_ = options;
    horizontalHeader()->setVisible(options_ & dgTitles);
    if (!(options_ & dgMultiSelect)) selectedRows_.clear();
    if (EditorMode() && !CanEditCell()) HideEditor();
    viewport()->update();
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
        setColumnWidth(int(i), columns[i].Width);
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
}

void TNMGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The data source decides the current row; anything else moving Qt's
    // index is put back.
    if (!syncing_) QTimer::singleShot(0, this, [this] { SyncCurrent(); });
}

// ---- state ------------------------------------------------------------------------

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

void TNMGrid::LoadEditor() {
    db::Field* field = SelectedField();
    QString text;
    try {
        if (field) text = field->AsString();
    } catch (const std::exception&) {
    }
    editor_->setText(text);
    editorModified_ = false;
}

// Opens the editor on the current cell with the field's stored text, or with
// `replaceWith` (a typed character that starts the entry).
void TNMGrid::ShowEditor(const QString* replaceWith) {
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
    editor_->setFocus(Qt::OtherFocusReason);
    if (replaceWith) {
        editor_->end(false);
    } else {
        editor_->selectAll();
    }
}

void TNMGrid::HideEditor() {
    if (!editorOpen_) return;
    editorOpen_ = false;
    editorModified_ = false;
    if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
    editor_->hide();
}

// Writes the editor's text into the field through its set-text handler. A
// refusal throws and leaves the text in the editor.
void TNMGrid::CommitEditor() {
    if (!editorOpen_ || !editorModified_) return;
    db::Field* field = SelectedField();
    if (!field) return;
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

// ---- moves ----------------------------------------------------------------------------

// Down: the next row; from the last row a new record is appended. A new
// record nobody has typed into is taken back instead of moving on.
void TNMGrid::NextRow(bool select) {
    TDataSource* source = DataSource();
    if (!source || !source->Active()) return;
    db::Table& table = *source->DataSet();
    if (table.State() == DataSetState::Insert && !table.Modified() && !editorModified_) {
        if (source->InsertRow() == source->RowCount() - 1) return;
        source->Cancel();
        return;
    }
    if (select) {
        SelectCurrentRow(true);
    } else {
        ClearSelectedRows();
    }
    source->Next();
    if (table.Eof() && CanModify()) {
        source->Append();
    } else if (select) {
        SelectCurrentRow(true);
    }
}

void TNMGrid::PriorRow(bool select) {
    TDataSource* source = DataSource();
    if (!source || !source->Active()) return;
    db::Table& table = *source->DataSet();
    if (table.State() == DataSetState::Insert && !table.Modified() && !editorModified_ &&
        source->InsertRow() == source->RowCount() - 1) {
        source->Cancel();
        return;
    }
    if (select) {
        SelectCurrentRow(true);
    } else {
        ClearSelectedRows();
    }
    source->Prior();
    if (select) SelectCurrentRow(true);
}

// Tab: the next visible column; past the last one the first column of the
// next row (appending from the last row, as Down does).
void TNMGrid::Tab(bool forward) {
    const int count = int(Columns().size());
    if (count == 0) return;
    int column = col_;
    for (int step = 0; step <= count; ++step) {
        column += forward ? 1 : -1;
        if (column >= count) {
            NextRow(false);
            column = 0;
        } else if (column < 0) {
            PriorRow(false);
            column = count - 1;
        }
        if (column == col_) return;
        if (Columns()[size_t(column)].Visible) {
            MoveToColumn(column);
            return;
        }
    }
}

// Another column of the current row: the cell left is written first (a
// refusal keeps the cell), then OnColExit, the move, and OnColEnter.
void TNMGrid::MoveToColumn(int column) {
    if (column < 0 || column >= int(Columns().size()) || column == col_) return;
    CommitEditor();
    if (OnColExit) OnColExit();
    const bool keepEditor = (options_ & dgAlwaysShowEditor) && focused_;
    if (EditorMode()) HideEditor();
    col_ = column;
    SyncCurrent();
    if (keepEditor) ShowEditor();
    if (OnColEnter) OnColEnter();
}

// Esc: the first takes back what was typed into the cell, the next cancels
// the record's changes (a new record goes away).
void TNMGrid::ResetCell() {
    if (editorModified_) {
        LoadEditor();
        editor_->selectAll();
    } else if (TDataSource* source = DataSource(); source && link_.Editing()) {
        source->Cancel();
    }
    if (EditorMode() && !(options_ & dgAlwaysShowEditor)) HideEditor();
}

// ---- keys ---------------------------------------------------------------------------------

bool TNMGrid::KeyDown(QKeyEvent* event, bool inEditor) {
    int key = event->key();
    const Qt::KeyboardModifiers shift = KeyShift(event);
    if (OnKeyDown) {
        OnKeyDown(key, shift);
        if (key == 0) return true;
    }
    TDataSource* source = DataSource();
    const bool ctrl = shift & Qt::ControlModifier;
    const bool select = (shift & Qt::ShiftModifier) && (options_ & dgMultiSelect);
    switch (key) {
    case Qt::Key_Up: PriorRow(select); return true;
    case Qt::Key_Down: NextRow(select); return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (source) {
            ClearSelectedRows();
            source->MoveBy(key == Qt::Key_PageUp ? -VisibleRowCount() : VisibleRowCount());
        }
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (ctrl) {
            if (source) {
                ClearSelectedRows();
                key == Qt::Key_Home ? source->First() : source->Last();
            }
            return true;
        }
        if (inEditor) return false;
        MoveToColumn(EdgeColumn(key == Qt::Key_Home));
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!(options_ & dgTabs) || ctrl || (shift & Qt::AltModifier)) return false;
        Tab(key == Qt::Key_Tab && !(shift & Qt::ShiftModifier));
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (inEditor && !ctrl && !EditorAtEdge(key)) return false;
        MoveToColumn(VisibleColumnFrom(col_, key == Qt::Key_Left ? -1 : 1));
        return true;
    case Qt::Key_Insert:
        if (shift != Qt::NoModifier) return false;
        if (CanModify()) {
            ClearSelectedRows();
            source->Insert();
        }
        return true;
    case Qt::Key_Escape: ResetCell(); return true;
    case Qt::Key_F2: ShowEditor(); return true;
    default: return false;
    }
}

bool TNMGrid::KeyPress(QKeyEvent* event, bool inEditor) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const Qt::KeyboardModifiers shift = KeyShift(event);
    if ((shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && text[0].isPrint())
        return false;
    const QChar typed = text[0];
    QChar ch = typed;
    if (OnKeyPress) {
        OnKeyPress(ch);
        if (ch.isNull()) return true;
    }
    if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
        if (EditorMode()) {
            CommitEditor();
            if (!(options_ & dgAlwaysShowEditor)) HideEditor();
        } else {
            ShowEditor();
        }
        return true;
    }
    if (ch == QLatin1Char('\x1b') || ch == QLatin1Char('\t')) return true;
    const bool changes = ch.isPrint() || ch == QLatin1Char('\b');
    if (inEditor) {
        if (!changes) return false;
        if (!link_.Editing() && !BeginEdit()) return true;
        if (ch != typed) {
            editor_->insert(QString(ch));
            return true;
        }
        return false;  // the editor takes the key
    }
    if (!ch.isPrint()) return false;
    if (!BeginEdit()) return true;
    const QString start(ch);
    ShowEditor(&start);
    return true;
}

void TNMGrid::keyPressEvent(QKeyEvent* event) {
    if (IsDialogKey(this, event->key())) {
        event->ignore();
        return;
    }
    bool consumed = false;
    const bool ran = RunReported([&] {
        if (TDataSource* source = DataSource()) source->Resync();
        consumed = KeyDown(event, false) || KeyPress(event, false);
    });
    event->setAccepted(consumed || !ran);
}

// Keys typed into the in-place editor: movement, Enter and Esc go to the
// grid; characters first put the table into edit state.
bool TNMGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsDialogKey(this, key->key())) return false;
        bool consumed = false;
        const bool ran = RunReported([&] {
            if (TDataSource* source = DataSource()) source->Resync();
            consumed = KeyDown(key, true) || KeyPress(key, true);
        });
        return consumed || !ran;
    }
    case QEvent::FocusIn: EnterGrid(); break;
    case QEvent::FocusOut: LeaveCheck(static_cast<QFocusEvent*>(event)->reason()); break;
    default: break;
    }
    return false;
}

// ---- mouse ------------------------------------------------------------------------------------

void TNMGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool focusByThisClick = focusByMouse_;
    focusByMouse_ = false;
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        if (!hasFocus() && !editor_->hasFocus()) setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    RunReported([&] {
        TDataSource* source = DataSource();
        if (!source) return;
        source->Resync();
        const bool onCurrent = index.row() == source->CurrentRow() && index.column() == col_;
        if (index.row() != source->CurrentRow()) source->MoveTo(index.row());
        if (index.column() != col_) MoveToColumn(index.column());
        if (options_ & dgMultiSelect) {
            if (event->modifiers() & Qt::ControlModifier) {
                SelectCurrentRow(!RowSelected(source->CurrentRow()));
            } else {
                selectedRows_.clear();
                SelectCurrentRow(true);
            }
        }
        // A click on the current cell of the focused grid opens the editor.
        if (onCurrent && !focusByThisClick && !EditorMode()) ShowEditor();
    });
    if (!hasFocus() && !editor_->hasFocus()) setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TNMGrid::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void TNMGrid::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void TNMGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid() &&
        OnDblClick)
        RunReported(OnDblClick);
    event->accept();
}

// A wheel notch acts as the Up or Down key (towards the user, or a zero
// delta, is Down): the key is posted to the grid or its editor and handled
// later like a pressed key, one row per notch, posting an edited record as
// Down would. Horizontal wheels scroll as usual.
void TNMGrid::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (delta.y() == 0 && delta.x() != 0) {
        QTableView::wheelEvent(event);
        return;
    }
    const Qt::Key key = delta.y() <= 0 ? Qt::Key_Down : Qt::Key_Up;
    QWidget* target = QApplication::focusWidget();
    if (!OwnsFocusWidget(target)) target = this;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    event->accept();
}

// ---- focus --------------------------------------------------------------------------------------

bool TNMGrid::OwnsFocusWidget(const QWidget* widget) const {
    return widget && (widget == this || widget == editor_ || isAncestorOf(widget));
}

void TNMGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    viewport()->update();
    if (event->reason() == Qt::MouseFocusReason && !focused_) focusByMouse_ = true;
    EnterGrid();
}

void TNMGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    viewport()->update();
    LeaveCheck(event->reason());
}

// The focus came into the grid or its editor from outside.
void TNMGrid::EnterGrid() {
    if (focused_) return;
    focused_ = true;
    viewport()->update();
    RunReported([&] {
        if (TDataSource* source = DataSource()) source->Resync();
        if ((options_ & dgAlwaysShowEditor) && !EditorMode()) ShowEditor();
        if (OnEnter) OnEnter();
    });
}

// The focus left the grid or its editor; it has left the grid when it went
// to a control outside (not to a pop-up menu or another window).
void TNMGrid::LeaveCheck(Qt::FocusReason reason) {
    if (!focused_ || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    if (OwnsFocusWidget(QApplication::focusWidget())) return;
    focused_ = false;
    viewport()->update();
    GridExit();
}

// Leaving writes the edited cell, or with dgCancelOnExit takes back a new
// record nobody typed into. A refused value takes the focus back.
void TNMGrid::GridExit() {
    try {
        TDataSource* source = DataSource();
        db::Table* table = link_.DataSet();
        if ((options_ & dgCancelOnExit) && source && table && table->Active() &&
            table->State() == DataSetState::Insert && !table->Modified() && !editorModified_) {
            source->Cancel();
        } else {
            CommitEditor();
        }
    } catch (const std::exception& e) {
        QTimer::singleShot(0, this, [this] {
            if (EditorMode()) {
                editor_->setFocus(Qt::OtherFocusReason);
            } else {
                setFocus(Qt::OtherFocusReason);
            }
        });
        ReportControlException(e);
        return;
    }
    if (EditorMode() && !(options_ & dgAlwaysShowEditor)) HideEditor();
    RunReported([&] {
        if (OnExit) OnExit();
    });
}

}  // namespace nm
