// The designer's layout writer (see layout_writer.h).
#include "designer/files/layout_writer.h"

#include "designer/files/surface_page.h"
#include "designer/files/writer_parts.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/layout_styles.h"
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"
#include "layoutobjects/shape_ex.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <optional>

namespace nm::designer {

using namespace layout;

// True outside the four closed ranges and false inside them, with both ends counting: 170 and 173
// are false, while 169 and 174 are true.
bool IsPrintItemReadable(int n) {
    return !((n >= 170 && n <= 173) || (n >= 178 && n <= 180) || (n >= 186 && n <= 271) || (n >= 288 && n <= 290));
}

// False inside 113-120 and 293-299, both ends included; ItemKept applies it to version-100
// layouts.
bool IsPrintItemForOldFormats(int n) { return !((n >= 113 && n <= 120) || (n >= 293 && n <= 299)); }

// The suffix test ignores case, so ".RP1" also gives short records, and every other suffix keeps
// full records. The version word comes from LayoutVersionOf on the whole name.
LayoutWriteOptions WriteOptionsFor(const QString& fileName, int pixelsPerInch) {
    LayoutWriteOptions o;
    o.version = LayoutVersionOf(fileName);
    o.recordSize = QFileInfo(fileName).suffix().toLower() == "rp1" ? kShortRecordSize : kRecordSize;
    o.pixelsPerInch = pixelsPerInch;
    return o;
}

// Counts the earlier siblings in the band's child list that are widgets with layout-object names.
// Other children do not shift the index. An object not found among its parent's children also
// gives 0.
int ZOrderInBand(const DesignSurface& surface, const QWidget* object) {
    const QWidget* band = object->parentWidget();
    if (!band || BandOf(surface, object) == 0) return 0;
    int index = 0;
    for (const QObject* child : band->children()) {
        if (child == object) return index;
        if (child->isWidgetType() && IsLayoutObjectName(child->objectName())) ++index;
    }
    return 0;
}

namespace {

int Tenths(long double millimetres) { return RoundHalfAway(millimetres * 10); }

// The reference of a place of the picture item 293: "KPr", band, layout,
// "293" (built by parts: "%2293" would read as the place marker %22).
QString PicturePlace(int band, int layout) {
    // Band 2 and layout 1 give "KPr21293".
    return QStringLiteral("KPr") + QString::number(band) + QString::number(layout) + QStringLiteral("293");
}

// Where each kind of object keeps its band, layout, geometry and drawing
// order.
constexpr PlacedFields kMeisaiPlace{meisai::Band, meisai::Layout, meisai::Left, meisai::Top,
                                    meisai::Width, meisai::Height, meisai::ZOrder};
constexpr PlacedFields kHiroiPlace{hiroi::Band, hiroi::Layout, hiroi::Left, hiroi::Top,
                                   hiroi::Width, hiroi::Height, hiroi::ZOrder};
constexpr PlacedFields kLineGridPlace{linegrids::Band, linegrids::Layout, linegrids::Left, linegrids::Top,
                                      linegrids::Width, linegrids::Height, linegrids::ZOrder};

// An object's place as its record keeps it: tenths of a millimetre.
struct Place {
    // z is the drawing order within the band as ZOrderInBand counts it; band and layout are plain
    // numbers, not lengths.
    int band, layout, left, top, width, height, z;
};

// slot picks the sub-record of a packed record; kinds written one per record keep the default 0.
void StorePlace(LayoutRecord& r, const PlacedFields& f, const Place& p, int slot = 0) {
    r.SetInt(f.band, p.band, slot);
    r.SetInt(f.layout, p.layout, slot);
    r.SetInt(f.left, p.left, slot);
    r.SetInt(f.top, p.top, slot);
    r.SetInt(f.width, p.width, slot);
    r.SetInt(f.height, p.height, slot);
    r.SetInt(f.zOrder, p.z, slot);
}

class Writer {
public:
    // The surface, options, bands and file are held by reference, so all of them must outlive the
    // writer. Written images are also kept by pointer until WritePictures.
    Writer(const DesignSurface& surface, const LayoutWriteOptions& options, const std::array<LayoutBands, 8>& bands,
           LayoutFile& file)
        : surface_(surface), o_(options), bands_(bands), file_(file) {}

