#include "designer/editing/undo_store.h"

#include "designer/surface/object_geometry.h"
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"

#include <QWidget>

#include <utility>

namespace nm::designer {

void RecordUndoSize(std::vector<TUndoObj>& undo, int i, const QWidget* object) {
    if (int(undo.size()) < i + 1) undo.resize(i + 1);
    const LogicalSize size = GetObjectLSize(object);
    TUndoObj& entry = undo[i];
    entry.Left = size.left / 10.0;
    entry.Top = size.top / 10.0;
    entry.Width = size.width / 10.0;
    entry.Height = size.height / 10.0;
}

void SwapUndoSize(TUndoObj& entry, QWidget* object, int pixelsPerInch) {
    const LogicalSize before = GetObjectLSize(object);
    const auto tenths = [](double mm) { return RoundHalfAway(static_cast<long double>(mm) * 10); };
    SetObjectLSize(object, {tenths(entry.Left), tenths(entry.Top), tenths(entry.Width), tenths(entry.Height)});
    object->setGeometry(MmToPixels(pixelsPerInch, entry.Left), MmToPixels(pixelsPerInch, entry.Top),
                        MmToPixels(pixelsPerInch, entry.Width), MmToPixels(pixelsPerInch, entry.Height));
    entry.Left = before.left / 10.0;
    entry.Top = before.top / 10.0;
    entry.Width = before.width / 10.0;
    entry.Height = before.height / 10.0;
}

void SwapUndoFont(TUndoObj& entry, QWidget* object) {
    auto* label = dynamic_cast<TNMLabelEx*>(object);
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

}  // namespace nm::designer
