// The reader of old ".nrp" layouts for the designer (see nrp_layout.h).
#include "designer/files/nrp_layout.h"

#include "layoutfile/layout_building.h"
#include "layoutfile/layout_styles.h"
#include "layoutfile/nrp_fields.h"
#include "layoutfile/object_walk.h"
#include "layoutfile/pictures_beside.h"
#include "layoutfile/printitems/print_item_catalog.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"
#include "layoutobjects/shape_ex.h"

#include <QSet>

#include <algorithm>

namespace nm::designer {

namespace {

// Turns tenths into millimetre text: 125 gives "12.5" and 120 gives "12".
QString OldMmText(int tenths) { return QString::number(tenths / 10.0); }
// Zero reads as an empty text.
QString OldNumberText(int64_t value) { return value == 0 ? QString() : QString::number(value); }

class NrpLoader {
public:
    NrpLoader(const LayoutFile& file, const LoadRequest& request, LoadedLayout& out)
        : file_(file), request_(request), out_(out) {}

    void Run();

private:
    void Header(const LayoutRecord& r);
    void Texts(const LayoutRecord& r);
    void Shapes(const LayoutRecord& r);
    void Images(const LayoutRecord& r);
    void Label(const LayoutRecord& r);
    void Items(const LayoutRecord& r);
    void LineGrids(const LayoutRecord& r);

    // The band and layout of a slot, checked; geometry converted to 0.1 mm.
    void Place(TNMPrintableSize& size, const LayoutRecord& r, const PlacedFields& at, int slot) const {
        // Band and layout go to CheckOldPlace before any length. Each length is converted by
        // LengthTenths and narrowed to 16 bits.
        CheckOldPlace(int(r.Int(at.band, slot)), int(r.Int(at.layout, slot)));
        size.SetLeft(int16_t(LengthTenths(r, at.left, slot)));
        size.SetTop(int16_t(LengthTenths(r, at.top, slot)));
        size.SetWidth(int16_t(LengthTenths(r, at.width, slot)));
        size.SetHeight(int16_t(LengthTenths(r, at.height, slot)));
    }
    // Puts the object among the read ones; every object counts.
    template <typename T>
    T* Stage(std::unique_ptr<T> object, const QString& name, const LayoutRecord& r, const PlacedFields& at,
             int slot) {
        // The stacking key is the band times 1000 plus the stored z, then the name: band 2, z 5
        // and "SPrt13" give "2005SPrt13".
        const int band = int(r.Int(at.band, slot));
        object->setObjectName(name);
        Place(object->Size, r, at, slot);
        T* raw = object.get();
        names_.insert(name);
        out_.stacking << QString::number(band * 1000 + int(r.Int(at.zOrder, slot))) + name;
        out_.objects.push_back({std::move(object), band});
        // curBand ends as the band of the last object staged.
        out_.curBand = band;
        // objects_ counts every staged object, so shape and ruled-grid names share it and skip the
        // numbers other objects took.
        ++objects_;
        return raw;
    }
    // Joins prefix, layout digit and number: ("SPrt", 1, 0) gives "SPrt10".
    static QString Named(const char* prefix, int layout, int number) {
        return QLatin1String(prefix) + QString::number(layout) + QString::number(number);
    }
    int FileVersion() const { return out_.head.version; }

