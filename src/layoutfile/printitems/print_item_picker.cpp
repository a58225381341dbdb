// The picker lists and the picker rows of a report kind and band.
#include "layoutfile/printitems/print_item_picker.h"

#include "layoutfile/printitems/print_item_catalog.h"

#include <QHash>

#include <algorithm>
#include <initializer_list>

namespace nm::printitems {

namespace {

bool KindIn(int repKind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), repKind) != kinds.end();
}

void Append(std::vector<int>& codes, std::initializer_list<int> more) {
    codes.insert(codes.end(), more);
}

// AddHeaderItems: the estimate header, its totals and, for estimates, the
// column headers; what a report kind leaves out it cannot fill.
std::vector<int> HeaderItems(int k) {
    // Append order is row order, so kind-specific codes sit at fixed places among the common ones:
    // kind 6 drops 0 and takes 11, 12 and 13 right after 353 and 354.
    std::vector<int> c;
    if (k != 6) Append(c, {0});
    Append(c, {1, 3, 36, 37, 38});
    if (k >= 2) Append(c, {100});
    Append(c, {319, 4, 5, 283, 284, 285, 286, 287});
    if (k == 1) Append(c, {6, 7, 8, 9});
    if (k >= 2) Append(c, {43, 66});
    Append(c, {10, 353, 354});
    if (KindIn(k, {1, 3, 6})) Append(c, {11, 12, 13});
    Append(c, {14});
    if (k >= 2) Append(c, {44});
    Append(c, {15, 16, 17, 18, 184, 185, 19, 20, 21, 22, 182, 183, 23, 334, 144, 335, 336});
    if (k != 2 && k != 6) Append(c, {35});
    if (k == 1)
        Append(c, {133, 134, 135, 136, 137, 138, 139, 140, 294, 308, 314, 315, 316, 317, 318, 331, 332});
    if (k == 1 || k == 3) Append(c, {101, 102, 337, 338});
    if (k == 1) Append(c, {54, 56, 58, 60, 62, 347, 349, 64});
    // Kinds 3 and 6 share the full run from 54 to 65 after 53, with 49 between them for kind 6
    // only. Kind 1 took the shorter run 54, 56, 58, 60, 62, 347, 349, 64 above.
    if (k == 3 || k == 6) {
        Append(c, {53});
        if (k == 6) Append(c, {49});
        Append(c, {54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 347, 348, 349, 350, 64, 65});
    }
    if (k == 6) Append(c, {161, 159, 162, 163});
    if (k == 2) Append(c, {169});
    if (k == 1 || k == 6) Append(c, {296, 297, 307, 298});
    Append(c, {327});
    if (KindIn(k, {1, 3, 6})) Append(c, {351});
    return c;
}

// AddCumulativeItems: the running totals of a page footer (cost breakdown
// and estimate file list).
std::vector<int> CumulativeItems(int k) {
    std::vector<int> c;
    // Kind 6 opens with 166 to 168 and takes 160 and 309 to 312 where other kinds take 107 to 110
    // and 123 to 126.
    if (k == 6) Append(c, {166, 167, 168});
    Append(c, {103, 104, 105, 106});
    if (k != 6) Append(c, {107, 108, 109, 110});
    Append(c, {111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 343, 344, 345, 346, 121, 122});
    if (k != 6) Append(c, {123, 124, 125, 126});
    if (k == 6) Append(c, {160, 309, 310, 311, 312});
    Append(c, {328});
    return c;
}

}  // namespace

// Only Header and Cumulative depend on repKind. A code may sit in several lists: for kind 1, code
// 133 is in both Header and ColumnHeader.
std::vector<int> PickerListCodes(PickerList list, int repKind) {
    switch (list) {
    case PickerList::System: return {39, 40, 41, 42, 2};
    case PickerList::OwnCompany: return {145, 146, 147, 148, 149, 151, 152, 153, 321, 320, 352};
    case PickerList::Header: return HeaderItems(repKind);
    case PickerList::EstimateDetail:
        return {24,  25,  26,  150, 323, 27,  28,  29,  30,  31,  76,  78, 143,
                293, 299, 302, 303, 304, 291, 306, 177, 301, 313, 325, 326};
    case PickerList::EstimateTotal: return {32, 33, 34, 141, 328, 329, 330};
    case PickerList::ColumnHeader:
        return {133, 134, 135, 181, 324, 136, 137, 138, 139, 140, 294, 308, 314, 315, 316, 317, 318, 331, 332};
    case PickerList::MaterialDetail:
        return {68, 25, 26, 150, 323, 27, 45, 28, 29, 46, 30, 47, 48, 49, 50, 51, 52, 177, 301, 325, 326};
    case PickerList::CostDetail:
        return {24,  67,  68,  25,  26,  150, 323, 27,  45,  69,  70,  28,  29,  46,  71,  72,  30,
                47,  48,  49,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,
                87,  88,  89,  339, 340, 341, 342, 90,  91,  51,  52,  92,  93,  94,  95,  96,  97,
                98,  99,  31,  313, 293, 291, 142, 143, 306, 277, 177, 301, 325, 326, 333};
    case PickerList::Cumulative: return CumulativeItems(repKind);
    case PickerList::ItemMasterHead: return {127, 128, 98, 132, 131};
    case PickerList::ItemMasterDetail:
        return {24, 67,  25,  68, 26, 150, 323, 27,  28,  29,  46,  129, 130,
                174, 175, 300, 76, 78, 176, 306, 293, 277, 177, 301, 305, 325};
    case PickerList::OrderHead:
        return {0,   1,   142, 143, 100, 319, 4,  5,  43, 66, 10,  353, 354, 14,  44,  15,  16,
                17,  18,  184, 185, 19,  20,  21, 22, 182, 183, 23, 334, 144, 335, 336, 169};
    case PickerList::OrderDetail:
        return {24, 67, 68, 25, 26, 150, 323, 27, 45, 28, 29, 46, 30, 47, 48, 49, 50, 51, 52, 92, 177, 301};
    case PickerList::OrderCumulative: return {103, 104, 105, 106, 107};
    case PickerList::ListSelection: return {154, 155, 156, 157, 165, 292, 295, 158};
    case PickerList::TakeOffDetail:
        return {24, 68, 25, 26, 150, 27, 45, 28, 276, 277, 278, 279, 280, 281, 282};
    }
    // A PickerList value outside the named cases gives an empty list.
    return {};
}

