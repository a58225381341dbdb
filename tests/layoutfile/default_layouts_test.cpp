// The layouts of a fresh data folder: each reads back through the print
// engine's reader as an A4 layout of its kind whose bands fit the page, and
// writing them keeps a layout the user already has.
#include "layoutfile/default_layouts.h"
#include "layoutfile/layout_reader.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/shape_ex.h"
#include "support/scratch.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace nm;

TEST(DefaultLayouts, EachReadsBackAsAnA4LayoutOfItsKindThatFitsThePage) {
    test::ScratchDir dir;
    QStringList names;
    QString error;
    ASSERT_TRUE(WriteDefaultLayouts(dir.path(), &names, &error)) << error.toStdString();
    const std::vector<DefaultLayout> layouts = DefaultLayouts();
    ASSERT_EQ(names.size(), qsizetype(layouts.size()));
    const struct {
        const char* name;
        int kind;
    } expected[] = {{"見積書", 1}, {"見積書_工事項目ツリー", 1}, {"請求書", 1},
                    {"原価明細表", 3}, {"材料集計表", 2}, {"発注書", 5}};
    ASSERT_EQ(std::size(expected), layouts.size());
    for (size_t i = 0; i < layouts.size(); ++i) {
        const QString name = QString::fromUtf8(expected[i].name);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(names[qsizetype(i)], name);
        TLayoutForm form;
        ASSERT_TRUE(FileLoadPro(form, dir.file(name + ".rp8"), {}, &error)) << error.toStdString();
        const TPageModel& p = form.Page;
        EXPECT_EQ(p.RepKind, expected[i].kind);
        EXPECT_EQ(p.Qr0_Page_PaperSize, 9);  // A4
        for (int l = 1; l <= 2; ++l) {
            EXPECT_GE(p.PgGyo[l], 15) << "layout " << l;
            EXPECT_LE(p.Qr0_Page_TopMargin + p.PgHHeight[l] + p.PgCHeight[l] + p.PgGyo[l] * p.PgDHeight[l] +
                          p.PgFHeight[l] + p.Qr0_Page_BottomMargin,
                      2970)
                << "layout " << l;
            // Every page layout shows the item names in its rows.
            EXPECT_NE(form.Find(QStringLiteral("KPr2%1").arg(l * 1000 + 26)), nullptr) << "layout " << l;
        }
        const int usable = 2100 - p.Qr0_Page_LeftMargin - p.Qr0_Page_RightMargin;
        // The layout objects declare no meta-object of their own, so they
        // are told apart by their C++ type, not by findChildren's cast.
        for (const QWidget* child : form.findChildren<QWidget*>()) {
            if (const auto* label = dynamic_cast<const TNMLabelEx*>(child)) {
                EXPECT_LE(label->Size.Left() + label->Size.Width(), usable) << label->objectName().toStdString();
            }
            if (const auto* shape = dynamic_cast<const TNMShapeEx*>(child)) {
                EXPECT_LE(shape->Size.Left() + shape->Size.Width(), usable) << shape->objectName().toStdString();
            }
        }
    }
}

TEST(DefaultLayouts, WritingKeepsALayoutThatIsAlreadyThere) {
    test::ScratchDir dir;
    dir.write(QStringLiteral("見積書.rp8"), "mine");
    QStringList names;
    QString error;
    ASSERT_TRUE(WriteDefaultLayouts(dir.path(), &names, &error));
    QFile mine(dir.file(QStringLiteral("見積書.rp8")));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("請求書.rp8"))));
    EXPECT_EQ(names.first(), QStringLiteral("見積書"));
}
