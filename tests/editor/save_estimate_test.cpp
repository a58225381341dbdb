// Replacing an estimate file through the work file: the success path, the
// failures with their messages, and what each leaves on disk.
#include "editor/save_estimate.h"

#include "platform/errors.h"
#include "platform/shell_files.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace nm {
namespace {

// The two contents differ, so each read-back tells which version a file holds.
const QByteArray kOld = "old estimate bytes";
const QByteArray kNew = "new estimate bytes, longer than the old ones";

// Fixture with a scratch folder "d" for the target, a redirected trash folder, a recorder of
// message boxes and beeps, and the path the writer was last given.
class SaveEstimateFile : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(scratch.file("trash"));
        // Redirected so the old file sent to the trash lands under the scratch folder, where the
        // overwrite test finds it in "trash/files".
        SetTrashDirForTesting(scratch.file("trash"));
        QDir().mkpath(scratch.file("d"));
        target = scratch.file("d/見積A.nm8");
    }
    // The redirection is cleared with an empty path so it does not reach later tests.
    void TearDown() override { SetTrashDirForTesting({}); }

    // The files of the target's folder, sorted.
    QStringList folder() const {
        // Hidden and system files are listed too, so a leftover work or old file cannot escape the
        // folder checks.
        return QDir(scratch.file("d")).entryList(QDir::Files | QDir::System | QDir::Hidden,
                                                 QDir::Name);
    }
    // Returns a writer that records the path it is given and writes bytes there; the failure cases
    // pass empty bytes and expect the work-file message, so a work file left empty counts as not
    // created.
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
    // The writer gets the work file beside the target, named with the "~=" prefix; afterwards that
    // file has become the target.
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
    // With no file at the target there is nothing to rename, and SaveAs succeeds.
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
    // With only read permissions, refuseReadOnlyTarget returns true, shows one message and beeps
    // once, without throwing and without touching the file.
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

// The refusals before the old file is moved: each shows its text, aborts,
// and leaves only the original, intact.
TEST_F(SaveEstimateFile, FailuresBeforeTheRenameLeaveTheOriginal) {
    const QString oldPath = scratch.file("d/~=変更前_見積A.nm8");
    struct Case {
        SaveCommand command;
        bool leftoverOld;
        QByteArray bytes;
        QString message;
    };
    // Empty writes give each command's work-file message; a leftover old file makes the rename
    // fail, and the message then ends with that file's path after a CRLF.
    const Case cases[] = {
        {SaveCommand::Overwrite, false, {},
         "ファイルの上書きに失敗しました。ワークファイルを作成できませんでした。"},
        {SaveCommand::SaveAs, false, {},
         "ファイルの保存に失敗しました。ワークファイルを作成できませんでした。"},
        {SaveCommand::Overwrite, true, kNew,
         "修正前ファイルのファイル名の変更に失敗しました。同じ名前のファイルが存在します。\r\n" + oldPath},
        {SaveCommand::SaveAs, true, kNew,
         "上書前ファイルのファイル名の変更に失敗しました。同じ名前のファイルが存在します。\r\n" + oldPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        boxes.clear();
        scratch.write("d/見積A.nm8", kOld);
        // The leftover has its own content, so the read below proves it was not overwritten.
        if (c.leftoverOld) scratch.write("d/~=変更前_見積A.nm8", "older");
        EXPECT_THROW(replaceEstimateFile(c.command, target, writes(c.bytes)), Abort);
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(boxes.beeps, 1);
        EXPECT_EQ(scratch.read("d/見積A.nm8"), kOld);
        QStringList expected{"見積A.nm8"};
        if (c.leftoverOld) {
            // The sorted listing puts the "~=" file before the target.
            expected.prepend("~=変更前_見積A.nm8");
            EXPECT_EQ(scratch.read("d/~=変更前_見積A.nm8"), "older");
        }
        EXPECT_EQ(folder(), expected);
        // Removed so the next case starts without the leftover.
        QFile::remove(oldPath);
    }
}

TEST_F(SaveEstimateFile, OverwriteOfAVanishedFileFailsAtTheRename) {
    // With no target the rename of the old file fails, its message carries no path, and nothing is
    // left in the folder.
    EXPECT_THROW(replaceEstimateFile(SaveCommand::Overwrite, target, writes(kNew)), Abort);
    EXPECT_EQ(boxes.texts(), QStringList{"修正前ファイルのファイル名の変更に失敗しました。"});
    EXPECT_TRUE(folder().isEmpty());
}

TEST_F(SaveEstimateFile, WriterErrorsPassThroughAndTakeTheWorkFileAway) {
    scratch.write("d/見積A.nm8", kOld);
    // An Error from the writer propagates as Error, not Abort, with no message, and the target
    // keeps its old bytes.
    auto failing = [](const QString&) { throw Error("disk full"); };
    EXPECT_THROW(replaceEstimateFile(SaveCommand::Overwrite, target, failing), Error);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(folder(), QStringList{"見積A.nm8"});
    EXPECT_EQ(scratch.read("d/見積A.nm8"), kOld);
}

TEST(SaveFileNames, WorkAndOldFilesLieBesideTheTarget) {
    // Both names keep the folder and only prefix the file name.
    EXPECT_EQ(workFileName("/a/b/x.nm8"), "/a/b/~=x.nm8");
    EXPECT_EQ(oldFileName("/a/b/x.nm8"), "/a/b/~=変更前_x.nm8");
}

}  // namespace
}  // namespace nm
