// The first records of estimate files of every version, as the estimate file
// list reads them: the header values it shows and filters by, and the three
// amounts its CSV output adds. Only the first two (for the amounts three)
// records of a file are read, so that a folder of thousands of estimates can
// be listed without opening them.
//
// Every version is described by record layouts (offsets as data, decoded by
// the shared record codec); nothing else here knows an offset.
#pragma once

#include "estimatefile/records/record_layout.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace nm::filelist {

struct HeaderFormat {
    const char* name = "";  // "nm8", "nm7", ...
    int recordSize = 0;
    int versionCode = 0;  // 8, 7, 6, 5 (.nm5 and .nm4) or 3
    RecordLayout header0;  // record 0: numbers, texts, submission date
    RecordLayout header1;  // record 1: order kind and estimate dates
    RecordLayout totals1;  // record 1: tax mode, rate, rounding, total
    RecordLayout totals2;  // record 2: amount, cost, stored tax
    bool estimateDateInHeader0 = false;  // version 3: fYY1, fMM1, fDD1
};

// The format of a lower-case extension with its point (".nm8", ".nma"), or
// nullptr when the list does not read it.
const HeaderFormat* headerFormatFor(const QString& extension);

// The values of a readable header.
struct EstimateHeader {
    QString fMisNo2, fKMei, fTei1, fTei2, fTMei;
    int fYY2 = 0, fWa2 = 0, fMM2 = 0, fDD2 = 0;
    int fTeiCD = 0, fTanCD = 0, fSyaCD = 0;
    int fPHyo = 0, fJyuKu = 0;
    // Version 3 only: the estimate date of record 0.
    int fYY1 = 0, fMM1 = 0, fDD1 = 0;
    // Null when the file has no such date, it is 0, or it is no date.
    std::optional<QDateTime> fCrDate, fEdDate, fPrDate;

    // fYY2 * 10000 + fMM2 * 100 + fDD2, the submission date as the filter
    // compares it.
    int submissionYmd() const { return fYY2 * 10000 + fMM2 * 100 + fDD2; }
};

// Reads the header of `path`. nullopt when the file cannot be read, its size
// is 0 or not a whole number of records, record 0 is not of type 0, or it
// holds a single record.
std::optional<EstimateHeader> readEstimateHeader(const QString& path, const HeaderFormat& format);

// Amounts as currency values (amount x 10000); nullopt is an empty cell.
struct EstimateTotals {
    std::optional<qint64> total = 0, tax = 0, cost = 0;
};

// ReadFileTotals: total, consumption tax and cost of the estimate `path`.
// A file too short or not of whole records gives zeros; amounts that are no
// finite number within the currency range give empty values. Version 3 files
// in tax mode 3 store no total: total and tax are empty. Raises Error naming
// the file when it cannot be opened or read.
EstimateTotals readFileTotals(const QString& path, const HeaderFormat& format);

// Shortest decimal form of a currency value: "1234.5", "80000", "-20".
QString formatCurrency(qint64 currency);

}  // namespace nm::filelist
