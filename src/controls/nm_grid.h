// TNMGrid: the data grid of the editors, master forms and guides.
//
// A QTableView over a data source, one column per field, that behaves as the
// platform's data grid did: the current row is the table's current record;
// typing into a cell opens the in-place editor and puts the table into edit
// state; the typed text is written into the field (through its set-text and
// validate handlers) when the cell is left, and a refused value keeps the
// editor and the focus; moving to another row posts; Esc first takes back the
// cell's text, then cancels the record; Insert inserts a record, Down on the
// last row (and Tab past the last column) appends one. Two additions of its
// own: a mouse-wheel notch moves the current row exactly as the Up or Down key
// would (posted as a key press, so every key handler runs), and the editing
// commands (clipboard, undo, select all) act on the in-place editor's text.
#pragma once

#include "controls/data_source.h"
#include "controls/grid_model.h"
#include "controls/ime_mode.h"
#include "controls/key_state.h"

#include <QFont>
#include <QFontMetrics>
#include <QSet>
#include <QTableView>
#include <functional>
#include <vector>

class QInputMethodEvent;
class QLineEdit;

namespace nm {

enum TGridOption {
    dgEditing = 0x1,           // cells may be edited
    dgAlwaysShowEditor = 0x2,  // the in-place editor is open whenever a cell can be edited
    dgTitles = 0x4,            // column titles shown
    dgTabs = 0x8,              // Tab and Shift+Tab move between columns
    dgRowSelect = 0x10,        // whole rows are selected; no editing
    dgMultiSelect = 0x20,      // several rows can be selected (SelectedRows)
    dgCancelOnExit = 0x40,     // leaving the grid cancels an untouched new record
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

// A cell about to be painted; the data source's FieldValue(Row, ...) reads
// the row's other fields.
struct TDrawCellArgs {
    int Row;
    int Column;  // index into Columns()
    const TColumn& ColumnDef;
    QRect Rect;
    bool Selected;  // highlighted: the current cell or row, or a selected row
    bool Focused;   // the current cell of the focused grid
};

// How a cell is painted; an OnDrawColumnCell handler may change it.
// With a TintWidth, the left part of the cell of that width (pixels) is
// filled with Tint over the background.
struct TCellPaint {
    QFont Font;
    QColor TextColor;
    QColor Background;
    int TintWidth = 0;
    QColor Tint{};
};

// The text a cell of `width` pixels shows. A right-aligned text (a number)
// that does not fit shows as "####": cut on its left it would read as
// another, smaller number. Other texts show as they are (cut on the right).
QString FittedCellText(const QString& text, const QFontMetrics& metrics, int width, Qt::Alignment alignment);

class TNMGrid : public QTableView {
    Q_OBJECT
public:
    explicit TNMGrid(QWidget* parent = nullptr);
    ~TNMGrid() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    // The columns; without any, one column per field of the table.
    const std::vector<TColumn>& Columns() const { return model_.Columns(); }
    void SetColumns(std::vector<TColumn> columns);
    // The colours of one column's title; invalid colours restore the defaults.
    void SetColumnTitleColors(int column, const QColor& background, const QColor& font) {
        model_.SetTitleColors(column, background, font);
    }
    void SetColumnReadOnly(int column, bool readOnly) { model_.SetColumnReadOnly(column, readOnly); }
    // A column's input-method mode, changed without a reload.
    void SetColumnImeMode(int column, TImeMode mode);
    // The current cell takes half-width input: its column is imSAlpha or
    // imClose, or imDontCare over a number field.
    bool HalfWidthCell() const;
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);
    // Titles shown whole: no column is shown narrower than its title's text
    // in the header's present face with the header's margins, also when the
    // face changes or the user drags the column narrower. A column's own
    // width (Columns(), what a saved layout holds) is the least it shows at.
    void SetWholeTitles(bool on);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }

    // The current column, and its field on the current record.
    int SelectedIndex() const { return col_; }
    void SetSelectedIndex(int column);
    db::Field* SelectedField() const;
    // A cell is being edited (the in-place editor is open).
    bool EditorMode() const;
    // The in-place editor holds typed text not yet written into the field.
    bool EditorModified() const { return editorModified_; }
    // The current record holds typed changes not yet posted: text in the
    // in-place editor other than its field's, or the record in edit or
    // insert state with fields other than stored. A record put into edit
    // state and left as it was has none, nor one whose typing was taken
    // back or typed again as stored.
    bool RecordModified() const;
    void SetEditorMode(bool on);
    // The in-place editor; hidden while no cell is edited.
    QLineEdit* InplaceEditor() const { return editor_; }
    // What a cell shows in the grid's font at its column's present width.
    QString ShownText(int row, int column) const;

    // Rows selected with dgMultiSelect, in the order of the rows.
    std::vector<db::Bookmark> SelectedRows();
    // The same rows as a set of rowids, without ordering them.
    const QSet<qint64>& SelectedRowIds() const { return selectedRows_; }
    bool RowSelected(int row);
    void ClearSelectedRows();
    // Selects or unselects the current row (with dgMultiSelect only).
    void SelectCurrentRow(bool on);
    // Selects exactly the given rows (with dgMultiSelect only).
    void SelectRows(const std::vector<db::Bookmark>& rows);

