// The designer's layout reader (see layout_loader.h).
#include "designer/files/layout_loader.h"

#include "designer/files/layout_writer.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "layoutfile/layout_building.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/layout_reader.h"
#include "layoutfile/layout_styles.h"
#include "layoutfile/pictures_beside.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"
#include "layoutobjects/shape_ex.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace nm::designer {

using namespace layout;

QString MissingPictureMessage(const QString& name) {
    return QStringLiteral("画像ファイルが見つかりません。") + name;
}

namespace {

// Reads every record in one pass into detached objects held by `out_`. `staged_` maps each name
// read so far to its object, so names stay unique and later records can find their grid or image.
class Loader {
public:
    // A first record shorter than kRecordSize marks the whole file as the short record form; an
    // empty file counts as full-size.
    Loader(const LayoutFile& file, const LoadRequest& request, const DesignSurface& surface, LoadedLayout& out)
        : file_(file), request_(request), surface_(surface), out_(out),
          short_(!file.records.empty() && file.records.front().Size() < kRecordSize) {}

    void Run();

private:
    // The band and layout an object read from a slot goes to; false for a
    // slot whose band or layout byte names none (the slot is skipped).
    bool Place(int recordBand, int recordLayout, int* band, int* layout);
    QString NextName(const QString& prefix, int layout);
    // On open only names read so far count; on paste, names already on the surface count as well.
    bool NameTaken(const QString& name) const {
        return staged_.contains(name) || (request_.paste && surface_.Objects().Contains(name));
    }
    template <typename T>
    T* Stage(T* object, const QString& name, int band, int z) {
        object->setObjectName(name);
        staged_.insert(name, object);
        out_.objects.push_back({std::unique_ptr<QWidget>(object), band});
        out_.stacking << QString::number(band * 1000 + z) + name;
        return object;
    }
    // Pasted data is always read as version 800. On open, the version comes from the head, which a
    // header record may set.
    int Version() const { return request_.paste ? 800 : out_.head.version; }
    int RepKind() const { return out_.head.repKind; }
    bool RowsPerPageKind() const { return RepKind() == kEstimate || RepKind() == kPurchaseOrder; }
    // Layout numbers outside 1 to 7 are clamped, so the index stays within the seven rows.
    const KouRow& RowOf(int layout) const { return out_.page.KouGrd1[std::clamp(layout, 1, 7) - 1]; }

    void Shapes(const LayoutRecord& r);
    void Images(const LayoutRecord& r);
    void Label(const LayoutRecord& r);
    void Items(const LayoutRecord& r);
    void LineGrids(const LayoutRecord& r);
    void Meisai(const LayoutRecord& r);
    void MeisaiColumn(const LayoutRecord& r, const struct ColumnAt& at, int slot, int column);
    void Hiroi(const LayoutRecord& r);
    void PictureData(size_t index);
    // Columns of the newest detail grid that another detail grid of its
    // layout uses already are cleared.
    void OneGridPerItem();
    // The detail band rule of a pasted grid.
    void PastedOnDetail(TNMGridBase& grid, TNMPrintableSize& size);

