// The detail-line fields that re-typing an entered item code must not
// overwrite from the item master, as the dialog "明細上書き項目の設定" chooses
// them and the settings field fOffHin stores them: the field-name texts of
// the chosen items in the chosen order, as comma text (an element with a
// comma, a quote or a space in double quotes, quotes doubled).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace nm {

// One protectable item: its caption and the text naming its detail-line
// fields (two fields joined by a comma).
struct OverwriteItem {
    const char* caption;
    const char* fields;
};
// The 17 items in their fixed order.
const std::vector<OverwriteItem>& overwriteItems();

// The chosen rows of the dialog's right-hand grid. Nothing chosen is one
// row with empty cells.
class OverwriteChoice {
public:
    struct Row {
        QString caption;
        QString fields;
        bool operator==(const Row&) const = default;
    };

    OverwriteChoice() : rows_(1) {}

    // The stored comma text: every element equal to an item's field-name
    // text becomes a row, in stored order; others are dropped.
    void load(const QString& offHin);
    // The rows' field-name texts as comma text ("" when nothing is chosen).
    QString offHin() const;

    // BtSelHin: the item appended, unless its text is chosen already.
    void select(int item);
    // BtOffHin: the row removed; a single row is emptied instead.
    void deselect(int row);
    // BtAll: every item in table order. BtClear: nothing.
    void selectAll();
    void clear();

    const std::vector<Row>& rows() const { return rows_; }

private:
    bool empty() const { return rows_.size() == 1 && rows_[0].caption.isEmpty() && rows_[0].fields.isEmpty(); }
    std::vector<Row> rows_;
};

}  // namespace nm
