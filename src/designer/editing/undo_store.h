// The undo store of the designer's editing: one entry per selected object,
// holding what the last editing command changed, so that Undo can put it
// back by exchange.
#pragma once

#include "layoutobjects/layout_font.h"
#include "layoutobjects/shape_ex.h"

#include <QBrush>
#include <QPen>
#include <QString>

#include <vector>

class QWidget;

namespace nm::designer {

struct TUndoObj {
    // The object's logical geometry in millimetres.
    double Left = 0, Top = 0, Width = 0, Height = 0;
    // A label's or print item's font (name, size, style, colour) and its
    // alignment.
    LayoutFont Font;
    TAlignment Align = taLeftJustify;
    // A print item's automatic sizing, yen sign, separators and spacing
    // (a label's automatic sizing with Auto).
    bool Auto = false, Yen3 = false, Kanma3 = false;
    int16_t Space3 = 0;
    // A shape's pen (width, style), kind and brush (style, colour).
    QPen Pen5;
    TNMShapeType Shape5 = TNMShapeType{};
    QBrush Brush5;
    // A picture's automatic size and stretching.
    bool Auto6 = false, Stretch6 = false;
    // A detail grid's last column width before a handle resize.
    double LastColWidth = 0;
};

// Records the object's logical geometry (0.1 mm / 10) in entry i, the
// list made at least i + 1 long.
void RecordUndoSize(std::vector<TUndoObj>& undo, int i, const QWidget* object);

// Puts the stored geometry of entry i on the object (logical size and its
// display bounds) and stores the object's geometry in its place.
void SwapUndoSize(TUndoObj& entry, QWidget* object, int pixelsPerInch);
// Exchanges a label's font and alignment with the entry's; other objects
// are left alone. RecordUndoFont stores them without a change.
void SwapUndoFont(TUndoObj& entry, QWidget* object);
void RecordUndoFont(TUndoObj& entry, const QWidget* object);

// What the object dialogs change besides geometry and font, by undo kind:
// 3 a print item's MAuto, ShowYen, ShowKanma, FontSpace; 4 a label's
// caption (with `text`) and MAuto; 5 a shape's pen, kind and brush; 6 a
// picture's automatic size and stretching. SwapUndoDetails exchanges them
// with the entry's; RecordUndoDetails stores them without a change.
void SwapUndoDetails(int kind, TUndoObj& entry, QString& text, QWidget* object);
void RecordUndoDetails(int kind, TUndoObj& entry, QString& text, const QWidget* object);

}  // namespace nm::designer
