// Layout files of a report name: the order of the kinds of file and names
// that would leave the layout folder.
#include "print/documents/document_run.h"

#include "layoutfile/layout_fixture.h"
#include "print/print_form.h"
#include "layout_only_form.h"
#include "support/scratch.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace nm;

TEST(DocumentRun, TheLayoutOfANameIsTheFirstKindThatExists) {
    test::ScratchDir dir;
    for (const char* file : {"見積.rp6", "見積.nrp", "見積.rp8x", "集計.nrp", "集計.rp2"})
        dir.write(QString::fromUtf8(file), "x");
    QDir().mkpath(dir.file("sub"));
    dir.write("sub/内.rp8", "x");
    struct Case {
        const char* name;
        const char* found;
    };
    const Case cases[] = {
        {"見積", "見積.rp6"}, {"集計", "集計.rp2"}, {"無い", ""},
        {"", ""},             {"sub/内", ""},       {"../見積", ""},
    };
    for (const Case& c : cases) {
        const QString found = FindLayoutFile(dir.path(), QString::fromUtf8(c.name));
        EXPECT_EQ(found, *c.found ? dir.file(QString::fromUtf8(c.found)) : QString()) << c.name;
    }
}

TEST(DocumentRun, TheReaderFollowsTheRecordFamily) {
    // ".rp3" holds 225-byte records and ".rp1" 207-byte ones, both read by
    // the current reader; ".nrp" 193-byte records by the old one.
    test::ScratchDir dir;
    const QByteArray header = test::Header(100, '1', 5).bytes();
    dir.write("g2.rp3", header);
    dir.write("g1.rp1", header.left(207));
    test::Rec old(0, 193);
    old.i16(1, 1).u8(138, '3').i16(32, 10).i16(34, 10);
    const float row = 7.0f;
    old.raw(36, QByteArray(reinterpret_cast<const char*>(&row), 4));
    dir.write("n.nrp", old.bytes());
    struct Case { const char* file; int repKind; bool landscape; };
    for (const Case& c : {Case{"g2.rp3", 1, true}, Case{"g1.rp1", 1, true}, Case{"n.nrp", 3, false}}) {
        LayoutOnlyForm form;
        QString error;
        ASSERT_TRUE(LoadDocumentLayout(form, dir.file(c.file), {}, &error)) << c.file << " " << error.toStdString();
        EXPECT_EQ(form.Page.RepKind, c.repKind) << c.file;
        EXPECT_EQ(form.Page.Landscape, c.landscape) << c.file;
    }
}
