// THinRec: one item row of M9HINMEI.DB as the 472-byte record of the item
// editor's scratch files (row clipboard, undo files, the work copy of a code
// change). Little-endian numbers, zero-terminated CP932 texts in zero-filled
// slots; the record carries the length of the JPEG picture that follows it
// in the file.
//
//   offset size  content          offset size  content
//        0    2  kind '0' '1' '2'    241  2x4  fLMode fPen fLine fClip
//        2    4  fCD                 249    9  fSymbol
//        6   81  fMei                258    1  fSetFlg
//       87    5  fTani               259  129  fURL
//       92    8  fTanka              388    4  picture length
//      100    8  fGenka              392   33  fExpCD1
//      108  8x5  fKake1..fKake5      425   19  fExpCD2
//      148    2  fHinsyu             444  2x2  fRi1 fRi2
//      150   65  fHinban             448    8  fHokyu
//      215   21  fTiiki              456    8  fTeika
//      236    4  fColor (0: empty)   464    8  fHinSu1
//      240    1  fType1
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace nm {

namespace db {
class Field;
class Table;
}

inline constexpr int kHinRecSize = 472;

// The record kinds of the undo files: '0' restore (edit or append), '1'
// delete (a row the operation created), '2' restore only when it exists.
enum class HinRecKind : char { Restore = '0', Remove = '1', RestoreExisting = '2' };

class THinRec {
public:
    THinRec();  // all zero
    // The record held in 472 bytes.
    static THinRec fromBytes(const char* bytes);
    const QByteArray& bytes() const { return bytes_; }

    HinRecKind kind() const;
    void setKind(HinRecKind kind);
    int code() const;
    void setCode(int code);
    qint32 pictureLength() const;
    void setPictureLength(qint32 length);
    QString setFlag() const;
    // A field's value by its table name (fMei, fTanka, fSetFlg ...).
    QString text(const char* field) const;
    double number(const char* field) const;

private:
    friend class HinRowBinding;
    QByteArray bytes_;
};

// The item fields a record carries, in record order (fCD first).
const QStringList& HinRecFields();

// The fields of an item table resolved once, for moving many rows between
// the table and records.
class HinRowBinding {
public:
    explicit HinRowBinding(db::Table& items);

    // The current row as a record (kind '0'); its picture into `picture`
    // when given. The record's picture length is the picture's size.
    THinRec read(QByteArray* picture = nullptr) const;
    // Writes the record's fields into the current row, which is in edit or
    // insert state: every field of `fields` (all when empty) except fCD,
    // which is written only when `withCode`. Empty texts and a zero fColor
    // leave the field empty. The picture is the caller's.
    void write(const THinRec& rec, bool withCode, const QStringList& fields = {}) const;

    db::Table& table() const { return items_; }
    db::Field& picture() const { return *picture_; }

    struct Slot;  // a field's place in the record

private:
    db::Table& items_;
    std::vector<std::pair<const Slot*, db::Field*>> slots_;
    db::Field* picture_ = nullptr;
};

}  // namespace nm
