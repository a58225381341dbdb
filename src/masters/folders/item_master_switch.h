// What the windows outside the item master editor do when the editor points
// the program at another item master: the guide windows live on the shell's
// floor, above the editor, and register these hooks at start-up.
#pragma once

#include <QString>
#include <functional>

namespace nm {

struct ItemMasterSwitchHooks {
    // The item master database took another folder (`name` is the new
    // master's registry name; empty when a failed switch took the former
    // folder back): the guides read their lists again. Their queries name
    // the table files anew at each reading, so nothing has to be closed
    // before the switch.
    std::function<void(const QString& name)> reopened;
};

void SetItemMasterSwitchHooks(ItemMasterSwitchHooks hooks);
const ItemMasterSwitchHooks& itemMasterSwitchHooks();

}  // namespace nm
