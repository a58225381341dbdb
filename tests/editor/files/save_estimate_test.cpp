// Replacing an estimate file through the work file: the success path, the
// failures with their messages, and what each leaves on disk.
#include "estimatefile/save_estimate.h"

#include "platform/errors.h"
#include "platform/shell_files.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace nm {
namespace {

const QByteArray kOld = "old estimate bytes";
const QByteArray kNew = "new estimate bytes, longer than the old ones";

class SaveEstimateFile : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(scratch.file("trash"));
        SetTrashDirForTesting(scratch.file("trash"));
        QDir().mkpath(scratch.file("d"));
        target = scratch.file("d/見積A.nm8");
    }
    void TearDown() override { SetTrashDirForTesting({}); }

    // The files of the target's folder, sorted.
    QStringList folder() const {
        return QDir(scratch.file("d")).entryList(QDir::Files | QDir::System | QDir::Hidden,
                                                 QDir::Name);
    }
    EstimateFileWriter writes(const QByteArray& bytes) {
        return [this, bytes](const QString& path) {
            written = path;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
    }

    test::ScratchDir scratch;
    test::MessageRecorder boxes;
    QString target;
    QString written;
};

TEST_F(SaveEstimateFile, OverwriteReplacesTheFileAndTrashesTheOldOne) {
    scratch.write("d/見積A.nm8", kOld);
    replaceEstimateFile(SaveCommand::Overwrite, target, writes(kNew));
    EXPECT_EQ(written, scratch.file("d/~=見積A.nm8"));
    EXPECT_EQ(scratch.read("d/見積A.nm8"), kNew);
    EXPECT_EQ(folder(), QStringList{"見積A.nm8"});  // no "~=" file left
    EXPECT_TRUE(boxes.shown.empty());
    // The old version went to the trash under its old-file name.
    const QStringList trashed = QDir(scratch.file("trash/files")).entryList(QDir::Files);
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_EQ(trashed[0], "~=変更前_見積A.nm8");
}

TEST_F(SaveEstimateFile, SaveAsToANewNameNeedsNoOldFile) {
    replaceEstimateFile(SaveCommand::SaveAs, target, writes(kNew));
    EXPECT_EQ(scratch.read("d/見積A.nm8"), kNew);
    EXPECT_EQ(folder(), QStringList{"見積A.nm8"});
}

TEST_F(SaveEstimateFile, WorkFileIsCreatedAnewAndNeverThroughALink) {
    scratch.write("d/見積A.nm8", kOld);
    scratch.write("elsewhere.txt", "victim");
    // A leftover work file of an earlier failure, here a planted link.
    ASSERT_TRUE(QFile::link(scratch.file("elsewhere.txt"), scratch.file("d/~=見積A.nm8")));
    replaceEstimateFile(SaveCommand::Overwrite, target, writes(kNew));
    EXPECT_EQ(scratch.read("elsewhere.txt"), "victim");
    EXPECT_EQ(scratch.read("d/見積A.nm8"), kNew);
    EXPECT_EQ(folder(), QStringList{"見積A.nm8"});
}

TEST_F(SaveEstimateFile, ReadOnlyTargetIsRefusedWithoutAbort) {
    scratch.write("d/見積A.nm8", kOld);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(refuseReadOnlyTarget(target));
    EXPECT_EQ(boxes.texts(), QStringList{kReadOnlyTargetMessage});
    EXPECT_EQ(boxes.beeps, 1);
    EXPECT_EQ(folder(), QStringList{"見積A.nm8"});
    EXPECT_EQ(scratch.read("d/見積A.nm8"), kOld);
    // A writable or missing file is no refusal.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(refuseReadOnlyTarget(target));
    EXPECT_FALSE(refuseReadOnlyTarget(scratch.file("d/none.nm8")));
}

