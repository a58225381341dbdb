/*
 * Records and exchanges the per-object state that undo puts back. Record functions copy the
 * object's current values into an entry. Swap functions put the entry's values on the object and
 * store the object's previous values in the entry, so a second swap restores the first state.
 * Geometry travels as logical tenths of a millimetre on the object and as millimetres in the
 * entry. ReadDetails and WriteDetails choose fields by undo kind and the object's type, and when
 * the two don't match they leave both the entry and the object unchanged.
 */
#include "designer/editing/undo_store.h"

#include "designer/surface/object_geometry.h"
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"

#include <QWidget>

#include <utility>

namespace nm::designer {

void RecordUndoSize(std::vector<TUndoObj>& undo, int i, const QWidget* object) {
    // Grows the list so that index i exists, with default entries. A list already longer than i is
    // never shrunk.
    if (int(undo.size()) < i + 1) undo.resize(i + 1);
    const LogicalSize size = GetObjectLSize(object);
    TUndoObj& entry = undo[i];
    // Logical units are tenths of a millimetre, so a left of 125 is stored as 12.5 mm.
    entry.Left = size.left / 10.0;
    entry.Top = size.top / 10.0;
    entry.Width = size.width / 10.0;
    entry.Height = size.height / 10.0;
}

void SwapUndoSize(TUndoObj& entry, QWidget* object, int pixelsPerInch) {
    const LogicalSize before = GetObjectLSize(object);
    // Converts millimetres back to tenths with rounding, so 12.5 mm becomes 125. The long double
    // keeps products such as 3.25 * 10 from drifting before they are rounded.
    const auto tenths = [](double mm) { return RoundHalfAway(static_cast<long double>(mm) * 10); };
    SetObjectLSize(object, {tenths(entry.Left), tenths(entry.Top), tenths(entry.Width), tenths(entry.Height)});
    // The display bounds are computed from the stored millimetres, not from the rounded logical
    // values just set.
    object->setGeometry(MmToPixels(pixelsPerInch, entry.Left), MmToPixels(pixelsPerInch, entry.Top),
                        MmToPixels(pixelsPerInch, entry.Width), MmToPixels(pixelsPerInch, entry.Height));
    // The values read before the change go into the entry, so the next swap undoes this one.
    entry.Left = before.left / 10.0;
    entry.Top = before.top / 10.0;
    entry.Width = before.width / 10.0;
    entry.Height = before.height / 10.0;
}

void SwapUndoFont(TUndoObj& entry, QWidget* object) {
    auto* label = dynamic_cast<TNMLabelEx*>(object);
    // Entries for objects that are not labels are left unchanged.
    if (!label) return;
    const LayoutFont font = label->Font();
    const TAlignment align = label->Alignment();
    label->SetFont(entry.Font);
    label->SetAlignment(entry.Align);
    entry.Font = font;
    entry.Align = align;
}

void RecordUndoFont(TUndoObj& entry, const QWidget* object) {
    if (const auto* label = dynamic_cast<const TNMLabelEx*>(object)) {
        entry.Font = label->Font();
        entry.Align = label->Alignment();
    }
}

namespace {

// The details of the object as an entry holds them.
void ReadDetails(int kind, TUndoObj& entry, QString& text, const QWidget* object) {
    if (const auto* label = dynamic_cast<const TNMLabelEx*>(object); label && (kind == 3 || kind == 4)) {
        entry.Auto = label->MAuto();
        if (kind == 3) {
            entry.Yen3 = label->ShowYen();
            entry.Kanma3 = label->ShowKanma();
            entry.Space3 = label->FontSpace();
        } else {
            text = label->Caption();
        }
    } else if (const auto* shape = dynamic_cast<const TNMShapeEx*>(object); shape && kind == 5) {
        entry.Pen5 = shape->Pen();
        entry.Shape5 = shape->Shape();
        entry.Brush5 = shape->Brush();
    } else if (const auto* image = dynamic_cast<const TNMImageEx*>(object); image && kind == 6) {
        entry.Auto6 = image->AutoSize;
        entry.Stretch6 = image->Stretch;
    }
}

void WriteDetails(int kind, const TUndoObj& entry, const QString& text, QWidget* object) {
    if (auto* label = dynamic_cast<TNMLabelEx*>(object); label && (kind == 3 || kind == 4)) {
        if (kind == 3) {
            label->SetShowYen(entry.Yen3);
            label->SetShowKanma(entry.Kanma3);
            label->SetFontSpace(entry.Space3);
        } else {
            label->SetCaption(text);
        }
        label->SetMAuto(entry.Auto);
    } else if (auto* shape = dynamic_cast<TNMShapeEx*>(object); shape && kind == 5) {
        shape->SetPen(entry.Pen5);
        shape->SetShape(entry.Shape5);
        shape->SetBrush(entry.Brush5);
    } else if (auto* image = dynamic_cast<TNMImageEx*>(object); image && kind == 6) {
        image->AutoSize = entry.Auto6;
        image->Stretch = entry.Stretch6;
        // Requests a repaint after the direct field writes.
        image->update();
    }
}

}  // namespace

void SwapUndoDetails(int kind, TUndoObj& entry, QString& text, QWidget* object) {
    // Works on a copy of the entry so that fields outside this kind keep their stored values. The
    // current state must be read before the write, or it would be lost.
    TUndoObj current = entry;
    QString currentText = text;
    ReadDetails(kind, current, currentText, object);
    WriteDetails(kind, entry, text, object);
    entry = current;
    text = currentText;
}

// Fills only the fields of the given kind; text changes only for kind 4.
void RecordUndoDetails(int kind, TUndoObj& entry, QString& text, const QWidget* object) {
    ReadDetails(kind, entry, text, object);
}

}  // namespace nm::designer
