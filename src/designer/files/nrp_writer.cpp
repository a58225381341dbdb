// The writer of old ".nrp" layouts (see nrp_layout.h).
#include "designer/files/nrp_layout.h"

#include "designer/files/surface_page.h"
#include "designer/files/writer_parts.h"
#include "designer/surface/design_surface.h"
#include "layoutfile/layout_styles.h"
#include "layoutfile/nrp_fields.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"
#include "layoutobjects/shape_ex.h"

#include <QFileInfo>

#include <cmath>

namespace nm::designer {

namespace {

// The highest print item the old format holds.
constexpr int kLastOldItem = 169;

// Converts tenths of a millimetre to the millimetres the old format stores: 125 gives 12.5.
double OldMm(int tenths) { return tenths / 10.0; }

// The placement fields of a line grid record. Both the ruled grid drawn under a detail grid and a
// plain line grid are placed through this one set.
const PlacedFields kOldLineGridAt{nrp::linegrids::Band,  nrp::linegrids::Layout, nrp::linegrids::Left,
                                  nrp::linegrids::Top,   nrp::linegrids::Width,  nrp::linegrids::Height,
                                  nrp::linegrids::ZOrder};

// Writes one page into `file_` in the old layout's record kinds. It holds references to its inputs
// and to the output file, so none of them may go before the writer does. `bands_` is worked out
// once from the page and the bands in use, and every method reads it.
class NrpWriter {
public:
    NrpWriter(const DesignSurface& surface, const TDesignPage& page, const PageHead& head,
              const LayoutWriteOptions& options, LayoutFile& file)
        : surface_(surface), page_(page), head_(head), o_(options), file_(file),
          bands_(WrittenBands(page, UsedBands(surface))) {}

    void Header();
    void Texts();
    void DetailGrids(const std::vector<QWidget*>& objects);
    void Objects(const std::vector<QWidget*>& objects);

private:
    // An object's band and layout in the old format's terms: a column
    // header object lies on the page header, moved down by its height.
    struct Where {
        // `band` and `layout` are the values written to the record. `shift` is added to the top,
        // in tenths, before that top is converted.
        int band = 0, layout = 0, shift = 0;
    };
    // The layout number comes from the object's name and indexes `bands_`. Band 4 is written as
    // band 1, lowered by that layout's page header height. For example, a top of 30 with a head of
    // 400 is written as 43.0 mm.
    Where WhereOf(const QWidget* w) const {
        const int band = BandOf(surface_, w), layout = LayoutOfName(w->objectName());
        if (band == 4) return {1, layout, bands_[layout].head};
        return {band, layout, 0};
    }
    // Only objects of layouts 1 and 2 on a band are written.
    bool Kept(const QWidget* w) const {
        // Band 0 and layouts other than 1 and 2 are dropped from every kind of record, detail
        // grids included.
        const int layout = LayoutOfName(w->objectName());
        return (layout == 1 || layout == 2) && BandOf(surface_, w) != 0;
    }
    // The stacking order counted within the object's band on the surface.
    int Z(const QWidget* w) const { return ZOrderInBand(surface_, w); }
    // The rows and height (0.1 mm) a grid is written with: on the detail
    // band, its layout's rows of the detail row height.
    std::pair<int, int> RowsAndHeight(const TNMGridBase& g, int height) const {
        // Off the detail band the grid keeps its own row count and the height passed in. On the
        // detail band, 10 rows of a detail height of 50 give {10, 500}, so that 50.0 mm is written
        // whatever the grid's drawn height is.
        if (BandOf(surface_, &g) != 2) return {g.RowCount(), height};
        const LayoutBands& b = bands_[LayoutOfName(g.objectName())];
        return {b.rows, b.rows * b.detail};
    }
    // Fills the seven placement fields of slot `slot`. All four lengths are taken in tenths and
    // converted to millimetres, and only the top gets the band shift.
    static void Put(LayoutRecord& r, const PlacedFields& at, int slot, const Where& where, int left, int top,
                    int width, int height, int z) {
        r.SetInt(at.band, where.band, slot);
        r.SetInt(at.layout, where.layout, slot);
        r.SetReal(at.left, OldMm(left), slot);
        r.SetReal(at.top, OldMm(top + where.shift), slot);
        r.SetReal(at.width, OldMm(width), slot);
        r.SetReal(at.height, OldMm(height), slot);
        r.SetInt(at.zOrder, z, slot);
    }
    // Writes the brush and then six pen widths and styles under pen indexes 0 to 5. The indexes
    // run left, top, right and bottom, then horizontal and vertical. The column and row counts
    // come from the caller, not from the grid.
    static void PutGridStyle(LayoutRecord& r, int slot, const TNMGridBase& g, int columns, int rows) {
        using namespace nrp::linegrids;
        r.SetInt(BrushColor, LayoutColorValue(g.Brush().color()), slot);
        r.SetInt(BrushStyle, LayoutBrushStyleCode(g.Brush().style()), slot);
        const QPen* pens[6] = {&g.LeftPen(), &g.TopPen(), &g.RightPen(), &g.BottomPen(), &g.HorPen(), &g.VerPen()};
        for (int p = 0; p < 6; ++p) {
            r.SetInt(PenWidth(p), pens[p]->width(), slot);
            r.SetInt(PenStyle(p), LayoutPenStyleCode(pens[p]->style()), slot);
        }
        r.SetInt(ColCount, columns, slot);
        r.SetInt(RowCount, rows, slot);
    }

