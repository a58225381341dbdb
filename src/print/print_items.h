// Filling the print items of a read layout with the open estimate's values.
//
// Print items are the labels "KPr" + band + layout + three-digit item
// number; an item absent from the layout is skipped. Numbers are written
// without separators or yen sign (the label adds them when drawn) and with
// the amount pattern "#0", or "#" when zero amounts stay blank.
#pragma once

#include "app/amounts/estimate_tax.h"
#include "common/amount_text.h"
#include "layoutfile/item_defaults.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>

#include <cstdint>
#include <functional>
#include <optional>

namespace nm {

class TLayoutForm;

// Writes a fixed-point value into item `item` of band-layout key `key`
// (band x 10 + layout), and, with decimal alignment (`align` 1) of a
// right-aligned item, into its "B" (fraction) or "C" (whole number)
// companion. `trim` 1 drops zero decimals; `zeroBlank` 1 writes nothing for 0.
void SetNumPrintItem(TLayoutForm& form, int key, int item, int64_t value, int align, int decimals,
                     int trim, int zeroBlank);

// A detail line as the documents read it: a field's value by name.
using LineField = std::function<QVariant(const char* field)>;

// A field of a line as a fixed-point value (x 10000): texts through
// ParseAmountText, numbers rounded to four decimals.
int64_t FixedValue(const QVariant& value);

// Quantity items of a detail line: 27 fMSu, 45 fGSu, 69 fMSu - fGSu; with
// `zeroBlank` 1 a zero writes nothing; decimals `suSyo`.
void SetSuPrintItems(TLayoutForm& form, const LineField& line, int key, int item, int align,
                     int trim, int zeroBlank, int suSyo);

// Price items of a detail line (29 unit price, fSouTan with tax mode 3; 46
// cost; 51, 52 master price and cost; 71, 94, 95 differences; 325 list
// price), decimals `tanSyo`. With `zeroBlank` (rTan0) 1 a zero writes
// nothing. `oneRule` (rSu1) leaves the price of a line of quantity 1 empty
// (2: only with the unit "式"); the plain estimate (`plainEstimate`) looks
// at fMSu only, other documents at fGSu too.
void SetTanKinPrintItems(TLayoutForm& form, const LineField& line, int key, int item, int align,
                         int zSyori, int trim, int oneRule, int zeroBlank, int tanSyo,
                         bool plainEstimate);

// The estimate header as the filling reads it: a field's value by name
// (`TblKen` in the program, a map in tests).
using HeaderField = std::function<QVariant(const char* field)>;

struct FillOptions {
    int repKind = 1;
    int zeroBlank = 0;  // rKin0
    bool printDate = true;
    QDate today = QDate::currentDate();
    // The own company row (M10SYA.db) whose fCD is the header's fSyaCD;
    // unset when there is none.
    HeaderField company;
    // fMemo of the estimate's memo pages 0 and 1 (M9memo.db); unset when
    // the page has no row.
    std::optional<QString> memo1, memo2;
    // The material summary (report kinds 2 and 5): the amount and cost texts
    // of the summary's grand-total row (items 14 and 44) and the names of the
    // construction items summarised (item 169, SummarisedItemsText).
    struct Summary {
        QString amount, cost, items;
    };
    std::optional<Summary> summary;
    // The names of the expense categories other 1 to other 4 (fBunMei1-4 of
    // the settings row), items 101, 102, 337, 338.
    std::array<QString, 4> expenseNames;
    // The main window's memo titles ("Memo1Str", "Memo2Str").
    QString memoTitle1 = QStringLiteral("メモ1"), memoTitle2 = QStringLiteral("メモ2");
};

// The era of a day and the year within it, from the system's era list;
// false for a day before every era.
bool EraOf(const QDate& day, QString* name, int* year);

// Item 169: for each construction item of the summary's selection, the
// name of the line that calls it (`callingLineName`, empty when none), joined
// by " , "; "全工事" for an empty selection (all items).
QString SummarisedItemsText(const QStringList& selection,
                            const std::function<QString(const QString& item)>& callingLineName);

// Fills the estimate-level items of band `band` in layouts 1 to 7: title,
// today's date, estimate number and dates, customer and person, amounts and
// tax, construction texts, conditions, expense totals.
void FillPrintItems(TLayoutForm& form, const HeaderField& header, const FillOptions& options,
                    int band);

}  // namespace nm
