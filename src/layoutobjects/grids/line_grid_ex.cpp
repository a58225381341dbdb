// The ruled grid of a layout.
#include "layoutobjects/grids/line_grid_ex.h"

#include <algorithm>
#include <cmath>

namespace nm {

namespace {
constexpr int kUnsetRule = 64;
}

// Four inner rules at 64, 128, 192 and 256 pixels fit the base's default of 5 columns in the
// 321-pixel-wide control; ColLeft starts with the same numbers.
TNMLineGridEx::TNMLineGridEx(QWidget* owner) : TNMGridBase(owner) {
    resize(321, 65);
    for (int i = 0; i < 4; ++i) {
        colLines_[i] = 64 * (i + 1);
        colLeft_.push_back(64 * (i + 1));
    }
}

void TNMLineGridEx::SetColCount(int value) {
    if (value == ColCount()) return;
    value = std::clamp(value, 1, kMaxColumns);
    colLeft_.clear();
    if (value > 1) {
        // Rules are spread at the rounded step (width - 1) / value: a 321-pixel grid set to 4
        // columns gets rules at 80, 160 and 240, and entries of colLines_ past the new count keep
        // their old values.
        const int step = static_cast<int>(std::nearbyint(double(width() - 1) / value));
        for (int i = 0; i < value - 1; ++i) {
            colLines_[i] = step * (i + 1);
            colLeft_.push_back(step * (i + 1));
        }
    }
    SetColCountField(value);
    update();
}

int TNMLineGridEx::ColLines(int index) const {
    if (index < 0 || index >= ColCount() || index >= int(colLines_.size())) return kUnsetRule;
    // A stored 0 counts as unset, so a rule at pixel 0 reads back as 64.
    return colLines_[index] == 0 ? kUnsetRule : colLines_[index];
}

void TNMLineGridEx::SetColLines(int index, int x) {
    if (index < 0 || index >= int(colLines_.size())) return;
    colLines_[index] = x;
}

long double TNMLineGridEx::ColLeft(int index) const {
    if (index < 0 || index >= ColCount() || index >= int(colLeft_.size())) return kUnsetRule;
    return colLeft_[index];
}

void TNMLineGridEx::SetColLeft(int index, long double value) {
    if (index < 0 || index >= int(colLeft_.size())) return;
    colLeft_[index] = value;
}

QList<int> TNMLineGridEx::RulePositions() const {
    QList<int> rules;
    for (int i = 0; i + 1 < ColCount(); ++i) rules << ColLines(i);
    return rules;
}

int TNMLineGridEx::PreviousRule(int index, int) const {
    return ColLines(index - 1);
}

int TNMLineGridEx::NextRule(int index, int) const {
    return ColLines(index + 1);
}

// Only the screen position changes; ColLeft keeps its value.
void TNMLineGridEx::EndRuleDrag(int index, int x, Qt::KeyboardModifiers) {
    SetColLines(index, x);
}

}  // namespace nm
