// Class moves and deletion; see class_moves.h.
#include "app/masters/class_moves.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "app/masters/item_set_rules.h"

namespace nm {

void MoveClassItems(TFrmDbm& dbm, int from, int to) {
    // Without this return, each item's target code would be its own code, and byCode would delete
    // the row itself.
    if (from == to) return;
    db::Database::Transaction transaction(dbm.DbHin);
    {
        db::Table range(dbm.DbHin, dbm.TblHin.TableName());
        db::Table byCode(dbm.DbHin, dbm.TblHin.TableName());
        range.Open();
        byCode.Open();
        range.SetRange({from * 1000}, {from * 1000 + 999});
        // Each edit moves a row's code out of the range, so the range shrinks and First always
        // gives the next remaining item. For example, moving class 12 to 34 turns 12005 into
        // 34005.
        while (!range.IsEmpty()) {
            range.First();
            const int code = Int(range, "fCD");
            const int target = to * 1000 + code % 1000;
            // The second cursor deletes the row holding the target code without disturbing the
            // range cursor.
            if (byCode.FindKey({target})) byCode.Delete();
            const QString flag = range.FieldByName("fSetFlg").AsString();
            // The set rows are renumbered while the item still holds its old code.
            if (flag == QLatin1String("1")) SetHinRenum(dbm, code, target);
            else if (flag == QLatin1String("2")) KoHinRenum(dbm, code, target);
            range.Edit();
            range.FieldByName("fCD").SetAsInteger(target);
            range.Post();
        }
    }
    transaction.Commit();
    // The item grid's table reads its rows again only after the commit, as ItemTransaction does.
    if (dbm.TblHin.Active()) dbm.TblHin.Refresh();
}

QString DeleteClassQuestion(int classCode) {
    return QStringLiteral("分類コード '") + QString::number(classCode) + QLatin1Char('\'') +
           QStringLiteral(" の品名マスタを全て削除します。");
}

void DeleteClass(TFrmDbm& dbm, int classCode) {
    db::Database::Transaction transaction(dbm.DbHin);
    {
        db::Table range(dbm.DbHin, dbm.TblHin.TableName());
        range.Open();
        range.SetRange({classCode * 1000}, {classCode * 1000 + 999});
        while (!range.IsEmpty()) {
            range.First();
            const int code = Int(range, "fCD");
            const QString flag = range.FieldByName("fSetFlg").AsString();
            // The code and flag are read before the delete because AfterItemDelete needs them once
            // the row is gone.
            range.Delete();
            AfterItemDelete(dbm, code, flag);
        }
        db::Table classes(dbm.DbHin, dbm.TblHme.TableName());
        classes.Open();
        // The class row goes only after every one of its items has been deleted.
        if (classes.FindKey({classCode})) classes.Delete();
    }
    transaction.Commit();
    if (dbm.TblHin.Active()) dbm.TblHin.Refresh();
}

}  // namespace nm
