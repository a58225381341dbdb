// Files opened for reading only when regular: links followed or refused as
// asked; FIFOs, folders and missing names never opened.
#include "platform/regular_file.h"
#include "support/scratch.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace nm::test {
namespace {

TEST(RegularFile, OpensRegularFilesAndLinksOnlyAsAsked) {
    ScratchDir dir;
    dir.write("plain.bmp", "plain");
    ASSERT_TRUE(QFile::link(dir.file("plain.bmp"), dir.file("link.bmp")));
    ASSERT_TRUE(QFile::link(dir.file("missing.bmp"), dir.file("dangling.bmp")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("fifo.bmp")).constData(), 0600), 0);
    const struct {
        const char* name;
        bool followed, refused;  // opened with each link rule
    } cases[] = {
        {"plain.bmp", true, true},
        {"link.bmp", true, false},
        {"dangling.bmp", false, false},
        {"fifo.bmp", false, false},
        {".", false, false},  // the folder
        {"missing.bmp", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const LinkRule rule : {LinkRule::Follow, LinkRule::Refuse}) {
            QFile f;
            const bool opened = OpenRegularFile(f, dir.file(c.name), rule);
            EXPECT_EQ(opened, rule == LinkRule::Follow ? c.followed : c.refused);
            EXPECT_EQ(f.isOpen(), opened);
            if (opened) EXPECT_EQ(f.readAll(), "plain");
        }
    }
}

}  // namespace
}  // namespace nm::test
