// The purchase-order export; see order_export.h.
#include "app/exchange/summary/order_export.h"

#include "app/data_module.h"
#include "app/summary/summary_grid.h"
#include "common/amount_text.h"
#include "common/comma_text.h"
#include "platform/errors.h"

namespace nm {

namespace {

// Where a line item's value comes from.
enum : int { kOrderRunningNumber = -1, kOrderKindName = -2, kOrderNoColumn = -3 };

// One entry of the line-item catalogue: the caption offered, the code stored in the settings,
// where the value comes from, and how CSV and HTML write it.
struct OrderLineItem {
    const char* caption;
    int code;
    int column;  // a grid column, or kOrderRunningNumber / kOrderKindName
    bool number;  // written as a plain number in CSV
    // The HTML cell width, used for both the heading and each data cell.
    int width;
    // Right-aligned in the HTML cells when set, left otherwise.
    bool right;
};

// The order here is the order orderLineCatalogue offers; `code` is what a chosen detail row's
// field holds. 利益率 and 工数 are not flagged as numbers, so CSV writes them through CsvValue as
// shown.
const OrderLineItem kOrderLineItems[] = {
    {"行番号", 24, kOrderRunningNumber, false, 30, true},
    {"品種ｺｰﾄﾞ", 67, summary_col::kKind, false, 30, true},
    {"品種名", 128, kOrderKindName, false, 80, false},
    {"品ｺｰﾄﾞ", 68, summary_col::kCode, false, 50, true},
    {"品番", 25, summary_col::kPartNo, false, 120, false},
    {"品名", 26, summary_col::kName, false, 300, false},
    {"見積数量", 27, summary_col::kEstQty, true, 60, true},
    {"原価数量", 45, summary_col::kCostQty, true, 60, true},
    {"単位", 28, summary_col::kUnit, false, 30, false},
    {"単価", 29, summary_col::kPrice, true, 80, true},
    {"原価", 46, summary_col::kCost, true, 80, true},
    {"金額", 30, summary_col::kAmount, true, 80, true},
    {"原価金額", 47, summary_col::kCostAmount, true, 80, true},
    {"粗利益", 48, summary_col::kProfit, true, 80, true},
    {"利益率", 49, summary_col::kMargin, false, 80, true},
    {"工数", 50, summary_col::kManHours, false, 80, true},
    {"ﾏｽﾀ単価", 51, summary_col::kMasterPrice, true, 80, true},
    {"ﾏｽﾀ原価", 52, summary_col::kMasterCost, true, 80, true},
    {"外部ｺｰﾄﾞ1", 177, summary_col::kExtCode1, false, 120, false},
    {"外部ｺｰﾄﾞ2", 301, summary_col::kExtCode2, false, 120, false},
};

// A code that the catalogue does not list: an empty value.
const OrderLineItem kOrderUnknownItem = {"", 0, kOrderNoColumn, false, 80, false};

enum class OrderCoverSource { Company, Header, Date, GridTotal };

// One cover item: `source` says whether `field` names a column of the company row, a column of the
// estimate row, or a grid column given as text.
struct OrderCoverItem {
    const char* caption;
    int code;
    OrderCoverSource source;
    const char* field;  // of the company or header row; the grid column as text for GridTotal
};

// The GridTotal items read the grid's last row: 見積金額 column 6 and 見積原価 column 8; their codes 14
// and 44 are the ones isOrderGridTotal tests.
const OrderCoverItem kOrderCoverItems[] = {
    {"自社名１", 145, OrderCoverSource::Company, "fMei1"},
    {"自社名２", 146, OrderCoverSource::Company, "fMei2"},
    {"自社名３", 147, OrderCoverSource::Company, "fMei3"},
    {"自社住所１", 148, OrderCoverSource::Company, "fAdd1"},
    {"自社住所２", 149, OrderCoverSource::Company, "fAdd2"},
    {"自社郵便番号", 151, OrderCoverSource::Company, "fYubin"},
    {"自社電話１", 152, OrderCoverSource::Company, "fTel1"},
    {"自社電話２", 153, OrderCoverSource::Company, "fTel2"},
    {"自社ﾒｰﾙｱﾄﾞﾚｽ", 320, OrderCoverSource::Company, "fMail"},
    {"自社URL", 321, OrderCoverSource::Company, "fURL"},
    {"印刷表題", 0, OrderCoverSource::Header, "fHyodai"},
    {"見積No.", 1, OrderCoverSource::Header, "fMisNo2"},
    {"提出先ｸﾞﾙｰﾌﾟNo.", 322, OrderCoverSource::Header, "fGrpCD"},
    {"提出先ｸﾞﾙｰﾌﾟ名", 319, OrderCoverSource::Header, "fGrpMei"},
    {"提出先No.", 100, OrderCoverSource::Header, "fTeiCD"},
    {"提出日付", 3, OrderCoverSource::Date, ""},
    {"提出先上", 4, OrderCoverSource::Header, "fTei1"},
    {"提出先下", 5, OrderCoverSource::Header, "fTei2"},
    {"敬称", 6, OrderCoverSource::Header, "fKeisyo"},
    {"単価率", 43, OrderCoverSource::Header, "fTRitsu"},
    {"担当者No.", 66, OrderCoverSource::Header, "fTanCD"},
    {"担当者", 10, OrderCoverSource::Header, "fTMei"},
    {"見積金額", 14, OrderCoverSource::GridTotal, "6"},
    {"見積原価", 44, OrderCoverSource::GridTotal, "8"},
    {"工事名", 15, OrderCoverSource::Header, "fKMei"},
    {"工事場所", 16, OrderCoverSource::Header, "fKBasyo"},
    {"有効期限", 17, OrderCoverSource::Header, "fKigen"},
    {"備考", 18, OrderCoverSource::Header, "fBikou"},
    {"条件名1", 19, OrderCoverSource::Header, "fJyo1"},
    {"条件名2", 20, OrderCoverSource::Header, "fJyo2"},
    {"条件名3", 21, OrderCoverSource::Header, "fJyo3"},
    {"条件名4", 22, OrderCoverSource::Header, "fJyo4"},
    {"条件名5", 182, OrderCoverSource::Header, "fJyo5"},
    {"条件名6", 183, OrderCoverSource::Header, "fJyo6"},
    {"メモ", 23, OrderCoverSource::Header, "fMemo"},
};

// A chosen row's code; -1 when the text is no number.
int orderCodeOf(const QString& text) {
    bool ok = false;
    // Blanks around the number are ignored: " 27 " gives 27, "abc" gives -1.
    const int code = text.trimmed().toInt(&ok);
    return ok ? code : -1;
}

// A linear search returning the first item with the code; an unknown code gives kOrderUnknownItem,
// so it yields an empty value, width 80 and left alignment.
const OrderLineItem& orderLineItem(const QString& codeText) {
    const int code = orderCodeOf(codeText);
    for (const OrderLineItem& item : kOrderLineItems)
        if (item.code == code) return item;
    return kOrderUnknownItem;
}

bool isOrderGridTotal(const QString& codeText) {
    const int code = orderCodeOf(codeText);
    // The cover codes whose value is a grid total; CSV rewrites these as plain amounts.
    return code == 14 || code == 44;
}

// The chosen line items that have a code.
std::vector<const OrderLineItem*> chosenOrderItems(const ExportSettings& choice) {
    // Rows with an empty field are skipped and order follows the detail rows; the pointers refer
    // to static tables, so they outlive the call.
    std::vector<const OrderLineItem*> items;
    for (const FieldRow& r : choice.detail.rows())
        if (!r.field.isEmpty()) items.push_back(&orderLineItem(r.field));
    return items;
}

QString orderFieldText(db::Table& table, bool onRow, const char* field) {
    // Empty when the table is not on a row (for example, no company was found) or has no such
    // field.
    if (!onRow) return {};
    db::Field* f = table.FindField(field);
    return f ? f->AsString() : QString();
}

// A line item's value as the grid shows it.
QString orderLineValue(const OrderLineItem& item, const OrderExportData& data, const SummaryGrid& grid, int row,
                  int number) {
    switch (item.column) {
    // `number` counts written rows, not grid rows.
    case kOrderRunningNumber: return QString::number(number);
    case kOrderNoColumn: return {};
    case kOrderKindName: {
        // An empty or non-numeric kind (a kind summary) has no name.
        const int kind = orderCodeOf(grid.Cell(summary_col::kKind, row));
        // A kind that is no number (-1) is kept from matching any key in kindNames.
        const auto it = kind < 0 ? data.kindNames.end() : data.kindNames.find(kind);
        return it == data.kindNames.end() ? QString() : it->second;
    }
    // Every other column is the grid's text as shown.
    default: return grid.Cell(item.column, row);
    }
}

}  // namespace

const std::vector<FieldRow>& orderLineCatalogue() {
    // Built once from kOrderLineItems, with the caption and the code as text.
    static const std::vector<FieldRow> rows = [] {
        std::vector<FieldRow> out;
        for (const OrderLineItem& item : kOrderLineItems)
            out.push_back({QString::fromUtf8(item.caption), QString::number(item.code)});
        return out;
    }();
    return rows;
}

const std::vector<FieldRow>& orderCoverCatalogue() {
    // Built once from kOrderCoverItems, in the same caption-and-code form.
    static const std::vector<FieldRow> rows = [] {
        std::vector<FieldRow> out;
        for (const OrderCoverItem& item : kOrderCoverItems)
            out.push_back({QString::fromUtf8(item.caption), QString::number(item.code)});
        return out;
    }();
    return rows;
}

// Finds the estimate by `misNo` and raises when it is absent; kind names are always loaded, but
// cover values only when a cover is chosen and has header rows.
OrderExportData readOrderExport(TFrmDbm& dbm, const QString& misNo, const ExportSettings& choice,
                                const ShownHeaderTexts& shown, const SummaryGrid& grid) {
    OrderExportData data;
    db::Table ken(dbm.DbIni, dbm.TblKen.TableName());
    ken.Open();
    if (!ken.FindKey({misNo})) throw Error(QStringLiteral("見積データが見つかりません。"));
    data.title = ken.FieldByName("fKMei").AsString();

    db::Table kinds(dbm.DbTbl, dbm.TblHsy.TableName());
    kinds.Open();
    db::Field& kindCode = kinds.FieldByName("fCD");
    db::Field& kindName = kinds.FieldByName("fMei");
    // Every kind row is stored by fCD; a later duplicate code overwrites the earlier name.
    for (kinds.First(); !kinds.Eof(); kinds.Next()) data.kindNames[kindCode.AsInteger()] = kindName.AsString();

    if (!choice.cover || choice.header.isEmpty()) return data;
    db::Table sya(dbm.DbTbl, dbm.TblSya.TableName());
    sya.Open();
    // The company is found by the estimate's fSyaCD as an integer; text that is no number, or a
    // code with no row, leaves `onCompany` false, and every company item comes out "".
    const QString syaCD = ken.FieldByName("fSyaCD").AsString().trimmed();
    bool ok = false;
    const int syaCode = syaCD.toInt(&ok);
    const bool onCompany = ok && sya.FindKey({syaCode});
    // The totals for the GridTotal items are read from the grid's last row.
    const int lastRow = grid.RowCount() - 1;
    for (const FieldRow& r : choice.header.rows()) {
        if (r.field.isEmpty()) continue;
        const int code = orderCodeOf(r.field);
        QString value;
        // The first catalogue item with the code decides the value; a code with no item still adds
        // a cover row, with "", so the cover keeps the chosen order.
        for (const OrderCoverItem& item : kOrderCoverItems) {
            if (item.code != code) continue;
            switch (item.source) {
            case OrderCoverSource::Company: value = orderFieldText(sya, onCompany, item.field); break;
            case OrderCoverSource::Header: value = orderFieldText(ken, true, item.field); break;
            case OrderCoverSource::Date: value = shownDateText(shown); break;
            case OrderCoverSource::GridTotal: value = grid.Cell(QString::fromLatin1(item.field).toInt(), lastRow); break;
            }
            break;
        }
        // The same text fills all three value slots, including htmlValue, which orderHtmlLines
        // writes.
        data.cover.push_back({r.label, r.field, value, value, value});
    }
    return data;
}

// A row is written only when it has an item code and at least one of estimate quantity, price and
// amount; a coded row with all three empty is left out.
bool orderRowWritten(const SummaryGrid& grid, int row) {
    using namespace summary_col;
    if (grid.Cell(kCode, row).isEmpty()) return false;
    return !(grid.Cell(kEstQty, row).isEmpty() && grid.Cell(kPrice, row).isEmpty() &&
             grid.Cell(kAmount, row).isEmpty());
}

// Cover values come first, one per line, then one line per written grid row; grid row 0 is never
// written.
QStringList orderTextLines(const OrderExportData& data, const SummaryGrid& grid, const ExportSettings& choice,
                           bool csv) {
    QStringList lines;
    for (const ExportHeaderValue& h : data.cover)
        lines << (!csv ? h.value : isOrderGridTotal(h.field) ? PlainAmountText(ParseAmountText(h.value)) : CsvValue(h.value));
    const std::vector<const OrderLineItem*> items = chosenOrderItems(choice);
    const QChar separator = csv ? QLatin1Char(',') : QLatin1Char('\t');
    // Running numbers count written rows, so skipped rows leave no gaps: if only grid rows 1 and 3
    // are written, they get 1 and 2.
    int number = 1;
    for (int row = 1; row < grid.RowCount(); ++row) {
        if (!orderRowWritten(grid, row)) continue;
        QString line;
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0) line += separator;
            const QString value = orderLineValue(*items[i], data, grid, row, number);
            // Tab-separated text keeps values as shown; CSV rewrites number-flagged items as plain
            // amounts.
            line += !csv ? value : items[i]->number ? PlainAmountText(ParseAmountText(value)) : CsvValue(value);
        }
        lines << line;
        ++number;
    }
    return lines;
}

