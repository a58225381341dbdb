// The customer master export without widgets: the code range of "出力" and
// the tab text or CSV file of the customers with their group names.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nm::xlsx {
class Workbook;
}

namespace nm {

class TFrmDbm;

// The 13 column titles of the export's title row.
const QStringList& customerExportTitles();

// The code range: both texts empty 0 to 99999, else an empty text 0.
// Returns "提出先ｺｰﾄﾞ範囲設定の誤り" when the first is greater than the last,
// and a conversion message for a text that is no whole number.
QString customerExportRange(const QString& start, const QString& end, int& first, int& last);

enum class CustomerExportKind { Tab = 0, Csv = 1 };

// The customers whose code lies in [first, last], in code order, through
// cursors of their own (the data module's customer table stays where it
// stands), with the title row first when `titles` is set.
QByteArray CustomerTextExport(TFrmDbm& dbm, CustomerExportKind kind, bool titles, int first, int last);

// The same rows as a workbook of one sheet: codes, rates and rounding codes
// as numbers, names, addresses, telephone numbers and postal codes as texts.
void CustomerWorkbook(xlsx::Workbook& book, TFrmDbm& dbm, bool titles, int first, int last);

}  // namespace nm
