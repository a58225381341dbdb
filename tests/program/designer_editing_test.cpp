// The real NMLayoutV8 driven with the mouse and keys in a virtual X server.
// Drawing: a label and a shape dragged into being, print item 27 placed by a double
// click in the picker, both drawn objects caught by a rubber band and
// dragged 10 mm onto the grid, the shape sized by a handle and moved by
// the arrow keys, mark F dragged; the layout saved with Ctrl+S holds every
// position in 0.1 mm as the moves made it. Editing: copy, paste, delete,
// undo and the font commands, their result saved on closing.
#ifdef NMLAYOUTV8_PROGRAM

#include "layoutfile/default_layouts.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/layout_file.h"
#include "layoutfile/layout_form.h"
#include "layoutfile/layout_reader.h"
#include "layoutfile/printitems/print_item_picker.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/shape_ex.h"
#include "program/program_run.h"
#include "program/x_session.h"
#include "support/scratch.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Where the designer's page lies in its window: the paper's top-left below
// the menu and tool bars, right of the 54-pixel ruler strip; the Page
// Header starts at the 10 mm margins (38 pixels), the Detail band of the
// default estimate layout below a 40 mm header and a 10 mm column header.
const QPoint kPaper(55, 52);
const QPoint kHeader = kPaper + QPoint(38, 38);
// Tool buttons of the tool bar, by the names of their actions (where they
// lie depends on the fonts: the window probe reports it).
const QString kLabelTool = QStringLiteral("SpObj1"), kItemTool = QStringLiteral("SpObj2"),
              kShapeTool = QStringLiteral("SpObj3"), kLineGridTool = QStringLiteral("SpObj5"),
              kDetailGridTool = QStringLiteral("SpObj6"), kTakeOffTool = QStringLiteral("SpObj7");

QStringList At(const QString& window, QPoint p) {
    return {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(p.x()),
            QString::number(p.y()), QStringLiteral("sleep"), QStringLiteral("0.2")};
}
QStringList Drag(const QString& window, QPoint from, QPoint to) {
    return At(window, from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} +
           At(window, (from + to) / 2) + At(window, to) + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")} +
           QStringList{QStringLiteral("sleep"), QStringLiteral("0.3")};
}
QStringList Click(const QString& window, QPoint at) {
    return At(window, at) + QStringList{QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"),
                                        QStringLiteral("0.3")};
}
// A double click at `at`, then `pause` seconds.
QStringList DoubleClick(const QString& window, QPoint at, const QString& pause) {
    return At(window, at) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                        QStringLiteral("1"), QStringLiteral("sleep"), pause};
}


// Ctrl+S on a new layout: its Save As dialog takes `path`; once the window
// bears the file's name, the designer is quit through its File menu.
void SaveAsAndQuit(XSession& x, ProgramRun& run, const QString& path) {
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("ctrl+s")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, kSaveAsDialog, path)) << run.Log().toStdString();
    const QString title = QStringLiteral("^レポートエディタ：%1$").arg(QRegularExpression::escape(QFileInfo(path).fileName()));
    const QString named = x.WaitForWindow(title, 120000);
    ASSERT_FALSE(named.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(run.Activate(x, named));
    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("alt+f x")).Arguments()));
    EXPECT_EQ(run.WaitForExit(60000), 0) << run.Log().toStdString();
}

class NoObjects : public printitems::DesignerObjects {
public:
    int CurPage() const override { return 1; }
    bool HasComponent(const QString&) const override { return false; }
    std::vector<printitems::BandGrid> BandGrids() const override { return {}; }
};

// The designer under Xvfb with a layout folder of its own; StartUntitled
// starts it and focuses its window on a new layout, `w`.
class DesignerEditing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Running()) << "Xvfb and xdotool are needed (scripts/install-deps.sh)";
        ASSERT_TRUE(run.Ready());
        QDir().mkpath(run.File(QStringLiteral("layouts")));
    }
    void StartUntitled() {
        ASSERT_TRUE(run.Start(x));
        w = x.WaitForWindow(QStringLiteral("^レポートエディタ：無題$"), 120000);
        ASSERT_FALSE(w.isEmpty()) << run.Log().toStdString();
        ASSERT_TRUE(run.Activate(x, w));
    }
    // Clicks the tool bar's button of the action named.
    bool Tool(const QString& action) { return run.Click(x, w, action); }

    MessageRecorder messages;
    XSession x;
    ProgramRun run{QStringLiteral(NMLAYOUTV8_PROGRAM)};
    QString w;
};

