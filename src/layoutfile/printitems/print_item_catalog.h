// What the print item table answers for one code: its caption in a picker
// list, its sample text under the page settings and its number defaults as
// a newly placed print item takes them.
#pragma once

#include "layoutfile/printitems/print_item_table.h"

#include <QString>

#include <array>

namespace nm::printitems {

// The page dialog's and the designer's settings that sample texts depend on.
struct SampleSettings {
    int pageNumberStyle = 0;               // Combo2's index: 0 "9999", 1 "(9999)", 2 "-9999-"
    std::array<QString, 3> estimateTexts;  // eMisM1 to eMisM3
    int dateFormat = 0;                    // rYMD1's index: 0 yyyy/mm/dd, 1 and 2 yy/mm/dd, 3 mm/dd
    QString dateSeparator;                 // EdKugiri; "/" when empty
    int repKind = 1;                       // RepKind
};

// The text a print item of the code shows in the designer and its preview;
// empty for codes 164 and 322 and for a code outside 0 to 354.
QString PrintItemSampleText(int code, const SampleSettings& settings);

// The code's caption in the picker list, or empty when the code has none.
QString PrintItemCaption(int code, PickerList list);

// The code is numeric and takes thousands separators by default.
bool DefaultShowKanma(int code);
// The code takes the yen sign by default.
bool DefaultShowYen(int code);
// The code carries an item kind code that the print item and column
// dialogs let the user edit.
bool IsHsyCDItem(int code);

}  // namespace nm::printitems
