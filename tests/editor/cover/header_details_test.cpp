// The header detail dialogs of the cover sheet: the invoice details with
// their figures, Cancel and OK, and the payment mode switch refused beside
// payment lines; the save history of the estimate; the information dialogs'
// input hints and font.
#include "editor/cover_fixture.h"
#include "editortools/header/info_dialogs.h"
#include "editortools/header/invoice_dialog.h"
#include "editortools/header/save_history_dialog.h"
#include "controls/bound/db_edit.h"
#include "support/fake_input_method.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace nm {
namespace {

class HeaderDetails : public test::CoverFixture {
protected:
    // Schedules act for the next turn of the event loop, which comes once the following call has
    // opened its modal dialog and entered that dialog's loop, so the lambda finds the dialog as
    // the active modal widget. ASSERT_NE inside the lambda only returns from the lambda, so a
    // missing dialog fails the test without running act.
    template <class D>
    static void answer(std::function<void(D&)> act) {
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(*d);
        });
    }
    // An invoice of 10,000 at 10 % (tax truncated), 40,000 billed last time.
    void invoice(int mode, double payment) {
        setHeader({{"fPHyo", "2"}, {"fZSyori", "1"}, {"fKin", 10000}, {"fZRitsu", 10}, {"fZHasu", "2"},
                   {"fZenSei", 40000}, {"fNyukin", payment}, {"fNyuKu", mode}});
    }
    void paymentLine() {
        append("M9MEISAI.DB", {{"fMisNo", w->Name()}, {"fKouNo", 3}, {"fGyoNo", 1}, {"fHinCD", "91004"},
                               {"fGyoKu", 11}, {"fKin", "5000"}});
    }
    // Types into a box of the dialog and leaves it.
    // Focus moves only within the active window.
    static void activate(QDialog& d) {
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    static void typeInto(QDialog& d, QLineEdit* box, const QString& text) {
        activate(d);
        box->setFocus(Qt::OtherFocusReason);
        // Selecting all makes the committed string replace the box's text rather than be inserted
        // beside it.
        box->selectAll();
        // Japanese text arrives from the input method.
        QInputMethodEvent composed;
        composed.setCommitString(text);
        // A commit string with no preedit inserts the text as if the input method had finished
        // composing, without any key events.
        QApplication::sendEvent(box, &composed);
        // Moving the focus to OK takes it from the box. The checks after typeInto expect the typed
        // text to be in the field and the figures updated by then.
        d.findChild<QPushButton*>(QStringLiteral("BtOK"))->setFocus(Qt::OtherFocusReason);
    }
    static QStringList figures(TFrSeikyu& d) {
        return {d.EdKin->text(), d.EdZei->text(), d.EdSei->text(), d.EdKuri->text()};
    }
};

TEST_F(HeaderDetails, InvoiceFiguresCancelAndOK) {
    invoice(1, 30000);
    answer<TFrSeikyu>([this](TFrSeikyu& d) {
        EXPECT_EQ(d.windowTitle(), "請求書　詳細");
        EXPECT_EQ(d.RbKubun->checkedId(), 1);
        EXPECT_FALSE(d.DbNyukin->isHidden());
        EXPECT_TRUE(d.EdNyukin->isHidden());
        // Amount 10,000, tax 1,000 (10 %, truncated), carry-over 40,000 − 30,000 = 10,000, and
        // total 10,000 + 1,000 + 10,000 = 21,000.
        EXPECT_EQ(figures(d), (QStringList{"10,000", "1,000", "21,000", "10,000"}));
        EXPECT_EQ(d.DbZenSei->text(), "40,000");  // shown with separators while open
        typeInto(d, d.DbZenSei, "50000");
        // The field already holds the typed value while the dialog is still open.
        EXPECT_EQ(value("fZenSei"), "50000");
        // Raising fZenSei to 50,000 makes the carry-over 50,000 − 30,000 = 20,000 and the total
        // 31,000.
        EXPECT_EQ(figures(d), (QStringList{"10,000", "1,000", "31,000", "20,000"}));
        // Cancel must also undo the value already written to fZenSei, as the checks after the
        // dialog show.
        d.BtCancel->click();
    });
    // Stays in the dialog's modal loop until the scheduled answer closes it.
    cover->BtSeiClick();
    EXPECT_EQ(value("fZenSei"), "40000");
    EXPECT_EQ(value("fNyukin"), "30000");
    EXPECT_EQ(w->TblKen.FieldByName("fZenSei").Text(), "40000");  // the display format is gone

    answer<TFrSeikyu>([](TFrSeikyu& d) {
        typeInto(d, d.DbZenSei, "50000");
        typeInto(d, d.DbNyukin, "25000");
        // Carry-over 50,000 − 25,000 = 25,000; total 10,000 + 1,000 + 25,000 = 36,000.
        EXPECT_EQ(figures(d), (QStringList{"10,000", "1,000", "36,000", "25,000"}));
        d.BtOK->click();
    });
    cover->BtSeiClick();
    EXPECT_EQ(value("fZenSei"), "50000");
    EXPECT_EQ(value("fNyukin"), "25000");
    // OK keeps the payment mode the dialog opened with.
    EXPECT_EQ(value("fNyuKu"), "1");
}

