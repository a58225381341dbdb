// The field lists of the export dialogs: the catalogue of fields a user may
// choose from and the chosen list in its order, each row a label and the
// field name the writers use.
#pragma once

#include <QString>
#include <vector>

namespace nm {

struct FieldRow {
    QString label;
    QString field;
    bool operator==(const FieldRow&) const = default;
};

// A chosen list. It is never shorter than one row: an empty list is a single
// row whose label and field are empty.
class ChosenFields {
public:
    ChosenFields() : rows_(1) {}
    explicit ChosenFields(std::vector<FieldRow> rows);

    const std::vector<FieldRow>& rows() const { return rows_; }
    int size() const { return static_cast<int>(rows_.size()); }
    // No field chosen: the first row has no label.
    bool isEmpty() const { return rows_.front().label.isEmpty(); }

    // Adds the row unless its field is already chosen; an emptied list takes
    // it in its single row. False when nothing changed.
    bool add(const FieldRow& row);
    // Removes row `index` (0-based); the only row is emptied instead. Out of
    // range does nothing.
    void remove(int index);
    // Moves row `from` to the place `to` (both 0-based).
    void move(int from, int to);
    // Replaces the rows (an empty vector gives the empty list).
    void assign(std::vector<FieldRow> rows);

private:
    std::vector<FieldRow> rows_;
};

}  // namespace nm
