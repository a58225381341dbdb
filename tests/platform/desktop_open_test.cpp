// Programs and help files handed to the desktop: a missing or unstartable
// one is reported with its name and the folder looked in, never passed over
// in silence; what starts says nothing.
#include "platform/desktop_open.h"

#include "support/opener_stub.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace nm {
namespace {

// Looked for, or started, a program that is missing, no executable or a
// folder is named in the error with the folder looked in.
TEST(StartProgram, AMissingProgramIsReportedWithItsFolder) {
    test::ScratchDir dir;
    dir.write(QStringLiteral("NotExecutable"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(dir.file(QStringLiteral("NotExecutable")), QFile::ReadOwner | QFile::WriteOwner);
    QDir(dir.path()).mkdir(QStringLiteral("AFolder"));
    for (const char* name : {"NMLayoutV8", "NotExecutable", "AFolder"}) {
        for (const auto use : {CheckProgram, StartProgram}) {
            SCOPED_TRACE(name);
            test::MessageRecorder boxes;
            EXPECT_FALSE(use(dir.file(QLatin1String(name))));
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
            EXPECT_EQ(boxes.shown[0].text, QStringLiteral("\r\nプログラム %1 が見つかりません。\r\n探した場所：%2")
                                               .arg(QLatin1String(name), QDir::toNativeSeparators(dir.path())));
        }
    }
}

TEST(StartProgram, AProgramThatIsThereStartsSilently) {
    test::ScratchDir dir;
    const QString program = dir.file(QStringLiteral("Sibling"));
    const QString marker = dir.file(QStringLiteral("started"));
    dir.write(QStringLiteral("Sibling"), QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(marker).toUtf8());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    test::MessageRecorder boxes;
    EXPECT_TRUE(CheckProgram(program));
    EXPECT_TRUE(StartProgram(program));
    EXPECT_TRUE(boxes.shown.empty());
    // The program ran (started detached: waited for by what it leaves).
    for (int i = 0; i < 500 && !QFileInfo::exists(marker); ++i) QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(marker));
}

// A link goes to the desktop's opener as its one argument (a local file as
// its path), and the opener's end, not its start, tells whether it opened:
// an opener that fails, crashes or is missing is reported once.
TEST(DesktopOpener, TheOpenersEndDecidesAndTheLinkIsItsOneArgument) {
    test::ScratchDir files;
    const QString local = files.file(QStringLiteral("見積 1; rm -rf ~.pdf"));
    const struct {
        const char* ending;  // null: no opener on PATH
        bool opens;
    } openers[] = {{"exit 0", true}, {"exit 1", false}, {"exit 4", false}, {"kill -KILL $$", false}, {nullptr, false}};
    const struct {
        QUrl url;
        QString argument;
    } links[] = {
        {QUrl(QStringLiteral("https://example.com/a?b=c&d=e f")), QStringLiteral("https://example.com/a?b=c&d=e%20f")},
        {QUrl::fromLocalFile(local), local},
        {QUrl(QStringLiteral("mailto:?subject=%E8%A6%8B&body=$(id)")), QStringLiteral("mailto:?subject=%E8%A6%8B&body=$(id)")},
    };
    for (const auto& o : openers) {
        for (const auto& l : links) {
            SCOPED_TRACE(std::string(o.ending ? o.ending : "no opener") + " " + l.argument.toStdString());
            test::OpenerStub stub(o.ending);
            int failures = 0;
            const bool pending = OpenUrlOnDesktop(l.url, [&] { ++failures; });
            ASSERT_TRUE(test::OpenerStub::WaitForOpeners());
            EXPECT_EQ(failures, o.opens ? 0 : 1);
            EXPECT_TRUE(pending || failures == 1);
            if (o.ending) EXPECT_EQ(stub.Arguments(), QStringList{l.argument});
        }
    }
}

class HelpFile : public ::testing::Test {
protected:
    void TearDown() override {
        SetUrlOpener({});
        if (!present.isEmpty()) QFile::remove(present);
    }
    // A help file beside the test program, removed afterwards.
    QString makeHelpFile() {
        present = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("desktop_open_test_help.CHM"));
        QFile f(present);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return QFileInfo(present).fileName();
    }
    QString present;
    QList<QUrl> opened;
};

TEST_F(HelpFile, AMissingHelpFileIsReportedWithTheFolderLookedIn) {
    SetUrlOpener([this](const QUrl& url) { opened << url; return true; });
    test::MessageRecorder boxes;
    EXPECT_FALSE(OpenHelpFile(QStringLiteral("nmra_v8help.CHM")));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("\r\nヘルプファイル nmra_v8help.CHM が見つかりません。\r\n探した場所：") +
                                       QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

TEST_F(HelpFile, APresentHelpFileGoesToTheDesktopAndARefusalIsReported) {
    const QString name = makeHelpFile();
    for (const bool desktopOpens : {true, false}) {
        SCOPED_TRACE(desktopOpens);
        opened.clear();
        SetUrlOpener([&](const QUrl& url) { opened << url; return desktopOpens; });
        test::MessageRecorder boxes;
        EXPECT_EQ(OpenHelpFile(name), desktopOpens);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0], QUrl::fromLocalFile(QFileInfo(present).absoluteFilePath()));
        if (desktopOpens) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
            EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("ヘルプファイル %1 を開けません。").arg(name)));
        }
    }
}

}  // namespace
}  // namespace nm
