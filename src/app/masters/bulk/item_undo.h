// The one undo step of the item editor's bulk operations on rows. An
// operation records, before it changes anything, the rows it will change
// (kinds of THinRec) and the set rows it will change (SetUndoRec) into a new
// pair of undo files; Undo puts the recorded rows back and records what it
// replaced in their place, so a second Undo redoes the operation.
#pragma once

#include "app/masters/bulk/hin_files.h"

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace nm {

class TFrmDbm;

// The undo files of one operation, replaced when committed; until then the
// previous operation's files stay. `items` is a cursor on M9HINMEI.DB that
// the operation positions before each add.
class ItemUndoRecorder {
public:
    ItemUndoRecorder(const QString& workFolder, db::Table& items);
    ~ItemUndoRecorder();

    // The current item row with its picture, as a record of the kind.
    void addRow(HinRecKind kind);
    // The same, unless the code was recorded before in this operation (the
    // first record keeps the row as it was before the operation).
    void addRowOnce(HinRecKind kind);
    // The item `code` as kind '2' when it exists and was not recorded yet;
    // moves the cursor.
    void addExistingOnce(int code);
    void addRecord(const THinRec& rec, HinRecKind kind, const QByteArray& picture);
    void addSetRow(const SetUndoRec& rec) { sets_.add(rec); }
    // The set rows a deletion of item `code` with set flag `flag` removes, as
    // kind 0: "1" every row of its set; "2" every row naming it as a
    // component, except rows of the sets in `skipSets`.
    void addSetRowsOf(TFrmDbm& dbm, int code, const QString& flag, const QSet<int>& skipSets = {});

    const HinRowBinding& binding() const { return binding_; }
    void commit();

private:
    HinRowBinding binding_;
    HinFileWriter items_;
    SetFileWriter sets_;
    QSet<int> recorded_;
};

// Calls `work` on each item of `codes` that exists, in code order, with
// `items` standing on it.
void ForEachItem(db::Table& items, std::vector<int> codes, const std::function<void()>& work);

// Undo: restores the rows of the undo files in one transaction of the item
// master and writes the inverse in their place. The item file is checked
// whole first: a damaged or missing file raises nm::Error and changes
// nothing.
void UndoItemRows(TFrmDbm& dbm, const QString& workFolder);

}  // namespace nm
