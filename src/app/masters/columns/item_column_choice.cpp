// The choice of the item grid's columns; see item_column_choice.h.
#include "app/masters/columns/item_column_choice.h"

namespace nm {

namespace {

// Takes the selected entries out; returns them and the remaining list.
SelectedList takeSelected(SelectedList& list) {
    SelectedList taken;
    SelectedList rest;
    for (int i = 0; i < list.entries.size(); ++i) {
        // A stable split: taken keeps the selected entries in order, all marked selected, and the
        // rest keeps the others, none selected.
        SelectedList& into = list.selected[size_t(i)] ? taken : rest;
        into.entries << list.entries[i];
        into.selected.push_back(list.selected[size_t(i)]);
    }
    list = rest;
    return taken;
}

// The block goes in at `at` in its own order, every entry marked selected.
void insertAt(SelectedList& list, int at, const SelectedList& block) {
    for (int i = 0; i < block.entries.size(); ++i) {
        list.entries.insert(at + i, block.entries[i]);
        list.selected.insert(list.selected.begin() + at + i, true);
    }
}

// Both searches return -1 when nothing is selected.
int firstSelected(const SelectedList& list) {
    for (size_t i = 0; i < list.selected.size(); ++i)
        if (list.selected[i]) return int(i);
    return -1;
}

int lastSelected(const SelectedList& list) {
    for (size_t i = list.selected.size(); i-- > 0;)
        if (list.selected[i]) return int(i);
    return -1;
}

}  // namespace

// Each entry holds the caption, the field name and a number; index positions matter, as the
// look-ups below return them.
const std::vector<ItemColumnEntry>& ItemColumnCatalogue() {
    static const std::vector<ItemColumnEntry> columns = {
        {QStringLiteral("コード"), QStringLiteral("fCD"), 46},
        {QStringLiteral("品番"), QStringLiteral("fHinban"), 100},
        {QStringLiteral("品名"), QStringLiteral("fMei"), 364},
        {QStringLiteral("数量"), QStringLiteral("fHinSu1"), 50},
        {QStringLiteral("単位"), QStringLiteral("fTani"), 40},
        {QStringLiteral("単価"), QStringLiteral("fTanka"), 50},
        {QStringLiteral("原価"), QStringLiteral("fGenka"), 50},
        {QStringLiteral("定価"), QStringLiteral("fTeika"), 50},
        {QStringLiteral("歩掛１"), QStringLiteral("fKake1"), 50},
        {QStringLiteral("歩掛２"), QStringLiteral("fKake2"), 50},
        {QStringLiteral("歩掛３"), QStringLiteral("fKake3"), 50},
        {QStringLiteral("歩掛４"), QStringLiteral("fKake4"), 50},
        {QStringLiteral("歩掛５"), QStringLiteral("fKake5"), 50},
        {QStringLiteral("品種"), QStringLiteral("fHinsyu"), 46},
        {QStringLiteral("ｾｯﾄ"), QStringLiteral("fSetFlg"), 46},
        {QStringLiteral("率１"), QStringLiteral("fRi1"), 34},
        {QStringLiteral("率２"), QStringLiteral("fRi2"), 34},
        {QStringLiteral("補給率"), QStringLiteral("fHokyu"), 46},
        {QStringLiteral("URL"), QStringLiteral("fURL"), 388},
        {QStringLiteral("画像"), QStringLiteral("fImage"), 28},
        {QStringLiteral("地域名"), QStringLiteral("fTiiki"), 76},
        {QStringLiteral("外部ｺｰﾄﾞ1"), QStringLiteral("fExpCD1"), 196},
        {QStringLiteral("外部ｺｰﾄﾞ2"), QStringLiteral("fExpCD2"), 196},
    };
    return columns;
}

// Field names match without regard to case, so "FCD" gives 0; an unknown name gives -1.
int ItemColumnIndexOfField(const QString& field) {
    const auto& columns = ItemColumnCatalogue();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field.compare(field, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

int ItemColumnIndexOfCaption(const QString& caption) {
    QString plain = caption;
    // ASCII spaces and the ideographic space U+3000 are removed before an exact compare, so "品 名"
    // finds index 2.
    plain.remove(QLatin1Char(' ')).remove(QChar(0x3000));
    const auto& columns = ItemColumnCatalogue();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].caption == plain) return int(i);
    return -1;
}

void MoveSelectedUp(SelectedList& list) {
    const int first = firstSelected(list);
    // Nothing moves when nothing is selected or the first selected entry is already at the top.
    if (first <= 0) return;
    const QString before = list.entries[first - 1];
    SelectedList block = takeSelected(list);
    // The entry just above the first selected one is the anchor, found again by its text once the
    // block is taken out. Scattered selections gather into one block, so A B C D E with B and D
    // selected becomes B D A C E.
    insertAt(list, int(list.entries.indexOf(before)), block);
}

void MoveSelectedDown(SelectedList& list) {
    const int last = lastSelected(list);
    // Nothing moves when nothing is selected or the last selected entry is already at the bottom.
    if (last < 0 || last >= list.entries.size() - 1) return;
    const QString after = list.entries[last + 1];
    SelectedList block = takeSelected(list);
    // The block goes right after the entry that followed the last selected one, so A B C D with A
    // and B selected becomes C A B D.
    insertAt(list, int(list.entries.indexOf(after)) + 1, block);
}

void MoveSelectedTo(SelectedList& list, int target) {
    const int first = firstSelected(list);
    // The target must be an unselected index within the list; otherwise nothing moves.
    if (first < 0 || target < 0 || target >= list.entries.size() || list.selected[size_t(target)]) return;
    const QString anchor = list.entries[target];
    const bool after = first < target;
    SelectedList block = takeSelected(list);
    // The block lands after the anchor when the selection starts above the target, and before it
    // otherwise. For example, A B C D E with B selected and target 3 (D) becomes A C D B E.
    insertAt(list, int(list.entries.indexOf(anchor)) + (after ? 1 : 0), block);
}

}  // namespace nm
