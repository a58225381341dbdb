// Closing an estimate window, and quitting the program, while a line is
// being typed in the detail grid (typed_keys.h): the typed line is a change
// like a posted one. The save question comes; Cancel leaves the line being
// typed, No drops it, Yes saves it with the estimate; a line whose post is
// refused keeps the window open with the line as typed.
#include "typed_line_close.h"

#include <utility>

namespace nm {
namespace {

// Ctrl+N, the detail page, Enter, item number 1, Enter, a name typed: the
// estimate has nothing posted, only the line being typed.
TEST_F(TypedLineClose, ANewEstimatesTypedLineIsAskedForOnClosingAndQuitting) {
    struct Case {
        const char* what;
        Way way;
        MsgResult answer;
    };
    const Case cases[] = {
        {"window closed, No", Way::CloseWindow, MsgResult::No},
        {"window closed, Yes", Way::CloseWindow, MsgResult::Yes},
        {"quit, No", Way::Quit, MsgResult::No},
        {"quit, Yes", Way::Quit, MsgResult::Yes},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveAs = scratch.file(QStringLiteral("files/typed%1.nm8").arg(++n));
        startProgram();
        TFrmMis* w = newEstimate();
        ASSERT_TRUE(w);
        test::typeKeys("{Enter}1{Enter}abcdef");
        ASSERT_TRUE(w->DBGrd1->EditorMode());
        ASSERT_EQ(w->DBGrd1->InplaceEditor()->text(), "abcdef");
        ASSERT_FALSE(w->state().SaveFlg);

        // Cancel, and Yes whose save dialog is cancelled: everything stays
        // as it was, the line still being typed, and the typing goes on.
        QString typed = QStringLiteral("abcdef");
        for (const MsgResult keeping : {MsgResult::Cancel, MsgResult::Yes}) {
            SCOPED_TRACE(keeping == MsgResult::Yes ? "Yes, save dialog cancelled" : "Cancel");
            const QString file = std::exchange(saveAs, QString());
            boxes.clear();
            boxes.answers = {keeping};
            EXPECT_FALSE(close(w, c.way));
            saveAs = file;
            ASSERT_EQ(boxes.shown.size(), 1u) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(boxes.shown[0].text, question("無題1"));
            EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_TRUE(program->isVisible());
            ASSERT_EQ(estimateWindows().size(), 1u);
            EXPECT_EQ(w->DsrMei.State(), db::DataSetState::Insert);
            EXPECT_TRUE(w->DBGrd1->EditorMode());
            EXPECT_EQ(w->DBGrd1->InplaceEditor()->text(), typed);
            EXPECT_EQ(w->TblMei.FieldByName("fHinCD").AsString(), "1");
            EXPECT_EQ(storedLines(w), 0);
            test::typeKeys("g");
            typed += QLatin1Char('g');
            EXPECT_EQ(w->DBGrd1->InplaceEditor()->text(), typed);
        }

        boxes.clear();
        boxes.answers = {c.answer};
        EXPECT_TRUE(close(w, c.way));
        EXPECT_EQ(boxes.texts(), QStringList{question("無題1")});
        EXPECT_TRUE(estimateWindows().empty());
        EXPECT_EQ(program->isVisible(), c.way == Way::CloseWindow);
        if (c.answer == MsgResult::No) {
            EXPECT_FALSE(QFile::exists(saveAs));
        } else {
            EXPECT_EQ(linesInFile(saveAs), QStringList{"1:1:" + typed});
        }
    }
}

// An estimate with posted lines and one being typed, closed with Yes: the
// file holds the line as typed, whether its code was entered or is still
// in the editor, and also an edit of a stored line not yet posted.
TEST_F(TypedLineClose, YesSavesTheLineBeingTypedBesideThePostedOnes) {
    struct Case {
        const char* what;
        const char* keys;  // typed on the detail grid, the second line current
        QStringList saved;
    };
    const Case cases[] = {
        {"a new line with its name typed", "{Down}1003{Enter}[特注]",
         {"1:1001:足場", "2:1002:養生", "3:1003:特注"}},
        {"a new line with its code still in the editor", "{Down}1003",
         {"1:1001:足場", "2:1002:養生", "3:1003:品1003"}},
        {"a stored line renamed", "{Enter}{Enter}[仮設]", {"1:1001:足場", "2:1002:仮設"}},
    };
    startProgram();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = writeEstimate(QStringLiteral("posted%1.nm8").arg(++n),
                                           {{0, 1, "1001", "足場"}, {0, 2, "1002", "養生"}}, {});
        TFrmMis* w = openEstimate(file);
        ASSERT_TRUE(w);
        w->DsrMei.Last();
        test::typeKeys(QString::fromUtf8(c.keys));
        ASSERT_TRUE(w->DBGrd1->EditorMode());
        ASSERT_FALSE(w->state().SaveFlg);
        boxes.clear();
        boxes.answers = {MsgResult::Yes};
        EXPECT_TRUE(close(w, Way::CloseWindow));
        EXPECT_EQ(boxes.texts(), QStringList{question(QStringLiteral("posted%1").arg(n))});
        EXPECT_EQ(linesInFile(file), c.saved);
    }
}

// What the close asks for, and a post that is refused: a new line nobody
// typed into is no change; a line whose code is refused, or typed without a
// code, is asked for, and Yes shows why it cannot be stored and keeps the
// window with the line, the file as it was.
TEST_F(TypedLineClose, ALineThatCannotBeStoredKeepsTheWindow) {
    struct Case {
        const char* what;
        const char* keys;     // typed on the detail grid of an estimate with one line
        const char* refusal;  // the message after Yes; empty: no question, the window goes
        const char* name;     // the name the line keeps, the cursor back at its code
    };
    const Case cases[] = {
        {"a new line untouched", "{Down}", "", ""},
        {"a refused code", "{Down}123456", "\r\n5桁以内で入力してください", ""},
        {"a name without a code", "{Down}{Tab}[名前だけ]", "\r\nコードを入力してください（行を取り消すには Esc キー）",
         "名前だけ"},
    };
    startProgram();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = writeEstimate(QStringLiteral("refused%1.nm8").arg(++n), {{0, 1, "1001", "足場"}}, {});
        const QByteArray before = bytesOf(file);
        TFrmMis* w = openEstimate(file);
        ASSERT_TRUE(w);
        test::typeKeys(QString::fromUtf8(c.keys));
        ASSERT_EQ(w->DsrMei.State(), db::DataSetState::Insert);
        boxes.clear();
        boxes.answers = {MsgResult::Yes};
        const QString refusal = QString::fromUtf8(c.refusal);
        if (refusal.isEmpty()) {
            EXPECT_TRUE(close(w, Way::CloseWindow));
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(bytesOf(file), before);
            continue;
        }
        EXPECT_FALSE(close(w, Way::CloseWindow));
        EXPECT_EQ(boxes.texts(), (QStringList{question(QStringLiteral("refused%1").arg(n)), refusal}));
        ASSERT_EQ(estimateWindows().size(), 1u);
        EXPECT_EQ(w->DsrMei.State(), db::DataSetState::Insert);
        EXPECT_EQ(storedLines(w), 1);
        EXPECT_EQ(bytesOf(file), before);
        // The line is still there to be corrected, at its code.
        EXPECT_EQ(w->selectedGridField(), "fHinCD");
        EXPECT_EQ(w->TblMei.FieldByName("fMei").AsString(), QString::fromUtf8(c.name));
        w->discard();
        flush();
    }
}

