// The material-summary export; see summary_export.h.
#include "app/exchange/summary/summary_export.h"

#include "app/data_module.h"
#include "app/summary/summary_grid.h"
#include "common/amount_text.h"
#include "common/comma_text.h"
#include "common/format_float.h"
#include "common/rounding.h"
#include "platform/db/table_def.h"
#include "platform/workbook/workbook.h"

namespace nm {

namespace {

// Each line item's print item code and the grid column it reads. summaryColumnOf looks codes up
// here, and summaryLineCatalogue takes the caption and the code from it.
const struct {
    const char* caption;
    int code;
    int column;
} kSummaryLineItems[] = {
    {"品ｺｰﾄﾞ", 68, summary_col::kCode},         {"品名", 26, summary_col::kName},
    {"見積数量", 27, summary_col::kEstQty},      {"原価数量", 45, summary_col::kCostQty},
    {"単位", 28, summary_col::kUnit},            {"単価", 29, summary_col::kPrice},
    {"金額", 30, summary_col::kAmount},          {"原価", 46, summary_col::kCost},
    {"原価金額", 47, summary_col::kCostAmount},  {"粗利益", 48, summary_col::kProfit},
    {"利益率", 49, summary_col::kMargin},        {"工数", 50, summary_col::kManHours},
    {"ﾏｽﾀ単価", 51, summary_col::kMasterPrice},  {"ﾏｽﾀ原価", 52, summary_col::kMasterCost},
    {"品番", 25, summary_col::kPartNo},          {"外部ｺｰﾄﾞ1", 177, summary_col::kExtCode1},
    {"外部ｺｰﾄﾞ2", 301, summary_col::kExtCode2},  {"定価", 325, summary_col::kListPrice},
    {"定価金額", 326, summary_col::kListAmount},
};

// Each cover item is keyed by the estimate header field it shows. summaryCoverCatalogue stores
// that field name where the line catalogue stores a code, and readSummaryExport matches on it.
const struct {
    const char* caption;
    const char* field;
} kSummaryCoverItems[] = {
    {"見積No.", "fMisNo2"},   {"提出日付", "fNengo2"},   {"提出先ｸﾞﾙｰﾌﾟNo.", "fGrpCD"}, {"提出先ｸﾞﾙｰﾌﾟ名", "fGrpMei"},
    {"提出先No.", "fTeiCD"},  {"提出先上", "fTei1"},     {"提出先下", "fTei2"},         {"敬称", "fKeisyo"},
    {"単価率", "fTRitsu"},    {"端数", "fHasu"},         {"担当者No.", "fTanCD"},       {"担当者", "fTMei"},
    {"工事名", "fKMei"},      {"工事場所", "fKBasyo"},   {"有効期限", "fKigen"},        {"備考", "fBikou"},
    {"概要", "fGaiyo"},       {"支払条件", "fHarai"},    {"条件名1", "fJyo1"},          {"条件名2", "fJyo2"},
    {"条件名3", "fJyo3"},     {"条件名4", "fJyo4"},      {"条件名5", "fJyo5"},          {"条件名6", "fJyo6"},
    {"印刷表題", "fHyodai"},  {"受注区分", "fJyuKu"},    {"労務単価", "fRoumu1"},       {"消費税処理", "fZSyori"},
    {"消費税率", "fZRitsu"},  {"消費税端数", "fZHasu"},  {"メモ", "fMemo"},             {"自社名", "fSyaCD"},
    {"税抜金額", "fKin"},     {"定価金額", "fTeiKin"},
};

// The columns written as texts; every other column holds a number.
bool summaryTextColumn(int column) {
    using namespace summary_col;
    return column == kCode || column == kName || column == kUnit || column == kPartNo || column == kExtCode1 ||
           column == kExtCode2;
}

// In HTML, text columns are left-aligned except the code column, which is right-aligned like the
// number columns.
bool summaryLeftColumn(int column) { return column != summary_col::kCode && summaryTextColumn(column); }

// The grid columns of the chosen line items that have a code.
std::vector<int> chosenSummaryColumns(const ExportSettings& choice) {
    // The order follows the chosen detail rows, and rows without a field are skipped.
    // summaryHtmlLines depends on this order when it pairs each heading with its column. An
    // unlisted numeric code gives that number as the column, and a non-numeric one gives -1.
    std::vector<int> columns;
    for (const FieldRow& r : choice.detail.rows())
        if (!r.field.isEmpty()) columns.push_back(summaryColumnOf(r.field));
    return columns;
}

// The fixed-point value carries four decimal places, so 12345670000 becomes 1234567 before the
// format groups it by thousands.
QString groupedAmount(int64_t fixed) { return FormatFloat(QStringLiteral("#,##0"), double(fixed) / 10000.0); }

// A cover amount of the workbook: grouped digits, no decimals, nothing for zero.
QString coverAmount(int64_t fixed) { return FormatFloat(QStringLiteral(",#"), double(fixed) / 10000.0); }

// A field the header lacks counts as 0, so summaryNetAmount still gets a value when fKin or fZei
// is absent.
int64_t fixedOf(db::Field* field) { return field ? ToCurrency(field->AsFloat()) : 0; }

}  // namespace

// Built once on the first call and then shared; each code is stored as decimal text, for example
// 29 as "29".
const std::vector<FieldRow>& summaryLineCatalogue() {
    static const std::vector<FieldRow> rows = [] {
        std::vector<FieldRow> out;
        for (const auto& item : kSummaryLineItems)
            out.push_back({QString::fromUtf8(item.caption), QString::number(item.code)});
        return out;
    }();
    return rows;
}

const std::vector<FieldRow>& summaryCoverCatalogue() {
    static const std::vector<FieldRow> rows = [] {
        std::vector<FieldRow> out;
        for (const auto& item : kSummaryCoverItems)
            out.push_back({QString::fromUtf8(item.caption), QString::fromLatin1(item.field)});
        return out;
    }();
    return rows;
}

// The code is trimmed before parsing, so " 29" gives the 単価 column. "7" is not listed and gives
// column 7, while "" or "abc" gives -1.
int summaryColumnOf(const QString& code) {
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    if (!ok) return -1;
    for (const auto& item : kSummaryLineItems)
        if (item.code == n) return item.column;
    return n;
}

// With kin 11000 and zei 1000, zSyori 1 gives 11000, and any other zSyori gives 10000.
int64_t summaryNetAmount(int zSyori, int64_t kin, int64_t zei) { return zSyori == 1 ? kin : kin - zei; }

std::optional<SummaryExportData> readSummaryExport(TFrmDbm& dbm, const QString& misNo,
                                                   const ExportSettings& choice, const ShownHeaderTexts& shown) {
    // The header row is found by the estimate number. With no row there is no data at all, not
    // even a title.
    db::Table ken(dbm.DbIni, dbm.TblKen.TableName());
    ken.Open();
    if (!ken.FindKey({misNo})) return std::nullopt;
    SummaryExportData data;
    data.title = ken.FieldByName("fKMei").AsString();
    // The title is read before this return because the HTML page head needs it even when no cover
    // is written.
    if (!choice.cover || choice.header.isEmpty()) return data;

    // A blank or non-numeric fZSyori reads as 0, so the net amount is then fKin less fZei.
    const int zSyori = ken.FieldByName("fZSyori").AsString().trimmed().toInt();
    const int64_t net = summaryNetAmount(zSyori, fixedOf(ken.FindField("fKin")), fixedOf(ken.FindField("fZei")));
    for (const FieldRow& r : choice.header.rows()) {
        if (r.field.isEmpty()) continue;
        const QString& f = r.field;
        QString text, html, excel;
        // Coded fields take the text the estimate window shows instead of the stored code. The
        // submission date comes from shownDateText.
        if (db::SameFieldName(f, {"fNengo2"})) text = shownDateText(shown);
        else if (db::SameFieldName(f, {"fHasu"})) text = shown.hasu;
        else if (db::SameFieldName(f, {"fJyuKu"})) text = shown.jyuKu;
        else if (db::SameFieldName(f, {"fZSyori"})) text = shown.zSyori;
        else if (db::SameFieldName(f, {"fZHasu"})) text = shown.zHasu;
        else if (db::SameFieldName(f, {"fSyaCD"})) text = shown.syaMei;
        else if (db::SameFieldName(f, {"fKin"})) {
            // The same net amount is given three forms: a plain number for text and CSV, grouped
            // for HTML, and the workbook's cover form.
            text = PlainAmountText(net);
            html = groupedAmount(net);
            excel = coverAmount(net);
        } else if (db::Field* field = ken.FindField(f)) {
            text = field->AsString();
            // Only HTML and the workbook reformat 定価金額; text and CSV keep the stored string.
            if (db::SameFieldName(f, {"fTeiKin"})) {
                html = groupedAmount(fixedOf(field));
                excel = coverAmount(fixedOf(field));
            } else if (db::SameFieldName(f, {"fRoumu1"})) {
                // 労務単価 changes only in the workbook, where its stored text is parsed back to an
                // amount.
                excel = coverAmount(ParseAmountText(text));
            }
        }
        // Unset HTML and Excel forms fall back to the text. The last member is true only for the
        // three items given an Excel form: 税抜金額, 定価金額 and 労務単価.
        data.cover.push_back({r.label, f, text, html.isNull() ? text : html, excel.isNull() ? text : excel,
                              !excel.isNull()});
    }
    return data;
}

SummaryTextForm summaryMailForm(int kind) {
    // Kind 0 gives tab text and 1 gives CSV. Any other kind, including 2 (HTML) and 3 (Excel),
    // gives unquoted comma text.
    return kind == 0 ? SummaryTextForm::Tab : kind == 1 ? SummaryTextForm::Csv : SummaryTextForm::PlainComma;
}

QStringList summaryTextLines(const SummaryExportData& data, const SummaryGrid& grid, const ExportSettings& choice,
                             SummaryTextForm form) {
    // Only Csv quotes. PlainComma shares the comma separator but writes texts as they are.
    const bool csv = form == SummaryTextForm::Csv;
    QStringList lines;
    // Each cover value goes on its own line without its label.
    for (const ExportHeaderValue& h : data.cover) lines << (csv ? CsvValue(h.value) : h.value);
    const std::vector<int> columns = chosenSummaryColumns(choice);
    const QChar separator = form == SummaryTextForm::Tab ? QLatin1Char('\t') : QLatin1Char(',');
    // Row 0 is skipped. Every later row is written, subtotal and total rows included.
    for (int row = 1; row < grid.RowCount(); ++row) {
        QString line;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) line += separator;
            const QString cell = grid.Cell(columns[i], row);
            // Number cells are reparsed and written as plain numbers, while empty number cells
            // stay empty and leave only the separator.
            if (summaryTextColumn(columns[i]))
                line += csv ? CsvValue(cell) : cell;
            else if (!cell.isEmpty())
                line += PlainAmountText(ParseAmountText(cell));
        }
        lines << line;
    }
    return lines;
}

