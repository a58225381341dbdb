// CSV records; see csv_records.h.
#include "app/exchange/csv_records.h"

#include "platform/errors.h"

namespace nm {

namespace {

// The values of one line (into `values` when given); true when the line
// ends inside a quoted value.
bool scanCsvLine(const QString& line, bool quotes, QStringList* values) {
    const qsizetype n = line.size();
    if (n == 0) return false;
    // With a null `values` the scan only answers whether a quote stays open, and builds no
    // strings.
    auto add = [values](QString&& v) {
        if (values) values->append(std::move(v));
    };
    qsizetype i = 0;
    for (;;) {
        if (quotes && i < n && line[i] == QLatin1Char('"')) {
            ++i;
            QString value;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    // Two quotes in a row inside a quoted value stand for one literal quote.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        if (values) value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (values) value += line[i];
                ++i;
            }
            add(std::move(value));
            // The line ended inside the quotes, so the caller must join the next line and scan
            // again.
            if (!closed) return true;
            if (i == n) return false;
            // Example: "ab"cd,e gives ab, cd and e; the loop restarts at c without consuming it.
            if (line[i] != QLatin1Char(',')) continue;  // the text after the quote: a value of its own
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            if (comma < 0) {
                add(line.mid(i));
                return false;
            }
            add(line.mid(i, comma - i));
            i = comma;
        }
        // Example: a, gives a and an empty last value.
        ++i;  // the comma
        if (i == n) {
            add(QString());
            return false;
        }
    }
}

}  // namespace

QStringList SplitCsvLine(const QString& line, bool quotes, bool* openQuote) {
    QStringList values;
    const bool open = scanCsvLine(line, quotes, &values);
    if (openQuote) *openQuote = open;
    return values;
}

bool CsvRecords::skip() {
    // With quotes a record may span lines, so skipping has to scan for open quotes just as a read
    // does.
    if (quotes_) return read(nullptr);
    if (!lines_.skip()) return false;
    firstLine_ = lines_.lineNumber();
    return true;
}

bool CsvRecords::next(QStringList& values) {
    values.clear();
    return read(&values);
}

bool CsvRecords::read(QStringList* values) {
    QString record;
    if (!lines_.next(record)) return false;
    firstLine_ = lines_.lineNumber();
    // Each pass rescans the whole joined record from its start, because only the full text tells
    // whether the quote closed. The line breaks stay in the value as \n.
    for (int joined = 1; scanCsvLine(record, quotes_, nullptr); ++joined) {
        QString more;
        // The record is refused at 100 joined lines, past half the line-byte limit, or at end of
        // file; the message names the line it began on.
        if (joined >= kMaxRecordLines || record.size() > TextFileLines::kMaxLineBytes / 2 || !lines_.next(more))
            throw Error(QStringLiteral("\r\n%1 行目の \" が閉じられていません。").arg(firstLine_));
        record += QLatin1Char('\n') + more;
    }
    if (values) scanCsvLine(record, quotes_, values);
    return true;
}

}  // namespace nm
