// Enter in the estimate window: which key it becomes, when it is left alone,
// and the window's last key.
#include "shell/window/enter_key_hook.h"
#include "shell/shell_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace nm {
namespace {

using test::FakeEstimate;

TEST(EnterKey, KeyByControlAndGridState) {
    QWidget grid, edit, other;
    struct Case {
        const QWidget* focus;
        bool typing;
        bool tableForm;
        bool inserting;
        int key;
    };
    const Case cases[] = {
        {&edit, false, false, false, Qt::Key_Tab},
        {&edit, true, true, false, Qt::Key_Tab},
        {&grid, true, true, false, Qt::Key_Down},
        {&grid, true, true, true, Qt::Key_Tab},    // a line is being inserted
        {&grid, true, false, false, Qt::Key_Tab},  // table-form input off
        {&grid, false, true, false, Qt::Key_Return},  // grid does not accept typing
        {&other, true, true, false, Qt::Key_Return},
    };
    for (const Case& c : cases) {
        FakeEstimate mis;
        mis.gridControl = &grid;
        mis.editControl = &edit;
        mis.grid.gridAcceptsTyping = c.typing;
        mis.tableForm = c.tableForm;
        mis.inserting = c.inserting;
        EXPECT_EQ(translatedEnterKey(mis, c.focus), c.key);
    }
}

// Records the keys that reach it.
class KeySink : public QLineEdit {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

TEST(EnterKey, HookTurnsEnterAndKeepsTheLastKey) {
    FakeEstimate mis;
    auto* layout = new QVBoxLayout(&mis);
    auto* edit = new KeySink;
    layout->addWidget(edit);
    mis.editControl = edit;
    mis.show();
    edit->setFocus();
    QApplication::setActiveWindow(&mis);
    ASSERT_EQ(QApplication::focusWidget(), edit);

    EnterKeyHook hook([&] { return EnterKeyTarget{&mis, &mis}; }, nullptr);
    qApp->installEventFilter(&hook);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_EQ(edit->keys, QList<int>({Qt::Key_Tab}));
    EXPECT_EQ(mis.lastKey, int(Qt::Key_Tab));

    // A field error is pending: Enter is left alone.
    mis.errIx = 3;
    mis.lastKey = -1;
    edit->keys.clear();
    QApplication::sendEvent(edit, &enter);
    EXPECT_EQ(edit->keys, QList<int>({Qt::Key_Return}));
    EXPECT_EQ(mis.lastKey, -1);
    qApp->removeEventFilter(&hook);
}

}  // namespace
}  // namespace nm
