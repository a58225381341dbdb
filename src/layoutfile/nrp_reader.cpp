// The reader of old 193-byte layouts.
#include "layoutfile/object_walk.h"
#include "layoutfile/layout_styles.h"
#include "layoutfile/nrp_fields.h"
#include "layoutfile/item_defaults.h"
#include "layoutfile/pictures_beside.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/screen_units.h"
#include "layoutobjects/shape_ex.h"

#include <QFileInfo>

namespace nm {

namespace {

// Made once per load and then Run once. Header values land in the inherited page model as records
// are met, objects are made by ObjectWalk's shared makers, and Finish settles the layout numbers.
class NrpReader : ObjectWalk {
public:
    NrpReader(TLayoutForm& form, const LayoutFile& file, const QString& path, int fPixel,
              const LayoutLoadContext& context)
        : ObjectWalk(form, context), file_(file), folder_(QFileInfo(path).absolutePath()), fPixel_(fPixel) {
        oldBands_ = true;
    }

    void Run();

private:
    void Header(const LayoutRecord& r);
    void Picture(TNMImageEx& image, const QString& name);
    void ItemOptions(TNMLabelEx& l, const LayoutRecord& r, int item, int slot);
    void LineGrids(const LayoutRecord& r);
    void Finish();

    // A header length in 0.1 mm, taken from its millimetre float.
    static int Tenths(const LayoutRecord& r, const RecordField& field) { return Length(r, field, 0); }

