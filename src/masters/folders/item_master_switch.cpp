// The item master switch hooks; see item_master_switch.h.
#include "masters/folders/item_master_switch.h"

namespace nm {

namespace {

ItemMasterSwitchHooks& switchHooks() {
    static ItemMasterSwitchHooks hooks;
    return hooks;
}

}  // namespace

void SetItemMasterSwitchHooks(ItemMasterSwitchHooks hooks) { switchHooks() = std::move(hooks); }

const ItemMasterSwitchHooks& itemMasterSwitchHooks() { return switchHooks(); }

}  // namespace nm
