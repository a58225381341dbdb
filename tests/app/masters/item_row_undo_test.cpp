// Cut, copy and Undo of item rows with their set lines, pictures and marks.
#include "app/masters/bulk/code_change.h"
#include "app/masters/bulk/field_clearing.h"
#include "app/masters/bulk/item_paste.h"
#include "app/masters/bulk/item_undo.h"
#include "app/masters/bulk/price_change.h"
#include "app/masters/bulk/row_clipboard.h"
#include "app/masters/bulk/text_replace.h"
#include "platform/errors.h"

#include "app/masters/item_rows_fixture.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Adds nothing to ItemRowsFixture, so each test starts from the fixture's item master, its message
// recorder and its work folder.
class ItemRowUndoTest : public ItemRowsFixture {};

// Three Undos in a row alternate between the restored and the cut state: each Undo reverses the
// one before it instead of stepping further back.
TEST_F(ItemRowUndoTest, CutSetItemUndoRestoresItsLinesAndMarksAndAgainCutsIt) {
    addClass(1);
    addSet1001();
    addItem(1010);
    const QStringList items0 = items();
    const QStringList sets0 = setQuantities();

    // Cutting set 1001 removes it and every one of its set lines, and components 1002 to 1004 lose
    // their set flag "2", shown as "-" in the expected strings.
    CutItemRows(*dbm, work, {1001});
    const QStringList itemsCut = items();
    EXPECT_EQ(itemsCut, (QStringList{"1002 品1002 10020 - 0 -", "1003 品1003 10030 - 0 -",
                                     "1004 品1004 10040 - 0 -", "1010 品1010 10100 - 0 -"}));
    EXPECT_TRUE(setRows().isEmpty());
    EXPECT_GT(QFile(work + kRowClipboardFile).size(), 0) << "the cut rows stay on the clipboard";

    UndoItemRows(*dbm, work);
    EXPECT_EQ(items(), items0);
    EXPECT_EQ(setQuantities(), sets0) << "lines back at their places, 0.5 kept";

    // This second Undo does the cut again, with the same rows and no set lines.
    UndoItemRows(*dbm, work);
    EXPECT_EQ(items(), itemsCut);
    EXPECT_TRUE(setRows().isEmpty());

    UndoItemRows(*dbm, work);
    EXPECT_EQ(items(), items0);
    EXPECT_EQ(setQuantities(), sets0);
}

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
    // The copy that follows the cut of 1004 leaves nothing for Undo to do, so the cut cannot be
    // undone any more.
    CutItemRows(*dbm, work, {1004});
    CopyItemRows(*dbm, work, {1002, 1003});
    const QStringList items0 = items();
    const QStringList sets0 = setRows();
    UndoItemRows(*dbm, work);
    EXPECT_EQ(items(), items0);
    EXPECT_EQ(setRows(), sets0);
}

TEST_F(ItemRowUndoTest, UndoRestoresTheRowsOfEveryOperationAndASecondUndoRedoesIt) {
    // The fields the paste carries over, picture and default quantity included.
    const QStringList all = {"fMei", "fTani", "fTanka", "fGenka", "fImage", "fHinSu1"};
    const struct {
        const char* what;
        std::function<void(TFrmDbm&, const QString&)> run;
    } operations[] = {
        {"cut", [](TFrmDbm& d, const QString& w) { CutItemRows(d, w, {1001, 1005}); }},
        {"paste over a set and beyond",
         [&](TFrmDbm& d, const QString& w) {
             CopyItemRows(d, w, {1001, 1005, 1006});
             PasteItemRows(d, w, 1005, all, false);
         }},
        {"code change", [](TFrmDbm& d, const QString& w) { ChangeItemCodes(d, w, {1001, 1006}, "1003", true); }},
        {"field clearing", [](TFrmDbm& d, const QString& w) {
             ClearItemFields(d, w, {1001, 1006}, {"fMei", "fImage", "fTanka", "fColor"});
         }},
        {"price change", [](TFrmDbm& d, const QString& w) {
             ChangeItemValues(d, w, {1001, 1002, 1006}, {"fTanka", "fTanka", "150", 1, 3});
         }},
        {"rate change", [](TFrmDbm& d, const QString& w) {
             ChangeItemValues(d, w, {1005, 1006}, {"fKake1", "fKake2", "", 0, 1, true});
         }},
        {"replace", [](TFrmDbm& d, const QString& w) {
             ReplaceItemTexts(d, w, {1001, 1002, 1003, 1004}, {"品", "X", false, {"fMei"}});
         }},
    };
    // Each operation runs on freshly built tables, so that one operation's Undo state and rows
    // cannot leak into the next.
    for (const auto& op : operations) {
        for (const char* table : {"M9HINMEI.DB", "M9HINSET.DB", "M9HIMST.DB"}) {
            db::Table wipe(dbm->DbHin, table);
            wipe.EmptyTable();
        }
        addClass(1);
        addSet1001();
        // Item 1005 is a second set with a colour and a 6-byte picture, so Undo must restore the
        // colour and picture columns too.
        addItem(1005, {{"fSetFlg", "1"}, {"fColor", 255}, {"fImage", QByteArray("\xFF\xD8" "five", 6)}});
        addItem(1006, {{"fKake1", 0.25}});
        addSetLine(1005, 1, 1003, 0.5);
        const QStringList items0 = items(), sets0 = setQuantities();
        op.run(*dbm, work);
        const QStringList items1 = items(), sets1 = setQuantities();
        // This guards against a test that passes only because the operation did nothing.
        EXPECT_NE(items1, items0) << op.what << ": the operation changed nothing";
        UndoItemRows(*dbm, work);
        EXPECT_EQ(items(), items0) << op.what;
        EXPECT_EQ(setQuantities(), sets0) << op.what;
        // The second Undo must give back the state after the operation, lines and quantities
        // included.
        UndoItemRows(*dbm, work);
        EXPECT_EQ(items(), items1) << op.what << " (redone)";
        EXPECT_EQ(setQuantities(), sets1) << op.what << " (redone)";
    }
}

TEST_F(ItemRowUndoTest, TheItemUndoLeavesTheEstimateUndoFilesAlone) {
    // The file stands here for an estimate undo snapshot in the same work folder. It must keep its
    // content, and no temp002.dat may appear.
    QFile estimateUndo(work + "temp001.dat");
    ASSERT_TRUE(estimateUndo.open(QIODevice::WriteOnly));
    estimateUndo.write("estimate snapshot");
    estimateUndo.close();
    addClass(1);
    addItem(1001);
    CutItemRows(*dbm, work, {1001});
    UndoItemRows(*dbm, work);
    EXPECT_EQ(items(), QStringList{"1001 品1001 10010 - 0 -"});
    ASSERT_TRUE(estimateUndo.open(QIODevice::ReadOnly));
    EXPECT_EQ(estimateUndo.readAll(), "estimate snapshot");
    EXPECT_FALSE(QFile::exists(work + "temp002.dat"));
}

}  // namespace
}  // namespace nm::test