    const LayoutFile& file_;
    const LoadRequest& request_;
    const DesignSurface& surface_;
    LoadedLayout& out_;
    bool short_;
    QHash<QString, QWidget*> staged_;
    QHash<QString, int> nextNumber_;
    // Version-800 images waiting for their picture data record, by picture number.
    QHash<int, TNMImageEx*> pictures_;
    // The detail grid that later column and caption records fill. It is null after a skipped head,
    // so its records are dropped.
    TNMMeisaiGridEx* grid_ = nullptr;
    int gridLayout_ = 0;
    // Set when a take-off layout is found; it stops Run.
    bool done_ = false;
};

// Band bytes outside 1 to 4 are refused in both modes. On paste, the layout byte is ignored: every
// object goes to the current layout and to one band, which is the first object's band when none
// was pressed.
bool Loader::Place(int recordBand, int recordLayout, int* band, int* layout) {
    if (recordBand < 1 || recordBand > 4) return false;
    if (request_.paste) {
        if (out_.curBand == 0) out_.curBand = recordBand;
        *band = out_.curBand;
        *layout = request_.curPage;
        return true;
    }
    // Open also remembers the last band read in `curBand`.
    if (recordLayout < 1 || recordLayout > 7) return false;
    *band = out_.curBand = recordBand;
    *layout = recordLayout;
    return true;
}

// For example, with prefix "SPrt", layout 3 and "SPrt11" already taken, n moves to 2 and the
// answer is "SPrt32". Every layout digit is checked, so a number is used in one layout only.
QString Loader::NextName(const QString& prefix, int layout) {
    // Numbers are only taken while reading, so the search goes on from the
    // last number found; it has no end, so every object of a layout of any
    // size keeps a name of its own.
    int& n = nextNumber_[prefix];
    if (n == 0) n = 1;
    for (;; ++n) {
        bool taken = false;
        for (int d = 1; d <= 7 && !taken; ++d) taken = NameTaken(prefix + QString::number(d) + QString::number(n));
        if (!taken) break;
    }
    return prefix + QString::number(layout) + QString::number(n);
}

void Loader::Shapes(const LayoutRecord& r) {
    using namespace shapes;
    // The first slot with band 0 ends the used slots. A slot that Place refuses is skipped without
    // using up a name.
    for (int i = 0; i < kSlots; ++i) {
        int band = 0, layout = 0;
        if (r.Int(Band, i) == 0) break;
        if (!Place(int(r.Int(Band, i)), int(r.Int(Layout, i)), &band, &layout)) continue;
        auto* s = new TNMShapeEx;
        const QString name = NextName("SPrt", layout);
        Stage(s, name, band, int(r.Int(ZOrder, i)));
        s->Size.SetLeft(int16_t(r.Int(Left, i)));
        s->Size.SetTop(int16_t(r.Int(Top, i)));
        s->Size.SetWidth(int16_t(r.Int(Width, i)));
        s->Size.SetHeight(int16_t(r.Int(Height, i)));
        s->SetBrush(QBrush(LayoutColor(uint32_t(r.Int(BrushColor, i))), LayoutBrushStyle(int(r.Int(BrushStyle, i)))));
        const int width = int(r.Int(PenWidth, i));
        // Pen widths above 5 are read as 0.
        s->SetPen(QPen(LayoutColor(uint32_t(r.Int(PenColor, i))), width > 5 ? 0 : width,
                       LayoutPenStyle(int(r.Int(PenStyle, i)))));
        // Shape types above nmsRightAndLeft become nmsRightAndLeft.
        s->SetShape(TNMShapeType(std::min<int64_t>(r.Int(ShapeType, i), nmsRightAndLeft)));
    }
}

void Loader::Images(const LayoutRecord& r) {
    using namespace images;
    for (int i = 0; i < kSlots; ++i) {
        if (r.Int(Band, i) == 0) break;
        const QString reference = r.Text(Picture, i);
        // The place of print item 293 derived from a grid or the item.
        if (reference.size() == 8 && reference.startsWith("KPr") && reference.mid(5, 3) == "293") continue;
        int band = 0, layout = 0;
        if (!Place(int(r.Int(Band, i)), int(r.Int(Layout, i)), &band, &layout)) continue;
        auto* image = new TNMImageEx;
        const QString name = NextName("IPrt", layout);
        Stage(image, name, band, int(r.Int(ZOrder, i)));
        image->Size.SetLeft(int16_t(r.Int(Left, i)));
        image->Size.SetTop(int16_t(r.Int(Top, i)));
        image->Size.SetWidth(int16_t(r.Int(Width, i)));
        image->Size.SetHeight(int16_t(r.Int(Height, i)));
        if (short_) {
            // 207-byte layouts keep no pictures: the frame stays empty.
        } else if (Version() < 800) {
            const PictureBeside picture = ReadOlderLayoutPicture(request_.folder, reference);
            if (picture.path.isEmpty())
                out_.missingPictures << reference;
            else if (!picture.bytes.isEmpty())
                image->LoadPicture(picture.bytes);
            image->FileName = reference;
        } else {
            // The picture number is the first four characters of the reference, for example
            // "0003…" gives 3. A non-numeric reference leaves the frame empty. The picture arrives
            // later in a picture data record.
            bool ok = false;
            const int number = reference.left(4).toInt(&ok);
            if (ok) pictures_.insert(number, image);
        }
        image->AutoSize = r.Int(AutoSize, i) != 0;
        // Every image is stretched to its frame, whatever the record says.
        image->Stretch = true;
        image->setAttribute(Qt::WA_TranslucentBackground, r.Int(Transparent, i) != 0);
    }
}

void Loader::Label(const LayoutRecord& r) {
    using namespace label;
    // Checked on derived entries too: the print engine reads them.
    const LayoutFont font = LayoutFontOf(r.Text(FontName), r.Int(FontSize), int(r.Int(label::FontStyle)),
                                         uint32_t(r.Int(FontColor)));
    // Derived labels are never shown as objects.
    if (r.Int(Derived) == 1) return;
    int band = 0, layout = 0;
    if (!Place(int(r.Int(Band)), int(r.Int(Layout)), &band, &layout)) return;
    auto* l = new TNMLabelEx;
    const QString name = NextName("LPrt", layout);
    Stage(l, name, band, int(r.Int(ZOrder)));
    l->Transparent = true;
    l->SetFont(font);
    l->SetCaption(r.Text(Caption));
    // Alignments beyond taCenter become taCenter.
    l->SetAlignment(TAlignment(std::min<int64_t>(r.Int(label::Alignment), taCenter)));
    l->Size.SetLeft(int16_t(r.Int(Left)));
    l->Size.SetTop(int16_t(r.Int(Top)));
    l->Size.SetWidth(int16_t(r.Int(Width)));
    l->Size.SetHeight(int16_t(r.Int(Height)));
    l->SetAutoSize(r.Int(AutoSize) != 0);
}

// Item labels are named "KPrt", then the layout, then the item number, rather than through
// NextName: layout 2 and item 144 give "KPrt2144". A second label of the same item in a layout, or
// an item IsPrintItemReadable rejects, is skipped.
void Loader::Items(const LayoutRecord& r) {
    using namespace items;
    for (int i = 0; i < kSlots; ++i) {
        if (r.Int(Band, i) == 0) break;
        const LayoutFont font = LayoutFontOf(r.Text(FontName, i), r.Int(FontSize, i), int(r.Int(items::FontStyle, i)),
                                             uint32_t(r.Int(FontColor, i)));
        if (r.Int(Wrap, i) >= 2) continue;  // derived from a grid column
        const int number = int(r.Int(ItemNo, i));
        int band = 0, layout = 0;
        if (!Place(int(r.Int(Band, i)), int(r.Int(Layout, i)), &band, &layout)) continue;
        const QString name = QStringLiteral("KPrt%1%2").arg(layout).arg(number);
        if (NameTaken(name) || !IsPrintItemReadable(number)) continue;
        auto* l = new TNMLabelEx;
        Stage(l, name, band, int(r.Int(ZOrder, i)));
        l->Transparent = true;
        l->SetWordWrap(r.Int(Wrap, i) == 1);
        l->SetFont(font);
        // The caption is the item's sample text for the current page settings and report kind.
        l->SetCaption(printitems::PrintItemSampleText(number, SampleSettingsOf(out_.page, RepKind())));
        l->SetRectColor(Qt::red);
        l->SetAlignment(TAlignment(std::min<int64_t>(r.Int(items::Alignment, i), taCenter)));
        l->SetShowYen(r.Int(ShowYen, i) != 0);
        l->SetShowKanma(r.Int(ShowKanma, i) != 0);
        // Item 144 always gets a font space of 0.
        l->SetFontSpace(number == 144 ? 0 : int16_t(r.Int(FontSpace, i)));
        l->HsyCD = int16_t(r.Int(HsyCD, i));
        l->Size.SetLeft(int16_t(r.Int(Left, i)));
        l->Size.SetTop(int16_t(r.Int(Top, i)));
        l->Size.SetWidth(int16_t(r.Int(Width, i)));
        l->Size.SetHeight(int16_t(r.Int(Height, i)));
        l->SetAutoSize(r.Int(AutoSize, i) != 0);
    }
}

// A grid pasted onto the detail band fills that band from its top. Estimate and purchase-order
// kinds take their row count from the current layout's table row; other kinds get one row.
void Loader::PastedOnDetail(TNMGridBase& grid, TNMPrintableSize& size) {
    size.SetTop(0);
    size.SetHeight(int16_t(out_.page.QRBand2_Size_Height));
    grid.SetRowCount(RowsPerPageKind() ? RowOf(request_.curPage)[kKouRows].toInt() : 1);
}

void Loader::LineGrids(const LayoutRecord& r) {
    using namespace linegrids;
    for (int i = 0; i < kSlots; ++i) {
        if (r.Int(Band, i) == 0) break;
        const int cols = int(r.Int(ColCount, i));
        // Checked before Place, so even a skipped slot with too many columns refuses the whole
        // file; ReadLayoutObjects catches the throw.
        if (cols > TNMLineGridEx::kMaxColumns) throw LayoutDamaged();
        int band = 0, layout = 0;
        if (!Place(int(r.Int(Band, i)), int(r.Int(Layout, i)), &band, &layout)) continue;
        auto* g = new TNMLineGridEx;
        const QString name = NextName("GPrt", layout);
        Stage(g, name, band, int(r.Int(ZOrder, i)));
        ApplyGridStyle(*g, r, Style, i);
        g->SetColCount(cols);
        g->SetRowCount(int(r.Int(RowCount, i)));
        g->Size.SetLeft(int16_t(r.Int(Left, i)));
        g->Size.SetTop(int16_t(r.Int(Top, i)));
        g->Size.SetWidth(int16_t(r.Int(Width, i)));
        g->Size.SetHeight(int16_t(r.Int(Height, i)));
        // One rule per gap between columns. Each rule is stored at 96 ppi and scaled to the
        // screen: 10 at 144 ppi gives 15. ColCount() is used here rather than `cols`, so the count
        // is the one the grid accepted.
        for (int c = 0; c + 1 < g->ColCount(); ++c)
            g->SetColLines(c, RoundHalfAway(static_cast<long double>(r.Int(Rule(i), c)) * request_.pixelsPerInch / 96));
        if (request_.paste && band == 2) PastedOnDetail(*g, g->Size);
    }
}

// Where a column slot's fields lie: the column records, or the take-off
// layout of version-100 heads and take-off grids.
struct ColumnAt {
    RecordField number, width, printNo, fontName, fontSize, fontStyle, space, fontColor, yen, kanma, alignment,
        textLayout, code1;
    std::optional<RecordField> wrap;
};
const ColumnAt kColumnRecord{meisai::ColumnNo, meisai::ColWidth, meisai::PrintNo, meisai::FontName,
                             meisai::FontSize, meisai::FontStyle, meisai::Space, meisai::FontColor, meisai::Yen,
                             meisai::Kanma, meisai::Alignment, meisai::TextLayout, meisai::Code1, meisai::Wrap};
const ColumnAt kTakeOffLayout{hiroi::ColumnNo, hiroi::ColWidth, hiroi::PrintNo, hiroi::FontName, hiroi::FontSize,
                              hiroi::FontStyle, hiroi::Space, hiroi::FontColor, hiroi::Yen, hiroi::Kanma,
                              hiroi::Alignment, hiroi::TextLayout, hiroi::Code1, std::nullopt};

// Shared by detail and take-off grids. Alignment is clamped to taCenter and text layout to
// tlBottom.
template <typename Grid>
void SetColumn(Grid& g, const LayoutRecord& r, const ColumnAt& at, int slot, int c, const QString& caption,
               const LayoutFont& font) {
    g.SetPrintNo(c, int16_t(r.Int(at.printNo, slot)));
    g.SetColStrings(c, caption);
    g.SetColAlign(c, TAlignment(std::min<int64_t>(r.Int(at.alignment, slot), taCenter)));
    g.SetColFont(c, font);
    g.SetColYen(c, r.Int(at.yen, slot) != 0);
    g.SetColKanma(c, r.Int(at.kanma, slot) != 0);
    g.SetColSpace(c, int16_t(r.Int(at.space, slot)));
    g.SetColLayout(c, TTextLayout(std::min<int64_t>(r.Int(at.textLayout, slot), tlBottom)));
    g.SetColCode1(c, int16_t(r.Int(at.code1, slot)));
}

void Loader::MeisaiColumn(const LayoutRecord& r, const ColumnAt& at, int slot, int c) {
    // `c` is the column number the slot names, not the slot index.
    if (c < 0 || c >= grid_->ColCount()) return;  // a column the grid does not have
    // Widths are stored in tenths: 235 gives 23.5.
    grid_->SetColWidth(c, r.Int(at.width, slot) / 10.0);
    const int number = int(r.Int(at.printNo, slot));
    const LayoutFont font = LayoutFontOf(r.Text(at.fontName, slot), r.Int(at.fontSize, slot),
                                         int(r.Int(at.fontStyle, slot)), uint32_t(r.Int(at.fontColor, slot)));
    const bool inlineColumn = !at.wrap;
    // The column is cleared when a standalone label of the same item already exists in this
    // layout. An inline column for item 0 is cleared as well.
    if ((number >= 0 && NameTaken(QStringLiteral("KPrt%1%2").arg(gridLayout_).arg(number))) ||
        (inlineColumn && number == 0)) {
        grid_->ColClear(c);
        return;
    }
    SetColumn(*grid_, r, at, slot, c, printitems::PrintItemSampleText(number, SampleSettingsOf(out_.page, RepKind())),
              font);
    if (at.wrap && r.Int(*at.wrap, slot) != 0) {
        grid_->SetColWrap(c, true);
        // A wrapping column always gets a spacing of 0.
        grid_->SetColSpace(c, 0);
    }
}

// The other grids are this layout's detail grids read so far, plus, on paste, those already on the
// surface. Columns with a negative item number never conflict.
void Loader::OneGridPerItem() {
    if (!grid_) return;
    std::vector<const TNMMeisaiGridEx*> others;
    for (const auto& [name, object] : staged_.asKeyValueRange())
        if (auto* g = dynamic_cast<const TNMMeisaiGridEx*>(object); g && g != grid_ && LayoutOfName(name) == gridLayout_)
            others.push_back(g);
    if (request_.paste)
        for (QWidget* object : surface_.Objects().Objects())
            if (auto* g = dynamic_cast<const TNMMeisaiGridEx*>(object); g && LayoutOfName(object->objectName()) == gridLayout_)
                others.push_back(g);
    for (int c = 0; c < grid_->ColCount(); ++c) {
        const int number = grid_->ColPrintNo(c);
        if (number < 0) continue;
        for (const TNMMeisaiGridEx* other : others)
            for (int k = 0; k < other->ColCount(); ++k)
                if (other->ColPrintNo(k) == number) grid_->ColClear(c);
    }
}

void Loader::Meisai(const LayoutRecord& r) {
    using namespace meisai;
    // A head record starts a grid. Columns and caption records then fill the newest grid, and only
    // while that grid exists.
    const int sub = int(r.Int(SubKindField));
    if (sub == kHead) {
        grid_ = nullptr;
        int band = 0, layout = 0;
        if (!Place(int(r.Int(Band)), int(r.Int(Layout)), &band, &layout)) return;
        auto* g = new TNMMeisaiGridEx;
        const QString name = NextName("MPrt", layout);
        Stage(g, name, band, int(r.Int(ZOrder)));
        grid_ = g;
        gridLayout_ = layout;
        ApplyGridStyle(*g, r, Style, 0);
        g->SetColCount(int(r.Int(ColCount)));
        const int rows = int(r.Int(RowCount));
        g->SetRowCount(rows);
        g->Size.SetLeft(int16_t(r.Int(Left)));
        g->Size.SetTop(int16_t(r.Int(Top)));
        g->Size.SetWidth(int16_t(r.Int(Width)));
        g->Size.SetHeight(int16_t(r.Int(Height)));
        // Pasted detail grids start with no link number, so they are never paired.
        if (!request_.paste) g->LinkNo = uint16_t(r.Int(LinkNo));
        // Outside the estimate and purchase-order kinds, a detail-band grid shows one row with the
        // height of one row: height 300 with 4 rows gives 75. The max(1, …) keeps a row count of 0
        // from dividing by zero.
        if (!RowsPerPageKind() && band == 2) {
            g->SetRowCount(1);
            g->Size.SetHeight(int16_t(RoundHalfAway(static_cast<long double>(r.Int(Height)) / std::max(1, rows))));
        }
        // Version-100 heads carry their columns inline, in the take-off layout. Later versions
        // carry an offset rectangle and separate column records.
        if (Version() == 100) {
            for (int c = 0; c < kColumnSlots; ++c)
                if (r.Int(kTakeOffLayout.number, c) < kEmptyColumn)
                    MeisaiColumn(r, kTakeOffLayout, c, int(r.Int(kTakeOffLayout.number, c)));
        } else {
            g->OffRect = {int(r.Int(OffLeft)), int(r.Int(OffTop)), int(r.Int(OffRight)), int(r.Int(OffBottom))};
        }
        if (request_.paste && band == 2) PastedOnDetail(*g, g->Size);
        // Run after the head and after each column record, so every column added is checked.
        OneGridPerItem();
    } else if (sub == kColumns && grid_) {
        for (int c = 0; c < kColumnSlots; ++c)
            if (r.Int(ColumnNo, c) < kEmptyColumn) MeisaiColumn(r, kColumnRecord, c, int(r.Int(ColumnNo, c)));
        OneGridPerItem();
    } else if (sub == kCaption && grid_) {
        const int c = int(r.Int(CaptionColumn));
        // Captions for columns out of range are ignored.
        if (c >= 0 && c < grid_->ColCount()) grid_->SetColStrings(c, r.Text(Caption));
    }
}

void Loader::Hiroi(const LayoutRecord& r) {
    using namespace hiroi;
    int band = 0, layout = 0;
    if (!Place(int(r.Int(Band)), int(r.Int(Layout)), &band, &layout)) return;
    auto* g = new TNMHiroiGrid;
    const QString name = NextName("HPrt", layout);
    Stage(g, name, band, int(r.Int(ZOrder)));
    ApplyGridStyle(*g, r, Style, 0);
    g->SetColCount(int(r.Int(ColCount)));
    const int rows = int(r.Int(RowCount));
    g->SetRowCount(rows);
    // Unlike a detail grid, a take-off grid keeps its link number on paste too.
    g->LinkNo = uint16_t(r.Int(LinkNo));
    // Sizes are stored in tenths and set as fractions, not cut to whole units.
    g->Size.SetLeft(r.Int(Left) / 10.0L);
    g->Size.SetTop(r.Int(Top) / 10.0L);
    g->Size.SetWidth(r.Int(Width) / 10.0L);
    g->Size.SetHeight(r.Int(Height) / 10.0L);
    // A take-off grid always has two columns, read from slots 0 and 1.
    for (int c = 0; c < 2; ++c) {
        const LayoutFont font = LayoutFontOf(r.Text(FontName, c), r.Int(FontSize, c), int(r.Int(hiroi::FontStyle, c)),
                                             uint32_t(r.Int(FontColor, c)));
        g->SetColWidth(c, r.Int(ColWidth, c) / 10.0L);
        SetColumn(*g, r, kTakeOffLayout, c, c,
                  printitems::PrintItemSampleText(int(r.Int(PrintNo, c)), SampleSettingsOf(out_.page, RepKind())), font);
    }
    if (!RowsPerPageKind() && band == 2) {
        g->SetRowCount(1);
        g->Size.SetHeight(r.Int(Height) / 10.0L / std::max(1, rows));
    }
    // Follows the same rule as PastedOnDetail, with the band height given in tenths.
    if (request_.paste && band == 2) {
        g->Size.SetTop(0);
        g->Size.SetHeight(out_.page.QRBand2_Size_Height / 10.0L);
        g->SetRowCount(RowsPerPageKind() ? RowOf(request_.curPage)[kKouRows].toInt() : 1);
    }
}

void Loader::PictureData(size_t index) {
    const int number = int(file_.records[index].Int(picture::Number));
    const auto it = pictures_.constFind(number);
    if (it == pictures_.constEnd()) return;  // no image of that number
    TNMImageEx* image = *it;
    // Removed once used, so a second data record with the same number is ignored.
    pictures_.erase(it);
    const QByteArray data = CollectPictureData(file_, index, number);
    // Empty data leaves the frame empty.
    if (!data.isEmpty()) image->LoadPicture(data);
}

void Loader::Run() {
    for (size_t i = 0; i < file_.records.size() && !done_; ++i) {
        const LayoutRecord& r = file_.records[i];
        switch (r.Kind()) {
        case kHeader:
        case kEstimateTexts:
        case kInvoiceTexts:
        case kOtherTexts:
        case kLayoutTable:
            // On paste the page records are skipped, so the current settings stay as they are.
            if (request_.paste) break;
            // A page record ReadPageRecord refuses marks a take-off layout and stops the read.
            if (!ReadPageRecord(r, &out_.page, &out_.head)) {
                out_.takeOff = true;
                done_ = true;
            }
            break;
        case kShapes: Shapes(r); break;
        case kImages: Images(r); break;
        case kLabel: Label(r); break;
        case kItems: Items(r); break;
        case kLineGrids: LineGrids(r); break;
        case kMeisaiGrid: Meisai(r); break;
        case kHiroiGrid: Hiroi(r); break;
        case kPictureData:
            // Short layouts have no pictures, so their data records are ignored.
            if (!short_) PictureData(i);
            break;
        default: break;
        }
    }
}

}  // namespace

