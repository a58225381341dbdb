// Print items that the documents fill the same way: page numbers and the
// item name with its parts and grouping.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace nm {

class TFrmQr0;
class TNMLabelEx;
namespace db {
class Table;
}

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

// A row slot starts empty: every label on NMBand2 whose name begins with
// `labelPrefix` ("KPr2" the detail band, "KPr" the foot band as well)
// shows " ", and with `pictures` the item-293 pictures ("IPr2" + layout +
// "293") are emptied.
void ClearDetailItems(TFrmQr0& form, const QString& labelPrefix, bool pictures);

// Item 035 of bands 1 to 3 in layouts 1 to 7: the name of the line that
// calls the construction item being printed.
void SetCallerNameItems(TFrmQr0& form, const QString& name);

// The column captions of the head band (key `headKey`) and column head
// (`columnHeadKey`) from the current row of the detail print headings
// (M8PRH.db): 133-140, 294 and 308, and with `all` also those of the
// further columns (314-318, 181, 324, 331, 332).
void SetColumnCaptions(TFrmQr0& form, int headKey, int columnHeadKey, db::Table& prh, bool all);

// The line's date in item 299 (`format1`) and in 302 (`format2`), 303
// (month) and 304 (day) of band-layout key `key`; nothing for an invalid date.
void SetLineDateItems(TFrmQr0& form, int key, const QDate& date, const QString& format1,
                      const QString& format2);

// The texts of a detail line as they stand: 025 fHinban, 031 fBikou, 313
// fBikou2, 290 fKake1, 291 fKaMei0, 306 fURL, 177 fExpCD1, 301 fExpCD2.
void SetLineTextItems(TFrmQr0& form, int key, db::Table& line);

// The price and amount texts of a price-as-text line: companions 029C and 030C.
void SetPriceTextItems(TFrmQr0& form, int key, const QString& tanStr, const QString& kinStr);

// Item 293 of the detail band of layout `layoutDigit`: when the layout has
// both the picture "IPr2" + digit + "293" and the print item 293, the JPEG
// picture (not empty) is decoded into the picture object.
void SetLinePicture(TFrmQr0& form, int layoutDigit, const QByteArray& jpeg);

}  // namespace nm
