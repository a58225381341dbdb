// A file rewritten through its spare: whatever the spare held before, the
// file at the name is byte for byte the version committed; a spare that is
// not what the last write left is made again; and a write that fails or is
// killed at any step leaves the previous version whole at the name.
#include "estimatefile/records/spare_copy.h"
#include "platform/errors.h"
#include "support/file_size_limit.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace nm;

namespace {

constexpr int kRecord = 859;

QByteArray record(int n) {
    QByteArray r(kRecord, '\0');
    for (int i = 0; i < kRecord; ++i) r[i] = static_cast<char>('a' + (n * 7 + i / 97) % 26);
    return r;
}

// A version of the file: records kept between versions as a cache keeps
// them (the same arrays, shared), in the order given.
struct Lines {
    std::vector<QByteArray> kept;
    explicit Lines(int count) {
        for (int i = 0; i < count; ++i) kept.push_back(record(i));
    }
    std::vector<QByteArray> pieces(const QByteArray& header) const {
        std::vector<QByteArray> p{header};
        p.insert(p.end(), kept.begin(), kept.end());
        return p;
    }
};

QByteArray joined(const std::vector<QByteArray>& pieces) {
    QByteArray all;
    for (const QByteArray& p : pieces) all += p;
    return all;
}

QStringList folderNames(const test::ScratchDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

const QString kSpareName = QStringLiteral(".~~=copy.nm8.spare");

}  // namespace

// Versions that shift, grow, shrink, repeat and change records in place
// (the kept arrays changed after they were written, as a cache re-encodes a
// line): each one lands byte for byte, and a repeated version writes
// nothing once the spare holds it.
TEST(SpareCopy, EveryVersionLandsWholeWhateverTheSpareHeld) {
    const test::ScratchDir dir;
    const QString file = dir.file("~=copy.nm8");
    Lines lines(3000);
    struct Change {
        const char* what;
        std::function<void(Lines&)> apply;
    };
    const Change changes[] = {
        {"first", [](Lines&) {}},
        {"second", [](Lines&) {}},
        {"same again", [](Lines&) {}},
        {"one line edited in place", [](Lines& l) { l.kept[1500][10] = 'X'; }},
        {"edited deep inside another line", [](Lines& l) { l.kept[700][600] = 'X'; }},
        {"and in the next one", [](Lines& l) { l.kept[701][858] = 'Z'; }},
        {"inserted near the top", [](Lines& l) { l.kept.insert(l.kept.begin() + 2, record(9001)); }},
        {"inserted near the end", [](Lines& l) { l.kept.insert(l.kept.end() - 3, record(9002)); }},
        {"deleted in the middle", [](Lines& l) { l.kept.erase(l.kept.begin() + 1000, l.kept.begin() + 1010); }},
        {"last line edited", [](Lines& l) { l.kept.back()[kRecord - 1] = 'Y'; }},
        {"all but one gone", [](Lines& l) { l.kept.resize(1); }},
        {"grown again", [](Lines& l) { for (int i = 0; i < 2000; ++i) l.kept.push_back(record(i + 5)); }},
        {"empty", [](Lines& l) { l.kept.clear(); }},
        {"back", [](Lines& l) { for (int i = 0; i < 100; ++i) l.kept.push_back(record(i)); }},
    };
    {
        SpareCopy copy;
        int n = 0;
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            c.apply(lines);
            // The header changes with every version, as record 2's totals do.
            const QByteArray header = c.what == std::string("empty") ? QByteArray() : record(100 + n++ % 3);
            const std::vector<QByteArray> pieces = lines.pieces(header);
            copy.commit(file, pieces);
            copy.wait();
            EXPECT_EQ(dir.read("~=copy.nm8"), joined(pieces));
        }
        // A version committed three times: the third finds it in the spare.
        const std::vector<QByteArray> pieces = lines.pieces(record(1));
        for (int i = 0; i < 3; ++i) copy.commit(file, pieces);
        copy.wait();
        EXPECT_EQ(copy.bytesWritten(), 0);
        EXPECT_EQ(dir.read("~=copy.nm8"), joined(pieces));
        EXPECT_EQ(folderNames(dir), (QStringList{kSpareName, "~=copy.nm8"}));
    }
    // The spare goes with its owner; the copy stays.
    EXPECT_EQ(folderNames(dir), QStringList{"~=copy.nm8"});
}

