// What is done with a layout object, chosen by its class: an object calls
// the one Visit function of its class (TNMLayoutControl::Accept). The print
// engine draws bands and page grids this way; a visitor leaves the classes
// it has nothing to do with at the empty defaults.
#pragma once

namespace nm {

class TNMHiroiGrid;
class TNMImageEx;
class TNMLabelEx;
class TNMLineGridEx;
class TNMMeisaiGridEx;
class TNMShapeEx;

class LayoutObjectVisitor {
public:
    virtual ~LayoutObjectVisitor() = default;
    virtual void VisitLabel(TNMLabelEx&) {}
    virtual void VisitShape(TNMShapeEx&) {}
    virtual void VisitImage(TNMImageEx&) {}
    virtual void VisitLineGrid(TNMLineGridEx&) {}
    virtual void VisitMeisaiGrid(TNMMeisaiGridEx&) {}
    virtual void VisitHiroiGrid(TNMHiroiGrid&) {}
};

}  // namespace nm
