// The hidden diagnostic items of the Tools menu: the table viewer on one work
// table (some with the same table below), and four small reports and changes
// on the active estimate window and the material guide. The items are in the
// menu but never visible; they run when invoked by name.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace nm {

class CommandRegister;

// A table item of the hidden group: its component, the table it shows and
// whether the lower grid shows the same table.
struct DiagnosticTableItem {
    const char* component;
    const char* table;
    bool twin;
};
const std::vector<DiagnosticTableItem>& diagnosticTableItems();

// The printer line pair of "プリンタ表示": the current printer's name and
// its index in the program's printer list.
QStringList currentPrinterLines();

// Registers the handlers "<component>Click" of every hidden item.
void registerDiagnosticCommands(CommandRegister& commands);

}  // namespace nm
