// Paste of the row clipboard; see item_paste.h.
#include "app/masters/bulk/item_paste.h"

#include "app/calc/item_sets.h"
#include "app/data_module.h"
#include "app/masters/bulk/item_transaction.h"
#include "app/masters/bulk/item_undo.h"
#include "app/masters/item_codes.h"
#include "app/sets/item_master_write.h"
#include "platform/db/table.h"

#include <QHash>

namespace nm {

namespace {

// Pastes the rows of the row clipboard file into the item master. CheckPasteDestination validates
// the destination code. PlanPaste reads the clipboard to find the last destination and the class
// end, so the caller can ask before a paste overflows. PasteItemRows reads the clipboard twice:
// first to capture the current lines of each pasted set, then inside one ItemTransaction to write
// each row. In the second pass it records undo data for the rows, set lines and components it
// touches.
QString damagedClipboard() {
    return QStringLiteral("\r\n複写データが壊れています。品名マスタは変更されていません。");
}

// Fields that every pasted row takes from its record, checked or not.
const QStringList kAlwaysCopied = {"fType1", "fLMode", "fPen", "fLine", "fClip", "fSymbol", "fColor"};

// Lines are read with kind kSetDelete because the paste appends copies of them, and undoing those
// copies means deleting them.
std::vector<SetUndoRec> linesOf(TFrmDbm& dbm, int setCode) {
    std::vector<SetUndoRec> out;
    db::Table sets(dbm.DbHin, QStringLiteral("M9HINSET.DB"));
    sets.Open();
    sets.SetRange({setCode}, {setCode});
    for (; !sets.Eof(); sets.Next()) out.push_back(ReadSetRow(sets, kSetDelete));
    return out;
}

}  // namespace

const std::vector<std::pair<QString, QString>>& PasteFieldBoxes() {
    static const std::vector<std::pair<QString, QString>> boxes = {
        {"品名", "fMei"},         {"単位", "fTani"},          {"単価", "fTanka"},   {"原価", "fGenka"},
        {"歩掛１", "fKake1"},     {"歩掛２", "fKake2"},       {"歩掛３", "fKake3"}, {"歩掛４", "fKake4"},
        {"歩掛５", "fKake5"},     {"品種ｺｰﾄﾞ", "fHinsyu"},    {"品番", "fHinban"},  {"URL", "fURL"},
        {"画像", "fImage"},       {"地域名", "fTiiki"},       {"外部コード１", "fExpCD1"},
        {"外部コード２", "fExpCD2"}, {"率１", "fRi1"},        {"率２", "fRi2"},     {"補給率", "fHokyu"},
        {"定価", "fTeika"},       {"数量", "fHinSu1"},
    };
    return boxes;
}

QString CheckPasteDestination(TFrmDbm& dbm, int dest) {
    // A dest of 1000 passes this test but fails the next one, since 1000 % 1000 is 0.
    if (dest < 1000 || dest > kLastItemCode) return QStringLiteral("品ｺｰﾄﾞは 1001 ～ 90999 の値が許されます。");
    if (dest % 1000 == 0) return QStringLiteral("品ｺｰﾄﾞの下3桁は 1 ～ 999 の値が許されます。");
    // The class is the code divided by 1000, so 23005 needs class 23.
    if (!ItemClassExists(dbm, dest))
        return QStringLiteral("分類ｺｰﾄﾞ %1 がありません。分類を登録してからこの処理を行って下さい。").arg(dest / 1000);
    return {};
}

PastePlan PlanPaste(const QString& workFolder, int dest, bool keepSpacing) {
    HinFileReader in(workFolder + kRowClipboardFile, damagedClipboard());
    PastePlan plan;
    plan.classEnd = dest / 1000 * 1000 + 999;
    THinRec rec;
    int first = 0, lastSource = 0;
    while (in.next(rec)) {
        if (plan.count++ == 0) first = rec.code();
        lastSource = rec.code();
    }
    // For clipboard codes 5001, 5004 and 5010 with dest 23005, keeping the spacing gives 23014 and
    // packing gives 23007; classEnd is 23999.
    plan.last = keepSpacing ? dest + (lastSource - first) : dest + plan.count - 1;
    return plan;
}

QString PasteOverflowQuestion(const PastePlan& plan) {
    return QStringLiteral("複写先の品ｺｰﾄﾞが %1 を越えます。").arg(plan.classEnd) +
           QStringLiteral("全てのﾚｺｰﾄﾞを複写できません。続行しますか？");
}

int PasteItemRows(TFrmDbm& dbm, const QString& workFolder, int dest, const QStringList& fields, bool keepSpacing) {
    HinFileReader in(workFolder + kRowClipboardFile, damagedClipboard());
    // The lines of the pasted sets as they are before anything changes.
    QHash<int, std::vector<SetUndoRec>> setLines;
    THinRec rec;
    int firstSource = 0;
    // This first pass runs before any change, so pasting a set onto itself or onto another set
    // still copies the lines the source had at the start.
    for (int i = 0; in.next(rec); ++i) {
        if (i == 0) firstSource = rec.code();
        if (rec.setFlag() == QLatin1String("1")) setLines.insert(rec.code(), linesOf(dbm, rec.code()));
    }
    // fImage is left out because the picture is not part of the record, and fSetFlg is set
    // separately below.
    QStringList written = kAlwaysCopied;
    for (const QString& f : fields)
        if (f != QLatin1String("fImage")) written << f;
    const bool withPicture = fields.contains(QLatin1String("fImage"));
    const int classEnd = dest / 1000 * 1000 + 999;
    int last = 0;

    ItemTransaction transaction(dbm);
    {
        db::Table items(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
        items.Open();
        const HinRowBinding row(items);
        ItemUndoRecorder undo(workFolder, items);
        db::Table sets(dbm.DbHin, QStringLiteral("M9HINSET.DB"));
        in.rewind();
        for (int i = 0; in.next(rec); ++i) {
            // The loop stops at the first destination past classEnd; later records are not pasted,
            // even if theirs would fit.
            const int d = keepSpacing ? dest + (rec.code() - firstSource) : dest + i;
            if (d > classEnd) break;
            const bool existed = items.FindKey({d});
            // An overwritten item is recorded for undo together with its set rows. If it is a set,
            // its components are recorded and its lines removed; if it is a component, its lines
            // are removed.
            if (existed) {
                undo.addRowOnce(HinRecKind::RestoreExisting);
                const QString flag = items.FieldByName("fSetFlg").AsString();
                undo.addSetRowsOf(dbm, d, flag);
                if (flag == QLatin1String("1")) {
                    for (const SetUndoRec& line : linesOf(dbm, d)) undo.addExistingOnce(line.rec.fHinCD);
                    SetHinDel(dbm, d);
                } else if (flag == QLatin1String("2")) {
                    KoHinDel(dbm, d);
                }
                // The row is found again so that Edit applies to row d after the deletions.
                items.FindKey({d});
                items.Edit();
            } else {
                items.Append();
            }
            row.write(rec, false, written);
            // write() was called without the code, so an existing row keeps its code and a new row
            // gets d.
            if (!existed) items.FieldByName("fCD").SetAsInteger(d);
            const bool isSet = rec.setFlag() == QLatin1String("1");
            // Only the set flag "1" is carried over from the record; any other flag, including a
            // component's "2", is cleared.
            if (isSet) items.FieldByName("fSetFlg").SetAsString(QStringLiteral("1"));
            else items.FieldByName("fSetFlg").Clear();
            if (withPicture) {
                // When fImage is not checked, the destination keeps its picture and next() skips
                // the bytes; a checked record without a picture clears it.
                if (rec.pictureLength() > 0) row.picture().SetAsBytes(in.picture());
                else row.picture().Clear();
            }
            ZeroEmptyNumbers(items);
            if (items.FieldByName("fColor").AsInteger() == 0) items.FieldByName("fColor").Clear();
            items.Post();
            // Recorded after Post as Remove, so undo deletes the new row.
            if (!existed) undo.addRow(HinRecKind::Remove);
            if (isSet) {
                if (!sets.Active()) sets.Open();
                // Each line is written under the new code d, with foCD set to d and foHinCD to its
                // component. It is recorded with its kSetDelete tag, so undo removes it.
                for (SetUndoRec line : setLines.value(rec.code())) {
                    line.rec.fCD = d;
                    line.rec.foCD = d;
                    line.rec.foHinCD = line.rec.fHinCD;
                    sets.Append();
                    WriteSetRow(sets, line, true);
                    sets.Post();
                    undo.addSetRow(line);
                    // The component is marked as one.
                    if (items.FindKey({line.rec.fHinCD}) &&
                        items.FieldByName("fSetFlg").AsString() != QLatin1String("2")) {
                        undo.addRowOnce(HinRecKind::RestoreExisting);
                        items.Edit();
                        items.FieldByName("fSetFlg").SetAsString(QStringLiteral("2"));
                        items.Post();
                    }
                }
            }
            // last stays 0 when no record was pasted.
            last = d;
        }
        undo.commit();
    }
    transaction.Commit();
    return last;
}

}  // namespace nm
