// The number options of print items in old layouts that carry none: the
// old-layout column of the print item table, which keeps how those layouts
// have always printed. A newly placed print item takes the table's own
// defaults instead (printitems/print_item_catalog.h).
#pragma once

namespace nm {

bool DefaultShowKanma(int item);
bool DefaultShowYen(int item);

}  // namespace nm
