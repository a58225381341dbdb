// Record files written all-or-nothing: records copied and arrays shared by
// the caller reach the file in order, and a write that fails at any byte
// leaves the file being replaced as it was, with no temporary file behind.
#include "estimatefile/records/record_file.h"
#include "platform/errors.h"
#include "support/file_size_limit.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <algorithm>

#include <unistd.h>

using namespace nm;

namespace {

constexpr int kSize = 16;

RecordBuffer record(char c) {
    RecordBuffer r(kSize);
    for (int i = 0; i < kSize; ++i) r.putU8(i, static_cast<quint8>(c));
    return r;
}

// Appends records one by one and shared arrays of three, alternately,
// enough of them to need several gathered writes; answers the expected bytes.
QByteArray writeMixed(RecordFileWriter& out, int groups) {
    QByteArray expected;
    for (int g = 0; g < groups; ++g) {
        const RecordBuffer single = record(static_cast<char>('a' + g % 26));
        out.append(single);
        expected += single.bytes();
        QByteArray three = record('0').bytes() + record('1').bytes() + record(static_cast<char>('A' + g % 26)).bytes();
        out.appendShared(three, 3);
        expected += three;
    }
    return expected;
}

// Files in the folder besides the target.
QStringList leftovers(const test::ScratchDir& dir) {
    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("target.dat"));
    return names;
}

// The leftovers once the replaced file's kept name (".~<name>.replaced"),
// removed off the committing thread, is gone (waited for up to five seconds).
QStringList leftoversAfterRelease(const test::ScratchDir& dir) {
    const auto kept = [](const QString& name) { return name.startsWith(QLatin1String(".~")); };
    QStringList names = leftovers(dir);
    for (const QDeadlineTimer deadline(5000); std::any_of(names.begin(), names.end(), kept) && !deadline.hasExpired();) {
        QThread::msleep(10);
        names = leftovers(dir);
    }
    return names;
}

}  // namespace

TEST(RecordFileWriter, CopiedRecordsAndSharedArraysReachTheFileInOrder) {
    const test::ScratchDir dir;
    const QString target = dir.file("target.dat");
    // 40,000 groups: more than a megabyte and more pieces than one gathered
    // write takes.
    for (int groups : {0, 1, 40000}) {
        SCOPED_TRACE(groups);
        RecordFileWriter out(target);
        const QByteArray expected = writeMixed(out, groups);
        EXPECT_EQ(out.recordsWritten(), 4 * groups);
        out.commit(RecordFileWriter::Sync::NoSync);
        EXPECT_EQ(dir.read("target.dat"), expected);
    }
    EXPECT_TRUE(leftoversAfterRelease(dir).isEmpty());
}

// A copy replacing another keeps the old file under a second name through
// the rename and drops that name afterwards; a kept name an interrupted copy
// left goes at the next commit, and another link to the old file keeps the
// old bytes.
TEST(RecordFileWriter, AReplacedCopyLeavesNoSecondName) {
    const test::ScratchDir dir;
    dir.write("target.dat", "old copy");
    dir.write(".~target.dat.replaced", "left by a killed copy");
    ASSERT_EQ(::link(QFile::encodeName(dir.file("target.dat")).constData(),
                     QFile::encodeName(dir.file("elsewhere.dat")).constData()),
              0);
    RecordFileWriter out(dir.file("target.dat"));
    out.append(record('n'));
    out.commit(RecordFileWriter::Sync::NoSync);
    EXPECT_EQ(dir.read("target.dat"), record('n').bytes());
    EXPECT_EQ(leftoversAfterRelease(dir), QStringList{"elsewhere.dat"});
    EXPECT_EQ(dir.read("elsewhere.dat"), "old copy");
}

TEST(RecordFileWriter, ASharedArrayChangedAfterItsAppendIsWrittenAsAppended) {
    const test::ScratchDir dir;
    RecordFileWriter out(dir.file("target.dat"));
    QByteArray kept = record('k').bytes();
    out.appendShared(kept, 1);
    kept.fill('x');  // the caller reuses its array for the next record
    out.appendShared(kept, 1);
    out.commit(RecordFileWriter::Sync::NoSync);
    EXPECT_EQ(dir.read("target.dat"), record('k').bytes() + QByteArray(kSize, 'x'));
}

TEST(RecordFileWriter, AWriteFailingAtAnyPointLeavesTheOldFile) {
    const test::ScratchDir dir;
    const QByteArray old = "the copy written before";
    dir.write("target.dat", old);
    // The new file's size is about 2.5 MB: the limits fail the first write,
    // one in the middle of a gathered write, the second chunk and the last
    // bytes.
    for (rlim_t limit : {rlim_t(0), rlim_t(100), rlim_t(700'000), rlim_t(1'100'000), rlim_t(2'559'999)}) {
        SCOPED_TRACE(limit);
        {
            const test::FileSizeLimit small(limit);
            EXPECT_THROW(
                {
                    RecordFileWriter out(dir.file("target.dat"));
                    writeMixed(out, 40000);
                    out.commit(RecordFileWriter::Sync::NoSync);
                },
                Error);
        }
        EXPECT_EQ(dir.read("target.dat"), old);
        EXPECT_TRUE(leftovers(dir).isEmpty()) << leftovers(dir).join(", ").toStdString();
    }
}