    // Editing commands on the in-place editor; without an open editor they do
    // nothing, CanUndo is false and SelLength is -1.
    void CopyToClipBoard();
    void CutToClipBoard();
    void PasteFromClipboard();
    void Undo();
    bool CanUndo() const;
    void ClearSelection();
    void SelectAll();
    int SelLength() const;

    // Events. A key handler may set the key to 0 (OnKeyDown) or to a null
    // QChar (OnKeyPress) to consume it, or change it. Keys typed into the
    // in-place editor arrive here too.
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;
    std::function<void()> OnColEnter;
    std::function<void()> OnColExit;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void()> OnDblClick;
    std::function<void(const TDrawCellArgs&, TCellPaint&)> OnDrawColumnCell;
    // The in-place editor was shown on the current cell, its text loaded.
    std::function<void(QLineEdit& editor)> OnShowEditor;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Link : public TDataLink {
    public:
        explicit Link(TNMGrid& grid) : grid_(grid) {}

    protected:
        void ActiveChanged() override { grid_.Reload(); }
        void DataSetChanged() override { grid_.Reload(); }
        void DataSetScrolled() override { grid_.Scrolled(); }
        void RecordChanged() override { grid_.CurrentRecordChanged(); }
        void EditingChanged() override;
        void UpdateData() override { grid_.CommitEditor(); }

    private:
        TNMGrid& grid_;
    };
    class Painter;
    friend class Painter;

    // Notifications from the source.
    void Reload();
    void Scrolled();
    void CurrentRecordChanged();
    void SyncCurrent();
    // Enter and Esc that the grid keeps from its dialog now.
    OwnDialogKeys OwnKeys() const;
    // Keys, from the grid or from the in-place editor; true when consumed.
    bool KeyDown(QKeyEvent* event, bool inEditor);
    bool KeyPress(QKeyEvent* event, bool inEditor);
    bool TypeChar(QChar typed, bool inEditor);
    // Text the input method committed, in the grid or its editor: each
    // character as if typed.
    void TypeCommitted(const QString& text);
    // A composition of the input method in the grid or its editor.
    bool InputMethod(QInputMethodEvent* event, bool inEditor);
    // The input-method hints of the current cell on the grid and its editor;
    // in the focused grid the desktop's input method follows the column.
    void ApplyInputHints();
    // Opens or closes the desktop's input method as the current column's
    // mode says, once per column entered.
    void FollowInputMethod();
    // Sets imeColumn_, also published as the dynamic property
    // "inputMethodColumn" for tools that watch the window (the program
    // tests wait on it before they switch the input method themselves).
    void SetImeColumn(int column);
    // The first composition on a cell not in edit ends: the editor takes the
    // focus.
    void EndCompositionOnGrid();
    void NextRow(bool select);
    void PriorRow(bool select);
    void MarkRowLeft(bool select);
    void Tab(bool forward);
    void MoveToColumn(int column);
    void ResetCell();
    int VisibleRowCount() const;
    int VisibleColumnFrom(int start, int step) const;
    int EdgeColumn(bool first) const;
    bool CanModify() const;
    bool CanEditCell() const;
    // The in-place editor; with `focus` false it opens under the grid's
    // focus (a composition that began on the grid goes on there).
    void ShowEditor(const QString* replaceWith = nullptr, bool focus = true);
    void HideEditor();
    void PlaceEditor();
    // The current cell's field as the editor shows it when it opens.
    QString SelectedFieldText() const;
    void LoadEditor();
    void CommitEditor();
    bool BeginEdit();
    bool EditorAtEdge(int key) const;
    void EditorTextEdited();
    // The focus came into the grid (or its editor) from outside, or left it.
    void EnterGrid();
    void LeaveCheck(Qt::FocusReason reason);
    void GridExit();
    bool OwnsFocusWidget(const QWidget* widget) const;
    void DefaultColumns();
    void ApplyColumnLayout();
    // The width the column's title needs to show whole; 0 unless titles
    // show whole.
    int WholeTitleWidth(int column) const;
    // A width the user dragged the column to, kept for reloads.
    void ColumnResized(int column, int width);

    Link link_{*this};
    TGridModel model_;
    QLineEdit* editor_ = nullptr;
    TGridOptions options_ = TGridOptions(dgEditing) | dgTitles | dgTabs | dgCancelOnExit;
    bool readOnly_ = false;
    bool defaultColumns_ = true;
    int col_ = 0;
    bool editorModified_ = false;
    bool syncing_ = false;
    bool editorOpen_ = false;
    bool focused_ = false;        // the grid or its editor has the focus
    bool focusByMouse_ = false;   // the focus came with the click being handled
    bool layingOut_ = false;
    bool wholeTitles_ = false;
    // A composition of the input method began on the grid and goes on in
    // the editor it opened: the grid keeps the focus until it ends, since a
    // move of the focus makes the input method drop what was composed.
    bool composingOnGrid_ = false;
    // The user's input-method state, learned when the focus comes into the
    // grid and given back when it leaves; the current column's mode is set
    // once it is known.
    TImeKeeper ime_{this, [this] { FollowInputMethod(); }};
    int imeColumn_ = -1;  // the column the input method was last set for
    QSet<qint64> selectedRows_;
};

}  // namespace nm
