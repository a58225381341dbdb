// The reader of 225-byte layouts.
#include "layoutfile/layout_reader.h"

#include "layoutfile/layout_fields.h"
#include "layoutfile/layout_styles.h"
#include "layoutfile/object_walk.h"
#include "layoutfile/pictures_beside.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/screen_units.h"
#include "layoutobjects/shape_ex.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace nm {

using namespace layout;

namespace {

// The sample text of every print item of the form: the item code is the
// sixth to eighth character of its name ("KPr21027": 27).
void FillSampleTexts(TLayoutForm& form, const printitems::SampleSettings& samples) {
    // The layout objects declare no meta-object of their own: they are told
    // apart by type.
    for (QWidget* child : form.findChildren<QWidget*>()) {
        auto* label = dynamic_cast<TNMLabelEx*>(child);
        const QString name = child->objectName();
        if (!label || !name.startsWith(QLatin1String("KPr"))) continue;
        bool ok = false;
        // A name whose sixth to eighth characters fail toInt keeps its caption.
        const int code = name.mid(5, 3).toInt(&ok);
        if (ok) label->SetCaption(printitems::PrintItemSampleText(code, samples));
    }
}

// Reads the records in one pass in file order, building objects on form_ and filling page_ through
// the ObjectWalk base. Finish then resolves the band sources of each layout. Grid placement reads
// heights and the left margin from page_, so each grid sees only what records read before it have
// set.
class Reader : ObjectWalk {
public:
    Reader(TLayoutForm& form, const LayoutFile& file, const QString& folder,
           const LayoutLoadContext& context)
        : ObjectWalk(form, context), file_(file), folder_(folder),
          short_(!file.records.empty() && file.records.front().Size() < kRecordSize) {}

    void Run();

private:
    void Header(const LayoutRecord& r);
    void Texts(const LayoutRecord& r);
    void Picture(TNMImageEx& image, const QString& name);
    void ItemOptions(TNMLabelEx& l, const LayoutRecord& r, int item, int slot);
    void LineGrids(const LayoutRecord& r);
    void Meisai(const LayoutRecord& r);
    void Hiroi(const LayoutRecord& r);
    void LayoutTable(const LayoutRecord& r);
    void PictureData(size_t index);
    void Finish();

    // The top of the detail area of a layout, for grids that run over it.
    int DetailTop(int layout) const {
        // Layouts outside 1-7 are clamped, so 0 reads as layout 1 and 9 as layout 7. A head of
        // 150, a column head of 80 and a top margin of 100 give a detail top of 330.
        const int l = std::clamp(layout, 1, 7);
        return page_.PgHHeight[l] + page_.PgCHeight[l] + page_.Qr0_Page_TopMargin;
    }

