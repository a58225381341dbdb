// The creation tools: a click or a drawn rectangle on a band makes the
// tool's object, named and placed by the tool's rules, selected afterwards
// with the select tool down and the editor's hook back in place.
#include "designer/editing/editing_fixture.h"
#include "designer/editing/object_creation.h"
#include "designer/page/page_model.h"
#include "designer/surface/object_index.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "platform/jpeg_image.h"

#include <QFile>

#include <functional>

namespace nm::test {
namespace {

using namespace nm::designer;

class ObjectCreation : public EditingFixture {};

// One creation to check: the tool and layout kind, the band pressed, press and release points in
// band coordinates, the name the new object must get, and extra checks on it.
struct CreationCase {
    const char* what;
    const char* tool;
    int repKind;
    int band;
    QPoint press;
    QPoint release;  // equal to press: a click
    const char* name;
    // The check receives the fixture so it can read the window's surface and the editor.
    std::function<void(QWidget* object, QWidget* band, const ObjectCreation&)> check;
};

// Every case starts from a layout of its own kind with two hidden shapes, LPrt11 and LPrt12, in
// band 4. A new label must therefore take LPrt13 and a caption ending in 3.
TEST_F(ObjectCreation, EachToolMakesItsObjectAtThePressOrInTheDrawnRectangle) {
    const CreationCase cases[] = {
        {"a label click after labels 1 and 2", "SpObj1", kEstimate, 1, {20, 10}, {20, 10}, "LPrt13",
         [](QWidget* o, QWidget*, const ObjectCreation& t) {
             EXPECT_EQ(dynamic_cast<TNMLabelEx*>(o)->Caption(), "ﾍﾟｰｼﾞ1ﾗﾍﾞﾙ3");
             // The new label's font name comes from the family of the surface's Panel2 font.
             EXPECT_EQ(dynamic_cast<TNMLabelEx*>(o)->Font().Name, t.window->Surface()->Panel2->font().family());
             // The platform label's own size, not a widget's 640 x 480.
             EXPECT_EQ(o->geometry(), QRect(20, 10, 65, 17));
         }},
        {"a 3 x 3 label", "SpObj1", kEstimate, 1, {30, 20}, {33, 23}, "LPrt13",
         [](QWidget* o, QWidget*, const ObjectCreation&) { EXPECT_EQ(o->geometry(), QRect(30, 20, 8, 8)); }},
        {"a drawn label", "SpObj1", kEstimate, 3, {10, 5}, {110, 25}, "LPrt13",
         [](QWidget* o, QWidget*, const ObjectCreation&) { EXPECT_EQ(o->geometry(), QRect(10, 5, 100, 20)); }},
        {"a shape click", "SpObj3", kEstimate, 1, {40, 12}, {40, 12}, "SPrt11",
         [](QWidget* o, QWidget*, const ObjectCreation&) { EXPECT_EQ(o->geometry(), QRect(40, 12, 65, 65)); }},
        {"a line grid in the Detail band", "SpObj5", kEstimate, 2, {20, 30}, {220, 60}, "GPrt11",
         [](QWidget* o, QWidget* band, const ObjectCreation& t) {
             // Drawn from y 30 to 60 in the Detail band, the line grid keeps only the drawn x and
             // width (20, 200). Its top goes to 0 and its height to the band's full height.
             EXPECT_EQ(o->geometry(), QRect(20, 0, 200, band->height()));
             // An estimate layout gives the grid 5 rows, while the kind without rows in the next
             // case gives 1.
             EXPECT_EQ(dynamic_cast<TNMLineGridEx*>(o)->RowCount(), 5);
             EXPECT_EQ(t.Editor().ResizeMode, 1);
         }},
        {"a line grid in the Detail band of a kind without rows", "SpObj5", kMaterialSummary, 2, {20, 5}, {220, 30},
         "GPrt11",
         [](QWidget* o, QWidget* band, const ObjectCreation&) {
             // For a layout kind without rows the grid still spans the band, but with a single
             // row.
             EXPECT_EQ(o->height(), band->height());
             EXPECT_EQ(dynamic_cast<TNMLineGridEx*>(o)->RowCount(), 1);
         }},
        {"a line grid in the Page Header", "SpObj5", kEstimate, 1, {20, 10}, {220, 40}, "GPrt11",
         [](QWidget* o, QWidget*, const ObjectCreation&) { EXPECT_EQ(o->geometry(), QRect(20, 10, 200, 30)); }},
        {"a detail grid in the Detail band", "SpObj6", kEstimate, 2, {10, 20}, {300, 40}, "MPrt11",
         [](QWidget* o, QWidget* band, const ObjectCreation& t) {
             auto* grid = dynamic_cast<TNMMeisaiGridEx*>(o);
             // Drawn from (10,20) to (300,40): left 10 and width 290 are kept, while top 0 and the
             // band's height replace the drawn y and height.
             EXPECT_EQ(o->geometry(), QRect(10, 0, 290, band->height()));
             EXPECT_EQ(grid->RowCount(), 5);
             EXPECT_EQ(grid->ColFont(0)->Name, t.window->Surface()->Panel2->font().family());
             EXPECT_EQ(t.Editor().ResizeMode, 1);
         }},
        {"a detail grid in the Page Footer", "SpObj6", kEstimate, 3, {10, 5}, {300, 20}, "MPrt11",
         [](QWidget* o, QWidget* band, const ObjectCreation&) {
             // In the Page Footer the detail grid also spans its band, with one row instead of
             // five.
             EXPECT_EQ(o->geometry(), QRect(10, 0, 290, band->height()));
             EXPECT_EQ(dynamic_cast<TNMMeisaiGridEx*>(o)->RowCount(), 1);
         }},
        {"a detail grid in the Page Header", "SpObj6", kEstimate, 1, {10, 5}, {300, 40}, "MPrt11",
         [](QWidget* o, QWidget*, const ObjectCreation& t) {
             // In the Page Header the drawn rectangle is kept as it is, from (10,5) to (300,40),
             // and the editor's resize mode stays 0.
             EXPECT_EQ(o->geometry(), QRect(10, 5, 290, 35));
             EXPECT_EQ(t.Editor().ResizeMode, 0);
         }},
        {"a take-off grid", "SpObj7", kMaterialTakeOff, 2, {10, 5}, {300, 20}, "HPrt11",
         [](QWidget* o, QWidget* band, const ObjectCreation&) {
             auto* grid = dynamic_cast<TNMHiroiGrid*>(o);
             EXPECT_EQ(o->geometry(), QRect(10, 0, 290, band->height()));
             // The take-off grid's first two columns get fixed print numbers, right-justified
             // alignment, and a non-empty string in column 0.
             EXPECT_EQ(grid->ColPrintNo(0), 274);
             EXPECT_EQ(grid->ColPrintNo(1), 275);
             EXPECT_EQ(grid->Columns()[0].ColAlign, taRightJustify);
             EXPECT_EQ(grid->Columns()[1].ColAlign, taRightJustify);
             EXPECT_FALSE(grid->Columns()[0].ColString.isEmpty());
         }},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.what);
        window->RepKind = c.repKind;
        // BtOkClick runs after RepKind is set and before any object is added. Tag is cleared
        // afterwards, so Tag == 1 below comes from the creation alone.
        window->BtOkClick();
        window->Tag = 0;
        // The two hidden placeholders take LPrt11 and LPrt12, which is why the label cases expect
        // LPrt13.
        AddShape("LPrt11", {0, 0, 1, 1}, 4)->hide();
        AddShape("LPrt12", {0, 0, 1, 1}, 4)->hide();
        Tool(c.tool);
        // A release equal to the press is sent as a click, anything else as a two-step drag.
        if (c.press == c.release)
            Click(Band(c.band), c.press);
        else
            Drag(Band(c.band), c.press, c.release);
        QWidget* object = window->Surface()->Objects().Find(QLatin1String(c.name));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->parentWidget(), Band(c.band));
        EXPECT_TRUE(object->isVisible());
        c.check(object, Band(c.band), *this);
        EXPECT_EQ(Selection(), std::vector<QWidget*>{object});
        // Logical sizes are in tenths of a millimetre. For example, a 65 px label is 17.2 mm,
        // stored as 172.
        EXPECT_EQ(GetObjectLSize(object).width, qRound(PixelsToMm(object->width()) * 10));
        // After every creation: the layout is flagged as changed, the select tool SpBtn7 is
        // checked again, the editor is back in kIdle and its hook is installed.
        EXPECT_EQ(window->Tag, 1);
        EXPECT_TRUE(window->Action("SpBtn7")->isChecked());
        EXPECT_EQ(State(), kIdle);
        EXPECT_TRUE(Editor().Installed());
        // Clearing the objects and the editor's remembered object lets the next case start empty,
        // so names begin again from the same numbers.
        window->Surface()->FreeObjects();
        Editor().ResetObj();
    }
}