    void WriteDerived(const std::vector<QWidget*>& objects);
    void WriteObjects(const std::vector<QWidget*>& objects, bool selection);
    void WritePictures();

private:
    int BandNo(const QWidget* w) const { return BandOf(surface_, w); }
    int Z(const QWidget* w) const { return ZOrderInBand(surface_, w); }
    // Decides whether a placed print item n is written. Version 100 drops 113-120 and 293-299,
    // version 200 keeps items below 296, version 400 keeps items below 313, and every other
    // version keeps all. Example: item 300 is kept at 800, kept at 400 and dropped at 200.
    bool ItemKept(int n) const {
        if (o_.version == 100) return IsPrintItemForOldFormats(n);
        if (o_.version == 200) return n < 296;
        if (o_.version == 400) return n < 313;
        return true;
    }
    // The print item a grid column writes: -1 for one the version cannot hold.
    int ColumnItem(int n) const {
        // Unlike ItemKept, version 400 and later keep every column item here. Version 100 loses
        // 293 and up, and version 200 loses 296 and up.
        if (o_.version == 100 && n >= 293) return -1;
        if (o_.version == 200 && n >= 296) return -1;
        return n;
    }
    bool OnDetail(const QWidget* w) const { return BandNo(w) == 2; }
    // The written rows and height (0.1 mm) of a grid: on the detail band
    // (when `automatic` asks), those of its layout's bands.
    std::pair<int, int> RowsAndHeight(const QWidget* g, int rows, int height, bool automatic = true) const {
        // Example: a grid on the detail band whose layout has 5 rows of 60 tenths is written with
        // 5 rows and 300 tenths, whatever its own size.
        if (OnDetail(g) && automatic) return {BandsOf(g).rows, BandsOf(g).rows * BandsOf(g).detail};
        return {rows, height};
    }
    // The object's own place, its size as the designer holds it.
    template <typename Object>
    Place PlaceOf(const Object& o) const {
        return {BandNo(&o), LayoutOfName(o.objectName()), o.Size.Left(), o.Size.Top(), o.Size.Width(),
                o.Size.Height(), Z(&o)};
    }
    // Layout numbers outside 1-7 are clamped into that range, so index 0 of bands_ is never read
    // here.
    const LayoutBands& BandsOf(const QWidget* w) const { return bands_[std::clamp(LayoutOfName(w->objectName()), 1, 7)]; }
    // Uses the options' resolution, not the surface's, and rounds the millimetres times ten half
    // away from zero.
    int PixelsToTenths(int pixels) const { return RoundHalfAway(PixelsToMm(pixels, o_.pixelsPerInch) * 10.0L); }

    void WriteShape(Slots& pack, const TNMShapeEx& s);
    void WriteImage(Slots& pack, const TNMImageEx& image);
    void WriteLabel(const TNMLabelEx& l);
    void WriteItem(Slots& pack, const TNMLabelEx& l);
    void WriteLineGrid(Slots& pack, const TNMLineGridEx& g);
    void WriteMeisai(const TNMMeisaiGridEx& g);
    void WriteHiroi(const TNMHiroiGrid& g);
    void MeisaiDerived(const TNMMeisaiGridEx& g, int pass, Slots& items, Slots& images);
    void HiroiDerived(const TNMHiroiGrid& g, Slots& items);

