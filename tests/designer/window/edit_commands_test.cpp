// The editing commands of the main window: copy, cut, paste and delete
// through the scratch files, Undo by exchange for each kind of change, and
// the enabled states of the Edit menu and the popup menu.
#include "designer/editing/handles.h"
#include "designer/editing/undo_store.h"
#include "designer/files/designer_folder.h"
#include "designer/window/commands_fixture.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"

#include <QFile>

#include <functional>

namespace nm::test {
namespace {

using namespace nm::designer;

// Helpers on top of CommandsFixture that read a band's objects and the selection by name, and that
// send keys through the window as a user would.
class EditCommands : public CommandsFixture {
public:
    // Only children whose name passes IsLayoutObjectName are listed, so other widgets in the band
    // are ignored. The list is sorted, so the comparison does not depend on child order.
    QStringList Names(int band) const {
        QStringList names;
        for (QObject* child : Band(band)->children())
            if (IsLayoutObjectName(child->objectName())) names << child->objectName();
        names.sort();
        return names;
    }
    // Unlike Names, this keeps the selection's own order. A null entry becomes an empty string, so
    // a hole in the selection shows up as a mismatch instead of a crash.
    QStringList SelectedNames() const {
        QStringList names;
        for (QWidget* o : Selection()) names << (o ? o->objectName() : QString());
        return names;
    }
    // The key goes to the window rather than to a band, so Ctrl shortcuts reach the window's
    // actions.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.get(), Qt::Key(key), modifiers);
    }
};

// Three shapes in band 1 are selected by a rubber band, copied with Ctrl+C and pasted with Ctrl+V
// after a click in band 3. Two Ctrl+Z presses then check that Undo takes the paste away and then
// brings it back.
TEST_F(EditCommands, CopyPasteIntoTheFooterThenUndoTwice) {
    AddShape("SPrt11", {20, 10, 40, 30});
    AddShape("SPrt12", {100, 10, 40, 30});
    AddShape("SPrt13", {200, 20, 40, 30});
    // A rubber band over the three, then real keys.
    Drag(Band(1), {5, 5}, {300, 60});
    // The assertion holds the order the rubber band produced, which the copy and the later paste
    // depend on.
    ASSERT_EQ(SelectedNames(), QStringList({"SPrt11", "SPrt12", "SPrt13"}));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(window->ClipFlag);
    // Copying sets ClipFlag and writes the copied objects to the designer folder's scratch file,
    // which Paste reads back.
    EXPECT_TRUE(QFile::exists(world.DesignerFile(kCopiedObjectsFile)));
    // A click at the far right of band 3 makes it the target band for the paste.
    Click(Band(3), {400, 5});
    Key(Qt::Key_V, Qt::ControlModifier);

    // The pasted shapes take the next numbers after SPrt13 instead of reusing the names of the
    // originals.
    const QStringList pasted{"SPrt14", "SPrt15", "SPrt16"};
    EXPECT_EQ(Names(3), pasted);
    EXPECT_EQ(SelectedNames(), pasted);
    // After a paste the test expects undo kind 10, and Tag 1 to mark the layout as modified.
    EXPECT_EQ(window->UndoKind, 10);
    EXPECT_EQ(window->Tag, 1);
    EXPECT_EQ(State(), kSelected);
    // The union of the pasted geometries must equal the editor's focus rectangle. The originals
    // span x 20 to 240 and y 10 to 50, which gives 220 by 40.
    QRect bounds;
    for (QWidget* o : Selection()) {
        EXPECT_TRUE(Band(3)->rect().contains(o->geometry().topLeft())) << o->objectName().toStdString();
        bounds |= o->geometry();
    }
    EXPECT_EQ(Editor().FocusRect, bounds);
    EXPECT_EQ(Editor().FocusRect.size(), QSize(220, 40));

    // Undo of a paste removes the objects and leaves kind 11. The reverse change is now on record,
    // so the next Ctrl+Z restores them with kind 10.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Names(3).isEmpty());
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(window->UndoKind, 11);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(3), pasted);
    EXPECT_EQ(SelectedNames(), pasted);
    EXPECT_EQ(window->UndoKind, 10);
    // The originals in band 1 stay untouched through both undos.
    EXPECT_EQ(Names(1), QStringList({"SPrt11", "SPrt12", "SPrt13"}));
}