// The drag leaves a 100 x 30 label. The click that follows must build a 65 x 65 shape at the click
// point rather than reuse the drawn rectangle.
TEST_F(ObjectCreation, AClickAfterADrawnObjectTakesThePointNotTheLastRectangle) {
    Tool("SpObj1");
    Drag(Band(1), {10, 10}, {110, 40});
    Tool("SpObj3");
    Click(Band(1), {200, 20});
    QWidget* shape = window->Surface()->Objects().Find("SPrt11");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->geometry(), QRect(200, 20, 65, 65));
    EXPECT_EQ(window->Surface()->Objects().Find("LPrt11")->geometry(), QRect(10, 10, 100, 30));
}

// With rows of 38 px, y 30 falls inside the first detail row of band 2 and y 60 below it. At y 60
// only SpObj5 and SpObj6 may create.
TEST_F(ObjectCreation, BelowTheFirstDetailRowOnlyTheGridToolsCreate) {
    // Estimate layout 1: rows of 10 mm, 38 pixels.
    const struct {
        const char* tool;
        int y;
        bool created;
    } cases[] = {
        {"SpObj1", 30, true}, {"SpObj1", 60, false}, {"SpObj3", 60, false},
        {"SpObj2", 60, false}, {"SpObj5", 60, true}, {"SpObj6", 60, true},
    };
    // The picker always answers 27, so whether the SpObj2 case creates anything depends on the
    // position, not on a cancelled pick.
    window->ChoosePrintItem = [](QWidget*, const std::vector<printitems::PickerRow>&) { return std::optional<int>(27); };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " at " + std::to_string(c.y));
        Tool(c.tool);
        Click(Band(2), {50, c.y});
        // The count is compared with the expectation, so a case that must not create fails if
        // anything appears.
        EXPECT_EQ(window->Surface()->Objects().Count() == 1, c.created);
        window->Surface()->FreeObjects();
        Editor().ResetObj();
    }
}

