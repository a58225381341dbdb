// The surface editor's state machine fed with real mouse and key events:
// the states a press, a move and a release lead to, selection by click,
// Shift-click and rubber band, moving with limits and snapping, resizing
// by the handles, the band marks and the arrow keys.
#include "designer/editing/edit_overlay.h"
#include "designer/editing/editing_fixture.h"
#include "designer/editing/handles.h"
#include "designer/editing/snap_grid.h"
#include "designer/files/page_data_file.h"
#include "designer/files/page_records.h"
#include "designer/page/page_model.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"

#include <QLabel>
#include <QToolBar>

namespace nm::test {
namespace {

using namespace nm::designer;

// Every test here starts with two 40 x 30 shapes in band 1: a at (20,10) and b at (100,10).
class SurfaceEditing : public EditingFixture {
public:
    void SetUp() override {
        EditingFixture::SetUp();
        a = AddShape("SPrt11", {20, 10, 40, 30});
        b = AddShape("SPrt12", {100, 10, 40, 30});
        // Tag is cleared after setup so only the test's own edits set it.
        window->Tag = 0;
    }
    QPoint MarkCentre(QWidget* mark) const { return mark->geometry().center(); }
    QPoint HandleCentre(int handle, QWidget* object) const {
        // The press lands on the centre of the handle's rectangle. On a, handle 0 is at its
        // top-left (20,10) and handle 7 at its bottom-right (59,39), as the scripts below press
        // them.
        return GetHandleRect(handle, object->geometry()).center();
    }
    // Whether the overlay of the band shows black at the point.
    bool Black(int band, QPoint at) const {
        // Grabs the band's overlay and reads one pixel, so the check sees what is actually painted
        // rather than the editor's flags.
        return Editor().Overlay(band)->grab().toImage().pixelColor(at) == QColor(Qt::black);
    }

