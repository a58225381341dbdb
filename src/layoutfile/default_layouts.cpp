// The report layouts of a fresh data folder.
#include "layoutfile/default_layouts.h"

#include "layoutfile/layout_fields.h"

#include <QDir>
#include <QFileInfo>

namespace nm {

namespace {

using namespace layout;

// A4 portrait in 0.1 mm: 2100 x 2970, margins 150 left and right, 100 top
// and bottom, so the bands are 1800 wide.
constexpr int kWidth = 1800;
constexpr int kRowHeight = 70;
const QString kFace = QStringLiteral("ＭＳ 明朝");

enum Align { kLeft = 0, kRight = 1, kCenter = 2 };

struct Text {
    int size = 10;
    bool bold = false;
};

// One column of the detail rows: its caption in the column head and the
// print item that the row shows.
struct Column {
    const char* caption;
    int item;
    int left, width;
    Align align;
    bool number;
};

class Builder {
public:
    Builder(char kind, int head1, int head2, int foot) {
        LayoutRecord h(kRecordSize, kHeader);
        h.SetInt(header::Version, 800);
        h.SetInt(header::ReportKind, uint8_t(kind));
        h.SetInt(header::Paper, 1);  // A4
        h.SetInt(header::LeftMargin, 150);
        h.SetInt(header::TopMargin, 100);
        h.SetInt(header::RightMargin, 150);
        h.SetInt(header::BottomMargin, 100);
        h.SetInt(header::HeadHeight1, head1);
        h.SetInt(header::HeadHeight2, head2);
        h.SetInt(header::ColHeadUsed, 1);
        h.SetInt(header::ColHeadHeight1, kColHead);
        h.SetInt(header::ColHeadHeight2, kColHead);
        h.SetInt(header::DetailHeight1, kRowHeight);
        h.SetInt(header::DetailHeight2, kRowHeight);
        h.SetInt(header::FootHeight1, foot);
        h.SetInt(header::FootHeight2, foot);
        // Rows that fit between head and foot on an A4 page of 2770 usable.
        h.SetInt(header::Rows1, (2770 - head1 - kColHead - foot) / kRowHeight);
        h.SetInt(header::Rows2, (2770 - head2 - kColHead - foot) / kRowHeight);
        h.SetInt(header::PgSta, 1);
        h.SetInt(header::PgInt, 1);
        h.SetInt(header::PgPat, 2);  // "-n-"
        h.SetText(header::rJiyoM1, QStringLiteral("次頁へ"));
        h.SetText(header::rJiyoM2, QStringLiteral("合　計"));
        h.SetText(header::rZenM1, QStringLiteral("前頁より"));
        h.SetText(header::FontName, kFace);
        h.SetInt(header::FontSize, 10);
        h.SetInt(header::HeadSW, '2');  // continuation pages show the estimate's title
        for (const RecordField& use : {header::UseHead2, header::UseGHead2, header::UseDetail2, header::UseFoot2})
            h.SetInt(use, 1);
        file.records.push_back(h);
    }

    static constexpr int kColHead = 70;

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
        r.SetInt(label::ZOrder, ++z_);
        file.records.push_back(r);
    }

    void item(int band, int layout, int itemNo, int left, int top, int width, int height,
              Align align = kLeft, Text t = {}, bool number = false) {
        LayoutRecord r(kRecordSize, kItems);
        r.SetInt(items::Band, band);
        r.SetInt(items::Layout, layout);
        r.SetInt(items::Left, left);
        r.SetInt(items::Top, top);
        r.SetInt(items::Width, width);
        r.SetInt(items::Height, height);
        r.SetInt(items::ItemNo, itemNo);
        r.SetInt(items::Alignment, align);
        r.SetText(items::FontName, kFace);
        r.SetInt(items::FontSize, t.size);
        r.SetInt(items::FontStyle, t.bold ? 1 : 0);
        r.SetInt(items::ZOrder, ++z_);
        r.SetInt(items::ShowKanma, number ? 1 : 0);
        file.records.push_back(r);
    }

    // A rule across `width` at `top` of a band.
    void rule(int band, int layout, int left, int top, int width, int penWidth = 1) {
        LayoutRecord r(kRecordSize, kShapes);
        r.SetInt(shapes::Band, band);
        r.SetInt(shapes::Layout, layout);
        r.SetInt(shapes::Left, left);
        r.SetInt(shapes::Top, top);
        r.SetInt(shapes::Width, width);
        r.SetInt(shapes::Height, 4);
        r.SetInt(shapes::BrushStyle, 1);  // clear
        r.SetInt(shapes::PenWidth, penWidth);
        r.SetInt(shapes::ShapeType, 3);  // horizontal line
        r.SetInt(shapes::ZOrder, ++z_);
        file.records.push_back(r);
    }

    // Column captions, row items and row rules on both page layouts.
    void columns(const std::vector<Column>& cols) {
        for (int layout = 1; layout <= 2; ++layout) {
            rule(4, layout, 0, 0, kWidth, 2);
            for (const Column& c : cols) {
                label(4, layout, c.left, 15, c.width, 45, QString::fromUtf8(c.caption), kCenter, {9, false});
                item(2, layout, c.item, c.left, 15, c.width, 45, c.align, {9, false}, c.number);
            }
            rule(4, layout, 0, kColHead - 4, kWidth, 2);
            rule(2, layout, 0, kRowHeight - 4, kWidth);
        }
    }

