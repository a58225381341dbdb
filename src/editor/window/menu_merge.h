// Merging the menus of the active MDI child into the main menu bar.
//
// Every top-level menu carries its merge group in the property "groupIndex".
// While a child's menus are merged, a main menu of the same group gives way
// to the child's (the child's file menu replaces the main one): it leaves
// the bar, so that its mnemonic stays the child's menu's alone, and comes
// back to its place when no child's menus are merged any more. The child's
// other menus stand between the main menus of the groups around them. Only
// one child's menus are merged at a time.
#pragma once

#include <vector>

class QMenu;
class QMenuBar;
class QObject;

namespace nm {

// Merges `menus` (owned by `owner`) into the bar, taking back the menus of
// any other owner merged before.
void mergeMenus(QMenuBar* bar, const QObject* owner, const std::vector<QMenu*>& menus);

// Takes the menus of `owner` out of the bar again (nothing when it has none
// merged) and puts back the main menus they replaced.
void unmergeMenus(QMenuBar* bar, const QObject* owner);

}  // namespace nm
