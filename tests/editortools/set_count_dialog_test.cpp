// The set-count dialog: what its edit accepts and when OK closes it.
#include "editortools/lines/set_count_dialog.h"

#include "support/scratch.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Of the seven typed characters only '1', '.' and '5' enter. The 'a', the second point, the 'x'
// and the '-' are each refused with a beep, which makes the four beeps.
TEST(SetExpansionCountDialog, EditTakesDigitsAndOneDecimalPoint) {
    MessageRecorder recorder;
    TFrmSetSu d;
    d.show();
    d.eSu->setFocus();
    QTest::keyClicks(d.eSu, QStringLiteral("1a.5.x-"));
    EXPECT_EQ(d.eSu->text(), QStringLiteral("1.5"));
    EXPECT_EQ(recorder.beeps, 4);
    // Backspace takes off the last character, and the edit keeps the trailing point, giving "1.".
    QTest::keyClick(d.eSu, Qt::Key_Backspace);
    EXPECT_EQ(d.eSu->text(), QStringLiteral("1."));
}

// BtnOkClick is called directly. With the edit empty it leaves the dialog open and shows one error
// message whose text begins with CR LF; with "1.5" it accepts.
TEST(SetExpansionCountDialog, OkOnlyWithANumber) {
    MessageRecorder recorder;
    TFrmSetSu d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("ｾｯﾄ数入力"));
    d.show();
    d.BtnOkClick();
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_TRUE(recorder.shown[0].text.startsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(recorder.shown[0].icon, MsgIcon::Error);

    d.eSu->setText(QStringLiteral("1.5"));
    d.BtnOkClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// A point alone at either end still gives a number, ".5" as 0.5 and "3." as 3.0, while an empty
// text or a lone point gives no value.
TEST(SetExpansionCountDialog, CountValues) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"2", 2.0}, {"1.5", 1.5}, {".5", 0.5}, {"3.", 3.0}, {"", std::nullopt}, {".", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SetCountValue(QString::fromLatin1(c.text)), c.value);
    }
}

}  // namespace
}  // namespace nm::test
