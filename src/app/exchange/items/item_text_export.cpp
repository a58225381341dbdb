// The item master text export; see item_text_export.h.
#include "app/exchange/items/item_text_export.h"

#include "common/comma_text.h"
#include "platform/cp932.h"
#include "platform/db/query.h"
#include "platform/errors.h"
#include "platform/utf8_text.h"

#include <QStringList>

namespace nm {

namespace {


// Item fields whose CSV value may hold a comma and is then quoted.
bool csvFreeText(const QString& field) {
    // Matched without regard to case; the caller quotes these values only when the kind is CSV.
    for (const char* f : {"fMei", "fHinban", "fTiiki", "fExpCD1", "fExpCD2", "fURL"})
        if (field.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A whole number of at most `digits` digits, else -1.
int digitsValue(const QString& text, int digits) {
    // The text is trimmed first. An empty text, a text longer than `digits`, or any non-digit (a
    // sign included) gives -1: ("12345", 5) gives 12345 and ("123456", 5) gives -1.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > digits) return -1;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    return t.toInt();
}

}  // namespace

// A function-local static built once. Its byte counts add up to 479, which makes the default
// record length 481.
const std::vector<ItemOutField>& itemOutFields() {
    static const std::vector<ItemOutField> fields = {
        {QStringLiteral("ｺｰﾄﾞ"), QStringLiteral("fCD"), 5},
        {QStringLiteral("品名"), QStringLiteral("fMei"), 80},
        {QStringLiteral("単位"), QStringLiteral("fTani"), 4},
        {QStringLiteral("単価"), QStringLiteral("fTanka"), 10},
        {QStringLiteral("原価"), QStringLiteral("fGenka"), 10},
        {QStringLiteral("歩掛１"), QStringLiteral("fKake1"), 10},
        {QStringLiteral("歩掛２"), QStringLiteral("fKake2"), 10},
        {QStringLiteral("歩掛３"), QStringLiteral("fKake3"), 10},
        {QStringLiteral("歩掛４"), QStringLiteral("fKake4"), 10},
        {QStringLiteral("歩掛５"), QStringLiteral("fKake5"), 10},
        {QStringLiteral("品種"), QStringLiteral("fHinsyu"), 4},
        {QStringLiteral("品番"), QStringLiteral("fHinban"), 64},
        {QStringLiteral("ﾏｽﾀ管理No."), QStringLiteral("fHikCD"), 4},
        {QStringLiteral("URL"), QStringLiteral("fURL"), 128},
        {QStringLiteral("地域名"), QStringLiteral("fTiiki"), 20},
        {QStringLiteral("外部ｺｰﾄﾞ1"), QStringLiteral("fExpCD1"), 32},
        {QStringLiteral("外部ｺｰﾄﾞ2"), QStringLiteral("fExpCD2"), 18},
        {QStringLiteral("補給率"), QStringLiteral("fHokyu"), 10},
        {QStringLiteral("率１"), QStringLiteral("fRi1"), 10},
        {QStringLiteral("率２"), QStringLiteral("fRi2"), 10},
        {QStringLiteral("定価"), QStringLiteral("fTeika"), 10},
        {QStringLiteral("数量"), QStringLiteral("fHinSu1"), 10},
    };
    return fields;
}

// The name is trimmed before comparing. The pointer is into the static table, so it stays valid.
const ItemOutField* findItemOutField(const QString& field) {
    for (const ItemOutField& f : itemOutFields())
        if (f.field.compare(field.trimmed(), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

int byteSum(const std::vector<ItemOutField>& rows) {
    int sum = 0;
    for (const ItemOutField& r : rows) sum += r.bytes;
    return sum;
}

ItemOutSettings defaultItemOutSettings() {
    ItemOutSettings s;
    s.rows = itemOutFields();
    // The 2 bytes leave room for CR LF: 479 + 2 gives "481".
    s.recLn = QString::number(byteSum(s.rows) + 2);
    return s;
}

// A record length that is not a number reads as 0 through toInt. Example: "481" with gyoKu 0 gives
// 479 bytes of fields; with gyoKu 1 there is no line end and all 481 bytes are fields.
int recordLimit(const ItemOutSettings& s) {
    const QString t = s.recLn.trimmed();
    if (t.isEmpty()) return 0;
    return t.toInt() - (s.gyoKu == 0 ? 2 : 0);
}

// The first cell of each layout line is its heading ("項目名", "ﾊﾞｲﾄ数", or empty for the fields),
// which readHinstr skips by starting its rows at index 1.
QByteArray hinstrBytes(const ItemOutSettings& s) {
    QStringList labels{QStringLiteral("項目名")}, bytes{QStringLiteral("ﾊﾞｲﾄ数")}, fields{QString()};
    for (const ItemOutField& r : s.rows) {
        labels << r.label;
        bytes << QString::number(r.bytes);
        fields << r.field;
    }
    const QString text = CommaText({s.strCD, s.endCD, QString::number(s.kind), s.recLn, QString::number(s.gyoKu)}) +
                         kCrLf + CommaText(labels) + kCrLf + CommaText(bytes) + kCrLf + CommaText(fields) + kCrLf;
    return cp932::encode(text);
}

// Each option is checked on its own, and one that fails becomes empty or 0 while the others stay:
// codes take up to 5 digits, the kind 0 to 2, the record length up to 3 digits, and gyoKu is 1
// only for "1".
void readHinstr(const QByteArray& bytes, ItemOutSettings& s) {
    QStringList lines = cp932::decode(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    if (lines.isEmpty()) return;
    const QStringList opts = ParseCommaText(lines[0]);
    auto opt = [&opts](int i) { return i < opts.size() ? opts[i].trimmed() : QString(); };
    s.strCD = digitsValue(opt(0), 5) >= 0 ? opt(0) : QString();
    s.endCD = digitsValue(opt(1), 5) >= 0 ? opt(1) : QString();
    const int kind = digitsValue(opt(2), 1);
    s.kind = kind >= 0 && kind <= 2 ? kind : 0;
    s.recLn = digitsValue(opt(3), 3) >= 0 ? opt(3) : QString();
    s.gyoKu = opt(4) == QLatin1String("1") ? 1 : 0;
    // Without all three layout lines, only the options are applied and the rows keep their values.
    if (lines.size() < 4) return;
    const QStringList labels = ParseCommaText(lines[1]);
    const QStringList counts = ParseCommaText(lines[2]);
    const QStringList names = ParseCommaText(lines[3]);
    std::vector<ItemOutField> rows;
    // Row 0 is the heading. The label and field come from the built-in table, not the file. A byte
    // count that is not 1 to 3 digits falls back to the field's default.
    for (int i = 1; i < labels.size() && !labels[i].isEmpty(); ++i) {
        // The field name decides the row; a name the table lacks is dropped.
        const ItemOutField* f = i < names.size() ? findItemOutField(names[i]) : nullptr;
        if (!f) continue;
        const int n = i < counts.size() ? digitsValue(counts[i], 3) : -1;
        rows.push_back({f->label, f->field, n >= 0 ? n : f->bytes});
    }
    // When no row survives, the current layout is kept rather than emptied.
    if (!rows.empty()) s.rows = rows;
}

// Both codes empty means every code from 0 to 99999. Otherwise an empty or non-numeric code reads
// as 0 through toInt: ("", "500") gives 0 to 500, while ("500", "") fails because 0 is below 500.
QString itemOutRange(const ItemOutSettings& s, int& first, int& last) {
    const QString a = s.strCD.trimmed(), b = s.endCD.trimmed();
    if (a.isEmpty() && b.isEmpty()) {
        first = 0;
        last = 99999;
        return {};
    }
    first = a.toInt();
    last = b.toInt();
    if (last < first) return QStringLiteral("品ｺｰﾄﾞ範囲設定の誤り");
    return {};
}

// Only the fixed kind needs the record length. The separator is a tab for Tab and a comma for both
// other kinds, though the fixed kind never uses it.
QByteArray ItemTextExport(db::Database& hin, const ItemOutSettings& s, int first, int last, int hikCD) {
    const bool fixed = s.kind == static_cast<int>(ItemOutKind::Fixed);
    if (fixed && s.recLn.trimmed().isEmpty()) throw Error(QStringLiteral("レコード長が入力されていません。"));
    const int limit = recordLimit(s);
    const QByteArray sep = s.kind == static_cast<int>(ItemOutKind::Tab) ? QByteArray("\t") : QByteArray(",");
    const bool csv = s.kind == static_cast<int>(ItemOutKind::Csv);

    // One output column, resolved once before the records are walked, so field names are looked up
    // once rather than once per item.
    struct Column {
        db::Field* field;  // nullptr for fHikCD
        int bytes;
        bool quoted;
    };
    // The items read whole, in code order.
    db::Query items(hin);
    // The code range is bound as parameters, and ORDER BY makes the file follow code order.
    items.SQL = QStringLiteral("SELECT * FROM M9HINMEI WHERE fCD >= :first AND fCD <= :last ORDER BY fCD");
    items.ParamByName(QStringLiteral("first")).SetAsInteger(first);
    items.ParamByName(QStringLiteral("last")).SetAsInteger(last);
    items.Open();
    std::vector<Column> columns;
    for (const ItemOutField& r : s.rows) {
        const bool hik = r.field.compare(QLatin1String("fHikCD"), Qt::CaseInsensitive) == 0;
        // fHikCD is not read from the table; every record gets the `hikCD` passed in instead.
        // Quoting applies only to CSV and only to the free-text fields.
        columns.push_back({hik ? nullptr : &items.FieldByName(r.field), r.bytes, csv && csvFreeText(r.field)});
    }
    const QString hik = QString::number(hikCD);

    QByteArray out;
    for (items.First(); !items.Eof(); items.Next()) {
        QByteArray record;
        for (size_t i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            const QString text = c.field ? c.field->AsString() : hik;
            if (fixed) {
                // Cut at a character boundary and padded with blanks.
                const QByteArray b = cp932::cutBytes(cp932::encode(text), c.bytes);
                record += b;
                // The padding makes each column exactly c.bytes long, so later columns keep fixed
                // positions: "ABC" in 5 bytes becomes "ABC" and two blanks.
                record.append(c.bytes - b.size(), ' ');
            } else {
                if (i) record += sep;
                record += cp932::encode(c.quoted ? CsvValue(text) : text);
            }
        }
        if (fixed) {
            // A short record is padded to the limit, and a longer one is not cut. With 479 bytes
            // of fields and "481": gyoKu 0 adds no blanks, then CR LF, for 481 bytes; gyoKu 1 adds
            // 2 blanks and no line end.
            if (record.size() < limit) record.append(limit - record.size(), ' ');
            if (s.gyoKu == 0) record += "\r\n";
        } else {
            // Tab and CSV records always end in CR LF, whatever gyoKu holds.
            record += "\r\n";
        }
        out += record;
    }
    return out;
}

}  // namespace nm
