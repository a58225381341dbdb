// The item editor's scratch records and files: THinRec against a record laid
// out by hand, and the whole-file check before Undo uses a file.
#include "app/masters/bulk/hin_files.h"
#include "app/masters/bulk/item_undo.h"
#include "platform/cp932.h"
#include "platform/errors.h"

#include "app/masters/item_rows_fixture.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

// A record built from the byte table, independent of the codec.
QByteArray handMadeRecord(int code, qint32 pictureLength) {
    // The record is 472 bytes, little-endian and zero wherever no field is set, and it is followed
    // by a picture whose length is written at offset 388. The 16-bit '2' at offset 0 reads back as
    // RestoreExisting, and the code sits at offset 2.
    QByteArray b(472, '\0');
    qToLittleEndian<quint16>('2', b.data() + 0);
    qToLittleEndian<qint32>(code, b.data() + 2);
    // The name is encoded as CP932 and written from offset 6.
    const QByteArray name = cp932::encode(QStringLiteral("配管ﾊﾟｲﾌﾟ"));
    b.replace(6, name.size(), name);
    b.replace(87, 2, cp932::encode(QStringLiteral("ｍ")));
    qToLittleEndian<double>(1234.5, b.data() + 92);
    qToLittleEndian<double>(0.125, b.data() + 108 + 8 * 4);  // fKake5
    qToLittleEndian<qint16>(4321, b.data() + 148);
    b.replace(150, 5, "AB-12");
    qToLittleEndian<qint32>(0x0000FF, b.data() + 236);
    b[258] = '1';
    b.replace(259, 19, "http://example.test");
    qToLittleEndian<qint32>(pictureLength, b.data() + 388);
    b.replace(392, 4, "K123");
    qToLittleEndian<qint16>(7, b.data() + 446);
    qToLittleEndian<double>(9876.25, b.data() + 456);
    qToLittleEndian<double>(0.5, b.data() + 464);
    return b;
}

class ItemRowFilesTest : public ItemRowsFixture {};

// The file holds 1005 with a 16-byte picture and 1006 with none, so the count is 2 and picture()
// gives the picture of the record just read.
TEST_F(ItemRowFilesTest, RecordsLaidOutByHandReadAndWriteBackByteForByte) {
    const QByteArray jpeg("\xFF\xD8\xFF\xE0jpeg-bytes\xFF\xD9", 16);
    QFile file(work + kHinUndoFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(handMadeRecord(1005, jpeg.size()) + jpeg + handMadeRecord(1006, 0));
    file.close();

    HinFileReader in(work + kHinUndoFile, DamagedUndoMessage());
    EXPECT_EQ(in.count(), 2);
    THinRec rec;
    ASSERT_TRUE(in.next(rec));
    EXPECT_EQ(rec.kind(), HinRecKind::RestoreExisting);
    EXPECT_EQ(rec.code(), 1005);
    EXPECT_EQ(rec.text("fMei"), QStringLiteral("配管ﾊﾟｲﾌﾟ"));
    EXPECT_EQ(rec.text("fURL"), QStringLiteral("http://example.test"));
    EXPECT_EQ(rec.number("fTeika"), 9876.25);
    EXPECT_EQ(rec.number("fKake5"), 0.125);
    EXPECT_EQ(rec.setFlag(), QStringLiteral("1"));
    EXPECT_EQ(in.picture(), jpeg);
    ASSERT_TRUE(in.next(rec));
    EXPECT_EQ(rec.code(), 1006);
    EXPECT_FALSE(in.next(rec));

    // Into a row and out again: the same bytes.
    db::Table items(dbm->DbHin, "M9HINMEI.DB");
    items.Open();
    // The binding writes a record into the current row and reads the row back as a record.
    const HinRowBinding row(items);
    // rewind restarts the reader at the first record.
    in.rewind();
    ASSERT_TRUE(in.next(rec));
    items.Append();
    row.write(rec, true);
    row.picture().SetAsBytes(in.picture());
    items.Post();
    QByteArray picture;
    THinRec back = row.read(&picture);
    // The kind is set to the hand-made record's kind before all 472 bytes are compared.
    back.setKind(HinRecKind::RestoreExisting);
    EXPECT_EQ(back.bytes(), handMadeRecord(1005, jpeg.size()));
    EXPECT_EQ(picture, jpeg);
    // The colour and fRi2 come from offsets 236 and 446 of the record.
    EXPECT_EQ(items.FieldByName("fColor").AsInteger(), 0xFF);
    EXPECT_EQ(items.FieldByName("fRi2").AsInteger(), 7);
}

// Cases: 300 bytes cut the record short, and 474 bytes hold only two of the four picture bytes. In
// others, a length of 1 << 20 runs past the two trailing bytes, the length is negative, or the
// second record is one byte short. Each must throw the damaged-undo message.
TEST_F(ItemRowFilesTest, DamagedUndoFilesChangeNothing) {
    addItem(1005, {{"fMei", "元"}});
    const QByteArray good = handMadeRecord(1005, 4) + QByteArray("\xFF\xD8\xFF\xD9", 4);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"record cut short", good.left(300)},
        {"picture cut short", good.left(474)},
        {"picture length past the end", handMadeRecord(1005, 1 << 20) + "xx"},
        {"negative picture length", handMadeRecord(1005, -5)},
        {"second record cut", good + good.left(471)},
    };
    const QStringList before = items();
    for (const auto& c : cases) {
        QFile file(work + kHinUndoFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // Reaching ADD_FAILURE means the damaged file was accepted.
        try {
            UndoItemRows(*dbm, work);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), DamagedUndoMessage()) << c.what;
        }
        // The whole file is checked before it is used, so the items stay as they were and the file
        // itself is kept.
        EXPECT_EQ(items(), before) << c.what;
        QFile kept(work + kHinUndoFile);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes) << c.what << ": the file itself is kept";
    }
}

}  // namespace
}  // namespace nm::test
