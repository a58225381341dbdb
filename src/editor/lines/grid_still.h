// Keeps an estimate window's detail grid from following its line table for
// the length of a scope, while the lines are rewritten or walked; the grid
// follows again when the scope ends, also when an exception leaves it.
#pragma once

#include "editor/window/faces/line_host.h"

namespace nm {

class GridStill {
public:
    explicit GridStill(LineHost& w) : w_(w) { w_.DsrMei.DisableControls(); }
    ~GridStill() { w_.DsrMei.EnableControls(); }
    GridStill(const GridStill&) = delete;
    GridStill& operator=(const GridStill&) = delete;

private:
    LineHost& w_;
};

}  // namespace nm
