// Default number options of old layouts' print items, from the print item
// table.
#include "layoutfile/item_defaults.h"

#include "layoutfile/printitems/print_item_table.h"

namespace nm {

namespace {

bool OldLayoutDefault(int item, printitems::NumberDefault bit) {
    const printitems::PrintItemRow* row = printitems::PrintItemRowOf(item);
    return row && (row->oldLayoutDefaults & bit);
}

}  // namespace

bool DefaultShowKanma(int item) { return OldLayoutDefault(item, printitems::Sep); }

bool DefaultShowYen(int item) { return OldLayoutDefault(item, printitems::Yen); }

}  // namespace nm
