// Print items that the documents fill the same way: page numbers and the
// item name with its parts and grouping.
#pragma once

#include <QString>

namespace nm {

class TFrmQr0;
class TNMLabelEx;

// The print item "KPr" + key + three-digit item, or null.
TNMLabelEx* PrintItem(const TFrmQr0& form, int key, int item);
// Sets the item's text when the layout has it.
void SetItemText(const TFrmQr0& form, int key, int item, const QString& text);

// Item 002 of bands 1 to 3 in layouts 1 to `lastLayout`, from page PgSta
// on: n = MisPageNumber + PgInt - PgSta as "n" (PgPat 0), "(n)" (1) or
// "-n-" (2); another pattern and earlier pages leave the item as it is.
void SetPageNumberItems(TFrmQr0& form, int lastLayout);

// The name items of the detail band of layout `layoutDigit`: 026 := the
// name with its layout alignment (kept by the layout reader in the
// label's "Tag"); with item 323 the name cut at its second single-byte "_"
// into 026 and 323; then with item 150 026's text cut at its first "_"
// into 026 and 150; with HinUBFlg every "_" left prints as a blank; with
// GrpMeiFlg a name equal to oldfMei shows rRepStr, left-aligned, and
// another name becomes oldfMei.
void SetNameItems(TFrmQr0& form, int layoutDigit, const QString& name);

}  // namespace nm
