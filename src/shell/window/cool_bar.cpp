// Placement, painting and grip dragging of the band bar.
#include "shell/window/cool_bar.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace nm {

namespace {
constexpr int kGrip = kCollapsedBandWidth;  // the grip fills a collapsed band
constexpr int kRowPadding = 2;
constexpr int kMinSqueezed = kGrip + 24;  // the grip and an overflow button
}  // namespace

CoolBar::CoolBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMouseTracking(true);
}

void CoolBar::setToolBars(const std::array<QToolBar*, kBandCount>& toolbars) {
    bars_ = toolbars;
    for (int i = 0; i < kBandCount; ++i) {
        QToolBar* bar = bars_[i];
        bar->setParent(this);
        bar->setMovable(false);
        bar->setFloatable(false);
        // Hints are shown by the buttons; the bar decides whether they may.
        for (QToolButton* button : bar->findChildren<QToolButton*>()) button->installEventFilter(this);
        bands_[i].toolbar = i + 1;
    }
    relayout();
}

QToolBar* CoolBar::toolBar(int number) const {
    return number >= 1 && number <= kBandCount ? bars_[number - 1] : nullptr;
}

void CoolBar::setBands(const BandLayout& bands) {
    bands_ = bands;
    relayout();
    emit bandsChanged();
}

int CoolBar::buttonsWidth(int toolbar) const {
    QToolBar* bar = toolBar(toolbar);
    if (!bar) return 0;
    int right = 0;
    for (QAction* action : bar->actions()) {
        QWidget* w = bar->widgetForAction(action);
        if (!w) continue;
        const QSize hint = w->sizeHint();
        right += action->isSeparator() ? hint.width() : std::max(hint.width(), w->minimumWidth());
    }
    const int indent = bar->contentsMargins().left() + bar->layout()->contentsMargins().left();
    return right + indent;
}

QRect CoolBar::bandRect(int band) const {
    for (const Placed& p : placed_)
        if (p.band == band) return p.rect;
    return {};
}

std::vector<CoolBar::Placed> CoolBar::place(int width) const {
    // Visible bands, row by row.
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < kBandCount; ++i) {
        const Band& band = bands_[i];
        if (!band.visible || !toolBar(band.toolbar)) continue;
        if (rows.empty() || band.breakBefore) rows.emplace_back();
        rows.back().push_back(i);
    }
    std::vector<Placed> placed;
    int y = 0;
    int rowIndex = 0;
    for (const std::vector<int>& row : rows) {
        int height = 0;
        for (int i : row) height = std::max(height, toolBar(bands_[i].toolbar)->sizeHint().height() + kRowPadding);
        const std::vector<int> widths = rowWidths(row, width);
        int x = 0;
        for (size_t k = 0; k < row.size(); ++k) {
            int w = widths[k];
            // The last band of the row reaches to the right edge.
            if (k + 1 == row.size()) w = std::max(w, width - x);
            placed.push_back({row[k], QRect(x, y, w, height), k == 0 ? -1 : row[k - 1], rowIndex});
            x += w;
        }
        y += height;
        ++rowIndex;
    }
    return placed;
}

int CoolBar::neededWidth(int band) const {
    const QToolBar* bar = toolBar(bands_[band].toolbar);
    // The grip, the toolbar with all its buttons, the band's right edge.
    return bar ? kGrip + bar->sizeHint().width() + 1 : kGrip;
}

bool CoolBar::rowHasRoom(const std::vector<int>& row, int width) const {
    int needed = 0;
    for (int i : row) needed += neededWidth(i);
    return width <= 0 || needed <= width;
}

int CoolBar::keptWidth(int band, bool room) const {
    return room ? neededWidth(band) : std::min(std::max(bands_[band].width, kGrip), neededWidth(band));
}

std::vector<int> CoolBar::rowWidths(const std::vector<int>& row, int width) const {
    const bool room = rowHasRoom(row, width);
    std::vector<int> widths, needs;
    int total = 0, needed = 0;
    for (int i : row) {
        needs.push_back(keptWidth(i, room));
        widths.push_back(std::max({bands_[i].width, kGrip, needs.back()}));
        total += widths.back();
        needed += needs.back();
    }
    // A row wider than the bar is squeezed to fit; the stored widths stay.
    if (width <= 0 || total <= width) return widths;
    if (needed <= width) {
        // What the bands have beyond their buttons gives way, each band in
        // proportion to its share, so that every band keeps its buttons.
        const qint64 spare = total - needed;
        const qint64 over = total - width;
        for (size_t k = 0; k < widths.size(); ++k) {
            const qint64 beyond = widths[k] - needs[k];
            widths[k] -= int(std::min(beyond, (over * beyond + spare - 1) / spare));
        }
        return widths;
    }
    // Buttons that do not fit the bar together: each band squeezed with the
    // others (the toolbars then show their overflow buttons).
    for (size_t k = 0; k < widths.size(); ++k) widths[k] = std::max(kMinSqueezed, needs[k] * width / needed);
    return widths;
}