// A spare that is gone, replaced by another file or by a link to a file
// elsewhere is not what the last write left: it is made anew, and nothing
// is written through the link.
TEST(SpareCopy, ASpareTouchedByOthersIsMadeAnew) {
    const test::ScratchDir dir;
    const QString file = dir.file("~=copy.nm8");
    const QString spare = dir.file(kSpareName);
    dir.write("victim.dat", "not to be written");
    const std::vector<std::pair<const char*, std::function<void()>>> tamper = {
        {"removed", [&] { QFile::remove(spare); }},
        {"replaced by another file of its size",
         [&] {
             // Written beside it first, so that it cannot get the inode back.
             dir.write("other", QByteArray(dir.read(kSpareName).size(), 'z'));
             ASSERT_EQ(std::rename(QFile::encodeName(dir.file("other")).constData(),
                                   QFile::encodeName(spare).constData()),
                       0);
         }},
        {"replaced by a link",
         [&] {
             QFile::remove(spare);
             ASSERT_EQ(::symlink(QFile::encodeName(dir.file("victim.dat")).constData(),
                                 QFile::encodeName(spare).constData()),
                       0);
         }},
    };
    for (const auto& [what, apply] : tamper) {
        SCOPED_TRACE(what);
        SpareCopy copy;
        Lines lines(400);
        for (int i = 0; i < 2; ++i) copy.commit(file, lines.pieces(record(i)));
        copy.wait();
        apply();
        lines.kept[200][0] = 'Q';
        const std::vector<QByteArray> pieces = lines.pieces(record(7));
        copy.commit(file, pieces);
        copy.wait();
        EXPECT_EQ(dir.read("~=copy.nm8"), joined(pieces));
        EXPECT_EQ(dir.read("victim.dat"), "not to be written");
        // The next version patches the spare just made.
        lines.kept[300][0] = 'R';
        const std::vector<QByteArray> next = lines.pieces(record(7));
        copy.commit(file, next);
        copy.wait();
        EXPECT_EQ(dir.read("~=copy.nm8"), joined(next));
    }
}

// A write that fails at any point (the file size limit stops it at the
// first byte, in the middle and at the last byte) leaves the version before
// at the name and raises the creation error; after the failure the next
// write runs on the caller's thread, and once the disk has room again the
// copy is whole.
TEST(SpareCopy, AFailedWriteLeavesThePreviousVersionAndTheNextOneRecovers) {
    const test::ScratchDir dir;
    const QString file = dir.file("~=copy.nm8");
    Lines lines(2000);
    const std::vector<QByteArray> old = lines.pieces(record(1));
    lines.kept.insert(lines.kept.begin(), record(4242));
    const std::vector<QByteArray> grown = lines.pieces(record(2));
    const qint64 size = joined(grown).size();
    for (rlim_t limit : {rlim_t(0), rlim_t(size / 2), rlim_t(size - 1)}) {
        SCOPED_TRACE(limit);
        SpareCopy copy;
        copy.commit(file, old);
        copy.commit(file, old);
        copy.wait();
        {
            const test::FileSizeLimit small(limit);
            copy.commit(file, grown);
            EXPECT_THROW(copy.wait(), Error);
            EXPECT_EQ(dir.read("~=copy.nm8"), joined(old));
            EXPECT_THROW(copy.commit(file, grown), Error);
            EXPECT_EQ(dir.read("~=copy.nm8"), joined(old));
        }
        copy.commit(file, grown);
        copy.wait();
        EXPECT_EQ(dir.read("~=copy.nm8"), joined(grown));
    }
}

// A program killed at each write, truncation and rename of a copy: the
// name holds the version before or the new one, whole, never a mixture; a
// restarted program writes its next version whole over whatever the spare
// was left holding.
TEST(SpareCopy, AKillAtAnyStepLeavesTheOldOrTheNewVersionWhole) {
    const test::ScratchDir dir;
    const QString file = dir.file("~=copy.nm8");
    // Enough lines that the shifted tail takes more than one gathered write.
    Lines lines(2500);
    const std::vector<QByteArray> v1 = lines.pieces(record(1));
    lines.kept[10][0] = 'E';
    const std::vector<QByteArray> v2 = lines.pieces(record(2));
    lines.kept.insert(lines.kept.begin() + 5, record(777));
    lines.kept[2400][5] = 'F';
    const std::vector<QByteArray> v3 = lines.pieces(record(3));
    int killedAt = 0;
    int kills = 0;
    for (;; ++killedAt) {
        SCOPED_TRACE(killedAt);
        SpareCopy copy;
        copy.commit(file, v1);
        copy.commit(file, v2);
        copy.wait();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int step = 0;
            SetSpareCopyStepHookForTesting([&step, killedAt] {
                if (step++ == killedAt) ::kill(::getpid(), SIGKILL);
            });
            copy.commit(file, v3);
            copy.wait();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const QByteArray atName = dir.read("~=copy.nm8");
        EXPECT_TRUE(atName == joined(v2) || atName == joined(v3)) << atName.size();
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(atName, joined(v3));
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++kills;
        SpareCopy restarted;
        const std::vector<QByteArray> v4 = lines.pieces(record(4));
        restarted.commit(file, v4);
        restarted.commit(file, v4);
        restarted.wait();
        EXPECT_EQ(dir.read("~=copy.nm8"), joined(v4));
    }
    // The gathered writes of the shifted tail, the new length and the rename.
    EXPECT_GE(kills, 5);
}
