// The material guide's queries: the items of a class, the search of the
// search panel, the items of a kind for the kind tree, and the kind tree.
//
// Typed search texts are bound values: a part number prefix, characters the
// part number contains and a part of the name, compared with ASCII letters
// upper-cased on both sides, so "ab" finds "AB-100" but not "XAB". A column
// chosen for sorting must be one of a fixed list of item fields.
#pragma once

#include "shell/guides/paged_records.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace nm {

// The fields of the item table the guide reads.
const QStringList& guideItemFields();        // panel and grid views
const QStringList& kindTreeItemFields();     // the kind tree's item grid
RecordQuery classListQuery();                // M9HIMST.DB: fCD, fMei, fHinsyu
// Items of a class (class x 1000 to class x 1000 + 999), in code or
// part-number order.
RecordQuery classItemsQuery(int itemClass, bool byPartNumber);

// The seven fields of the search panel.
struct MaterialSearch {
    QString prefix;            // Edit1: part number starts with
    QStringList contains;      // Edit2-Edit4: part number contains each
    QString name;              // EdMei: name contains
    QString priceFrom, priceTo;  // Edit5, Edit6: unit price range
    bool empty() const;
};
// Every item that passes the search, in code or part-number order. A price
// bound that is empty or no number counts as 0.
RecordQuery itemSearchQuery(const MaterialSearch& search, bool byPartNumber);

// ASCII letters upper-cased; other characters (full-width letters too) kept.
QString asciiUpper(const QString& text);

// The items of a kind plus the items without a kind whose class carries that
// kind; `orderField` empty for code order, else one of kindTreeItemFields()
// (anything else is refused with nullopt).
std::optional<RecordQuery> kindItemsQuery(int kind, const std::vector<int>& classesOfKind,
                                          const QString& orderField = {});

// The kind tree: a kind whose number div 100 equals that of the kind before
// it becomes a child of the current top node, any other kind a new top node.
struct KindNode {
    QString text;  // number + " " + name
    std::vector<KindNode> children;
};
std::vector<KindNode> buildKindTree(const std::vector<std::pair<int, QString>>& kinds);
// The kind number of a node text (the text before the first blank when the
// blank is at position 5 or earlier); nullopt otherwise.
std::optional<int> kindOfNodeText(const QString& text);

}  // namespace nm