    const DesignSurface& surface_;
    const LayoutWriteOptions& o_;
    const std::array<LayoutBands, 8>& bands_;
    LayoutFile& file_;
    std::vector<std::pair<int, const TNMImageEx*>> pictures_;  // number, image
    // Holds the numbers taken by every image written so far; the fallback in WriteImage searches
    // it for a free number.
    QSet<int> usedNumbers_;
};

void Writer::WriteShape(Slots& pack, const TNMShapeEx& s) {
    using namespace shapes;
    // Each shape fills one slot of a packed shapes record; Next gives the record and the index of
    // that slot.
    auto [r, i] = pack.Next();
    StorePlace(*r, kFields.at, PlaceOf(s), i);
    r->SetInt(BrushColor, LayoutColorValue(s.Brush().color()), i);
    r->SetInt(BrushStyle, LayoutBrushStyleCode(s.Brush().style()), i);
    r->SetInt(PenColor, LayoutColorValue(s.Pen().color()), i);
    r->SetInt(PenStyle, LayoutPenStyleCode(s.Pen().style()), i);
    // The pen width is written as the designer holds it, with no unit conversion.
    r->SetInt(PenWidth, s.Pen().width(), i);
    r->SetInt(ShapeType, s.Shape(), i);
    pack.Done();
}

void Writer::WriteImage(Slots& pack, const TNMImageEx& image) {
    using namespace images;
    // The image number is the layout digit and serial of its name; one
    // beyond 16 bits takes the smallest number no other image uses.
    int number = image.objectName().mid(4).toInt();
    // The tail after the four-letter prefix is the layout digit and serial, so "IPrt112" gives
    // 112. toInt yields 0 for a tail that is no number, and that also falls back. The fallback
    // takes 1 or the first free number after it.
    if (number <= 0 || number > 65535) {
        number = 1;
        while (usedNumbers_.contains(number)) ++number;
    }
    // Numbers taken from names are inserted too, so later fallbacks step over them.
    usedNumbers_.insert(number);
    auto [r, i] = pack.Next();
    StorePlace(*r, kFields.at, PlaceOf(image), i);
    // Zero-padded to four digits: 7 becomes "0007", and five-digit numbers stay as they are.
    r->SetText(Picture, QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')), i);
    r->SetInt(AutoSize, image.AutoSize, i);
    r->SetInt(Stretch, image.Stretch, i);
    r->SetInt(Transparent, image.testAttribute(Qt::WA_TranslucentBackground), i);
    pack.Done();
    // Kept for WritePictures, which writes the picture data under this number after all objects.
    pictures_.push_back({number, &image});
}

void Writer::WriteLabel(const TNMLabelEx& l) {
    using namespace label;
    // Labels take one record each rather than a packed slot, so they go straight into the file's
    // records.
    LayoutRecord r(o_.recordSize, kLabel);
    StorePlace(r, kFields.at, PlaceOf(l));
    r.SetText(Caption, l.Caption());
    r.SetInt(label::Alignment, l.Alignment());
    r.SetText(FontName, l.Font().Name);
    r.SetInt(FontSize, l.Font().Size);
    r.SetInt(label::FontStyle, l.Font().Style);
    r.SetInt(AutoSize, l.AutoSize());
    r.SetInt(FontColor, LayoutColorValue(l.Font().Color));
    file_.records.push_back(r);
}

void Writer::WriteItem(Slots& pack, const TNMLabelEx& l) {
    using namespace items;
    // The name is "KPrt", a layout digit, then the item number, so "KPrt1293" gives 293.
    const int number = l.objectName().mid(5).toInt();
    auto [r, i] = pack.Next();
    StorePlace(*r, kFields.at, PlaceOf(l), i);
    r->SetInt(ItemNo, number, i);
    r->SetInt(items::Alignment, l.Alignment(), i);
    r->SetText(FontName, l.Font().Name, i);
    r->SetInt(FontSize, l.Font().Size, i);
    r->SetInt(items::FontStyle, l.Font().Style, i);
    r->SetInt(AutoSize, l.AutoSize(), i);
    r->SetInt(ShowYen, l.ShowYen(), i);
    r->SetInt(ShowKanma, l.ShowKanma(), i);
    r->SetInt(FontSpace, l.FontSpace(), i);
    r->SetInt(Wrap, l.WordWrap(), i);
    r->SetInt(FontColor, LayoutColorValue(l.Font().Color), i);
    r->SetInt(HsyCD, l.HsyCD, i);
    pack.Done();
}

void Writer::WriteLineGrid(Slots& pack, const TNMLineGridEx& g) {
    using namespace linegrids;
    auto [r, i] = pack.Next();
    // Only the height is replaced by the band-derived one; the grid's left and top stay its own.
    const auto [rows, height] = RowsAndHeight(&g, g.RowCount(), g.Size.Height());
    Place place = PlaceOf(g);
    place.height = height;
    StorePlace(*r, kLineGridPlace, place, i);
    StoreGridStyle(g, *r, Style, i);
    r->SetInt(ColCount, g.ColCount(), i);
    // Only the ColCount-1 inner rules are written after the row count, at most kMaxRules of them.
    // Example: a rule at 150 pixels on a 120-pixel-per-inch screen is stored as 120.
    r->SetInt(RowCount, rows, i);
    // Rules are stored at 96 pixels per inch.
    for (int c = 0; c + 1 < g.ColCount() && c < kMaxRules; ++c)
        r->SetInt(Rule(i), RoundHalfAway(static_cast<long double>(g.ColLines(c)) * 96 / o_.pixelsPerInch), c);
    pack.Done();
}

// The fields of one column slot as the detail grid's column records and
// the take-off layout (take-off grid, version-100 head) hold them.
struct ColumnSlotFields {
    // Each member names the field of one column property; the slot index picks the column within
    // the record.
    RecordField number, width, printNo, fontName, fontSize, fontStyle, space, fontColor, yen, kanma,
        alignment, textLayout, code1;
};
// Used for the detail grid's own column records.
constexpr ColumnSlotFields kMeisaiColumn{meisai::ColumnNo, meisai::ColWidth, meisai::PrintNo, meisai::FontName,
                                         meisai::FontSize, meisai::FontStyle, meisai::Space, meisai::FontColor,
                                         meisai::Yen, meisai::Kanma, meisai::Alignment, meisai::TextLayout,
                                         meisai::Code1};
// Also used for version-100 detail grids, whose first columns go into the head record.
constexpr ColumnSlotFields kHiroiColumn{hiroi::ColumnNo, hiroi::ColWidth, hiroi::PrintNo, hiroi::FontName,
                                        hiroi::FontSize, hiroi::FontStyle, hiroi::Space, hiroi::FontColor,
                                        hiroi::Yen, hiroi::Kanma, hiroi::Alignment, hiroi::TextLayout,
                                        hiroi::Code1};

template <typename Column>
void StoreColumn(LayoutRecord& r, const ColumnSlotFields& f, int slot, int number, const Column& c, int printNo) {
    r.SetInt(f.number, number, slot);
    r.SetInt(f.width, Tenths(static_cast<long double>(c.ColWidth)), slot);
    r.SetInt(f.printNo, printNo, slot);
    r.SetText(f.fontName, c.ColFont.Name, slot);
    r.SetInt(f.fontSize, c.ColFont.Size, slot);
    r.SetInt(f.fontStyle, c.ColFont.Style, slot);
    r.SetInt(f.space, c.Space, slot);
    r.SetInt(f.fontColor, LayoutColorValue(c.ColFont.Color), slot);
    r.SetInt(f.yen, c.Yen, slot);
    r.SetInt(f.kanma, c.Kanma, slot);
    r.SetInt(f.alignment, c.ColAlign, slot);
    r.SetInt(f.textLayout, c.ColLayout, slot);
    r.SetInt(f.code1, c.ColCode1, slot);
}

// The print item a grid column derives for the older readers: the
// column's text settings with its wrap code and the link to its column.
template <typename Column>
void StoreColumnItem(LayoutRecord& r, int slot, int itemNo, const Column& c, int wrap, int linkNo) {
    using namespace items;
    // MeisaiDerived passes a linkNo of 0 for grids not linked to a take-off grid; otherwise the
    // value names the column.
    r.SetInt(ItemNo, itemNo, slot);
    r.SetInt(items::Alignment, c.ColAlign, slot);
    r.SetText(FontName, c.ColFont.Name, slot);
    r.SetInt(FontSize, c.ColFont.Size, slot);
    r.SetInt(items::FontStyle, c.ColFont.Style, slot);
    r.SetInt(ShowYen, c.Yen, slot);
    r.SetInt(ShowKanma, c.Kanma, slot);
    r.SetInt(FontSpace, c.Space, slot);
    r.SetInt(Wrap, wrap, slot);
    r.SetInt(FontColor, LayoutColorValue(c.ColFont.Color), slot);
    r.SetInt(HsyCD, c.ColCode1, slot);
    r.SetInt(LinkNo, linkNo, slot);
    r.SetInt(TextLayout, c.ColLayout, slot);
}

// Marks every column slot empty first, so slots past the last column read as unused rather than as
// column 0.
void PresetColumnNumbers(LayoutRecord& r, const RecordField& number) {
    for (int c = 0; c < meisai::kColumnSlots; ++c) r.SetInt(number, meisai::kEmptyColumn, c);
}

void Writer::WriteMeisai(const TNMMeisaiGridEx& g) {
    using namespace meisai;
    // Version-100 layouts carry the first kColumnSlots columns inside the head record, through the
    // take-off layout's slot fields, and get no off rectangle.
    const bool inlineColumns = o_.version == 100;
    const auto [rows, height] = RowsAndHeight(&g, g.RowCount(), g.Size.Height());
    LayoutRecord head(o_.recordSize, kMeisaiGrid);
    head.SetInt(SubKindField, kHead);
    Place place = PlaceOf(g);
    place.height = height;
    StorePlace(head, kMeisaiPlace, place);
    StoreGridStyle(g, head, Style, 0);
    head.SetInt(ColCount, g.ColCount());
    head.SetInt(RowCount, rows);
    head.SetInt(LinkNo, g.LinkNo);
    const auto& columns = g.Columns();
    // Bounded by both the column count and the stored columns, so the columns vector is never
    // indexed past its end.
    const int count = std::min<int>(g.ColCount(), int(columns.size()));
    if (inlineColumns) {
        PresetColumnNumbers(head, kHiroiColumn.number);
        for (int c = 0; c < kColumnSlots && c < count; ++c)
            StoreColumn(head, kHiroiColumn, c, c, columns[c], ColumnItem(columns[c].ColPrintNo));
    } else {
        head.SetInt(OffLeft, g.OffRect.Left);
        head.SetInt(OffTop, g.OffRect.Top);
        head.SetInt(OffRight, g.OffRect.Right);
        head.SetInt(OffBottom, g.OffRect.Bottom);
    }
    file_.records.push_back(head);

    // Column records start after the columns the head already holds, each record taking up to
    // kColumnSlots columns. If kColumnSlots were 8, 20 columns at version 800 would give records
    // for 0-7, 8-15 and 16-19. At version 100 only the records for 8-15 and 16-19 would be
    // written.
    for (int first = inlineColumns ? kColumnSlots : 0; first < count; first += kColumnSlots) {
        LayoutRecord r(o_.recordSize, kMeisaiGrid);
        r.SetInt(SubKindField, kColumns);
        PresetColumnNumbers(r, ColumnNo);
        for (int c = first; c < count && c < first + kColumnSlots; ++c) {
            StoreColumn(r, kMeisaiColumn, c - first, c, columns[c], ColumnItem(columns[c].ColPrintNo));
            r.SetInt(Wrap, columns[c].Wrap, c - first);
        }
        file_.records.push_back(r);
    }
    // Caption records start at version 200. A column with print item -1 and a non-empty caption
    // gets one record that names its index.
    if (o_.version < 200) return;
    for (int c = 0; c < count; ++c) {
        if (columns[c].ColPrintNo != -1 || columns[c].ColString.isEmpty()) continue;
        LayoutRecord r(o_.recordSize, kMeisaiGrid);
        r.SetInt(SubKindField, kCaption);
        r.SetInt(CaptionColumn, c);
        r.SetText(Caption, columns[c].ColString);
        file_.records.push_back(r);
    }
}

void Writer::WriteHiroi(const TNMHiroiGrid& g) {
    using namespace hiroi;
    // Takes the size from GetObjectLSize rather than Size. The layout's automatic flag decides
    // whether the detail-band rows replace the grid's own.
    const LogicalSize size = GetObjectLSize(&g);
    const auto [rows, height] = RowsAndHeight(&g, g.RowCount(), size.height, BandsOf(&g).automatic);
    LayoutRecord r(o_.recordSize, kHiroiGrid);
    r.SetInt(SubKindField, kSubKind);
    StorePlace(r, kHiroiPlace, {BandNo(&g), LayoutOfName(g.objectName()), size.left, size.top, size.width, height, Z(&g)});
    StoreGridStyle(g, r, Style, 0);
    r.SetInt(ColCount, g.ColCount());
    r.SetInt(RowCount, rows);
    r.SetInt(LinkNo, g.LinkNo);
    PresetColumnNumbers(r, ColumnNo);
    const auto& columns = g.Columns();
    // Only the first two columns are stored; HiroiDerived repeats them alternately across
    // ColCount.
    for (int c = 0; c < 2 && c < int(columns.size()); ++c)
        StoreColumn(r, kHiroiColumn, c, c, columns[c], columns[c].ColPrintNo);
    file_.records.push_back(r);
}

// Writes one kind of derived record per pass: print items in pass 0, caption labels in pass 1 and
// picture places for item 293 in pass 2. Each one sits at its column's first-row cell, offset by
// the grid's left and top.
void Writer::MeisaiDerived(const TNMMeisaiGridEx& g, int pass, Slots& items, Slots& images) {
    const int band = BandNo(&g), layout = LayoutOfName(g.objectName());
    const auto [rows, height] = RowsAndHeight(&g, g.RowCount(), g.Size.Height());
    const FirstRowCells cells(g, rows, height, o_);
    const int left = g.Size.Left(), top = g.Size.Top(), z = Z(&g);
    // A link object starting with 'H' makes each derived item carry its column index plus one as
    // its link.
    const bool linkedToHiroi = g.LinkObject.startsWith(QLatin1Char('H'));
    const auto& columns = g.Columns();
    for (int c = 0; c < cells.Count(); ++c) {
        const TMeiColumn& col = columns[c];
        const int item = ColumnItem(col.ColPrintNo);
        // The item must be positive, so columns of -1 or 0 derive none, and at version 100 it must
        // also be at most 292.
        if (pass == 0 && item > 0 && (o_.version != 100 || item <= 292)) {
            using namespace items;
            const FirstRowCells::Place p = cells.Item(c);
            auto [r, i] = items.Next();
            // z + 1 draws the derived item above the grid itself.
            StorePlace(*r, kFields.at, {band, layout, left + p.left, top + p.top, p.width, p.height, z + 1}, i);
            // Wrap code 3 goes only to wrapping columns at version 500 and later; every other
            // column gets 2.
            StoreColumnItem(*r, i, item, col, col.Wrap && o_.version >= 500 ? 3 : 2, linkedToHiroi ? c + 1 : 0);
            items.Done();
        } else if (pass == 1 && col.ColPrintNo == -1 && !col.ColString.isEmpty()) {
            using namespace label;
            const FirstRowCells::Place p = cells.Caption(c);
            LayoutRecord r(o_.recordSize, kLabel);
            StorePlace(r, kFields.at, {band, layout, left + p.left, top + p.top, p.width, p.height, z + 1});
            r.SetText(Caption, col.ColString);
            r.SetInt(label::Alignment, col.ColAlign);
            r.SetText(FontName, col.ColFont.Name);
            r.SetInt(FontSize, col.ColFont.Size);
            r.SetInt(label::FontStyle, col.ColFont.Style);
            r.SetInt(FontColor, LayoutColorValue(col.ColFont.Color));
            // The derived flag is written only from version 200.
            if (o_.version >= 200) r.SetInt(Derived, 1);
            file_.records.push_back(r);
        } else if (pass == 2 && item == 293) {
            using namespace images;
            const FirstRowCells::Place p = cells.Picture(c);
            auto [r, i] = images.Next();
            // Pictures stay at the grid's own z, below the items and captions at z + 1.
            StorePlace(*r, kFields.at, {band, layout, left + p.left, top + p.top, p.width, p.height, z}, i);
            r->SetText(Picture, PicturePlace(band, layout), i);
            images.Done();
        }
    }
}

// Writes one item per column n, alternating between the two stored columns: even n uses column 0
// and odd n uses column 1.
void Writer::HiroiDerived(const TNMHiroiGrid& g, Slots& items) {
    using namespace items;
    const int band = BandNo(&g), layout = LayoutOfName(g.objectName());
    const LogicalSize size = GetObjectLSize(&g);
    const int ppi = o_.pixelsPerInch;
    // The row count is at least 1, so the division never is by zero; rowPixels is one row's height
    // at the options' resolution.
    const int rows = std::max(1, g.RowCount());
    const int rowPixels = MmToPixels(ppi, size.height / 10.0L) / rows;
    const auto& columns = g.Columns();
    // A grid with fewer than two stored columns derives nothing.
    if (columns.size() < 2) return;
    // The first column's text layout sets the vertical place of every item.
    const TTextLayout vertical = columns[0].ColLayout;
    long double before = 0;  // millimetres of the visible columns before n
    for (int n = 0; n < g.ColCount(); ++n) {
        const THiroiColumn& col = columns[n % 2];
        const int fontPixels = CharHeightOf(col.ColFont, o_);
        int topPixels = 2;
        // Example: 30-pixel rows and a 16-pixel font give a top of 7 when centred, 14 at the
        // bottom and 2 otherwise.
        if (vertical == tlCenter) topPixels = (rowPixels - fontPixels) / 2;
        if (vertical == tlBottom) topPixels = rowPixels - fontPixels;
        auto [r, i] = items.Next();
        // Each item sits 2 pixels right of its column's start, is 4 pixels narrower than the
        // column and is 2 pixels taller than the font.
        StorePlace(*r, kFields.at,
                   {band, layout, size.left + PixelsToTenths(2) + Tenths(before), size.top + PixelsToTenths(topPixels),
                    Tenths(col.ColWidth) - PixelsToTenths(4), PixelsToTenths(fontPixels + 2), Z(&g)},
                   i);
        // On the detail band, pairs of columns share a link number n/2 + 1, so columns 0 and 1
        // give 1 and columns 2 and 3 give 2. Elsewhere each column gets n + 1.
        StoreColumnItem(*r, i, col.ColPrintNo, col, 2, band == 2 ? n / 2 + 1 : n + 1);
        items.Done();
        before += col.ColWidth;
    }
}

void Writer::WriteDerived(const std::vector<QWidget*>& objects) {
    // All detail grids go through each pass before the next pass starts. Their derived items
    // therefore come before any caption label, and picture places come last. Each pass opens packs
    // of its own.
    for (int pass = 0; pass < 3; ++pass) {
        Slots items(file_, o_.recordSize, kItems, items::kSlots);
        Slots images(file_, o_.recordSize, kImages, images::kSlots);
        for (QWidget* w : objects)
            if (auto* g = dynamic_cast<const TNMMeisaiGridEx*>(w)) MeisaiDerived(*g, pass, items, images);
    }
    {
        // Take-off grid items follow, in packs of their own.
        Slots items(file_, o_.recordSize, kItems, items::kSlots);
        for (QWidget* w : objects)
            if (auto* g = dynamic_cast<const TNMHiroiGrid*>(w)) HiroiDerived(*g, items);
    }
    if (o_.version == 100) return;  // item 293 is not kept
    Slots images(file_, o_.recordSize, kImages, images::kSlots);
    for (QWidget* w : objects) {
        auto* l = dynamic_cast<const TNMLabelEx*>(w);
        const QString name = w->objectName();
        // name.mid(5) skips "KPrt" and the layout digit, so only labels of item 293 pass.
        if (!l || !name.startsWith("KPrt") || name.mid(5).toInt() != 293 || !ItemKept(293)) continue;
        using namespace layout::images;
        // Each placed item-293 label gets a picture record at its own place, referenced through
        // PicturePlace.
        auto [r, i] = images.Next();
        const Place place = PlaceOf(*l);
        StorePlace(*r, kFields.at, place, i);
        r->SetText(Picture, PicturePlace(place.band, place.layout), i);
        images.Done();
    }
}

void Writer::WriteObjects(const std::vector<QWidget*>& objects, bool selection) {
    // Objects that lie on no band are left out of every kind.
    const auto ofKind = [&](const char* prefix) {
        std::vector<QWidget*> out;
        for (QWidget* w : objects)
            if (w->objectName().startsWith(QLatin1String(prefix)) && BandNo(w) != 0) out.push_back(w);
        return out;
    };
    {
        // Kinds are written in a fixed order: shapes, images, labels, items, line grids, detail
        // grids, then take-off grids.
        Slots pack(file_, o_.recordSize, kShapes, shapes::kSlots);
        for (QWidget* w : ofKind("SPrt"))
            if (auto* s = dynamic_cast<const TNMShapeEx*>(w)) WriteShape(pack, *s);
    }
    {
        Slots pack(file_, o_.recordSize, kImages, images::kSlots);
        for (QWidget* w : ofKind("IPrt"))
            if (auto* i = dynamic_cast<const TNMImageEx*>(w)) WriteImage(pack, *i);
    }
    for (QWidget* w : ofKind("LPrt"))
        if (auto* l = dynamic_cast<const TNMLabelEx*>(w)) WriteLabel(*l);
    {
        Slots pack(file_, o_.recordSize, kItems, items::kSlots);
        // Items the version cannot hold are skipped by their number.
        for (QWidget* w : ofKind("KPrt"))
            if (auto* l = dynamic_cast<const TNMLabelEx*>(w); l && ItemKept(w->objectName().mid(5).toInt()))
                WriteItem(pack, *l);
    }
    {
        Slots pack(file_, o_.recordSize, kLineGrids, linegrids::kSlots);
        for (QWidget* w : ofKind("GPrt"))
            if (auto* g = dynamic_cast<const TNMLineGridEx*>(w)) WriteLineGrid(pack, *g);
    }
    for (QWidget* w : ofKind("MPrt"))
        if (auto* g = dynamic_cast<const TNMMeisaiGridEx*>(w)) WriteMeisai(*g);
    // A selection copies no take-off grids.
    if (selection) return;
    for (QWidget* w : ofKind("HPrt"))
        if (auto* g = dynamic_cast<const TNMHiroiGrid*>(w)) WriteHiroi(*g);
}

void Writer::WritePictures() {
    if (o_.recordSize < kRecordSize) return;  // 207-byte layouts keep no pictures
    for (const auto& [number, image] : pictures_) {
        QByteArray data = image->PictureData();
        // An image with no stored bytes but a non-null picture is saved as BMP into the buffer.
        if (data.isEmpty() && !image->Picture().isNull()) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image->Picture().save(&buffer, "BMP");
        }
        // The data is split into kChunk-sized pieces, and each record carries the image number and
        // the total size. Empty data writes no record. Example: data of two and a half chunks
        // gives three records.
        for (qsizetype at = 0; at < data.size(); at += picture::kChunk) {
            LayoutRecord r(kRecordSize, kPictureData);
            r.SetInt(picture::Number, number);
            r.SetInt(picture::Total, data.size());
            r.SetRaw(picture::kData, data.mid(at, picture::kChunk));
            file_.records.push_back(r);
        }
    }
}

}  // namespace

// Page records come first and derived entries precede the objects. WriteObjects must run before
// WritePictures, which writes the pictures WriteImage collected.
LayoutFile BuildLayoutFile(const DesignSurface& surface, const TDesignPage& page, const PageHead& head,
                           const LayoutWriteOptions& options) {
    LayoutFile file;
    const BandUse use = UsedBands(surface);
    PageHead h = head;
    // The options' version overrides the version of the given head.
    h.version = options.version;
    AppendPageRecords(file, page, h, use, options.recordSize);
    const auto bands = WrittenBands(page, use);
    const std::vector<QWidget*> objects = surface.Objects().ObjectsInCreationOrder();
    Writer writer(surface, options, bands, file);
    writer.WriteDerived(objects);
    writer.WriteObjects(objects, false);
    writer.WritePictures();
    return file;
}

LayoutFile BuildSelectionFile(const DesignSurface& surface, const TDesignPage& page,
                              const std::vector<QWidget*>& selection, int pixelsPerInch) {
    LayoutFile file;
    // Apart from the resolution these are the default options: version 800 and full-size records,
    // so pictures are written too.
    LayoutWriteOptions options;
    options.pixelsPerInch = pixelsPerInch;
    const auto bands = WrittenBands(page, UsedBands(surface));
    // In creation order, as the whole layout keeps them.
    std::vector<QWidget*> ordered;
    // The selection's own order is dropped; the set only filters the surface's creation order.
    const QSet<QWidget*> chosen(selection.begin(), selection.end());
    for (QWidget* w : surface.Objects().ObjectsInCreationOrder())
        if (chosen.contains(w)) ordered.push_back(w);
    Writer writer(surface, options, bands, file);
    writer.WriteObjects(ordered, true);
    writer.WritePictures();
    return file;
}

QString SaveFailedMessage(const QString& path) {
    // The path follows the message on a new line after CR LF.
    return QStringLiteral("レイアウトファイルを保存できません。\r\n%1").arg(path);
}

}  // namespace nm::designer
