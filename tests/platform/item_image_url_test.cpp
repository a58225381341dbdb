// Opening a line's web page: http and https addresses reach the browser,
// anything else (a local path, file:, another scheme, a program name) is
// refused with a message and never reaches the desktop.
#include "platform/web_page.h"

#include "platform/desktop_open.h"
#include "support/scratch.h"

#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace nm {
namespace {

// Stands in for the browser: keeps the pages the desktop was asked to open.
class PageRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class ItemImageUrl : public ::testing::Test {
protected:
    void SetUp() override {
        SetUrlOpener([this](const QUrl& url) {
            browser.open(url);
            return true;
        });
    }
    void TearDown() override { SetUrlOpener({}); }
    test::MessageRecorder boxes;
    PageRecorder browser;
};

TEST_F(ItemImageUrl, WebPagesOpen) {
    const struct {
        const char* text;
        const char* opened;
    } cases[] = {
        {"https://example.com/item/12", "https://example.com/item/12"},
        {"  http://example.com/a?b=c  ", "http://example.com/a?b=c"},
        {"HTTPS://Example.com/", "https://example.com/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        browser.opened.clear();
        EXPECT_TRUE(OpenWebPage(QString::fromLatin1(c.text)));
        ASSERT_EQ(browser.opened.size(), 1);
        EXPECT_EQ(browser.opened[0].toString(), QString::fromLatin1(c.opened));
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ItemImageUrl, AnythingElseIsRefused) {
    const char* refused[] = {
        "C:\\Windows\\system32\\calc.exe", "/usr/bin/xterm", "file:///etc/passwd", "ftp://example.com/x",
        "javascript:alert(1)", "mailto:a@example.com", "smb://server/share", "http://", "https:/no-host",
        "notepad.exe", "www.example.com",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        boxes.clear();
        EXPECT_FALSE(OpenWebPage(QString::fromLatin1(text)));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, kMsgNotWebPage);
        EXPECT_EQ(boxes.beeps, 1);
    }
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST_F(ItemImageUrl, EmptyTextDoesNothing) {
    EXPECT_FALSE(OpenWebPage(QStringLiteral("   ")));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(browser.opened.isEmpty());
}

}  // namespace
}  // namespace nm

#include "item_image_url_test.moc"
