// CSV records; see csv_records.h.
#include "app/exchange/csv_records.h"

#include "platform/errors.h"

namespace nm {

QStringList SplitCsvLine(const QString& line, bool quotes, bool* openQuote) {
    if (openQuote) *openQuote = false;
    QStringList values;
    const qsizetype n = line.size();
    if (n == 0) return values;
    qsizetype i = 0;
    for (;;) {
        if (quotes && i < n && line[i] == QLatin1Char('"')) {
            ++i;
            QString value;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += line[i++];
            }
            values << value;
            if (!closed) {
                if (openQuote) *openQuote = true;
                return values;
            }
            if (i == n) return values;
            if (line[i] != QLatin1Char(',')) continue;  // the text after the quote: a value of its own
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            if (comma < 0) {
                values << line.mid(i);
                return values;
            }
            values << line.mid(i, comma - i);
            i = comma;
        }
        ++i;  // the comma
        if (i == n) {
            values << QString();
            return values;
        }
    }
}

bool CsvRecords::next(QStringList& values) {
    QString record;
    if (!lines_.next(record)) return false;
    firstLine_ = lines_.lineNumber();
    bool open = false;
    values = SplitCsvLine(record, quotes_, &open);
    for (int joined = 1; open; ++joined) {
        QString more;
        if (joined >= kMaxRecordLines || record.size() > TextFileLines::kMaxLineBytes / 2 || !lines_.next(more))
            throw Error(QStringLiteral("\r\n%1 行目の \" が閉じられていません。").arg(firstLine_));
        record += QLatin1Char('\n') + more;
        values = SplitCsvLine(record, quotes_, &open);
    }
    return true;
}

}  // namespace nm