TEST_F(ObjectCreation, PrintItemComesFromThePickerOncePerLayout) {
    std::vector<printitems::PickerRow> offered;
    bool hookDuringPicker = true;
    std::optional<int> answer = 2;
    // Records the rows offered and whether the editor hook was installed while the picker ran.
    // Changing answer alters later picks, and resetting it acts as Cancel.
    window->ChoosePrintItem = [&](QWidget*, const std::vector<printitems::PickerRow>& rows) {
        offered = rows;
        hookDuringPicker = Editor().Installed();
        return answer;
    };
    Tool("SpObj2");
    Click(Band(1), {100, 20});
    // The expected names follow layout and item: item 2 on layout 1 is KPrt12, item 2 on layout 2
    // is KPrt22, and item 27 on layout 1 is KPrt127.
    auto* item = dynamic_cast<TNMLabelEx*>(window->Surface()->Objects().Find("KPrt12"));
    ASSERT_NE(item, nullptr);
    // The hook is removed while the picker runs and installed again once it returns.
    EXPECT_FALSE(hookDuringPicker);
    EXPECT_TRUE(Editor().Installed());
    EXPECT_FALSE(offered.empty());
    // A print item is created with a red rectangle colour, the layout font, and the 65 x 17 label
    // size at the click point.
    EXPECT_EQ(item->RectColor(), QColor(Qt::red));
    EXPECT_EQ(item->Font(), LayoutFont());
    EXPECT_EQ(item->geometry(), QRect(100, 20, 65, 17));

    // Again on layout 1: nothing more, no message; on layout 2: KPrt22.
    Tool("SpObj2");
    // Picking item 2 again on layout 1 adds nothing and shows no message.
    Click(Band(1), {200, 20});
    EXPECT_EQ(window->Surface()->Objects().Count(), 1);
    EXPECT_TRUE(boxes.shown.empty());
    window->MnPgClick(2);
    Tool("SpObj2");
    Click(Band(1), {200, 20});
    EXPECT_NE(window->Surface()->Objects().Find("KPrt22"), nullptr);

    // A money item: separators and yen sign by its defaults, right-justified.
    window->MnPgClick(1);
    answer = 27;
    Tool("SpObj2");
    Click(Band(1), {300, 20});
    auto* money = dynamic_cast<TNMLabelEx*>(window->Surface()->Objects().Find("KPrt127"));
    ASSERT_NE(money, nullptr);
    // ShowKanma and ShowYen follow the defaults for item 27, and the label is right-justified
    // exactly when ShowKanma is on.
    EXPECT_EQ(money->ShowKanma(), printitems::DefaultShowKanma(27));
    EXPECT_EQ(money->ShowYen(), printitems::DefaultShowYen(27));
    EXPECT_EQ(money->Alignment() == taRightJustify, money->ShowKanma());

    // Cancel in the picker: nothing, the select tool down.
    answer.reset();
    Tool("SpObj2");
    // With answer reset the picker returns an empty optional. Nothing is created in band 3, the
    // count stays where it was, and the select tool is checked again.
    Click(Band(3), {20, 5});
    EXPECT_EQ(window->Surface()->Objects().Count(), 3);
    EXPECT_TRUE(window->Action("SpBtn7")->isChecked());
}

