// Cut, copy and Undo of item rows with their set lines, pictures and marks.
#include "app/masters/bulk/item_undo.h"
#include "app/masters/bulk/row_clipboard.h"
#include "platform/errors.h"

#include "app/item_rows_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

class ItemRowUndoTest : public ItemRowsFixture {};

// Each Undo swaps the item rows with the state before the last cut. So the first Undo brings 1001
// back, the second cuts it again, and the third restores it once more.
TEST_F(ItemRowUndoTest, CutSetItemUndoRestoresItsLinesAndMarksAndAgainCutsIt) {
    addClass(1);
    addSet1001();
    addItem(1010);
    const QStringList items0 = items();
    const QStringList sets0 = setQuantities();

    // Cutting the set 1001 also takes every set line of it, which is why setRows() is empty
    // afterwards.
    CutItemRows(*dbm, work, {1001});
    const QStringList itemsCut = items();
    EXPECT_EQ(itemsCut, (QStringList{"1002 品1002 10020 - 0 -", "1003 品1003 10030 - 0 -",
                                     "1004 品1004 10040 - 0 -", "1010 品1010 10100 - 0 -"}));
    EXPECT_TRUE(setRows().isEmpty());
    EXPECT_GT(QFile(work + kRowClipboardFile).size(), 0) << "the cut rows stay on the clipboard";

    // The set lines come back with their quantities as well as their places.
    UndoItemRows(*dbm, work);
    EXPECT_EQ(items(), items0);
    EXPECT_EQ(setQuantities(), sets0) << "lines back at their places, 0.5 kept";

    UndoItemRows(*dbm, work);
    EXPECT_EQ(items(), itemsCut);
    EXPECT_TRUE(setRows().isEmpty());

    UndoItemRows(*dbm, work);
    EXPECT_EQ(items(), items0);
    EXPECT_EQ(setQuantities(), sets0);
}

// Cutting the component 1003 leaves set 1001 in place with its other two lines, numbered 1 and 2.
TEST_F(ItemRowUndoTest, CutComponentLeavesItsSetsAndUndoPutsItBackAtItsLine) {
    addClass(1);
    addSet1001();
    const QStringList sets0 = setQuantities();
    CutItemRows(*dbm, work, {1003});
    EXPECT_EQ(setRows(), (QStringList{"1001/1:1002", "1001/2:1004"}));
    UndoItemRows(*dbm, work);
    EXPECT_EQ(setQuantities(), sets0);
    EXPECT_TRUE(items().contains("1003 品1003 10030 2 0 -"));
}

TEST_F(ItemRowUndoTest, UndoAfterCopyChangesNothing) {
    addClass(1);
    addSet1001();
    CutItemRows(*dbm, work, {1004});
    // The copy coming after the cut leaves Undo with nothing to restore, so row 1004 stays cut and
    // nothing else changes.
    CopyItemRows(*dbm, work, {1002, 1003});
    const QStringList items0 = items();
    const QStringList sets0 = setRows();
    UndoItemRows(*dbm, work);
    EXPECT_EQ(items(), items0);
    EXPECT_EQ(setRows(), sets0);
}

}  // namespace
}  // namespace nm::test
