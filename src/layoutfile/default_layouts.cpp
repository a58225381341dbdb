// The report layouts of a fresh data folder.
#include "layoutfile/default_layouts.h"

#include "layoutfile/layout_fields.h"
#include "platform/settings/registry_settings.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <map>

namespace nm {

namespace {

using namespace layout;

// A4 in 0.1 mm: 2100 x 2970, margins 150 left and right, 100 top and
// bottom, so the bands are 1800 wide in portrait and 2670 in landscape.
constexpr int kWidth = 1800;
constexpr int kLandscapeWidth = 2670;
constexpr int kColHead = 70;
const QString kFace = QStringLiteral("ＭＳ 明朝");

enum Align { kLeft = 0, kRight = 1, kCenter = 2 };

struct Text {
    int size = 10;
    bool bold = false;
};

// How a print item shows a number: thousands separators, and the yen mark
// before it.
enum Number { kPlain, kSeparated, kYen };

// One column of the detail rows: its caption in the column head and the
// print item that the row shows. A wrapped column (names, remarks) breaks
// its text onto a second line of the row.
struct Column {
    const char* caption;
    int item;
    int left, width;
    Align align;
    Number number;
    bool wrap = false;
};

// The three texts of each print kind (the amount's caption, the line under
// it, nothing) and the repeat mark of an item name equal to the one above.
struct KindTexts {
    RecordKind kind;
    const char* amount;
    const char* line;
};
constexpr KindTexts kKindTexts[] = {
    {kEstimateTexts, "御見積金額", "下記の通り御見積申し上げます。"},
    {kInvoiceTexts, "御請求金額", "下記の通り御請求申し上げます。"},
    {kOtherTexts, "合計金額", "下記の通り申し上げます。"},
};
const QString kRepeatMark = QStringLiteral("〃");

// The records of a layout in the order of the layout format: the header,
// the text records, then the shapes seven to a record, the fixed labels one
// to a record and the print items three to a record. Each object's drawing
// order is its index among the objects of its band.
class Builder {
public:
    struct Options {
        char kind;
        int head1, head2, foot;
        int fontSize = 9;  // the detail rows'
        // The rows' height and the top of their texts; a wrapped column
        // takes the row's height down to its rule.
        int rowHeight = 70, rowTop = 15;
        QString nextPage = QStringLiteral("次頁へ"), lastPage = QStringLiteral("合　計");
        bool blankZeros = false;  // zero quantities and prices print blank
        bool landscape = false;
    };

    explicit Builder(const Options& o) : options_(o), width_(o.landscape ? kLandscapeWidth : kWidth) {
        LayoutRecord& h = header_;
        h.SetInt(header::Version, 800);
        h.SetInt(header::ReportKind, uint8_t(o.kind));
        h.SetInt(header::Paper, o.landscape ? 5 : 1);  // A4, A4 landscape
        h.SetInt(header::LeftMargin, 150);
        h.SetInt(header::TopMargin, 100);
        h.SetInt(header::RightMargin, 150);
        h.SetInt(header::BottomMargin, 100);
        h.SetInt(header::HeadHeight1, o.head1);
        h.SetInt(header::HeadHeight2, o.head2);
        h.SetInt(header::ColHeadUsed, 1);
        h.SetInt(header::ColHeadHeight1, kColHead);
        h.SetInt(header::ColHeadHeight2, kColHead);
        h.SetInt(header::DetailHeight1, o.rowHeight);
        h.SetInt(header::DetailHeight2, o.rowHeight);
        h.SetInt(header::FootHeight1, o.foot);
        h.SetInt(header::FootHeight2, o.foot);
        // Rows that fit between head and foot on the page's usable height.
        const int usable = o.landscape ? 1900 : 2770;
        h.SetInt(header::Rows1, (usable - o.head1 - kColHead - o.foot) / o.rowHeight);
        h.SetInt(header::Rows2, (usable - o.head2 - kColHead - o.foot) / o.rowHeight);
        h.SetInt(header::PgSta, 1);
        h.SetInt(header::PgInt, 1);
        h.SetInt(header::PgPat, 2);  // "-n-"
        // Whole numbers print without their zero decimals ("1", not "1.000").
        h.SetInt(header::rSyo0, 1);
        if (o.blankZeros) {
            h.SetInt(header::rSu0, 1);
            h.SetInt(header::rTan0, 1);
        }
        h.SetText(header::rJiyoM1, o.nextPage);
        h.SetText(header::rJiyoM2, o.lastPage);
        h.SetText(header::rZenM1, QStringLiteral("前頁より"));
        h.SetText(header::FontName, kFace);
        h.SetInt(header::FontSize, 10);
        h.SetInt(header::HeadSW, '2');  // continuation pages show the estimate's title
        for (const RecordField& use : {header::UseHead2, header::UseGHead2, header::UseDetail2, header::UseFoot2})
            h.SetInt(use, 1);
    }

