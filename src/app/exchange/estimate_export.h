// The estimate export: the walk over the open estimate's construction items
// and lines through the data module's tables, and the bytes of the tab text,
// CSV and HTML files. Widget-free; the dialog passes what the estimate
// window shows.
#pragma once

#include "app/exchange/chosen_fields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace nm::xlsx {
class Sheet;
class Workbook;
}

namespace nm {

class TFrmDbm;

// The text the estimate window shows for header fields that hold a code.
struct ShownHeaderTexts {
    QString era, year, month, day;  // the submission date boxes
    QString hasu;                   // rounding mode name (fHasu)
    QString jyuKu;                  // order kind name (fJyuKu)
    QString zSyori;                 // tax handling name (fZSyori)
    QString zHasu;                  // tax rounding name (fZHasu)
    QString syaMei;                 // own company name (fSyaCD)
    QString tanKu;                  // unit price kind name (fTanKu)
};

// The submission date as the window shows it: era name, year "年", month
// "月", day "日".
QString shownDateText(const ShownHeaderTexts& shown);

// Excel writes a workbook; its text form (the mail body) is comma text
// without quoting.
enum class ExportKind { Tab = 0, Csv = 1, Html = 2, Excel = 3 };

struct ExportRequest {
    QString misNo;
    ExportKind kind = ExportKind::Tab;
    bool cover = true;
    ChosenFields header;
    ChosenFields detail;
    ShownHeaderTexts shown;
};

// The estimate as the writers need it, read in walk order.
struct ExportLine {
    int gyoKu = 0;
    bool callsItem = false;  // fHinCD below 1000
    QStringList values;      // one per chosen detail field, as stored
};

struct ExportItem {
    int kouNo = 0;
    QString heading;  // the calling line's fMei; empty when nothing calls the item
    bool called = false;
    std::vector<ExportLine> lines;
};

struct ExportHeaderValue {
    QString label;
    QString field;
    QString value;      // text and CSV
    QString htmlValue;  // amounts with thousands separators
    QString excelValue;         // the workbook's: amounts and fRoumu1 as ",#"
    bool excelAmount = false;   // excelValue is such an amount
};

struct ExportData {
    QString title;                    // fKMei
    bool coverBlock = false;          // header values are written
    std::vector<ExportHeaderValue> header;
    std::vector<FieldRow> detailFields;  // the chosen detail fields that have a name
    std::vector<int> detailWidths;       // per detail field: the table's width in characters
    std::vector<bool> detailNumeric;     // per detail field: the table stores a number
    std::vector<ExportItem> items;
};

// The tax-exclusive amount, the tax and the tax-inclusive amount of the
// header: with fZSyori 1 the tax is fKin × fZRitsu / 100 rounded by fZHasu,
// else the stored fZei is the tax inside fKin.
struct HeaderAmounts {
    double net = 0, tax = 0, gross = 0;
};
HeaderAmounts headerAmounts(int zSyori, int zHasu, int zRitsu, double kin, double zei);

// Walks the estimate: the items in the order fJyun of the settings row
// chooses ("0" print order, recomputed first; else by parent item), only
// those with fFLG 1, each with its lines in line order. Chosen fields are
// checked against the tables before anything is read; a field a table does
// not hold raises Error. The data module's header, item and line tables are
// closed at the end and the order destination table put back, also after
// an error.
ExportData readEstimateExport(TFrmDbm& dbm, const ExportRequest& request);

// The steps of the text writer that the main window's status bar shows, in
// their order: the tables opened and read, the cover block, the lines.
enum class ExportStep { Open, Cover, Lines };
QString exportStepText(ExportStep step);
// Told as each step begins, with the bytes built before it.
using ExportStepBegins = std::function<void(ExportStep step, const QByteArray& built)>;

// The text file's bytes: CP932, CR LF, no byte-order mark; Cover is told
// before the cover block is built, Lines before the lines.
QByteArray textExportBytes(const ExportData& data, ExportKind kind, const ExportStepBegins& stepBegins = {});
// The same of the estimate in the tables, Open told before they are read.
QByteArray textExportBytes(TFrmDbm& dbm, const ExportRequest& request, const ExportStepBegins& stepBegins);
QByteArray htmlExportBytes(const ExportData& data);

// The number format of a detail value (",#.##" quantities, ",#.#" unit
// prices, ",#" amounts), empty for a field written as it is stored.
QString GetValueFormat(const QString& field);

// The workbook of kind 3: with `coverSheet` a sheet "件名" holding the cover
// fields (label in A, value in B) first, then a sheet "明細1", "明細2", ...
// per item with a heading row and a row per line (tax, subtotal and remark
// lines left out); without it the first item is on the first sheet.
// Numbers go in as numbers showing the text they are formatted to, texts
// stay texts.
void fillExportWorkbook(xlsx::Workbook& book, const ExportData& data, bool coverSheet);

// The cover block of an export workbook from row 1: the label in A (15
// wide), the value in B (30 wide), an amount as a number.
void writeCoverBlock(xlsx::Sheet& sheet, const std::vector<ExportHeaderValue>& values);

// The text to insert in an HTML page: &, <, > and " as entities.
QString htmlEscaped(const QString& text);

// The first line of an export's HTML page, with its title escaped, and the
// tag of its tables (border 1, full width).
QString htmlPageHead(const QString& title);
QString htmlTableTag();

}  // namespace nm
