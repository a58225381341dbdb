// The item editor's scratch files in the work folder: item files (THinRec
// records, each followed by its picture bytes, no header) and set undo files
// (set rows as SetUndoRec records). Writers replace their file only when
// committed; readers check the whole file before the first record is used,
// so a damaged file changes nothing.
#pragma once

#include "app/calc/set_item_record.h"
#include "app/masters/bulk/hin_record.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <memory>
#include <vector>

namespace nm {

// File names. The undo files are the item editor's own, apart from the
// estimate window's undo snapshots.
inline const QString kHinUndoFile = QStringLiteral("hinundo1.dat");
inline const QString kSetUndoFile = QStringLiteral("setundo1.dat");
inline const QString kRowClipboardFile = QStringLiteral("temphin.dat");
inline const QString kCodeChangeFile = QStringLiteral("temphin2.dat");

// Writes an item file: records with their pictures, streamed; the file is
// replaced by commit() (dropped when the writer goes without it).
class HinFileWriter {
public:
    explicit HinFileWriter(const QString& path);
    // Writes the record (kind as given) and the picture after it; the
    // record's picture length is set to the picture's size.
    void write(THinRec rec, HinRecKind kind, const QByteArray& picture);
    // The current row of the binding's table with its picture.
    void writeRow(const HinRowBinding& row, HinRecKind kind);
    void commit();

private:
    QSaveFile file_;
};

// Reads an item file. The constructor checks the whole file (every record
// whole, every picture inside the file) and raises nm::Error with the
// message `damaged` otherwise; a missing file raises nm::Error as well.
class HinFileReader {
public:
    HinFileReader(const QString& path, const QString& damaged);
    int count() const { return count_; }
    void rewind();
    // The next record; its picture is skipped unless picture() reads it.
    bool next(THinRec& rec);
    // The picture bytes of the record last read by next().
    QByteArray picture();

private:
    QFile file_;
    int count_ = 0;
    qint64 pending_ = 0;  // picture bytes of the last record not yet read
};

// A set row in a set undo file: the shared set record (its tag holds the
// kind: 0 insert again, 1 delete, 2 codes changed) followed by the exact
// quantity, which the record's whole-number slot cannot keep.
struct SetUndoRec {
    THinSetRec rec;
    double quantity = 1;
};
inline constexpr int kSetUndoRecSize = kHinSetRecSize + 8;
// The kinds of set rows in a set undo file.
inline constexpr int kSetInsert = 0;   // insert again at its line
inline constexpr int kSetDelete = 1;   // delete the row at (fCD, fGyo)
inline constexpr int kSetRecoded = 2;  // codes changed: fCD/fHinCD new, foCD/foHinCD before

// The current row of a set table as a record of the kind.
SetUndoRec ReadSetRow(db::Table& sets, int kind);
// Writes the record into the current row of a set table in edit or insert
// state (fCD only when `withCode`), the exact quantity included.
void WriteSetRow(db::Table& sets, const SetUndoRec& rec, bool withCode);
// Opens `sets` (the set table, not yet open) over the rows that name `code`
// as their set (flag "1") or as a component (flag "2"). Any other flag
// leaves it closed and returns false.
bool OpenSetRowsNaming(db::Table& sets, int code, const QString& flag);

// Writes a set undo file on commit().
class SetFileWriter {
public:
    explicit SetFileWriter(QString path) : path_(std::move(path)) {}
    void add(const SetUndoRec& rec);
    bool isEmpty() const { return bytes_.isEmpty(); }
    void commit();

private:
    QString path_;
    QByteArray bytes_;
};

// The records of a set undo file; none when it does not exist. A size that
// is not a whole number of records raises nm::Error `damaged`.
std::vector<SetUndoRec> ReadSetFile(const QString& path, const QString& damaged);

// The message for a damaged undo file.
QString DamagedUndoMessage();

}  // namespace nm