    // The width of the bands.
    int width() const { return width_; }

    void label(int band, int layout, int left, int top, int width, int height, const QString& text,
               Align align = kLeft, Text t = {}) {
        LayoutRecord r(kRecordSize, kLabel);
        r.SetInt(label::Band, band);
        r.SetInt(label::Layout, layout);
        r.SetInt(label::Left, left);
        r.SetInt(label::Top, top);
        r.SetInt(label::Width, width);
        r.SetInt(label::Height, height);
        r.SetText(label::Caption, text);
        r.SetInt(label::Alignment, align);
        r.SetText(label::FontName, kFace);
        r.SetInt(label::FontSize, t.size);
        r.SetInt(label::FontStyle, t.bold ? 1 : 0);
        r.SetInt(label::ZOrder, nextZ(band));
        labels_.push_back(r);
    }

    void item(int band, int layout, int itemNo, int left, int top, int width, int height,
              Align align = kLeft, Text t = {}, Number number = kPlain, bool wrap = false) {
        const int z = nextZ(band);
        items_.push_back([=](LayoutRecord& r, int i) {
            r.SetInt(items::Band, band, i);
            r.SetInt(items::Layout, layout, i);
            r.SetInt(items::Left, left, i);
            r.SetInt(items::Top, top, i);
            r.SetInt(items::Width, width, i);
            r.SetInt(items::Height, height, i);
            r.SetInt(items::ItemNo, itemNo, i);
            r.SetInt(items::Alignment, align, i);
            r.SetText(items::FontName, kFace, i);
            r.SetInt(items::FontSize, t.size, i);
            r.SetInt(items::FontStyle, t.bold ? 1 : 0, i);
            r.SetInt(items::ZOrder, z, i);
            r.SetInt(items::ShowKanma, number != kPlain ? 1 : 0, i);
            r.SetInt(items::ShowYen, number == kYen ? 1 : 0, i);
            r.SetInt(items::Wrap, wrap ? 1 : 0, i);
        });
    }

    // A rule across `width` at `top` of a band.
    void rule(int band, int layout, int left, int top, int width, int penWidth = 1) {
        const int z = nextZ(band);
        shapes_.push_back([=](LayoutRecord& r, int i) {
            r.SetInt(shapes::Band, band, i);
            r.SetInt(shapes::Layout, layout, i);
            r.SetInt(shapes::Left, left, i);
            r.SetInt(shapes::Top, top, i);
            r.SetInt(shapes::Width, width, i);
            r.SetInt(shapes::Height, 4, i);
            r.SetInt(shapes::BrushStyle, 1, i);  // clear
            r.SetInt(shapes::PenWidth, penWidth, i);
            r.SetInt(shapes::ShapeType, 3, i);  // horizontal line
            r.SetInt(shapes::ZOrder, z, i);
        });
    }