    void ColumnItems(const TNMMeisaiGridEx& g, const FirstRowCells& cells, Slots& pack);
    void ColumnCaptions(const TNMMeisaiGridEx& g, const FirstRowCells& cells);
    void RuledGridOf(const TNMMeisaiGridEx& g, int rows, int height, Slots& pack);

    void WriteShape(Slots& pack, const TNMShapeEx& s);
    void WriteImage(Slots& pack, const TNMImageEx& image);
    void WriteLabel(const TNMLabelEx& l);
    void WriteItem(Slots& pack, const TNMLabelEx& l, int number);
    void WriteLineGrid(Slots& pack, const TNMLineGridEx& g);

    const DesignSurface& surface_;
    const TDesignPage& page_;
    const PageHead& head_;
    const LayoutWriteOptions& o_;
    LayoutFile& file_;
    std::array<LayoutBands, 8> bands_;
};

void NrpWriter::Header() {
    using namespace nrp::header;
    // A header record is always the first record written into the file.
    LayoutRecord h(nrp::kRecordSize, nrp::kind::Header);
    h.SetInt(Paper, page_.paper);
    // An empty custom size leaves the field as the new record holds it. A text that is not a
    // number is written as 0.
    if (!page_.customWidth.isEmpty()) h.SetReal(PageWidth, page_.customWidth.toDouble());
    if (!page_.customHeight.isEmpty()) h.SetReal(PageLength, page_.customHeight.toDouble());
    // Only the left and top margins have fields in this format.
    h.SetReal(LeftMargin, page_.margins[0].toDouble());
    h.SetReal(TopMargin, page_.margins[1].toDouble());
    h.SetInt(PgSta, page_.pgSta.toInt());
    h.SetInt(PgInt, page_.pgInt.toInt());
    h.SetInt(PgPat, page_.pageNumberStyle);
    h.SetInt(rSu1, page_.rSu1);
    h.SetInt(rSyo0, page_.rSyou0);
    h.SetInt(rSyousu, page_.alignPoints);
    h.SetInt(rSu0, page_.rSu0);
    h.SetInt(rTan0, page_.rTan0);
    h.SetInt(rKin0, page_.rKin0);
    h.SetInt(Rows1, bands_[1].rows);
    h.SetInt(Rows2, bands_[2].rows);
    // Both layouts are written with layout 1's detail height.
    h.SetReal(RowHeight, OldMm(bands_[1].detail));
    // Page header and column header (0 when the column header is not used)
    // summed in 0.0001 mm, so that the float holds the sum of the two.
    const auto headOf = [&](int layout) {
        // The sum is (head + columnHead) / 10 mm. For example, 400 and 125 give 525000 / 10000 =
        // 52.5.
        const long long sum = bands_[layout].head * 1000LL + bands_[layout].columnHead * 1000LL;
        return double(sum) / 10000.0;
    };
    h.SetReal(HeadHeight1, headOf(1));
    h.SetReal(HeadHeight2, headOf(2));
    h.SetText(rJiyoM1, page_.jiyoM1);
    h.SetText(rJiyoM2, page_.jiyoM2);
    h.SetText(rZenM1, page_.zenM1);
    // The report kind and title mode are stored as digit characters, so a report kind of 2 is
    // written as the character '2'.
    h.SetInt(ReportKind, '0' + head_.repKind);
    h.SetInt(Version, nrp::kWrittenVersion);
    h.SetText(FontName, head_.font.name);
    h.SetInt(FontSize, head_.font.size);
    h.SetInt(HeadSW, '1' + page_.titleMode);
    h.SetText(gTitle2, page_.title2);
    h.SetInt(FootHeight, page_.QRBand3_Size_Height);
    file_.records.push_back(h);
}

void NrpWriter::Texts() {
    using namespace nrp::texts;
    // The estimate texts are always written. The invoice and other texts are written only for an
    // estimate report, because the loop breaks at the second kind otherwise. Each kind reads three
    // texts from `documentTexts`, starting at three times its distance from the estimate kind.
    for (const uint8_t recordKind : {nrp::kind::EstimateTexts, nrp::kind::InvoiceTexts, nrp::kind::OtherTexts}) {
        if (recordKind != nrp::kind::EstimateTexts && head_.repKind != kEstimate) break;
        LayoutRecord r(nrp::kRecordSize, recordKind);
        const int first = (recordKind - nrp::kind::EstimateTexts) * 3;
        r.SetText(Text1, page_.documentTexts[first]);
        r.SetText(Text2, page_.documentTexts[first + 1]);
        r.SetText(Text3, page_.documentTexts[first + 2]);
        file_.records.push_back(r);
    }
    // The "last page" flag gets a record of its own, written after the texts.
    LayoutRecord ruiKu(nrp::kRecordSize, nrp::kind::RuiKu);
    ruiKu.SetInt(nrp::RuiKu, page_.ruiKuLastPage);
    file_.records.push_back(ruiKu);
}

void NrpWriter::ColumnItems(const TNMMeisaiGridEx& g, const FirstRowCells& cells, Slots& pack) {
    using namespace nrp::items;
    const Where where = WhereOf(&g);
    const TOffRect& m = g.OffRect;
    // Walks the first row's cells. Only columns with a print number from 0 to 169 become item
    // slots, and every other column is skipped.
    for (int c = 0; c < cells.Count(); ++c) {
        const TMeiColumn& col = g.Columns()[c];
        if (col.ColPrintNo < 0 || col.ColPrintNo > kLastOldItem) continue;
        FirstRowCells::Place p = cells.Item(c);
        // For example, with offsets of 2 on the left and 3 on the right, the left moves 2 to the
        // left and the width grows by 5.
        if (col.ColAlign == taCenter) {
            // A centred item spans the whole cell.
            p.left -= m.Left;
            p.width += m.Left + m.Right;
        }
        auto [r, i] = pack.Next();
        // The item is placed at the grid's corner plus the cell's place. Its height is the column
        // font's height, not the cell's height.
        Put(*r, kFields.at, i, where, g.Size.Left() + p.left, g.Size.Top() + p.top, p.width, cells.FontHeight(c),
            Z(&g));
        r->SetInt(ItemNo, col.ColPrintNo, i);
        r->SetInt(Alignment, col.ColAlign, i);
        r->SetText(FontName, col.ColFont.Name, i);
        r->SetInt(FontSize, col.ColFont.Size, i);
        r->SetInt(nrp::items::FontStyle, col.ColFont.Style, i);
        r->SetInt(ShowYen, col.Yen, i);
        r->SetInt(ShowKanma, col.Kanma, i);
        r->SetInt(FontSpace, col.Space, i);
        pack.Done();
    }
}

// A column with no print item (-1) and a non-empty caption becomes a label record of its own, in
// slot 0. Its stacking order is one above the grid's, so it is drawn over the grid's rules.
void NrpWriter::ColumnCaptions(const TNMMeisaiGridEx& g, const FirstRowCells& cells) {
    using namespace nrp::label;
    const Where where = WhereOf(&g);
    for (int c = 0; c < cells.Count(); ++c) {
        const TMeiColumn& col = g.Columns()[c];
        if (col.ColPrintNo != -1 || col.ColString.isEmpty()) continue;
        const FirstRowCells::Place p = cells.Caption(c);
        LayoutRecord r(nrp::kRecordSize, nrp::kind::Label);
        Put(r, kFields.at, 0, where, g.Size.Left() + p.left, g.Size.Top() + p.top, p.width, p.height, Z(&g) + 1);
        r.SetText(Caption, col.ColString);
        r.SetInt(Alignment, col.ColAlign);
        r.SetText(FontName, col.ColFont.Name);
        r.SetInt(FontSize, col.ColFont.Size);
        r.SetInt(nrp::label::FontStyle, col.ColFont.Style);
        file_.records.push_back(r);
    }
}

void NrpWriter::RuledGridOf(const TNMMeisaiGridEx& g, int rows, int height, Slots& pack) {
    using namespace nrp::linegrids;
    // Columns beyond the line grid's limit are neither counted nor ruled.
    const int columns = std::min(g.ColCount(), TNMLineGridEx::kMaxColumns);
    auto [r, i] = pack.Next();
    // The height comes from the caller, so on the detail band it is the rows times the detail
    // height, not the grid's own height.
    Put(*r, kOldLineGridAt, i, WhereOf(&g), g.Size.Left(), g.Size.Top(), g.Size.Width(), height, Z(&g));
    PutGridStyle(*r, i, g, columns, rows);
    // The inner rules on the column boundaries, in pixels at 96 per inch
    // rounded half to even.
    long double sum = 0;
    // Rule c sits after the first c + 1 column widths in millimetres. Widths of 20 and 30 give 20
    // × 96 / 25.4 = 75.6, written as 76, and then 50 gives 189.
    for (int c = 0; c + 1 < columns; ++c) {
        sum += g.ColWidth(c);
        r->SetInt(Rule(i), int(std::nearbyint(sum * 96 / 25.4L)), c);
    }
    pack.Done();
}

// Writes every kept detail grid in three passes: all item slots first, then all caption labels,
// then all ruled grids. The record kinds follow one another in that order.
void NrpWriter::DetailGrids(const std::vector<QWidget*>& objects) {
    std::vector<const TNMMeisaiGridEx*> grids;
    for (QWidget* w : objects)
        if (auto* g = dynamic_cast<const TNMMeisaiGridEx*>(w); g && Kept(w)) grids.push_back(g);
    // The cells are worked out again for each pass from the same rows, height and options.
    const auto cellsOf = [&](const TNMMeisaiGridEx& g) {
        const auto [rows, height] = RowsAndHeight(g, g.Size.Height());
        return FirstRowCells(g, rows, height, o_);
    };
    {
        // The braces end this Slots object's life before the caption labels are appended.
        Slots items(file_, nrp::kRecordSize, nrp::kind::Items, nrp::items::kSlots);
        for (const TNMMeisaiGridEx* g : grids) ColumnItems(*g, cellsOf(*g), items);
    }
    for (const TNMMeisaiGridEx* g : grids) ColumnCaptions(*g, cellsOf(*g));
    Slots lines(file_, nrp::kRecordSize, nrp::kind::LineGrids, nrp::linegrids::kSlots);
    for (const TNMMeisaiGridEx* g : grids) {
        const auto [rows, height] = RowsAndHeight(*g, g->Size.Height());
        RuledGridOf(*g, rows, height, lines);
    }
}

// A shape fills one slot of the shapes pack with its place, brush, pen and shape kind.
void NrpWriter::WriteShape(Slots& pack, const TNMShapeEx& s) {
    using namespace nrp::shapes;
    auto [r, i] = pack.Next();
    Put(*r, kFields.at, i, WhereOf(&s), s.Size.Left(), s.Size.Top(), s.Size.Width(), s.Size.Height(), Z(&s));
    r->SetInt(BrushColor, LayoutColorValue(s.Brush().color()), i);
    r->SetInt(BrushStyle, LayoutBrushStyleCode(s.Brush().style()), i);
    r->SetInt(PenColor, LayoutColorValue(s.Pen().color()), i);
    r->SetInt(PenStyle, LayoutPenStyleCode(s.Pen().style()), i);
    r->SetInt(PenWidth, s.Pen().width(), i);
    r->SetInt(ShapeType, s.Shape(), i);
    pack.Done();
}

void NrpWriter::WriteImage(Slots& pack, const TNMImageEx& image) {
    using namespace nrp::images;
    auto [r, i] = pack.Next();
    // The image's own width and height are written, whatever its auto-size and stretch flags say.
    Put(*r, kFields.at, i, WhereOf(&image), image.Size.Left(), image.Size.Top(), image.Size.Width(),
        image.Size.Height(), Z(&image));
    // The picture file's name without folder and extension: the reader
    // takes the ".bmp" of that name beside the layout.
    QString name = QFileInfo(image.FileName).fileName();
    // Drops the last four characters, so that "logo.bmp" leaves "logo".
    name.chop(4);
    r->SetText(Picture, name, i);
    r->SetInt(AutoSize, image.AutoSize, i);
    r->SetInt(Stretch, image.Stretch, i);
    pack.Done();
}

// Each label gets a whole record of its own, not a slot in a pack.
void NrpWriter::WriteLabel(const TNMLabelEx& l) {
    using namespace nrp::label;
    LayoutRecord r(nrp::kRecordSize, nrp::kind::Label);
    Put(r, kFields.at, 0, WhereOf(&l), l.Size.Left(), l.Size.Top(), l.Size.Width(), l.Size.Height(), Z(&l));
    r.SetText(Caption, l.Caption());
    r.SetInt(Alignment, l.Alignment());
    r.SetText(FontName, l.Font().Name);
    r.SetInt(FontSize, l.Font().Size);
    r.SetInt(nrp::label::FontStyle, l.Font().Style);
    r.SetInt(AutoSize, l.AutoSize());
    file_.records.push_back(r);
}

// `number` is the print item number taken from the object's name, not from the label.
void NrpWriter::WriteItem(Slots& pack, const TNMLabelEx& l, int number) {
    using namespace nrp::items;
    auto [r, i] = pack.Next();
    Put(*r, kFields.at, i, WhereOf(&l), l.Size.Left(), l.Size.Top(), l.Size.Width(), l.Size.Height(), Z(&l));
    r->SetInt(ItemNo, number, i);
    r->SetInt(Alignment, l.Alignment(), i);
    r->SetText(FontName, l.Font().Name, i);
    r->SetInt(FontSize, l.Font().Size, i);
    r->SetInt(nrp::items::FontStyle, l.Font().Style, i);
    r->SetInt(AutoSize, l.AutoSize(), i);
    r->SetInt(ShowYen, l.ShowYen(), i);
    r->SetInt(ShowKanma, l.ShowKanma(), i);
    r->SetInt(FontSpace, l.FontSpace(), i);
    r->SetInt(Wrap, l.WordWrap(), i);
    pack.Done();
}

void NrpWriter::WriteLineGrid(Slots& pack, const TNMLineGridEx& g) {
    using namespace nrp::linegrids;
    // Like a ruled grid, a line grid on the detail band takes the rows and height of its layout's
    // detail band.
    const auto [rows, height] = RowsAndHeight(g, g.Size.Height());
    auto [r, i] = pack.Next();
    Put(*r, kOldLineGridAt, i, WhereOf(&g), g.Size.Left(), g.Size.Top(), g.Size.Width(), height, Z(&g));
    PutGridStyle(*r, i, g, g.ColCount(), rows);
    // Rules are stored at 96 pixels per inch.
    for (int c = 0; c + 1 < g.ColCount(); ++c)
        r->SetInt(Rule(i), RoundHalfAway(static_cast<long double>(g.ColLines(c)) * 96 / o_.pixelsPerInch), c);
    pack.Done();
}

// Writes the remaining objects by name prefix in a fixed order: shapes, images, labels, items,
// then line grids. Each prefix keeps only kept objects of the matching class, in the order they
// were created.
void NrpWriter::Objects(const std::vector<QWidget*>& objects) {
    const auto ofKind = [&](const char* prefix) {
        std::vector<QWidget*> out;
        for (QWidget* w : objects)
            if (w->objectName().startsWith(QLatin1String(prefix)) && Kept(w)) out.push_back(w);
        return out;
    };
    {
        Slots pack(file_, nrp::kRecordSize, nrp::kind::Shapes, nrp::shapes::kSlots);
        for (QWidget* w : ofKind("SPrt"))
            if (auto* s = dynamic_cast<const TNMShapeEx*>(w)) WriteShape(pack, *s);
    }
    {
        Slots pack(file_, nrp::kRecordSize, nrp::kind::Images, nrp::images::kSlots);
        for (QWidget* w : ofKind("IPrt"))
            if (auto* i = dynamic_cast<const TNMImageEx*>(w)) WriteImage(pack, *i);
    }
    for (QWidget* w : ofKind("LPrt"))
        if (auto* l = dynamic_cast<const TNMLabelEx*>(w)) WriteLabel(*l);
    {
        Slots pack(file_, nrp::kRecordSize, nrp::kind::Items, nrp::items::kSlots);
        for (QWidget* w : ofKind("KPrt")) {
            // The digits after the name's fifth character. A name with no number there gives 0.
            const int number = w->objectName().mid(5).toInt();
            // An item number above 169 is not written. The object is skipped, and nothing else is
            // written in its place.
            if (auto* l = dynamic_cast<const TNMLabelEx*>(w); l && number <= kLastOldItem) WriteItem(pack, *l, number);
        }
    }
    Slots pack(file_, nrp::kRecordSize, nrp::kind::LineGrids, nrp::linegrids::kSlots);
    for (QWidget* w : ofKind("GPrt"))
        if (auto* g = dynamic_cast<const TNMLineGridEx*>(w)) WriteLineGrid(pack, *g);
}

}  // namespace

// The order of the calls is the order of the records in the file: header, texts, detail grids,
// then the other objects. Both object passes use one list in creation order.
LayoutFile BuildNrpFile(const DesignSurface& surface, const TDesignPage& page, const PageHead& head,
                        const LayoutWriteOptions& options) {
    LayoutFile file;
    NrpWriter writer(surface, page, head, options, file);
    writer.Header();
    writer.Texts();
    const std::vector<QWidget*> objects = surface.Objects().ObjectsInCreationOrder();
    writer.DetailGrids(objects);
    writer.Objects(objects);
    return file;
}

}  // namespace nm::designer
