// The line-number box of the range dialogs: a box left empty takes its
// dialog's value, and a box destroyed while it has the focus asks for none.
#include "editortools/common/line_number_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace nm {
namespace {

TEST(LineNumberBox, EmptyBoxLeftTakesTheValueButNotWhenDestroyed) {
    int asked = 0;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QLineEdit* box = makeLineNumberBox(&window, "Edit1", [&asked] {
        ++asked;
        return QStringLiteral("7");
    });
    auto* other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    box->setFocus();
    other->setFocus();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(box->text(), "7");

    box->clear();
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    delete box;
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace nm
