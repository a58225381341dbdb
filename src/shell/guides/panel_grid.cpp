// The guides' control grid; see panel_grid.h.
#include "shell/guides/panel_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace nm {

// Paints a panel: code right-aligned in its label, names to its right, the
// second name under the first.
class PanelGrid::Painter : public QStyledItemDelegate {
public:
    // Parented to the grid, so it is deleted with it; it keeps a reference to the grid to read its
    // model, colours and label geometry.
    explicit Painter(PanelGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int record = grid_.model_.recordAt(index);
        // A cell with no record, such as the empty cells after the last record in the final row,
        // is left blank.
        if (record < 0) return;
        const bool current = record == grid_.currentRecord();
        p->save();
        p->setFont(grid_.font());
        p->setPen(current ? grid_.mySelectColor : grid_.myFontColor);
        // Insets the text area by 2 pixels on the sides and 1 at the top and bottom, so labels do
        // not touch the grid lines.
        const QRect r = option.rect.adjusted(2, 1, -2, -1);
        const int h = grid_.lineHeight_;
        const QRect code(r.left(), r.top(), grid_.codeWidth_, h);
        // The model supplies the code at UserRole and the names at UserRole + 1 and + 2.
        p->drawText(code, Qt::AlignRight | Qt::AlignVCenter, index.data(Qt::UserRole).toString());
        const int nameLeft = code.right() + grid_.gap_;
        const QRect name1(nameLeft, r.top(), r.right() - nameLeft, h);
        p->drawText(name1, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::UserRole + 1).toString());
        // The second name is drawn only when the model was given more than two label fields. It
        // overlaps the first line by 2 pixels.
        if (grid_.model_.labelFields().size() > 2) {
            const QRect name2(nameLeft, r.top() + h - 2, r.right() - nameLeft, h);
            p->drawText(name2, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::UserRole + 2).toString());
        }
        // Besides the select colour, the current panel gets a dotted frame. The palette gives no
        // highlight, so this frame is the only outline.
        if (current) {
            p->setPen(QPen(grid_.mySelectColor, 1, Qt::DotLine));
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    PanelGrid& grid_;
};

PanelGrid::PanelGrid(QWidget* parent) : QTableView(parent) {
    setModel(&model_);
    setItemDelegate(new Painter(*this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Both headers are fixed because fitSections sets the section sizes from the viewport size;
    // the horizontal scroll bar is off because the columns fill the width.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Applies the default background colour, so the palette matches back_ before any caller sets
    // one.
    setBackColor(back_);
}

void PanelGrid::setBackColor(const QColor& color) {
    back_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, color);
    // Highlight is set equal to Base, so a selected cell gets no highlight background.
    pal.setColor(QPalette::Highlight, color);
    setPalette(pal);
    viewport()->update();
}

void PanelGrid::setRecords(PagedRecords* records, QStringList labelFields) {
    model_.setRecords(records, std::move(labelFields));
    fitSections();
    // A new list always starts at record 0.
    setCurrentRecord(0);
}

void PanelGrid::reload() {
    model_.reload();
    fitSections();
    setCurrentRecord(0);
}

void PanelGrid::setColCount(int cols) {
    // The current record keeps the same record number across the new layout; only its cell moves.
    const int record = currentRecord();
    model_.setColCount(cols);
    fitSections();
    setCurrentRecord(record);
}

void PanelGrid::setRowCount(int rows) {
    // Kept at least 1, because fitSections divides the viewport height by it.
    rows_ = std::max(1, rows);
    fitSections();
}

void PanelGrid::setLabelGeometry(int codeWidth, int gap, int lineHeight) {
    codeWidth_ = codeWidth;
    gap_ = gap;
    lineHeight_ = std::max(1, lineHeight);
    viewport()->update();
}

int PanelGrid::currentRecord() const { return model_.recordAt(currentIndex()); }

void PanelGrid::setCurrentRecord(int record) {
    const QModelIndex index = model_.indexOfRecord(record);
    if (!index.isValid()) {
        // An out-of-range record leaves the current one unchanged, except in an empty list, where
        // the current index is cleared.
        if (model_.recordCount() == 0) setCurrentIndex({});
        return;
    }
    setCurrentIndex(index);
    scrollTo(index);
}

void PanelGrid::fitSections() {
    const int cols = model_.colCount();
    // A 600-pixel-wide viewport with 4 columns gives 150-pixel sections. A 400-pixel height with 5
    // rows gives 80. Each size is kept at least 1 pixel.
    const int width = std::max(1, viewport()->width() / cols);
    horizontalHeader()->setDefaultSectionSize(width);
    verticalHeader()->setDefaultSectionSize(std::max(1, viewport()->height() / rows_));
    viewport()->update();
}

void PanelGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitSections();
}

void PanelGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The whole viewport is repainted because both the old and the new panel change colour before
    // OnRecordChanged runs.
    viewport()->update();
    if (OnRecordChanged) OnRecordChanged();
}

void PanelGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (OnChoose) OnChoose();
        return;
    case Qt::Key_Escape:
        event->accept();
        if (OnEscape) OnEscape();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Only navigation keys reach QTableView. Everything else is accepted here, so it neither
        // starts a keyboard search nor travels to the parent.
        QTableView::keyPressEvent(event);
        return;
    default:
        event->accept();  // typed characters have no use here
        return;
    }
}

// The base class is not called. A double click chooses the current record, the same as Enter.
void PanelGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (OnChoose) OnChoose();
}

void PanelGrid::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (model_.recordCount() == 0) return;
    // Each wheel event moves one record whatever its size, forward when scrolling down. clamp
    // keeps the last record current at the end of the list.
    const int step = event->angleDelta().y() < 0 ? 1 : -1;
    const int record = std::clamp(currentRecord() + step, 0, model_.recordCount() - 1);
    setCurrentRecord(record);
}

}  // namespace nm
