// Layout files of a report name: the order of the kinds of file and names
// that would leave the layout folder.
#include "print/documents/document_run.h"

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
