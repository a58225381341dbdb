// The application's exception handler: what it shows for each kind of
// exception, and that a silent abort shows nothing.
#include "platform/db/db_errors.h"
#include "platform/errors.h"
#include "controls/exception_handler.h"
#include "support/scratch.h"

#include <QCloseEvent>
#include <gtest/gtest.h>
#include <stdexcept>

namespace nm {
namespace {

// runHandled returns false whenever the callable throws. Each shown message is the text after
// "\r\n", with the error icon, an Ok button and one beep. A key violation is shown as a message of
// its own rather than its "Key violation" text. An int, which is not an exception class, gets a
// general message.
TEST(ExceptionHandler, BeepsAndShowsTheMessageAfterALineBreak) {
    struct Case {
        std::function<void()> raise;
        const char* shown;  // nullptr: nothing shown
    };
    const Case cases[] = {
        {[] { throw Error(QStringLiteral("ファイルが見つかりません。")); }, "\r\nファイルが見つかりません。"},
        {[] { throw db::KeyViolation(QStringLiteral("M8TIS.DB"), QStringLiteral("Key violation")); },
         "\r\nｺｰﾄﾞ番号が重複しています"},
        {[] { throw std::runtime_error("disk full"); }, "\r\ndisk full"},
        {[] { throw Abort(); }, nullptr},
        {[] { throw 42; }, "\r\n予期しないエラーが発生しました。"},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so the counts start at zero.
        test::MessageRecorder recorder;
        EXPECT_FALSE(runHandled(c.raise));
        if (!c.shown) {
            EXPECT_TRUE(recorder.shown.empty());
            EXPECT_EQ(recorder.beeps, 0);
            continue;
        }
        ASSERT_EQ(recorder.shown.size(), 1u) << c.shown;
        EXPECT_EQ(recorder.shown[0].text, QString::fromUtf8(c.shown));
        EXPECT_EQ(recorder.shown[0].icon, MsgIcon::Error);
        EXPECT_EQ(recorder.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(recorder.beeps, 1);
    }
}

TEST(ExceptionHandler, NormalWorkShowsNothing) {
    test::MessageRecorder recorder;
    int ran = 0;
    // runHandled returns true when the callable finishes without throwing.
    EXPECT_TRUE(runHandled([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(recorder.shown.empty());
}

}  // namespace
}  // namespace nm

namespace nm {
namespace {

TEST(ExceptionHandler, AbortedCloseRequestIsRefused) {
    test::MessageRecorder recorder;
    QCloseEvent close;
    EXPECT_TRUE(close.isAccepted());
    // An Abort thrown while handling a close ignores the close event and shows nothing.
    deliverHandled(&close, []() -> bool { throw Abort(); });
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(recorder.shown.empty());

    // Other events are only reported; a close that ends normally is untouched.
    QCloseEvent fine;
    EXPECT_TRUE(deliverHandled(&fine, [] { return true; }));
    EXPECT_TRUE(fine.isAccepted());
    QEvent other(QEvent::User);
    // An Error from any other event is shown, but it leaves the event accepted.
    deliverHandled(&other, []() -> bool { throw Error(QStringLiteral("x")); });
    EXPECT_TRUE(other.isAccepted());
    EXPECT_EQ(recorder.texts(), QStringList({"\r\nx"}));
}

}  // namespace
}  // namespace nm