TEST_F(DesignerEditing, ObjectsDrawnMovedAndSizedWithTheMouseAreSavedWhereTheyWereLeft) {
    const QString saved = run.File(QStringLiteral("layouts/drawn.rp8"));
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    auto header = [](int px, int py) { return kHeader + QPoint(px, py); };

    // A label drawn at (20, 20) 100 x 25, a shape at (200, 20) 60 x 60.
    ASSERT_TRUE(Tool(kLabelTool) && x.Xdo(Drag(w, header(20, 20), header(120, 45))));
    ASSERT_TRUE(Tool(kShapeTool) && x.Xdo(Drag(w, header(200, 20), header(260, 80))));

    // Print item 27 in the first row of the Detail band at (300, 10):
    // its row double-clicked in the picker. The list scrolls three rows a
    // wheel notch; its rows are 30 pixels high below a heading.
    NoObjects none;
    const auto rows = printitems::FillPrintItemList(1, 2, none);
    int row = 0;
    while (row < int(rows.size()) && rows[row].code != 27) ++row;
    ASSERT_LT(row, int(rows.size()));
    const QPoint detail = kHeader + QPoint(0, 151 + 38);
    ASSERT_TRUE(Tool(kItemTool) && x.Xdo(Click(w, detail + QPoint(300, 10))));
    const QString picker = run.FocusedWindow(x, QStringLiteral("^印刷項目選択$"));
    ASSERT_FALSE(picker.isEmpty());
    const int notches = std::min(row / 3, (int(rows.size()) - 11) / 3);
    QStringList scroll = At(picker, {150, 150});
    for (int i = 0; i < notches; ++i) scroll << QStringLiteral("click") << QStringLiteral("5");
    ASSERT_TRUE(x.Xdo(scroll + QStringList{QStringLiteral("sleep"), QStringLiteral("0.5")}));
    const QPoint rowAt(150, 43 + 30 * (row - 3 * notches));
    ASSERT_TRUE(x.Xdo(DoubleClick(picker, rowAt, QStringLiteral("0"))));
    ASSERT_TRUE(run.Activate(x, w));

    // Both drawn objects caught by a rubber band and dragged 38 pixels
    // (10 mm) right and 2 down: the union's left 20 px + 38 = 15.3 mm snaps
    // to 16 mm (60 px), its top 22 px = 5.8 mm to 6 mm (23 px).
    ASSERT_TRUE(x.Xdo(Drag(w, header(10, 10), header(270, 90)) + Drag(w, header(50, 30), header(88, 32))));
    // The shape alone, its bottom-right handle from (299, 82) to (320, 100):
    // 80 x 77 pixels, then two pixels right.
    ASSERT_TRUE(x.Xdo(Click(w, header(600, 130)) + Click(w, header(270, 50)) +
                      Drag(w, header(299, 82), header(320, 100))));
    ASSERT_TRUE(x.Xdo(KeyScript(150).Keys(QStringLiteral("Right Right")).Arguments()));
    // Mark F 40 pixels lower: the 5 rows of 38 pixels become (189 + 40) / 5
    // = 45 pixels, 11.9 mm.
    const QPoint markF(kPaper.x() - 54 + 32, kHeader.y() + 151 + 38 + 189 + 6);
    ASSERT_TRUE(x.Xdo(Drag(w, markF, markF + QPoint(0, 40))));

    ASSERT_NO_FATAL_FAILURE(SaveAsAndQuit(x, run, saved));

    TLayoutForm form;
    QString error;
    ASSERT_TRUE(FileLoadPro(form, saved, {}, &error)) << error.toStdString();
    struct Place {
        int left, top, width, height;
        bool operator==(const Place&) const = default;
    };
    auto place = [](const TNMPrintableSize& s) { return Place{s.Left(), s.Top(), s.Width(), s.Height()}; };
    std::optional<Place> label, item, shape;
    for (auto* l : form.findChildren<TNMLabelEx*>()) {
        if (l->Caption() == QStringLiteral("ﾍﾟｰｼﾞ1ﾗﾍﾞﾙ1")) label = place(l->Size);
        else if (l->objectName().endsWith(QStringLiteral("027"))) item = place(l->Size);
    }
    QStringList shapes;
    for (auto* s : form.findChildren<TNMShapeEx*>()) {
        shapes << s->objectName();
        if (s->objectName().startsWith(QStringLiteral("SPr1"))) shape = place(s->Size);
    }
    // Label: 60, 23 px from 100 x 25 (26.5 x 6.6 mm).
    EXPECT_EQ(label, (Place{159, 61, 265, 66}));
    // Shape: moved to 240, 23 px, sized to 80 x 77, then 242 px.
    EXPECT_EQ(shape, (Place{640, 61, 212, 204})) << shapes.join(' ').toStdString();
    // The print item where it was clicked.
    ASSERT_TRUE(item.has_value()) << "print item 27 was not created";
    EXPECT_EQ(item->left, 794);
    EXPECT_EQ(item->top, 26);
    EXPECT_EQ(form.Page.GyoHeight, 119);
}

