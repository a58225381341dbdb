// TNMLineGridEx: a ruled box of rows and columns with free column rules.
//
// The inner rules have two positions: `ColLines` in screen pixels (what the
// designer shows and drags) and `ColLeft` in 0.1 mm from the grid's left
// edge (what printing uses, set by the layout readers).
#pragma once

#include "layoutobjects/grids/grid_base.h"
#include "layoutobjects/printable_size.h"

#include <array>
#include <vector>

namespace nm {

class TNMLineGridEx : public TNMGridBase {
public:
    void Accept(LayoutObjectVisitor& visitor) override { visitor.VisitLineGrid(*this); }
    static constexpr int kMaxColumns = 20;

    explicit TNMLineGridEx(QWidget* owner = nullptr);

    TNMPrintableSize Size;
    // Limits of the printed extent in 0.1 mm on the page; 0 means none.
    long double LeftMax = 0, TopMax = 0, RightMax = 0, BottomMax = 0;

    // Clamped to 1-20; the rules are spread evenly over the width.
    void SetColCount(int value) override;

    // Screen position of inner rule `index`; 64 for a rule not set or an
    // index not below ColCount. Writes outside 0-18 are ignored.
    int ColLines(int index) const;
    void SetColLines(int index, int x);
    // Position of inner rule `index`; 64 where there is none. Writes to a
    // rule the grid does not have are ignored.
    long double ColLeft(int index) const;
    void SetColLeft(int index, long double value);

    QList<int> RulePositions() const override;

protected:
    int PreviousRule(int index, int x) const override;
    int NextRule(int index, int x) const override;
    void EndRuleDrag(int index, int x, Qt::KeyboardModifiers modifiers) override;

private:
    std::array<int, kMaxColumns - 1> colLines_{};
    std::vector<long double> colLeft_;
};

}  // namespace nm
