// The print-heading record and the heading row; see print_heading.h.
#include "app/excel/print_heading.h"

#include "app/calc/calc_support.h"
#include "platform/db/table.h"
#include "platform/workbook/workbook.h"

namespace nm {

int DefaultPrhCode(const PrhChoice& item) {
    // Without lines, only item 0 with yusen set takes 98; every other item takes 99.
    if (!item.hasLines) return item.kouNo == 0 && item.yusen ? 98 : 99;
    // With lines, the first line's code decides: a call code gives 98, anything else gives 99.
    return IsCallCode(item.firstLineCode) ? 98 : 99;
}

bool SelectPrhRecord(db::Table& prh, const PrhChoice& item) {
    // The bookmark lets a failed search restore the record that was current, and it is restored
    // only while it is still valid. A pNo of 0 skips the item's own code and goes straight to the
    // default.
    const db::Bookmark before = prh.GetBookmark();
    if (item.pNo != 0 && prh.FindKey({item.pNo})) return true;
    if (prh.FindKey({DefaultPrhCode(item)})) return true;
    if (prh.BookmarkValid(before)) prh.GotoBookmark(before);
    return false;
}

HeadingCaptions CaptionsOf(db::Table& prh) {
    // An empty table gives all-empty captions rather than reading fields.
    if (prh.IsEmpty()) return {};
    const auto text = [&](const char* name) { return prh.FieldByName(QLatin1String(name)).AsString(); };
    return {text("fHinM"), text("fSuM"), text("fTaniM"), text("fTanM"), text("fKinM"), text("fBiM")};
}

void WriteMeisaiTitle(xlsx::Sheet& sheet, int row, int paperIndex, const HeadingCaptions& captions,
                      bool speed, bool keisen) {
    using xlsx::Range;
    // The last column of the layout and the shift of its number columns.
    const int last = paperIndex <= 1 ? 10 : paperIndex == 6 ? 11 : paperIndex == 3 || paperIndex == 4 ? 8 : 9;
    const int shift = paperIndex == 6 ? 2 : 0;
    const Range whole{row, 2, row, last};
    sheet.SetText(Range::Cell(row, 2), captions.hinM);
    if (paperIndex == 0 || paperIndex == 7) sheet.SetText(Range::Cell(row, 4), QStringLiteral("仕 様"));
    // The whole row is centred first, so that with speed set only B is turned back to the left.
    sheet.SetHAlign(whole, xlsx::HAlign::Center);
    if (speed) sheet.SetHAlign(Range::Cell(row, 2), xlsx::HAlign::Left);
    sheet.SetText(Range::Cell(row, 5 + shift), captions.suM);
    sheet.SetText(Range::Cell(row, 6 + shift), captions.taniM);
    sheet.SetText(Range::Cell(row, 7 + shift), captions.tanM);
    // The amount column is H, or J for paper 6. Papers 3 and 4 get no remarks caption because
    // their rows end at the amount column.
    sheet.SetText(Range::Cell(row, paperIndex == 6 ? 10 : 8), captions.kinM);
    if (paperIndex != 3 && paperIndex != 4) sheet.SetText(Range::Cell(row, last), captions.biM);
    if (keisen) sheet.BorderAround(whole, xlsx::Line::Of(1, 2));
}

}  // namespace nm