    const LayoutFile& file_;
    QString folder_;
    // 207-byte records (".rp1"): the repeat mark is cut to 10 bytes, and
    // pictures are neither stored nor looked for beside the layout.
    bool short_;
    // Picture fills this for images named by four digits, and PictureData empties it as each
    // number's picture is loaded.
    QHash<int, QString> pictures_;  // picture number -> image object
    // The detail grid of the last head record; its column records append widths at column_. Column
    // records that come before any head are ignored.
    TNMMeisaiGridEx* grid_ = nullptr;
    int column_ = 0;
};

void Reader::Header(const LayoutRecord& r) {
    page_.RepKind = ReportDigit(int(r.Int(header::ReportKind)));
    // A zero left margin keeps the value already in the model.
    if (const int left = int(r.Int(header::LeftMargin))) page_.Qr0_Page_LeftMargin = left;
    page_.Qr0_Page_TopMargin = int(r.Int(header::TopMargin));
    page_.Qr0_Page_RightMargin = int(r.Int(header::RightMargin));
    page_.Qr0_Page_BottomMargin = int(r.Int(header::BottomMargin));
    page_.PgSta = int(r.Int(header::PgSta));
    page_.PgInt = int(r.Int(header::PgInt));
    page_.PgPat = int(r.Int(header::PgPat));
    page_.rSu1 = int(r.Int(header::rSu1));
    page_.rSyo0 = int(r.Int(header::rSyo0));
    page_.rSyousu = r.Int(header::rSyousu) != 0;
    page_.rSu0 = int(r.Int(header::rSu0));
    page_.rTan0 = int(r.Int(header::rTan0));
    page_.rKin0 = int(r.Int(header::rKin0));
    page_.PgGyo[1] = int(r.Int(header::Rows1));
    page_.PgGyo[2] = int(r.Int(header::Rows2));
    // No rows on layout 1 turns HyosiSW on.
    page_.HyosiSW = page_.PgGyo[1] == 0;
    // Every height is checked, the column header's too while it is unused,
    // so that the designer refuses the same files.
    const bool colHead = r.Int(header::ColHeadUsed) != 0;
    const int colHead1 = BandHeight(r.Int(header::ColHeadHeight1));
    const int colHead2 = BandHeight(r.Int(header::ColHeadHeight2));
    const int detail1 = BandHeight(r.Int(header::DetailHeight1));
    // Layout 1's detail height also serves as the row height and the height of band 2.
    page_.GyoHeight = page_.QRBand2_Size_Height = page_.Pg1DHeight = page_.PgDHeight[1] = detail1;
    page_.Pg1HHeight = page_.PgHHeight[1] = BandHeight(r.Int(header::HeadHeight1));
    // An unused column head counts as zero height on both layouts.
    page_.Pg1CHeight = page_.PgCHeight[1] = colHead ? colHead1 : 0;
    page_.Pg1FHeight = page_.PgFHeight[1] = BandHeight(r.Int(header::FootHeight1));
    page_.PgHHeight[2] = BandHeight(r.Int(header::HeadHeight2));
    page_.PgCHeight[2] = colHead ? colHead2 : 0;
    page_.PgDHeight[2] = BandHeight(r.Int(header::DetailHeight2));
    page_.PgFHeight[2] = BandHeight(r.Int(header::FootHeight2));
    page_.UseHead[2] = r.Int(header::UseHead2) != 0;
    page_.UseGHead[2] = r.Int(header::UseGHead2) != 0;
    page_.UseDetail[2] = r.Int(header::UseDetail2) != 0;
    page_.UseFoot[2] = r.Int(header::UseFoot2) != 0;
    // Band 1 holds the head and the column head: 150 + 80 gives 230.
    page_.QRBand1_Size_Height = page_.Pg1HHeight + page_.Pg1CHeight;
    page_.rJiyoM1 = r.Text(header::rJiyoM1);
    page_.rJiyoM2 = r.Text(header::rJiyoM2);
    page_.rZenM1 = r.Text(header::rZenM1);
    page_.HeadSW = ReportDigit(int(r.Int(header::HeadSW)));
    page_.gTitle2 = r.Text(header::gTitle2);
    // The user size is read only for a user-size paper code.
    const int paper = int(r.Int(header::Paper));
    const bool userSize = paper == 10;
    SetPaperFromCode(page_, paper, userSize ? int(r.Int(header::PageWidth)) : 0,
                     userSize ? int(r.Int(header::PageLength)) : 0);
    // Orientation is settled after the paper is set, against the printer of the context.
    ForceLayoutOrientation(page_, context_);
    page_.Version = int(r.Int(header::Version));
    page_.rRuiKu = int(r.Int(header::rRuiKu));
    const int sepByte = int(r.Int(header::DateSeparator));
    // A zero separator byte means "/"; any other byte becomes one character, so '-' with format 1
    // gives "yy-mm-dd" and "yy". Format 3 sets only the first pattern and leaves YMDFormat2 at
    // "mm/dd"; other codes keep both defaults.
    const QString s = sepByte == 0 ? QStringLiteral("/") : QString(QChar(sepByte));
    switch (r.Int(header::DateFormat)) {
    case 0: page_.YMDFormat1 = "yyyy" + s + "mm" + s + "dd"; page_.YMDFormat2 = "yyyy"; break;
    case 1: page_.YMDFormat1 = "yy" + s + "mm" + s + "dd"; page_.YMDFormat2 = "yy"; break;
    case 2: page_.YMDFormat1 = "ee" + s + "mm" + s + "dd"; page_.YMDFormat2 = "ee"; break;
    case 3: page_.YMDFormat1 = "mm" + s + "dd"; break;
    default: break;
    }
}

void Reader::Texts(const LayoutRecord& r) {
    // Item texts come only from the text record whose kind equals the context's estimatePrintKind,
    // and never for report kinds 4 and 6. The repeat mark comes from the estimate-text record
    // whatever the context.
    if (page_.RepKind != 4 && page_.RepKind != 6 && context_.estimatePrintKind == r.Kind()) {
        itemTexts_[0] = r.Text(texts::Text1);
        itemTexts_[1] = r.Text(texts::Text2);
        itemTexts_[2] = r.Text(texts::Text3);
    }
    if (r.Kind() == kEstimateTexts) page_.rRepStr = r.Text(short_ ? texts::ShortRepeatMark : texts::RepeatMark);
}

void Reader::Picture(TNMImageEx& image, const QString& n) {
    // An eight-character name of the form "KPr..293" marks the place of the picture item.
    // "KPr21293" becomes "IPr21293", which Finish later matches with its item.
    if (n.size() == 8 && n.startsWith("KPr") && n.mid(5, 3) == "293") {
        image.setObjectName("I" + n.mid(1));  // the place of the picture item
    } else if (short_) {
        // 207-byte layouts keep no pictures: the frame stays empty.
    } else if (page_.Version < 800 && !context_.designer) {
        // An older layout names a picture file beside it, found as the
        // designer finds it.
        const QByteArray picture = ReadOlderLayoutPicture(folder_, n).bytes;
        // An empty read leaves the frame without a picture.
        if (!picture.isEmpty()) image.LoadPicture(picture);
    } else if (n.size() == 4 && std::all_of(n.begin(), n.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; })) {
        pictures_.insert(n.toInt(), image.objectName());
    }
}