// The refusals before the rename: each shows its text, aborts, and leaves
// only the old file, intact.
TEST_F(SaveEstimateFile, FailuresBeforeTheRenameLeaveTheOriginal) {
    struct Case {
        SaveCommand command;
        QString message;
    };
    const Case cases[] = {
        {SaveCommand::Overwrite, "ファイルの上書きに失敗しました。ワークファイルを作成できませんでした。"},
        {SaveCommand::SaveAs, "ファイルの保存に失敗しました。ワークファイルを作成できませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        boxes.clear();
        scratch.write("d/見積A.nm8", kOld);
        EXPECT_THROW(replaceEstimateFile(c.command, target, writes({})), Abort);
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(boxes.beeps, 1);
        EXPECT_EQ(scratch.read("d/見積A.nm8"), kOld);
        EXPECT_EQ(folder(), QStringList{"見積A.nm8"});
    }
}

// What an interrupted save leaves under the two names never blocks the next
// save and is never removed for good: it goes to the trash. Here the worst
// case of a save interrupted between two renames: no file at the name, the
// complete new version in the work file and the old one under its old name.
TEST_F(SaveEstimateFile, LeftoversOfAnInterruptedSaveGoToTheTrash) {
    for (const SaveCommand command : {SaveCommand::SaveAs, SaveCommand::Overwrite}) {
        SCOPED_TRACE(command == SaveCommand::SaveAs ? "Save As" : "Save");
        QDir(scratch.file("trash")).removeRecursively();
        QDir().mkpath(scratch.file("trash"));
        boxes.clear();
        scratch.write("d/~=見積A.nm8", "complete newer version");
        scratch.write("d/~=変更前_見積A.nm8", "complete older version");
        if (command == SaveCommand::Overwrite) scratch.write("d/見積A.nm8", kOld);
        else QFile::remove(target);
        replaceEstimateFile(command, target, writes(kNew));
        EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join("|").toStdString();
        EXPECT_EQ(scratch.read("d/見積A.nm8"), kNew);
        EXPECT_EQ(folder(), QStringList{"見積A.nm8"});
        QStringList kept;
        for (const QFileInfo& f : QDir(scratch.file("trash/files")).entryInfoList(QDir::Files))
            kept << QString::fromUtf8(scratch.read("trash/files/" + f.fileName()));
        kept.sort();
        QStringList expected{"complete newer version", "complete older version"};
        if (command == SaveCommand::Overwrite) expected.prepend(QString::fromUtf8(kOld));
        expected.sort();
        EXPECT_EQ(kept, expected);
    }
}

// A save killed at each point of its sequence: the name holds the old file
// or the complete new one, and the next save goes through and leaves only
// the name.
TEST_F(SaveEstimateFile, SaveKilledAtAnyStepLeavesAWholeFileAtTheName) {
    const SaveStep steps[] = {SaveStep::WorkFileCreated, SaveStep::WorkFileWritten, SaveStep::OldVersionKept,
                              SaveStep::Renamed, SaveStep::FolderSynced};
    for (const SaveStep killedAt : steps) {
        SCOPED_TRACE(static_cast<int>(killedAt));
        for (const QString& name : folder()) QFile::remove(scratch.file("d/" + name));
        scratch.write("d/見積A.nm8", kOld);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetSaveStepHookForTesting([killedAt](SaveStep step) {
                if (step == killedAt) ::kill(::getpid(), SIGKILL);
            });
            replaceEstimateFile(SaveCommand::Overwrite, target, writes(kNew));
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const QByteArray atName = scratch.read("d/見積A.nm8");
        const bool renamed = killedAt == SaveStep::Renamed || killedAt == SaveStep::FolderSynced;
        EXPECT_EQ(atName, renamed ? kNew : kOld);

        const QByteArray newest = "newest estimate bytes";
        replaceEstimateFile(SaveCommand::Overwrite, target, writes(newest));
        EXPECT_EQ(scratch.read("d/見積A.nm8"), newest);
        EXPECT_EQ(folder(), QStringList{"見積A.nm8"});
        EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join("|").toStdString();
    }
}

TEST_F(SaveEstimateFile, OverwriteOfAVanishedFileFailsAtTheRename) {
    EXPECT_THROW(replaceEstimateFile(SaveCommand::Overwrite, target, writes(kNew)), Abort);
    EXPECT_EQ(boxes.texts(), QStringList{"修正前ファイルのファイル名の変更に失敗しました。"});
    EXPECT_TRUE(folder().isEmpty());
}

TEST_F(SaveEstimateFile, WriterErrorsPassThroughAndTakeTheWorkFileAway) {
    scratch.write("d/見積A.nm8", kOld);
    auto failing = [](const QString&) { throw Error("disk full"); };
    EXPECT_THROW(replaceEstimateFile(SaveCommand::Overwrite, target, failing), Error);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(folder(), QStringList{"見積A.nm8"});
    EXPECT_EQ(scratch.read("d/見積A.nm8"), kOld);
}

TEST(SaveFileNames, WorkAndOldFilesLieBesideTheTarget) {
    EXPECT_EQ(workFileName("/a/b/x.nm8"), "/a/b/~=x.nm8");
    EXPECT_EQ(oldFileName("/a/b/x.nm8"), "/a/b/~=変更前_x.nm8");
}

}  // namespace
}  // namespace nm
