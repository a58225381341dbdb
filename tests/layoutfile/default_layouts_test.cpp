// The layouts of a fresh data folder: each reads back through the print
// engine's reader as an A4 layout of its kind whose bands fit the page, its
// records in the format's order and packing, with the items, texts and
// number options a contractor's documents need; writing them keeps a layout
// the user already has.
#include "layoutfile/default_layouts.h"
#include "layoutfile/layout_reader.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/print_drawing.h"
#include "layoutobjects/shape_ex.h"
#include "layoutfile/layout_fields.h"
#include "support/primitive_log.h"
#include "support/scratch.h"

#include <QFile>
#include <QRegularExpression>

#include <map>
#include <set>

#include <gtest/gtest.h>

using namespace nm;

namespace {

// The slot layouts, then the list layouts.
std::vector<DefaultLayout> AllLayouts() {
    std::vector<DefaultLayout> all = DefaultLayouts();
    for (DefaultLayout& l : DefaultListLayouts()) all.push_back(std::move(l));
    return all;
}

}  // namespace

TEST(DefaultLayouts, EachReadsBackAsAnA4LayoutOfItsKindThatFitsThePage) {
    test::ScratchDir dir;
    QStringList names;
    QString error;
    ASSERT_TRUE(WriteDefaultLayouts(dir.path(), &names, &error)) << error.toStdString();
    const std::vector<DefaultLayout> layouts = AllLayouts();
    // The row item every page layout shows.
    const struct {
        const char* name;
        int kind;
        bool landscape;
        int rowItem;
    } expected[] = {{"見積書", 1, false, 26},      {"見積書_工事項目ツリー", 1, false, 26},
                    {"請求書", 1, false, 26},      {"原価明細表", 3, true, 26},
                    {"材料集計表", 2, false, 26},  {"発注書", 5, false, 26},
                    {"件名一覧表", 6, true, 161},  {"品名マスターリスト", 4, true, 26}};
    ASSERT_EQ(std::size(expected), layouts.size());
    // Only the estimate layouts take report slots.
    ASSERT_EQ(names.size(), qsizetype(DefaultLayouts().size()));
    for (size_t i = 0; i < layouts.size(); ++i) {
        const QString name = QString::fromUtf8(expected[i].name);
        SCOPED_TRACE(expected[i].name);
        if (i < size_t(names.size())) {
            EXPECT_EQ(names[qsizetype(i)], name);
        }
        EXPECT_EQ(layouts[i].name, name);
        EXPECT_EQ(layouts[i].kind, '0' + expected[i].kind);
        TLayoutForm form;
        ASSERT_TRUE(FileLoadPro(form, dir.file(name + ".rp8"), {}, &error)) << error.toStdString();
        const TPageModel& p = form.Page;
        EXPECT_EQ(p.RepKind, expected[i].kind);
        EXPECT_EQ(p.Qr0_Page_PaperSize, 9);  // A4
        EXPECT_EQ(p.Landscape, expected[i].landscape);
        const int pageHeight = p.Landscape ? 2100 : 2970;
        const int pageWidth = p.Landscape ? 2970 : 2100;
        for (int l = 1; l <= 2; ++l) {
            EXPECT_GE(p.PgGyo[l], 15) << "layout " << l;
            EXPECT_LE(p.Qr0_Page_TopMargin + p.PgHHeight[l] + p.PgCHeight[l] + p.PgGyo[l] * p.PgDHeight[l] +
                          p.PgFHeight[l] + p.Qr0_Page_BottomMargin,
                      pageHeight)
                << "layout " << l;
            EXPECT_NE(form.Find(QStringLiteral("KPr2%1").arg(l * 1000 + expected[i].rowItem)), nullptr)
                << "layout " << l;
        }
        const int usable = pageWidth - p.Qr0_Page_LeftMargin - p.Qr0_Page_RightMargin;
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
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("件名一覧表.rp8"))));
    EXPECT_EQ(names.first(), QStringLiteral("見積書"));
}

