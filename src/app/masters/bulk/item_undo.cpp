// The item editor's undo step; see item_undo.h.
#include "app/masters/bulk/item_undo.h"

#include "app/data_module.h"
#include "app/masters/bulk/item_transaction.h"
#include "platform/db/table.h"
#include "platform/errors.h"

#include <algorithm>

namespace nm {

namespace {

QString itemFile(const QString& workFolder) { return workFolder + kHinUndoFile; }
QString setFile(const QString& workFolder) { return workFolder + kSetUndoFile; }

// The lines of a set from line `from` on, in order.
std::vector<int> linesOf(db::Table& sets, int setCode, int from = 0) {
    std::vector<int> lines;
    sets.SetRange({setCode, from}, {setCode, 32767});
    for (sets.First(); !sets.Eof(); sets.Next()) lines.push_back(sets.FieldByName("fGyo").AsInteger());
    sets.CancelRange();
    return lines;
}

void moveLine(db::Table& sets, int setCode, int from, int to) {
    if (!sets.FindKey({setCode, from})) return;
    sets.Edit();
    sets.FieldByName("fGyo").SetAsInteger(to);
    sets.Post();
}

// Lines 1, 2, 3 ... in order for the rows of one set.
void renumberSet(db::Table& sets, int setCode) {
    const std::vector<int> lines = linesOf(sets, setCode);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] != int(i) + 1) moveLine(sets, setCode, lines[i], int(i) + 1);
}

// The lines of the set at or after `from` move down by one, last first.
void openLine(db::Table& sets, int setCode, int from) {
    const std::vector<int> lines = linesOf(sets, setCode, from);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) moveLine(sets, setCode, *it, *it + 1);
}

// The set rows of the undo file back, the inverse into `inverse`: first the
// rows whose codes changed and the rows to delete go (each set that lost a
// row is numbered 1..n again), then rows come back in file order. Deleting
// first lets an operation that replaced a set's lines (a paste over a set
// item) be undone and redone alike.
void undoSetRows(TFrmDbm& dbm, const std::vector<SetUndoRec>& records, SetFileWriter& inverse) {
    db::Table sets(dbm.DbHin, QStringLiteral("M9HINSET.DB"));
    sets.Open();
    for (const SetUndoRec& r : records)
        if (r.rec.tag == kSetRecoded && sets.FindKey({r.rec.fCD, r.rec.fGyo})) sets.Delete();
    std::vector<int> shortened;
    for (const SetUndoRec& r : records) {
        if (r.rec.tag != kSetDelete || !sets.FindKey({r.rec.fCD, r.rec.fGyo})) continue;
        inverse.add(ReadSetRow(sets, kSetInsert));
        sets.Delete();
        if (std::find(shortened.begin(), shortened.end(), r.rec.fCD) == shortened.end())
            shortened.push_back(r.rec.fCD);
    }
    for (int set : shortened) renumberSet(sets, set);
    for (const SetUndoRec& r : records) {
        if (r.rec.tag == kSetRecoded) {
            SetUndoRec back = r;
            back.rec.fCD = r.rec.foCD;
            back.rec.fHinCD = r.rec.foHinCD;
            sets.Append();
            WriteSetRow(sets, back, true);
            sets.Post();
            SetUndoRec again = back;
            again.rec.foCD = r.rec.fCD;
            again.rec.foHinCD = r.rec.fHinCD;
            inverse.add(again);
        } else if (r.rec.tag == kSetInsert) {
            if (sets.FindKey({r.rec.fCD, r.rec.fGyo})) openLine(sets, r.rec.fCD, r.rec.fGyo);
            sets.Append();
            WriteSetRow(sets, r, true);
            sets.Post();
            SetUndoRec again = r;
            again.rec.tag = kSetDelete;
            inverse.add(again);
        }
    }
}

// Goes to the item `code`: a few steps forward when the cursor stands just
// before it (the records of an operation come in code order), else a look-up.
bool seekCode(db::Table& items, db::Field& codeField, int code) {
    for (int step = 0; step < 8 && !items.Eof(); ++step) {
        const int at = codeField.AsInteger();
        if (at == code) return true;
        if (at > code) break;
        items.Next();
    }
    return items.FindKey({code});
}

}  // namespace

ItemUndoRecorder::ItemUndoRecorder(const QString& workFolder, db::Table& items)
    : binding_(items), items_(itemFile(workFolder)), sets_(setFile(workFolder)) {}