    // Column captions, row items and row rules on both page layouts.
    void columns(const std::vector<Column>& cols) {
        for (int layout = 1; layout <= 2; ++layout) {
            rule(4, layout, 0, 0, width_, 2);
            for (const Column& c : cols) {
                label(4, layout, c.left, 15, c.width, 45, QString::fromUtf8(c.caption), kCenter, {9, false});
                const int top = options_.rowTop;
                item(2, layout, c.item, c.left, top, c.width, c.wrap ? options_.rowHeight - top - 4 : 45, c.align,
                     {options_.fontSize, false}, c.number, c.wrap);
            }
            rule(4, layout, 0, kColHead - 4, width_, 2);
            rule(2, layout, 0, options_.rowHeight - 4, width_);
        }
    }

    // The column of `item` among `cols`: foot items stand under it.
    static const Column& under(const std::vector<Column>& cols, int item) {
        for (const Column& c : cols)
            if (c.item == item) return c;
        return cols.front();
    }

    // The title `text` and the page number at the top of both layouts, with
    // today's date (era, year, month, day) under the page number.
    void listTitle(const QString& text) {
        const int right = width_;
        for (int layout = 1; layout <= 2; ++layout) {
            label(1, layout, (width_ - 800) / 2, 20, 800, 90, text, kCenter, {18, true});
            item(1, layout, 2, right - 300, 0, 300, 45, kRight, {9, false});
            item(1, layout, 39, right - 420, 60, 90, 45, kRight, {9, false});
            item(1, layout, 40, right - 330, 60, 60, 45, kRight, {9, false});
            label(1, layout, right - 270, 60, 45, 45, QStringLiteral("年"), kLeft, {9, false});
            item(1, layout, 41, right - 225, 60, 60, 45, kRight, {9, false});
            label(1, layout, right - 165, 60, 45, 45, QStringLiteral("月"), kLeft, {9, false});
            item(1, layout, 42, right - 120, 60, 60, 45, kRight, {9, false});
            label(1, layout, right - 60, 60, 45, 45, QStringLiteral("日"), kLeft, {9, false});
        }
    }

    // "caption" and a print item side by side at `left`, `top` of the page
    // head of both layouts.
    void headField(int left, int top, const QString& caption, int captionWidth, int itemNo, int width) {
        for (int layout = 1; layout <= 2; ++layout) {
            label(1, layout, left, top, captionWidth, 45, caption, kLeft, {9, false});
            item(1, layout, itemNo, left + captionWidth, top, width, 45, kLeft, {9, false});
            rule(1, layout, left, top + 50, captionWidth + width);
        }
    }

    // Title, page number and estimate number at the top of both layouts,
    // the first page's title larger; the title is print item `titleItem`,
    // or the fixed text `fixedTitle` when one is given.
    void titles(int titleItem, const QString& fixedTitle = {}) {
        const int centre = (width_ - 800) / 2;
        if (fixedTitle.isEmpty()) {
            item(1, 1, titleItem, centre, 40, 800, 110, kCenter, {20, true});
            item(1, 2, titleItem, centre, 20, 800, 70, kCenter, {14, true});
        } else {
            label(1, 1, centre, 40, 800, 110, fixedTitle, kCenter, {20, true});
            label(1, 2, centre, 20, 800, 70, fixedTitle, kCenter, {14, true});
        }
        for (int layout = 1; layout <= 2; ++layout) {
            item(1, layout, 2, width_ - 300, 0, 300, 45, kRight, {9, false});
            label(1, layout, width_ - 500, layout == 1 ? 170 : 100, 150, 45, QStringLiteral("No."), kRight, {9, false});
            item(1, layout, 1, width_ - 340, layout == 1 ? 170 : 100, 340, 45, kLeft, {9, false});
        }
    }