// Builds two tables: the cover as label-and-value rows, then the line items under a heading row.
QStringList orderHtmlLines(const OrderExportData& data, const SummaryGrid& grid, const ExportSettings& choice) {
    QStringList lines;
    lines << htmlPageHead(data.title) << htmlTableTag();
    for (const ExportHeaderValue& h : data.cover)
        lines << QStringLiteral("<tr><th>") + htmlEscaped(h.label) + QStringLiteral("</th><td>") +
                     htmlEscaped(h.htmlValue) + QStringLiteral("</td></tr>");
    lines << QStringLiteral("</table><br>") << htmlTableTag();

    const std::vector<const OrderLineItem*> items = chosenOrderItems(choice);
    QString heading = QStringLiteral("<tr>");
    // The heading skips empty fields exactly as chosenOrderItems does, so the th and td counts
    // match.
    for (const FieldRow& r : choice.detail.rows())
        if (!r.field.isEmpty())
            heading += QStringLiteral("<th width=%1>").arg(orderLineItem(r.field).width) + htmlEscaped(r.label) +
                       QStringLiteral("</th>");
    lines << heading + QStringLiteral("</tr>");

    int number = 1;
    for (int row = 1; row < grid.RowCount(); ++row) {
        if (!orderRowWritten(grid, row)) continue;
        QString line = QStringLiteral("<tr>");
        for (const OrderLineItem* item : items)
            line += QStringLiteral("<td ALIGN=%1 width=%2>")
                        .arg(item->right ? QLatin1String("right") : QLatin1String("left"))
                        .arg(item->width) +
                    htmlEscaped(orderLineValue(*item, data, grid, row, number)) + QStringLiteral("</td>");
        lines << line + QStringLiteral("</tr>");
        ++number;
    }
    // Closes the line-item table and the page opened by htmlPageHead.
    lines << QStringLiteral("</table></body></html>");
    return lines;
}

}  // namespace nm
