// The paste-options dialog: its captions, the beep when it opens, and what
// each way of closing it answers.
#include "editortools/lines/paste_options_dialog.h"

#include "support/scratch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Building the dialog beeps once, before anything is shown.
TEST(PasteOptions, CaptionsAndBeep) {
    MessageRecorder recorder;
    TFrmPst dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("貼り付けｵﾌﾟｼｮﾝ"));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("行末に貼り付ける(&L)"));
    EXPECT_EQ(dialog.Button2->text(), QStringLiteral("選択行の前に貼り付ける(&M)"));
    EXPECT_EQ(recorder.beeps, 1);
}

// Button1 answers true, meaning paste at the end. Button2 and Esc both answer false.
TEST(PasteOptions, EachWayOfClosingAnswers) {
    const struct {
        const char* way;
        std::function<void(TFrmPst&)> close;
        bool atEnd;
    } cases[] = {
        {"Button1", [](TFrmPst& d) { d.Button1->click(); }, true},
        {"Button2", [](TFrmPst& d) { d.Button2->click(); }, false},
        {"Esc", [](TFrmPst& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        MessageRecorder recorder;
        bool shown = false;
        // The zero-delay timer fires once the dialog's modal loop is running, finds the dialog as
        // the active modal widget and closes it in the way the case gives.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TFrmPst*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            shown = true;
            c.close(*d);
        });
        EXPECT_EQ(AskPasteAtEnd(nullptr), c.atEnd);
        EXPECT_TRUE(shown);
    }
}

}  // namespace
}  // namespace nm::test
