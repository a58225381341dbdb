// Objects made alike by both layout readers.
#include "layoutfile/object_walk.h"

#include "layoutfile/layout_styles.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/shape_ex.h"

#include <algorithm>
#include <cmath>

namespace nm {

ObjectWalk::ObjectWalk(TLayoutForm& form, const LayoutLoadContext& context)
    : form_(form), context_(context), page_(form.Page) {}

// Integers are already in 0.1 mm. A float's millimetres are multiplied by ten: 12.34 mm gives
// 123.4, rounded to 123, and -0.25 mm gives -2.5, rounded to -3.
int LengthTenths(const LayoutRecord& r, const RecordField& field, int slot) {
    if (field.type != FieldType::Float32) return int(r.Int(field, slot));
    const double mm = r.Real(field, slot);
    // NaN, infinity, or a value above 3276.7 mm (beyond the int16_t range that Place narrows to)
    // is damage.
    if (!std::isfinite(mm) || std::fabs(mm) * 10 > 32767) throw LayoutDamaged();
    return RoundHalfAway(static_cast<long double>(mm) * 10);
}

void CheckOldPlace(int band, int layout) {
    if (band < 1 || band > 3 || layout < 1 || layout > 2) throw LayoutDamaged();
}

// Bands 1 and 4 go on the first band panel and bands 2 and 3 on the second. Any other band, such
// as 0 in a fixed label, goes on the form itself.
QWidget* ObjectWalk::Panel(int band) const {
    if (band == 1 || band == 4) return form_.NMBand1;
    if (band == 2 || band == 3) return form_.NMBand2;
    return &form_;
}

void ObjectWalk::Place(TNMPrintableSize& size, const LayoutRecord& r, const PlacedFields& at, int slot) const {
    const int band = int(r.Int(at.band, slot)), layout = int(r.Int(at.layout, slot));
    if (oldBands_) CheckOldPlace(band, layout);
    // Only band 4 with layout 1 to 7 is shifted, which keeps the PgHHeight index in range: for
    // layout 2, a top of 50 with PgHHeight[2] of 120 gives 170.
    const int head = band == 4 && layout >= 1 && layout <= 7 ? page_.PgHHeight[layout] : 0;
    size.SetLeft(int16_t(Length(r, at.left, slot)));
    size.SetTop(int16_t(Length(r, at.top, slot) + head));
    size.SetWidth(int16_t(Length(r, at.width, slot)));
    size.SetHeight(int16_t(Length(r, at.height, slot)));
}

void ObjectWalk::Shapes(const LayoutRecord& r, const ShapeFields& f) {
    // Slots are read in order, and the first slot whose band is 0 ends the record, so no later
    // slot is read.
    for (int i = 0; i < f.count; ++i) {
        const int band = int(r.Int(f.at.band, i)), layout = int(r.Int(f.at.layout, i));
        if (band == 0) break;
        auto* shape = new TNMShapeEx(Panel(band));
        // The running counter goes up across every shape, picture and fixed label of this walk:
        // band 1, layout 2 with counter 5 gives "SPr125".
        shape->setObjectName(Next("SPr", band, layout));
        shape->SetBrush(QBrush(LayoutColor(uint32_t(r.Int(f.brushColor, i))), LayoutBrushStyle(int(r.Int(f.brushStyle, i)))));
        shape->SetPen(QPen(LayoutColor(uint32_t(r.Int(f.penColor, i))), int(r.Int(f.penWidth, i)),
                           LayoutPenStyle(int(r.Int(f.penStyle, i)))));
        // Shape codes above nmsRightAndLeft are clamped to it; the min leaves lower codes as
        // stored.
        shape->SetShape(TNMShapeType(std::min<int64_t>(r.Int(f.shapeType, i), nmsRightAndLeft)));
        Place(shape->Size, r, f.at, i);
        // SortSlot appends band*1000+z and then the name to the form's draw order: band 2 with z
        // 15 gives "2015" followed by the name.
        SortSlot(r, f.at, i, shape->objectName());
    }
}

void ObjectWalk::Images(const LayoutRecord& r, const ImageFields& f,
                        const std::function<void(TNMImageEx&, const QString& name)>& picture) {
    for (int i = 0; i < f.count; ++i) {
        const int band = int(r.Int(f.at.band, i)), layout = int(r.Int(f.at.layout, i));
        if (band == 0) break;
        auto* image = new TNMImageEx(Panel(band));
        image->setObjectName(Next("IPr", band, layout));
        Place(image->Size, r, f.at, i);
        picture(*image, r.Text(f.picture, i));
        image->Stretch = r.Int(f.stretch, i) != 0;
        if (f.transparent) image->setAttribute(Qt::WA_TranslucentBackground, r.Int(*f.transparent, i) != 0);
        SortSlot(r, f.at, i, image->objectName());
    }
}

void ObjectWalk::Label(const LayoutRecord& r, const LabelFields& f) {
    // A fixed label is one object per record: slot 0 only, with no stop at band 0.
    const int band = int(r.Int(f.at.band)), layout = int(r.Int(f.at.layout));
    auto* l = new TNMLabelEx(Panel(band));
    l->setObjectName(Next("LPr", band, layout));
    l->Transparent = true;
    l->SetCaption(r.Text(f.caption));
    l->SetFont(LayoutFontOf(r.Text(f.fontName), r.Int(f.fontSize), int(r.Int(f.fontStyle)),
                            f.fontColor ? uint32_t(r.Int(*f.fontColor)) : 0));
    l->SetAlignment(TAlignment(std::min<int64_t>(r.Int(f.alignment), taCenter)));
    Place(l->Size, r, f.at, 0);
    SortSlot(r, f.at, 0, l->objectName());
}

void ObjectWalk::Items(const LayoutRecord& r, const ItemFields& f, bool copySize,
                       const std::function<void(TNMLabelEx&, int item, int slot)>& options) {
    for (int i = 0; i < f.count; ++i) {
        const int band = int(r.Int(f.at.band, i)), layout = int(r.Int(f.at.layout, i));
        if (band == 0) break;
        const int item = int(r.Int(f.itemNo, i));
        auto* l = new TNMLabelEx(Panel(band));
        const int suffix = f.nameSuffix ? int(r.Int(*f.nameSuffix, i)) : 0;
        // Item labels are named by band and layout*1000+item instead of the counter: band 1,
        // layout 2, item 29 gives "KPr12029", and suffix 3 makes "KPr120293".
        l->setObjectName(QString("KPr%1%2").arg(band).arg(layout * 1000 + item) +
                         (suffix != 0 ? QString::number(suffix) : QString()));
        l->Transparent = true;
        l->SetCaption(" ");
        l->SetAlignment(TAlignment(std::min<int64_t>(r.Int(f.alignment, i), taCenter)));
        l->SetFont(LayoutFontOf(r.Text(f.fontName, i), r.Int(f.fontSize, i), int(r.Int(f.fontStyle, i)),
                                f.fontColor ? uint32_t(r.Int(*f.fontColor, i)) : 0));
        Place(l->Size, r, f.at, i);
        // options runs before the caption and the companions are set, so its number options are in
        // place when AddCompanions reads the label.
        options(*l, item, i);
        SortSlot(r, f.at, i, l->objectName());
        // Items 7 to 9 replace the single-space caption with their text from itemTexts_; other
        // items keep the space.
        if (item >= 7 && item <= 9) l->SetCaption(itemTexts_[item - 7]);
        if (!context_.designer) AddCompanions(*l, item, page_, context_, copySize);
    }
}

}  // namespace nm
