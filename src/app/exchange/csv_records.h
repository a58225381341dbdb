// The records of a CSV file of detail lines: values separated by commas,
// blanks around them kept. With quotes (the import's kind 0) a value that
// begins with a double quote runs to its closing quote, may hold commas and
// line breaks, and has doubled quotes made single; text after the closing
// quote up to the next comma is a value of its own. Without quotes (kind 1)
// a double quote is an ordinary character.
#pragma once

#include "app/exchange/text_lines.h"

#include <QStringList>

namespace nm {

// Splits one line; `openQuote` (when given) tells whether the line ended
// inside a quoted value. An empty line has no values; a line ending in a
// comma has an empty last value.
QStringList SplitCsvLine(const QString& line, bool quotes, bool* openQuote = nullptr);

class CsvRecords {
public:
    CsvRecords(TextFileLines& lines, bool quotes) : lines_(lines), quotes_(quotes) {}
    // The next record; false at the end of the file. firstLine() is the
    // file line it begins on. A quoted value left open at the end of the
    // file, or over more lines than any record has, raises Error.
    bool next(QStringList& values);
    // Passes over the next record; false at the end of the file.
    bool skip();
    int firstLine() const { return firstLine_; }

    static constexpr int kMaxRecordLines = 100;

private:
    bool read(QStringList* values);

    TextFileLines& lines_;
    bool quotes_;
    int firstLine_ = 0;
};

}  // namespace nm
