// The line section of an .nm8 file: a record 3 per line (rows without an
// item code are not written) followed by the picture records of its fImage,
// and records 7 carrying the lines' fURL texts two to a record.
//
// A backup copy is written after every post, and re-encoding thousands of
// unchanged lines each time would make entry slow in a large estimate; so an
// estimate window keeps its lines encoded in a LineRecordCache, and a copy
// reads and encodes only the rows its table file reports written since the
// window's previous copy.
#pragma once

#include "estimatefile/records/column_binding.h"
#include "estimatefile/records/record_buffer.h"
#include "estimatefile/records/record_file.h"
#include "estimatefile/records/record_layout.h"
#include "platform/db/table.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <unordered_map>
#include <vector>

namespace nm::nm8 {

// One line row as written: its record 3 and picture records, and the URL
// that goes into a record 7 (empty for none). A row without an item code
// has neither.
struct EncodedLine {
    QByteArray records;
    int recordCount = 0;
    QVariant kouNo, gyoNo;
    QString url;
};

// Encodes rows of a line table: the cursor's current row on each call.
class LineEncoder {
public:
    // Versions up to 2 carry no fHatCD.
    LineEncoder(db::Table& cursor, int version);
    void encode(EncodedLine& line);
    // Moves the line number of a line encoded before by `by`, as encoding
    // the row again after only its fGyoNo moved would; false (the line as it
    // was) where the number does not reach its slot as a plain integer.
    bool renumber(EncodedLine& line, qint64 by) const;

private:
    // How a column reaches its slot: plain integers, doubles and ASCII texts
    // from the stored cell, every other value through Field::Value() and
    // encodeField.
    enum class Route : quint8 { Null, Integer, Float, Text, Value };
    void encodeLine();

    ColumnBinding binding_;
    std::vector<Route> routes_;
    int hatCD_;  // index of fHatCD, -1 when the version has none
    db::Field& hinCD_;
    db::Field& url_;
    db::Field& image_;
    db::Field& kouNo_;
    db::Field& gyoNo_;
    int gyoNoSlot_ = -1;  // the slot fGyoNo fills, -1 when none or several
    RecordBuffer rec_;
};

// Writes encoded lines in order, pairing their URLs into records 7.
class LineSectionWriter {
public:
    // linesKept: the lines stay unchanged until the file is committed (a
    // cache's), so their bytes are shared with the file instead of copied.
    explicit LineSectionWriter(RecordFileWriter& out, bool linesKept = false);
    void add(const EncodedLine& line);
    // The records of lines without a URL, joined (kept lines only).
    void addJoined(const QByteArray& records, int recordCount);
    // Writes a half-filled last record 7.
    void finish();

private:
    RecordFileWriter& out_;
    bool linesKept_;
    RecordBuffer longText_;
    bool pending_ = false;
};

// Writes the line section of estimate `key`: its rows of `lines` in the
// order of that table's current index (the primary key when the index does
// not begin with fMisNo).
void writeLineSection(RecordFileWriter& out, db::Table& lines, const QString& key, int version);

// The encoded lines of one estimate kept between backup copies.
class LineRecordCache {
public:
    // As writeLineSection. Only rows written since the previous call (as the
    // table file reports them) are read and encoded; the others are taken
    // from the cache. Anything the file cannot report row by row (another
    // estimate, version or index, a query, a rollback) encodes every row.
    void write(RecordFileWriter& out, db::Table& lines, const QString& key, int version);
    // Brings the cache up to date as write does, without writing.
    void update(db::Table& lines, const QString& key, int version);

private:
    // An encoded row and the number of the encoding that made it: a row
    // encoded again gets a new number (an erased entry's address may be
    // taken by a new row, never its number).
    struct Kept {
        EncodedLine line;
        quint64 stamp = 0;
    };
    struct Entry {
        const EncodedLine* line;
        quint64 stamp;
        bool operator==(const Entry&) const = default;
    };
    // The estimate's lines in the order they are written.
    using Ordered = std::vector<Entry>;
    // A row's place in the primary key's order within the estimate, and
    // its entry of rows_ (which stays where it is until the row is erased,
    // and a written row's place is made anew).
    struct Place {
        int kouNo, gyoNo;
        qint64 rowid;
        Entry entry;
    };
    // Consecutive lines without a URL whose records are joined into one
    // piece of the file: a copy hands the file a few hundred pieces instead
    // of one per line. A run serves the next copy while its lines stand in
    // the same order, none of them encoded again.
    struct Run {
        std::vector<Entry> lines;
        QByteArray records;
        int recordCount = 0;
    };
    Ordered refresh(db::Table& lines, const QString& key, int version);
    // Rows whose only writes moved their line number (ShiftField), by how much.
    using Renumbered = std::unordered_map<qint64, qint64>;
    Ordered encodeMissing(db::Table& cursor, int version, const std::vector<qint64>& written,
                          Renumbered renumbered);
    // Encodes the written rows still in the estimate (the renumbered ones
    // kept renumbered, without reading them) and merges them into places_
    // by their numbers; false (nothing changed) when the places would not
    // make one strict order.
    bool placeWritten(db::Table& cursor, LineEncoder& encoder, const std::vector<qint64>& written,
                      const Renumbered& renumbered);
    Ordered inPlaces();
    // Hands the section the lines of `order`, joined in runs where they
    // have no URL (those of the last copy's runs still standing moved out
    // of runs_ and reused); answers the runs of this copy.
    std::vector<Run> writeRuns(const Ordered& order, LineSectionWriter& section);
    Entry encode(LineEncoder& encoder, Kept& kept);
    void forget();

    std::unordered_map<qint64, Kept> rows_;  // by rowid
    quint64 stamp_ = 0;                      // the last encoding's number
    // Every row of rows_ in order, kept while the cursor's order is the
    // primary key (fMisNo, fKouNo, fGyoNo): a copy after a few writes then
    // places the written rows by their numbers instead of reading the order
    // of every row again. Empty when not kept.
    std::vector<Place> places_;
    std::vector<Run> runs_;  // the last copy's, in its order
    db::ChangeMark mark_;
    QString key_, index_;
    int version_ = -1;
};

}  // namespace nm::nm8
