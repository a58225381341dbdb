// A save that meets a line it cannot store, typed into a new line of a
// saved estimate: Ctrl+S, Save As, and the Yes of the question on closing
// the window or quitting. The refusal's message comes and nothing else
// changes: the line stays as typed in its open editor with the focus, the
// header's dates and the estimate's changed flag stay as they were and the
// file is untouched, so that once the line is dropped the window closes
// without a question.
#include "typed_line_close.h"

#include "platform/errors.h"

#include <QAction>

namespace nm {
namespace {

class RefusedSave : public TypedLineClose {
protected:
    enum class How { CtrlS, SaveAs, CloseYes, QuitYes };

    // Saves the way `how` says: the keys typed where the focus is, the menu
    // item chosen, or the question of the close answered Yes. The commands
    // end with the silent abort that the program's exception handler takes.
    void save(TFrmMis* w, How how) {
        boxes.answers = {MsgResult::Yes};
        switch (how) {
        case How::CtrlS: EXPECT_THROW(test::typeKeys("{Ctrl+s}"), Abort); break;
        case How::SaveAs: EXPECT_THROW(w->menuItem("SaveAs1")->trigger(), Abort); break;
        case How::CloseYes: EXPECT_FALSE(close(w, Way::CloseWindow)); break;
        case How::QuitYes: EXPECT_FALSE(close(w, Way::Quit)); break;
        }
        flush();
    }
    // The header's creation and last-save dates in the work table.
    QVariantList datesOf(TFrmMis* w) {
        return {value("M10KENMEI.DB", {w->Name()}, "fCrDate"), value("M10KENMEI.DB", {w->Name()}, "fEdDate")};
    }
};

TEST_F(RefusedSave, ALineThatCannotBeStoredLeavesTheEstimateAsItWas) {
    struct Code {
        const char* typed;
        const char* refusal;
        // The code stays in the open editor; otherwise its refusal took it
        // back as Enter does, the code cell empty.
        bool kept;
    };
    const Code codes[] = {
        {"5555", "このコードが属する分類 '5' がありません。分類 '5' を先に登録してください", true},
        {"123456", "\r\n5桁以内で入力してください", false},
    };
    struct Route {
        const char* what;
        How how;
    };
    const Route routes[] = {
        {"Ctrl+S", How::CtrlS},
        {"Save As", How::SaveAs},
        {"window closed, Yes", How::CloseYes},
        {"quit, Yes", How::QuitYes},
    };
    int n = 0;
    for (const Route& route : routes) {
        for (const Code& code : codes) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromUtf8(route.what), code.typed).toStdString());
            startProgram();
            const QString caption = QStringLiteral("refused%1").arg(++n);
            const QString file = writeEstimate(caption + ".nm8", {{0, 1, "1001", "足場"}}, {});
            saveAs = scratch.file(QStringLiteral("files/other%1.nm8").arg(n));
            const QByteArray before = bytesOf(file);
            TFrmMis* w = openEstimate(file);
            ASSERT_TRUE(w);
            const QVariantList dates = datesOf(w);
            const QString typed = QString::fromUtf8(code.typed);
            test::typeKeys("{Down}" + typed);
            ASSERT_EQ(w->DBGrd1->InplaceEditor()->text(), typed);

            boxes.clear();
            save(w, route.how);
            QStringList shown{QString::fromUtf8(code.refusal)};
            if (route.how == How::CloseYes || route.how == How::QuitYes) shown.prepend(question(caption));
            EXPECT_EQ(boxes.texts(), shown) << boxes.texts().join('|').toStdString();
            ASSERT_EQ(estimateWindows().size(), 1u);
            EXPECT_TRUE(program->isVisible());
            // The line as typed, the focus at its code.
            EXPECT_EQ(w->DsrMei.State(), db::DataSetState::Insert);
            EXPECT_EQ(w->selectedGridField(), "fHinCD");
            EXPECT_TRUE(w->TblMei.FieldByName("fHinCD").AsString().isEmpty());
            if (code.kept) {
                EXPECT_TRUE(w->DBGrd1->EditorMode());
                EXPECT_EQ(w->DBGrd1->InplaceEditor()->text(), typed);
                EXPECT_EQ(QApplication::focusWidget(), w->DBGrd1->InplaceEditor());
            } else {
                EXPECT_TRUE(w->DBGrd1->isAncestorOf(QApplication::focusWidget()) ||
                            QApplication::focusWidget() == w->DBGrd1);
            }
            // Nothing else changed.
            EXPECT_EQ(datesOf(w), dates);
            EXPECT_FALSE(w->state().SaveFlg);
            EXPECT_EQ(storedLines(w), 1);
            EXPECT_EQ(bytesOf(file), before);
            EXPECT_FALSE(QFile::exists(saveAs));

            // The line dropped, the window goes without a question.
            test::typeKeys("{Esc}{Esc}");
            EXPECT_EQ(w->DsrMei.State(), db::DataSetState::Browse);
            boxes.clear();
            EXPECT_TRUE(close(w, Way::CloseWindow));
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(bytesOf(file), before);
        }
    }
}

}  // namespace
}  // namespace nm
