// Clearing of fields in a range of items; see field_clearing.h.
#include "app/masters/bulk/field_clearing.h"

#include "app/data_module.h"
#include "app/masters/bulk/item_transaction.h"
#include "app/masters/bulk/item_undo.h"
#include "app/masters/item_set_rules.h"
#include "platform/db/table.h"

namespace nm {

// Clears chosen fields across a range of item codes in the item master. FieldClearingBoxes gives
// the dialog's caption and field pairs. ClearItemFields checks the start code and the field list
// first. Then, inside one ItemTransaction, it walks the rows from the start code up to the end
// code, recording each row for undo before editing it. The undo data is committed as the inner
// scope ends, before the transaction commits.
const std::vector<std::pair<QString, QString>>& FieldClearingBoxes() {
    static const std::vector<std::pair<QString, QString>> boxes = {
        {"品名", "fMei"},       {"単位", "fTani"},        {"単価", "fTanka"},      {"原価", "fGenka"},
        {"歩掛１", "fKake1"},   {"歩掛２", "fKake2"},     {"歩掛３", "fKake3"},    {"歩掛４", "fKake4"},
        {"歩掛５", "fKake5"},   {"品種ｺｰﾄﾞ", "fHinsyu"},  {"品番", "fHinban"},     {"色", "fColor"},
        {"URL", "fURL"},        {"画像", "fImage"},       {"地域名", "fTiiki"},    {"外部コード1", "fExpCD1"},
        {"外部コード２", "fExpCD2"}, {"率1", "fRi1"},     {"率２", "fRi2"},        {"補給率", "fHokyu"},
        {"定価", "fTeika"},     {"数量", "fHinSu1"},
    };
    return boxes;
}

std::optional<RangeRefusal> ClearItemFields(TFrmDbm& dbm, const QString& workFolder, CodeRange range,
                                            const QStringList& fields) {
    db::Table items(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
    items.Open();
    // The start code must exist exactly, because FindNearest below would otherwise quietly begin
    // at a later code.
    if (!items.FindKey({range.start}))
        return RangeRefusal{QStringLiteral("\r\n開始品ｺｰﾄﾞが存在しません"), true, RangeEdit::Start};
    if (fields.isEmpty()) return RangeRefusal{QStringLiteral("\r\n削除項目を選択してください"), false, RangeEdit::None};
    ItemTransaction transaction(dbm);
    {
        ItemUndoRecorder undo(workFolder, items);
        // A walk from the start (a range may span every class).
        db::Field& code = items.FieldByName("fCD");
        // FindNearest lands on the first code at or after start, and the walk stops at the table's
        // end or at the first code past end. For start 1005, end 1010 and rows 1005, 1007 and
        // 1012, it edits 1005 and 1007.
        for (items.FindNearest({range.start}); !items.Eof() && code.AsInteger() <= range.end; items.Next()) {
            // The row is recorded before Edit, so the undo file keeps the values from before the
            // clearing.
            undo.addRow(HinRecKind::RestoreExisting);
            items.Edit();
            for (const QString& name : fields) {
                db::Field& f = items.FieldByName(name);
                // Text and blob fields are emptied, and so is fColor, whose zero reads as empty
                // elsewhere; every other field type is set to 0.
                if (f.DataType() == db::FieldType::Alpha || f.DataType() == db::FieldType::Blob ||
                    name == QLatin1String("fColor"))
                    f.Clear();
                else
                    f.SetAsFloat(0);
            }
            PrepareItemPost(items);
            items.Post();
        }
        undo.commit();
    }
    transaction.Commit();
    return std::nullopt;
}

}  // namespace nm
