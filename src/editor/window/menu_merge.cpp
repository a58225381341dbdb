// Merging an MDI child's menus into the main menu bar; see menu_merge.h.
#include "editor/window/menu_merge.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace nm {

namespace {

constexpr char kMergedOwner[] = "nmMergedOwner";  // on a child's menu action in the bar
constexpr char kGivenWay[] = "nmMenusGivenWay";   // the bar's keeper of the main menus taken out

// The main menus taken out of the bar while a child's menus are merged,
// each with its place among the main menus. They are taken out rather than
// hidden: a hidden action still holds its mnemonic in the bar, and two
// menus of one mnemonic (the two file menus' Alt+F) open in turn, one press
// each, instead of the shown one on every press.
class GivenWay : public QObject {
public:
    explicit GivenWay(QMenuBar* bar) : QObject(bar) { setObjectName(QLatin1String(kGivenWay)); }
    std::vector<std::pair<qsizetype, QPointer<QAction>>> actions;
};

GivenWay* givenWayOf(QMenuBar* bar, bool make) {
    auto* kept = dynamic_cast<GivenWay*>(bar->findChild<QObject*>(QLatin1String(kGivenWay), Qt::FindDirectChildrenOnly));
    if (!kept && make) kept = new GivenWay(bar);
    return kept;
}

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
    for (const QAction* a : bar->actions())
        if (isMerged(a)) return;
    GivenWay* kept = givenWayOf(bar, false);
    if (!kept) return;
    // Put back in the order of their places, each place counted among the
    // main menus before it, all of which stand in the bar again by then.
    std::sort(kept->actions.begin(), kept->actions.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, action] : kept->actions) {
        if (!action) continue;
        const QList<QAction*> shown = bar->actions();
        bar->insertAction(place < shown.size() ? shown[place] : nullptr, action);
    }
    delete kept;
}

}  // namespace

void mergeMenus(QMenuBar* bar, const QObject* owner, const std::vector<QMenu*>& menus) {
    if (!bar) return;
    takeBack(bar, owner, true);
    const QList<QAction*> mains = bar->actions();
    for (QMenu* menu : menus) {
        const int group = menu->property("groupIndex").toInt();
        QAction* before = nullptr;
        for (QAction* a : bar->actions()) {
            if (isMerged(a)) continue;
            const int g = groupOf(a);
            if (g == group) {
                givenWayOf(bar, true)->actions.emplace_back(mains.indexOf(a), a);
                bar->removeAction(a);
                continue;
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
