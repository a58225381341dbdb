// The font boxes, the style buttons and the text alignment on the
// selection, with their undo, and the font of one label on the tool bar.
#include "designer/dialogs/font_dialog.h"
#include "designer/files/surface_page.h"
#include "designer/window/commands_fixture.h"
#include "device/device_fonts.h"
#include "layoutfile/layout_form.h"
#include "layoutfile/layout_reader.h"
#include "layoutobjects/label_ex.h"

#include <QComboBox>
#include <QFontDialog>

namespace nm::test {
namespace {

using namespace nm::designer;

// Each test starts from two labels with the same text, placed side by side, and a shape to their
// right. Tag is cleared so that a test sees only the changes it makes itself.
class TextCommands : public CommandsFixture {
public:
    void SetUp() override {
        CommandsFixture::SetUp();
        a = AddLabel("LPrt11", {20, 10, 60, 20}, 1, QStringLiteral("見積書"));
        b = AddLabel("LPrt12", {120, 10, 60, 20}, 1, QStringLiteral("見積書"));
        shape = AddShape("SPrt11", {220, 10, 40, 30});
        window->Tag = 0;
    }
    // Finds a tool-bar combo box by its object name. The assertions show Combo1 holds face names
    // and Combo2 holds sizes.
    QComboBox* Box(const char* name) const { return window->findChild<QComboBox*>(QLatin1String(name)); }
    void ChooseSize(const char* size) {
        QComboBox* box = Box("Combo2");
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the signal is emitted by hand to run the window's handler as a real pick would.
        box->setCurrentIndex(box->findText(QLatin1String(size)));
        emit box->activated(box->currentIndex());
    }

