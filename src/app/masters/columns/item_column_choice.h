// The choice of the item grid's columns without widgets: the 23 item
// columns with their default widths, and the moves of the selected entries
// of the list of columns to show (up, down, dropped on an entry).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace nm {

struct ItemColumnEntry {
    QString caption;  // the entry of the list ("コード")
    QString field;    // "fCD"
    int width;        // default width in pixels
};

// The 23 item columns in their fixed order.
const std::vector<ItemColumnEntry>& ItemColumnCatalogue();
// The index of a field in the catalogue (names without regard to case); -1.
int ItemColumnIndexOfField(const QString& field);
// The index of a caption, blanks removed ("品  番" finds "品番"); -1.
int ItemColumnIndexOfCaption(const QString& caption);

// A list with selected entries.
struct SelectedList {
    QStringList entries;
    std::vector<bool> selected;  // one per entry
};

// The selected entries taken out and inserted again, in their order and
// still selected, before the entry that preceded the first of them; nothing
// when the first entry is selected.
void MoveSelectedUp(SelectedList& list);
// ... after the entry that followed the last of them; nothing when the last
// entry is selected.
void MoveSelectedDown(SelectedList& list);
// The selected entries moved to the entry `target` (not selected itself):
// after it when the first selected entry lay above it, before it otherwise.
void MoveSelectedTo(SelectedList& list, int target);

}  // namespace nm
