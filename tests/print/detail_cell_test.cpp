// Detail cells: texts shrunk to their frames as measured on the printer,
// the lines whose texts still overflow recorded with font and frame, the
// name split into its parts, the spacing of a shrunk text, the indent of
// the tree print and the colouring of a detail line.
#include "detail_cell_fixture.h"

#include "layoutobjects/print_drawing.h"
#include "print/detail_cell.h"
#include "print/overflow_rows.h"
#include "support/device_pictures.h"
#include "support/ink.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nm;
using namespace nm::test;

namespace {

const QString kLong = QStringLiteral("鋼管継手付き配管工事用の特殊部材と取付金具一式");

class DetailCell : public DetailCellFixture {};

TEST_F(DetailCell, NamesShrinkToTheirFrameAndOverflowingLinesAreRecorded) {
    struct Case {
        const char* what;
        bool fit;
        int frameAtSize;   // frame in which the name just fits at this size; 0: a 2 mm frame
        int drawnSize;
        bool recorded;
    };
    const Case cases[] = {
        {"fits as it is", true, 11, 11, false},
        {"fits once shrunk", true, 7, 7, false},
        {"overflows at 3 points", true, 0, 3, true},
        {"overflows without fitting", false, 7, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbm->TblPMei.EmptyTable();
        canvas.lines.clear();
        delete form.Find<TNMLabelEx>("KPr21026");
        form.ScaleFlg = c.fit;
        const int width = c.frameAtSize ? frameFor(kLong, c.frameAtSize) : 20;
        addLabel("KPr21026", kLong, width);
        drawRow();
        EXPECT_EQ(drawn(kLong).height, heightAt(c.drawnSize));
        const QVariantMap row = recorded();
        EXPECT_EQ(!row.isEmpty(), c.recorded);
        if (!c.recorded) continue;
        EXPECT_EQ(row["fFName1"].toString(), QStringLiteral("ＭＳ 明朝"));
        EXPECT_EQ(row["fFSize1"].toInt(), c.drawnSize);
        EXPECT_EQ(row["fOverP1"].toInt(), width);
        EXPECT_EQ(row["fFStyle1"].toInt(), 0);
        EXPECT_EQ(row["fMei"].toString(), QStringLiteral("配管"));
        EXPECT_EQ(row["fKin"].toString(), QStringLiteral("200"));
        EXPECT_EQ(row["fHinCD"].toString(), QStringLiteral("A01"));
        for (const char* other : {"fOverP2", "fOverP4", "fOverP6"}) EXPECT_EQ(row[other].toInt(), 0);
    }
}

// Without the run's fitting a value that would pass its frame still
// shrinks to it, with separators and yen mark counted; a name keeps its
// size (and is recorded as overflowing), and a value that fits keeps its.
TEST_F(DetailCell, ValuesShrinkToTheirFrameWithoutFitting) {
    form.ScaleFlg = false;
    const QString amount = QStringLiteral("46,226,343");
    TNMLabelEx* big = addLabel("KPr21030", "46226343", frameFor(amount, 7));
    big->SetShowKanma(true);
    TNMLabelEx* small = addLabel("KPr21029", "980", frameFor("980", 11));
    small->SetShowKanma(true);
    TNMLabelEx* yen = addLabel("KPr21014", "1234567", frameFor(QStringLiteral("\\1,234,567"), 8));
    yen->SetShowKanma(true);
    yen->SetShowYen(true);
    addLabel("KPr21026", kLong, frameFor(kLong, 7));
    drawRow();
    EXPECT_EQ(drawn(amount).height, heightAt(7));
    EXPECT_EQ(drawn("980").height, heightAt(11));
    EXPECT_EQ(drawn(QStringLiteral("¥1,234,567")).height, heightAt(8));  // the mark drawn as the yen sign
    EXPECT_EQ(drawn(kLong).height, heightAt(11));
    EXPECT_FALSE(recorded().isEmpty());
}

// A text of the page head that would pass its frame shrinks to it without
// the run's fitting as far as 7 points; the run's fitting takes it further.
TEST_F(DetailCell, HeadTextsShrinkToAReadableSizeWithoutFitting) {
    const struct {
        bool fit;
        int frameAtSize;
        int drawnSize;
    } cases[] = {{false, 11, 11}, {false, 8, 8}, {false, 5, 7}, {true, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fit << " " << c.frameAtSize);
        canvas.lines.clear();
        delete form.Find<TNMLabelEx>("KPr11004");
        form.ScaleFlg = c.fit;
        TNMLabelEx* customer = addLabel("KPr11004", kLong, frameFor(kLong, c.frameAtSize));
        customer->setParent(form.NMBand1);
        form.DrawMyBand2(form.NMBand1, 1, 0, 1);
        EXPECT_EQ(drawn(kLong).height, heightAt(c.drawnSize));
    }
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(DetailCell, RemarkAndPartNumberOverflowFillOneRowAndBoldIsRecorded) {
    line["fBikou"] = kLong;
    form.RemSW = 1;
    form.RemBold = true;
    line["fGyoKu"] = 6;  // a remark line: bold by the options
    addLabel("KPr21031", kLong, 40);
    addLabel("KPr21025", kLong, 60);
    addLabel("KPr21026", QStringLiteral("配管"), 400);
    drawRow();
    const QVariantMap row = recorded();
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row["fOverP4"].toInt(), 40);
    EXPECT_EQ(row["fOverP6"].toInt(), 60);
    EXPECT_EQ(row["fFSize4"].toInt(), 11);
    EXPECT_EQ(row["fFStyle4"].toInt(), fsBold);
    EXPECT_EQ(row["fFStyle6"].toInt(), fsBold);
    EXPECT_EQ(row["fOverP1"].toInt(), 0);
    EXPECT_TRUE(row["fFName1"].toString().isEmpty());
    EXPECT_EQ(row["fBikou"].toString(), kLong.left(15));  // the field's 30 bytes
}

TEST_F(DetailCell, FixedLabelsAreNeverShrunkNorRecorded) {
    form.ScaleFlg = true;
    addLabel("LPr21026", kLong, 20);
    drawRow();
    EXPECT_EQ(drawn(kLong).height, heightAt(11));
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(DetailCell, TheRecordedNameIsSplitByTheNameItemsOfTheLayout) {
    struct Case {
        bool has150, has323;
        const char *mei, *mei2, *mei3;
    };
    const Case cases[] = {
        {true, true, "配管", "継手", "ソケット"},
        {false, true, "配管_継手", "", "ソケット"},
        {true, false, "配管", "継手_ソケット", ""},
        {false, false, "配管_継手_ソケット", "", ""},
    };
    line["fMei"] = QStringLiteral("配管_継手_ソケット");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.has150 << c.has323);
        dbm->TblPMei.EmptyTable();
        for (QWidget* child : form.NMBand2->findChildren<QWidget*>())
            if (dynamic_cast<TNMLabelEx*>(child)) delete child;
        addLabel("KPr21026", kLong, 20);
        if (c.has150) addLabel("KPr21150", QStringLiteral("継手"), 400);
        if (c.has323) addLabel("KPr21323", QStringLiteral("ソケット"), 400);
        drawRow();
        const QVariantMap row = recorded();
        EXPECT_EQ(row["fMei"].toString(), QString::fromUtf8(c.mei));
        EXPECT_EQ(row["fMei2"].toString(), QString::fromUtf8(c.mei2));
        EXPECT_EQ(row["fMei3"].toString(), QString::fromUtf8(c.mei3));
        EXPECT_EQ(row["fMei2Flg"].toBool(), c.has150);
        EXPECT_EQ(row["fMei3Flg"].toBool(), c.has323);
    }
}

TEST(OverflowRows, NamesSplitOnlyAtSingleByteUnderscores) {
    const NameParts one = SplitNameParts(QStringLiteral("A_B"), true, true);
    EXPECT_EQ(one.mei, "A");
    EXPECT_EQ(one.mei2, "B");
    EXPECT_EQ(one.mei3, "");
    const NameParts wide = SplitNameParts(QStringLiteral("配管＿継手"), true, true);
    EXPECT_EQ(wide.mei, QStringLiteral("配管＿継手"));
    EXPECT_TRUE(wide.mei2.isEmpty());
}

// The preview and the printer draw the same outline faces, so a shrunk
// text is drawn without tightening in the preview as on paper, in every
// face and at every size.
TEST_F(DetailCell, AShrunkTextIsNotTightenedInThePreview) {
    struct Case {
        bool preview;
        const char* face;
        int shrunkTo;
    };
    const Case cases[] = {
        {true, "ＭＳ ゴシック", 8}, {false, "ＭＳ ゴシック", 8}, {true, "ＭＳ ゴシック", 9},
        {true, "ＭＳ 明朝", 6},     {true, "ＭＳ 明朝", 7},     {true, "ＭＳ Ｐゴシック", 8},
    };
    form.ScaleFlg = true;
    const QString text = QStringLiteral("配管継手ソケット");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preview << c.face << c.shrunkTo);
        canvas.lines.clear();
        delete form.Find<TNMLabelEx>("KPr21150");
        form.PrevFlg = c.preview;
        const QString face = QString::fromUtf8(c.face);
        addLabel("KPr21150", text, frameFor(text, c.shrunkTo, face), 11, face);
        drawRow();
        const DrawnText t = drawn(text);
        EXPECT_EQ(t.height, heightAt(c.shrunkTo));
        EXPECT_EQ(t.extra, 0);
        EXPECT_EQ(canvas.CharacterExtra(), 0);  // the label's own spacing
    }
}