    // Submission date: era, year, month and day at `top` of the first page.
    void date(int left, int top) {
        item(1, 1, 3, left - 120, top, 120, 45, kRight);
        item(1, 1, 36, left, top, 120, 45, kRight);
        label(1, 1, left + 120, top, 50, 45, QStringLiteral("年"));
        item(1, 1, 37, left + 170, top, 70, 45, kRight);
        label(1, 1, left + 240, top, 50, 45, QStringLiteral("月"));
        item(1, 1, 38, left + 290, top, 70, 45, kRight);
        label(1, 1, left + 360, top, 50, 45, QStringLiteral("日"));
    }

    // The customer (lines 1, 2 and honorific) at the left of the first page;
    // the honorific holds its field's three full-width characters.
    void customer(int top) {
        item(1, 1, 4, 0, top, 800, 60, kLeft, {14, false});
        item(1, 1, 6, 800, top, 140, 60, kLeft, {12, false});
        item(1, 1, 5, 0, top + 70, 800, 45);
        rule(1, 1, 0, top + 125, 940, 2);
    }

    // The own company, its address and telephone, and the person in charge
    // at the right of the first page.
    void company(int top) {
        item(1, 1, 145, 1100, top, 700, 60, kLeft, {12, true});
        item(1, 1, 146, 1100, top + 70, 700, 45, kLeft, {9, false});
        item(1, 1, 147, 1100, top + 120, 700, 45, kLeft, {9, false});
        item(1, 1, 148, 1100, top + 170, 700, 45, kLeft, {9, false});
        label(1, 1, 1100, top + 230, 150, 45, QStringLiteral("担当"), kLeft, {9, false});
        item(1, 1, 10, 1250, top + 230, 550, 45, kLeft, {9, false});
    }

    // "caption" and a print item side by side on the first page; amounts
    // stand right-aligned with separators.
    void field(int top, const QString& caption, int itemNo, int width = 800, Number number = kPlain) {
        label(1, 1, 0, top, 200, 45, caption);
        item(1, 1, itemNo, 200, top, width, 45, number == kPlain ? kLeft : kRight, {}, number);
        rule(1, 1, 0, top + 50, 200 + width);
    }

    // The construction item's name at the top of the following pages.
    void itemName(int top) {
        item(1, 2, 35, 0, top, 1200, 50, kLeft, {11, true});
    }

    // The foot text (the next-page or last-page text of the header) in the
    // column `text`, and the running total under the column `amount`.
    void footTotal(const Column& text, const Column& amount, int totalItem) {
        for (int layout = 1; layout <= 2; ++layout) {
            rule(3, layout, 0, 0, width_, 2);
            item(3, layout, 32, text.left, 15, text.width, 45, kCenter);
            item(3, layout, totalItem, amount.left, 15, amount.width, 45, kRight, {options_.fontSize, true},
                 kSeparated);
        }
    }

    LayoutFile finish() const {
        LayoutFile file;
        file.records.push_back(header_);
        for (const KindTexts& k : kKindTexts) {
            // Invoice and other texts belong to estimate layouts only.
            if (k.kind != kEstimateTexts && options_.kind != '1') continue;
            LayoutRecord r(kRecordSize, k.kind);
            r.SetText(texts::Text1, QString::fromUtf8(k.amount));
            r.SetText(texts::Text2, QString::fromUtf8(k.line));
            if (k.kind == kEstimateTexts) r.SetText(texts::RepeatMark, kRepeatMark);
            file.records.push_back(r);
        }
        pack(file, kShapes, shapes::kSlots, shapes_);
        for (const LayoutRecord& r : labels_) file.records.push_back(r);
        pack(file, kItems, items::kSlots, items_);
        return file;
    }

private:
    using Slot = std::function<void(LayoutRecord&, int slot)>;

    static void pack(LayoutFile& file, RecordKind kind, int perRecord, const std::vector<Slot>& objects) {
        for (size_t at = 0; at < objects.size();) {
            LayoutRecord r(kRecordSize, kind);
            for (int slot = 0; slot < perRecord && at < objects.size(); ++slot) objects[at++](r, slot);
            file.records.push_back(r);
        }
    }

    int nextZ(int band) { return zOrder_[band]++; }

