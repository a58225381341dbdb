// Layout files as records: families by name, byte-identical round trips,
// field access through the shared tables.
#include "layout_fixture.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/layout_file.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

using namespace nm;
using test::Rec;

// The record size depends on the extension alone and ignores its case, as "A.RP6" shows: .rp8,
// .rp6, .rp3 and .rp2 share 225-byte records, .nrp has 193, .rp1 has 207, and any other name gives
// 0.
TEST(LayoutFile, RecordSizeFollowsTheFamily) {
    struct Case { const char* name; int size; };
    for (const Case& c : {Case{"a.rp8", 225}, Case{"A.RP6", 225}, Case{"x.rp3", 225}, Case{"x.rp2", 225},
                          Case{"old.nrp", 193}, Case{"g.rp1", 207}, Case{"notes.txt", 0}})
        EXPECT_EQ(LayoutRecordSize(c.name), c.size) << c.name;
}

// The output must equal the input byte for byte, including the header, the CP932 texts and the
// zero-padded 216-byte picture chunks, so bytes that no field table names must also survive the
// round trip.
TEST(LayoutFile, ReadAndWrittenAgainIsByteIdentical) {
    Rec items(7);
    test::Item(items, 0, 1, 1, 15, 100, 100, 500, 60);
    Rec texts(1);
    texts.text(1, QStringLiteral("見積条件")).text(193, QStringLiteral("〃"));
    const QByteArray original =
        test::Join({test::Header(), texts, items}) + test::PictureRecords(12, test::BmpBytes(9, 9, Qt::red));
    test::ScratchDir dir;
    dir.write("in.rp8", original);
    LayoutFile file;
    QString error;
    ASSERT_TRUE(ReadLayoutFile(dir.file("in.rp8"), &file, &error)) << error.toStdString();
    ASSERT_TRUE(WriteLayoutFile(dir.file("out.rp8"), file, &error));
    EXPECT_EQ(dir.read("out.rp8"), original);
}

TEST(LayoutFile, FieldsReadAndWriteThroughTheTables) {
    LayoutFile file;
    // One header record is parsed at 225 bytes, with nullptr passed where the error text would go.
    ASSERT_TRUE(ParseLayoutRecords(test::Join({test::Header(600, '3', 2)}), 225, &file, nullptr));
    const LayoutRecord& h = file.records[0];
    EXPECT_EQ(h.Int(layout::header::Version), 600);
    EXPECT_EQ(h.Int(layout::header::ReportKind), '3');
    EXPECT_EQ(h.Int(layout::header::Paper), 2);
    // Rows2 reads offset 37, where Header writes 30.
    EXPECT_EQ(h.Int(layout::header::Rows2), 30);

    // Signed geometry, unsigned colours, slots by stride, texts cut whole.
    LayoutRecord shapes(225, layout::kShapes);
    // The last argument picks a slot. Left strides 2 bytes from 15 and PenColor strides 4 bytes
    // from 106, so slot 6 lands at 15 + 12 and at 106 + 24, as the expected bytes spell out.
    shapes.SetInt(layout::shapes::Left, -120, 6);
    shapes.SetInt(layout::shapes::PenColor, 0x80FF0000u, 6);
    Rec expected(4);
    expected.i16(15 + 12, -120).i32(106 + 24, 0x80FF0000u);
    EXPECT_EQ(shapes.Bytes(), expected.bytes());
    EXPECT_EQ(shapes.Int(layout::shapes::Left, 6), -120);
    EXPECT_EQ(shapes.Int(layout::shapes::PenColor, 6), 0x80FF0000u);
    LayoutRecord label(225, layout::kLabel);
    label.SetText(layout::label::FontName, QString(20, QChar(0x3042)));  // 40 bytes into 32
    // Each U+3042 takes two CP932 bytes, so the 32-byte field keeps 16 whole characters.
    EXPECT_EQ(label.Text(layout::label::FontName), QString(16, QChar(0x3042)));
    EXPECT_EQ(label.Raw(172, 4), QByteArray(4, '\0'));  // the next field untouched
}

TEST(LayoutFile, DamagedFilesAreRefused) {
    test::ScratchDir dir;
    dir.write("empty.rp8", QByteArray());
    dir.write("cut.rp8", QByteArray(300, '\0'));
    LayoutFile file;
    for (const char* name : {"empty.rp8", "cut.rp8", "missing.rp8"}) {
        QString error;
        EXPECT_FALSE(ReadLayoutFile(dir.file(name), &file, &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
        EXPECT_TRUE(file.records.empty()) << name;
    }
}
