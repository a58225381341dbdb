// The purchase-order export: the material summary grid as it stands (only
// the lines of one order destination when one is chosen on the page), with
// chosen cover items of the estimate and the own company, as tab text, CSV
// or an HTML page. Items are keyed by print item codes; the chosen lists
// hold the code as decimal text in place of a field name. Widget-free; the
// dialog passes what the estimate window shows.
#pragma once

#include "app/exchange/estimate_export.h"
#include "app/exchange/export_settings.h"

#include <QStringList>
#include <map>
#include <vector>

namespace nm {

class SummaryGrid;

// The 20 line items and the 35 cover items, caption and code.
const std::vector<FieldRow>& orderLineCatalogue();
const std::vector<FieldRow>& orderCoverCatalogue();

// What the writers read of the tables.
struct OrderExportData {
    QString title;                     // fKMei
    std::vector<ExportHeaderValue> cover;  // the chosen cover items with a code, in order
    std::map<int, QString> kindNames;  // item kinds: fCD -> fMei
};

// Reads the estimate header (raises Error when the estimate has none), the
// own company row of its fSyaCD (empty values when there is none) and the
// item kind names, through cursors of its own. The cover values are read
// only when the cover is written (the cover box ticked and an item chosen);
// 見積金額 and 見積原価 come from the grid's last row, the submission date
// from `shown`, a code neither table lists gives an empty value.
OrderExportData readOrderExport(TFrmDbm& dbm, const QString& misNo, const ExportSettings& choice,
                                const ShownHeaderTexts& shown, const SummaryGrid& grid);

// The grid rows written: those with a code in column 0 and a quantity,
// unit price or amount (columns 2, 5, 6); subtotal and total rows have no
// code. The running number 行番号 counts the rows written.
bool orderRowWritten(const SummaryGrid& grid, int row);

// Tab text (`csv` false) or CSV: the cover values one a line, then one line
// per written row. In CSV the amounts are plain numbers (ParseAmountText)
// and every other value is quoted by the CSV rule.
QStringList orderTextLines(const OrderExportData& data, const SummaryGrid& grid, const ExportSettings& choice,
                           bool csv);
// The HTML page: a table of the cover items, then a table of the written
// rows with the catalogue's widths and alignments; every text escaped.
QStringList orderHtmlLines(const OrderExportData& data, const SummaryGrid& grid, const ExportSettings& choice);

}  // namespace nm