// The same steps run once with the Delete key and once with Ctrl+X. Each pass empties the surface
// at its end, so both passes start from the same names.
TEST_F(EditCommands, DeleteKeyAndCutKeepTheObjectsForUndo) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "delete key");
        auto* label = AddLabel("LPrt12", {30, 10, 60, 20});
        AddShape("SPrt11", {200, 10, 40, 30});
        // The label gets a non-default font size of 14, so the test can see that Undo restores the
        // font with the object.
        LayoutFont font = label->Font();
        font.Size = 14;
        label->SetFont(font);
        // ClipFlag is cleared first, so the check after the key shows whether this command set it.
        window->ClipFlag = false;
        // The logical size is taken before deletion and compared after Undo.
        const LogicalSize size = GetObjectLSize(label);
        window->Tag = 0;
        // The point (35, 15) lies inside the label's rectangle at (30, 10) with size 60 by 20.
        Click(Band(1), {35, 15});
        ASSERT_EQ(SelectedNames(), QStringList({"LPrt12"}));
        if (cut)
            Key(Qt::Key_X, Qt::ControlModifier);
        else
            Key(Qt::Key_Delete);
        EXPECT_EQ(Names(1), QStringList({"SPrt11"}));
        EXPECT_EQ(window->UndoKind, 11);
        EXPECT_EQ(window->Tag, 1);
        // Only cut fills the clipboard; the Delete key leaves ClipFlag false.
        EXPECT_EQ(window->ClipFlag, cut);
        EXPECT_EQ(State(), kIdle);
        // Back with the smallest free number and its font.
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Names(1), QStringList({"LPrt11", "SPrt11"}));
        // The restored object is looked up under its new name and must still be a label.
        auto* back = dynamic_cast<TNMLabelEx*>(window->Surface()->Objects().Find("LPrt11"));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Font().Size, 14);
        // The caption and the logical size are compared, as well as the font, to show that the
        // whole object came back and not just its name.
        EXPECT_EQ(back->Caption(), QStringLiteral("見積"));
        EXPECT_EQ(GetObjectLSize(back), size);
        EXPECT_EQ(window->UndoKind, 10);
        // FreeObjects(0) and ResetObj clear the surface and the editor's state before the next
        // pass.
        window->Surface()->FreeObjects(0);
        Editor().ResetObj();
    }
}

