// The drop-down of pick-list columns; see pick_list_menu.h.
#include "masters/grid/pick_list_menu.h"

#include "controls/control_errors.h"
#include "controls/nm_grid.h"

#include <QHeaderView>
#include <QMenu>

namespace nm {

namespace {

// Matches the field name case-insensitively. With no selected field there is no list, and the key
// passes through untouched.
const PickListField* listOf(const std::vector<PickListField>& lists, const db::Field* field) {
    if (!field) return nullptr;
    for (const PickListField& p : lists)
        if (p.field.compare(field->FieldName(), Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

}  // namespace

bool ChoosePick(TNMGrid& grid, TDataSource& source, const QString& text) {
    db::Field* field = grid.SelectedField();
    if (!field) return false;
    // The text goes through Edit and the field's SetText, so the field's own checks apply as if it
    // were typed. An exception is reported and makes the result false.
    return RunReported([&] {
        source.Edit();
        field->SetText(text);
        source.RecordChanged();
    });
}

void InstallPickLists(TNMGrid& grid, TDataSource& source, std::vector<PickListField> lists) {
    auto before = grid.OnKeyDown;
    grid.OnKeyDown = [&grid, &source, before, lists = std::move(lists)](int& key, Qt::KeyboardModifiers shift) {
        // The previous handler runs first and may itself change or clear the key before the
        // drop-down test.
        if (before) before(key, shift);
        const bool drop = key == Qt::Key_F4 || (key == Qt::Key_Down && (shift & Qt::AltModifier));
        const PickListField* list = drop ? listOf(lists, grid.SelectedField()) : nullptr;
        if (!list) return;
        // The key is zeroed so the grid does not also act on F4 or Alt+Down.
        key = 0;
        QMenu menu(&grid);
        for (const QString& text : list->texts) menu.addAction(text);
        const int x = grid.columnViewportPosition(grid.SelectedIndex());
        // The y position is the bottom edge of the current row, so the menu opens just under the
        // cell.
        const int y = grid.rowViewportPosition(grid.currentIndex().row()) + grid.rowHeight(grid.currentIndex().row());
        // Closing the menu without a choice leaves the field unchanged.
        if (QAction* chosen = menu.exec(grid.viewport()->mapToGlobal(QPoint(x, y)))) ChoosePick(grid, source, chosen->text());
    };
}

}  // namespace nm