// No takes the line back before the window goes: a code still being typed
// is not entered on the way out, which would refuse it with a message over
// a window already closed.
TEST_F(TypedLineClose, NoTakesTheLineBackWithoutEnteringIt) {
    for (const Way way : {Way::CloseWindow, Way::Quit}) {
        SCOPED_TRACE(way == Way::Quit ? "quit" : "window closed");
        startProgram();
        TFrmMis* w = newEstimate();
        ASSERT_TRUE(w);
        const QString key = w->Name();
        test::typeKeys("{Enter}123456");
        ASSERT_EQ(w->DBGrd1->InplaceEditor()->text(), "123456");
        boxes.clear();
        boxes.answers = {MsgResult::No};
        EXPECT_TRUE(close(w, way));
        EXPECT_EQ(boxes.texts(), QStringList{question("無題1")}) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(rowsOf(key), 0);
    }
}

// A stored line whose fields hold what the estimate stores is no change: a
// name typed over it and taken back with Ctrl+Z, or the stored name typed
// again, entered or not, lets the window go and the program quit without a
// question, the file untouched. A name that differs is asked for.
TEST_F(TypedLineClose, ALineTypedBackToWhatIsStoredIsNoChange) {
    struct Case {
        const char* what;
        const char* keys;  // typed on the detail grid, the second line current
        const char* shown;  // the name cell's editor after the keys; empty: closed
        bool asked;
    };
    const Case cases[] = {
        {"a name typed and taken back", "{Enter}{Enter}[仮設]{Ctrl+z}", "養生", false},
        {"the stored name typed again", "{Enter}{Enter}[養生]", "養生", false},
        {"the stored name typed again and entered", "{Enter}{Enter}[養生]{Enter}", "", false},
        {"a name that differs", "{Enter}{Enter}[仮設]", "仮設", true},
        {"a name that differs, entered", "{Enter}{Enter}[仮設]{Enter}", "", true},
    };
    int n = 0;
    for (const Way way : {Way::CloseWindow, Way::Quit}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromUtf8(c.what),
                                                       way == Way::Quit ? "quit" : "window closed")
                             .toStdString());
            startProgram();
            const QString caption = QStringLiteral("stored%1").arg(++n);
            const QString file = writeEstimate(caption + ".nm8", {{0, 1, "1001", "足場"}, {0, 2, "1002", "養生"}}, {});
            const QByteArray before = bytesOf(file);
            TFrmMis* w = openEstimate(file);
            ASSERT_TRUE(w);
            w->DsrMei.Last();
            test::typeKeys(QString::fromUtf8(c.keys));
            ASSERT_EQ(w->DsrMei.State(), db::DataSetState::Edit);
            ASSERT_EQ(w->TblMei.FieldByName("fGyoNo").AsInteger(), 2);
            const QString shown = QString::fromUtf8(c.shown);
            ASSERT_EQ(w->DBGrd1->EditorMode(), !shown.isEmpty());
            if (!shown.isEmpty()) ASSERT_EQ(w->DBGrd1->InplaceEditor()->text(), shown);
            ASSERT_FALSE(w->state().SaveFlg);
            boxes.clear();
            boxes.answers = {MsgResult::Cancel};
            EXPECT_EQ(close(w, way), !c.asked);
            EXPECT_EQ(boxes.texts(), c.asked ? QStringList{question(caption)} : QStringList())
                << boxes.texts().join('|').toStdString();
            EXPECT_EQ(bytesOf(file), before);
            if (c.asked) {
                EXPECT_EQ(w->DsrMei.State(), db::DataSetState::Edit);
                w->discard();
                flush();
            }
        }
    }
}

}  // namespace
}  // namespace nm
