// The range inputs, the name replacement and the item name search as the
// estimate window runs them: which lines change, the messages, the undo
// snapshot and the estimate marked changed (or not, when nothing changed),
// and the search moving the window through its construction items.
#include "editor/tools/range_fill_commands.h"
#include "editortools/lines/name_replace_dialog.h"
#include "editortools/lines/name_search_dialog.h"
#include "editortools/lines/range_fill_dialogs.h"
#include "tool_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace nm {
namespace {

class RangeFillCommands : public test::ToolWindowFixture {
protected:
    // The four handler names handed to ToolWindowFixture, which are the commands this suite's menu
    // items run.
    RangeFillCommands() : ToolWindowFixture({"MnEdHatClick", "MnEdTanStrClick", "MnHinHenClick", "MnHinFndClick"}) {}
    void SetUp() override {
        LineWindowFixture::SetUp();
        registerRangeFillCommands();
        // Adds an order destination with code 3 to M6HAT.db, so code 3 is known to the dialog and
        // code 77 is not.
        db::Table hat(dbm->DbTbl, "M6HAT.db");
        hat.Open();
        hat.Append();
        hat.FieldByName("fCD").SetAsInteger(3);
        hat.FieldByName("fMei").SetAsString(QStringLiteral("山田建材"));
        hat.Post();
    }

    // The sample estimate with the window's flags cleared.
    TFrmMis* openClean() {
        // Starts on the first row and clears SaveFlg, the undo flag and recorded messages, so each
        // check sees only what the command under test did.
        TFrmMis* w = openSample("範囲.nm8");
        if (!w) return nullptr;
        goToRow(w, 0);
        w->state().SaveFlg = false;
        main.undo = false;
        boxes.clear();
        return w;
    }

    // The lines whose field holds something (not null, empty or 0), as
    // "item/line=value".
    QStringList withField(const QString& key, const char* field) {
        // Scans every item of the estimate, since the range is keyed on the estimate name only.
        // "0" counts as empty, so numeric fields holding 0 are skipped.
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        t.SetRange({key}, {key});
        QStringList out;
        for (; !t.Eof(); t.Next())
            if (const QString v = t.FieldByName(field).AsString(); !v.isEmpty() && v != "0")
                out << QStringLiteral("%1/%2=%3")
                           .arg(t.FieldByName("fKouNo").AsInteger())
                           .arg(t.FieldByName("fGyoNo").AsInteger())
                           .arg(t.FieldByName(field).AsString());
        return out;
    }
    QString name(const QString& key, int kouNo, int gyoNo) {
        return value("M9MEISAI.DB", {key, kouNo, gyoNo}, "fMei").toString();
    }
};

TEST_F(RangeFillCommands, TheirMenuItemsAreEnabledOnTheDetailPage) {
    TFrmMis* w = openClean();
    ASSERT_TRUE(w);
    w->K1Click();
    for (const char* item : {"MnEdHat", "MnEdTanStr", "MnHinHen", "MnHinFnd"}) {
        SCOPED_TRACE(item);
        QAction* a = w->menuItem(item);
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->isEnabled());
    }
}

