// The five toolbars of the main window as data, and the table that forwards
// a toolbar press to the command of the same meaning in the active estimate
// window.
#pragma once

#include <vector>

namespace nm {

enum ToolButtonFlag : unsigned {
    ToolPlain = 0,
    ToolCheck = 1u << 0,       // stays down until pressed again
    ToolSeparator = 1u << 1,
    ToolNeedsEstimate = 1u << 2,  // disabled while no estimate window is open
};

struct ToolButtonDef {
    int toolbar;            // 1 to 5 (ToolBar1 .. ToolBar5)
    const char* component;  // "" for a separator
    const char* caption;
    const char* hint;       // "" when the caption serves as hint
    const char* handler;
    unsigned flags;
};

const std::vector<ToolButtonDef>& toolButtons();  // toolbar by toolbar, in button order
const ToolButtonDef* findToolButton(const char* component);

// The menu item of "ツールバー(&T)" that shows each toolbar: SBStnd for
// ToolBar1 ... SBToku for ToolBar5.
const char* toolbarMenuItem(int toolbar);

// Which field of the estimate window's detail grid must be selected for a
// forwarded command to act.
enum class ForwardCondition {
    ActiveEstimate,   // only that an estimate window is active
    DetailPage,       // the detail page Tbs2 is showing
    PriceField,       // selected field fMTan or fMGen
    CodeField,        // selected field fHinCD
    KakeField,        // selected field fKake
    NoTest,           // the button is enabled only while an estimate window exists
    ClickPrintItem,   // clicks the estimate window's item PrintSetup1
};

struct ForwardDef {
    const char* button;
    ForwardCondition condition;
    const char* estimateHandler;  // handler of the estimate window
    const char* sender;           // item of the estimate window passed as sender; "" = the button
};

const std::vector<ForwardDef>& forwardedCommands();
const ForwardDef* findForward(const char* button);

}  // namespace nm