    QWidget* a = nullptr;
    QWidget* b = nullptr;
};

// Where a step of a script acts.
enum Target { kStrip = 0, kHeader = 1, kOutside = -1 };
enum Act { kPress, kMove, kRelease, kShiftPress };
struct Step {
    Act act;
    // kStrip addresses the ruler strip Panel3 and kOutside the first status panel. Any other
    // value, kHeader among them, is used as a band index.
    int target;
    QPoint at;
    int state;  // EditState after the step
};

// Each script runs from the same pair of shapes and checks EditState after every step. The two
// traces name the case and the step index on failure.
TEST_F(SurfaceEditing, PressMoveAndReleaseLeadThroughTheStates) {
    const struct {
        const char* what;
        const char* tool;
        std::vector<Step> steps;
    } cases[] = {
        {"click on an object", "SpBtn7", {{kPress, kHeader, {30, 20}, 9}, {kRelease, kHeader, {30, 20}, 9}}},
        {"drag of an object", "SpBtn7",
         {{kPress, kHeader, {30, 20}, 9}, {kMove, kHeader, {40, 25}, 15}, {kMove, kHeader, {60, 30}, 15},
          {kRelease, kHeader, {60, 30}, 9}}},
        {"rubber band catching nothing", "SpBtn7",
         {{kPress, kHeader, {300, 50}, 14}, {kMove, kHeader, {320, 60}, 14}, {kRelease, kHeader, {320, 60}, 0}}},
        {"rubber band catching an object", "SpBtn7",
         {{kPress, kHeader, {5, 5}, 14}, {kMove, kHeader, {25, 15}, 14}, {kRelease, kHeader, {25, 15}, 9}}},
        {"handle 7 after a click", "SpBtn7",
         {{kPress, kHeader, {30, 20}, 9}, {kRelease, kHeader, {30, 20}, 9}, {kPress, kHeader, {59, 39}, 8},
          {kMove, kHeader, {70, 50}, 8}, {kRelease, kHeader, {70, 50}, 9}}},
        {"handle 0 after a click", "SpBtn7",
         {{kPress, kHeader, {30, 20}, 9}, {kRelease, kHeader, {30, 20}, 9}, {kPress, kHeader, {20, 10}, 1},
          {kRelease, kHeader, {20, 10}, 9}}},
        {"mark F", "SpBtn7",
         {{kPress, kStrip, {-1, -1}, 11}, {kMove, kStrip, {-1, -1}, 11}, {kRelease, kStrip, {-1, -1}, 0}}},
        {"ruler strip off the marks", "SpBtn7", {{kPress, kStrip, {50, 900}, 0}, {kRelease, kStrip, {50, 900}, 0}}},
        {"release outside with a selection", "SpBtn7",
         {{kPress, kHeader, {30, 20}, 9}, {kRelease, kHeader, {30, 20}, 9}, {kPress, kOutside, {5, 5}, 0},
          {kRelease, kOutside, {5, 5}, 9}}},
        {"creation tool", "SpObj3", {{kPress, kHeader, {300, 20}, 14}, {kRelease, kHeader, {300, 20}, 0}}},
        {"shift-press on one of two selected, then a drag", "SpBtn7",
         {{kShiftPress, kHeader, {30, 20}, 9}, {kRelease, kHeader, {30, 20}, 9}, {kShiftPress, kHeader, {110, 20}, 9},
          {kRelease, kHeader, {110, 20}, 9}, {kShiftPress, kHeader, {110, 20}, 9}, {kMove, kHeader, {150, 40}, 9},
          {kRelease, kHeader, {150, 40}, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tool(c.tool);
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(n++);
            QWidget* on = s.target == kStrip ? window->Surface()->Panel3
                          : s.target == kOutside ? static_cast<QWidget*>(window->StatusPanel(0))
                                                 : Band(s.target);
            QPoint at = s.at;
            // (-1,-1) stands for FMark's centre on a press. Moves and releases go 10 px below it,
            // so the mark is dragged down.
            if (at == QPoint(-1, -1)) at = MarkCentre(window->Surface()->FMark) + (s.act == kPress ? QPoint() : QPoint(0, 10));
            if (s.act == kPress) Press(on, at);
            if (s.act == kShiftPress) Press(on, at, Qt::ShiftModifier);
            if (s.act == kMove) Move(on, at);
            if (s.act == kRelease) Release(on, at);
            EXPECT_EQ(State(), s.state);
        }
        // The editor and objects are cleared and the two shapes added again, so every script sees
        // the same starting layout.
        Editor().ResetObj();
        window->Surface()->FreeObjects();
        a = AddShape("SPrt11", {20, 10, 40, 30});
        b = AddShape("SPrt12", {100, 10, 40, 30});
        window->BtOkClick();
    }
}

TEST_F(SurfaceEditing, ClickShowsARectangleWhileHeldAndHandlesAfter) {
    Press(Band(1), {30, 20});
    EXPECT_TRUE(Editor().FocusShown());
    EXPECT_FALSE(Editor().HandlesShown());
    // While the button is held, the focus rectangle equals a's bounds and no handles show yet.
    EXPECT_EQ(Editor().FocusRect, a->geometry());
    Release(Band(1), {30, 20});
    EXPECT_FALSE(Editor().FocusShown());
    EXPECT_TRUE(Editor().HandlesShown());
    EXPECT_EQ(Selection(), std::vector<QWidget*>{a});
    // Painted on the overlay: every handle of a free object.
    for (int handle = 0; handle < 8; ++handle) EXPECT_TRUE(Black(1, HandleCentre(handle, a))) << handle;
    // On release all eight handle centres are painted black, while the middle of a stays
    // unpainted.
    EXPECT_FALSE(Black(1, a->geometry().center()));
    // A click on empty band space clears the selection.
    Click(Band(1), {400, 60});
    // A click on empty space at (400,60) empties the selection and erases handle 7 from the
    // overlay.
    EXPECT_TRUE(Selection().empty());
    EXPECT_FALSE(Black(1, HandleCentre(7, a)));
}

// The selection must already be gone while the tool button is held. The action is only checked
// after the release.
TEST_F(SurfaceEditing, PressingAToolButtonClearsTheSelectionAtOnce) {
    auto* bar = window->findChild<QToolBar*>("Panel1");
    ASSERT_NE(bar, nullptr);
    for (const char* tool : {"SpObj1", "SpObj3", "SpBtn7"}) {
        SCOPED_TRACE(tool);
        Click(Band(1), {30, 20});
        ASSERT_EQ(Selection(), std::vector<QWidget*>{a});
        ASSERT_TRUE(Black(1, HandleCentre(7, a)));
        QWidget* button = bar->widgetForAction(window->Action(tool));
        ASSERT_NE(button, nullptr);
        // Still held down: the handles are gone already.
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        // Pressing the button clears the selection, hides the handles and returns the editor to
        // kIdle before any release.
        EXPECT_TRUE(Selection().empty());
        EXPECT_FALSE(Editor().HandlesShown());
        EXPECT_FALSE(Black(1, HandleCentre(7, a)));
        EXPECT_EQ(State(), kIdle);
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_TRUE(window->Action(tool)->isChecked());
        Tool("SpBtn7");
    }
}

TEST_F(SurfaceEditing, ShiftClickAppendsAndNeverRemoves) {
    QWidget* c = AddShape("SPrt13", {200, 10, 40, 30});
    Click(Band(1), {30, 20});
    Click(Band(1), {110, 20}, Qt::ShiftModifier);
    Click(Band(1), {30, 20}, Qt::ShiftModifier);
    Click(Band(1), {210, 20}, Qt::ShiftModifier);
    // Shift-clicking a, which is already selected, leaves it in place, so the order stays a, b, c.
    EXPECT_EQ(Selection(), (std::vector<QWidget*>{a, b, c}));
    // FocusRect is the union of the three: from a's left at 20 to c's right at 240, so 220 wide.
    EXPECT_EQ(Editor().FocusRect, QRect(20, 10, 220, 30));
    // A plain click on one of them keeps the group ready to move.
    Press(Band(1), {110, 20});
    // Pressing b without Shift keeps all three selected, ready to move together.
    EXPECT_EQ(Selection().size(), 3u);
    Move(Band(1), {130, 40});
    Move(Band(1), {150, 60});
    Release(Band(1), {150, 60});
    EXPECT_EQ(a->y(), b->y());
    EXPECT_EQ(b->y(), c->y());
    // The group moves by one offset, so c stays 180 px (200 - 20) to the right of a.
    EXPECT_EQ(c->x() - a->x(), 180);
    // With Shift held on one of them nothing moves; the press ended the
    // undo of the move.
    const QPoint at = b->pos();
    // UndoKind is 1 after the move, and the Shift press resets it to 0.
    EXPECT_EQ(window->UndoKind, 1);
    Press(Band(1), at + QPoint(5, 5), Qt::ShiftModifier);
    EXPECT_EQ(window->UndoKind, 0);
    Move(Band(1), at + QPoint(40, 25));
    Move(Band(1), at + QPoint(80, 45));
    Release(Band(1), at + QPoint(80, 45), Qt::ShiftModifier);
    // A drag that starts with Shift held leaves b where it was and keeps the whole selection.
    EXPECT_EQ(b->pos(), at);
    EXPECT_EQ(Selection().size(), 3u);
}

TEST_F(SurfaceEditing, RubberBandThatTouchesAnObjectSelectsIt) {
    const struct {
        QPoint from, to;
        std::vector<QWidget*> caught;
    } cases[] = {
        {{60, 40}, {90, 60}, {}},     // filled in below: touches a's corner
        {{61, 41}, {90, 60}, {}},     // clear of a
        {{1, 1}, {300, 60}, {}},      // both
        {{90, 60}, {60, 35}, {}},     // drawn backwards to a's right edge
    };
    // Against a at (20,10,40,30), a band from (60,40) catches a while one from (61,41) does not.
    // The band drawn backwards from (90,60) to (60,35) also catches a.
    const std::vector<QWidget*> expected[] = {{a}, {}, {a, b}, {a}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Drag(Band(1), cases[i].from, cases[i].to);
        EXPECT_EQ(Selection(), expected[i]);
        // Catching nothing leaves the editor in kIdle, catching anything leaves it in kSelected.
        EXPECT_EQ(State(), expected[i].empty() ? kIdle : kSelected);
        Editor().ResetObj();
    }
}

TEST_F(SurfaceEditing, ResizeModeLimitsHandlesAndMoves) {
    window->BtOkClick();
    auto* grid = new TNMMeisaiGridEx;
    grid->setObjectName("MPrt11");
    window->Surface()->AddObject(grid, Band(2));
    // The grid spans band 2 from top to bottom.
    grid->setGeometry(20, 0, 200, Band(2)->height());
    Click(Band(2), {100, 20});
    EXPECT_EQ(Editor().ResizeMode, kResizeSpansBand);
    // Under kResizeSpansBand only handles 3 and 4 are painted black.
    for (int handle = 0; handle < 8; ++handle)
        EXPECT_EQ(Black(2, HandleCentre(handle, grid)), handle == 3 || handle == 4) << handle;
    // Dragged up and to the right: it moves sideways only.
    window->Action("MnGrd1")->setChecked(false);
    // With snapping off, a drag of (+30,-15) moves the grid 30 px right, from x 20 to 50, while
    // its top stays 0.
    Drag(Band(2), {100, 20}, {130, 5});
    EXPECT_EQ(grid->geometry(), QRect(50, 0, 200, Band(2)->height()));
    // In the Page Footer its top stays 0.
    grid->setParent(Band(3));
    grid->setGeometry(20, 0, 200, Band(3)->height());
    grid->show();
    Editor().ResetObj();
    Click(Band(3), {100, 10});
    // Moved into the Page Footer, the same grid gets kResizeOnTop.
    EXPECT_EQ(Editor().ResizeMode, kResizeOnTop);
    Drag(Band(3), {100, 10}, {100, 30});
    // A 20 px downward drag still leaves its top at 0.
    EXPECT_EQ(grid->y(), 0);
    // Pointer shapes by handle in state 9.
    Move(Band(3), HandleCentre(4, grid));
    // In this state the pointer over handle 4 is horizontal and over handle 7 diagonal.
    EXPECT_EQ(window->Surface()->viewport()->cursor().shape(), Qt::SizeHorCursor);
    Move(Band(3), HandleCentre(7, grid));
    EXPECT_EQ(window->Surface()->viewport()->cursor().shape(), Qt::SizeFDiagCursor);
}

TEST(SnapToGrid, NearestMultipleOfTheGridHalvesAway) {
    const struct {
        int tenths, grid, snapped;
    } cases[] = {{29, 2, 20}, {30, 2, 40}, {9, 2, 0}, {10, 2, 20}, {0, 2, 0}, {55, 5, 50}, {75, 5, 100}, {14, 1, 10},
                 {15, 1, 20}};
    // Values are tenths of a millimetre and the grid is in millimetres, so grid 2 means steps of
    // 20. For example, 29 goes to 20, while 30 lies halfway between 20 and 40 and goes up to 40.
    // Likewise 75 on a 5 mm grid goes to 100.
    for (const auto& c : cases) EXPECT_EQ(SnapTenths(c.tenths, c.grid), c.snapped) << c.tenths << " " << c.grid;
    // Pixels: 11 px is 2.9 mm and snaps to 2 mm (8 px); 12 px is 3.2 mm, 4 mm (15 px).
    EXPECT_EQ(SnapToGrid({11, 12}, 2, 96), QPoint(8, 15));
}

TEST_F(SurfaceEditing, MovesStayInTheBandAndSnap) {
    const int bandWidth = Band(1)->width(), bandHeight = Band(1)->height();
    const struct {
        const char* what;
        QPoint by;
        bool snap;
        QPoint at;
    } cases[] = {
        {"snapped to 2 mm", {-9, 1}, true, {8, 8}},   // 11 px (2.9 mm), 11 px
        {"not snapped", {-9, 1}, false, {11, 11}},
        {"far left and up", {-500, -500}, false, {0, 8 - 30}},
        {"far right and down", {5000, 5000}, false, {bandWidth - 40, bandHeight - 8}},
    };
    // a is reset to (20,10) and dragged from (30,20) by the case's offset, so (-9,1) puts it at
    // (11,11), which snaps to (8,8). Far moves stop at x 0 or bandWidth - 40, and with 8 px of a's
    // 30 inside the band: y -22 at the top, bandHeight - 8 at the bottom.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        a->setGeometry(20, 10, 40, 30);
        window->Action("MnGrd1")->setChecked(c.snap);
        Drag(Band(1), {30, 20}, QPoint(30, 20) + c.by);
        EXPECT_EQ(a->pos(), c.at);
        const LogicalSize size = GetObjectLSize(a);
        // The stored left is the new x in tenths of a millimetre. The width stays 106 because a
        // move keeps the 40 px.
        EXPECT_EQ(size.left, qRound(PixelsToMm(c.at.x()) * 10));
        EXPECT_EQ(size.width, 106);  // 40 px
        EXPECT_EQ(window->Tag, 1);
        // Every move flags the layout as changed and records undo kind 1.
        EXPECT_EQ(window->UndoKind, 1);
        Editor().ResetObj();
    }
    a->setGeometry(20, 10, 40, 30);
    window->Action("MnGrd1")->setChecked(false);
    // A 28 px drag puts a at x 48, which is 12.7 mm, and its top of 10 px reads 2.6 mm.
    Drag(Band(1), {30, 20}, {58, 20});
    EXPECT_EQ(window->StatusPanel(3)->text(), "左 = 12.7mm : 上 = 2.6mm");
    // The pointer reading adds the band's x offset, so band x 48 minus that offset reads 12.7 mm,
    // the same as a's left.
    Move(Band(1), {48 - Band(1)->x(), 20});
    EXPECT_TRUE(window->StatusPanel(2)->text().startsWith("X= 12.7mm : Y= ")) << window->StatusPanel(2)->text().toStdString();
}

TEST_F(SurfaceEditing, ResizeByHandles) {
    window->Action("MnGrd1")->setChecked(true);
    // A 40 px shape's bottom-right handle far to the left: 8 px wide, not snapped.
    Click(Band(1), {30, 20});
    // Handle 7 pulled to (-200,33): the width stops at 8 px and the height becomes 23 with the
    // bottom at 33. The 8 px is kept even though the 2 mm grid is on.
    Drag(Band(1), HandleCentre(7, a), {-200, 33});
    EXPECT_EQ(a->geometry(), QRect(20, 10, 8, 23));
    // 8 px is 2.1 mm, stored as 21 tenths.
    EXPECT_EQ(GetObjectLSize(a).width, 21);
    EXPECT_EQ(window->UndoKind, 1);
    ASSERT_EQ(window->UndoObjs.size(), 1u);
    // The undo record keeps the old width in millimetres, 40 px as 10.6.
    EXPECT_DOUBLE_EQ(window->UndoObjs[0].Width, 10.6);
    // Handle 0 far up: top at 0; handle 1 below the bottom: 8 px high.
    Click(Band(1), {22, 20});
    Drag(Band(1), HandleCentre(0, a), {10, -50});
    // Handle 0 at (10,-50) moves the left to 10 and the top to 0, while the right (28) and bottom
    // (33) stay, giving 18 x 33.
    EXPECT_EQ(a->geometry(), QRect(10, 0, 18, 33));
    Drag(Band(1), HandleCentre(1, a), {15, 200});
    // Handle 1 dragged below the bottom moves the top down until 8 px remain: top 25, bottom still
    // 33.
    EXPECT_EQ(a->geometry(), QRect(10, 25, 18, 8));

    // An auto-sized label keeps its size and the layout its flag.
    auto* label = new TNMLabelEx;
    label->setObjectName("LPrt11");
    label->SetCaption("abc");
    window->Surface()->AddObject(label, Band(1));
    label->move(300, 10);
    label->SetMAuto(true);
    const QRect labelBounds = label->geometry();
    window->Tag = 0;
    Click(Band(1), {301, 11});
    Drag(Band(1), HandleCentre(7, label), HandleCentre(7, label) + QPoint(30, 30));
    EXPECT_EQ(label->geometry(), labelBounds);
    // The resize attempt on the auto-sized label leaves Tag at 0, so nothing was recorded as
    // changed.
    EXPECT_EQ(window->Tag, 0);
}

TEST_F(SurfaceEditing, GridResizeFitsItsColumns) {
    auto* grid = new TNMMeisaiGridEx;
    grid->setObjectName("MPrt11");
    window->Surface()->AddObject(grid, Band(1));
    grid->setGeometry(10, 40, 300, 40);
    Click(Band(1), {100, 60});
    // The right edge follows the pointer.
    Drag(Band(1), HandleCentre(4, grid), {348, 60});
    // The right handle dropped at x 348 makes the grid 338 px wide from its left of 10.
    EXPECT_EQ(grid->width(), 338);
    double others = 0;
    for (int i = 0; i + 1 < grid->ColCount(); ++i) others += grid->ColWidth(i);
    // The last column takes the width, in millimetres, that the other columns leave.
    EXPECT_NEAR(grid->ColWidth(grid->ColCount() - 1), PixelsToMm(338) - others, 1e-4);
    EXPECT_EQ(window->UndoKind, 7);

    // A take-off grid spreads its width over its pairs, evenly when the
    // pair has no widths.
    auto* takeOff = new TNMHiroiGrid;
    takeOff->setObjectName("HPrt11");
    window->Surface()->AddObject(takeOff, Band(1));
    takeOff->setGeometry(10, 90, 300, 40);
    takeOff->SetColWidth(0, 0);
    takeOff->SetColWidth(1, 0);
    takeOff->setGeometry(10, 90, 300, 40);
    Editor().ResetObj();
    Click(Band(1), {100, 100});
    // Dropped at 388 from left 10 gives width 378. Each pair gets the width in millimetres divided
    // by HColCount, split evenly between its two zero-width columns.
    Drag(Band(1), HandleCentre(4, takeOff), {388, 110});
    EXPECT_EQ(takeOff->width(), 378);
    const long double pair = PixelsToMm(378) / takeOff->HColCount();
    EXPECT_NEAR(double(takeOff->ColWidth(0)), double(pair / 2), 1e-3);
    EXPECT_NEAR(double(takeOff->ColWidth(1)), double(pair / 2), 1e-3);
}

TEST_F(SurfaceEditing, ArrowKeysMoveTheSelectionAPixelWithinTheBand) {
    // c sits at x 0, on the band's left edge.
    QWidget* c = AddShape("SPrt13", {0, 10, 40, 30});
    const struct {
        const char* what;
        std::vector<QWidget*> selected;
        QRect firstAt;
        Qt::Key key;
        QPoint by;
    } cases[] = {
        {"right", {a}, {20, 10, 40, 30}, Qt::Key_Right, {1, 0}},
        {"left", {a, b}, {20, 10, 40, 30}, Qt::Key_Left, {-1, 0}},
        {"left at the edge", {c}, {0, 10, 40, 30}, Qt::Key_Left, {0, 0}},
        {"up", {a}, {20, 10, 40, 30}, Qt::Key_Up, {0, -1}},
        {"up with 8 px left", {a}, {20, -22, 40, 30}, Qt::Key_Up, {0, 0}},
        {"down", {a, b, c}, {20, 10, 40, 30}, Qt::Key_Down, {0, 1}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        Editor().ResetObj();
        window->Tag = 0;
        // For the "up with 8 px left" case, a is placed at y -22, so only 8 of its 30 px remain
        // inside the band.
        t.selected.front()->setGeometry(t.firstAt);
        std::vector<QPoint> before;
        for (QWidget* o : t.selected) {
            // The selection is filled directly through SelObjs rather than by clicking.
            window->SelObjs.emplace_back(o);
            before.push_back(o->pos());
        }
        QTest::keyClick(window.get(), t.key);
        for (size_t i = 0; i < t.selected.size(); ++i) EXPECT_EQ(t.selected[i]->pos(), before[i] + t.by);
        const bool moved = !t.by.isNull();
        // Tag becomes 1 only when something moved; a blocked arrow leaves it at 0.
        EXPECT_EQ(window->Tag, moved ? 1 : 0);
        if (moved) {
            EXPECT_EQ(window->UndoKind, 1);
            // Each selected object gets its own undo record.
            EXPECT_EQ(window->UndoObjs.size(), t.selected.size());
            EXPECT_EQ(GetObjectLSize(t.selected.front()).left, qRound(PixelsToMm(t.selected.front()->x()) * 10));
        }
    }
}

TEST_F(SurfaceEditing, BandMarksChangeTheLayoutTable) {
    const struct {
        const char* what;
        bool columnHeader;
        const char* mark;
        int dy;
        int column;
        const char* cell;
    } cases[] = {
        {"F 40 px lower: rows 2 px higher", true, "FMark", 40, kKouDetail, "6.9"},
        {"F 40 px higher", true, "FMark", -40, kKouDetail, "5.8"},
        {"E 38 px lower", true, "EMark", 38, kKouFoot, "20.1"},
        {"E far up stops at F", true, "EMark", -500, kKouFoot, "0.0"},
        {"D down with the Column Header", true, "DMark", 19, kKouColumnHead, "15.1"},
        {"D far up with the Column Header", true, "DMark", -900, kKouColumnHead, "0.0"},
        {"D far up without it: the header not below 0", false, "DMark", -900, kKouHead, "0.0"},
        {"S far up: the header not below 0", true, "SMark", -900, kKouHead, "0.0"},
        {"S 38 px lower", true, "SMark", 38, kKouHead, "25.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Estimate layout 1: 20 rows of 24 px.
        window->RepKind = kEstimate;
        window->Page.columnHeader = c.columnHeader;
        // With this row, 20 rows fill the 480 px Detail band that the assert below expects, 24 px
        // per row.
        window->Page.KouGrd1[0] = KouRow{"1", "15", "10", "6.35", "10", "20", ""};
        window->BtOkClick();
        window->Tag = 0;
        ASSERT_EQ(Band(2)->height(), 480);
        QWidget* mark = window->Surface()->findChild<QWidget*>(QLatin1String(c.mark));
        // Scrolls the mark into view with a 300 px margin so the drag lands on the visible strip.
        window->Surface()->ensureWidgetVisible(mark, 0, 300);
        const QPoint at = MarkCentre(mark);
        Drag(window->Surface()->Panel3, at, at + QPoint(0, c.dy));
        // For F, 40 px spread over 20 rows adds 2 px per row: 26 px reads 6.9. Moving 40 px higher
        // leaves 22 px, which reads 5.8.
        EXPECT_EQ(window->Page.KouGrd1[0][c.column], c.cell);
        EXPECT_EQ(window->Tag, 1);
        EXPECT_EQ(State(), kIdle);
        TDesignPage kept;
        PageHead head;
        ASSERT_TRUE(ReadPageData(&kept, &head));
        // The page data read back must match the in-memory cell to 0.1 mm, both truncated.
        EXPECT_EQ(TenthsTruncated(kept.KouGrd1[0][c.column]), TenthsTruncated(c.cell));
    }
    // After F: the Detail band is 20 rows of the new height, in 0.1 mm too.
    window->Page.columnHeader = true;
    window->Page.KouGrd1[0] = KouRow{"1", "15", "10", "6.35", "10", "20", ""};
    window->BtOkClick();
    auto* lines = new TNMLineGridEx;
    lines->setObjectName("GPrt11");
    window->Surface()->AddObject(lines, Band(2));
    lines->setGeometry(10, 0, 200, Band(2)->height());
    window->Surface()->ensureWidgetVisible(window->Surface()->FMark, 0, 300);
    const QPoint f = MarkCentre(window->Surface()->FMark);
    Drag(window->Surface()->Panel3, f, f + QPoint(0, 40));
    // 20 rows of 6.9 mm are stored as 20 * 69 tenths.
    EXPECT_EQ(window->Page.QRBand2_Size_Height, 20 * 69);
    // markL1 ends at 26, the new row height in pixels.
    EXPECT_EQ(window->Surface()->markL1->y(), 26);
    // The Detail band's grids take its new height.
    EXPECT_EQ(lines->height(), Band(2)->height());
    EXPECT_GT(lines->height(), 480);
    // A drop where it was pressed changes nothing but the flag.
    const TDesignPage before = window->Page;
    window->Tag = 0;
    // Clicking the mark without moving it leaves Page unchanged but still sets Tag.
    Click(window->Surface()->Panel3, MarkCentre(window->Surface()->FMark));
    EXPECT_EQ(window->Page, before);
    EXPECT_EQ(window->Tag, 1);
}

}  // namespace
}  // namespace nm::test
