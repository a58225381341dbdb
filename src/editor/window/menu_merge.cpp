// Merging an MDI child's menus into the main menu bar; see menu_merge.h.
#include "editor/window/menu_merge.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace nm {

namespace {

constexpr char kMergedOwner[] = "nmMergedOwner";  // on a child's menu action in the bar
constexpr char kHiddenBy[] = "nmHiddenByMerge";    // on a main menu action given way

int groupOf(const QAction* a) {
    const QMenu* m = a->menu();
    const QVariant g = m ? m->property("groupIndex") : QVariant();
    return g.isValid() ? g.toInt() : -1;
}

bool isMerged(const QAction* a) { return a->property(kMergedOwner).isValid(); }

void takeBack(QMenuBar* bar, const QObject* owner, bool anyOwner) {
    for (QAction* a : bar->actions()) {
        if (!isMerged(a)) continue;
        const auto* who = static_cast<const QObject*>(a->property(kMergedOwner).value<void*>());
        if (!anyOwner && who != owner) continue;
        a->setProperty(kMergedOwner, QVariant());
        bar->removeAction(a);
    }
    bool anyMerged = false;
    for (QAction* a : bar->actions()) anyMerged = anyMerged || isMerged(a);
    if (anyMerged) return;
    for (QAction* a : bar->actions())
        if (a->property(kHiddenBy).toBool()) {
            a->setProperty(kHiddenBy, QVariant());
            a->setVisible(true);
        }
}

}  // namespace

void mergeMenus(QMenuBar* bar, const QObject* owner, const std::vector<QMenu*>& menus) {
    if (!bar) return;
    takeBack(bar, owner, true);
    for (QMenu* menu : menus) {
        const int group = menu->property("groupIndex").toInt();
        QAction* before = nullptr;
        for (QAction* a : bar->actions()) {
            if (isMerged(a)) continue;
            const int g = groupOf(a);
            if (g == group && a->isVisible()) {
                a->setVisible(false);
                a->setProperty(kHiddenBy, true);
            }
            if (!before && g > group) before = a;
        }
        QAction* own = menu->menuAction();
        own->setProperty(kMergedOwner, QVariant::fromValue(static_cast<void*>(const_cast<QObject*>(owner))));
        bar->insertAction(before, own);
    }
}

void unmergeMenus(QMenuBar* bar, const QObject* owner) {
    if (bar) takeBack(bar, owner, false);
}

}  // namespace nm
