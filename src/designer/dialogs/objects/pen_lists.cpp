/*
 * PenList is a QListWidget whose items carry only accessible text. A private delegate, holding its
 * own copy of the entries, paints each row either as the entry's text or as a horizontal line in
 * the entry's width and style. The delegate reads the list's enabled state and OnlyFirst flag each
 * time it paints, so SetOnlyFirst only has to repaint. PenStyleEntries and PenStyleEntry translate
 * between list rows and the five styles of kListedPenStyles.
 */
#include "designer/dialogs/objects/pen_lists.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace nm::designer {

const Qt::PenStyle kListedPenStyles[5] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};

// A linear search over the five listed styles; for example Qt::DotLine gives row 2, and a style
// not listed, such as Qt::NoPen, gives -1.
int PenStyleEntry(Qt::PenStyle style) {
    for (int i = 0; i < 5; ++i)
        if (kListedPenStyles[i] == style) return i;
    return -1;
}

std::vector<PenEntry> PenStyleEntries() {
    std::vector<PenEntry> entries;
    // Each entry has empty text and width 0, so the delegate draws a line for it; a QPen of width
    // 0 is Qt's one-pixel cosmetic pen.
    for (Qt::PenStyle style : kListedPenStyles) entries.push_back({{}, 0, style});
    return entries;
}

namespace {

class PenDelegate : public QStyledItemDelegate {
public:
    PenDelegate(PenList* list, std::vector<PenEntry> entries)
        : QStyledItemDelegate(list), list_(list), entries_(std::move(entries)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        // A row beyond the entries copied at construction is left unpainted, background included.
        if (row < 0 || row >= int(entries_.size())) return;
        const PenEntry& entry = entries_[row];
        const QPalette& palette = option.palette;
        const bool chosen = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, chosen ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
        QColor ink = chosen ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
        // A disabled list draws every row in the button colour, whether or not the row is
        // selected.
        if (!list_->isEnabled()) ink = palette.color(QPalette::Button);
        // With OnlyFirst set, rows after the first still get their background but no text or line.
        if (!(list_->OnlyFirst() && row > 0)) {
            if (!entry.text.isEmpty()) {
                painter->setPen(ink);
                painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, entry.text);
            } else {
                painter->setPen(QPen(ink, entry.width, entry.style));
                const int y = option.rect.center().y();
                painter->drawLine(option.rect.left() + 4, y, option.rect.right() - 4, y);
            }
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // A row is never smaller than 60 by 16 pixels.
        return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(60, 16));
    }

private:
    PenList* list_;
    std::vector<PenEntry> entries_;
};

}  // namespace

// The items hold no display text, and the delegate paints row n from entries[n], so item count and
// entry order must match.
PenList::PenList(QWidget* parent, const char* name, const std::vector<PenEntry>& entries) : QListWidget(parent) {
    setObjectName(QLatin1String(name));
    for (const PenEntry& entry : entries) {
        auto* item = new QListWidgetItem(this);
        // The entry's text for readers of the list; the delegate draws it.
        item->setData(Qt::AccessibleTextRole, entry.text);
    }
    setItemDelegate(new PenDelegate(this, entries));
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void PenList::SetOnlyFirst(bool only) {
    onlyFirst_ = only;
    // The flag is read only in paint, so the viewport is repainted to show the change.
    viewport()->update();
}

}  // namespace nm::designer
