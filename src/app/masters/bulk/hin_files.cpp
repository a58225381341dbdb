// The item editor's scratch files; see hin_files.h.
#include "app/masters/bulk/hin_files.h"

#include "platform/db/table.h"
#include "platform/errors.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

namespace nm {

namespace {

// Reads and writes the item editor's scratch files, and moves set rows between the set table and
// set undo records. HinFileWriter streams each record, followed by its picture, into a QSaveFile
// that replaces the target only on commit(). HinFileReader walks the whole file in its
// constructor, counting records and checking every picture length, and then rewinds. After that,
// next() and picture() read the file in order, with pending_ holding the unread picture bytes of
// the last record. SetFileWriter gathers set records in memory and writes them in one go on
// commit(); ReadSetFile reads them back.
Error fileError(const QFileDevice& file) {
    return Error(QStringLiteral("\r\nファイル %1 に書き込めません。\r\n%2").arg(file.fileName(), file.errorString()));
}

// A zero size writes nothing, so an empty picture adds no bytes; a short write throws with the
// file name and Qt's error text.
void writeAll(QSaveFile& file, const char* data, qint64 size) {
    if (size > 0 && file.write(data, size) != size) throw fileError(file);
}

}  // namespace

QString DamagedUndoMessage() {
    return QStringLiteral("\r\n元に戻すデータが壊れています。品名マスタは変更されていません。");
}

HinFileWriter::HinFileWriter(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly)) throw fileError(file_);
}

// The record is taken by value, so kind and picture length are set on a copy. The length written
// must match the bytes that follow, because the reader uses it to find the next record.
void HinFileWriter::write(THinRec rec, HinRecKind kind, const QByteArray& picture) {
    rec.setKind(kind);
    rec.setPictureLength(qint32(picture.size()));
    writeAll(file_, rec.bytes().constData(), kHinRecSize);
    writeAll(file_, picture.constData(), picture.size());
}

void HinFileWriter::writeRow(const HinRowBinding& row, HinRecKind kind) {
    QByteArray picture;
    const THinRec rec = row.read(&picture);
    write(rec, kind, picture);
}

void HinFileWriter::commit() {
    if (!file_.commit()) throw fileError(file_);
}

HinFileReader::HinFileReader(const QString& path, const QString& damaged) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("\r\nファイル %1 を開けません。").arg(path));
    const qint64 size = file_.size();
    qint64 at = 0;
    char length[4];
    while (at < size) {
        // Each step needs a whole 472-byte record and reads its picture length at offset 388. With
        // a 1000-byte file, a first record with a 100-byte picture moves at to 572; the 428 bytes
        // left are too few for a record, so the file counts as damaged.
        if (size - at < kHinRecSize || !file_.seek(at + 388) || file_.read(length, 4) != 4) throw Error(damaged);
        const qint32 picture = qFromLittleEndian<qint32>(length);
        // A negative length, or one that runs past the file's end, also counts as damaged.
        if (picture < 0 || picture > size - at - kHinRecSize) throw Error(damaged);
        at += kHinRecSize + picture;
        ++count_;
    }
    // The check loop leaves the position after a length field, so reading restarts from byte 0.
    rewind();
}

void HinFileReader::rewind() {
    file_.seek(0);
    pending_ = 0;
}

bool HinFileReader::next(THinRec& rec) {
    // Skips the previous record's picture when picture() was not called for it.
    if (pending_ > 0) file_.seek(file_.pos() + pending_);
    pending_ = 0;
    char bytes[kHinRecSize];
    if (file_.read(bytes, kHinRecSize) != kHinRecSize) return false;
    rec = THinRec::fromBytes(bytes);
    pending_ = rec.pictureLength();
    return true;
}

// Valid only right after next(); a second call returns nothing, because pending_ has been cleared.
QByteArray HinFileReader::picture() {
    const QByteArray bytes = file_.read(pending_);
    pending_ = 0;
    return bytes;
}

// Flag "1" keeps the default index, while flag "2" switches to fHinCD before Open; SetRange then
// limits the rows to those keyed by code.
bool OpenSetRowsNaming(db::Table& sets, int code, const QString& flag) {
    const bool isSet = flag == QLatin1String("1");
    if (!isSet && flag != QLatin1String("2")) return false;
    if (!isSet) sets.SetIndexName(QStringLiteral("fHinCD"));
    sets.Open();
    sets.SetRange({code}, {code});
    return true;
}

SetUndoRec ReadSetRow(db::Table& sets, int kind) {
    SetUndoRec r;
    r.rec.tag = int16_t(kind);
    r.rec.fCD = sets.FieldByName("fCD").AsInteger();
    r.rec.fGyo = int16_t(sets.FieldByName("fGyo").AsInteger());
    r.rec.fHinCD = sets.FieldByName("fHinCD").AsInteger();
    const db::Field& bai = sets.FieldByName("fbai");
    // A null fbai counts as 1. The record's 16-bit fBai gets the rounded value clamped to its
    // range, so 40000 becomes 32767, while quantity keeps the exact number.
    r.quantity = bai.IsNull() ? 1 : bai.AsFloat();
    r.rec.fBai = int16_t(qBound(-32768.0, std::nearbyint(r.quantity), 32767.0));
    r.rec.foCD = sets.FieldByName("foCD").AsInteger();
    r.rec.foHinCD = sets.FieldByName("foHinCD").AsInteger();
    r.rec.fKu1 = int16_t(sets.FieldByName("fKu1").AsInteger());
    return r;
}

void WriteSetRow(db::Table& sets, const SetUndoRec& r, bool withCode) {
    if (withCode) sets.FieldByName("fCD").SetAsInteger(r.rec.fCD);
    sets.FieldByName("fGyo").SetAsInteger(r.rec.fGyo);
    sets.FieldByName("fHinCD").SetAsInteger(r.rec.fHinCD);
    sets.FieldByName("fbai").SetAsFloat(r.quantity);
    sets.FieldByName("foCD").SetAsInteger(r.rec.foCD);
    sets.FieldByName("foHinCD").SetAsInteger(r.rec.foHinCD);
    sets.FieldByName("fKu1").SetAsInteger(r.rec.fKu1);
}

// The set record is padded to kSetUndoRecSize, and the quantity is stored as a little-endian
// double in the last 8 bytes.
void SetFileWriter::add(const SetUndoRec& r) {
    QByteArray bytes = HinSetRecBytes(r.rec);
    bytes.resize(kSetUndoRecSize);
    qToLittleEndian(r.quantity, bytes.data() + kHinSetRecSize);
    bytes_ += bytes;
}

// An empty writer still replaces the file with an empty one on commit; isEmpty() lets the caller
// decide whether to commit.
void SetFileWriter::commit() {
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) throw fileError(file);
    writeAll(file, bytes_.constData(), bytes_.size());
    if (!file.commit()) throw fileError(file);
}

std::vector<SetUndoRec> ReadSetFile(const QString& path, const QString& damaged) {
    QFile file(path);
    // Unlike HinFileReader, a missing file is not an error here.
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("\r\nファイル %1 を開けません。").arg(path));
    const QByteArray bytes = file.readAll();
    if (bytes.size() % kSetUndoRecSize != 0) throw Error(damaged);
    std::vector<SetUndoRec> out;
    for (qsizetype at = 0; at < bytes.size(); at += kSetUndoRecSize) {
        SetUndoRec r;
        HinSetRecFromBytes(bytes, at, r.rec);
        r.quantity = qFromLittleEndian<double>(bytes.constData() + at + kHinSetRecSize);
        out.push_back(r);
    }
    return out;
}

}  // namespace nm