QStringList summaryHtmlLines(const SummaryExportData& data, const SummaryGrid& grid, const ExportSettings& choice,
                             const SummaryPageTexts& page) {
    QStringList lines;
    // The cover table comes first, and it is opened even when no cover items were chosen.
    lines << htmlPageHead(data.title) << htmlTableTag();
    for (const ExportHeaderValue& h : data.cover)
        lines << QStringLiteral("<tr><th>") + htmlEscaped(h.label) + QStringLiteral("</th><td>") +
                     htmlEscaped(h.htmlValue) + QStringLiteral("</td></tr>");
    lines << QStringLiteral("</table><br>");
    lines << htmlEscaped(page.kouNo + QLatin1Char(' ') + page.kouName) + QStringLiteral("<br>");
    lines << htmlTableTag();

    const std::vector<int> columns = chosenSummaryColumns(choice);
    // A column outside the widths list, including -1 for a non-numeric code, gets width 0.
    auto widthOf = [&](int column) {
        return column >= 0 && size_t(column) < page.columnWidths.size() ? page.columnWidths[size_t(column)] : 0;
    };
    QString heading = QStringLiteral("<tr>");
    // This index advances under the same filter that chosenSummaryColumns applies, so each heading
    // gets the width of its own column.
    size_t i = 0;
    for (const FieldRow& r : choice.detail.rows())
        if (!r.field.isEmpty())
            heading += QStringLiteral("<th width=%1>").arg(widthOf(columns[i++])) + htmlEscaped(r.label) +
                       QStringLiteral("</th>");
    lines << heading + QStringLiteral("</tr>");

    for (int row = 1; row < grid.RowCount(); ++row) {
        QString line = QStringLiteral("<tr>");
        for (int column : columns) {
            const QString cell = grid.Cell(column, row);
            // Empty cells are written as one blank.
            line += QStringLiteral("<td ALIGN=%1 width=%2>")
                        .arg(summaryLeftColumn(column) ? QLatin1String("left") : QLatin1String("right"))
                        .arg(widthOf(column)) +
                    (cell.isEmpty() ? QStringLiteral(" ") : htmlEscaped(cell)) + QStringLiteral("</td>");
        }
        lines << line + QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table><br>") << QStringLiteral("</body></html>");
    return lines;
}

void fillSummaryWorkbook(xlsx::Workbook& book, const SummaryExportData& data, const SummaryGrid& grid,
                         const ExportSettings& choice, const std::vector<int>& columnWidths) {
    using xlsx::Range;
    // The first sheet is the cover sheet when the cover box is ticked, and otherwise the only
    // sheet.
    xlsx::Sheet* sheet = &book.AddSheet();
    sheet->SetName(choice.cover ? QStringLiteral("件名") : QStringLiteral("明細1"));
    // With the box ticked but no cover items chosen, the sheet 件名 is still added, just left empty.
    if (choice.cover && !data.cover.empty()) {
        writeCoverBlock(*sheet, data.cover);
    }
    // The line items then move to a second sheet.
    if (choice.cover) {
        sheet = &book.AddSheet();
        sheet->SetName(QStringLiteral("材料集計"));
    }
    std::vector<int> columns;
    int col = 0;
    // Only items with a code take a sheet column, so the columns run from 1 without gaps. The
    // headings fill row 1, and grid row r lands on sheet row r+1.
    for (const FieldRow& r : choice.detail.rows()) {
        if (r.field.isEmpty()) continue;
        const int column = summaryColumnOf(r.field);
        columns.push_back(column);
        ++col;
        sheet->SetText(Range::Cell(1, col), r.label);
        const int pixels = column >= 0 && size_t(column) < columnWidths.size() ? columnWidths[size_t(column)] : 0;
        // For example, 100 pixels gives width 13, and an unknown column gives width 1.
        sheet->SetColumnWidth(col, QString::number(pixels / 8 + 1));
    }
    // Every grid row as the grid shows it: number texts become numbers.
    for (int row = 1; row < grid.RowCount(); ++row)
        for (size_t c = 0; c < columns.size(); ++c)
            sheet->SetNumberText(Range::Cell(row + 1, int(c) + 1), grid.Cell(columns[c], row));
}

}  // namespace nm
