// Where the fields of the objects that both layout families share lie in
// a record: each family's field table fills these once (layout_fields.h,
// nrp_fields.h) and one walk reads them (object_walk.h).
#pragma once

#include "layoutfile/layout_record.h"

#include <optional>

namespace nm {

// The band, layout, geometry and drawing order of an object slot.
struct PlacedFields {
    RecordField band, layout, left, top, width, height, zOrder;
};
struct ShapeFields {
    int count;  // objects per record
    PlacedFields at;
    RecordField brushColor, brushStyle, penColor, penStyle, penWidth, shapeType;
};
struct ImageFields {
    int count;  // objects per record
    PlacedFields at;
    RecordField picture, stretch;
    std::optional<RecordField> transparent;
};
struct LabelFields {
    PlacedFields at;
    RecordField caption, alignment, fontName, fontSize, fontStyle;
    std::optional<RecordField> fontColor;  // none: the default colour
};
struct ItemFields {
    int count;  // objects per record
    PlacedFields at;
    RecordField itemNo, alignment, fontName, fontSize, fontStyle;
    std::optional<RecordField> fontColor;
    // A number appended to the label's name when not 0, so that one item
    // can stand more than once on a band (grid columns linked to another
    // grid); none: the family stores no suffix.
    std::optional<RecordField> nameSuffix = std::nullopt;
};

}  // namespace nm
