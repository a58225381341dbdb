// The mailto: link and the mail command.
#include "platform/mail.h"
#include "support/scratch.h"

#include <QFile>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace nm;

namespace {

TEST(Mail, LinkIsPercentEncodedInFull) {
    struct Case { QStringList lines; const char* subject; const char* link; };
    const Case cases[] = {
        {{"A", "B"}, "", "mailto:?subject=&body=A%0D%0AB%0D%0A"},
        {{"qty\tprice"}, "x", "mailto:?subject=x&body=qty%09price%0D%0A"},
        {{}, "No.12", "mailto:?subject=No.12&body="},
        // An "&" or "=" in the subject adds no parameter; "%" stays a percent sign.
        {{}, "A&body=B", "mailto:?subject=A%26body%3DB&body="},
        {{"50% off?"}, "a+b c", "mailto:?subject=a%2Bb%20c&body=50%25%20off%3F%0D%0A"},
        {{QString::fromUtf8("見積")}, "\xe8\xa6\x8b\xe7\xa9\x8d",
         "mailto:?subject=%E8%A6%8B%E7%A9%8D&body=%E8%A6%8B%E7%A9%8D%0D%0A"},
        {{"<b>#1</b>"}, "", "mailto:?subject=&body=%3Cb%3E%231%3C%2Fb%3E%0D%0A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailtoLink(c.lines, QString::fromUtf8(c.subject)), c.link) << c.link;
}

class MailTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUrlOpener([this](const QUrl& url) {
            opened << QString::fromLatin1(url.toEncoded());
            return openResult;
        });
    }
    void TearDown() override { SetUrlOpener({}); }

    test::MessageRecorder messages;
    QStringList opened;
    bool openResult = true;
};

TEST_F(MailTest, OpensTheLinkAsBuilt) {
    const QStringList lines = {"a&b", "c/d?e=f#g"};
    const QString subject = QString::fromUtf8("見積 No.1 & 2%");
    EXPECT_FALSE(NMRASendMail2(lines, subject, {}, 0));
    EXPECT_EQ(opened, QStringList({MailtoLink(lines, subject)}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MailTest, FailedOpenIsReported) {
    openResult = false;
    EXPECT_FALSE(NMRASendMail2({"body"}, "subject", {}, 0));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QString::fromUtf8("メール送信に失敗しました。"));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
}

TEST_F(MailTest, LinkBeyondTheOpenersLimitIsReportedNotCut) {
    // "a" stays one character in the link; the fixed part is the rest.
    const qsizetype fixed = MailtoLink({""}, "x").size();
    NMRASendMail2({QString(kMailtoLinkLimit - fixed, 'a')}, "x", {}, 0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].size(), kMailtoLinkLimit);
    EXPECT_TRUE(messages.shown.empty());

    NMRASendMail2({QString(kMailtoLinkLimit - fixed + 1, 'a')}, "x", {}, 0);
    EXPECT_EQ(opened.size(), 1) << "nothing is handed on";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QString::fromUtf8("メール送信に失敗しました。"));
}

// The mail with a file: the desktop's mail command, here a stand-in first on
// PATH that records its arguments one a line and ends as the case says.
TEST_F(MailTest, AFileGoesToTheMailCommandAsAnArgumentList) {
    const struct {
        const char* name;
        const char* script;  // the stand-in's last line; empty: no command at all
        bool fails;
    } cases[] = {
        {"ends well", "exit 0", false},
        {"ends in an error", "exit 3", true},
        // Running until the test writes a line into the pipe "hold", after
        // the wait.
        {"still running", "read line < \"${0%/*}/hold\"", false},
        {"missing", "", true},
    };
    const QByteArray oldPath = qgetenv("PATH");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        const QString record = dir.file("args");
        if (*c.script) {
            QFile script(dir.file("xdg-email"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            QTextStream(&script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record << "'\n" << c.script << "\n";
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray hold = QFile::encodeName(dir.file("hold"));
        ASSERT_EQ(mkfifo(hold.constData(), 0600), 0);
        qputenv("PATH", dir.file("").toLocal8Bit());
        messages.shown.clear();
        const QString subject = QString::fromUtf8("見積 'A&B'; $(echo x)");
        const QString file = dir.file("見積 1.xlsx");
        NMRASendMail2({}, subject, file, 0);
        qputenv("PATH", oldPath);
        if (QByteArray(c.script).contains("hold")) {
            // The pipe opens for writing once the stand-in waits on it.
            int fd = -1;
            EXPECT_TRUE(QTest::qWaitFor([&] { return (fd = open(hold.constData(), O_WRONLY | O_NONBLOCK)) >= 0; }))
                << "the stand-in did not wait on its pipe";
            if (fd >= 0) {
                EXPECT_EQ(write(fd, "\n", 1), 1);
                close(fd);
            }
        }
        EXPECT_TRUE(opened.isEmpty()) << "no link is opened for a file";
        if (c.fails) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, QString::fromUtf8("メール送信に失敗しました。\r\n") + file);
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
        if (*c.script) {
            // Written at the stand-in's start, which may still be running.
            const QString expected = "--utf8\n--subject\n" + subject + "\n--attach\n" + file + "\n";
            const auto written = [&] { return QString::fromUtf8(dir.read("args")); };
            (void)QTest::qWaitFor([&] { return written() == expected; });
            EXPECT_EQ(written(), expected);
        }
    }
}

}  // namespace