// A construction name of its field's full 32 characters, shrunk by the
// page head's floor, looks as wide in the preview at 100 % as on paper,
// in both faces that a head uses. Both pages draw whole-pixel font
// heights, so the preview's 96 pixels per inch make the floor's size a
// little smaller or larger than on paper; beyond that the widths agree.
TEST_F(DetailCell, AShrunkHeadTextIsAsWideInThePreviewAsOnPaper) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    const QString name = QStringLiteral("中央ビル３階事務所及び会議室改修工事並びに空調設備更新工事一式他");
    ASSERT_EQ(name.size(), 32);
    const QSize areaMm(160, 12);
    for (const char* face : {"ＭＳ 明朝", "ＭＳ ゴシック"}) {
        SCOPED_TRACE(face);
        delete form.Find<TNMLabelEx>("KPr11015");
        // A frame of 90 mm: the 12-point name shrinks to the head's floor.
        auto* label = new TNMLabelEx(form.NMBand1);
        label->setObjectName(QStringLiteral("KPr11015"));
        label->Size.SetLeft(50);
        label->Size.SetTop(20);
        label->Size.SetWidth(900);
        label->Size.SetHeight(60);
        LayoutFont font;
        font.Name = QString::fromUtf8(face);
        font.Size = 12;
        label->SetFont(font);
        label->SetCaption(name);
        const auto headOn = [this](bool preview) {
            return [this, preview](DrawingDevice& device) {
                form.PrevFlg = preview;
                form.myCanvas = &device;
                form.PPIX = form.PPIY = device.LogPixelsX();
                form.DrawMyBand2(form.NMBand1, 1, 0, 1);
            };
        };
        const auto area = [&](int dpi) { return QSize(areaMm.width() * dpi * 10 / 254, areaMm.height() * dpi * 10 / 254); };
        const DevicePicture preview = InPreview(area(96), 1.0, headOn(true));
        const DevicePicture paper = OnPaper(area(600), 600, false, headOn(false));
        form.myCanvas = &canvas;
        form.PPIX = form.PPIY = canvas.LogPixelsX();
        ASSERT_FALSE(preview.image.isNull() || paper.image.isNull());
        const QRect onScreen = InkBounds(preview.image);
        const QRect onPaper = InkBounds(paper.image);
        ASSERT_FALSE(onScreen.isEmpty() || onPaper.isEmpty());
        const double screenMm = onScreen.width() * 25.4 / 96;
        const double paperMm = onPaper.width() * 25.4 / 600;
        EXPECT_LT(paperMm, 90.5) << "shrunk into its frame";
        const auto wholePixels = [](int dpi) {
            const double exact = kSmallestHeadPoints * dpi / 72.0;
            return std::round(exact) / exact;
        };
        const double heights = wholePixels(96) / wholePixels(600);
        EXPECT_NEAR(screenMm / paperMm, heights, 0.02 * heights)
            << screenMm << " mm in the preview, " << paperMm << " mm on paper";
    }
}