// Copy and paste into the Page Footer, undone and redone by Ctrl+Z; a
// label deleted by its key and brought back; its size chosen in the tool
// bar's box and bold pressed; closing asks, Yes and Save As: the file holds
// the pasted objects in the footer and the label with its size and bold.
TEST_F(DesignerEditing, CopiedPastedDeletedAndUndoneObjectsAreSaved) {
    const QString saved = run.File(QStringLiteral("layouts/pasted.rp8"));
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    auto header = [](int px, int py) { return kHeader + QPoint(px, py); };
    const auto keys = [&](const char* k) { return x.Xdo(KeyScript(150).Keys(QString::fromLatin1(k)).Arguments()); };

    // Three shapes, caught by a rubber band and copied.
    for (int left : {20, 100, 180})
        ASSERT_TRUE(Tool(kShapeTool) && x.Xdo(Drag(w, header(left, 20), header(left + 40, 50))));
    ASSERT_TRUE(x.Xdo(Click(w, header(600, 130)) + Drag(w, header(5, 5), header(260, 80))));
    ASSERT_TRUE(keys("ctrl+c"));
    // A press in the Page Footer (below the 189-pixel Detail band), then
    // paste, undo (gone) and undo again (back).
    ASSERT_TRUE(x.Xdo(Click(w, header(400, 151 + 38 + 189 + 6))));
    ASSERT_TRUE(keys("ctrl+v"));
    ASSERT_TRUE(keys("ctrl+z"));
    ASSERT_TRUE(keys("ctrl+z"));

    // A label drawn, deleted by its key and brought back.
    ASSERT_TRUE(Tool(kLabelTool) && x.Xdo(Drag(w, header(300, 20), header(400, 45))));
    ASSERT_TRUE(x.Xdo(Click(w, header(600, 130)) + Click(w, header(310, 25))));
    ASSERT_TRUE(keys("Delete"));
    ASSERT_TRUE(keys("ctrl+z"));
    // Size 14 chosen in the size box by its text, then bold.
    ASSERT_TRUE(run.Click(x, w, QStringLiteral("Combo2")));
    ASSERT_TRUE(x.Xdo(KeyScript(100).Text(QStringLiteral("14")).Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(Tool(QStringLiteral("SpBold")));

    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("alt+f x")).Arguments()));
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^レポートエディタ 8$")).isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, kSaveAsDialog, saved)) << run.Log().toStdString();
    EXPECT_EQ(run.WaitForExit(60000), 0) << run.Log().toStdString();

    TLayoutForm form;
    QString error;
    ASSERT_TRUE(FileLoadPro(form, saved, {}, &error)) << error.toStdString();
    // The layout classes carry no meta-object of their own: each child is
    // told by its C++ type.
    int inHeader = 0, inFooter = 0;
    TNMLabelEx* label = nullptr;
    for (QWidget* child : form.findChildren<QWidget*>()) {
        if (dynamic_cast<TNMShapeEx*>(child)) {
            if (child->parentWidget() == form.NMBand1) ++inHeader;
            if (child->parentWidget() == form.NMBand2) ++inFooter;
        }
        if (auto* l = dynamic_cast<TNMLabelEx*>(child); l && l->Caption().startsWith(QStringLiteral("ﾍﾟｰｼﾞ1ﾗﾍﾞﾙ")))
            label = l;
    }
    EXPECT_EQ(inHeader, 3);
    EXPECT_EQ(inFooter, 3);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Font().Size, 14);
    EXPECT_TRUE(label->Font().Style & fsBold);
    // The size box changes the size alone, also where the layout's face is
    // not installed and the font name box shows none.
    EXPECT_EQ(label->Font().Name, QStringLiteral("ＭＳ Ｐゴシック"));
}