TEST_F(RangeFillCommands, OrderDestinationGoesIntoTheRangeAndWithTheOptionIntoCalledItems) {
    struct Case {
        bool intoCalled;
        QStringList expected;
    };
    const Case cases[] = {
        {false, {"0/1=3", "0/3=3", "0/4=3", "0/5=3"}},
        {true, {"0/1=3", "0/3=3", "0/4=3", "0/5=3", "5/1=3", "8/1=3", "8/2=3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intoCalled);
        TFrmMis* w = openClean();
        ASSERT_TRUE(w);
        whenShownThenClose<TFrEdHat>([&](TFrEdHat& d) {
            d.Edit1->setText("1");
            d.Edit2->clear();  // the line count
            d.EdHatCD->setText("3");
            d.CbOpt1->setChecked(c.intoCalled);
            // OK is called directly. After a successful fill the dialog hides itself, which the
            // next check confirms.
            d.Button2Click();
            EXPECT_FALSE(d.isVisible());
        });
        w->clickMenuItem("MnEdHat");
        EXPECT_EQ(withField(w->Name(), "fHatCD"), c.expected);
        EXPECT_TRUE(main.undo);
        EXPECT_TRUE(w->state().SaveFlg);
        EXPECT_TRUE(boxes.texts().isEmpty());
        // Each case opens the estimate again, so the windows of the previous case are closed
        // first.
        closeAll();
    }
}

TEST_F(RangeFillCommands, AnUnknownDestinationIsRefusedAndChangesNothing) {
    TFrmMis* w = openClean();
    ASSERT_TRUE(w);
    whenShownThenClose<TFrEdHat>([&](TFrEdHat& d) {
        d.EdHatCD->setText("77");
        // Leaving the box for OK: refused once, and OK does nothing.
        emit d.EdHatCD->editingFinished();
        d.Button2Click();
        EXPECT_TRUE(d.isVisible());
    });
    w->clickMenuItem("MnEdHat");
    EXPECT_EQ(boxes.texts(), QStringList{"\r\n発注先ﾏｽﾀが見つかりません"});
    EXPECT_TRUE(withField(w->Name(), "fHatCD").isEmpty());
    EXPECT_FALSE(main.undo);
    EXPECT_FALSE(w->state().SaveFlg);
}

TEST_F(RangeFillCommands, PriceTextsGoOnlyToPriceAsTextLinesAndLeaveAnUndoSnapshot) {
    TFrmMis* w = openClean();
    ASSERT_TRUE(w);
    {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        ASSERT_TRUE(t.FindKey({w->Name(), 0, 4}));
        t.Edit();
        t.FieldByName("fGyoKu").SetAsInteger(7);
        t.Post();
    }
    whenShownThenClose<TFrEdTanStr>([&](TFrEdTanStr& d) {
        d.Edit1->setText("1");
        d.Edit2->setText("999");
        d.EdTanStr->setText("一式");
        d.EdKinStr->setText("別途");
        d.Button2Click();
    });
    w->clickMenuItem("MnEdTanStr");
    EXPECT_EQ(withField(w->Name(), "fTanStr"), QStringList{"0/4=一式"});
    EXPECT_EQ(withField(w->Name(), "fKinStr"), QStringList{"0/4=別途"});
    EXPECT_TRUE(main.undo);
    EXPECT_TRUE(w->state().SaveFlg);
}

TEST_F(RangeFillCommands, ReplacementCountsItsLinesAndMarksOnlyARealChange) {
    struct Case {
        const char* what;
        const char* oldText;
        QString newText;
        bool matchCase;
        QString message;
        QString line5;  // the name of line 5 afterwards ("e" before)
        QString line6;  // the name of line 6 ("小計" before)
    };
    const QString tooLong(41, QChar(0x74E6));  // 82 bytes for a field of 80
    const Case cases[] = {
        {"case ignored", "E", "xy", false, "\r\n1 件の明細を処理しました", "xy", "小計"},
        {"case kept: nothing found", "E", "xy", true, "\r\n0 件の明細を処理しました", "e", "小計"},
        {"cut to the field", "小計", tooLong, false,
         "\r\n1 件の明細を処理しました\r\n（うち 1 件は品名の桁数を超えたため切り詰めました）", "e",
         QString(40, QChar(0x74E6))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFrmMis* w = openClean();
        ASSERT_TRUE(w);
        whenShownThenClose<TFrHinHen1>([&](TFrHinHen1& d) {
            // CkAll sets the range to all lines, so the replacement runs over every line.
            d.CkAll->click();
            d.EdOldMei->setText(QString::fromUtf8(c.oldText));
            d.EdNewMei->setText(c.newText);
            d.Cb1->setChecked(c.matchCase);
            d.Button1Click();
        });
        w->clickMenuItem("MnHinHen");
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(name(w->Name(), 0, 5), c.line5);
        EXPECT_EQ(name(w->Name(), 0, 6), c.line6);
        // Any count but 0 must set both the undo flag and SaveFlg, and a count of 0 must set
        // neither.
        const bool changed = c.message != "\r\n0 件の明細を処理しました";
        EXPECT_EQ(main.undo, changed);
        EXPECT_EQ(w->state().SaveFlg, changed);
        closeAll();
    }
}

TEST_F(RangeFillCommands, ReplacementRefusesABadRangeAndAnEmptyText) {
    TFrmMis* w = openClean();
    ASSERT_TRUE(w);
    whenShownThenClose<TFrHinHen1>([&](TFrHinHen1& d) {
        // A range from 5 back to 2 is refused with errFlg set. Then an empty search text is
        // refused and the dialog stays open. Each refusal adds one message, in that order.
        d.Edit1->setText("5");
        d.Edit2->setText("2");
        d.EdOldMei->setText("e");
        d.Button1Click();
        EXPECT_TRUE(d.errFlg);
        d.Edit1->setText("1");
        d.EdOldMei->clear();
        d.Button1Click();
        EXPECT_TRUE(d.isVisible());
    });
    w->clickMenuItem("MnHinHen");
    EXPECT_EQ(boxes.texts(), (QStringList{"\r\n行範囲指定の誤り", "\r\n置換する文字を入力してください"}));
    EXPECT_EQ(name(w->Name(), 0, 5), "e");
    EXPECT_FALSE(main.undo);
}

TEST_F(RangeFillCommands, LineNumberBoxesTakeOnlyDigitsAndFillThemselvesWhenLeftEmpty) {
    TFrmMis* w = openClean();
    ASSERT_TRUE(w);
    QString typed, first, last;
    whenShownThenClose<TFrHinHen1>([&](TFrHinHen1& d) {
        // Of the five characters typed, only the digits are kept. Each of the three refused
        // characters beeps.
        QTest::keyClicks(d.Edit1, "a1-.2");
        typed = d.Edit1->text();
        d.Edit1->clear();
        // Losing focus while empty fills the box itself: the first line becomes 1 and the last
        // becomes the root item's last line.
        for (QLineEdit* box : {d.Edit1, d.Edit2}) {
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(box, &out);
        }
        first = d.Edit1->text();
        last = d.Edit2->text();
    });
    w->clickMenuItem("MnHinHen");
    EXPECT_EQ(typed, "12");
    EXPECT_EQ(boxes.beeps, 3);
    EXPECT_EQ(first, "1");
    EXPECT_EQ(last, "6");  // the lines of the root item
}

TEST_F(RangeFillCommands, SearchMovesTheWindowThroughItsItemsAndStopsAtTheEnd) {
    TFrmMis* w = openClean();
    ASSERT_TRUE(w);
    QStringList visited;
    auto place = [w] {
        return QStringLiteral("%1/%2").arg(w->LKouNo->text()).arg(w->TblMei.FieldByName("fGyoNo").AsInteger());
    };
    whenShownThenClose<TFrHinFnd>([&](TFrHinFnd& d) {
        // Scope 0 finds nothing in the root item, though item 8 has it.
        d.EdMei->setText("EIGHT");
        d.BtNextClick();
        visited << place();
        d.Rg1->button(1)->click();
        for (int i = 0; i < 3; ++i) {
            d.BtNextClick();
            visited << place();
        }
        d.BtPrevClick();
        visited << place();
        // Case kept: the capitals are not found.
        d.Cb1->setChecked(true);
        d.BtPrevClick();
        visited << place();
    });
    w->clickMenuItem("MnHinFnd");
    EXPECT_EQ(visited, (QStringList{"0/1", "8/1", "8/2", "8/2", "8/1", "8/1"}));
    EXPECT_EQ(boxes.texts(), (QStringList{"'EIGHT' が見つかりません。", "'EIGHT' が見つかりません。",
                                         "'EIGHT' が見つかりません。"}));
}

TEST_F(RangeFillCommands, TheFirstSearchFindsTheCurrentLineItself) {
    TFrmMis* w = openClean();
    ASSERT_TRUE(w);
    goToRow(w, 2);  // line 3 "c"
    int found = 0;
    whenShownThenClose<TFrHinFnd>([&](TFrHinFnd& d) {
        d.EdMei->setText("c");
        d.BtNextClick();
        found = w->TblMei.FieldByName("fGyoNo").AsInteger();
    });
    w->clickMenuItem("MnHinFnd");
    EXPECT_EQ(found, 3);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
}  // namespace nm
