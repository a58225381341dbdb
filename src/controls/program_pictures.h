// The program's pictures: SVG drawings built into the program (folder
// resources/icons of the sources), drawn sharp at whatever size a button or
// a tree asks for. A picture that is missing or cannot be read gives a null
// icon, so that the caller keeps its own fallback.
#pragma once

#include <QIcon>
#include <QString>

class QScreen;

namespace nm {

// The size of a tool button picture in screen pixels: 18 x 18, or 36 x 36 on
// screens of 144 dots per inch or more.
int toolPictureSize(int dpi);

// The same as an icon size in a widget's own pixels, which Qt scales by the
// screen's device pixel ratio: the resolution that counts is the logical one
// times that ratio (a screen of 144 dots per inch shows 96 at a ratio of
// 1.5, and its pictures are 36 screen pixels, 24 of the widget's).
int toolIconSize(qreal logicalDpi, qreal devicePixelRatio);
int toolIconSize(const QScreen* screen);

// The picture `name` (file name without ".svg") of the built-in set, or a
// null icon when there is none. `inset` is the part of the square left free
// on each side (1/18 for tool buttons, so that a picture drawn on a 16 grid
// falls on whole pixels at 18 and 36).
QIcon programPicture(const QString& name, qreal inset = 0);

// The same for an SVG file given by path (a resource path or a file).
QIcon svgPicture(const QString& path, qreal inset = 0);

// The inset of tool button pictures.
constexpr qreal kToolPictureInset = 1.0 / 18.0;

}  // namespace nm