// A press on an empty spot of a band clears the undo kind, so a deleted object cannot be brought
// back afterwards.
TEST_F(EditCommands, APressInABandDisablesUndo) {
    AddShape("SPrt11", {20, 10, 40, 30});
    Click(Band(1), {30, 20});
    Key(Qt::Key_Delete);
    // Edit1Click refreshes the Edit menu's states, so the test can confirm that Undo was on before
    // the press.
    window->Edit1Click();
    EXPECT_TRUE(window->Action("Undo1")->isEnabled());
    // (400, 60) is clear of the shape at (20, 10) with size 40 by 30, so the press lands on the
    // band itself.
    Click(Band(1), {400, 60});
    EXPECT_EQ(window->UndoKind, 0);
    Key(Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z now does nothing: the shape stays deleted.
    EXPECT_TRUE(Names(1).isEmpty());
    EXPECT_FALSE(window->Action("Undo1")->isEnabled());
}

// Each case makes one kind of change, records it and returns a function that renders the state as
// a string. The loop then undoes three times to check that each undo swaps the before and after
// states.
TEST_F(EditCommands, UndoExchangesSoASecondUndoRedoes) {
    // PutDSizeToLSize needs the surface's pixels per inch to turn pixel geometry into logical
    // size.
    const int ppi = window->Surface()->PixelsPerInch();
    struct Case {
        const char* what;
        // Makes the change and records it; answers what to compare.
        std::function<std::function<QString()>()> change;
    };
    // The closure copies the object list and prints each object's pixel rectangle and its logical
    // size, so Undo has to restore both.
    const auto geometry = [](std::vector<QWidget*> objects) {
        return [objects] {
            QString s;
            for (QWidget* o : objects) {
                const QRect r = o->geometry();
                const LogicalSize l = GetObjectLSize(o);
                s += QStringLiteral("%1,%2,%3,%4/%5,%6,%7,%8 ")
                         .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                         .arg(l.left).arg(l.top).arg(l.width).arg(l.height);
            }
            return s;
        };
    };
    const Case cases[] = {
        {"kind 1: three objects moved by an arrow key",
         [&] {
             std::vector<QWidget*> objects{AddShape("SPrt11", {20, 10, 40, 30}), AddShape("SPrt12", {100, 10, 40, 30}),
                                           AddLabel("LPrt11", {200, 10, 60, 20})};
             // With the three objects selected, one Right arrow press moves them all as a single
             // undo step of kind 1.
             Select(objects);
             Key(Qt::Key_Right);
             EXPECT_EQ(window->UndoKind, 1);
             return geometry(objects);
         }},
        {"kind 2: a font size on a label and a shape",
         [&] {
             auto* label = AddLabel("LPrt11", {20, 10, 60, 20});
             QWidget* shape = AddShape("SPrt11", {100, 10, 40, 30});
             Select({label, shape});
             // No command runs here, so the size and font of each selected object are recorded
             // into UndoObjs by hand, just as a font change would record them. SelObjs holds the
             // label and the shape in the order Select was given.
             for (int i = 0; i < 2; ++i) {
                 window->SetUndoSize(i, window->SelObjs[i]);
                 RecordUndoFont(window->UndoObjs[i], window->SelObjs[i]);
             }
             LayoutFont font = label->Font();
             font.Size = 20;
             font.Style = 1;
             label->SetFont(font);
             label->SetAlignment(taCenter);
             // The shape's geometry changes too, and its logical size is updated to match, so the
             // geometry part of the state differs as well.
             shape->setGeometry(110, 20, 50, 30);
             PutDSizeToLSize(shape, ppi);
             // The undo kind is set directly because the change was made outside any command.
             window->UndoKind = 2;
             const auto where = geometry({label, shape});
             // Besides the geometry, the state covers the label's font size, style, alignment and
             // font name.
             return std::function<QString()>([label, where] {
                 return where() + QStringLiteral("%1 %2 %3 %4")
                                      .arg(label->Font().Size).arg(label->Font().Style)
                                      .arg(int(label->Alignment())).arg(label->Font().Name);
             });
         }},
        {"kinds 3 to 6: a dialog's changes recorded in the store",
         [&] {
             // Each kind on its own object; the state string covers all four.
             auto* item = AddLabel("KPrt1100", {20, 10, 60, 20});
             auto* label = AddLabel("LPrt11", {120, 10, 60, 20});
             // The image is added by hand, with its logical size set from its pixel geometry.
             auto* shape = static_cast<TNMShapeEx*>(AddShape("SPrt11", {220, 10, 40, 30}));
             auto* image = new TNMImageEx;
             image->setObjectName("IPrt11");
             window->Surface()->AddObject(image, Band(1));
             image->setGeometry(300, 10, 40, 40);
             PutDSizeToLSize(image, ppi);
             // The closure captures the four object pointers by value, so it stays valid after
             // this lambda returns.
             const auto describe = [=] {
                 return QStringLiteral("%1%2%3%4 %5%6 %7,%8,%9,%10 %11%12")
                     .arg(item->MAuto()).arg(item->ShowYen()).arg(item->ShowKanma()).arg(item->FontSpace())
                     .arg(label->Caption()).arg(label->MAuto())
                     .arg(shape->Pen().width()).arg(int(shape->Pen().style())).arg(int(shape->Shape()))
                     .arg(shape->Brush().color().name())
                     .arg(image->AutoSize).arg(image->Stretch);
             };
             // One undo step at a time: the last kind recorded is the one
             // Undo exchanges, so each is checked through its own cycle.
             const struct {
                 int kind;
                 QWidget* object;
                 std::function<void()> change;
             } dialogs[] = {
                 {3, item, [=] { item->SetShowYen(true), item->SetShowKanma(true), item->SetFontSpace(3); }},
                 {4, label, [=] { label->SetCaption(QStringLiteral("御見積書")), label->SetMAuto(true); }},
                 {5, shape, [=] {
                      shape->SetPen(QPen(Qt::red, 3, Qt::DashLine));
                      shape->SetShape(TNMShapeType(2));
                      shape->SetBrush(QBrush(Qt::blue));
                  }},
                 {6, image, [=] { image->AutoSize = true, image->Stretch = false; }},
             };
             // For each kind, UndoObjs is cleared so that index 0 holds this object's record. Its
             // size, font and dialog details are then recorded before the change is applied.
             for (const auto& d : dialogs) {
                 Select({d.object});
                 window->UndoObjs.clear();
                 window->SetUndoSize(0, d.object);
                 RecordUndoFont(window->UndoObjs[0], d.object);
                 RecordUndoDetails(d.kind, window->UndoObjs[0], window->UndoText, d.object);
                 const QString before = describe();
                 d.change();
                 window->UndoKind = d.kind;
                 const QString after = describe();
                 // Two undos per kind: the first must give the before state back and the second
                 // the after state.
                 window->Undo1Click();
                 EXPECT_EQ(describe(), before) << d.kind;
                 window->Undo1Click();
                 EXPECT_EQ(describe(), after) << d.kind;
             }
             // The last (the picture) goes through the table's own cycle.
             return std::function<QString()>(describe);
         }},
        {"kind 7: a detail grid's last column",
         [&] {
             // The grid is placed at (10, 40) with size 300 by 40, and its logical size is set
             // before the resize.
             auto* grid = new TNMMeisaiGridEx;
             grid->setObjectName("MPrt11");
             window->Surface()->AddObject(grid, Band(1));
             grid->setGeometry(10, 40, 300, 40);
             PutDSizeToLSize(grid, ppi);
             Select({grid});
             // Its right handle is dragged to x 348, past the right edge at 309, which the test
             // expects to record as kind 7.
             Drag(Band(1), GetHandleRect(4, grid->geometry()).center(), {348, 60});
             EXPECT_EQ(window->UndoKind, 7);
             const auto where = geometry({grid});
             return std::function<QString()>([grid, where] {
                 // The last column's width is printed to four decimals, so Undo must also restore
                 // the column that took up the new width.
                 return where() + QString::number(grid->ColWidth(grid->ColCount() - 1), 'f', 4);
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::function<QString()> state = c.change();
        const QString after = state();
        window->Tag = 0;
        window->Undo1Click();
        const QString before = state();
        // The first undo must change something, or the exchange checks below would pass trivially.
        EXPECT_NE(before, after);
        EXPECT_EQ(window->Tag, 1);
        // The second undo redoes the change and the third undoes it again, which proves that one
        // stored step is swapped each time.
        window->Undo1Click();
        EXPECT_EQ(state(), after);
        window->Undo1Click();
        EXPECT_EQ(state(), before);
        // Every case reuses names such as SPrt11, so the editor and the surface are cleared before
        // the next case.
        Editor().ResetObj();
        window->Surface()->FreeObjects(0);
    }
}

// For each mix of selection, clipboard flag and undo kind, the test refreshes both menus and
// compares every listed item's enabled state with the expected list.
TEST_F(EditCommands, MenuStatesFollowTheSelectionTheClipboardAndUndo) {
    QWidget* a = AddShape("SPrt11", {20, 10, 40, 30});
    QWidget* b = AddShape("SPrt12", {100, 10, 40, 30});
    // The picture is a plain QWidget that only carries an image object's name. The test expects
    // the image items MnImgHi1 and MnImgHi2 to be on for it.
    auto* picture = new QWidget;
    picture->setObjectName("IPrt11");
    window->Surface()->AddObject(picture, Band(1));
    const struct {
        const char* what;
        std::vector<QWidget*> selected;
        bool clip;
        int undoKind;
        const char* enabled;  // the Edit menu's and the popup's items that are on
    } cases[] = {
        {"nothing", {}, false, 0, ""},
        {"nothing, copied, undo", {}, true, 11, "Paste1 Undo1 PnPaste"},
        {"one shape", {a}, false, 1, "MnBrng MnSend Cut1 Copy1 Undo1 PnInfo PnFront PnBack PnCut PnCopy"},
        {"two shapes", {a, b}, true, 0,
         "MnYose MnBrng MnSend Cut1 Copy1 Paste1 PnYose PnCut PnCopy PnPaste"},
        {"one picture", {picture}, false, 0,
         "MnBrng MnSend Cut1 Copy1 MnImgHi1 PnInfo PnFront PnBack PnCut PnCopy MnImgHi2"},
    };
    // Each item is checked in every case, so any item missing from a case's list must be off.
    const QStringList items{"MnYose", "MnBrng", "MnSend", "Cut1",   "Copy1", "MnImgHi1", "Paste1", "Undo1",
                            "PnInfo", "PnFront", "PnBack", "PnYose", "PnCut", "PnCopy", "PnPaste", "MnImgHi2"};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        Select(t.selected);
        window->ClipFlag = t.clip;
        window->UndoKind = t.undoKind;
        // Both menus are refreshed before their states are read: the Edit menu through Edit1Click
        // and the popup through PopMenu1Popup.
        window->Edit1Click();
        window->PopMenu1Popup();
        // An empty list, as in the "nothing" case, means every item must be off.
        const QStringList on = QString::fromLatin1(t.enabled).split(' ', Qt::SkipEmptyParts);
        for (const QString& item : items)
            EXPECT_EQ(window->Action(item)->isEnabled(), on.contains(item)) << item.toStdString();
    }
}

// Paste runs with ClipFlag set, both when the copy file is absent and when it holds 100 bytes of
// junk.
TEST_F(EditCommands, ADamagedOrMissingCopyPastesNothing) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        QFile::remove(world.DesignerFile(kCopiedObjectsFile));
        if (damaged) {
            QFile f(world.DesignerFile(kCopiedObjectsFile));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(100, 'x'));
        }
        window->ClipFlag = true;
        boxes.shown.clear();
        // In both cases nothing is added, the undo kind stays 0 and exactly one message box
        // appears. That box starts with the same text for a missing file as for a damaged one.
        window->Paste1Click();
        EXPECT_EQ(window->Surface()->Objects().Count(), 0);
        EXPECT_EQ(window->UndoKind, 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.texts().front().startsWith(QStringLiteral("レイアウトファイルが壊れています。")));
    }
}

}  // namespace
}  // namespace nm::test