void Reader::ItemOptions(TNMLabelEx& l, const LayoutRecord& r, int item, int i) {
    using namespace items;
    // Item 26 keeps its raw alignment byte in the Tag property.
    if (item == 26) l.setProperty("Tag", int(r.Int(Alignment, i)));
    l.HsyCD = int16_t(r.Int(HsyCD, i));
    l.SetMAuto(r.Int(AutoSize, i) != 0);
    l.SetShowYen(r.Int(ShowYen, i) != 0);
    l.SetShowKanma(r.Int(ShowKanma, i) != 0);
    l.SetFontSpace(int16_t(r.Int(FontSpace, i)));
    const int wrap = int(r.Int(Wrap, i));
    // Wrap codes 1 and 3 upward turn wrapping on; 0 and 2 do not.
    l.SetWordWrap(wrap == 1 || wrap > 2);
}

void Reader::LineGrids(const LayoutRecord& r) {
    using namespace linegrids;
    for (int i = 0; i < kSlots; ++i) {
        const int band = int(r.Int(Band, i)), layout = int(r.Int(Layout, i));
        // A zero band ends the slots of the record, so an empty first slot skips the second one
        // too.
        if (band == 0) break;
        const int cols = int(r.Int(ColCount, i));
        // Checked before the grid is made.
        if (cols > TNMLineGridEx::kMaxColumns) throw LayoutDamaged();
        auto* grid = new TNMLineGridEx(form_.NMBand1);
        grid->setObjectName(Next("GPr", band, layout));
        ApplyGridStyle(*grid, r, Style, i);
        grid->SetColCount(cols);
        // Detail kind means report kind 1, or report kind 5 in the designer.
        const bool detailKind = page_.RepKind == 1 || (context_.designer && page_.RepKind == 5);
        // The designer shows a non-detail grid with one row; in every other case the record's
        // count stands.
        grid->SetRowCount(detailKind || !context_.designer ? int(r.Int(RowCount, i)) : 1);
        Place(grid->Size, r, {Band, Layout, Left, Top, Width, Height, ZOrder}, i);
        // A grid of n columns takes n - 1 inner rules. Each rule's pixels at 96 per inch become
        // 0.1 mm, so 96 pixels give a column left of 254.
        for (int c = 0; c + 1 < grid->ColCount(); ++c) {
            const int v = int(r.Int(Rule(i), c));
            grid->SetColLines(c, v);
            grid->SetColLeft(c, RoundHalfAway(PixelsToMm(v, 96) * 10.0L));
        }
        // In detail kinds a band-2 grid moves onto the form itself, shifted right by the left
        // margin and down to the detail top of its layout. A band-3 grid goes to NMBand2, and
        // grids of other bands stay on NMBand1, where they were made. In other kinds the grid goes
        // to the panel of its band.
        if (detailKind) {
            if (band == 2) {
                grid->setParent(&form_);
                grid->Size.SetLeft(int16_t(grid->Size.Left() + page_.Qr0_Page_LeftMargin));
                grid->Size.SetTop(int16_t(DetailTop(layout)));
            } else if (band == 3) {
                grid->setParent(form_.NMBand2);
            }
        } else {
            grid->setParent(Panel(band));
        }
        // Adds the grid's key to the drawing order that Finish sorts.
        Sort(band, int(r.Int(ZOrder, i)), grid->objectName());
    }
}