// The object dialogs opened by a double click: a label's caption and auto
// size, undone and redone by Ctrl+Z; a line grid's inner vertical rules
// taken away and its columns set; the saved layout holds both.
TEST_F(DesignerEditing, ObjectDialogsChangeWhatIsSaved) {
    const QString saved = run.File(QStringLiteral("layouts/dialogs.rp8"));
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    auto header = [](int px, int py) { return kHeader + QPoint(px, py); };
    const auto doubleClick = [&](QPoint at) { return x.Xdo(DoubleClick(w, at, QStringLiteral("0"))); };
    const auto keys = [&](const QString& k) { return x.Xdo(KeyScript(120).Keys(k).Arguments()); };
    const QString objectInfo = QStringLiteral("^オブジェクト情報$");

    // A label drawn and double-clicked: from the number list, the fifth
    // Tab reaches the text; Tab and space check オートサイズ, Return is OK.
    ASSERT_TRUE(Tool(kLabelTool) && x.Xdo(Drag(w, header(20, 20), header(120, 45))));
    ASSERT_TRUE(doubleClick(header(40, 30)));
    QString dialog = run.FocusedWindow(x, objectInfo);
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(120).Keys(QStringLiteral("Tab Tab Tab Tab Tab ctrl+a"))
                          .Text(QStringLiteral("A much longer caption"))
                          .Keys(QStringLiteral("Tab space Return"))
                          .Arguments()));
    ASSERT_TRUE(run.Activate(x, w));
    ASSERT_TRUE(keys(QStringLiteral("ctrl+z")));
    ASSERT_TRUE(keys(QStringLiteral("ctrl+z")));

    // A line grid in the Page Header, double-clicked: "なし" chosen in the
    // width list (the eleventh Tab), back to "縦" and pressed, then the
    // column count (five Tabs on) typed; Return is OK.
    ASSERT_TRUE(Tool(kLineGridTool) && x.Xdo(Drag(w, header(20, 80), header(320, 130))));
    ASSERT_TRUE(doubleClick(header(30, 105)));
    dialog = run.FocusedWindow(x, objectInfo);
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(120).Keys(QStringLiteral("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Home"))
                          .Keys(QStringLiteral("shift+Tab shift+Tab space"))
                          .Keys(QStringLiteral("Tab Tab Tab Tab Tab ctrl+a"))
                          .Text(QStringLiteral("8"))
                          .Keys(QStringLiteral("Return"))
                          .Arguments()));
    ASSERT_TRUE(run.Activate(x, w));

    ASSERT_NO_FATAL_FAILURE(SaveAsAndQuit(x, run, saved));

    TLayoutForm form;
    QString error;
    ASSERT_TRUE(FileLoadPro(form, saved, {}, &error)) << error.toStdString();
    TNMLabelEx* label = nullptr;
    TNMLineGridEx* grid = nullptr;
    for (QWidget* child : form.findChildren<QWidget*>()) {
        if (auto* l = dynamic_cast<TNMLabelEx*>(child); l && l->Caption().contains(QStringLiteral("caption"))) label = l;
        if (auto* g = dynamic_cast<TNMLineGridEx*>(child)) grid = g;
    }
    ASSERT_NE(label, nullptr) << "the label lost its new caption";
    EXPECT_EQ(label->Caption(), QStringLiteral("A much longer caption"));
    // Printing takes a label at its stored size; its record keeps the
    // auto size for the designer.
    LayoutFile file;
    ASSERT_TRUE(ReadLayoutFile(saved, &file, &error)) << error.toStdString();
    int autoSized = 0;
    for (const LayoutRecord& r : file.records)
        if (r.Kind() == layout::kLabel && r.Text(layout::label::Caption) == label->Caption())
            autoSized += int(r.Int(layout::label::AutoSize));
    EXPECT_EQ(autoSized, 1);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ColCount(), 8);
    EXPECT_EQ(grid->VerPen().style(), Qt::NoPen);
    EXPECT_NE(grid->HorPen().style(), Qt::NoPen);
}

