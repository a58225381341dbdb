// The material-summary export: every row of the material summary grid
// (item or kind rows, subtotals and the grand total) with chosen cover
// items of the estimate header, as tab text, CSV or an HTML page, or as the
// body of a mail. Line items are keyed by print item codes, cover items by
// header field names. Widget-free; the dialog passes what the estimate
// window shows.
#pragma once

#include "app/exchange/estimate_export.h"
#include "app/exchange/export_settings.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace nm::xlsx {
class Workbook;
}

namespace nm {

class SummaryGrid;

// The 19 line items (caption, code) and the 34 cover items (caption, field).
const std::vector<FieldRow>& summaryLineCatalogue();
const std::vector<FieldRow>& summaryCoverCatalogue();

// The grid column of a line item's code; a code the catalogue does not list
// is the column number itself (-1 when it is no number).
int summaryColumnOf(const QString& code);

// The tax-exclusive amount of the cover item 税抜金額 (fixed-point): fKin
// when fZSyori is 1, else fKin less fZei.
int64_t summaryNetAmount(int zSyori, int64_t kin, int64_t zei);

struct SummaryExportData {
    QString title;                         // fKMei
    std::vector<ExportHeaderValue> cover;  // the chosen cover items, when the cover is written
};

// Reads the estimate header through a cursor of its own; none when the
// estimate has no header row. The cover is read only when it is written
// (the cover box ticked and an item chosen). Coded fields give the texts in
// `shown`; 税抜金額 is a plain number in text and CSV, grouped by thousands
// in HTML, as is 定価金額 in HTML; a field the header lacks is empty.
std::optional<SummaryExportData> readSummaryExport(TFrmDbm& dbm, const QString& misNo,
                                                   const ExportSettings& choice, const ShownHeaderTexts& shown);

// How the text writer separates and quotes: tab text, CSV, or (the mail
// body of the HTML and Excel kinds) comma-separated text without quoting.
enum class SummaryTextForm { Tab, Csv, PlainComma };

// The mail body's form for an output kind (0 tab, 1 CSV, 2 HTML, 3 Excel).
SummaryTextForm summaryMailForm(int kind);

// The cover values one a line, then one line per grid row. Number columns
// that are not empty go out as plain numbers; in CSV every text is quoted
// by the CSV rule.
QStringList summaryTextLines(const SummaryExportData& data, const SummaryGrid& grid, const ExportSettings& choice,
                             SummaryTextForm form);

// What the HTML page takes from the window: the construction item on show
// (LKouNo, LKouName) and the pixel widths of the grid's columns.
struct SummaryPageTexts {
    QString kouNo;
    QString kouName;
    std::vector<int> columnWidths;
};

// The HTML page: the cover table, the construction item line, then one
// table row per grid row (an empty cell as one blank); every text escaped.
QStringList summaryHtmlLines(const SummaryExportData& data, const SummaryGrid& grid, const ExportSettings& choice,
                             const SummaryPageTexts& page);

// The workbook: with the cover box ticked a sheet "件名" (the chosen cover
// items, label in A and value in B; 税抜金額, 定価金額 and 労務単価 as
// numbers grouped by thousands, zero empty) and the sheet "材料集計", else
// the sheet "明細1" alone; a heading row of the chosen line items, each
// column as wide as the grid's column in pixels div 8 + 1, then every grid
// row as shown.
void fillSummaryWorkbook(xlsx::Workbook& book, const SummaryExportData& data, const SummaryGrid& grid,
                         const ExportSettings& choice, const std::vector<int>& columnWidths);

}  // namespace nm
