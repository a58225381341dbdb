// The content of a .nm8 file (or an undo snapshot), checked and decoded in
// full before any table is touched.
//
// Reading in two steps keeps a damaged or hostile file from leaving anything
// behind: parseNm8 walks every record, checks the order and the sizes that
// the file claims, and raises Nm8DamagedError before the reader has written a
// single row; only a file that parses is then applied to the work tables.
#pragma once

#include "estimatefile/records/record_file.h"
#include "estimatefile/records/record_layout.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace nm::nm8 {

// A file whose records cannot be a .nm8 estimate: out of order, claiming more
// bytes than it has, naming items outside 0 to 999, repeating keys.
class Nm8DamagedError : public Error {
public:
    explicit Nm8DamagedError(const QString& fileName);
};

// A line keeps its record (a view of the file's bytes, decoded when it is
// applied), so that a file of many lines is not held twice in memory.
struct LineContent {
    RecordBuffer record;               // the record 3
    std::optional<QByteArray> image;   // "jpg" pieces joined
    std::optional<QString> url;        // from record 7
};

struct Nm8Content {
    std::optional<RecordValues> header0, header1, header2;
    int version = 0;  // record 2's version code; 0 without a record 2
    std::vector<LineContent> lines;    // in file order
    std::vector<RecordValues> items;   // itemsLayout() values per item
    // The detail-grid column lists of the print kinds the file's records 5
    // touch: each such kind's list in M7Grid becomes exactly this one.
    std::map<int, std::vector<RecordValues>> grid;
    // Memo pages 0 and 1: the pieces of a page joined byte for byte.
    std::map<int, QByteArray> memo;
    // Report-layout names per print slot (1 to 10), later lines winning.
    std::map<int, QString> repNames;
    std::vector<RecordValues> saveLog;
};

enum class ParseMode {
    EstimateFile,  // a .nm8 file: record 0 first, all record types
    UndoSnapshot,  // temp00n.dat: records 1-4, 7 and images only
};

struct ParseOptions {
    ParseMode mode = ParseMode::EstimateFile;
    bool readGrid = true;  // records 5 apply (estimate keys of editor windows)
};

// Raises Nm8DamagedError for a file that is not whole records or whose
// records are damaged, and Error for a report-slot prefix that is no number.
// The content refers to the reader's bytes: it must not outlive `file`.
Nm8Content parseNm8(const RecordFileReader& file, const ParseOptions& options);

}  // namespace nm::nm8
