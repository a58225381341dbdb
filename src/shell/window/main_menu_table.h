// The main menu of NM101 as data: every menu and item with its component
// name, caption, shortcut and handler, in the order they appear.
//
// The main window builds its menu bar from this table, and the enabling
// rules and the handler register refer to items by their component names.
#pragma once

#include <vector>

namespace nm {

enum MenuItemFlag : unsigned {
    MenuPlain = 0,
    MenuCheckable = 1u << 0,
    MenuChecked = 1u << 1,          // check mark set at creation
    MenuDisabled = 1u << 2,         // disabled at creation; an opening handler decides later
    MenuSubmenu = 1u << 3,          // the item opens the submenu named by its component
    MenuSeparator = 1u << 4,
    MenuHidden = 1u << 5,           // in the menu, never visible; runs only when invoked by name
};

// A menu of the menu bar, or a submenu (parent names the item that opens it).
struct MenuDef {
    const char* component;
    const char* caption;
    int groupIndex;            // merging of the estimate window's menus
    const char* openHandler;   // runs each time the menu opens; "" for none
};

struct MenuItemDef {
    const char* menu;       // component of the menu the item is in
    const char* component;  // "" for a separator
    const char* caption;    // "-" for a separator
    const char* shortcut;   // portable key text ("Ctrl+N"); "" for none
    const char* handler;    // handler name; "" for separators and submenus
    unsigned flags;
};

const std::vector<MenuDef>& mainMenus();          // menu bar order, then submenus
const std::vector<MenuItemDef>& mainMenuItems();  // in menu order

// The item of that component, or nullptr.
const MenuItemDef* findMenuItem(const char* component);

}  // namespace nm