    // Title, page number and estimate number at the top of both layouts,
    // the first page's title larger; the title is print item `titleItem`,
    // or the fixed text `fixedTitle` when one is given.
    void titles(int titleItem, const QString& fixedTitle = {}) {
        if (fixedTitle.isEmpty()) {
            item(1, 1, titleItem, 500, 40, 800, 110, kCenter, {20, true});
            item(1, 2, titleItem, 500, 20, 800, 70, kCenter, {14, true});
        } else {
            label(1, 1, 500, 40, 800, 110, fixedTitle, kCenter, {20, true});
            label(1, 2, 500, 20, 800, 70, fixedTitle, kCenter, {14, true});
        }
        for (int layout = 1; layout <= 2; ++layout) {
            item(1, layout, 2, 1500, 0, 300, 45, kRight, {9, false});
            label(1, layout, 1300, layout == 1 ? 170 : 100, 150, 45, QStringLiteral("No."), kRight, {9, false});
            item(1, layout, 1, 1460, layout == 1 ? 170 : 100, 340, 45, kLeft, {9, false});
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

    // The customer (lines 1, 2 and honorific) at the left of the first page.
    void customer(int top) {
        item(1, 1, 4, 0, top, 800, 60, kLeft, {14, false});
        item(1, 1, 6, 800, top, 120, 60, kLeft, {12, false});
        item(1, 1, 5, 0, top + 70, 800, 45);
        rule(1, 1, 0, top + 125, 920, 2);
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

    // "caption" and a print item side by side on the first page.
    void field(int top, const QString& caption, int itemNo, int width = 800) {
        label(1, 1, 0, top, 200, 45, caption);
        item(1, 1, itemNo, 200, top, width, 45);
        rule(1, 1, 0, top + 50, 200 + width);
    }

    // The construction item's name at the top of the following pages.
    void itemName(int top) {
        item(1, 2, 35, 0, top, 1200, 50, kLeft, {11, true});
    }

    // Foot texts and totals: the carried or final text, page total and
    // total of the construction item, on both layouts.
    void totals(int pageTotal, int itemTotal) {
        for (int layout = 1; layout <= 2; ++layout) {
            rule(3, layout, 0, 0, kWidth, 2);
            item(3, layout, 32, 150, 15, 600, 45, kCenter);
            item(3, layout, pageTotal, 1050, 15, 250, 45, kRight, {}, true);
            item(3, layout, itemTotal, 1320, 15, 250, 45, kRight, {10, true}, true);
        }
    }

    LayoutFile file;

private:
    int z_ = 0;
};

const std::vector<Column> kEstimateColumns = {
    {"No", 24, 0, 70, kRight, false},        {"品　名", 26, 90, 620, kLeft, false},
    {"数量", 27, 720, 150, kRight, true},     {"単位", 28, 880, 80, kCenter, false},
    {"単価", 29, 970, 220, kRight, true},     {"金額", 30, 1200, 250, kRight, true},
    {"備考", 31, 1470, 330, kLeft, false},
};

// The estimate and the invoice: the customer, title, amount and the
// construction's name, site and terms on the first page.
LayoutFile EstimateLike(bool invoice, bool tree) {
    Builder b('1', 900, 220, 90);
    b.titles(0);
    b.date(1350, 240);
    b.customer(250);
    b.company(420);
    const int top = 420;
    b.label(1, 1, 0, top, 350, 70,
            invoice ? QStringLiteral("御請求金額") : QStringLiteral("御見積金額"), kLeft, {14, true});
    b.item(1, 1, 14, 350, top, 500, 70, kRight, {16, true}, true);
    b.rule(1, 1, 0, top + 80, 900, 3);
    b.label(1, 1, 0, top + 90, 900, 40,
            invoice ? QStringLiteral("下記の通り御請求申し上げます。") : QStringLiteral("下記の通り御見積申し上げます。"),
            kLeft, {9, false});
    b.field(top + 150, QStringLiteral("工事名"), 15);
    b.field(top + 210, QStringLiteral("工事場所"), 16);
    if (invoice) {
        b.field(top + 270, QStringLiteral("前月請求額"), 296, 300);
        b.field(top + 330, QStringLiteral("当月入金額"), 297, 300);
        b.field(top + 390, QStringLiteral("当月請求額"), 307, 300);
    } else {
        b.field(top + 270, QStringLiteral("有効期限"), 17);
        b.field(top + 330, QStringLiteral("支払条件"), 185);
        b.field(top + 390, QStringLiteral("備考"), 18);
    }
    b.itemName(130);
    std::vector<Column> cols = kEstimateColumns;
    if (tree) {  // no line numbers: the names take the room and show the tree by indent
        cols.erase(cols.begin());
        cols.front().left = 0;
        cols.front().width = 710;
    }
    b.columns(cols);
    b.item(1, 1, 35, 0, 850, 1200, 45, kLeft, {11, true});
    b.totals(34, 141);
    return b.file;
}

// The cost breakdown: per construction item its lines with cost and
// profit, and in the foot the item's totals up to the page.
LayoutFile CostBreakdown() {
    Builder b('3', 330, 220, 90);
    b.titles(0, QStringLiteral("原 価 明 細 表"));
    b.item(1, 1, 15, 0, 200, 1200, 50, kLeft, {11, false});
    b.item(1, 1, 35, 0, 270, 1200, 50, kLeft, {11, true});
    b.itemName(130);
    b.columns({
        {"No", 24, 0, 60, kRight, false},          {"品　名", 26, 70, 430, kLeft, false},
        {"数量", 27, 510, 120, kRight, true},       {"単位", 28, 640, 60, kCenter, false},
        {"単価", 29, 710, 160, kRight, true},       {"金額", 30, 880, 190, kRight, true},
        {"原価", 46, 1080, 160, kRight, true},      {"原価金額", 47, 1250, 190, kRight, true},
        {"粗利", 48, 1450, 180, kRight, true},      {"粗利率", 49, 1640, 160, kRight, false},
    });
    for (int layout = 1; layout <= 2; ++layout) {
        b.rule(3, layout, 0, 0, kWidth, 2);
        b.label(3, layout, 70, 15, 430, 45, QStringLiteral("累　計"), kCenter);
        b.item(3, layout, 103, 880, 15, 190, 45, kRight, {}, true);
        b.item(3, layout, 104, 1250, 15, 190, 45, kRight, {}, true);
        b.item(3, layout, 105, 1450, 15, 180, 45, kRight, {}, true);
        b.item(3, layout, 106, 1640, 15, 160, 45, kRight);
    }
    return b.file;
}

LayoutFile MaterialSummary() {
    Builder b('2', 330, 220, 90);
    b.titles(0);
    b.label(1, 1, 0, 140, 500, 60, QStringLiteral("材料集計表"), kLeft, {14, true});
    b.item(1, 1, 15, 0, 220, 1200, 50, kLeft, {11, false});
    b.item(1, 1, 169, 0, 270, 1400, 45, kLeft, {9, false});
    b.columns({
        {"コード", 68, 0, 150, kLeft, false},     {"品　名", 26, 160, 560, kLeft, false},
        {"数量", 27, 730, 150, kRight, true},      {"単位", 28, 890, 80, kCenter, false},
        {"単価", 29, 980, 190, kRight, true},      {"金額", 30, 1180, 220, kRight, true},
        {"原価", 46, 1410, 170, kRight, true},     {"原価金額", 47, 1590, 210, kRight, true},
    });
    for (int layout = 1; layout <= 2; ++layout) b.rule(3, layout, 0, 0, kWidth, 2);
    return b.file;
}

// The purchase order: the destination, the materials of the summary
// numbered across the pages, and in the foot the order's amount so far.
LayoutFile PurchaseOrder() {
    Builder b('5', 700, 220, 90);
    b.titles(0, QStringLiteral("発　注　書"));
    b.date(1350, 240);
    b.item(1, 1, 142, 0, 250, 150, 60, kLeft, {14, false});
    b.item(1, 1, 143, 160, 250, 640, 60, kLeft, {14, false});
    b.label(1, 1, 800, 250, 120, 60, QStringLiteral("御中"), kLeft, {12, false});
    b.rule(1, 1, 0, 315, 920, 2);
    b.label(1, 1, 0, 340, 900, 40, QStringLiteral("下記の通り発注いたします。"), kLeft, {9, false});
    b.company(420);
    b.field(560, QStringLiteral("工事名"), 15);
    b.field(620, QStringLiteral("工事場所"), 16);
    b.item(1, 2, 143, 0, 130, 1200, 50, kLeft, {11, true});
    b.columns({
        {"No", 24, 0, 60, kRight, false},      {"コード", 68, 70, 150, kLeft, false},
        {"品　名", 26, 230, 640, kLeft, false}, {"数量", 27, 880, 150, kRight, true},
        {"単位", 28, 1040, 80, kCenter, false}, {"単価", 29, 1130, 220, kRight, true},
        {"金額", 30, 1360, 250, kRight, true},
    });
    for (int layout = 1; layout <= 2; ++layout) {
        b.rule(3, layout, 0, 0, kWidth, 2);
        b.label(3, layout, 230, 15, 640, 45, QStringLiteral("合　計"), kCenter);
        b.item(3, layout, 103, 1360, 15, 250, 45, kRight, {10, true}, true);
    }
    return b.file;
}

}  // namespace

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

bool WriteDefaultLayouts(const QString& folder, QStringList* names, QString* error) {
    names->clear();
    for (const DefaultLayout& layout : DefaultLayouts()) {
        const QString path = QDir(folder).filePath(layout.name + QStringLiteral(".rp8"));
        if (!QFileInfo::exists(path) && !WriteLayoutFile(path, layout.file, error)) return false;
        *names << layout.name;
    }
    return true;
}

}  // namespace nm
