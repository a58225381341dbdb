// The code change of a range of items; see code_change.h.
#include "app/masters/bulk/code_change.h"

#include "app/data_module.h"
#include "app/masters/bulk/item_transaction.h"
#include "app/masters/bulk/item_undo.h"
#include "app/sets/item_master_write.h"
#include "platform/db/table.h"

#include <QFile>
#include <QHash>
#include <map>
#include <vector>

namespace nm {

namespace {

RangeRefusal refuse(const char* message, bool error, RangeEdit focus) {
    return RangeRefusal{QString::fromUtf8(message), error, focus};
}

// A set row to move: its key now, and its set and component afterwards.
struct SetMove {
    int newSet = 0;
    int newComponent = 0;
};
using SetKey = std::pair<int, int>;  // fCD, fGyo

// Marks the set rows naming `code` as set ("1") or component ("2") with the
// code's target.
void markSetRows(TFrmDbm& dbm, int code, int target, const QString& flag, std::map<SetKey, SetMove>& moves) {
    db::Table sets(dbm.DbHin, QStringLiteral("M9HINSET.DB"));
    if (!OpenSetRowsNaming(sets, code, flag)) return;
    const bool isSet = flag == QLatin1String("1");
    for (; !sets.Eof(); sets.Next()) {
        const SetKey key{sets.FieldByName("fCD").AsInteger(), sets.FieldByName("fGyo").AsInteger()};
        // try_emplace keeps the first entry for a key. A row that names one moved item as its set
        // and another as its component gets both targets in one entry.
        auto [it, fresh] = moves.try_emplace(key, SetMove{key.first, sets.FieldByName("fHinCD").AsInteger()});
        (isSet ? it->second.newSet : it->second.newComponent) = target;
    }
}

}  // namespace

std::optional<RangeRefusal> ChangeItemCodes(TFrmDbm& dbm, const QString& workFolder, CodeRange range,
                                            const QString& newText, bool renumber, int* lastCode) {
    int newCode = 0;
    if (auto refused = ParseCode(newText, RangeEdit::NewCode, newCode)) return refused;
    // Start and end must share the same thousand. For example, 12001 to 12999 passes, while 12999
    // to 13001 is refused.
    if (range.start / 1000 != range.end / 1000)
        return refuse("\r\n開始と終了の品名ﾏｽﾀは同じ分類でなければなりません", true, RangeEdit::Start);
    if (newCode < kFirstItemCode || newCode > kLastItemCode)
        return refuse("\r\n新ｺｰﾄﾞは 1001 から 90999 の範囲で入力して下さい", true, RangeEdit::NewCode);
    db::Table items(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
    items.Open();
    if (!items.FindKey({range.start})) return refuse("\r\n開始品ｺｰﾄﾞが存在しません", true, RangeEdit::Start);
    if (!ItemClassExists(dbm, newCode)) return refuse("\r\n新ｺｰﾄﾞの分類が存在しません", true, RangeEdit::NewCode);

    // The rows of the range and their targets.
    std::vector<std::pair<int, int>> moves;  // code, target
    items.SetRange({range.start}, {range.end});
    for (; !items.Eof(); items.Next()) {
        const int code = items.FieldByName("fCD").AsInteger();
        // Renumbering gives newCode, newCode+1 and on in code order. Otherwise each code shifts by
        // newCode-start. For example, rows 12010 and 12015 with newCode 13001 become 13001 and
        // 13006 by shift, or 13001 and 13002 by renumbering.
        moves.emplace_back(code, renumber ? newCode + int(moves.size()) : code + (newCode - range.start));
    }
    items.CancelRange();
    for (const auto& [code, target] : moves) {
        // moves is never empty here, because the start row was found above. A target inside start
        // to the last moved code can only meet rows of the range, and those are deleted before
        // anything is appended.
        if (target >= range.start && target <= moves.back().first) continue;
        // A target must stay in newCode's thousand and must not be a x000 code. For example, a
        // shift that carries 13999 to 14001 refuses the whole change.
        if (target / 1000 != newCode / 1000 || target % 1000 == 0)
            return refuse("\r\n変更後の品ｺｰﾄﾞが同じ分類内に収まりません", false, RangeEdit::None);
        if (items.FindKey({target}))
            return refuse("\r\n変更後の品ｺｰﾄﾞと同じ品名ﾏｽﾀが存在します", false, RangeEdit::None);
    }

    // The inner block destroys the undo recorder and the row binding before the transaction
    // commits.
    ItemTransaction transaction(dbm);
    {
        const HinRowBinding row(items);
        ItemUndoRecorder undo(workFolder, items);
        std::map<SetKey, SetMove> setMoves;
        {
            // Every moved row is saved to the work file and deleted before any row is appended
            // again. Targets may equal old codes of the range, as with a shift by +1, and those
            // keys are then free.
            HinFileWriter work(workFolder + kCodeChangeFile);
            for (const auto& [code, target] : moves) {
                if (!items.FindKey({code})) continue;
                work.writeRow(row, HinRecKind::Restore);
                undo.addRow(HinRecKind::Restore);
                // The row's fSetFlg is read here, before the row is deleted.
                markSetRows(dbm, code, target, items.FieldByName("fSetFlg").AsString(), setMoves);
                items.Delete();
            }
            work.commit();
        }
        QHash<int, int> targetOf;
        for (const auto& [code, target] : moves) targetOf.insert(code, target);
        HinFileReader moved(workFolder + kCodeChangeFile, DamagedUndoMessage());
        THinRec rec;
        while (moved.next(rec)) {
            items.Append();
            row.write(rec, false);
            // Each row is appended with its code replaced by its target. lastCode follows the rows
            // in the order the work file gives them back.
            items.FieldByName("fCD").SetAsInteger(targetOf.value(rec.code()));
            if (rec.pictureLength() > 0) row.picture().SetAsBytes(moved.picture());
            items.Post();
            undo.addRow(HinRecKind::Remove);
            if (lastCode) *lastCode = targetOf.value(rec.code());
        }
        // Only the set rows marked above move.
        db::Table sets(dbm.DbHin, QStringLiteral("M9HINSET.DB"));
        sets.Open();
        std::vector<SetUndoRec> rewritten;
        // The set rows are deleted all at once first, for the same reason as the items: new keys
        // may equal the old keys of other rows that move. The foCD and foHinCD fields take the old
        // values for the undo record.
        for (const auto& [key, move] : setMoves) {
            if (!sets.FindKey({key.first, key.second})) continue;
            SetUndoRec r = ReadSetRow(sets, kSetRecoded);
            r.rec.foCD = r.rec.fCD;
            r.rec.foHinCD = r.rec.fHinCD;
            r.rec.fCD = move.newSet;
            r.rec.fHinCD = move.newComponent;
            undo.addSetRow(r);
            rewritten.push_back(r);
            sets.Delete();
        }
        // Before each append, the old-value fields are set equal to the new keys.
        for (SetUndoRec r : rewritten) {
            r.rec.foCD = r.rec.fCD;
            r.rec.foHinCD = r.rec.fHinCD;
            sets.Append();
            WriteSetRow(sets, r, true);
            sets.Post();
        }
        undo.commit();
    }
    transaction.Commit();
    return std::nullopt;
}

}  // namespace nm
