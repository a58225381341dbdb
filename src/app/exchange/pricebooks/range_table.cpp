// The range tables and settings files of the price-book imports; see
// range_table.h.
#include "app/exchange/pricebooks/range_table.h"

#include "app/exchange/pricebooks/price_lines.h"
#include "common/comma_text.h"
#include "platform/cp932.h"
#include "platform/utf8_text.h"

namespace nm {

namespace {

// The separator between the first and last value in the shown ranges of columns 1 and 3.
const QString kBetween = QStringLiteral(" ～ ");

// True only when `s` has at most `maxLength` characters and AllDigits accepts it; a pasted letter
// or an overlong entry fails.
bool digitsOnly(const QString& s, int maxLength) { return s.size() <= maxLength && AllDigits(s); }

// Pads with leading zeros to six and never cuts: 10203 gives "010203".
QString sixDigits(int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

// Splits a six-character code into pairs joined by "-": "010203" gives "01-02-03".
QString shownCode(const QString& six) { return six.mid(0, 2) + u("-") + six.mid(2, 2) + u("-") + six.mid(4, 2); }

// 分類２ and 表コード run together, padded with zeros and cut to nine.
QString sekisanKey(const QString& bunrui, const QString& hyo) {
    // The truncating leftJustified pads on the right and cuts longer text: "0012" and "AB" give
    // "0012AB000".
    return (bunrui + hyo).leftJustified(9, QLatin1Char('0'), true);
}

}  // namespace

int RangeCellCount(PriceBook book) { return book == PriceBook::Kensetsu ? 8 : 9; }

// Every entry is checked before `cells` is touched, so a rejected row returns the failing index
// with `cells` as it was; cells 0 and 2 are never written here.
int MakeRangeRow(PriceBook book, const QStringList& entries, QStringList& cells) {
    const bool kb = book == PriceBook::Kensetsu;
    const int count = kb ? 8 : 6;
    for (int i = 0; i < count; ++i) {
        const QString e = entries.value(i);
        // The digit fields take digits only; a pasted letter counts as empty.
        const bool digitField = kb ? i < 7 : (i == 0 || i == 2 || i == 4);
        if (e.isEmpty() || (digitField && !digitsOnly(e, 4))) return i;
    }
    while (cells.size() < RangeCellCount(book)) cells << QString();
    if (kb) {
        // Each part shifts two decimal places: "01", "02", "03" gives 1*10000 + 2*100 + 3 = 10203,
        // stored as "010203" and shown as "01-02-03".
        const int first = entries[0].toInt() * 10000 + entries[1].toInt() * 100 + entries[2].toInt();
        const int last = entries[3].toInt() * 10000 + entries[4].toInt() * 100 + entries[5].toInt();
        cells[4] = sixDigits(first);
        cells[5] = sixDigits(last);
        cells[1] = shownCode(cells[4]) + kBetween + shownCode(cells[5]);
        cells[6] = entries[6];
        cells[7] = entries[7];
    } else {
        cells[4] = sekisanKey(entries[0], entries[1]);
        cells[5] = sekisanKey(entries[2], entries[3]);
        // The shown range is 分類２ as typed plus characters 4 to 8 of the key: "0012" and "AB" give
        // "0012-AB000".
        cells[1] = entries[0] + u("-") + cells[4].mid(4, 5) + kBetween + entries[2] + u("-") + cells[5].mid(4, 5);
        cells[6] = entries[4];
        cells[7] = entries[5];
        // Column 8 is emptied each time the row is rebuilt from its entries.
        cells[8].clear();
    }
    cells[3] = cells[6] + kBetween + cells[7];
    return -1;
}

// Rebuilds the entries from columns 4 and 5 only, not from the shown text; for 積算資料 the key is
// split after four characters, so a 表コード typed as "AB" comes back padded as "AB000".
QStringList RangeRowEntries(PriceBook book, const QStringList& cells) {
    const QString first = cells.value(4), last = cells.value(5);
    if (book == PriceBook::Kensetsu)
        return {first.mid(0, 2), first.mid(2, 2), first.mid(4, 2), last.mid(0, 2),
                last.mid(2, 2),  last.mid(4, 2),  cells.value(6),  cells.value(7)};
    return {first.mid(0, 4), first.mid(4, 5), last.mid(0, 4), last.mid(4, 5), cells.value(6), cells.value(7)};
}

// 積算資料 keys are not checked here, only the two classes (at most two digits each); the message
// counts rows from 1.
QString CheckRangeRows(PriceBook book, const RangeRows& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList& c = rows[r];
        const bool codesOk =
            book == PriceBook::Kensetsu ? digitsOnly(c.value(4), 6) && digitsOnly(c.value(5), 6) : true;
        if (!codesOk || !digitsOnly(c.value(6), 2) || !digitsOnly(c.value(7), 2))
            return QStringLiteral("新規追加用変換テーブルの %1 行目のコードまたは分類コードが正しくありません。\r\n"
                                  "行を修正してから更新してください。")
                .arg(r + 1);
    }
    return {};
}

QByteArray PriceBookSettingsBytes(PriceBook book, const PriceBookSettings& s) {
    QString space = s.space;
    // Quotes in the joining text are doubled before it is wrapped in quotes: a"b is written as
    // "a""b".
    space.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    QString text = QStringLiteral("%1,%2,%3,\"%4\"").arg(s.kind).arg(s.hinmei).arg(s.hin).arg(space) + kCrLf;
    const int cells = RangeCellCount(book);
    // The row is taken by copy, so padding it leaves `s.rows` unchanged; each row is padded and
    // cut to the book's cell count.
    for (QStringList row : s.rows) {
        while (row.size() < cells) row << QString();
        text += CommaText(row.mid(0, cells)) + kCrLf;
    }
    return cp932::encode(text);
}

void ReadPriceBookSettings(PriceBook book, const QByteArray& bytes, PriceBookSettings& s) {
    // Splitting on LF and dropping a trailing CR reads both CR LF and LF-only files.
    QStringList lines = cp932::decode(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    if (lines.isEmpty()) return;
    const QStringList options = SplitPriceLine(lines[0]);
    const int kinds = book == PriceBook::Kensetsu ? 1 : 2;
    // A value replaces the setting only when it is one digit no greater than `high`; otherwise the
    // setting keeps what it had (建設物価 kind 0 to 1, 積算資料 0 to 2).
    auto option = [&options](int i, int high, int& into) {
        if (digitsOnly(options[i], 1) && options[i].toInt() <= high) into = options[i].toInt();
    };
    if (options.size() == 4) {
        option(0, kinds, s.kind);
        option(1, 1, s.hinmei);
        option(2, 1, s.hin);
        s.space = options[3].left(10);
    }
    // Rows are replaced even when the options line was rejected.
    s.rows.clear();
    const int cells = RangeCellCount(book);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) continue;
        QStringList row = SplitPriceLine(lines[i]).mid(0, cells);
        while (row.size() < cells) row << QString();
        // Column 0 is renumbered from the row's position, ignoring the file's value, and blank
        // lines are skipped, so numbers run 1, 2, 3 with no gaps.
        row[0] = QString::number(s.rows.size() + 1);
        if (book == PriceBook::Sekisan) row[8].clear();
        s.rows.push_back(row);
    }
}

// "_" unless `hin` is 1, in which case the user's `space` text, even when empty.
QString LinkText(const PriceBookSettings& s) { return s.hin == 1 ? s.space : QStringLiteral("_"); }

}  // namespace nm