// The other product's layouts keep a detail grid's first three columns in
// its head record.
constexpr int kInlineColumnsVersion = 100;

void Reader::Meisai(const LayoutRecord& r) {
    using namespace meisai;
    const int sub = int(r.Int(SubKindField));
    if (sub == kHead) {
        const int band = int(r.Int(Band)), layout = int(r.Int(Layout));
        // A band-2 detail grid lies on the form and is shifted the same way as the ruled grids.
        grid_ = new TNMMeisaiGridEx(band == 2 ? static_cast<QWidget*>(&form_) : Panel(band));
        grid_->setObjectName(Next("MPr", band, layout));
        ApplyGridStyle(*grid_, r, Style, 0);
        grid_->SetColCount(int(r.Int(ColCount)));
        grid_->SetRowCount(int(r.Int(RowCount)));
        Place(grid_->Size, r, {Band, Layout, Left, Top, Width, Height, ZOrder}, 0);
        if (band == 2) {
            grid_->Size.SetLeft(int16_t(grid_->Size.Left() + page_.Qr0_Page_LeftMargin));
            grid_->Size.SetTop(int16_t(DetailTop(layout)));
        }
        Sort(band, int(r.Int(ZOrder)), grid_->objectName());
        // Column widths restart at 0 for each head record.
        column_ = 0;
        // Only version 100 exactly holds inline columns, and they stop at the first slot numbered
        // above 999.
        if (page_.Version == kInlineColumnsVersion)
            for (int c = 0; c < kColumnSlots && r.Int(InlineColumnNo, c) <= 999; ++c)
                grid_->SetColWidth(column_++, double(r.Int(InlineColWidth, c)));
    } else if (sub == kColumns && grid_) {
        // Column records carry on from where the head stopped: three inline columns and then a
        // record of two give widths at columns 0-4.
        for (int c = 0; c < kColumnSlots && r.Int(ColumnNo, c) <= 999; ++c)
            grid_->SetColWidth(column_++, double(r.Int(ColWidth, c)));
    }
}

void Reader::Hiroi(const LayoutRecord& r) {
    using namespace hiroi;
    const int band = int(r.Int(Band)), layout = int(r.Int(Layout));
    // The print engine keeps take-off grids off the bands and draws none;
    // the designer places them as detail grids, to show what was designed.
    auto* grid = new TNMHiroiGrid(context_.designer && band != 2 ? Panel(band) : &form_);
    grid->setObjectName(Next("HPr", band, layout));
    ApplyGridStyle(*grid, r, Style, 0);
    grid->SetColCount(int(r.Int(ColCount)));
    grid->SetRowCount(int(r.Int(RowCount)));
    // A grid off a panel gets the left margin added. In the designer a band-2 grid goes to the
    // detail top and a band-4 grid goes below the head height of its layout; any other grid keeps
    // the record's top.
    const bool onPanel = context_.designer && band != 2;
    grid->Size.SetLeft(r.Int(Left) + (onPanel ? 0 : page_.Qr0_Page_LeftMargin));
    if (context_.designer && band == 2) grid->Size.SetTop(DetailTop(layout));
    else if (onPanel && band == 4) grid->Size.SetTop(r.Int(Top) + page_.PgHHeight[std::clamp(layout, 1, 7)]);
    else grid->Size.SetTop(r.Int(Top));
    grid->Size.SetWidth(r.Int(Width));
    grid->Size.SetHeight(r.Int(Height));
    // Only the first two column widths are taken.
    grid->SetColWidth(0, r.Int(ColWidth, 0));
    grid->SetColWidth(1, r.Int(ColWidth, 1));
    Sort(band, int(r.Int(ZOrder)), grid->objectName());
}

