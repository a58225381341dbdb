// Ruled, detail and take-off grids on a page.
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/print_drawing.h"

#include <algorithm>
#include <cmath>

namespace nm {

namespace {

// The pen is set afresh before each scaling, so one line's widened pen never becomes the base
// width of the next line.
void Line(const TPrintOwner& owner, DrawingDevice& device, const QPen& pen, bool vertical,
          int x1, int y1, int x2, int y2) {
    device.SetPen(pen);
    ScalePenWidth(owner, device, vertical);
    device.DrawLine(x1, y1, x2, y2);
}

// Borders in their order (top, left, right, bottom); then the pen is left
// solid, one pixel, as the other routines expect it.
void Borders(const TPrintOwner& owner, DrawingDevice& device, const TNMGridBase& grid,
             const DeviceRect& r) {
    // Borders come after the fill and the inner rules, so they are drawn over the rule ends. Where
    // lines meet at a corner, the later one in this order is drawn over the earlier.
    Line(owner, device, grid.TopPen(), false, r.left, r.top, r.right, r.top);
    Line(owner, device, grid.LeftPen(), true, r.left, r.top, r.left, r.bottom);
    Line(owner, device, grid.RightPen(), true, r.right, r.top, r.right, r.bottom);
    Line(owner, device, grid.BottomPen(), false, r.left, r.bottom, r.right, r.bottom);
    // Only the style and width are reset; the colour of the last border pen stays.
    QPen pen = device.Pen();
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(1);
    device.SetPen(pen);
}

void Fill(DrawingDevice& device, const QBrush& brush, bool fill, const DeviceRect& r) {
    device.SetBrush(brush);
    // The brush is set even when nothing is filled, so the device carries the grid's brush either
    // way.
    if (fill && brush.style() != Qt::NoBrush) device.FillRect(r);
}

// Inner column rules at the running sums of the detail grid's widths.
void MeisaiColumns(const TPrintOwner& owner, DrawingDevice& device, const TNMMeisaiGridEx& grid,
                   const DeviceRect& r) {
    // The widths are summed unrounded and each running sum is converted once, so rounding does not
    // pile up across the columns. The first rule past the right edge ends the loop.
    long double sum = 0;
    for (int i = 0; i + 1 < grid.ColCount(); ++i) {
        sum += grid.ColWidth(i);
        const int x = r.left + MmToDeviceX(device.LogPixelsX(), sum);
        if (x > r.right) break;
        Line(owner, device, grid.VerPen(), true, x, r.top, x, r.bottom);
    }
}

// Rows spaced by carrying the rounding: each step takes an even share of
// what is left, rounded by `round`.
template <typename Round>
void CarriedRows(const TPrintOwner& owner, DrawingDevice& device, const TNMGridBase& grid,
                 const DeviceRect& r, Round round) {
    // Each step divides what is left below y by the rows still to go. With 4 rows over 10 pixels,
    // ties-to-even puts lines at 2, 5 and 7, while half-away puts them at 3, 5 and 8.
    int y = r.top;
    for (int t = 1; t < grid.RowCount(); ++t) {
        y += round(static_cast<long double>(r.bottom - y) / (grid.RowCount() - t + 1));
        if (y > r.bottom) break;
        Line(owner, device, grid.HorPen(), false, r.left, y, r.right, y);
    }
}

int RoundTiesEven(long double x) {
    // nearbyint follows the current floating-point rounding mode, which by default rounds ties to
    // even.
    return static_cast<int>(std::nearbyint(x));
}

template <typename Grid>
void FillBack(const TPrintOwner& owner, DrawingDevice& device, const Grid& grid, int floorY,
              int offsetY, int offsetX) {
    if (owner.Tag != 0) return;
    // floorY is converted like a position. The top is raised to at least the floor and the height
    // kept, so the rectangle moves down rather than shrinking: top 50, floor 80 and height 100
    // give 80..180.
    const int floor = MmToDeviceY(device.LogPixelsY(), floorY) - device.PhysicalOffsetY();
    DeviceRect r = DeviceRectOf(device, grid.Size, offsetX, offsetY);
    const int height = r.height();
    r.top = std::max(r.top, floor);
    r.bottom = r.top + height;
    device.SetBrush(grid.Brush());
    device.FillRect(r);
}

}  // namespace

void DrawLineGridItem(const TPrintOwner& owner, DrawingDevice& device, const TNMLineGridEx& grid,
                      bool fill, int offsetY, int offsetX) {
    if (owner.Tag != 0) return;
    const int dpiX = device.LogPixelsX(), dpiY = device.LogPixelsY();
    DeviceRect r;
    r.left = MmToDeviceX(dpiX, offsetX + grid.Size.Left()) - device.PhysicalOffsetX();
    // The top is the larger of the grid's own top and TopMax, and it is then moved by offsetY.
    const long double top = std::max<long double>(grid.Size.Top(), grid.TopMax);
    r.top = MmToDeviceY(dpiY, top + offsetY) - device.PhysicalOffsetY();
    r.right = r.left + MmToDeviceX(dpiX, grid.Size.Width());
    // A non-zero BottomMax above the grid's own bottom cuts the grid there. BottomMax is converted
    // without offsetY.
    if (grid.BottomMax != 0 && grid.BottomMax < grid.Size.Top() + grid.Size.Height())
        r.bottom = MmToDeviceY(dpiY, grid.BottomMax) - device.PhysicalOffsetY();
    else
        r.bottom = r.top + MmToDeviceY(dpiY, grid.Size.Height());
    Fill(device, grid.Brush(), fill, r);
    CarriedRows(owner, device, grid, r, RoundTiesEven);
    // ColLeft gives each rule its own position rather than a running sum.
    for (int i = 0; i + 1 < grid.ColCount(); ++i) {
        const int x = r.left + MmToDeviceX(dpiX, grid.ColLeft(i));
        if (x > r.right) break;
        Line(owner, device, grid.VerPen(), true, x, r.top, x, r.bottom);
    }
    Borders(owner, device, grid, r);
}

void DrawMeisaiGridItem(const TPrintOwner& owner, DrawingDevice& device,
                        const TNMMeisaiGridEx& grid, bool fill, int offsetY, int offsetX) {
    if (owner.Tag != 0) return;
    const DeviceRect r = DeviceRectOf(device, grid.Size, offsetX, offsetY);
    Fill(device, grid.Brush(), fill, r);
    // Each line is placed at t / RowCount of the height and converted on its own, with nothing
    // carried. For 3 rows over 300 (30 mm) at 600 dpi, the lines fall 236 and 472 pixels below the
    // top.
    for (int t = 1; t < grid.RowCount(); ++t) {
        const int y = r.top + MmToDeviceY(device.LogPixelsY(), static_cast<long double>(t) /
                                                                   grid.RowCount() * grid.Size.Height());
        Line(owner, device, grid.HorPen(), false, r.left, y, r.right, y);
    }
    MeisaiColumns(owner, device, grid, r);
    Borders(owner, device, grid, r);
}

void DrawMeisaiGridLines(const TPrintOwner& owner, DrawingDevice& device,
                         const TNMMeisaiGridEx& grid, bool fill, int offsetY, int offsetX) {
    if (owner.Tag != 0) return;
    const DeviceRect r = DeviceRectOf(device, grid.Size, offsetX, offsetY);
    Fill(device, grid.Brush(), fill, r);
    // This differs from DrawMeisaiGridItem only in its rows, which use the carried spacing with
    // half-away rounding.
    CarriedRows(owner, device, grid, r, RoundHalfAway);
    MeisaiColumns(owner, device, grid, r);
    Borders(owner, device, grid, r);
}

void DrawHiroiGridItem(const TPrintOwner& owner, DrawingDevice& device, const TNMHiroiGrid& grid,
                       int offsetY, int offsetX) {
    if (owner.Tag != 0) return;
    const DeviceRect r = DeviceRectOf(device, grid.Size, offsetX, offsetY);
    QBrush brush = grid.Brush();
    // The brush keeps its colour but fills nothing. A take-off grid never paints its background.
    brush.setStyle(Qt::NoBrush);
    device.SetBrush(brush);
    CarriedRows(owner, device, grid, r, RoundHalfAway);
    long double sum = 0;
    // Rules after even-indexed columns take VerPen, and those after odd-indexed columns take
    // LeftPen. With 6 columns, the rules after columns 0, 2 and 4 use VerPen, and those after 1
    // and 3 use LeftPen.
    for (int i = 0; i + 1 < grid.ColCount(); ++i) {
        sum += grid.ColWidth(i);
        const int x = r.left + MmToDeviceX(device.LogPixelsX(), sum);
        if (x > r.right) break;
        // A rule inside a pair, or the one closing it.
        Line(owner, device, i % 2 == 0 ? grid.VerPen() : grid.LeftPen(), true, x, r.top, x, r.bottom);
    }
    Borders(owner, device, grid, r);
}

void FillLineGridBack(const TPrintOwner& owner, DrawingDevice& device, const TNMLineGridEx& grid,
                      int floorY, int offsetY, int offsetX) {
    // FillBack checks the owner's Tag itself.
    FillBack(owner, device, grid, floorY, offsetY, offsetX);
}

void FillMeisaiGridBack(const TPrintOwner& owner, DrawingDevice& device,
                        const TNMMeisaiGridEx& grid, int floorY, int offsetY, int offsetX) {
    FillBack(owner, device, grid, floorY, offsetY, offsetX);
}

}  // namespace nm
