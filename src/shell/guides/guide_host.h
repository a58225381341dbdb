// What the guide windows need of the main window that owns them.
#pragma once

#include "shell/guides/guide_target.h"

#include <functional>

namespace nm::db {
class Database;
}

namespace nm {

struct GuideHost {
    // The databases of the masters (NMRATBL8) and of the item master (NMRAHIN8).
    std::function<db::Database*()> masters;
    std::function<db::Database*()> items;
    // The check mark of "ガイド自動表示(&A)".
    std::function<bool()> autoDisplay;
    // The focus back to the main window (and so to the estimate window).
    std::function<void()> focusMain;
    // The guide was shown (true) or hidden: the View menu's check mark.
    std::function<void(bool)> visibleChanged;
    // The active estimate window; nullptr when none is open.
    GuideTargetFinder target;
    // The active estimate window shows its detail page.
    std::function<bool()> detailPageActive;
    // Runs a main-window command ("MnHin").
    std::function<void(const QString&)> runCommand;
};

}  // namespace nm
