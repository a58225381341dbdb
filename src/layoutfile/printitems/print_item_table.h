// The table of print item codes (0 to 354): for each code its caption in
// the designer's picker lists, its sample text and its number defaults.
// Every print item and every grid column of a layout names the value it
// prints by one of these codes; the designer and the print engine read
// this one table.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace nm::printitems {

constexpr int kPrintItemCount = 355;

// The lists a picker is filled from (print_item_picker.h), one per
// list routine of the designer (AddSystemItems, AddOwnCompanyItems, ...).
enum class PickerList : uint8_t {
    System,            // AddSystemItems
    OwnCompany,        // AddOwnCompanyItems
    Header,            // AddHeaderItems, by report kind
    EstimateDetail,    // AddEstimateDetailItems
    EstimateTotal,     // AddEstimateTotalItems
    ColumnHeader,      // AddColumnHeaderItems
    MaterialDetail,    // AddMaterialDetailItems
    CostDetail,        // AddCostDetailItems
    Cumulative,        // AddCumulativeItems, by report kind
    ItemMasterHead,    // AddItemMasterHeadItems
    ItemMasterDetail,  // AddItemMasterDetailItems
    OrderHead,         // AddOrderHeadItems
    OrderDetail,       // AddOrderDetailItems
    OrderCumulative,   // AddOrderCumulativeItems
    ListSelection,     // AddListSelectionItems
    TakeOffDetail,     // AddTakeOffDetailItems
};

// A set of picker lists, one bit per list.
using ListSet = uint16_t;
constexpr ListSet Lists(std::initializer_list<PickerList> lists) {
    ListSet set = 0;
    for (PickerList l : lists) set = ListSet(set | (1u << unsigned(l)));
    return set;
}
constexpr bool Holds(ListSet set, PickerList list) { return (set >> unsigned(list)) & 1u; }

// A caption shown by the lists of `lists`; AnyList for the one caption of
// a code that every list holding it shows alike.
constexpr ListSet AnyList = 0;
struct Caption {
    ListSet lists = AnyList;
    const char* text = nullptr;  // UTF-8; null: no further caption
};

// Number defaults of a print item.
enum NumberDefault : uint8_t {
    Sep = 1,       // thousands separators
    Yen = 2,       // the yen sign
    KindCode = 4,  // carries an item kind code (HsyCD, ColCode1)
};

struct PrintItemRow {
    // UTF-8. The fixed sample text; codes 7 to 9, 131 and 302 keep here the
    // text they show when the page settings give none of their own, codes 2
    // and 299 are made from the page settings alone.
    const char* sample;
    // NumberDefault bits of a print item the designer creates.
    uint8_t defaults;
    // Sep and Yen of a print item read from an old layout that stores no
    // number options: how those layouts have always printed, which differs
    // from `defaults` for a few codes.
    uint8_t oldLayoutDefaults;
    // No caption: no picker offers the code.
    Caption captions[3];
};

// The row of a code, or null for a code outside 0 to 354.
const PrintItemRow* PrintItemRowOf(int code);

}  // namespace nm::printitems
