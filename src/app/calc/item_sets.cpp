// Set-item maintenance of the item master; see item_sets.h.
#include "app/calc/item_sets.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"

namespace nm {

namespace {

// True when no set but `setCode` names the component.
bool usedOnlyBy(TFrmDbm& dbm, int component, int setCode) {
    // A second component on the same table, opened on fHinCD, so the caller's cursor and range on
    // TblSet stay put; the rows of setCode still exist here and match, so only another set answers
    // false.
    db::Table byComponent(dbm.DbHin, dbm.TblSet.TableName());
    byComponent.SetIndexName("fHinCD");
    byComponent.Open();
    byComponent.SetRange({component}, {component});
    for (; !byComponent.Eof(); byComponent.Next())
        if (Int(byComponent, "fCD") != setCode) return false;
    return true;
}

void clearSetMark(TFrmDbm& dbm, int itemCode) {
    db::Table items(dbm.DbHin, dbm.TblHin.TableName());
    items.Open();
    if (!items.FindKey({itemCode})) return;
    items.Edit();
    items.FieldByName("fSetFlg").SetAsString(QString());
    items.Post();
}

}  // namespace

void SetHinDel(TFrmDbm& dbm, int setCode) {
    db::Database::Transaction transaction(dbm.DbHin);
    db::Table& sets = dbm.TblSet;
    {
        // The closer sits in an inner block so the table is closed on its primary index before
        // Commit.
        CloseOnIndexOnExit closer(sets, QString());
        ReopenOnIndex(sets, "");
        sets.SetRange({setCode}, {setCode});
        // There is no Next: the loop depends on Delete moving the cursor to the following row of
        // the range.
        while (!sets.Eof()) {
            const int component = Int(sets, "fHinCD");
            if (usedOnlyBy(dbm, component, setCode)) clearSetMark(dbm, component);
            sets.Delete();
        }
    }
    transaction.Commit();
    if (dbm.TblHin.Active()) dbm.TblHin.Refresh();
}

void KoHinDel(TFrmDbm& dbm, int itemCode) {
    db::Database::Transaction transaction(dbm.DbHin);
    db::Table& sets = dbm.TblSet;
    {
        CloseOnIndexOnExit closer(sets, QString());
        // Each pass finds one set row naming the item on fHinCD, deletes it, then switches to the
        // primary index to renumber that set; the loop ends when no row names the item.
        for (;;) {
            ReopenOnIndex(sets, "fHinCD");
            if (!sets.FindKey({itemCode})) break;
            const int setCode = Int(sets, "fCD");
            const int row = Int(sets, "fGyo");
            sets.Delete();

            ReopenOnIndex(sets, "");
            sets.SetRange({setCode}, {setCode});
            sets.FindNearest({setCode, row});
            // Set 10 with rows 1, 2 and 3 losing row 2: FindNearest lands on row 3, which becomes
            // row 2.
            if (sets.Eof() || Int(sets, "fGyo") <= row) continue;
            for (; !sets.Eof(); sets.Next()) {
                sets.Edit();
                sets.FieldByName("fGyo").SetAsInteger(Int(sets, "fGyo") - 1);
                sets.Post();
            }
        }
    }
    transaction.Commit();
}

}  // namespace nm