// A bitmap header that claims a picture of 40000 x 40000 pixels.
QByteArray HugeBitmapHeader() {
    // Starts with 54 zero bytes. put32 writes each 32-bit value little-endian, low byte first, at
    // the given offset.
    QByteArray b(54, '\0');
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 40000);
    put32(22, 40000);
    b[26] = 1;
    b[28] = 24;
    return b;
}

TEST_F(ObjectCreation, PictureToolReadsTheChosenFileOrLeavesNothing) {
    QImage red(16, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString jpeg = world.scratch.file("photo.JPG");
    const QString bitmap = world.scratch.file("plan.bmp");
    // The damaged file holds only the first 40 bytes of a valid JPEG.
    const QString damaged = world.scratch.file("broken.jpg");
    const QString huge = world.scratch.file("huge.bmp");
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(jpeg, EncodeJpeg(red));
    ASSERT_TRUE(red.save(bitmap, "BMP"));
    write(damaged, EncodeJpeg(red).left(40));
    write(huge, HugeBitmapHeader());

    const struct {
        QString chosen;
        bool created;
        bool message;
    } cases[] = {
        {jpeg, true, false}, {bitmap, true, false}, {QString(), false, false},
        {damaged, false, true}, {huge, false, true}, {world.scratch.file("missing.bmp"), false, true},
    };
    // An empty choice acts as Cancel: no object and no message. A truncated, oversized or missing
    // file gives a message and no object.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        boxes.clear();
        QString filter;
        // Each pass makes the file dialog return that case's path.
        window->ChoosePictureFile = [&](QWidget*) { return c.chosen; };
        Tool("SpObj4");
        Click(Band(1), {30, 10});
        auto* image = dynamic_cast<TNMImageEx*>(window->Surface()->Objects().Find("IPrt11"));
        EXPECT_EQ(image != nullptr, c.created);
        if (image) {
            // A created image holds the source picture at its 16 x 8 size, keeps the chosen path
            // and is stretched.
            EXPECT_EQ(image->Picture().size(), QSize(16, 8));
            EXPECT_EQ(image->FileName, c.chosen);
            EXPECT_TRUE(image->Stretch);
        }
        EXPECT_EQ(window->Surface()->Objects().Count(), c.created ? 1 : 0);
        EXPECT_EQ(!boxes.shown.empty(), c.message);
        // Whatever the outcome, the hook is back and the select tool is checked.
        EXPECT_TRUE(Editor().Installed());
        EXPECT_TRUE(window->Action("SpBtn7")->isChecked());
        window->Surface()->FreeObjects();
        Editor().ResetObj();
    }
    // A rectangle drawn for a picture that is then cancelled goes away.
    window->ChoosePictureFile = [](QWidget*) { return QString(); };
    Tool("SpObj4");
    // A rectangle drawn before a cancelled choice leaves no object behind.
    Drag(Band(1), {30, 10}, {130, 60});
    EXPECT_EQ(window->Surface()->Objects().Count(), 0);
    // The cancel also hides the focus rectangle and empties StartRect, so no drawn frame lingers.
    EXPECT_FALSE(Editor().FocusShown());
    EXPECT_TRUE(Editor().StartRect.isEmpty());
    // The filter text is pinned exactly, character for character.
    EXPECT_EQ(kPictureFilter, "画像 ﾌｧｲﾙ (*.bmp *.jpg)|*.bmp;*.jpg|JPEGﾌｧｲﾙ (*.jpg)|*.jpg|BMPﾌｧｲﾙ (*.bmp)|*.bmp");
}

}  // namespace
}  // namespace nm::test
