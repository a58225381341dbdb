// Labels: number display, automatic size, screen painting.
#include "layoutobjects/label_ex.h"
#include "layoutobjects/print_drawing.h"
#include "layoutobjects/shape_ex.h"
#include "support/primitive_log.h"

#include <gtest/gtest.h>

using namespace nm;

TEST(LabelEx, FormatsNumericCaptionsForDisplay) {
    struct Case { QString caption; bool kanma, yen; QString shown; };
    // kanma adds thousands separators and yen puts a backslash in front of the minus sign.
    // Fractions are rounded to four places, as in 1234.56789 → 1,234.5679, and trailing zeros are
    // dropped, as in 1234.5000 → 1,234.5. An empty caption stays empty even with yen.
    const Case cases[] = {
        {"1234567", true, false, "1,234,567"},
        {"123", true, false, "123"},
        {"12a4", true, true, "12a4"},
        {"", false, true, ""},
        {"-1234.5", true, true, "\\-1,234.5"},
        {"1234.56789", true, false, "1,234.5679"},
        {"1234.5000", true, false, "1,234.5"},
        {"500", false, true, "\\500"},
        {"1234", false, false, "1234"},
        // Characters of a number that make no number are shown as they stand.
        {"----", true, false, "----"},
        {"1.2.3", true, false, "1.2.3"},
    };
    for (const Case& c : cases) {
        TNMLabelEx label;
        label.SetShowKanma(c.kanma);
        label.SetShowYen(c.yen);
        EXPECT_EQ(label.FormatNumberText(c.caption), c.shown) << c.caption.toStdString();
    }
}

TEST(LabelEx, PrintedNumbersInsertSeparatorsIntoTheText) {
    struct Case { QString text; bool kanma, yen; QString printed; };
    // Unlike FormatNumberText, the fraction is printed as written. Yen applies even when kanma is
    // off.
    const Case cases[] = {
        {"1234567", true, false, "1,234,567"},
        {"1234.5", true, false, "1,234.5"},
        {"-1234", true, false, "-1,234"},
        {"123.45", true, false, "123.45"},
        {"-123", true, false, "-123"},
        {"12345.678", true, true, "\\12,345.678"},
        {"A1234", true, true, "A1234"},
        {"", true, true, ""},
        {"1234", false, true, "\\1234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPrintedNumber(c.text, c.kanma, c.yen), c.printed) << c.text.toStdString();
}

TEST(LabelEx, AutomaticSizeFollowsTheText) {
    QWidget form;
    TNMLabelEx left(&form), right(&form), centre(&form);
    for (TNMLabelEx* l : {&left, &right, &centre}) {
        l->setGeometry(100, 10, 200, 40);
        l->SetCaption(QStringLiteral("御見積書"));
    }
    right.SetAlignment(taRightJustify);
    centre.SetAlignment(taCenter);
    for (TNMLabelEx* l : {&left, &right, &centre}) l->SetMAuto(true);
    DrawingDevice& screen = ScreenMeasureDevice();
    SelectLayoutFont(screen, left.Font());
    const int w = screen.TextWidth(QStringLiteral("御見積書"));
    // The label shrinks to the caption's width, and its height becomes the height of an empty
    // line.
    EXPECT_EQ(left.geometry(), QRect(100, 10, w, screen.TextHeight("")));
    // 299 is 100 + 200 − 1.
    EXPECT_EQ(right.geometry().right(), 299);  // the right edge stays
    EXPECT_EQ(right.width(), w);
    EXPECT_EQ(centre.geometry(), QRect(100, 10, 200, 40));  // never resized
    // A longer caption grows the label at once.
    left.SetCaption(QStringLiteral("御見積書御見積書"));
    EXPECT_GT(left.width(), w);
}

TEST(ShapeEx, ThinPensDrawInsideThickPensOnTheBound) {
    TNMShapeEx shape;
    shape.resize(50, 40);
    test::PrimitiveLog thin(96);
    shape.PaintOn(thin);
    // A 1-pixel pen draws the bottom and right edges at 39 and 49, inside the 50 × 40 bound.
    EXPECT_TRUE(thin.lines.contains("line 0,39-50,39 pen 1/1/#000000"));
    EXPECT_TRUE(thin.lines.contains("line 49,0-49,40 pen 1/1/#000000"));
    shape.SetPen(QPen(Qt::black, 3));
    test::PrimitiveLog thick(96);
    shape.PaintOn(thick);
    // The 3-pixel pen is logged at width 6 and draws on the bound itself, at 40 and 50.
    EXPECT_TRUE(thick.lines.contains("line 0,40-50,40 pen 6/1/#000000"));
    EXPECT_TRUE(thick.lines.contains("line 50,0-50,40 pen 6/1/#000000"));
    shape.SetShape(nmsVerLine);
    test::PrimitiveLog vertical(96);
    shape.PaintOn(vertical);
    // A vertical line shape draws a single line at x 0, the full height.
    EXPECT_EQ(vertical.lines.filter("line").size(), 1);
    EXPECT_TRUE(vertical.lines.contains("line 0,0-0,40 pen 6/1/#000000"));
}