bool ReadLayoutObjects(const LayoutFile& file, const LoadRequest& request, const DesignSurface& surface,
                       const TDesignPage& page, const PageHead& head, LoadedLayout* out, QString* error) {
    *out = LoadedLayout{};
    out->page = page;
    out->head = head;
    // On open, the layout table is cleared and version 800 is set before the records are read; a
    // header record may then change the version.
    if (request.paste) out->curBand = request.curBand;
    else {
        ClearSelectableLayouts(out->page);
        out->head.version = 800;
    }
    try {
        Loader(file, request, surface, *out).Run();
    } catch (const LayoutDamaged&) {
        *out = LoadedLayout{};
        if (error) *error = LayoutDamagedMessage(QString());
        return false;
    }
    // A take-off layout still returns true. The caller learns of it from `takeOff`.
    if (out->takeOff) {
        // Nothing of a refused layout is kept but its report kind.
        const int kind = out->head.repKind;
        *out = LoadedLayout{};
        out->page = page;
        out->head = head;
        out->head.repKind = kind;
        out->takeOff = true;
    }
    // A report kind of 0 becomes an estimate.
    if (!out->head.repKind) out->head.repKind = kEstimate;
    return true;
}

std::vector<QWidget*> AdoptLayoutObjects(DesignSurface& surface, LoadedLayout& layout, const LoadRequest& request,
                                         const TDesignPage& page, int repKind) {
    std::vector<QWidget*> added;
    const int ppi = request.pixelsPerInch;
    for (LoadedObject& loaded : layout.objects) {
        // The surface takes ownership of each object.
        QWidget* object = loaded.object.release();
        QWidget* band = surface.Band(loaded.band);
        surface.AddObject(object, band);
        PutLSizeToDSize(object, ppi);
        if (request.paste) {
            // Kept inside the band.
            int usable = band->height();
            // In the detail band of estimates and purchase orders, the limit is the mark's top
            // when that mark exists.
            if (loaded.band == 2 && (repKind == kEstimate || repKind == kPurchaseOrder) && surface.markL1)
                usable = surface.markL1->y();
            LogicalSize size = GetObjectLSize(object);
            if (object->y() > usable - 8) size.top = 0;
            // An object past the right edge is moved so its right edge meets the printable width:
            // width 2100, margins of 100 each and object width 300 give left 1600.
            if (object->x() > band->width() - 8)
                size.left = page.Qr1_Width - page.Qr1_Page_LeftMargin - page.Qr1_Page_RightMargin - size.width;
            SetObjectLSize(object, size);
            // Screen bounds are set again from the corrected logical size.
            PutLSizeToDSize(object, ppi);
        }
        added.push_back(object);
    }
    // The pointers were released above, so only empty holders remain.
    layout.objects.clear();

    // Linked grids: a detail grid takes the first later detail grid, or
    // else take-off grid, of its link number that has no partner yet.
    const std::vector<QWidget*> all = surface.Objects().ObjectsInCreationOrder();
    // Returns the link number and a pointer to the partner name. Other kinds of object get 0 and
    // null.
    const auto linkOf = [](QWidget* w, QString** partner) -> int {
        if (auto* m = dynamic_cast<TNMMeisaiGridEx*>(w)) return *partner = &m->LinkObject, m->LinkNo;
        if (auto* h = dynamic_cast<TNMHiroiGrid*>(w)) return *partner = &h->LinkObject, h->LinkNo;
        return *partner = nullptr, 0;
    };
    for (size_t i = 0; i < all.size(); ++i) {
        QString* mine = nullptr;
        const int link = linkOf(all[i], &mine);
        // The kind test comes first, so `mine` is never read while it is null. Only detail grids
        // start a pairing.
        if (!dynamic_cast<TNMMeisaiGridEx*>(all[i]) || link == 0 || !mine->isEmpty()) continue;
        for (const bool takeOff : {false, true}) {
            bool paired = false;
            for (size_t j = i + 1; j < all.size() && !paired; ++j) {
                QString* theirs = nullptr;
                const bool kindMatches = takeOff ? dynamic_cast<TNMHiroiGrid*>(all[j]) != nullptr
                                                 : dynamic_cast<TNMMeisaiGridEx*>(all[j]) != nullptr;
                // `kindMatches` guarantees a grid, so `theirs` is set before it is read.
                if (!kindMatches || linkOf(all[j], &theirs) != link || !theirs->isEmpty()) continue;
                *mine = all[j]->objectName();
                *theirs = all[i]->objectName();
                paired = true;
            }
            if (paired) break;
        }
    }

    // The stacking order: each object brought to the front in key order.
    layout.stacking.sort();
    for (const QString& key : layout.stacking) {
        int at = 0;
        while (at < key.size() && key.at(at).isDigit()) ++at;
        if (QWidget* object = surface.Objects().Find(key.mid(at))) object->raise();
    }
    return added;
}

}  // namespace nm::designer
