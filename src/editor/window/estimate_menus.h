// The menus of the estimate window (MainMenu2 and its two popups) as a table,
// and the enabling rules of the file menu (file1Click) and the estimate menu
// (K1Click) as plain functions of the window's state.
#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace nm {

enum EstimateMenuFlags : unsigned {
    kMenuPlain = 0,
    kMenuSeparator = 1,
    kMenuSubmenu = 2,    // the item opens the submenu of the same component name
    kMenuCheckable = 4,
    kMenuChecked = 8,
    kMenuRadio = 16,     // checkable, one of a group
    kMenuMainCommand = 32,  // the main window's command named by the handler column
    kMenuKeyShown = 64,     // the key is the main window's own item's: shown, not bound
};

struct EstimateMenuDef {
    const char* component;
    const char* caption;
    int groupIndex;  // merge group in the main menu bar
};

struct EstimateMenuItemDef {
    const char* menu;       // parent menu or submenu component
    const char* component;  // empty for a separator
    const char* caption;
    const char* shortcut;   // QKeySequence text, may be empty
    const char* handler;    // window handler name; empty: none yet
    unsigned flags;
};

// The three top-level menus "ファイル(&F)" (group 0), "編集(&E)" (1) and
// "見積書(&M)" (2), and the two popups PopMn2, PopMn3 (group -1).
const std::vector<EstimateMenuDef>& estimateMenus();
// Their items in display order, submenus included.
const std::vector<EstimateMenuItemDef>& estimateMenuItems();

// Pages of the window's page control.
enum EstimatePage { kPageCover = 0, kPageDetail = 1, kPageSummary = 2 };

// What the enabling of the window's menus looks at.
struct EstimateMenuState {
    int page = kPageCover;
    QString selectedField;   // field of the detail grid's selected column
    bool hasLines = false;   // the item shown has lines
    int lineCode = 0;        // fHinCD of the current line; 0 when empty
    int lineKind = 0;        // fGyoKu of the current line
    bool tableForm = false;  // the grid is in table-form input (wEditFLG 1)
    bool lineBrowse = true;  // the line source is in browse state
    QString lKouNo;          // the item shown, as text ("0" the root)
    bool zSyoriNull = false; // header fZSyori
    QString zSyori;
    QString pHyo;            // header fPHyo
    int nyuKu = 0;           // header fNyuKu
    bool compositeEdit = false;  // MnFuEdit ticked: the composite-price bulk edit pattern
    // Main window buttons that items follow.
    bool spKinSet = false;
    bool spSai = false;
    bool spKin = false;
    bool spSitakai = false;
    // Material summary page.
    bool btnTan1 = false;
    int cbHatIndex = 0;
};

using MenuEnabling = std::vector<std::pair<QString, bool>>;

// file1Click: MnExp2, MnInpMei, MnExp3.
MenuEnabling file1Enabling(const EstimateMenuState& state);
// K1Click: the items of the estimate menu whose enabling depends on state.
MenuEnabling k1Enabling(const EstimateMenuState& state);

}  // namespace nm
