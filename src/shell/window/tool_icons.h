// Pictures of the tool buttons, drawn at the size asked for (18 x 18, or
// 36 x 36 on screens of 144 dots per inch or more): the button's picture of
// the built-in set, or, when that picture is missing, the button's first
// character on a tile coloured by toolbar, so that no button is ever blank.
#pragma once

#include <QIcon>
#include <QString>

namespace nm {

// The name of the built-in picture of a tool button ("" for none).
QString toolButtonPictureName(const QString& component);

QIcon toolButtonIcon(int toolbar, const QString& component, const QString& caption, int size);

// The fallback: the caption's first character on the toolbar's tile.
QIcon toolButtonChip(int toolbar, const QString& caption, int size);

}  // namespace nm
