// The main window's status panels; see status_panels.h.
#include "shell/window/status_panels.h"

#include "shell/window/status_hints.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <numeric>

namespace nm {

namespace {

// Design widths in pixels, indexed by panel number. The constructor widens each one to fit the
// panel's widest text plus padding and never lets it drop below the panel's least width.
constexpr int kDesignWidths[StatusPanels::kCount] = {600, 320, 80, 200, 50};

// The indent a framed label gives its text when none is set: half an "x".
int textIndent(const QLabel& label) {
    if (label.indent() >= 0) return label.indent();
    // A negative indent tells QLabel to pick one itself. For a framed label that is half the width
    // of an "x", and for an unframed one it is zero, so this returns the same indent QLabel itself
    // would use.
    return label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
}

}  // namespace

// Worked example: wanted {600, 320}, least {30, 30}, room 700 gives an excess of 220, which panel
// 0 absorbs alone, giving {380, 320}. With room 50 the excess is 890: panel 0 drops to 30, panel 1
// drops to 30, and 30 pixels of excess remain unabsorbed. least must have at least as many entries
// as wanted.
std::vector<int> givingWayWidths(const std::vector<int>& wanted, const std::vector<int>& least, int room) {
    std::vector<int> widths(wanted.size());
    // Raising each width to its least first keeps widths[i] - least[i] non-negative, so a cut can
    // only shrink a panel.
    for (size_t i = 0; i < widths.size(); ++i) widths[i] = std::max(wanted[i], least[i]);
    int excess = std::accumulate(widths.begin(), widths.end(), 0) - room;
    for (size_t i = 0; i < widths.size() && excess > 0; ++i) {
        const int cut = std::min(excess, widths[i] - least[i]);
        widths[i] -= cut;
        excess -= cut;
    }
    return widths;
}

// ---------------------------------------------------------------------------

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

// This can be negative when the label is very narrow, which is why shownText clamps it to 0.
int ElidingLabel::textRoom() const { return contentsRect().width() - 2 * margin() - textIndent(*this); }

QString ElidingLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, textRoom()));
}

void ElidingLabel::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    // Only a cut text is painted by hand; a text that fits keeps all of QLabel's own painting.
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel draws a plain text at the left, with the cut text.
    QPainter painter(this);
    drawFrame(&painter);
    QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Same margins and indent as textRoom, so the elided text fits exactly where it was measured.
    room.setLeft(room.left() + textIndent(*this));
    style()->drawItemText(&painter, room, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

// ---------------------------------------------------------------------------

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusPanels"));
    for (int i = 0; i < kCount; ++i) {
        auto* panel = new ElidingLabel(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Beside the frame a framed label indents its text by half an "x";
        // the other half is left to spare.
        const int padding = 2 * panel->frameWidth() + panel->fontMetrics().horizontalAdvance(QLatin1Char('x'));
        int widest = 0;
        for (const QString& text : statusPanelTexts(i))
            widest = std::max(widest, panel->fontMetrics().horizontalAdvance(text));
        // The least width is the frame, the indent, and one "…".
        least_.push_back(padding + panel->fontMetrics().horizontalAdvance(QStringLiteral("…")));
        wanted_.push_back(std::max({kDesignWidths[i], widest + padding, least_.back()}));
        panels_[size_t(i)] = panel;
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Until the bar lays it out, every panel has the width it wants.
    resize(sizeHint());
    // Places the panels at once rather than waiting for a resize event, so they have their
    // geometry before the bar first lays the widget out.
    placePanels();
}

QLabel* StatusPanels::panel(int index) const {
    return index >= 0 && index < kCount ? panels_[size_t(index)] : nullptr;
}

int StatusPanels::totalWidth(const std::vector<int>& widths) const {
    // kCount gaps are counted, because a gap also follows the last panel.
    return std::accumulate(widths.begin(), widths.end(), 0) + kCount * kGap;
}

QSize StatusPanels::sizeHint() const { return {totalWidth(wanted_), panels_[0]->sizeHint().height()}; }

QSize StatusPanels::minimumSizeHint() const { return {totalWidth(least_), panels_[0]->sizeHint().height()}; }

void StatusPanels::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePanels();
}

void StatusPanels::placePanels() {
    // The gaps are taken off first, so only the panels' own widths compete for the room.
    const std::vector<int> widths = givingWayWidths(wanted_, least_, width() - kCount * kGap);
    int x = 0;
    for (int i = 0; i < kCount; ++i) {
        panels_[size_t(i)]->setGeometry(x, 0, widths[size_t(i)], height());
        x += widths[size_t(i)] + kGap;
    }
}

}  // namespace nm