void Reader::LayoutTable(const LayoutRecord& r) {
    using namespace layouts;
    // Slot k describes layout k + 3. A slot with an empty name copies layout 2's heights and rows
    // and leaves its Use flags false, so Finish later points its bands at layout 2.
    for (int k = 0; k < kSlots; ++k) {
        const int l = k + 3;
        if (r.Text(Name, k).isEmpty()) {
            page_.PgHHeight[l] = page_.PgHHeight[2];
            page_.PgCHeight[l] = page_.PgCHeight[2];
            page_.PgDHeight[l] = page_.PgDHeight[2];
            page_.PgFHeight[l] = page_.PgFHeight[2];
            page_.PgGyo[l] = page_.PgGyo[2];
            continue;
        }
        page_.PgHHeight[l] = BandHeight(r.Int(layouts::HeadHeight, k));
        page_.PgCHeight[l] = BandHeight(r.Int(ColHeadHeight, k));
        page_.PgDHeight[l] = BandHeight(r.Int(DetailHeight, k));
        page_.PgFHeight[l] = BandHeight(r.Int(FootHeight, k));
        page_.PgGyo[l] = int(r.Int(Rows, k));
        page_.UseHead[l] = r.Int(UseHead, k) != 0;
        page_.UseGHead[l] = r.Int(UseGHead, k) != 0;
        page_.UseDetail[l] = r.Int(UseDetail, k) != 0;
        page_.UseFoot[l] = r.Int(UseFoot, k) != 0;
    }
}

void Reader::PictureData(size_t index) {
    const int number = int(file_.records[index].Int(picture::Number));
    const auto it = pictures_.constFind(number);
    if (it == pictures_.constEnd()) return;
    // The image is looked up by the name recorded when its image record was read.
    auto* image = form_.Find<TNMImageEx>(*it);
    pictures_.erase(it);  // the first run of chunks of a number is its picture
    if (!image) return;
    // The picture is loaded only when the run of chunks yields data.
    const QByteArray data = CollectPictureData(file_, index, number);
    if (!data.isEmpty()) image->LoadPicture(data);
}

void Reader::Finish() {
    if (context_.designer) {
        // The designer shows sample texts. Printing fills the items in passes 1 and 3, except for
        // report kind 6 or when the context has no filler.
        FillSampleTexts(form_, context_.samples);
    } else if (page_.RepKind != 6 && context_.fillPrintItems) {
        context_.fillPrintItems(form_, 1);
        context_.fillPrintItems(form_, 3);
    }
    // Each picture item of layouts 1-7 takes the size of the image placed for it.
    for (int l = 1; l <= 7; ++l) {
        // Concatenated: "%1293" would read as the place marker %12.
        auto* image = form_.Find<TNMImageEx>(QStringLiteral("IPr2") + QString::number(l) + QStringLiteral("293"));
        auto* item = form_.Find<TNMLabelEx>(QStringLiteral("KPr2") + QString::number(l) + QStringLiteral("293"));
        if (image && item) item->resize(image->size());
    }
    // Drawing order: later entries above earlier ones; in older layouts
    // detail grids sort before other objects of equal key.
    RaiseInDrawingOrder(form_, page_.Version < 800, 1);
    // The flags are set after the drawing order, from the object names.
    SetLayoutTwoFlags(form_);
    // Band sources: layout 2 takes what it does not define from layout 1,
    // layouts 3-7 from layout 2.
    for (int l = 1; l <= 2; ++l)
        page_.PgHeadNo[l] = page_.PgGHeadNo[l] = page_.PgDetailNo[l] = page_.PgFootNo[l] = 1;
    struct Band { PerLayout<bool>& use; PerLayout<int>& source; PerLayout<int>& height; };
    Band bands[] = {{page_.UseHead, page_.PgHeadNo, page_.PgHHeight},
                    {page_.UseGHead, page_.PgGHeadNo, page_.PgCHeight},
                    {page_.UseDetail, page_.PgDetailNo, page_.PgDHeight},
                    {page_.UseFoot, page_.PgFootNo, page_.PgFHeight}};
    // Layout 2 keeps its own band when the band is used. Otherwise it shows layout 1's band at
    // layout 1's height: an unused head gets PgHHeight[2] = PgHHeight[1] and source 1.
    for (Band& b : bands) {
        if (b.use[2]) b.source[2] = 2;
        else b.height[2] = b.height[1];
    }
    // Zero rows on layout 2 take layout 1's rows.
    if (page_.PgGyo[2] == 0) page_.PgGyo[2] = page_.PgGyo[1];
    // Runs after layout 2 is settled, so an unused band of layout 3 can end at layout 1 through
    // layout 2's source and height.
    for (int l = 3; l <= 7; ++l) {
        for (Band& b : bands) {
            if (b.use[l]) {
                b.source[l] = l;
            } else {
                b.source[l] = b.source[2];
                b.height[l] = b.height[2];
            }
        }
        if (page_.PgGyo[l] == 0) page_.PgGyo[l] = page_.PgGyo[2];
    }
}