    const LayoutFile& file_;
    QString folder_;
    int fPixel_;
    // Set by Header. LineGrids places report kind 1 page-foot grids below them, so the header must
    // come before the line-grid records; otherwise both ends are 0.
    int end1_ = 0, end2_ = 0;  // ends of the detail rows on page 1 and after
};

void NrpReader::Header(const LayoutRecord& r) {
    page_.RepKind = ReportDigit(int(r.Int(nrp::header::ReportKind)));
    // A left margin of 0 leaves the page model's existing margin in place, but the top margin is
    // taken even when it is 0.
    if (const int left = Tenths(r, nrp::header::LeftMargin)) page_.Qr0_Page_LeftMargin = left;
    page_.Qr0_Page_TopMargin = Tenths(r, nrp::header::TopMargin);
    page_.PgSta = int(r.Int(nrp::header::PgSta));
    page_.PgInt = int(r.Int(nrp::header::PgInt));
    page_.PgPat = int(r.Int(nrp::header::PgPat));
    page_.rSu1 = int(r.Int(nrp::header::rSu1));
    page_.rSyo0 = int(r.Int(nrp::header::rSyo0));
    page_.rSyousu = r.Int(nrp::header::rSyousu) != 0;
    page_.rSu0 = int(r.Int(nrp::header::rSu0));
    page_.rTan0 = int(r.Int(nrp::header::rTan0));
    page_.rKin0 = int(r.Int(nrp::header::rKin0));
    page_.rGyo1 = page_.PgGyo[1] = int(r.Int(nrp::header::Rows1));
    page_.HyosiSW = page_.PgGyo[1] == 0;
    page_.rGyo2 = page_.PgGyo[2] = int(r.Int(nrp::header::Rows2));
    const int row = Tenths(r, nrp::header::RowHeight);
    // Page 1 and later pages share one row height, while their head heights differ.
    page_.GyoHeight = page_.QRBand2_Size_Height = page_.Pg2DHeight = row;
    page_.PgDHeight[1] = page_.PgDHeight[2] = row;
    page_.QRBand1_Size_Height = page_.PgHHeight[1] = Tenths(r, nrp::header::HeadHeight1);
    page_.Pg2Height = page_.PgHHeight[2] = Tenths(r, nrp::header::HeadHeight2);
    page_.PgCHeight[1] = page_.PgCHeight[2] = 0;
    const int top = page_.Qr0_Page_TopMargin;
    // For example, a top margin of 100, a first-page head of 300 and 20 rows of 50 make the detail
    // rows end at 100 + 300 + 1000 = 1400 on page 1.
    end1_ = top + page_.QRBand1_Size_Height + page_.rGyo1 * row;
    end2_ = top + page_.Pg2Height + page_.rGyo2 * row;
    page_.rJiyoM1 = r.Text(nrp::header::rJiyoM1);
    page_.rJiyoM2 = r.Text(nrp::header::rJiyoM2);
    page_.rZenM1 = r.Text(nrp::header::rZenM1);
    page_.HeadSW = ReportDigit(int(r.Int(nrp::header::HeadSW)));
    page_.gTitle2 = r.Text(nrp::header::gTitle2);
    // The user size is read only for a user-size paper code.
    const int paper = int(r.Int(nrp::header::Paper));
    // The stored width and length count only for paper code 10; other codes pass 0.
    const bool userSize = paper == 10;
    SetPaperFromCode(page_, paper, userSize ? Tenths(r, nrp::header::PageWidth) : 0,
                     userSize ? Tenths(r, nrp::header::PageLength) : 0);
    ForceLayoutOrientation(page_, context_);
    // Read last in the header, yet ItemOptions and LineGrids test it, so it holds only for records
    // that follow the header.
    page_.Version = int(r.Int(nrp::header::Version));
}

void NrpReader::Picture(TNMImageEx& image, const QString& n) {
    // The ".bmp" file of the stored name beside the layout, never a file
    // elsewhere.
    if (n.isEmpty()) return;
    const QByteArray picture = ReadPictureBeside(folder_, n + ".bmp").bytes;
    // A missing or empty file leaves the image without a picture; the image object is still made.
    if (!picture.isEmpty()) image.LoadPicture(picture);
}

void NrpReader::ItemOptions(TNMLabelEx& l, const LayoutRecord& r, int item, int i) {
    using namespace nrp::items;
    // Before version 200 no item options are stored. ShowYen and ShowKanma come from the item
    // number's defaults, and the other options keep the label's own values.
    if (page_.Version < 200) {
        l.SetShowYen(DefaultShowYen(item));
        l.SetShowKanma(DefaultShowKanma(item));
    } else {
        l.SetMAuto(r.Int(AutoSize, i) != 0);
        l.SetShowYen(r.Int(ShowYen, i) != 0);
        l.SetShowKanma(r.Int(ShowKanma, i) != 0);
        l.SetFontSpace(int16_t(r.Int(FontSpace, i)));
        l.SetWordWrap(r.Int(Wrap, i) != 0);
    }
}

void NrpReader::LineGrids(const LayoutRecord& r) {
    using namespace nrp::linegrids;
    for (int i = 0; i < kSlots; ++i) {
        const int band = int(r.Int(Band, i)), layout = int(r.Int(Layout, i));
        // A band of 0 ends the record's grids, so slot 1 is skipped whenever slot 0 is empty.
        if (band == 0) break;
        const int cols = int(r.Int(ColCount, i));
        // Thrown before this grid is made. Grids from earlier slots and records stay with the
        // form, and FileLoad reports the layout as damaged.
        if (cols > TNMLineGridEx::kMaxColumns) throw LayoutDamaged();
        // Made on the first band; for report kinds other than 1, detail and foot grids are moved
        // to the second band below.
        auto* grid = new TNMLineGridEx(form_.NMBand1);
        grid->setObjectName(Next("GPr", band, layout));
        grid->SetBrush(QBrush(LayoutColor(uint32_t(r.Int(BrushColor, i))), LayoutBrushStyle(int(r.Int(BrushStyle, i)))));
        QPen pens[6];
        // The old records store no pen colour, so every pen is black whatever the brush colour.
        for (int p = 0; p < 6; ++p)
            pens[p] = QPen(Qt::black, int(r.Int(PenWidth(p), i)), LayoutPenStyle(int(r.Int(PenStyle(p), i))));
        grid->SetLeftPen(pens[0]);
        grid->SetTopPen(pens[1]);
        grid->SetRightPen(pens[2]);
        grid->SetBottomPen(pens[3]);
        grid->SetHorPen(pens[4]);
        grid->SetVerPen(pens[5]);
        grid->SetColCount(cols);
        grid->SetRowCount(int(r.Int(RowCount, i)));
        Place(grid->Size, r, {Band, Layout, Left, Top, Width, Height, ZOrder}, i);
        // Rules of layouts before version 202 are screen pixels at fPixel; later layouts use 96
        // pixels per inch.
        const int ppi = page_.Version < 202 ? fPixel_ : 96;
        // One rule lies between each pair of neighbouring columns, so a 4-column grid reads rules
        // 0-2 and a grid of 0 or 1 column reads none. SetColLines keeps the stored value, and
        // SetColLeft gets its length in 0.1 mm rounded half away from zero.
        for (int c = 0; c + 1 < grid->ColCount(); ++c) {
            const int v = int(r.Int(Rule(i), c));
            grid->SetColLines(c, v);
            grid->SetColLeft(c, RoundHalfAway(PixelsToMm(v, ppi) * 10.0L));
        }
        // Report kind 1 moves grids into page coordinates. Every grid shifts right by the left
        // margin. A page-head grid shifts down by the top margin and takes the detail top as
        // BottomMax. A detail grid starts at the detail top. A page-foot grid shifts down by the
        // end of the detail rows and takes that end as TopMax. For example, a top margin of 100
        // and a first-page head of 300 put layout 1's detail top at 400.
        if (page_.RepKind == 1) {
            const int top = page_.Qr0_Page_TopMargin;
            const int detailTop = layout == 1 ? page_.QRBand1_Size_Height + top : top + page_.Pg2Height;
            grid->Size.SetLeft(int16_t(grid->Size.Left() + page_.Qr0_Page_LeftMargin));
            if (band == 1) {
                grid->Size.SetTop(int16_t(grid->Size.Top() + top));
                grid->BottomMax = detailTop;
            } else if (band == 2) {
                grid->Size.SetTop(int16_t(detailTop));
            } else if (band == 3) {
                const int end = layout == 1 ? end1_ : end2_;
                grid->Size.SetTop(int16_t(grid->Size.Top() + end));
                grid->TopMax = end;
            }
        } else if (band == 2 || band == 3) {
            grid->setParent(form_.NMBand2);
        }
        // Entered into the drawing order under its band and its stored z order.
        Sort(band, int(r.Int(ZOrder, i)), grid->objectName());
    }
}

void NrpReader::Finish() {
    // Report kind 6 gets no print-item texts. Other kinds fill the page head (band 1) and page
    // foot (band 3).
    if (page_.RepKind != 6 && context_.fillPrintItems) {
        context_.fillPrintItems(form_, 1);
        context_.fillPrintItems(form_, 3);
    }
    RaiseInDrawingOrder(form_, false, 0);
    SetLayoutTwoFlags(form_);
    // Reads the Pg2 flags, so it must come after SetLayoutTwoFlags.
    page_.Page2Flg = page_.Pg2HFlg || page_.Pg2DFlg || page_.Pg2FFlg;
    page_.UseHead[2] = page_.Pg2HFlg;
    page_.UseDetail[2] = page_.Pg2DFlg;
    page_.UseFoot[2] = page_.Pg2FFlg;
    // Layouts 1-7 default to part 1. Layout 2 takes part 2 of each band it uses, and layouts 3-7
    // then copy layout 2's numbers, heights and row count.
    for (int l = 1; l <= 7; ++l)
        page_.PgHeadNo[l] = page_.PgGHeadNo[l] = page_.PgDetailNo[l] = page_.PgFootNo[l] = 1;
    if (page_.UseHead[2]) page_.PgHeadNo[2] = 2;
    if (page_.UseDetail[2]) page_.PgDetailNo[2] = 2;
    if (page_.UseFoot[2]) page_.PgFootNo[2] = 2;
    for (int l = 3; l <= 7; ++l) {
        page_.PgHeadNo[l] = page_.PgHeadNo[2];
        page_.PgGHeadNo[l] = page_.PgGHeadNo[2];
        page_.PgDetailNo[l] = page_.PgDetailNo[2];
        page_.PgFootNo[l] = page_.PgFootNo[2];
        page_.PgHHeight[l] = page_.PgHHeight[2];
        page_.PgCHeight[l] = page_.PgCHeight[2];
        page_.PgDHeight[l] = page_.PgDHeight[2];
        page_.PgFHeight[l] = page_.PgFHeight[2];
        page_.PgGyo[l] = page_.PgGyo[2];
    }
}

void NrpReader::Run() {
    // Records are handled in file order, so a later text record of the same kind replaces an
    // earlier one's texts.
    for (const LayoutRecord& r : file_.records) {
        switch (r.Kind()) {
        case nrp::kind::Header: Header(r); break;
        case nrp::kind::EstimateTexts:
        case nrp::kind::InvoiceTexts:
        case nrp::kind::OtherTexts:
            // Only the texts of the open estimate's print kind are kept. With no estimate open
            // (0), no text record matches.
            if (context_.estimatePrintKind == r.Kind()) {
                itemTexts_[0] = r.Text(nrp::texts::Text1);
                itemTexts_[1] = r.Text(nrp::texts::Text2);
                itemTexts_[2] = r.Text(nrp::texts::Text3);
            }
            break;
        case nrp::kind::Shapes: Shapes(r, nrp::shapes::kFields); break;
        case nrp::kind::Images:
            Images(r, nrp::images::kFields, [this](TNMImageEx& image, const QString& name) { Picture(image, name); });
            break;
        case nrp::kind::Label: Label(r, nrp::label::kFields); break;
        case nrp::kind::Items:
            Items(r, nrp::items::kFields, false,
                  [this, &r](TNMLabelEx& l, int item, int slot) { ItemOptions(l, r, item, slot); });
            break;
        case nrp::kind::LineGrids: LineGrids(r); break;
        case nrp::kind::RuiKu: page_.rRuiKu = int(r.Int(nrp::RuiKu)); break;
        default: break;
        }
    }
    Finish();
}

}  // namespace

bool FileLoad(TLayoutForm& form, const QString& path, int fPixel, const LayoutLoadContext& context,
              QString* error) {
    LayoutFile file;
    // Checked before any record is read, so a file of another record size is refused with the
    // can't-open message rather than misread.
    if (LayoutRecordSize(path) != nrp::kRecordSize) {
        if (error) *error = QStringLiteral("レイアウトファイルを開けません。\r\n%1").arg(path);
        return false;
    }
    if (!ReadLayoutFile(path, &file, error)) return false;
    try {
        NrpReader(form, file, path, fPixel, context).Run();
    } catch (const LayoutDamaged&) {
        if (error) *error = LayoutDamagedMessage(path);
        return false;
    }
    // Even an undamaged layout fails here when its page model lacks detail rows.
    return CheckDetailRows(form.Page, error);
}

}  // namespace nm