    TNMLabelEx* a = nullptr;
    TNMLabelEx* b = nullptr;
    QWidget* shape = nullptr;
};

TEST_F(TextCommands, AFontSizeOnTheSelectionIsUndoneByExchange) {
    const struct {
        const char* what;
        bool withLabel;
        int undoKind;
    } cases[] = {{"a label and a shape", true, 2}, {"a shape alone", false, 1}};
    // Both cases start from a 10-point auto-sized label. With the label selected, the size reaches
    // it and the undo kind is 2. With only the shape selected, the label keeps 10 and the undo
    // kind is 1, yet the window is still marked changed.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        LayoutFont font = a->Font();
        font.Size = 10;
        a->SetFont(font);
        a->SetMAuto(true);
        PutDSizeToLSize(a, window->Surface()->PixelsPerInch());
        const QRect labelBefore = a->geometry();
        const LogicalSize logicalBefore = GetObjectLSize(a);
        Select(t.withLabel ? std::vector<QWidget*>{a, shape} : std::vector<QWidget*>{shape});
        // Cleared after Select, so only the size choice can set it.
        window->Tag = 0;
        ChooseSize("20");
        EXPECT_EQ(window->UndoKind, t.undoKind);
        EXPECT_EQ(window->Tag, 1);
        EXPECT_EQ(a->Font().Size, t.withLabel ? 20 : 10);
        if (t.withLabel) {
            // The auto-sized label grew, on screen and in its logical size.
            EXPECT_GT(a->height(), labelBefore.height());
            EXPECT_GT(GetObjectLSize(a).height, logicalBefore.height);
            // Undo exchanges the current state with the saved one: the first click restores 10
            // points and the logical size, and the second brings 20 back.
            window->Undo1Click();
            EXPECT_EQ(a->Font().Size, 10);
            EXPECT_EQ(GetObjectLSize(a), logicalBefore);
            window->Undo1Click();
            EXPECT_EQ(a->Font().Size, 20);
        }
    }
}

TEST_F(TextCommands, WithNothingSelectedTheBoxesSetTheDefaultFont) {
    // With no selection the size goes to the surface's default font instead. That leaves no undo
    // entry (kind 0) but still marks the window changed.
    ChooseSize("14");
    EXPECT_EQ(DefaultFontOf(*window->Surface()).size, 14);
    EXPECT_EQ(window->UndoKind, 0);
    EXPECT_EQ(window->Tag, 1);
}

TEST_F(TextCommands, StyleButtonsSetOrClearTheStyleOnEveryLabel) {
    QAction* bold = window->Action("SpBold");
    // Refused without a selection.
    bold->trigger();
    EXPECT_FALSE(bold->isChecked());
    EXPECT_EQ(window->Tag, 0);

    // b starts bold and italic while a is plain. The first press therefore sets bold on every
    // label (a becomes bold, b keeps both), and the second clears bold alone, leaving b italic.
    // The shape is selected but has no font to change.
    LayoutFont font = b->Font();
    font.Style = fsBold | fsItalic;
    b->SetFont(font);
    Select({a, b, shape});
    bold->trigger();
    EXPECT_TRUE(bold->isChecked());
    EXPECT_EQ(a->Font().Style, fsBold);
    EXPECT_EQ(b->Font().Style, fsBold | fsItalic);
    EXPECT_EQ(window->UndoKind, 2);
    bold->trigger();
    EXPECT_EQ(a->Font().Style, 0);
    EXPECT_EQ(b->Font().Style, fsItalic);
    // Undo returns to the state before the second press, not to a's original plain style.
    window->Undo1Click();
    EXPECT_EQ(a->Font().Style, fsBold);
    EXPECT_EQ(b->Font().Style, fsBold | fsItalic);
}

TEST_F(TextCommands, AlignmentByButtonsAndMenu) {
    const struct {
        const char* item;
        TAlignment alignment;
    } cases[] = {{"MnCenter", taCenter}, {"SpRight", taRightJustify}, {"MnLeft", taLeftJustify},
                 {"SpCenter", taCenter}, {"MnRight", taRightJustify}, {"SpLeft", taLeftJustify}};
    // The items alternate between menu entries and tool-bar buttons, and each differs from the one
    // before, so every trigger really changes both labels' alignment.
    Select({a, b});
    for (const auto& t : cases) {
        SCOPED_TRACE(t.item);
        window->Action(t.item)->trigger();
        EXPECT_EQ(a->Alignment(), t.alignment);
        EXPECT_EQ(b->Alignment(), t.alignment);
        EXPECT_EQ(window->UndoKind, 2);
    }
}

TEST_F(TextCommands, TheFontDialogGivesTheWholeFontWithItsColour) {
    // The font the stubbed dialog returns: a face from the name box's list, with size, style and
    // colour all unlike the label's.
    LayoutFont chosenFont;
    chosenFont.Name = Box("Combo1")->itemText(1);
    chosenFont.Size = 16;
    chosenFont.Style = fsItalic | fsUnderline;
    chosenFont.Color = Qt::red;
    const struct {
        const char* what;
        std::vector<QWidget*> selected;
        bool ok;
    } cases[] = {
        {"a label and a shape, OK", {b, shape}, true},
        {"a label, Cancel", {b}, false},
        {"nothing selected, OK", {}, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // Each case resets b to an 11-point bold font, so the font the dialog is offered can be
        // told apart from chosenFont.
        LayoutFont font = b->Font();
        font.Size = 11;
        font.Style = fsBold;
        b->SetFont(font);
        const LayoutFont before = b->Font();
        Select(t.selected);
        window->Tag = 0;
        std::optional<LayoutFont> offered;
        // Replaces the real dialog: it records the font the dialog opens on and answers OK with
        // chosenFont, or Cancel with no font.
        window->ChooseFont = [&](QWidget*, const LayoutFont& start) {
            offered = start;
            return t.ok ? std::optional<LayoutFont>(chosenFont) : std::nullopt;
        };
        const QString boxName = Box("Combo1")->currentText();
        window->MnFontClick();
        ASSERT_TRUE(offered.has_value());
        // With nothing selected, the dialog opens on the face shown in the name box with no style;
        // otherwise it opens on the selected label's font.
        if (t.selected.empty()) {
            EXPECT_EQ(offered->Style, 0);
            EXPECT_EQ(offered->Name, boxName);
        } else {
            EXPECT_EQ(*offered, before);
        }
        // Only OK with a selection changes the label and marks the window. OK without a selection
        // still updates the size box to 16.
        const bool applied = t.ok && !t.selected.empty();
        EXPECT_EQ(b->Font(), applied ? chosenFont : before);
        EXPECT_EQ(window->Tag, applied ? 1 : 0);
        if (t.ok) {
            EXPECT_EQ(Box("Combo2")->currentText(), QStringLiteral("16"));
        }
        if (applied) {
            EXPECT_EQ(window->UndoKind, 2);
            window->Undo1Click();
            EXPECT_EQ(b->Font(), before);
        }
    }
}

TEST_F(TextCommands, ClickingALabelShowsItsFont) {
    LayoutFont font = b->Font();
    font.Size = 16;
    font.Style = fsUnderline;
    b->SetFont(font);
    // A click at the label's centre selects it alone and loads its font into the size box and the
    // style buttons.
    Click(Band(1), b->geometry().center());
    ASSERT_EQ(Selection(), std::vector<QWidget*>{b});
    EXPECT_EQ(Box("Combo2")->currentText(), QStringLiteral("16"));
    EXPECT_FALSE(window->Action("SpBold")->isChecked());
    EXPECT_TRUE(window->Action("SpUnder")->isChecked());
}

// The boxes show the face a label names, installed or not; a face chosen
// in the box is the name the saved layout holds, and the font dialog keeps
// the name while the face that draws it stays chosen.
TEST_F(TextCommands, TheFontBoxShowsTheNamedFaceAndTheFileKeepsTheChosenName) {
    const struct {
        const char* what;
        QString named;
    } shown[] = {{"a layout face drawn by another", QStringLiteral("ＭＳ 明朝")},
                 {"a face the box never listed", QStringLiteral("見積フォント")}};
    for (const auto& t : shown) {
        SCOPED_TRACE(t.what);
        LayoutFont font = b->Font();
        font.Name = t.named;
        b->SetFont(font);
        // A first click at a point right of all three objects clears the selection, so the click
        // on b selects it anew and refreshes the boxes for the name just set.
        Click(Band(1), {400, 60});
        Click(Band(1), b->geometry().center());
        ASSERT_EQ(Selection(), std::vector<QWidget*>{b});
        EXPECT_EQ(Box("Combo1")->currentText(), t.named);
    }

    QComboBox* names = Box("Combo1");
    // Every face a layout can name is listed in the box.
    for (const QString& face : LayoutFontNames()) EXPECT_GE(names->findText(face), 0) << face.toStdString();
    names->setCurrentIndex(names->findText(QStringLiteral("ＭＳ Ｐゴシック")));
    emit names->activated(names->currentIndex());
    EXPECT_EQ(b->Font().Name, QStringLiteral("ＭＳ Ｐゴシック"));
    // Saving and loading the file back checks the name the file holds, not only the label in
    // memory.
    const QString path = world.scratch.file("fonts.rp8");
    ASSERT_TRUE(window->SaveLayoutFile(path));
    TLayoutForm form;
    QString error;
    ASSERT_TRUE(FileLoadPro(form, path, {}, &error)) << error.toStdString();
    QStringList saved;
    for (QWidget* object : form.findChildren<QWidget*>())
        if (auto* label = dynamic_cast<TNMLabelEx*>(object)) saved << label->Font().Name;
    EXPECT_TRUE(saved.contains(QStringLiteral("ＭＳ Ｐゴシック"))) << saved.join(' ').toStdString();

    // The font dialog opens on the face that draws the name.
    FontDlg1 dialog(window.get(), b->Font());
    EXPECT_EQ(dialog.FontBox->currentFont().family(), ResolveFontFamily(QStringLiteral("ＭＳ Ｐゴシック")));
    EXPECT_EQ(dialog.Font().Name, QStringLiteral("ＭＳ Ｐゴシック"));
    // Choosing another family in the dialog replaces the name with that family's name.
    QFont other = dialog.FontBox->currentFont();
    other.setFamily(QStringLiteral("IPAMincho"));
    dialog.FontBox->setCurrentFont(other);
    EXPECT_EQ(dialog.Font().Name, QStringLiteral("IPAMincho"));
}

}  // namespace
}  // namespace nm::test
