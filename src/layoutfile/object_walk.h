// The objects both layout readers make alike: shapes, pictures, fixed
// labels and print item labels, read from a record through the field
// table of its family. A length field stored as a 32-bit float holds
// millimetres (the old 193-byte layouts), any other length 0.1 mm.
#pragma once

#include "layoutfile/layout_building.h"
#include "layoutfile/object_fields.h"

#include <functional>

namespace nm {

class TNMImageEx;

// A length field in 0.1 mm; a float length is millimetres, rounded half
// away from zero. One that is no number or lies beyond 16 bits is damage
// (LayoutDamaged).
int LengthTenths(const LayoutRecord& r, const RecordField& field, int slot = 0);
// An old layout knows bands 1 to 3 and layouts 1 and 2; an object placed
// elsewhere is damage.
void CheckOldPlace(int band, int layout);

class ObjectWalk {
public:
    ObjectWalk(TLayoutForm& form, const LayoutLoadContext& context);

protected:
    static int Length(const LayoutRecord& r, const RecordField& field, int slot) {
        return LengthTenths(r, field, slot);
    }

    QWidget* Panel(int band) const;
    QString Next(const char* prefix, int band, int layout) {
        return QString("%1%2%3%4").arg(prefix).arg(band).arg(layout).arg(running_++);
    }
    // Left, top, width and height of the slot; a column-head object (band
    // 4) sits below the page head of its layout.
    void Place(TNMPrintableSize& size, const LayoutRecord& r, const PlacedFields& at, int slot) const;
    void Sort(int band, int z, const QString& name) {
        form_.DrawOrder << QString::number(band * 1000 + z) + name;
    }
    void SortSlot(const LayoutRecord& r, const PlacedFields& at, int slot, const QString& name) {
        Sort(int(r.Int(at.band, slot)), int(r.Int(at.zOrder, slot)), name);
    }

    void Shapes(const LayoutRecord& r, const ShapeFields& f);
    // `picture` gets each picture object with the name the record stores.
    void Images(const LayoutRecord& r, const ImageFields& f,
                const std::function<void(TNMImageEx&, const QString& name)>& picture);
    void Label(const LayoutRecord& r, const LabelFields& f);
    // `options` sets the number options of each item label (the families
    // keep them differently) before its companions are made; `copySize`:
    // the "C" companion of items 29 and 30 takes the item's Size.
    void Items(const LayoutRecord& r, const ItemFields& f, bool copySize,
               const std::function<void(TNMLabelEx&, int item, int slot)>& options);

    TLayoutForm& form_;
    const LayoutLoadContext& context_;
    TPageModel& page_;
    int running_ = 0;
    bool oldBands_ = false;  // the old family: CheckOldPlace on every object
    QString itemTexts_[3];  // texts of print items 7, 8, 9
};

}  // namespace nm
