// Linked grids on the surface: the link number of a new header grid, the
// header following its detail or take-off grid through moves, resizes and
// column lines, and the deletion of either grid of a pair.
#include "designer/editing/editing_fixture.h"
#include "designer/editing/handles.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/screen_units.h"

namespace nm::test {
namespace {

using namespace nm::designer;

// This fixture adds grids directly to a band and links pairs of them, for tests of how a header
// grid follows its partner.
class GridLinks : public EditingFixture {
public:
    // BtOkClick applies the page settings. Snapping to the grid is then switched off, so that
    // drags move objects by exactly the pixels given.
    void SetUp() override {
        EditingFixture::SetUp();
        window->BtOkClick();
        window->Action("MnGrd1")->setChecked(false);
    }
    // Only the position and height come from bounds. bounds.width() is ignored, and the logical
    // size is set from the resulting geometry.
    template <class Grid>
    Grid* AddGrid(const QString& name, int band, const QRect& bounds) {
        auto* grid = new Grid;
        grid->setObjectName(name);
        window->Surface()->AddObject(grid, Band(band));
        // As wide as its columns.
        grid->setGeometry(bounds.x(), bounds.y(), grid->width(), bounds.height());
        PutDSizeToLSize(grid, window->Surface()->PixelsPerInch());
        return grid;
    }
    // Each grid names the other in LinkObject, and both get the same link number, cast to
    // uint16_t.
    template <class A, class B>
    static void Link(A* a, B* b, int number) {
        a->LinkObject = b->objectName();
        b->LinkObject = a->objectName();
        a->LinkNo = b->LinkNo = uint16_t(number);
    }
    // The result is true when Find returns a non-null object under that name.
    bool Exists(const char* name) const { return window->Surface()->Objects().Find(QLatin1String(name)); }
};

TEST_F(GridLinks, ANewHeaderTakesTheFreeLinkNumber) {
    const struct {
        const char* what;
        const char* otherName;  // a grid with link number 1
        int expected;
        bool columnHeader;  // shown: the header grid goes there, else to the Page Header
    } cases[] = {
        {"no other link", nullptr, 1, true},
        {"another grid has 1", "MPrt13", 2, false},
        {"the grid itself has 1", "MPrt11", 1, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // The column-header setting only takes effect through BtOkClick. FreeObjects and ResetObj
        // then clear what the previous case left behind.
        window->Page.columnHeader = t.columnHeader;
        window->BtOkClick();
        window->Surface()->FreeObjects(0);
        Editor().ResetObj();
        AddGrid<TNMMeisaiGridEx>("MPrt11", 2, {20, 0, 300, 40});
        // A second grid is added only when the grid holding number 1 is not MPrt11 itself.
        if (t.otherName && QLatin1String(t.otherName) != QLatin1String("MPrt11"))
            AddGrid<TNMMeisaiGridEx>(t.otherName, 2, {400, 0, 100, 40});
        // The grid named by otherName gets link number 1. With no other grid, MPrt11 gets 0. So
        // only the "another grid" case leaves 1 taken, and the new header gets 2.
        static_cast<TNMMeisaiGridEx*>(window->Surface()->Objects().Find(t.otherName ? t.otherName : "MPrt11"))
            ->LinkNo = t.otherName ? 1 : 0;
        // CrtNewLink returns the number it gave. The new header is left as the only selection, is
        // linked back to MPrt11, and the current band stays 2.
        EXPECT_EQ(window->CrtNewLink("MPrt11", "明細"), t.expected);
        ASSERT_EQ(Selection().size(), 1u);
        auto* header = dynamic_cast<TNMMeisaiGridEx*>(Selection().front());
        ASSERT_TRUE(header);
        EXPECT_EQ(header->parentWidget(), Band(t.columnHeader ? 4 : 1));
        EXPECT_EQ(header->LinkObject, QStringLiteral("MPrt11"));
        EXPECT_EQ(header->LinkNo, t.expected);
        EXPECT_EQ(Editor().CurBand, 2);
    }
}

TEST_F(GridLinks, TheHeaderFollowsItsDetailGrid) {
    auto* grid = AddGrid<TNMMeisaiGridEx>("MPrt11", 2, {20, 0, 300, 40});
    auto* header = AddGrid<TNMMeisaiGridEx>("MPrt12", 1, {20, 0, 300, 20});
    Link(grid, header, 1);
    // Moved 10 pixels by the mouse.
    Click(Band(2), {100, 20});
    Drag(Band(2), {100, 20}, {110, 20});
    EXPECT_EQ(grid->x(), 30);
    EXPECT_EQ(header->x(), 30);
    // The header sits at the bottom of band 1, its top being the band height minus its own height.
    EXPECT_EQ(header->y(), Band(1)->height() - header->height());
    EXPECT_EQ(GetObjectLSize(header).left, GetObjectLSize(grid).left);
    // Widened by its right handle: the header and its last column too.
    const int width = grid->width();
    // The target lies 41 pixels past geometry().right(), which the test expects to widen the grid
    // by 40. The header must match its width and its last column.
    Drag(Band(2), GetHandleRect(4, grid->geometry()).center(), {grid->geometry().right() + 41, 20});
    EXPECT_EQ(grid->width(), width + 40);
    EXPECT_EQ(header->width(), grid->width());
    const int last = grid->ColCount() - 1;
    EXPECT_NEAR(header->ColWidth(last), grid->ColWidth(last), 1e-9);
    // Undo of the resize takes the header back as well.
    EXPECT_EQ(window->UndoKind, 7);
    window->Undo1Click();
    EXPECT_EQ(grid->width(), width);
    EXPECT_EQ(header->width(), width);
    // The line between columns 2 and 3 dragged.
    grid->SetColWidth(2, grid->ColWidth(2) + 5);
    grid->SetColWidth(3, grid->ColWidth(3) - 5);
    window->LineMove(grid, 2);
    EXPECT_DOUBLE_EQ(header->ColWidth(2), grid->ColWidth(2));
    EXPECT_DOUBLE_EQ(header->ColWidth(3), grid->ColWidth(3));
}

TEST_F(GridLinks, ATakeOffHeaderSpansItsColumnPairs) {
    auto* takeOff = AddGrid<TNMHiroiGrid>("HPrt11", 2, {20, 0, 300, 40});
    // The take-off grid has three column pairs, and pair 0 has widths of 10 and 20. DrawHChildGrid
    // gives each of the header's three columns their sum, 30.
    takeOff->SetHColCount(3);
    takeOff->SetColWidth(0, 10);
    takeOff->SetColWidth(1, 20);
    auto* header = AddGrid<TNMMeisaiGridEx>("MPrt11", 1, {20, 0, 300, 20});
    header->SetColCount(3);
    Link(takeOff, header, 1);
    window->DrawHChildGrid(takeOff);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(header->ColWidth(i), 30, 1e-9) << i;
    EXPECT_EQ(header->width(), takeOff->width());

    const struct {
        double headerColumn;
        double column1;
    } cases[] = {{35, 25}, {12, PixelsToMm(8)}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.headerColumn);
        header->SetColWidth(0, t.headerColumn);
        window->LineMove(header, 0);
        EXPECT_NEAR(double(takeOff->ColWidth(1)), t.column1, 1e-4);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(header->ColWidth(i), 10 + t.column1, 1e-4) << i;
    }
}

// Each case deletes one grid of a linked pair, or both, and checks the question asked, the grids
// that remain and whether the remaining partner lost its link.
TEST_F(GridLinks, DeletingALinkedGridSettlesItsPartner) {
    const QString detailQuestion =
        QStringLiteral("この明細グリッドは明細ヘッダーグリッドをもっています。明細ヘッダーグリッドも削除しますか？");
    const auto headerQuestion = [](const char* word) {
        const QString w = QString::fromUtf8(word);
        return QStringLiteral("この") + w + QStringLiteral("ヘッダーグリッドを削除します。リンク元の") + w +
               QStringLiteral("グリッドも削除しますか？");
    };
    const struct {
        const char* what;
        bool takeOff;                    // the Detail band holds a take-off grid
        std::vector<const char*> delete_;  // selected, in order
        std::optional<MsgResult> answer;
        QString question;
        std::vector<const char*> left;   // grids that remain
        bool unlinked;                   // the remaining partner lost its link
    } cases[] = {
        {"detail grid, Yes", false, {"MPrt11"}, MsgResult::Yes, detailQuestion, {}, false},
        {"detail grid, No", false, {"MPrt11"}, MsgResult::No, detailQuestion, {"MPrt12"}, true},
        {"detail header, No", false, {"MPrt12"}, MsgResult::No, headerQuestion("明細"), {"MPrt11"}, true},
        {"take-off header, Yes", true, {"MPrt12"}, MsgResult::Yes, headerQuestion("拾い出し"), {}, false},
        {"take-off header, No", true, {"MPrt12"}, MsgResult::No, headerQuestion("拾い出し"), {"HPrt11"}, true},
        {"take-off grid", true, {"HPrt11"}, std::nullopt, QString(), {}, false},
        {"both of a detail pair", false, {"MPrt11", "MPrt12"}, std::nullopt, QString(), {}, false},
        {"both of a take-off pair", true, {"MPrt12", "HPrt11"}, std::nullopt, QString(), {}, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        window->Surface()->FreeObjects(0);
        Editor().ResetObj();
        boxes.shown.clear();
        // The Detail band gets either a take-off grid or a detail grid as HPrt11 or MPrt11. The
        // detail header, MPrt12, always goes in band 1.
        QWidget* main = t.takeOff ? static_cast<QWidget*>(AddGrid<TNMHiroiGrid>("HPrt11", 2, {20, 0, 300, 40}))
                                  : AddGrid<TNMMeisaiGridEx>("MPrt11", 2, {20, 0, 300, 40});
        auto* header = AddGrid<TNMMeisaiGridEx>("MPrt12", 1, {20, 0, 300, 20});
        if (auto* h = dynamic_cast<TNMHiroiGrid*>(main)) Link(h, header, 1);
        else Link(static_cast<TNMMeisaiGridEx*>(main), header, 1);
        // SelObjs is filled directly, in the case's order, and DeleteObj then works on it without
        // any clicks.
        for (const char* name : t.delete_) window->SelObjs.emplace_back(window->Surface()->Objects().Find(name));
        if (t.answer) boxes.answers.push_back(*t.answer);
        window->DeleteObj();
        ASSERT_EQ(boxes.shown.size(), t.question.isEmpty() ? 0u : 1u) << boxes.texts().join("|").toStdString();
        if (!t.question.isEmpty()) {
            EXPECT_EQ(boxes.texts().front(), t.question);
        }
        EXPECT_EQ(window->Surface()->Objects().Count(), qsizetype(t.left.size()));
        for (const char* name : t.left) {
            QWidget* rest = window->Surface()->Objects().Find(name);
            ASSERT_TRUE(rest) << name;
            if (auto* g = dynamic_cast<TNMMeisaiGridEx*>(rest)) {
                // A remaining grid counts as unlinked only when both its link number is 0 and its
                // link name is empty.
                EXPECT_EQ(g->LinkNo == 0 && g->LinkObject.isEmpty(), t.unlinked);
            } else if (auto* h = dynamic_cast<TNMHiroiGrid*>(rest)) {
                EXPECT_EQ(h->LinkNo == 0 && h->LinkObject.isEmpty(), t.unlinked);
            }
        }
    }
}

}  // namespace
}  // namespace nm::test