// A detail grid drawn in the Detail band and double-clicked; items 26, 27,
// 29 and 30 double-clicked in its item list, "明細ﾍｯﾀﾞ" checked, OK: the
// header grid stands above it, and the saved layout holds both grids,
// linked, with the print items of their columns.
TEST_F(DesignerEditing, DetailGridDialogMakesTheHeaderGrid) {
    const QString saved = run.File(QStringLiteral("layouts/grid.rp8"));
    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    const QPoint detail = kHeader + QPoint(0, 151 + 38);
    ASSERT_TRUE(Tool(kDetailGridTool) && x.Xdo(Drag(w, detail + QPoint(20, 10), detail + QPoint(300, 30))));
    ASSERT_TRUE(x.Xdo(DoubleClick(w, detail + QPoint(30, 20), QStringLiteral("0"))));
    const QString dialog = run.FocusedWindow(x, QStringLiteral("^オブジェクト情報$"));
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    // The item list's rows are 30 pixels high from y 474.
    NoObjects none;
    const auto rows = printitems::FillPrintItemList(1, 2, none);
    for (int code : {26, 27, 29, 30}) {
        int row = 0;
        while (row < int(rows.size()) && rows[row].code != code) ++row;
        ASSERT_LT(row, 11) << code;
        ASSERT_TRUE(x.Xdo(DoubleClick(dialog, {150, 474 + 30 * row}, QStringLiteral("0.4"))));
    }
    ASSERT_TRUE(run.Click(x, dialog, QStringLiteral("CkHeader")));
    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(run.Activate(x, w));

    ASSERT_NO_FATAL_FAILURE(SaveAsAndQuit(x, run, saved));

    // Both grids, the detail grid in the Detail band and its header above.
    TLayoutForm form;
    QString error;
    ASSERT_TRUE(FileLoadPro(form, saved, {}, &error)) << error.toStdString();
    int inDetail = 0, inColumnHeader = 0;
    // The layout classes carry no meta-object of their own.
    for (QWidget* child : form.findChildren<QWidget*>()) {
        if (!dynamic_cast<TNMMeisaiGridEx*>(child)) continue;
        if (child->parentWidget() == &form) ++inDetail;
        else ++inColumnHeader;
    }
    EXPECT_EQ(inDetail, 1);
    EXPECT_EQ(inColumnHeader, 1);
    // The link: one number in both grids' records; the columns' print
    // items among the derived entries.
    LayoutFile file;
    ASSERT_TRUE(ReadLayoutFile(saved, &file, &error)) << error.toStdString();
    std::vector<int> links;
    for (const LayoutRecord& r : file.records)
        if (r.Kind() == layout::kMeisaiGrid && r.Int(layout::meisai::SubKindField) == layout::meisai::kHead)
            links.push_back(int(r.Int(layout::meisai::LinkNo)));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_NE(links[0], 0);
    EXPECT_EQ(links[0], links[1]);
    QStringList names;
    for (QWidget* child : form.findChildren<QWidget*>())
        if (dynamic_cast<TNMLabelEx*>(child)) names << child->objectName();
    for (const char* item : {"026", "027", "029", "030", "135", "136", "138", "139"})
        EXPECT_TRUE(names.filter(QRegularExpression(QStringLiteral("%1$").arg(QLatin1String(item)))).size() >= 1)
            << item << ": " << names.join(' ').toStdString();
}


