// Pictures of the tool buttons, drawn at the size asked for (18 x 18, or
// 36 x 36 on screens of 144 dots per inch or more): the button's first
// character on a tile coloured by toolbar.
#pragma once

#include <QIcon>
#include <QString>

namespace nm {

QIcon toolButtonIcon(int toolbar, const QString& caption, int size);

}  // namespace nm
