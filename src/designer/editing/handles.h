// The eight resize handles of a selected object and the resize modes that
// limit them.
#pragma once

#include <QRect>
#include <Qt>

class QWidget;

namespace nm::designer {

// ResizeMode: how an object may be moved and sized in its band.
enum ResizeModes : int {
    kResizeFree = 0,      // all handles, moves freely
    kResizeSpansBand = 1, // handles 3 and 4; the object spans the band's height
    kResizeOnBottom = 2,  // handles 0 to 4; the object sits on the band's bottom
    kResizeOnTop = 3,     // handles 3 to 7; the object sits on the band's top
};

constexpr int kHandleSize = 5;

// The 5 x 5 rectangle of handle 0 to 7 of an object with these bounds.
QRect GetHandleRect(int handle, const QRect& bounds);
// Whether the mode shows the handle.
bool HandleShown(int handle, int resizeMode);
// Whether a press on the handle starts a resize in the mode.
bool HandlePressable(int handle, int resizeMode);
// The pointer over a handle in state 9: its size pointer, or none where the
// mode keeps the pointer as it is.
bool HandleCursor(int handle, int resizeMode, Qt::CursorShape* shape);

// The resize mode of a single selected object on band 1 to 4.
int ResizeModeOf(const QWidget* object, int band);

}  // namespace nm::designer
