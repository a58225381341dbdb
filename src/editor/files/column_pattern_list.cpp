// The rules of the detail column pattern dialog; see column_pattern_list.h.
#include "editor/files/column_pattern_list.h"

#include "editor/window/grid_layout.h"

#include <algorithm>

namespace nm {

namespace {

// Compares the caption with each name, decoded from UTF-8, by exact case-sensitive equality; an
// empty name list answers false.
bool captionIs(const QString& caption, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (caption == QString::fromUtf8(n)) return true;
    return false;
}

// Takes the selected rows out of `items` (in list order) and answers them.
QStringList takeSelected(QStringList& items, const std::vector<int>& selected) {
    QStringList taken;
    for (int i : selected) taken << items[i];
    // Rows are removed from the highest index down, so each removal leaves the lower indexes still
    // to be removed in place.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) items.removeAt(*it);
    return taken;
}

// Inserts the block in order from `at` and answers at..at+n-1; `at` must lie within
// 0..items.size(). For A C with block B D at 1, the list becomes A B D C and the answer is {1,2}.
std::vector<int> insertAt(QStringList& items, const QStringList& block, int at) {
    std::vector<int> out;
    for (qsizetype i = 0; i < block.size(); ++i) {
        items.insert(at + int(i), block[i]);
        out.push_back(at + int(i));
    }
    return out;
}

// Sorted, unique, inside the list.
std::vector<int> normalised(const QStringList& items, std::vector<int> selected) {
    // std::unique only drops adjacent duplicates, so the sort must come first; with 4 items,
    // {3,1,1,-2,9} becomes {1,3}.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    std::erase_if(selected, [&](int i) { return i < 0 || i >= items.size(); });
    return selected;
}

}  // namespace

ColumnWidths defaultColumnWidths() {
    // Value-initialised, so any slot past the end of the catalogue stays 0.
    ColumnWidths widths{};
    const auto& catalogue = columnCatalogue();
    for (size_t i = 0; i < widths.size() && i < catalogue.size(); ++i) widths[i] = catalogue[i].width;
    return widths;
}

int catalogueIndexOfCaption(const QString& caption) {
    const auto& catalogue = columnCatalogue();
    for (size_t i = 0; i < catalogue.size(); ++i)
        if (caption == QString::fromUtf8(catalogue[i].caption)) return int(i);
    return -1;
}

int catalogueIndexOfField(const QString& field) {
    const CatalogueColumn* c = catalogueColumn(field);
    // The index is the pointer's distance from the start of columnCatalogue(), which is meaningful
    // for a pointer into that array; a null pointer gives -1.
    return c ? int(c - columnCatalogue().data()) : -1;
}

bool isFixedCaption(const QString& caption) {
    return captionIs(caption, {"行番号", "品ｺｰﾄﾞ", "税込単価", "税込金額"});
}

bool isTaxInclusiveCaption(const QString& caption) { return captionIs(caption, {"税込単価", "税込金額"}); }

bool isGreyCaption(const QString& caption, const QStringList& list) {
    // The tax-inclusive pair is grey even when it is not in the list.
    return isTaxInclusiveCaption(caption) || list.contains(caption);
}

QStringList builtInCaptions(int pattern) {
    QStringList out;
    for (const PatternColumn& c : defaultPattern(pattern))
        out << QString::fromUtf8(catalogueColumn(c.field)->caption);
    return out;
}

std::vector<int> moveSelectionUp(QStringList& items, std::vector<int> selected) {
    selected = normalised(items, std::move(selected));
    // The early answer is the normalised selection, which may differ from what the caller passed.
    if (selected.empty() || selected.front() == 0) return selected;
    // For A B C D E with {2,4}: at is 1, taking C E leaves A B D, and inserting gives A C E B D
    // with the answer {1,2}. A selection with gaps lands as one block.
    const int at = selected.front() - 1;  // rows before it are not selected
    return insertAt(items, takeSelected(items, selected), at);
}

std::vector<int> moveSelectionDown(QStringList& items, std::vector<int> selected) {
    selected = normalised(items, std::move(selected));
    if (selected.empty() || selected.back() == items.size() - 1) return selected;
    // Without the block, the row that followed the topmost selected one is
    // the first unselected row after it, at the topmost's index.
    const int at = selected.front() + 1;
    return insertAt(items, takeSelected(items, selected), at);
}

std::vector<int> dropSelectionOn(QStringList& items, std::vector<int> selected, int target) {
    selected = normalised(items, std::move(selected));
    // binary_search relies on the sort done by normalised().
    if (selected.empty() || target < 0 || target >= items.size() ||
        std::binary_search(selected.begin(), selected.end(), target))
        return selected;
    // The direction is decided by the topmost selected row alone.
    const bool fromAbove = selected.front() < target;
    // The target's caption is kept because removing the block shifts its index. For A B C D E with
    // {0,1} and target 3 (D): C D E remains, D is found at 1, and the block goes in at 2, giving C
    // D A B E with the answer {2,3}.
    const QString targetItem = items[target];
    const QStringList block = takeSelected(items, selected);
    const int at = int(items.indexOf(targetItem, 0));
    // Captions are unique in a pattern list, so the target is found again.
    return insertAt(items, block, fromAbove ? at + 1 : at);
}

void readDialogPattern(const QString& path, DialogPattern& pattern) {
    const auto& catalogue = columnCatalogue();
    // Appends to pattern.captions without clearing it. A field named twice is added twice, and its
    // width is the one given last.
    for (const PatternColumn& c : readPatternFile(path)) {
        // The tax-inclusive pair is dropped before the catalogue lookup.
        if (isTaxInclusiveColumn(c.field)) continue;
        const int index = catalogueIndexOfField(c.field);
        if (index < 0) continue;
        pattern.captions << QString::fromUtf8(catalogue[size_t(index)].caption);
        pattern.widths[size_t(index)] = c.width < 0 ? catalogue[size_t(index)].width : c.width;
    }
}

void writeDialogPattern(const QString& path, const DialogPattern& pattern) {
    const auto& catalogue = columnCatalogue();
    std::vector<PatternColumn> columns;
    // Columns are written in caption order. Widths come from the per-column table, so repeated
    // captions share one width.
    for (const QString& caption : pattern.captions) {
        const int index = catalogueIndexOfCaption(caption);
        if (index < 0) continue;
        columns.push_back({QString::fromLatin1(catalogue[size_t(index)].field), pattern.widths[size_t(index)]});
    }
    writePatternFile(path, columns);
}

}  // namespace nm
