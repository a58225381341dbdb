// The customer master export; see customer_export.h.
#include "app/exchange/customer_export.h"

#include "app/data_module.h"
#include "common/comma_text.h"
#include "platform/cp932.h"
#include "platform/workbook/workbook.h"
#include "platform/db/table.h"

#include <QHash>

namespace nm {

const QStringList& customerExportTitles() {
    // Three columns share the code caption: the customer code, the rounding code and fCD2, the
    // code looked up among the groups.
    static const QStringList titles = {
        QStringLiteral("ｺｰﾄﾞ"),   QStringLiteral("提出先上段"), QStringLiteral("提出先下段"), QStringLiteral("住所１"),
        QStringLiteral("住所２"), QStringLiteral("電話１"),     QStringLiteral("電話２"),     QStringLiteral("郵便番号"),
        QStringLiteral("単価率"), QStringLiteral("ｺｰﾄﾞ"),       QStringLiteral("端数処理"),   QStringLiteral("ｺｰﾄﾞ"),
        QStringLiteral("グループ"),
    };
    return titles;
}

QString customerExportRange(const QString& start, const QString& end, int& first, int& last) {
    const QString a = start.trimmed(), b = end.trimmed();
    // Both texts blank: every code from 0 to 99999.
    if (a.isEmpty() && b.isEmpty()) {
        first = 0;
        last = 99999;
        return {};
    }
    bool okA = true, okB = true;
    // A blank end gives 0, so "10" to blank fails the order check below, while blank to "50" gives
    // 0 to 50.
    first = a.isEmpty() ? 0 : a.toInt(&okA);
    last = b.isEmpty() ? 0 : b.toInt(&okB);
    // When both texts fail, only the start is named.
    if (!okA || !okB) return QStringLiteral("'%1' は整数ではありません").arg(okA ? b : a);
    if (first > last) return QStringLiteral("提出先ｺｰﾄﾞ範囲設定の誤り");
    return {};
}

namespace {

// The 13 values of each customer in the range, unquoted.
std::vector<QStringList> customerRows(TFrmDbm& dbm, int first, int last) {
    // Every group is loaded first, so each customer's fCD2 is found without moving another cursor.
    QHash<int, QString> groups;
    db::Table grp(dbm.DbTbl, QStringLiteral("M8GRP.DB"));
    grp.Open();
    for (grp.First(); !grp.Eof(); grp.Next())
        groups.insert(grp.FieldByName("fCD").AsInteger(), grp.FieldByName("fMei").AsString());

    db::Table tis(dbm.DbTbl, QStringLiteral("M8TIS.DB"));
    tis.Open();
    db::Field* textFields[] = {&tis.FieldByName("fTei1"), &tis.FieldByName("fTei2"), &tis.FieldByName("fAdd1"),
                               &tis.FieldByName("fAdd2"), &tis.FieldByName("fTel1"), &tis.FieldByName("fTel2"),
                               &tis.FieldByName("fYubin")};
    db::Field& fTeiCD = tis.FieldByName("fTeiCD");
    db::Field& fTRitsu = tis.FieldByName("fTRitsu");
    db::Field& fHasu = tis.FieldByName("fHasu");
    db::Field& fCD2 = tis.FieldByName("fCD2");
    std::vector<QStringList> rows;
    for (tis.First(); !tis.Eof(); tis.Next()) {
        const int code = fTeiCD.AsInteger();
        // The break relies on the table running in ascending fTeiCD order: once a code passes
        // `last`, no later one can be in range.
        if (code > last) break;
        if (code < first) continue;
        QStringList values{fTeiCD.AsString()};
        for (db::Field* f : textFields) values << f->AsString();
        values << fTRitsu.AsString() << fHasu.AsString();
        // A null rounding code, or one outside 1 to 3, gives an empty rounding name; for example,
        // fHasu 2 gives 切り捨て.
        const int hasu = fHasu.IsNull() ? 0 : fHasu.AsInteger();
        values << (hasu == 1   ? QStringLiteral("四捨五入")
                   : hasu == 2 ? QStringLiteral("切り捨て")
                   : hasu == 3 ? QStringLiteral("切り上げ")
                               : QString());
        values << fCD2.AsString();
        // An fCD2 missing from M8GRP.DB gives an empty group name, since QHash::value returns a
        // default string.
        values << (fCD2.IsNull() ? QString() : groups.value(fCD2.AsInteger()));
        // Columns: 0 code, 1–7 the texts, 8 rate, 9 rounding code, 10 rounding name, 11 fCD2, 12
        // group name; these are 13 values that match the titles.
        rows.push_back(values);
    }
    return rows;
}

// Free text a CSV file quotes when it holds a comma: names, addresses,
// telephone numbers, postal code, group name.
bool csvQuoted(int column) { return (column >= 1 && column <= 7) || column == 12; }
// Codes, the rate and the rounding code: numbers in the workbook.
bool numberColumn(int column) { return column == 0 || column == 8 || column == 9 || column == 11; }

}  // namespace

QByteArray CustomerTextExport(TFrmDbm& dbm, CustomerExportKind kind, bool titles, int first, int last) {
    const bool csv = kind == CustomerExportKind::Csv;
    const QString sep = csv ? QStringLiteral(",") : QStringLiteral("\t");
    QString text;
    // The title row is joined as it stands, without going through CsvValue.
    if (titles) text += customerExportTitles().join(sep) + QStringLiteral("\r\n");
    for (QStringList values : customerRows(dbm, first, last)) {
        if (csv)
            for (int c = 0; c < values.size(); ++c)
                if (csvQuoted(c)) values[c] = CsvValue(values[c]);
        text += values.join(sep) + QStringLiteral("\r\n");
    }
    // Lines end in CR LF, and the whole text is encoded as CP932 bytes.
    return cp932::encode(text);
}

void CustomerWorkbook(xlsx::Workbook& book, TFrmDbm& dbm, bool titles, int first, int last) {
    xlsx::Sheet& sheet = book.AddSheet();
    // Sheet rows and columns are 1-based: with titles, data starts at row 2, otherwise at row 1.
    int row = 1;
    if (titles) {
        const QStringList& t = customerExportTitles();
        for (int c = 0; c < t.size(); ++c) sheet.SetText(xlsx::Range::Cell(row, c + 1), t[c]);
        ++row;
    }
    for (const QStringList& values : customerRows(dbm, first, last)) {
        for (int c = 0; c < values.size(); ++c) {
            const xlsx::Range cell = xlsx::Range::Cell(row, c + 1);
            // Columns 0, 8, 9 and 11 go in as numbers; the rest go in as texts, including the
            // rounding name in column 10.
            if (numberColumn(c))
                sheet.SetNumberText(cell, values[c]);
            else
                sheet.SetText(cell, values[c]);
        }
        ++row;
    }
}

}  // namespace nm
