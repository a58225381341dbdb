// Front and back, the alignment of several objects to the first, the
// picture's aspect ratio and the object information warning.
#include "designer/dialogs/align_dialog.h"
#include "designer/editing/edit_overlay.h"
#include "designer/window/commands_fixture.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/screen_units.h"

#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

namespace nm::test {
namespace {

using namespace nm::designer;

class ArrangeCommands : public CommandsFixture {
public:
    // The layout objects and the scale of band 1, back to front.
    QStringList Stack() const {
        QStringList names;
        // Band 1's named widget children in children() order. Unnamed children are left out.
        for (QObject* child : Band(1)->children())
            if (child->isWidgetType() && !child->objectName().isEmpty()) names << child->objectName();
        return names;
    }
};

TEST_F(ArrangeCommands, AlignmentMovesTheOthersToTheFirst) {
    const struct {
        const char* what;
        Alignment choice;
        // Reference SPrt11 is at (10,10), 75 x 30. Centre gives 10 + (75 − 40) / 2 = 27.5 → 27,
        // right gives 10 + 75 − 40 = 45, and bottom gives 10 + 30 − 20 = 20.
        QPoint other;  // where the 40 x 20 object lands
        int undoKind;
    } cases[] = {
        {"centred horizontally", {AlignChoice::Centre, AlignChoice::None}, {27, 60}, 1},
        {"left", {AlignChoice::Start, AlignChoice::None}, {10, 60}, 1},
        {"right", {AlignChoice::End, AlignChoice::None}, {45, 60}, 1},
        {"bottom alone keeps the left", {AlignChoice::None, AlignChoice::End}, {200, 20}, 1},
        {"top and centre", {AlignChoice::Centre, AlignChoice::Start}, {27, 10}, 1},
        {"no choice", {}, {200, 60}, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        window->Surface()->FreeObjects(0);
        QWidget* reference = AddShape("SPrt11", {10, 10, 75, 30});
        QWidget* other = AddShape("SPrt12", {200, 60, 40, 20});
        Select({reference, other});
        // The choice is returned directly, so no dialog opens. Tag starts at 0 and must equal the
        // undo kind afterwards, which is 0 when nothing moves.
        window->ChooseAlignment = [&](QWidget*) { return std::optional<Alignment>(t.choice); };
        window->Tag = 0;
        window->MnYoseClick();
        EXPECT_EQ(other->pos(), t.other);
        EXPECT_EQ(reference->pos(), QPoint(10, 10));
        EXPECT_EQ(window->UndoKind, t.undoKind);
        EXPECT_EQ(window->Tag, t.undoKind);
        // The focus rectangle is the union of both objects even when no choice moves anything.
        EXPECT_EQ(Editor().FocusRect, reference->geometry().united(other->geometry()));
        if (t.undoKind) {
            window->Undo1Click();
            EXPECT_EQ(other->pos(), QPoint(200, 60));
        }
    }
}

TEST_F(ArrangeCommands, TheAlignmentDialogHasNoDefaultChoice) {
    TFrmYose dialog(window.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("位置合わせ"));
    EXPECT_EQ(dialog.Choice().horizontal, AlignChoice::None);
    EXPECT_EQ(dialog.Choice().vertical, AlignChoice::None);
    // The second vertical button sets a vertical centre; horizontal stays None.
    dialog.rVYose[1]->setChecked(true);
    EXPECT_EQ(dialog.Choice().horizontal, AlignChoice::None);
    EXPECT_EQ(dialog.Choice().vertical, AlignChoice::Centre);
}

TEST_F(ArrangeCommands, BackKeepsTheScaleBehindEveryObject) {
    AddShape("SPrt11", {10, 10, 40, 30});
    QWidget* b = AddShape("SPrt12", {20, 20, 40, 30});
    // The scale is the first named child and must stay at index 0 after SPrt12 goes behind SPrt11.
    const QString scale = Stack().front();
    Select({b});
    window->MnSendClick();
    QStringList stack = Stack();
    EXPECT_EQ(stack.indexOf(scale), 0);
    EXPECT_LT(stack.indexOf("SPrt12"), stack.indexOf("SPrt11"));
    EXPECT_EQ(window->Tag, 1);
    window->MnBrngClick();
    stack = Stack();
    EXPECT_GT(stack.indexOf("SPrt12"), stack.indexOf("SPrt11"));
    // The editing feedback stays on top.
    EXPECT_EQ(Band(1)->children().back(), static_cast<QObject*>(Editor().Overlay(1)));
}

TEST_F(ArrangeCommands, AspectFollowsTheBitmap) {
    const struct {
        const char* what;
        QSize bitmap;  // empty: no picture
        // Height is width × bitmap height / bitmap width: 100 × 150 / 200 = 75, 100 × 100 / 300 =
        // 33.3 → 33. Without a picture the height stays 40.
        int height;
    } cases[] = {{"200 x 150", {200, 150}, 75}, {"300 x 100", {300, 100}, 33}, {"no picture", {}, 40}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        window->Surface()->FreeObjects(0);
        auto* image = new TNMImageEx;
        image->setObjectName("IPrt11");
        window->Surface()->AddObject(image, Band(1));
        if (!t.bitmap.isEmpty()) {
            QImage picture(t.bitmap, QImage::Format_RGB32);
            picture.fill(Qt::white);
            image->SetPicture(picture);
        }
        image->setGeometry(10, 10, 100, 40);
        PutDSizeToLSize(image, window->Surface()->PixelsPerInch());
        Select({image});
        window->MnImgHi1Click();
        EXPECT_EQ(image->geometry(), QRect(10, 10, 100, t.height));
        // Logical height is recomputed in tenths, e.g. 75 px → 19.84 mm → 198.
        EXPECT_EQ(GetObjectLSize(image).height, qRound(PixelsToMm(t.height) * 10));
    }
}

TEST_F(ArrangeCommands, ObjectInformationWarnsWithoutASelection) {
    // With nothing selected, one box shows the warning. With two objects selected, no box is
    // shown.
    window->MnInfoClick();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.texts().front(), QStringLiteral("\r\n印刷項目を選択してください。"));
    boxes.clear();
    Select({AddShape("SPrt11", {10, 10, 40, 30}), AddShape("SPrt12", {60, 10, 40, 30})});
    window->MnInfoClick();
    EXPECT_TRUE(boxes.shown.empty());
}

// The View menu shows object information enabled exactly when something
// is selected, right after opening a file as well; F11 still reaches the
// command without a selection, which warns.
TEST_F(ArrangeCommands, TheViewMenuOffersObjectInformationOnlyWithASelection) {
    AddShape("SPrt11", {10, 10, 40, 30});
    // The layout is saved and reopened first, so the check also covers the state right after
    // opening.
    const QString file = world.scratch.file("shape.rp8");
    ASSERT_TRUE(window->SaveLayoutFile(file));
    ASSERT_TRUE(window->OpenLayout(file));
    QMenu* show = window->menuBar()->findChild<QMenu*>(QStringLiteral("Show1"));
    ASSERT_NE(show, nullptr);
    const auto offeredInMenu = [&] {
        // MnInfo's enabled state is read while the Show1 menu is open, then the menu is hidden.
        show->popup(window->mapToGlobal(QPoint(10, 10)));
        const bool enabled = window->Action("MnInfo")->isEnabled();
        show->hide();
        return enabled;
    };
    EXPECT_FALSE(offeredInMenu()) << "after opening";
    QWidget* shape = window->Surface()->Objects().Find("SPrt11");
    ASSERT_NE(shape, nullptr);
    Select({shape});
    EXPECT_TRUE(offeredInMenu()) << "one selected";
    Select({});
    EXPECT_FALSE(offeredInMenu()) << "none selected";

    boxes.clear();
    // F11 still runs the command with nothing selected and gives the same warning.
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("\r\n印刷項目を選択してください。")});
}

}  // namespace
}  // namespace nm::test