TEST_F(DetailCell, TheTreePrintIndentsOnlyTheItemName) {
    addLabel("KPr21026", QStringLiteral("配管"), 600);
    addLabel("KPr21027", QStringLiteral("2"), 600);
    struct Case {
        double indent, hinLeft;
        int shift;  // pixels at 96 per inch
    };
    const Case cases[] = {{5, 10, MmToDeviceX(96, 100)}, {0, 10, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        canvas.lines.clear();
        form.myIndent = c.indent;
        form.myHinLeft = c.hinLeft;
        drawRow();
        EXPECT_EQ(drawn(QStringLiteral("配管")).x, c.shift) << c.indent << " " << c.hinLeft;
        EXPECT_EQ(drawn(QStringLiteral("2")).x, 0);
    }
}

TEST_F(DetailCell, TheLineColouringFollowsTheOptions) {
    // The fixed text comes first: the bold of a top-level call, once set by
    // a print item, stays for the texts that follow it.
    addLabel("LPr21001", QStringLiteral("固"), 600);
    addLabel("KPr21026", QStringLiteral("名"), 600);
    addLabel("KPr21027", QStringLiteral("数"), 600);
    addLabel("KPr21029", QStringLiteral("単"), 600);
    form.RemColor = QColor("#0000ff");
    form.FuColor = QColor("#ff0000");
    struct Case {
        const char* what;
        int gyoKu;
        const char* mSu;
        int remSW, fuSW;
        bool souBold;
        const char* kouNo;
        // colour and bold of 名, 数, 単, 固
        const char* colours[4];
        bool bold[4];
    };
    const char* k = "#000000";
    const char* b = "#0000ff";
    const char* r = "#ff0000";
    const Case cases[] = {
        {"remark, whole line", 6, "2", 1, 0, false, "1", {b, b, b, b}, {true, true, true, true}},
        {"remark, names only", 6, "2", 2, 0, false, "1", {b, k, k, k}, {true, false, false, false}},
        {"negative, whole line", 0, "-2", 0, 1, false, "1", {r, r, r, r}, {false, false, false, false}},
        {"negative, numbers only", 0, "-2", 0, 2, false, "1", {k, r, k, k}, {false, false, false, false}},
        {"plain", 0, "2", 1, 1, false, "1", {k, k, k, k}, {false, false, false, false}},
        {"top-level call", 0, "2", 0, 0, true, "0", {k, k, k, k}, {true, true, true, false}},
    };
    form.RemBold = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.lines.clear();
        line["fGyoKu"] = c.gyoKu;
        line["fMSu"] = c.mSu;
        line["fKouNo"] = QString(c.kouNo).toInt();
        line["fHinCD"] = c.souBold ? "005" : "A01";
        form.RemSW = c.remSW;
        form.FuSW = c.fuSW;
        form.SouBold = c.souBold;
        drawRow();
        const char* texts[] = {"名", "数", "単", "固"};
        for (int i = 0; i < 4; ++i) {
            const DrawnText t = drawn(QString::fromUtf8(texts[i]));
            EXPECT_EQ(t.color, c.colours[i]) << texts[i];
            EXPECT_EQ(t.bold, c.bold[i]) << texts[i];
        }
    }
}

}  // namespace