ItemUndoRecorder::~ItemUndoRecorder() = default;

void ItemUndoRecorder::addRow(HinRecKind kind) {
    recorded_.insert(binding_.table().FieldByName("fCD").AsInteger());
    items_.writeRow(binding_, kind);
}

void ItemUndoRecorder::addRowOnce(HinRecKind kind) {
    if (!recorded_.contains(binding_.table().FieldByName("fCD").AsInteger())) addRow(kind);
}

void ItemUndoRecorder::addExistingOnce(int code) {
    if (!recorded_.contains(code) && binding_.table().FindKey({code})) addRow(HinRecKind::RestoreExisting);
}

void ItemUndoRecorder::addRecord(const THinRec& rec, HinRecKind kind, const QByteArray& picture) {
    recorded_.insert(rec.code());
    items_.write(rec, kind, picture);
}

void ItemUndoRecorder::addSetRowsOf(TFrmDbm& dbm, int code, const QString& flag, const QSet<int>& skipSets) {
    db::Table sets(dbm.DbHin, QStringLiteral("M9HINSET.DB"));
    if (!OpenSetRowsNaming(sets, code, flag)) return;
    const bool isSet = flag == QLatin1String("1");
    for (; !sets.Eof(); sets.Next())
        if (isSet || !skipSets.contains(sets.FieldByName("fCD").AsInteger())) sets_.add(ReadSetRow(sets, kSetInsert));
}

void ItemUndoRecorder::commit() {
    items_.commit();
    sets_.commit();
}

void ForEachItem(db::Table& items, std::vector<int> codes, const std::function<void()>& work) {
    if (codes.empty()) return;
    std::sort(codes.begin(), codes.end());
    // A walk from the first code is cheaper than a look-up per code (and
    // than a walk within a range, whose every page repeats the range).
    db::Field& codeField = items.FieldByName("fCD");
    auto next = codes.begin();
    for (items.FindNearest({codes.front()}); !items.Eof() && next != codes.end(); items.Next()) {
        const int code = codeField.AsInteger();
        while (next != codes.end() && *next < code) ++next;
        if (next != codes.end() && *next == code) work();
    }
}

void UndoItemRows(TFrmDbm& dbm, const QString& workFolder) {
    HinFileReader in(itemFile(workFolder), DamagedUndoMessage());
    const std::vector<SetUndoRec> setRecords = ReadSetFile(setFile(workFolder), DamagedUndoMessage());

    ItemTransaction transaction(dbm);
    {
        db::Table items(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
        items.Open();
        const HinRowBinding row(items);
        db::Field& code = items.FieldByName("fCD");
        HinFileWriter inverse(itemFile(workFolder));
        SetFileWriter inverseSets(setFile(workFolder));
        THinRec rec;
        while (in.next(rec)) {  // rows the operation created
            if (rec.kind() != HinRecKind::Remove || !seekCode(items, code, rec.code())) continue;
            inverse.writeRow(row, HinRecKind::Restore);
            items.Delete();
        }
        in.rewind();
        while (in.next(rec)) {  // rows the operation removed
            if (rec.kind() != HinRecKind::Restore) continue;
            // Writing the code of a row that has it would move the cursor.
            const bool exists = seekCode(items, code, rec.code());
            if (exists) items.Edit();
            else items.Append();
            row.write(rec, !exists);
            if (rec.pictureLength() > 0) row.picture().SetAsBytes(in.picture());
            items.Post();
            inverse.writeRow(row, HinRecKind::Remove);
        }
        in.rewind();
        while (in.next(rec)) {  // rows the operation changed
            if (rec.kind() != HinRecKind::RestoreExisting || !seekCode(items, code, rec.code())) continue;
            QByteArray present;
            inverse.write(row.read(&present), HinRecKind::RestoreExisting, present);
            items.Edit();
            row.write(rec, false);
            const QByteArray picture = rec.pictureLength() > 0 ? in.picture() : QByteArray();
            if (picture != present) {
                if (picture.isEmpty()) row.picture().Clear();
                else row.picture().SetAsBytes(picture);
            }
            items.Post();
        }
        undoSetRows(dbm, setRecords, inverseSets);
        inverse.commit();
        inverseSets.commit();
    }
    transaction.Commit();
}

}  // namespace nm