    Options options_;
    int width_;
    LayoutRecord header_{kRecordSize, kHeader};
    std::vector<Slot> shapes_, items_;
    std::vector<LayoutRecord> labels_;
    std::map<int, int> zOrder_;  // band -> objects so far
};

// The rows of the documents: the line number holds 4 digits, prices and
// amounts 11 with their separators, at the rows' font; a name of the full
// 40 characters breaks onto a second line of its column, as does a remark
// of 15. Nine-point rows are 8 mm high, eight-point rows 7.2 mm; every text
// of a row stands at its top.
constexpr int kTextTop = 4;
Builder::Options RowOptions(Builder::Options o, int fontSize) {
    o.fontSize = fontSize;
    o.rowHeight = fontSize >= 9 ? 80 : 72;
    o.rowTop = kTextTop;
    return o;
}

const std::vector<Column> kEstimateColumns = {
    {"No", 24, 0, 70, kRight, kPlain},            {"品　名", 26, 80, 650, kLeft, kPlain, true},
    {"数量", 27, 740, 170, kRight, kSeparated},    {"単位", 28, 920, 70, kCenter, kPlain},
    {"単価", 29, 1000, 235, kRight, kSeparated},   {"金額", 30, 1245, 235, kRight, kSeparated},
    {"備考", 31, 1490, 310, kLeft, kPlain, true},
};

// The estimate and the invoice: the customer, title, amount and the
// construction's name, site and terms on the first page. The amount's
// caption and the line under it are the texts of the estimate's print kind;
// the invoice keeps its own.
LayoutFile EstimateLike(bool invoice, bool tree) {
    Builder b(RowOptions({'1', 900, 220, 90}, 9));
    if (invoice) b.titles(0, RegSettings::kHyodai2StrDefault);
    else b.titles(0);
    b.date(1350, 240);
    b.customer(250);
    b.company(420);
    const int top = 420;
    if (invoice) b.label(1, 1, 0, top, 350, 70, QStringLiteral("御請求金額"), kLeft, {14, true});
    else b.item(1, 1, 7, 0, top, 350, 70, kLeft, {14, true});
    b.item(1, 1, 14, 350, top, 550, 70, kRight, {16, true}, kYen);
    b.rule(1, 1, 0, top + 80, 900, 3);
    if (invoice) b.label(1, 1, 0, top + 90, 900, 40, QStringLiteral("下記の通り御請求申し上げます。"), kLeft, {9, false});
    else b.item(1, 1, 8, 0, top + 90, 900, 40, kLeft, {9, false});
    b.field(top + 140, QStringLiteral("工事名"), 15);
    b.field(top + 195, QStringLiteral("工事場所"), 16);
    if (invoice) {
        b.field(top + 250, QStringLiteral("前月請求額"), 296, 300, kSeparated);
        b.field(top + 305, QStringLiteral("当月入金額"), 297, 300, kSeparated);
        b.field(top + 360, QStringLiteral("当月請求額"), 298, 300, kSeparated);
    } else {
        b.field(top + 250, QStringLiteral("有効期限"), 17);
        b.field(top + 305, QStringLiteral("支払条件"), 185);
        b.field(top + 360, QStringLiteral("備考"), 18);
    }
    b.itemName(130);
    std::vector<Column> cols = kEstimateColumns;
    if (tree) {  // no line numbers: the names take the room and show the tree by indent
        cols.erase(cols.begin());
        cols.front().left = 0;
        cols.front().width = 730;
    }
    b.columns(cols);
    b.item(1, 1, 35, 0, 845, 1200, 45, kLeft, {11, true});
    b.footTotal(Builder::under(cols, 26), Builder::under(cols, 30), 33);
    return b.finish();
}

// The cost breakdown: per construction item its lines with cost and
// profit, and in the foot the item's totals up to the page. Ten columns
// at 8 points on A4 landscape, where five amount columns leave the name
// room for most names on one line.
LayoutFile CostBreakdown() {
    Builder::Options o = RowOptions({'3', 330, 220, 90}, 8);
    o.landscape = true;
    Builder b(o);
    b.titles(0, QStringLiteral("原 価 明 細 表"));
    b.item(1, 1, 15, 0, 200, 1200, 50, kLeft, {11, false});
    b.item(1, 1, 35, 0, 270, 1200, 50, kLeft, {11, true});
    b.itemName(130);
    const std::vector<Column> cols = {
        {"No", 24, 0, 65, kRight, kPlain},             {"品　名", 26, 75, 1000, kLeft, kPlain, true},
        {"数量", 27, 1085, 170, kRight, kSeparated},    {"単位", 28, 1265, 60, kCenter, kPlain},
        {"単価", 29, 1335, 210, kRight, kSeparated},    {"金額", 30, 1555, 210, kRight, kSeparated},
        {"原価", 46, 1775, 210, kRight, kSeparated},    {"原価金額", 47, 1995, 210, kRight, kSeparated},
        {"粗利", 48, 2215, 210, kRight, kSeparated},    {"粗利率", 49, 2435, 235, kRight, kPlain},
    };
    b.columns(cols);
    for (int layout = 1; layout <= 2; ++layout) {
        b.rule(3, layout, 0, 0, b.width(), 2);
        const Column& name = Builder::under(cols, 26);
        b.label(3, layout, name.left, 15, name.width, 45, QStringLiteral("累　計"), kCenter);
        const std::pair<int, int> totals[] = {{103, 30}, {104, 47}, {105, 48}, {106, 49}};
        for (const auto& [total, column] : totals) {
            const Column& c = Builder::under(cols, column);
            b.item(3, layout, total, c.left, 15, c.width, 45, kRight, {8, false}, total == 106 ? kPlain : kSeparated);
        }
    }
    return b.finish();
}

// The material summary: one title on every page, zero quantities and
// prices of its subtotal rows blank.
LayoutFile MaterialSummary() {
    Builder::Options o = RowOptions({'2', 330, 220, 90}, 8);
    o.blankZeros = true;
    Builder b(o);
    b.titles(0, QStringLiteral("材 料 集 計 表"));
    b.item(1, 1, 15, 0, 220, 1200, 50, kLeft, {11, false});
    b.item(1, 1, 169, 0, 270, 1400, 45, kLeft, {9, false});
    b.columns({
        {"コード", 68, 0, 110, kLeft, kPlain},          {"品　名", 26, 120, 580, kLeft, kPlain, true},
        {"数量", 27, 710, 140, kRight, kSeparated},     {"単位", 28, 860, 60, kCenter, kPlain},
        {"単価", 29, 930, 210, kRight, kSeparated},     {"金額", 30, 1150, 210, kRight, kSeparated},
        {"原価", 46, 1370, 210, kRight, kSeparated},    {"原価金額", 47, 1590, 210, kRight, kSeparated},
    });
    for (int layout = 1; layout <= 2; ++layout) b.rule(3, layout, 0, 0, b.width(), 2);
    return b.finish();
}

// The purchase order: the destination, the materials of the summary
// numbered across the pages at their cost, and in the foot the order's cost
// so far ("累　計"), on the last page its total ("合　計").
LayoutFile PurchaseOrder() {
    Builder::Options o = RowOptions({'5', 700, 220, 90}, 8);
    o.nextPage = QStringLiteral("累　計");
    o.blankZeros = true;
    Builder b(o);
    b.titles(0, QStringLiteral("発　注　書"));
    b.date(1350, 240);
    // The destination's code and name, and "御中" after the room of a name
    // of the field's full length (32 full-width characters at 7 points),
    // short of the date.
    b.item(1, 1, 142, 0, 250, 150, 60, kLeft, {14, false});
    b.item(1, 1, 143, 160, 250, 840, 60, kLeft, {14, false});
    b.label(1, 1, 1000, 250, 120, 60, QStringLiteral("御中"), kLeft, {12, false});
    b.rule(1, 1, 0, 315, 1120, 2);
    b.label(1, 1, 0, 340, 900, 40, QStringLiteral("下記の通り発注いたします。"), kLeft, {9, false});
    b.company(420);
    b.field(560, QStringLiteral("工事名"), 15);
    b.field(620, QStringLiteral("工事場所"), 16);
    b.item(1, 2, 143, 0, 130, 1200, 50, kLeft, {11, true});
    const std::vector<Column> cols = {
        {"No", 24, 0, 65, kRight, kPlain},             {"コード", 68, 75, 120, kLeft, kPlain},
        {"品　名", 26, 205, 700, kLeft, kPlain, true},  {"数量", 27, 915, 170, kRight, kSeparated},
        {"単位", 28, 1095, 70, kCenter, kPlain},        {"単価", 46, 1175, 300, kRight, kSeparated},
        {"金額", 47, 1485, 315, kRight, kSeparated},
    };
    b.columns(cols);
    b.footTotal(Builder::under(cols, 26), Builder::under(cols, 47), 104);
    return b.finish();
}

// The estimate list on A4 landscape: the filter of the list in the page
// head, one estimate a row with its file, customer, title, amounts before
// and with tax, cost and profit, and in the foot the number of estimates
// and the totals so far.
LayoutFile EstimateList() {
    Builder::Options o{'6', 260, 260, 90};
    o.fontSize = 8;
    o.landscape = true;
    Builder b(o);
    b.listTitle(QStringLiteral("件 名 一 覧 表"));
    // The period beside the title, what is listed on the first row, how
    // it is filtered on the second; the customer has the room of a name of
    // its field's full length.
    b.headField(0, 60, QStringLiteral("期間"), 70, 165, 430);
    b.headField(0, 140, QStringLiteral("フォルダ"), 150, 158, 1500);
    b.headField(1750, 140, QStringLiteral("ファイル"), 150, 295, 770);
    b.headField(0, 200, QStringLiteral("受注区分"), 130, 154, 150);
    b.headField(310, 200, QStringLiteral("見積区分"), 130, 155, 150);
    b.headField(620, 200, QStringLiteral("提出先"), 100, 156, 830);
    b.headField(1580, 200, QStringLiteral("担当者"), 100, 157, 300);
    b.headField(2010, 200, QStringLiteral("自社"), 70, 292, 590);
    const std::vector<Column> cols = {
        {"ファイル名", 161, 0, 330, kLeft, kPlain},    {"フォルダ", 159, 340, 200, kLeft, kPlain},
        {"提出先", 4, 550, 400, kLeft, kPlain},        {"工事名", 15, 960, 520, kLeft, kPlain},
        {"税別金額", 11, 1490, 220, kRight, kSeparated}, {"税込金額", 13, 1720, 220, kRight, kSeparated},
        {"原価", 44, 1950, 220, kRight, kSeparated},    {"粗利益", 53, 2180, 220, kRight, kSeparated},
        {"利益率", 49, 2410, 120, kRight, kPlain},      {"受注区分", 162, 2540, 130, kCenter, kPlain},
    };
    b.columns(cols);
    for (int layout = 1; layout <= 2; ++layout) {
        b.rule(3, layout, 0, 0, b.width(), 2);
        b.label(3, layout, 0, 15, 150, 45, QStringLiteral("件数"), kLeft, {8, false});
        b.item(3, layout, 160, 150, 15, 150, 45, kRight, {8, false}, kSeparated);
        b.label(3, layout, 960, 15, 520, 45, QStringLiteral("累　計"), kCenter, {8, false});
        const std::pair<int, int> totals[] = {{166, 11}, {168, 13}, {104, 44}, {105, 53}, {106, 49}};
        for (const auto& [total, column] : totals) {
            const Column& c = Builder::under(cols, column);
            b.item(3, layout, total, c.left, 15, c.width, 45, kRight, {8, false}, total == 106 ? kPlain : kSeparated);
        }
    }
    return b.finish();
}

// The item master list on A4 landscape: the item master and the class with
// its count in the page head, one item a row with its code, number, names
// (the name up to its first "_" and the rest, each on up to two lines),
// unit and prices.
LayoutFile ItemMasterList() {
    Builder::Options o = RowOptions({'4', 260, 260, 90}, 8);
    o.landscape = true;
    Builder b(o);
    b.listTitle(QStringLiteral("品名マスターリスト"));
    b.headField(0, 140, QStringLiteral("品名マスタ"), 170, 98, 100);
    b.item(1, 1, 132, 280, 140, 600, 45, kLeft, {9, false});
    b.item(1, 2, 132, 280, 140, 600, 45, kLeft, {9, false});
    // The class's name has the room of its field's full length (50
    // full-width characters at 7 points).
    b.headField(0, 200, QStringLiteral("分類"), 170, 128, 100);
    b.item(1, 1, 127, 280, 200, 1300, 45, kLeft, {9, false});
    b.item(1, 2, 127, 280, 200, 1300, 45, kLeft, {9, false});
    b.headField(1700, 200, QStringLiteral("件数"), 150, 131, 350);
    b.columns({
        {"No", 24, 0, 65, kRight, kPlain},             {"コード", 68, 75, 110, kLeft, kPlain},
        {"品　番", 25, 195, 470, kLeft, kPlain, true},   {"品　名", 26, 675, 580, kLeft, kPlain, true},
        {"規　格", 150, 1265, 580, kLeft, kPlain, true}, {"単位", 28, 1855, 60, kCenter, kPlain},
        {"単価", 29, 1925, 240, kRight, kSeparated},     {"原価", 46, 2175, 240, kRight, kSeparated},
        {"定価", 325, 2425, 245, kRight, kSeparated},
    });
    for (int layout = 1; layout <= 2; ++layout) b.rule(3, layout, 0, 0, b.width(), 2);
    return b.finish();
}

}  // namespace

std::vector<DefaultLayout> DefaultListLayouts() {
    std::vector<DefaultLayout> all;
    all.push_back({QStringLiteral("件名一覧表"), '6', EstimateList()});
    all.push_back({QStringLiteral("品名マスターリスト"), '4', ItemMasterList()});
    return all;
}

std::vector<DefaultLayout> DefaultLayouts() {
    std::vector<DefaultLayout> all;
    all.push_back({QStringLiteral("見積書"), '1', EstimateLike(false, false)});
    all.push_back({QStringLiteral("見積書_工事項目ツリー"), '1', EstimateLike(false, true)});
    all.push_back({QStringLiteral("請求書"), '1', EstimateLike(true, false)});
    all.push_back({QStringLiteral("原価明細表"), '3', CostBreakdown()});
    all.push_back({QStringLiteral("材料集計表"), '2', MaterialSummary()});
    all.push_back({QStringLiteral("発注書"), '5', PurchaseOrder()});
    return all;
}

namespace {

bool WriteMissing(const QString& folder, const std::vector<DefaultLayout>& layouts, QStringList* names,
                  QString* error) {
    for (const DefaultLayout& layout : layouts) {
        const QString path = QDir(folder).filePath(layout.name + QStringLiteral(".rp8"));
        if (!QFileInfo::exists(path) && !WriteLayoutFile(path, layout.file, error)) return false;
        if (names) *names << layout.name;
    }
    return true;
}

}  // namespace

bool WriteDefaultLayouts(const QString& folder, QStringList* names, QString* error) {
    names->clear();
    return WriteMissing(folder, DefaultLayouts(), names, error) &&
           WriteMissing(folder, DefaultListLayouts(), nullptr, error);
}

bool WriteDefaultListLayouts(const QString& folder, QString* error) {
    return WriteMissing(folder, DefaultListLayouts(), nullptr, error);
}

}  // namespace nm
