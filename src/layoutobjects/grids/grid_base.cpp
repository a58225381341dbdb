// Rows, rules, borders and rule dragging of the grids on screen.
#include "layoutobjects/grids/grid_base.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace nm {

namespace {

constexpr int kRuleGrip = 3;     // pixels either side of a rule that grip it
constexpr int kRuleSpacing = 8;  // closest a rule may come to its neighbours

}  // namespace

TNMGridBase::TNMGridBase(QWidget* owner) : TNMLayoutControl(owner) {
    // Mouse tracking sends moves with no button held, so the cursor can change over a rule before
    // any press.
    setMouseTracking(true);
}

void TNMGridBase::SetRowCount(int value) {
    // A row count below 1 becomes 1.
    rowCount_ = std::max(1, value);
    update();
}

// Each pen setter, like SetBrush, calls StyleChanged after storing the pen.
#define NM_GRID_PEN_SETTER(Name, field)              \
    void TNMGridBase::Set##Name(const QPen& pen) {   \
        field = pen;                                 \
        StyleChanged();                              \
    }
NM_GRID_PEN_SETTER(TopPen, topPen_)
NM_GRID_PEN_SETTER(LeftPen, leftPen_)
NM_GRID_PEN_SETTER(BottomPen, bottomPen_)
NM_GRID_PEN_SETTER(RightPen, rightPen_)
NM_GRID_PEN_SETTER(HorPen, horPen_)
NM_GRID_PEN_SETTER(VerPen, verPen_)
#undef NM_GRID_PEN_SETTER

void TNMGridBase::SetBrush(const QBrush& brush) {
    brush_ = brush;
    StyleChanged();
}

void TNMGridBase::PaintOn(DrawingDevice& device) {
    const int w = width(), h = height();
    device.SetBrush(brush_);
    device.FillRect({0, 0, w, h});
    // Rows share the height evenly, the rounding carried forward.
    if (horPen_.style() != Qt::NoPen) {
        device.SetPen(horPen_);
        int y = 0;
        for (int a = 1; a < rowCount_; ++a) {
            // This is the same carried spacing as in print, rounded by nearbyint: 4 rows over 10
            // pixels give lines at 2, 5 and 7.
            y += static_cast<int>(std::nearbyint(double(h - y) / (rowCount_ - a + 1)));
            device.DrawLine(0, y, w, y);
        }
    }
    if (verPen_.style() != Qt::NoPen && colCount_ > 1) {
        const QList<int> rules = RulePositions();
        for (int i = 0; i < rules.size(); ++i) {
            // RulePen lets each rule have a pen of its own.
            device.SetPen(RulePen(i));
            device.DrawLine(rules[i], 0, rules[i], h);
        }
    }
    const auto doubled = [](const QPen& pen) {
        QPen p = pen;
        // On screen, a border pen wider than 1 is drawn twice as wide; width 1 stays 1.
        if (p.width() > 1) p.setWidth(p.width() * 2);
        return p;
    };
    if (topPen_.style() != Qt::NoPen) {
        device.SetPen(doubled(topPen_));
        device.DrawLine(0, 0, w, 0);
    }
    if (leftPen_.style() != Qt::NoPen) {
        device.SetPen(doubled(leftPen_));
        device.DrawLine(0, 0, 0, h);
    }
    if (rightPen_.style() != Qt::NoPen) {
        // A one-pixel border sits on the last pixel column, w - 1. A pen of width 2 or more is
        // placed at w itself.
        const int x = rightPen_.width() >= 2 ? w : w - 1;
        device.SetPen(doubled(rightPen_));
        device.DrawLine(x, 0, x, h);
    }
    if (bottomPen_.style() != Qt::NoPen) {
        const int y = bottomPen_.width() >= 2 ? h : h - 1;
        device.SetPen(doubled(bottomPen_));
        device.DrawLine(0, y, w, y);
    }
    // Captions are painted with a thin black pen whatever the grid's pens are.
    device.SetPen(QPen(Qt::black, 1));
    PaintCaptions(device);
    // While a rule is dragged, a dotted line at dragX_ is drawn over everything else.
    if (dragging_) {
        device.SetPen(QPen(Qt::black, 1, Qt::DotLine));
        device.DrawLine(dragX_, 0, dragX_, h);
    }
}

int TNMGridBase::RuleNear(int x) const {
    const QList<int> rules = RulePositions();
    for (int i = 0; i < rules.size(); ++i)
        if (std::abs(x - rules[i]) < kRuleGrip) return i;
    return -1;
}

void TNMGridBase::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (!dragging_) {
        setCursor(RuleNear(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    // A move without the left button held leaves the drag where it is; only a release ends it.
    if (!(event->buttons() & Qt::LeftButton)) return;
    // The max keeps the upper bound from falling below dragMin_ when the neighbouring rules are
    // close. In that case the rule stays pinned at dragMin_.
    const int clamped = std::clamp(x, dragMin_, std::max(dragMin_, dragMax_));
    if (clamped != dragX_) {
        dragX_ = clamped;
        update();
    }
}

void TNMGridBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int index = RuleNear(event->position().toPoint().x());
    if (index < 0) return;
    const int x = RulePositions()[index];
    const int last = static_cast<int>(RulePositions().size()) - 1;
    dragging_ = true;
    dragIndex_ = index;
    dragX_ = x;
    // The rule may come no closer than kRuleSpacing to the left edge or the previous rule, and no
    // closer to the next rule or the right edge. PreviousRule and NextRule give those neighbours.
    dragMin_ = index == 0 ? kRuleSpacing : PreviousRule(index, x) + kRuleSpacing;
    dragMax_ = index == last ? width() - kRuleSpacing : NextRule(index, x) - kRuleSpacing;
    update();
}

void TNMGridBase::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    // dragging_ is cleared first. The dragged rule's index, its final position and the modifier
    // keys are then handed to EndRuleDrag.
    EndRuleDrag(dragIndex_, dragX_, event->modifiers());
    update();
}

}  // namespace nm
