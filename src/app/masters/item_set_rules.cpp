// Set rules of the item master editor; see item_set_rules.h.
#include "app/masters/item_set_rules.h"

#include "app/calc/calc_support.h"
#include "app/calc/item_sets.h"
#include "app/data_module.h"
#include "app/sets/item_master_write.h"
#include "platform/messages.h"

namespace nm {

namespace {

// Moves the rows whose `field` (on the index of that field) is `oldCode` to
// `newCode`; the copy field beside it follows.
void renumber(TFrmDbm& dbm, const char* index, const char* field, const char* copy, int oldCode,
              int newCode) {
    // Equal codes have nothing to move, so this returns before any transaction or table work.
    if (oldCode == newCode) return;
    db::Database::Transaction transaction(dbm.DbHin);
    {
        db::Table& sets = dbm.TblSet;
        // The closer is built before the reopen so that it runs when the block ends, even if a
        // step throws. It gets the empty index name, the same state AfterItemPost restores by
        // hand.
        CloseOnIndexOnExit closer(sets, QString());
        // SetHinRenum passes "" (the primary index, led by fCD) and KoHinRenum passes "fHinCD", so
        // the one-value range below matches set codes or component codes.
        ReopenOnIndex(sets, QString::fromLatin1(index));
        sets.SetRange({oldCode}, {oldCode});
        // Each posted row drops out of the range, so First always finds a row that still holds
        // oldCode. The loop ends when the range is empty. Example: set 5 with three rows moved to
        // 7 takes three passes.
        while (!sets.Eof()) {
            sets.Edit();
            sets.FieldByName(field).SetAsInteger(newCode);
            // The copy field takes the same code, which keeps foCD = fCD and foHinCD = fHinCD for
            // any later renumbering.
            sets.FieldByName(copy).SetAsInteger(newCode);
            sets.Post();  // leaves the range: the next row is first
            sets.First();
        }
    }
    // Commit runs only after the inner block has ended and the closer has run.
    transaction.Commit();
}

}  // namespace

QString SetFlagDisplay(const QString& flag) {
    // Any other value, including empty or " 1", shows nothing.
    if (flag == QLatin1String("1")) return QStringLiteral("セット");
    if (flag == QLatin1String("2")) return QStringLiteral("子品番");
    return {};
}

void PrepareItemPost(db::Table& items) {
    ZeroEmptyNumbers(items);
    items.FieldByName("fColor").Clear();
}

bool EnterSetFlag(db::Field& flag, const QString& text, const QString& oldFlag) {
    // The question is asked only when the row was "2" and still is. Typing over "1" or an empty
    // flag never asks.
    if (oldFlag == QLatin1String("2") && flag.AsString() == QLatin1String("2")) {
        messages().beep();
        if (showMessage(QStringLiteral("この品コードは子品番として使用されています。子品番を解除しますか？"),
                        MsgIcon::Warning, MsgButtons::OkCancel) != MsgResult::Ok)
            return false;
    }
    const QString t = text.trimmed();
    // Only "1" and "1 セット" (after trimming) give "1". Typing "2" clears the flag, so the "2" mark
    // is never set from this column.
    flag.SetAsString(t == QLatin1String("1") || t == QStringLiteral("1 セット") ? QStringLiteral("1") : QString());
    return true;
}

bool AfterItemPost(TFrmDbm& dbm, const ItemChange& c) {
    const bool wasSet = c.oldFlag == QLatin1String("1"), isSet = c.flag == QLatin1String("1");
    const bool wasPart = c.oldFlag == QLatin1String("2"), isPart = c.flag == QLatin1String("2");
    bool openWindow = false;
    // A new set, made from an empty flag, is the only case that asks for the set window. Changes
    // between "1" and "2" match no branch and touch no set rows.
    if (c.oldFlag.isEmpty() && isSet) {
        SetHinDel(dbm, c.code);
        openWindow = true;
    } else if (wasSet && c.flag.isEmpty()) {
        SetHinDel(dbm, c.oldCode);
        SetHinDel(dbm, c.code);
    } else if (wasSet && isSet && c.oldCode != 0 && c.oldCode != c.code) {
        SetHinDel(dbm, c.code);
        SetHinRenum(dbm, c.oldCode, c.code);
    } else if (wasPart && c.flag.isEmpty()) {
        KoHinDel(dbm, c.oldCode);
    } else if (wasPart && isPart && c.oldCode != 0 && c.oldCode != c.code) {
        KoHinRenum(dbm, c.oldCode, c.code);
    }
    // Every path leaves the set table closed on the primary index.
    dbm.TblSet.Close();
    dbm.TblSet.SetIndexName(QString());
    return openWindow;
}

void AfterItemDelete(TFrmDbm& dbm, int oldCode, const QString& oldFlag) {
    // An empty or unknown flag removes nothing.
    if (oldFlag == QLatin1String("1")) SetHinDel(dbm, oldCode);
    else if (oldFlag == QLatin1String("2")) KoHinDel(dbm, oldCode);
    dbm.TblSet.Close();
    dbm.TblSet.SetIndexName(QString());
}

void SetHinRenum(TFrmDbm& dbm, int oldCode, int newCode) {
    renumber(dbm, "", "fCD", "foCD", oldCode, newCode);
}

void KoHinRenum(TFrmDbm& dbm, int oldCode, int newCode) {
    renumber(dbm, "fHinCD", "fHinCD", "foHinCD", oldCode, newCode);
}

}  // namespace nm