// A start writes the list layouts a layout folder lacks, and nothing else:
// a list layout the user changed stays, the estimate layouts are not added.
TEST(DefaultLayouts, TheListLayoutsGoIntoAFolderThatLacksThem) {
    test::ScratchDir dir;
    dir.write(QStringLiteral("品名マスターリスト.rp8"), "mine");
    QString error;
    ASSERT_TRUE(WriteDefaultListLayouts(dir.path(), &error)) << error.toStdString();
    QFile mine(dir.file(QStringLiteral("品名マスターリスト.rp8")));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
    QFile list(dir.file(QStringLiteral("件名一覧表.rp8")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), LayoutFileBytes(DefaultListLayouts().front().file));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("見積書.rp8"))));
}

namespace {

const DefaultLayout& Named(const char* name) {
    static const std::vector<DefaultLayout> layouts = AllLayouts();
    for (const DefaultLayout& l : layouts)
        if (l.name == QString::fromUtf8(name)) return l;
    ADD_FAILURE() << name;
    return layouts.front();
}

// The layout read back by the print engine, for an estimate of print kind
// `printKind`.
struct ReadBack {
    ReadBack(const DefaultLayout& layout, int printKind = 1) {
        dir.write(layout.name + ".rp8", LayoutFileBytes(layout.file));
        LayoutLoadContext context;
        context.estimatePrintKind = printKind;
        QString error;
        ok = FileLoadPro(form, dir.file(layout.name + ".rp8"), context, &error);
        EXPECT_TRUE(ok) << error.toStdString();
    }
    TNMLabelEx* item(int band, int layout, int item) {
        return form.Find<TNMLabelEx>(QStringLiteral("KPr%1").arg((band * 10 + layout) * 1000 + item));
    }
    QStringList captions(int band, int layout) {
        QStringList texts;
        const QString prefix = QStringLiteral("LPr%1%2").arg(band).arg(layout);
        for (QObject* o : form.findChildren<QObject*>())
            if (auto* l = dynamic_cast<TNMLabelEx*>(o); l && o->objectName().startsWith(prefix)) texts << l->Caption();
        return texts;
    }
    test::ScratchDir dir;
    TLayoutForm form;
    bool ok = false;
};

}  // namespace

// Header, the text records (kinds 2 and 3 only for estimate layouts), then
// shapes seven to a record, fixed labels, print items three to a record;
// only the last record of a kind has empty slots.
TEST(DefaultLayouts, RecordsFollowTheFormatsOrderAndPacking) {
    for (const DefaultLayout& layout : AllLayouts()) {
        SCOPED_TRACE(layout.name.toStdString());
        QString kinds;
        for (const LayoutRecord& r : layout.file.records) kinds += QString::number(r.Kind(), 16);
        const QString texts = layout.kind == '1' ? "123" : "1";
        EXPECT_TRUE(QRegularExpression("^0" + texts + "4+6+7+$").match(kinds).hasMatch()) << kinds.toStdString();
        const struct {
            uint8_t kind;
            int perRecord;
            RecordField band;
        } packed[] = {{layout::kShapes, layout::shapes::kSlots, layout::shapes::Band},
                      {layout::kItems, layout::items::kSlots, layout::items::Band}};
        for (const auto& p : packed) {
            std::vector<int> filled;
            for (const LayoutRecord& r : layout.file.records) {
                if (r.Kind() != p.kind) continue;
                int n = 0;
                while (n < p.perRecord && r.Int(p.band, n) != 0) ++n;
                for (int i = n; i < p.perRecord; ++i) EXPECT_EQ(r.Int(p.band, i), 0);
                filled.push_back(n);
            }
            ASSERT_FALSE(filled.empty());
            for (size_t i = 0; i + 1 < filled.size(); ++i) EXPECT_EQ(filled[i], p.perRecord) << "record " << i;
            EXPECT_GE(filled.back(), 1);
        }
        const LayoutRecord& estimateTexts = layout.file.records[1];
        EXPECT_EQ(estimateTexts.Text(layout::texts::RepeatMark), QStringLiteral("〃"));
        // Whole numbers print without zero decimals.
        EXPECT_EQ(layout.file.records[0].Int(layout::header::rSyo0), 1);
    }
}