    const LayoutFile& file_;
    const LoadRequest& request_;
    LoadedLayout& out_;
    QSet<QString> names_;
    // The running counters the names are made of.
    int objects_ = 0, images_ = 0, labels_ = 1;
};

void NrpLoader::Header(const LayoutRecord& r) {
    using namespace nrp::header;
    TDesignPage& page = out_.page;
    PageHead& head = out_.head;
    const int paper = int(r.Int(Paper));
    // A paper code outside 0 to kCustomPaper falls back to A4.
    page.paper = paper >= 0 && paper <= kCustomPaper ? paper : kA4;
    const int width = LengthTenths(r, PageWidth), length = LengthTenths(r, PageLength);
    // A zero width or length leaves that custom size empty.
    page.customWidth = width == 0 ? QString() : OldMmText(width);
    page.customHeight = length == 0 ? QString() : OldMmText(length);
    // The left and top margins as whole millimetres, checked as lengths.
    for (int m = 0; m < 2; ++m) {
        const RecordField& field = m == 0 ? LeftMargin : TopMargin;
        // LengthTenths is called only for its check, and its result is discarded. The margin comes
        // from the real value rounded half away from zero.
        LengthTenths(r, field);
        page.margins[m] = QString::number(RoundHalfAway(static_cast<long double>(r.Real(field))));
    }
    page.pgSta = OldNumberText(r.Int(PgSta));
    page.pgInt = OldNumberText(r.Int(PgInt));
    page.pageNumberStyle = int(r.Int(PgPat));
    page.rSu1 = int(r.Int(rSu1));
    page.rSyou0 = int(r.Int(rSyo0));
    page.alignPoints = r.Int(rSyousu) != 0;
    page.rSu0 = int(r.Int(rSu0));
    page.rTan0 = int(r.Int(rTan0));
    page.rKin0 = int(r.Int(rKin0));
    // The version read here steers later records: the footer height, the item option defaults, the
    // rule resolution and the stacking.
    head.version = int(r.Int(Version));
    const QString detail = OldMmText(LengthTenths(r, RowHeight));
    const RecordField heads[2] = {HeadHeight1, HeadHeight2};
    const RecordField rows[2] = {Rows1, Rows2};
    // Only rows 0 and 1 of KouGrd1 are set, and both share the one detail height.
    for (int row = 0; row < 2; ++row) {
        KouRow& k = page.KouGrd1[row];
        k[kKouHead] = OldMmText(LengthTenths(r, heads[row]));
        k[kKouDetail] = detail;
        k[kKouRows] = QString::number(r.Int(rows[row]));
        k[kKouAuto] = QString();
        // The footer height is read only above version 200, as a plain integer without
        // LengthTenths.
        if (head.version > 200) k[kKouFoot] = OldMmText(int(r.Int(FootHeight)));
    }
    page.columnHeader = false;
    page.jiyoM1 = r.Text(rJiyoM1);
    page.jiyoM2 = r.Text(rJiyoM2);
    page.zenM1 = r.Text(rZenM1);
    // HeadSW holds a digit character: '1' to '3' give modes 0 to 2, and anything else gives 0.
    const int titleMode = int(r.Int(HeadSW)) - '1';
    page.titleMode = titleMode >= 0 && titleMode <= 2 ? titleMode : 0;
    page.title2 = r.Text(gTitle2);
    // The designer cannot edit take-off layouts: one reads as an estimate.
    head.repKind = ReportDigit(int(r.Int(ReportKind)));
    if (head.repKind == kMaterialTakeOff) head.repKind = kEstimate;
    // The head's font name and size change only when the record has a non-empty name or a positive
    // size.
    if (const QString font = r.Text(FontName); !font.isEmpty()) head.font.name = font;
    if (const int64_t size = r.Int(FontSize); size > 0) head.font.size = int(size);
}

void NrpLoader::Texts(const LayoutRecord& r) {
    using namespace nrp::texts;
    // Record kind k fills texts 3(k-1) to 3(k-1)+2.
    const int first = (r.Kind() - 1) * 3;
    out_.page.documentTexts[first] = r.Text(Text1);
    out_.page.documentTexts[first + 1] = r.Text(Text2);
    out_.page.documentTexts[first + 2] = r.Text(Text3);
}

void NrpLoader::Shapes(const LayoutRecord& r) {
    using namespace nrp::shapes;
    // Slots are read up to the first one whose band is 0; later slots are ignored.
    for (int i = 0; i < kSlots && r.Int(Band, i) != 0; ++i) {
        const int layout = int(r.Int(Layout, i));
        TNMShapeEx* s = Stage(std::make_unique<TNMShapeEx>(), Named("SPrt", layout, objects_), r, kFields.at, i);
        s->SetBrush(QBrush(LayoutColor(uint32_t(r.Int(BrushColor, i))), LayoutBrushStyle(int(r.Int(BrushStyle, i)))));
        const int width = int(r.Int(PenWidth, i));
        // Pen widths above 5 read as 0.
        s->SetPen(QPen(LayoutColor(uint32_t(r.Int(PenColor, i))), width > 5 ? 0 : width,
                       LayoutPenStyle(int(r.Int(PenStyle, i)))));
        // Shape codes above nmsRightAndLeft are capped to it.
        s->SetShape(TNMShapeType(std::min<int64_t>(r.Int(ShapeType, i), nmsRightAndLeft)));
    }
}

void NrpLoader::Images(const LayoutRecord& r) {
    using namespace nrp::images;
    for (int i = 0; i < kSlots && r.Int(Band, i) != 0; ++i) {
        const int layout = int(r.Int(Layout, i));
        // images_ numbers image names apart from objects_, although Stage still counts each image
        // in objects_.
        TNMImageEx* image = Stage(std::make_unique<TNMImageEx>(), Named("IPrt", layout, images_), r, kFields.at, i);
        ++images_;
        // The ".bmp" of the stored name beside the layout; none found
        // leaves the picture empty without a message.
        const QString name = r.Text(Picture, i);
        const PictureBeside picture =
            name.isEmpty() ? PictureBeside{} : ReadPictureBeside(request_.folder, name + ".bmp");
        if (!picture.bytes.isEmpty()) image->LoadPicture(picture.bytes);
        image->FileName = picture.path;
        image->AutoSize = r.Int(AutoSize, i) != 0;
        image->Stretch = r.Int(Stretch, i) != 0;
    }
}

void NrpLoader::Label(const LayoutRecord& r) {
    using namespace nrp::label;
    // Labels hold one object per record, read from slot 0.
    const LayoutFont font = LayoutFontOf(r.Text(FontName), r.Int(FontSize), int(r.Int(nrp::label::FontStyle)), 0);
    const int layout = int(r.Int(Layout));
    TNMLabelEx* l = Stage(std::make_unique<TNMLabelEx>(), Named("LPrt", layout, labels_), r, kFields.at, 0);
    // labels_ starts at 1, so a layout's first label is named with serial 1.
    ++labels_;
    l->Transparent = true;
    l->SetFont(font);
    l->SetCaption(r.Text(Caption));
    l->SetAlignment(TAlignment(std::min<int64_t>(r.Int(Alignment), taCenter)));
    l->SetAutoSize(r.Int(AutoSize) != 0);
}

void NrpLoader::Items(const LayoutRecord& r) {
    using namespace nrp::items;
    for (int i = 0; i < kSlots && r.Int(Band, i) != 0; ++i) {
        const LayoutFont font =
            LayoutFontOf(r.Text(FontName, i), r.Int(FontSize, i), int(r.Int(nrp::items::FontStyle, i)), 0);
        const int number = int(r.Int(ItemNo, i)), layout = int(r.Int(Layout, i));
        // The place is checked before the duplicate test, so a damaged duplicate still fails the
        // read.
        CheckOldPlace(int(r.Int(Band, i)), layout);
        const QString name = Named("KPrt", layout, number);
        if (names_.contains(name)) continue;  // not made, not counted
        TNMLabelEx* l = Stage(std::make_unique<TNMLabelEx>(), name, r, kFields.at, i);
        l->Transparent = true;
        l->SetFont(font);
        // The caption is the catalogue's sample text for the number, under the page's settings and
        // report kind.
        l->SetCaption(printitems::PrintItemSampleText(number, SampleSettingsOf(out_.page, out_.head.repKind)));
        l->SetRectColor(Qt::red);
        l->SetAlignment(TAlignment(std::min<int64_t>(r.Int(Alignment, i), taCenter)));
        l->SetAutoSize(r.Int(AutoSize, i) != 0);
        // Before version 200 the number options were the catalogue's own.
        const bool defaults = FileVersion() < 200;
        l->SetShowYen(defaults ? printitems::DefaultShowYen(number) : r.Int(ShowYen, i) != 0);
        l->SetShowKanma(defaults ? printitems::DefaultShowKanma(number) : r.Int(ShowKanma, i) != 0);
        l->SetFontSpace(int16_t(r.Int(FontSpace, i)));
        l->SetWordWrap(r.Int(Wrap, i) != 0);
    }
}

void NrpLoader::LineGrids(const LayoutRecord& r) {
    using namespace nrp::linegrids;
    const PlacedFields at{Band, Layout, Left, Top, Width, Height, ZOrder};
    for (int i = 0; i < kSlots && r.Int(Band, i) != 0; ++i) {
        const int cols = int(r.Int(ColCount, i)), layout = int(r.Int(Layout, i));
        // A grid with more columns than a ruled grid holds fails the whole read.
        if (cols > TNMLineGridEx::kMaxColumns) throw LayoutDamaged();
        TNMLineGridEx* g = Stage(std::make_unique<TNMLineGridEx>(), Named("GPrt", layout, objects_), r, at, i);
        g->SetBrush(QBrush(LayoutColor(uint32_t(r.Int(BrushColor, i))), LayoutBrushStyle(int(r.Int(BrushStyle, i)))));
        // Six black pens in order: left, top, right, bottom, horizontal and vertical.
        QPen pens[6];
        for (int p = 0; p < 6; ++p)
            pens[p] = QPen(Qt::black, int(r.Int(PenWidth(p), i)), LayoutPenStyle(int(r.Int(PenStyle(p), i))));
        g->SetLeftPen(pens[0]);
        g->SetTopPen(pens[1]);
        g->SetRightPen(pens[2]);
        g->SetBottomPen(pens[3]);
        g->SetHorPen(pens[4]);
        g->SetVerPen(pens[5]);
        g->SetColCount(cols);
        g->SetRowCount(int(r.Int(RowCount, i)));
        // Rules at 96 pixels per inch from version 202 on, before it at the
        // resolution of the screen they were drawn on (taken as this one),
        // as the print engine reads them.
        const int stored = FileVersion() < nrp::kWrittenVersion ? request_.pixelsPerInch : 96;
        // Example: at 120 pixels per inch, a version-202 rule of 96 reads as 120, while an older
        // file's rule keeps its value.
        const int ppi = request_.pixelsPerInch;
        for (int c = 0; c + 1 < g->ColCount(); ++c)
            g->SetColLines(c, RoundHalfAway(static_cast<long double>(r.Int(Rule(i), c)) * ppi / stored));
    }
}

void NrpLoader::Run() {
    // Records are handled in file order, and kinds not listed are ignored.
    for (const LayoutRecord& r : file_.records) {
        switch (r.Kind()) {
        case nrp::kind::Header: Header(r); break;
        case nrp::kind::EstimateTexts:
        case nrp::kind::InvoiceTexts:
        case nrp::kind::OtherTexts: Texts(r); break;
        case nrp::kind::Shapes: Shapes(r); break;
        case nrp::kind::Images: Images(r); break;
        case nrp::kind::Label: Label(r); break;
        case nrp::kind::Items: Items(r); break;
        case nrp::kind::LineGrids: LineGrids(r); break;
        case nrp::kind::RuiKu: out_.page.ruiKuLastPage = r.Int(nrp::RuiKu) != 0; break;
        default: break;
        }
    }
    // Layouts of version 100 and before are stacked as read.
    if (FileVersion() <= 100) out_.stacking.clear();
}

}  // namespace

bool ReadNrpObjects(const LayoutFile& file, const LoadRequest& request, const TDesignPage& page,
                    const PageHead& head, LoadedLayout* out, QString* error) {
    *out = LoadedLayout{};
    // The version stays 0 until a header record sets it, so a file without one reads as version 0
    // and keeps its read order.
    out->page = page;
    out->head = head;
    out->head.version = 0;
    // ClearSelectableLayouts runs on the copied page before any record is read.
    ClearSelectableLayouts(out->page);
    try {
        NrpLoader(file, request, *out).Run();
    } catch (const LayoutDamaged&) {
        *out = LoadedLayout{};
        if (error) *error = LayoutDamagedMessage(QString());
        return false;
    }
    return true;
}

}  // namespace nm::designer
