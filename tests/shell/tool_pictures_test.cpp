// The pictures of the main window's tool buttons: every button has one of
// the built-in set at the toolbar's size, keeps its caption and hint, and a
// button whose picture is missing shows its letter chip, never a blank.
#include "controls/program_pictures.h"
#include "shell/window/main_window.h"
#include "shell/window/tool_icons.h"
#include "shell/window/toolbar_table.h"
#include "shell_fixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QToolBar>
#include <gtest/gtest.h>

namespace nm {
namespace {

QImage render(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool hasOpaquePixels(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255) return true;
    return false;
}

TEST(ToolPictures, EveryButtonShowsItsPictureWithItsCaptionAndHint) {
    test::ShellScratch env;
    TFrmMain main;
    const int size = toolIconSize(QGuiApplication::primaryScreen());
    for (const ToolButtonDef& def : toolButtons()) {
        if (def.flags & ToolSeparator) continue;
        const QString component = QString::fromUtf8(def.component);
        const QString name = toolButtonPictureName(component);
        ASSERT_FALSE(name.isEmpty()) << def.component;
        const QIcon picture = programPicture(name, kToolPictureInset);
        ASSERT_FALSE(picture.isNull()) << def.component << " " << name.toStdString();
        QAction* a = main.action(component);
        ASSERT_NE(a, nullptr) << def.component;
        EXPECT_EQ(main.toolBar(def.toolbar)->iconSize(), QSize(size, size));
        EXPECT_EQ(render(a->icon(), size), render(picture, size)) << def.component;
        EXPECT_EQ(a->text(), QString::fromUtf8(def.caption)) << def.component;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(*def.hint ? def.hint : def.caption)) << def.component;
    }
}

// A button without a picture gets the chip of its first letter, at both
// sizes, and a button with one never shows the chip.
TEST(ToolPictures, AButtonWithoutAPictureKeepsItsLetterChip) {
    for (int size : {18, 36}) {
        const QImage missing = render(toolButtonIcon(2, QStringLiteral("SpNone"), QStringLiteral("再計算"), size), size);
        const QImage chip = render(toolButtonChip(2, QStringLiteral("再計算"), size), size);
        EXPECT_EQ(missing, chip) << size;
        EXPECT_TRUE(hasOpaquePixels(missing)) << size;
        const QImage pictured = render(toolButtonIcon(2, QStringLiteral("SpSai"), QStringLiteral("再計算"), size), size);
        EXPECT_NE(pictured, chip) << size;
        EXPECT_TRUE(hasOpaquePixels(pictured)) << size;
    }
}

}  // namespace
}  // namespace nm