// The estimate's amount caption and the line under it are the texts of its
// print kind, so an estimate printed as an invoice says so; the total has
// the yen mark and separators; the repeat mark stands for a repeated name.
TEST(DefaultLayouts, TheEstimateTakesThePrintKindsTexts) {
    const struct {
        int kind;
        const char* caption;
        const char* line;
    } cases[] = {{1, "御見積金額", "下記の通り御見積申し上げます。"},
                 {2, "御請求金額", "下記の通り御請求申し上げます。"},
                 {3, "合計金額", "下記の通り申し上げます。"}};
    for (const auto& c : cases) {
        ReadBack r(Named("見積書"), c.kind);
        ASSERT_TRUE(r.item(1, 1, 7) && r.item(1, 1, 8));
        EXPECT_EQ(r.item(1, 1, 7)->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(r.item(1, 1, 8)->Caption(), QString::fromUtf8(c.line));
        EXPECT_FALSE(r.captions(1, 1).contains(QStringLiteral("御見積金額")));
        EXPECT_EQ(r.form.Page.rRepStr, QStringLiteral("〃"));
    }
    ReadBack r(Named("見積書"));
    TNMLabelEx* total = r.item(1, 1, 14);
    ASSERT_TRUE(total);
    EXPECT_TRUE(total->ShowYen() && total->ShowKanma());
}

// The invoice: its own title, and this month's amount (item 298) with
// separators beside the previous balance and the payments.
TEST(DefaultLayouts, TheInvoiceShowsItsTitleAndThisMonthsAmount) {
    ReadBack r(Named("請求書"));
    EXPECT_FALSE(r.item(1, 1, 0));
    EXPECT_TRUE(r.captions(1, 1).contains(QStringLiteral("御請求書")));
    EXPECT_FALSE(r.item(1, 1, 307));
    for (int item : {296, 297, 298}) {
        TNMLabelEx* l = r.item(1, 1, item);
        ASSERT_TRUE(l) << item;
        EXPECT_TRUE(l->ShowKanma()) << item;
        EXPECT_EQ(l->Alignment(), taRightJustify) << item;
    }
    TNMLabelEx* thisMonth = r.item(1, 1, 298);
    bool captioned = false;
    for (QObject* o : r.form.NMBand1->children())
        if (auto* l = dynamic_cast<TNMLabelEx*>(o); l && l->Caption() == QStringLiteral("当月請求額"))
            captioned = l->Size.Top() == thisMonth->Size.Top();
    EXPECT_TRUE(captioned);
}

// The purchase order shows cost: cost prices and amounts in the rows, the
// cost total in the foot under the amounts, "累　計" on the pages before
// the last and "合　計" on the last.
TEST(DefaultLayouts, ThePurchaseOrderShowsCost) {
    ReadBack r(Named("発注書"));
    for (int layout = 1; layout <= 2; ++layout) {
        for (int item : {46, 47}) EXPECT_TRUE(r.item(2, layout, item)) << item;
        for (int item : {29, 30}) EXPECT_FALSE(r.item(2, layout, item)) << item;
        EXPECT_FALSE(r.item(3, layout, 103));
        TNMLabelEx* total = r.item(3, layout, 104);
        TNMLabelEx* amount = r.item(2, layout, 47);
        ASSERT_TRUE(total && amount && r.item(3, layout, 32));
        EXPECT_EQ(total->Size.Left(), amount->Size.Left());
        EXPECT_EQ(total->Size.Width(), amount->Size.Width());
        EXPECT_FALSE(r.captions(3, layout).contains(QStringLiteral("合　計")));
    }
    EXPECT_EQ(r.form.Page.rJiyoM1, QStringLiteral("累　計"));
    EXPECT_EQ(r.form.Page.rJiyoM2, QStringLiteral("合　計"));
}

// One title on every page of the material summary, and zero quantities
// and prices of its subtotal rows left blank.
TEST(DefaultLayouts, TheMaterialSummaryKeepsItsTitle) {
    ReadBack r(Named("材料集計表"));
    for (int layout = 1; layout <= 2; ++layout) {
        EXPECT_FALSE(r.item(1, layout, 0));
        EXPECT_TRUE(r.captions(1, layout).contains(QStringLiteral("材 料 集 計 表"))) << layout;
    }
    EXPECT_EQ(r.form.Page.rSu0, 1);
    EXPECT_EQ(r.form.Page.rTan0, 1);
}

// Every amount of the detail rows and the foot holds 11 digits with their
// separators at its font; numbers are right-aligned with separators, and
// the foot's totals stand under the detail column they sum.
// Amounts and prices hold 11 digits with their separators, line numbers 4
// digits, at the font of their row: none is shrunk to fit.
TEST(DefaultLayouts, NumberColumnsHoldTheirWidestValuesAtTheRowsFont) {
    const QString widest = QStringLiteral("99,999,999,999");
    test::PrimitiveLog printer(600);
    const std::set<int> amounts = {30, 47, 48, 33, 103, 104, 105, 11, 13, 44, 53, 166, 168, 29, 46, 325};
    for (const DefaultLayout& layout : AllLayouts()) {
        SCOPED_TRACE(layout.name.toStdString());
        // The estimate list sums its own columns.
        const std::map<int, int> footUnder =
            layout.kind == '6' ? std::map<int, int>{{166, 11}, {168, 13}, {104, 44}, {105, 53}}
                               : std::map<int, int>{{33, 30}, {103, 30}, {104, 47}, {105, 48}};
        ReadBack r(layout);
        for (int band : {2, 3})
            for (int l = 1; l <= 2; ++l)
                for (int item : amounts) {
                    TNMLabelEx* label = r.item(band, l, item);
                    if (!label) continue;
                    SelectLayoutFont(printer, label->Font());
                    EXPECT_LE(printer.TextWidth(widest), MmToDeviceX(600, label->Size.Width()))
                        << "band " << band << " item " << item;
                    EXPECT_TRUE(label->ShowKanma()) << item;
                    EXPECT_EQ(label->Alignment(), taRightJustify) << item;
                    if (band == 3 && footUnder.count(item)) {
                        TNMLabelEx* column = r.item(2, l, footUnder.at(item));
                        ASSERT_TRUE(column) << item;
                        EXPECT_EQ(label->Size.Left(), column->Size.Left()) << item;
                        EXPECT_EQ(label->Size.Width(), column->Size.Width()) << item;
                    }
                }
        for (int l = 1; l <= 2; ++l) {
            TNMLabelEx* name = r.item(2, l, 26) ? r.item(2, l, 26) : r.item(2, l, 161);  // the list's file name
            const int rowFont = name ? name->Font().Size : 0;
            for (int item : amounts)
                if (TNMLabelEx* label = r.item(2, l, item)) EXPECT_EQ(label->Font().Size, rowFont) << item;
            if (TNMLabelEx* number = r.item(2, l, 24)) {
                EXPECT_EQ(number->Font().Size, rowFont);
                SelectLayoutFont(printer, number->Font());
                EXPECT_LE(printer.TextWidth(QStringLiteral("9999")), MmToDeviceX(600, number->Size.Width()));
            }
        }
    }
}

// Names, name parts, part numbers and remarks of their fields' full length
// (40, 40, 32 and 15 full-width characters) print whole at the row's font:
// their column breaks them onto lines that its height holds, none running
// into the next column.
TEST(DefaultLayouts, FullLengthTextsFitTheirColumnsAtTheRowsFont) {
    test::PrimitiveLog printer(600);
    const std::map<int, int> lengths = {{26, 40}, {150, 40}, {25, 32}, {31, 15}};
    for (const DefaultLayout& layout : AllLayouts()) {
        SCOPED_TRACE(layout.name.toStdString());
        ReadBack r(layout);
        for (int l = 1; l <= 2; ++l)
            for (const auto& [item, length] : lengths) {
                TNMLabelEx* label = r.item(2, l, item);
                if (!label) continue;
                SCOPED_TRACE(item);
                EXPECT_GE(label->Font().Size, 7);
                SelectLayoutFont(printer, label->Font());
                DeviceRect frame{0, 0, MmToDeviceX(600, label->Size.Width()), MmToDeviceY(600, label->Size.Height())};
                DeviceRect needed = frame;
                const unsigned format = (label->WordWrap() ? kTextWordBreak : kTextSingleLine) | kTextCalcRect;
                printer.DrawFormattedText(needed, format, QString(length, QChar(0x5DE5)));
                EXPECT_LE(needed.width(), frame.width());
                EXPECT_LE(needed.height(), frame.height());
                // The text stays inside its row, above the row's rule.
                EXPECT_LE(label->Size.Top() + label->Size.Height(), r.form.Page.PgDHeight[l]);
            }
    }
}

// The list layouts carry what their prints fill: the estimate list the
// list's filter in the page head and the count and totals in the foot, the
// item master list the master, the class and the count in the page head;
// both on every page.
TEST(DefaultLayouts, TheListLayoutsCarryTheirHeadAndFootItems) {
    const struct {
        const char* name;
        std::vector<int> head, row, foot;
    } cases[] = {
        {"件名一覧表", {2, 39, 40, 41, 42, 154, 155, 156, 157, 158, 165, 292, 295},
         {161, 159, 4, 15, 11, 13, 44, 53, 49}, {160, 166, 168, 104, 105, 106}},
        {"品名マスターリスト", {2, 39, 40, 41, 42, 98, 127, 128, 131, 132}, {24, 68, 25, 26, 150, 28, 29, 46, 325}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadBack r(Named(c.name));
        for (int layout = 1; layout <= 2; ++layout) {
            for (int item : c.head) EXPECT_TRUE(r.item(1, layout, item)) << "head " << item << " layout " << layout;
            for (int item : c.row) EXPECT_TRUE(r.item(2, layout, item)) << "row " << item << " layout " << layout;
            for (int item : c.foot) EXPECT_TRUE(r.item(3, layout, item)) << "foot " << item << " layout " << layout;
        }
    }
}

namespace {

// The longest text of each print item a page head shows: its field's full
// length in CP932 bytes, two to a full-width character ("工"), one to a
// digit; the fixed texts at their longest. The folder of the estimate list
// (a path) and the summarised construction items of the material summary
// (a list of names) have no length of their own and are left out.
QString HeadItemText(int item) {
    const auto wide = [](int bytes) { return QString(bytes / 2, QChar(0x5DE5)); };
    const auto digits = [](int count) { return QString(count, QLatin1Char('9')); };
    switch (item) {
    case 0: return wide(14);                             // fHyodai
    case 1: return digits(25);                           // fMisNo2
    case 2: return QStringLiteral("-9999-");             // page number
    case 3: case 39: return wide(4);                     // era names
    case 4: case 5: case 15: case 16: case 17: case 18:  // fTei1, fTei2, fKMei, fKBasyo, fKigen, fBikou
    case 185: case 143: case 156:                        // fHarai, the destination, the listed customer
        return wide(64);
    case 6: return wide(6);                              // fKeisyo
    case 7: return QStringLiteral("御見積金額");
    case 8: return QStringLiteral("下記の通り御見積申し上げます。");
    case 10: case 157: return wide(20);                  // the person in charge
    case 14: case 296: case 297: case 298: return digits(11);
    case 35: return wide(80);                            // the calling line's name
    case 36: case 37: case 38: case 40: case 41: case 42: return digits(2);
    case 98: case 128: case 142: return QStringLiteral("32767");  // codes
    case 127: return wide(100);                          // the class's name
    case 131: return QStringLiteral("99999/99999");
    case 132: case 145: case 146: case 147: case 148: case 292: return wide(32);  // names of M9hink, M10SYA
    case 154: case 155: return QStringLiteral("請求前");
    case 165: return QStringLiteral("2026/12/31～2027/12/31");
    case 295: return QStringLiteral("V1～V7(.nem;.nma;.nm3;.nm4;.nm5;.nm6;.nm7)");
    default: return {};
    }
}

// The print items and labels of a layout's page head.
QList<TNMLabelEx*> HeadLabels(TLayoutForm& form, int layout) {
    QList<TNMLabelEx*> labels;
    for (QObject* o : form.NMBand1->children()) {
        auto* l = dynamic_cast<TNMLabelEx*>(o);
        const QString name = o->objectName();
        if (l && name.size() >= 5 && name.mid(3, 2) == QStringLiteral("1%1").arg(layout)) labels << l;
    }
    return labels;
}

}  // namespace

// Every field of the page head, at its field's full length, stays readable
// in its box: it fits there at 7 points or more, the box is as tall as its
// font, and no two boxes of a page head overlap (the destination's name and
// "御中", the customer and the date), on the first page and the following.
TEST(DefaultLayouts, HeadFieldsOfTheirFullLengthFitTheirBoxesApart) {
    test::PrimitiveLog printer(600);
    for (const DefaultLayout& layout : AllLayouts()) {
        SCOPED_TRACE(layout.name.toStdString());
        ReadBack r(layout);
        for (int l = 1; l <= 2; ++l) {
            const QList<TNMLabelEx*> labels = HeadLabels(r.form, l);
            ASSERT_FALSE(labels.isEmpty());
            for (TNMLabelEx* label : labels) {
                const QString name = label->objectName();
                SCOPED_TRACE(name.toStdString());
                const bool printItem = name.startsWith(QLatin1Char('K'));
                const int item = name.mid(5, 3).toInt();
                if (printItem && (item == 158 || item == 169)) continue;
                const QString text = printItem ? FormatPrintedNumber(HeadItemText(item), label->ShowKanma(),
                                                                     label->ShowYen())
                                               : label->Caption();
                ASSERT_FALSE(text.isEmpty()) << "no longest text known for item " << item;
                const int size = FitFontToWidth(printer, text, *label, label->Font().Style, kSmallestHeadPoints);
                EXPECT_GE(size, kSmallestHeadPoints);
                EXPECT_LE(printer.TextWidth(text), MmToDeviceX(600, label->Size.Width())) << "at " << size << " points";
                EXPECT_GE(label->Size.Height() * 72.0 / 254, label->Font().Size) << "the box's height";
            }
            for (int i = 0; i < labels.size(); ++i)
                for (int j = i + 1; j < labels.size(); ++j) {
                    const TNMPrintableSize &a = labels[i]->Size, &b = labels[j]->Size;
                    const bool apart = a.Left() + a.Width() <= b.Left() || b.Left() + b.Width() <= a.Left() ||
                                       a.Top() + a.Height() <= b.Top() || b.Top() + b.Height() <= a.Top();
                    EXPECT_TRUE(apart) << labels[i]->objectName().toStdString() << " \""
                                       << labels[i]->Caption().toStdString() << "\" overlaps "
                                       << labels[j]->objectName().toStdString() << " \""
                                       << labels[j]->Caption().toStdString() << "\"";
                }
        }
    }
}