// For each kind, column 0 (all bands) holds, once each, the lists found in that kind's other
// columns.
std::vector<PickerList> PickerListsFor(int repKind, int band) {
    using enum PickerList;
    using Cell = std::initializer_list<PickerList>;
    // By report kind 1 to 7, then band: all, page header, detail, page
    // footer, column header.
    static const std::vector<PickerList> kTable[7][5] = {
        {Cell{System, OwnCompany, Header, EstimateDetail, EstimateTotal, ColumnHeader},
         Cell{System, OwnCompany, Header}, Cell{EstimateDetail},
         Cell{System, OwnCompany, Header, EstimateTotal}, Cell{ColumnHeader}},
        {Cell{System, OwnCompany, Header, MaterialDetail}, Cell{System, OwnCompany, Header},
         Cell{MaterialDetail}, Cell{System, OwnCompany, Header}, Cell{Header}},
        {Cell{System, OwnCompany, Header, CostDetail, Cumulative}, Cell{System, OwnCompany, Header},
         Cell{CostDetail}, Cell{System, OwnCompany, Cumulative}, Cell{}},
        {Cell{System, ItemMasterHead, ItemMasterDetail}, Cell{System, ItemMasterHead},
         Cell{ItemMasterDetail}, Cell{System}, Cell{}},
        {Cell{System, OwnCompany, OrderHead, OrderDetail, OrderCumulative}, Cell{System, OwnCompany, OrderHead},
         Cell{OrderDetail}, Cell{System, OwnCompany, OrderCumulative}, Cell{}},
        {Cell{System, ListSelection, Header, OwnCompany, Cumulative}, Cell{System, ListSelection},
         Cell{Header, OwnCompany}, Cell{System, ListSelection, Cumulative}, Cell{}},
        {Cell{System, OwnCompany, Header, TakeOffDetail}, Cell{System, OwnCompany, Header},
         Cell{TakeOffDetail}, Cell{System, OwnCompany, Header}, Cell{Header}},
    };
    // Kinds 1 to 7 and bands 0 to 4 index the table, and any pair outside them gives no lists.
    // Kind 3, band 3 (page footer) gives System, OwnCompany and Cumulative; kinds 3 to 6 offer
    // nothing for a column header.
    if (repKind < 1 || repKind > 7 || band < 0 || band > 4) return {};
    return kTable[repKind - 1][band];
}

std::vector<PickerRow> FillPrintItemList(int repKind, int band, const DesignerObjects& designer) {
    std::vector<PickerRow> rows;
    // Rows are numbered from 1 in list order and then code order. Each row takes its caption from
    // the list it came from, so a code in two lists gets two rows with two numbers and possibly
    // two captions.
    for (PickerList list : PickerListsFor(repKind, band))
        for (int code : PickerListCodes(list, repKind))
            rows.push_back({int(rows.size()) + 1, PrintItemCaption(code, list), code, false});
    // When there is no list or no code, one row with no code and no caption is returned, numbered
    // 1.
    if (rows.empty()) rows.push_back({1, QString(), std::nullopt, false});
    // Marking comes only after all rows are built, since it looks rows up by code across every
    // list.
    MarkUsedPrintItems(rows, designer);
    return rows;
}

void MarkUsedPrintItems(std::vector<PickerRow>& rows, const DesignerObjects& designer) {
    // A row is used when the designer holds a component named "KPrt", then the current page
    // number, then the code: page 1 with code 29 looks for "KPrt129".
    const QString digit = QString::number(designer.CurPage());
    const QString prefix = QStringLiteral("KPrt") + digit;
    QHash<int, PickerRow*> firstRow;
    for (PickerRow& row : rows) {
        if (!row.code) continue;
        if (designer.HasComponent(prefix + QString::number(*row.code))) row.used = true;
        // Grids mark only the first row of each code, so a code in two lists can have both rows
        // marked by a component but only the first by a grid column.
        if (!firstRow.contains(*row.code)) firstRow.insert(*row.code, &row);
    }
    // A grid's name has the layout digit as its fifth character ("MPrt1...").
    for (const BandGrid& grid : designer.BandGrids()) {
        // Take-off grids mark nothing, and neither do grids whose fifth character is not the page
        // digit: "MPrt1..." has "1" there.
        if (grid.takeOff || grid.name.mid(4, 1) != digit) continue;
        for (int code : grid.columnCodes)
            if (PickerRow* row = code == -1 ? nullptr : firstRow.value(code)) row->used = true;
    }
}

}  // namespace nm::printitems