void CoolBar::relayout() {
    placed_ = place(width());
    for (int i = 0; i < kBandCount; ++i) {
        QToolBar* bar = toolBar(bands_[i].toolbar);
        if (bar) bar->setVisible(false);
    }
    for (const Placed& p : placed_) {
        QToolBar* bar = toolBar(bands_[p.band].toolbar);
        const QRect inner = p.rect.adjusted(kGrip, 1, -1, -1);
        bar->setGeometry(inner.width() > 0 ? inner : QRect(p.rect.topLeft(), QSize(0, 0)));
        bar->setVisible(inner.width() > 0);
    }
    updateGeometry();
    update();
}

QSize CoolBar::sizeHint() const {
    const auto placed = place(std::max(width(), 1));
    int h = 0;
    for (const Placed& p : placed) h = std::max(h, p.rect.bottom() + 1);
    return {400, h};
}

QSize CoolBar::minimumSizeHint() const { return {0, sizeHint().height()}; }

bool CoolBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && !showHints_) return true;
    return QWidget::eventFilter(watched, event);
}

void CoolBar::resizeEvent(QResizeEvent*) { relayout(); }

void CoolBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette pal = palette();
    for (const Placed& p : placed_) {
        const QRect r = p.rect.adjusted(0, 0, -1, -1);
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        // The grip: two raised lines.
        for (int gx : {r.left() + 3, r.left() + 6}) {
            painter.setPen(pal.color(QPalette::Light));
            painter.drawLine(gx, r.top() + 3, gx, r.bottom() - 3);
            painter.setPen(pal.color(QPalette::Dark));
            painter.drawLine(gx + 1, r.top() + 3, gx + 1, r.bottom() - 3);
        }
    }
}

const CoolBar::Placed* CoolBar::placedBand(int band) const {
    for (const Placed& p : placed_)
        if (p.band == band) return &p;
    return nullptr;
}

std::pair<int, int> CoolBar::dropPlace(int band, QPoint pos) const {
    const Placed* self = placedBand(band);
    int row = 0;
    int bottom = 0;
    for (const Placed& p : placed_) {
        bottom = std::max(bottom, p.rect.bottom() + 1);
        if (pos.y() >= p.rect.top()) row = std::max(row, p.row);
    }
    if (pos.y() >= bottom) return {placed_.empty() ? 0 : placed_.back().row + 1, 0};
    // Along its own row the band passes a neighbour only beyond its grip (so
    // the grip first resizes the band before it); in another row it goes
    // before the first band whose middle is right of the pointer.
    const bool ownRow = self && self->row == row;
    int position = 0;
    for (const Placed& p : placed_) {
        if (p.row != row || p.band == band) continue;
        if (pos.x() >= (ownRow ? p.rect.left() + kGrip : p.rect.center().x())) ++position;
    }
    return {row, position};
}

void CoolBar::takeResizeStart(QPoint pos) {
    const int band = bandOfToolbar(bands_, dragToolbar_);
    const Placed* self = placedBand(band);
    const int previous = self ? self->previousInRow : -1;
    resizeToolbar_ = previous >= 0 ? bands_[previous].toolbar : 0;
    dragStartX_ = pos.x();
    dragStartWidth_ = previous >= 0 ? bands_[previous].width : 0;
}

void CoolBar::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    for (const Placed& p : placed_) {
        const QRect grip(p.rect.left(), p.rect.top(), kGrip, p.rect.height());
        if (grip.contains(pos)) {
            dragToolbar_ = bands_[p.band].toolbar;
            takeResizeStart(pos);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void CoolBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (dragToolbar_ > 0) {
        const int band = bandOfToolbar(bands_, dragToolbar_);
        const auto [row, position] = dropPlace(band, pos);
        const BandLayout moved = moveBand(bands_, band, row, position);
        if (moved != bands_) {
            bands_ = moved;
            relayout();
            takeResizeStart(pos);
            return;
        }
        if (const int previous = bandOfToolbar(bands_, resizeToolbar_); previous >= 0) {
            std::vector<int> row;
            if (const Placed* before = placedBand(previous))
                for (const Placed& p : placed_)
                    if (p.row == before->row) row.push_back(p.band);
            // The band before grows only as far as the other bands of its
            // row keep their widths, and while the row has room it shrinks
            // no further than its buttons.
            const bool room = rowHasRoom(row, width());
            int space = width();
            for (int b : row)
                if (b != previous) space -= keptWidth(b, room);
            int w = std::max(room ? neededWidth(previous) : kGrip, dragStartWidth_ + pos.x() - dragStartX_);
            if (w > space) w = std::max(space, std::min(w, bands_[previous].width));
            bands_[previous].width = w;
            relayout();
        }
        return;
    }
    bool overGrip = false;
    for (const Placed& p : placed_)
        if (QRect(p.rect.left(), p.rect.top(), kGrip, p.rect.height()).contains(pos)) overGrip = true;
    setCursor(overGrip ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void CoolBar::mouseReleaseEvent(QMouseEvent* event) {
    if (dragToolbar_ > 0) {
        dragToolbar_ = 0;
        resizeToolbar_ = 0;
        emit bandsChanged();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace nm