// A take-off layout opened with Ctrl+O is refused with the warning and
// leaves an empty take-off layout with its take-off tool; a take-off grid
// drawn in the Detail band and double-clicked gets a typed total width and
// "明細ﾍｯﾀﾞ", OK; the layout saved as ".rp8" holds the grid with its pair
// widths and, linked to it, a header of one heading per pair.
TEST_F(DesignerEditing, TakeOffGridDialogSetsThePairsAndMakesTheHeader) {
    const QString takeOff = run.File(QStringLiteral("layouts/hiroi.rp8"));
    const QString saved = run.File(QStringLiteral("layouts/takeoff.rp8"));
    LayoutFile file = DefaultLayouts().front().file;
    for (LayoutRecord& r : file.records)
        if (r.Kind() == layout::kHeader) r.SetInt(layout::header::ReportKind, '7');
    QString error;
    ASSERT_TRUE(WriteLayoutFile(takeOff, file, &error)) << error.toStdString();

    ASSERT_NO_FATAL_FAILURE(StartUntitled());
    ASSERT_TRUE(x.Xdo(KeyScript(60).Keys(QStringLiteral("ctrl+o")).Arguments()));
    ASSERT_TRUE(run.TypeFileName(x, kOpenDialog, takeOff)) << run.Log().toStdString();
    ASSERT_FALSE(run.FocusedWindow(x, QStringLiteral("^レポートエディタ 8$")).isEmpty()) << run.Log().toStdString();
    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(run.Activate(x, w));

    const QPoint detail = kHeader + QPoint(0, 151 + 38);
    ASSERT_TRUE(Tool(kTakeOffTool) && x.Xdo(Drag(w, detail + QPoint(20, 10), detail + QPoint(300, 30))));
    ASSERT_TRUE(x.Xdo(DoubleClick(w, detail + QPoint(60, 20), QStringLiteral("0"))));
    const QString dialog = run.FocusedWindow(x, QStringLiteral("^オブジェクト情報$"));
    ASSERT_FALSE(dialog.isEmpty()) << run.Log().toStdString();
    // From the number list past the fixed top to the total width.
    ASSERT_TRUE(x.Xdo(KeyScript(120).Keys(QStringLiteral("Tab Tab ctrl+a")).Text(QStringLiteral("100"))
                          .Keys(QStringLiteral("Tab")).Arguments()));
    ASSERT_TRUE(run.Click(x, dialog, QStringLiteral("CkHeader")));
    ASSERT_TRUE(x.Xdo(KeyScript(100).Keys(QStringLiteral("Return")).Arguments()));
    ASSERT_TRUE(run.Activate(x, w));

    ASSERT_NO_FATAL_FAILURE(SaveAsAndQuit(x, run, saved));

    TLayoutForm form;
    ASSERT_TRUE(FileLoadPro(form, saved, {}, &error)) << error.toStdString();
    EXPECT_EQ(form.Page.RepKind, 7);
    std::vector<TNMHiroiGrid*> grids;
    std::vector<TNMMeisaiGridEx*> headers;
    for (QWidget* child : form.findChildren<QWidget*>()) {
        if (auto* g = dynamic_cast<TNMHiroiGrid*>(child)) grids.push_back(g);
        if (auto* h = dynamic_cast<TNMMeisaiGridEx*>(child)) headers.push_back(h);
    }
    ASSERT_EQ(grids.size(), 1u);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(grids[0]->ColCount(), 4);
    EXPECT_EQ(grids[0]->Size.Width(), 1000) << "two pairs of 25 mm and 25 mm";
    EXPECT_EQ(headers[0]->ColCount(), 2);
    EXPECT_EQ(headers[0]->Size.Width(), 1000);
    // The link: one number in both grids' records; the heading item of
    // each pair among the header's columns.
    LayoutFile back;
    ASSERT_TRUE(ReadLayoutFile(saved, &back, &error)) << error.toStdString();
    std::vector<int> links, headings;
    for (const LayoutRecord& r : back.records) {
        if (r.Kind() == layout::kHiroiGrid) {
            links.push_back(int(r.Int(layout::hiroi::LinkNo)));
            EXPECT_EQ(r.Int(layout::hiroi::ColWidth, 0), r.Int(layout::hiroi::ColWidth, 1));
        }
        if (r.Kind() == layout::kMeisaiGrid && r.Int(layout::meisai::SubKindField) == layout::meisai::kHead)
            links.push_back(int(r.Int(layout::meisai::LinkNo)));
    }
    ASSERT_EQ(links.size(), 2u);
    EXPECT_NE(links[0], 0);
    EXPECT_EQ(links[0], links[1]);
    QStringList names;
    for (QWidget* child : form.findChildren<QWidget*>())
        if (dynamic_cast<TNMLabelEx*>(child)) names << child->objectName();
    // Print item labels are named by band, layout, item and a running number.
    EXPECT_EQ(names.filter(QRegularExpression(QStringLiteral("^KPr\\d\\d273\\d+$"))).size(), 2)
        << names.join(' ').toStdString();
}

}  // namespace
}  // namespace nm::test

#endif
