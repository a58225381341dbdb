#include "designer/editing/undo_store.h"

#include "designer/surface/object_geometry.h"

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

}  // namespace nm::designer