void Reader::Run() {
    // One pass in file order, so each routine sees only what earlier records have set.
    for (size_t i = 0; i < file_.records.size(); ++i) {
        const LayoutRecord& r = file_.records[i];
        switch (r.Kind()) {
        case kHeader: Header(r); break;
        case kEstimateTexts:
        case kInvoiceTexts:
        case kOtherTexts:
            // The designer skips the text records.
            if (!context_.designer) Texts(r);
            break;
        case kShapes: Shapes(r, shapes::kFields); break;
        case kImages:
            Images(r, images::kFields, [this](TNMImageEx& image, const QString& name) { Picture(image, name); });
            break;
        case kLabel: Label(r, label::kFields); break;
        case kItems:
            Items(r, items::kFields, true,
                  [this, &r](TNMLabelEx& l, int item, int slot) { ItemOptions(l, r, item, slot); });
            break;
        case kLineGrids: LineGrids(r); break;
        case kMeisaiGrid: Meisai(r); break;
        case kHiroiGrid: Hiroi(r); break;
        case kLayoutTable: LayoutTable(r); break;
        case kPictureData:
            // Short files carry no picture data.
            if (!short_) PictureData(i);
            break;
        default: break;  // kinds the print engine does not read
        }
    }
    // The band sources and the drawing order need every record read first.
    Finish();
}

}  // namespace

// Gathers a picture stored across consecutive kind-16 records of one number, starting at `first`.
QByteArray CollectPictureData(const LayoutFile& file, size_t first, int number) {
    if (first >= file.records.size()) return QByteArray();
    const int64_t total = file.records[first].Int(picture::Total);
    // A total of zero or less gives no data.
    if (total <= 0) return QByteArray();
    QByteArray data;
    for (size_t i = first; i < file.records.size() && data.size() < total; ++i) {
        const LayoutRecord& r = file.records[i];
        // A record of another kind or number ends the run, so the data can come back shorter than
        // the total.
        if (r.Kind() != kPictureData || r.Int(picture::Number) != number) break;
        // The last chunk is trimmed: a total of 500 takes 216, then 216, then 68 bytes.
        const int take = int(std::min<int64_t>(picture::kChunk, total - data.size()));
        data += r.Raw(picture::kData, take);
    }
    return data;
}

bool LoadLayoutRecords(TLayoutForm& form, const LayoutFile& file, const QString& path,
                       const LayoutLoadContext& context, QString* error) {
    try {
        // Pictures named by older layouts are looked for in the layout's folder.
        Reader(form, file, QFileInfo(path).absolutePath(), context).Run();
    } catch (const LayoutDamaged&) {
        // Damage found anywhere while reading becomes the damaged-layout message that names the
        // file.
        if (error) *error = LayoutDamagedMessage(path);
        return false;
    }
    // Outside the designer, a page layout without detail rows also fails the load.
    return context.designer || CheckDetailRows(form.Page, error);
}

bool FileLoadPro(TLayoutForm& form, const QString& path, const LayoutLoadContext& context,
                 QString* error) {
    LayoutFile file;
    const int size = LayoutRecordSize(path);
    // Only the 225-byte and 207-byte families are read here; 193-byte names are refused before the
    // file is opened.
    if (size != kRecordSize && size != kShortRecordSize) {
        if (error) *error = QStringLiteral("レイアウトファイルを開けません。\r\n%1").arg(path);
        return false;
    }
    return ReadLayoutFile(path, &file, error) && LoadLayoutRecords(form, file, path, context, error);
}

}  // namespace nm
