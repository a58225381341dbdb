// The real message boxes: the buttons each button set shows, and what a box
// answers when it is left with Esc.
#include "controls/message_box_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace nm {
namespace {

struct Seen {
    QStringList buttons;
    QString text;
};

// Shows the box, records its buttons and text once it is up, then presses
// Esc on it.
MsgResult showAndEscape(MsgButtons buttons, Seen& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* b : box->buttons()) {
            switch (box->standardButton(b)) {
            case QMessageBox::Ok: seen.buttons << "Ok"; break;
            case QMessageBox::Yes: seen.buttons << "Yes"; break;
            case QMessageBox::No: seen.buttons << "No"; break;
            case QMessageBox::Cancel: seen.buttons << "Cancel"; break;
            default: seen.buttons << "?"; break;
            }
        }
        seen.buttons.sort();
        seen.text = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    MessageBoxService service;
    return service.show({"本文\r\n二行目", {}, MsgIcon::Warning, buttons});
}

TEST(MessageBoxService, EachButtonSetShowsItsButtonsAndEscGivesItsWayOut) {
    struct Case {
        MsgButtons buttons;
        QStringList shown;
        MsgResult onEscape;
    };
    const Case cases[] = {
        {MsgButtons::Ok, {"Ok"}, MsgResult::Ok},
        // The single Yes of the older estimate readers' refusal: Esc answers Yes too.
        {MsgButtons::Yes, {"Yes"}, MsgResult::Yes},
        {MsgButtons::OkCancel, {"Cancel", "Ok"}, MsgResult::Cancel},
        {MsgButtons::YesNo, {"No", "Yes"}, MsgResult::No},
        {MsgButtons::YesNoCancel, {"Cancel", "No", "Yes"}, MsgResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(",").toStdString());
        Seen seen;
        EXPECT_EQ(showAndEscape(c.buttons, seen), c.onEscape);
        EXPECT_EQ(seen.buttons, c.shown);
        EXPECT_EQ(seen.text, "本文\n二行目");
    }
}

}  // namespace
}  // namespace nm