TEST_F(HeaderDetails, PaymentModeSwitch) {
    struct Case {
        const char* name;
        int mode;
        bool paymentLine;
        // Id of the RbKubun button to click. kept differs from it when the switch is refused.
        int clicked;
        int kept;            // the mode after the click, stored by OK
        QString payment;     // fNyukin afterwards
        // Message box texts expected while the dialog is open, in order.
        QStringList warnings;
    };
    const Case cases[] = {
        {"typed to lines clears the payment", 1, false, 0, 0, "0", {}},
        {"typed to lines beside payment lines", 1, true, 0, 0, "0", {}},
        {"lines to typed", 0, false, 1, 1, "30000", {}},
        {"lines to typed refused beside a payment line", 0, true, 1, 0, "30000",
         {"明細に入金行が存在します。入金行を削除した後、入金区分を変更してください。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the header, so the mode and payment of the previous case do not carry
        // over.
        invoice(c.mode, 30000);
        if (c.paymentLine) paymentLine();
        QStringList shown;
        answer<TFrSeikyu>([&](TFrSeikyu& d) {
            d.RbKubun->button(c.clicked)->click();
            EXPECT_EQ(d.RbKubun->checkedId(), c.kept);
            EXPECT_EQ(d.DbNyukin->isHidden(), c.kept == 0);
            EXPECT_EQ(d.EdNyukin->isHidden(), c.kept == 1);
            // Only a switch to mode 0 clears the payment. The total then becomes 10,000 + 1,000 +
            // (40,000 − 0) = 51,000.
            if (c.kept == 0 && c.clicked == 0) {
                EXPECT_EQ(d.EdNyukin->text(), "0");
                EXPECT_EQ(d.EdSei->text(), "51,000");
            }
            // Captured before OK, so only the boxes raised by the switch are compared.
            shown = boxes.texts();
            d.BtOK->click();
        });
        cover->BtSeiClick();
        EXPECT_EQ(shown, c.warnings);
        EXPECT_EQ(value("fNyuKu"), QString::number(c.kept));
        EXPECT_EQ(value("fNyukin"), c.payment);
        // Clears the recorded boxes and deletes the payment line, if one was added, so the next
        // case starts without them.
        boxes.clear();
        db::Table lines(dbm->DbIni, "M9MEISAI.DB");
        lines.Open();
        if (lines.FindKey({w->Name(), 3, 1})) lines.Delete();
    }
}

TEST_F(HeaderDetails, SaveHistoryOfThisEstimate) {
    const QDateTime t0(QDate(2026, 4, 1), QTime(9, 0));
    // Two log rows of this estimate, the later one appended first, and one row of another estimate
    // that the dialog must leave out.
    append("M10MisLog.db", {{"fMisNo", w->Name()}, {"fSaveDate", t0.addDays(2)}, {"fNewMisKu", "1"},
                            {"fKenEdit", false}, {"fMeiEdit", true}, {"fPCName", "PC-B"}});
    append("M10MisLog.db", {{"fMisNo", w->Name()}, {"fSaveDate", t0}, {"fNewMisKu", "2"}, {"fKenEdit", true},
                            {"fMeiEdit", false}, {"fPrtTa", "other.rp8"}, {"fPCName", "PC-A"}});
    append("M10MisLog.db", {{"fMisNo", "OTHER"}, {"fSaveDate", t0}, {"fNewMisKu", "3"}});
    // The last check expects the dialog to leave the log table open or closed, as it found it.
    const bool wasOpen = w->TblMLog.Active();
    std::vector<QStringList> rows;
    answer<TFrMisLog>([&](TFrMisLog& d) {
        EXPECT_EQ(d.windowTitle(), "見積書　保存履歴");
        for (int r = 0; r < d.DBGrid1->rowCount(); ++r) {
            QStringList texts;
            // Column 0 is skipped; only the columns from 1 on are compared.
            for (int c = 1; c < d.DBGrid1->columnCount(); ++c) texts << d.DBGrid1->item(r, c)->text();
            rows.push_back(texts);
        }
        d.BtClose->click();
    });
    // A disabled button would open no dialog, and the scheduled answer would then fail on a null
    // modal widget.
    ASSERT_TRUE(cover->button("BtMLog")->isEnabled());
    cover->button("BtMLog")->click();
    ASSERT_EQ(rows.size(), 2u);
    // The row saved at t0 comes first, although it was appended second.
    EXPECT_EQ(rows[0], (QStringList{"請求書", "〇", "", "〇", "", "other.rp8", "PC-A"}));  // oldest first
    EXPECT_EQ(rows[1], (QStringList{"見積書", "", "〇", "", "", "", "PC-B"}));
    EXPECT_EQ(w->TblMLog.Active(), wasOpen);
}

TEST_F(HeaderDetails, InformationDialogsShowHintsAndTakeTheFont) {
    setHeader({{"fTei1", "山田建設"}, {"fTMei", "佐藤"}});
    QFont big = w->Tbs1->font();
    big.setPointSize(12);
    // The dialog is expected to take over this 12-point font.
    w->Tbs1->setFont(big);
    answer<TFrTisInfo>([&](TFrTisInfo& d) {
        EXPECT_EQ(d.LbMei1->text(), "山田建設");
        EXPECT_EQ(d.font().pointSize(), 12);
        activate(d);
        // Each box adds its hint to main.hintTexts when it gets the focus. The first three entries
        // are checked after the dialog closes.
        for (QLineEdit* box : {static_cast<QLineEdit*>(d.DbAdd1), static_cast<QLineEdit*>(d.DbTel2),
                               static_cast<QLineEdit*>(d.DbYubin)})
            box->setFocus(Qt::OtherFocusReason);
        typeInto(d, d.DbAdd1, "東京都港区");
        d.BtOK->click();
    });
    cover->BtTisClick();
    EXPECT_EQ(main.hintTexts.mid(0, 3), (QStringList{"住所１　入力（３２文字以内）", "電話番号２　入力（１５文字以内）",
                                                     "郵便番号　入力（８文字以内）"}));
    EXPECT_EQ(value("fTAdd1"), "東京都港区");
    EXPECT_EQ(main.hints.last(), 49);

    // Cleared so that index 0 holds the second dialog's first hint.
    main.hintTexts.clear();
    answer<TFrTntInfo>([&](TFrTntInfo& d) {
        EXPECT_EQ(d.LbMei1->text(), "佐藤");
        typeInto(d, d.DbMail, "sato@example.jp");
        d.BtOK->click();
    });
    cover->BtTntClick();
    EXPECT_EQ(main.hintTexts.value(0), "メールアドレス　入力（３２文字以内）");
    EXPECT_EQ(value("fTMail"), "sato@example.jp");
}

// The information dialogs' boxes open the desktop's input method for the
// addresses and close it for the postcode, the telephone numbers and the
// mail address; OK, taking the focus, gives back the state the user had.
TEST_F(HeaderDetails, InformationDialogsSwitchTheInputMethodPerBox) {
    // Starts open: the state the user had before the dialogs.
    test::RecordingInputMethodSwitch ime(InputMethodState::Open);
    // Focuses each box in turn, records whether the input method is open right afterwards, and
    // returns the states as one space-separated string.
    auto met = [&](QDialog& d, std::initializer_list<QLineEdit*> boxes) {
        activate(d);
        QStringList states;
        for (QLineEdit* box : boxes) {
            box->setFocus(Qt::OtherFocusReason);
            states << (ime.State() == InputMethodState::Open ? "open" : "closed");
        }
        return states.join(' ');
    };
    QString tis, tnt;
    answer<TFrTisInfo>([&](TFrTisInfo& d) {
        tis = met(d, {d.DbYubin, d.DbAdd1, d.DbAdd2, d.DbTel1, d.DbTel2});
        d.BtOK->click();
    });
    cover->BtTisClick();
    EXPECT_EQ(tis.toStdString(), "closed open open closed closed");
    // OK, taking the focus from the last box, brings the input method back to its starting state.
    EXPECT_EQ(ime.State(), InputMethodState::Open);

    answer<TFrTntInfo>([&](TFrTntInfo& d) {
        tnt = met(d, {d.DbTel, d.DbMail});
        d.BtOK->click();
    });
    cover->BtTntClick();
    EXPECT_EQ(tnt.toStdString(), "closed closed");
    EXPECT_EQ(ime.State(), InputMethodState::Open);
}

}  // namespace
}  // namespace nm
