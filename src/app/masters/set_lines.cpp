// Set lines of the set window; see set_lines.h.
#include "app/masters/set_lines.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "app/sets/item_master_write.h"
#include "app/masters/item_fields.h"
#include "app/summary/summary_format.h"

namespace nm {

namespace {

bool namedInAnySet(TFrmDbm& dbm, int component) {
    // This is a separate table object on the fHinCD index, so the position and index of TblSet
    // stay untouched.
    db::Table byComponent(dbm.DbHin, dbm.TblSet.TableName());
    byComponent.SetIndexName(QStringLiteral("fHinCD"));
    byComponent.Open();
    return byComponent.FindKey({component});
}

void setMark(TFrmDbm& dbm, int code, const QString& flag) {
    db::Table items(dbm.DbHin, dbm.TblHin.TableName());
    items.Open();
    // If the item is missing or already has this flag, nothing is edited or posted.
    if (!items.FindKey({code}) || items.FieldByName("fSetFlg").AsString() == flag) return;
    items.Edit();
    items.FieldByName("fSetFlg").SetAsString(flag);
    items.Post();
}

}  // namespace

const QStringList& QuantityModeTexts() {
    static const QStringList texts = {QStringLiteral("0 手入力"), QStringLiteral("1 ﾏｽﾀ数量")};
    return texts;
}

int QuantityModeOf(const QString& text) {
    if (text.trimmed().isEmpty()) return 0;
    // indexOf compares the untrimmed text exactly. "1 ﾏｽﾀ数量" gives 1. "1" is not in the list, but
    // toInt still gives 1. "abc" gives -1.
    const int i = QuantityModeTexts().indexOf(text);
    if (i >= 0) return i;
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : -1;
}

QString CheckComponent(TFrmDbm& dbm, int code, double& quantity) {
    db::Table items(dbm.DbHin, dbm.TblHin.TableName());
    items.Open();
    const QString text = QString::number(code);
    // A missing code is reported before the set-item check. On any warning, `quantity` is left
    // unchanged.
    if (!items.FindKey({code}))
        return QStringLiteral("品名ﾏｽﾀ ｺｰﾄﾞ '") + text + QLatin1Char('\'') + QStringLiteral(" は存在しません。");
    if (items.FieldByName("fSetFlg").AsString() == QLatin1String("1"))
        return QStringLiteral("品名ﾏｽﾀ ｺｰﾄﾞ '") + text + QLatin1Char('\'') +
               QStringLiteral(" はｾｯﾄ品番です。ｾｯﾄ品番は子品番として指定できません。");
    const db::Field& q = items.FieldByName("fHinSu1");
    // A null fHinSu1 counts as 1, not 0.
    quantity = q.IsNull() ? 1 : q.AsFloat();
    return {};
}

void PrepareSetLinePost(db::Table& line) {
    line.FieldByName("foCD").SetValue(line.FieldByName("fCD").Value());
    line.FieldByName("foHinCD").SetValue(line.FieldByName("fHinCD").Value());
    // In mode 1 the quantity is shown from the master by SetLineQuantityText, so the line stores 0
    // in fbai.
    if (line.FieldByName("fKu1").AsInteger() == 1) line.FieldByName("fbai").SetAsFloat(0);
    ZeroEmptyNumbers(line);
}

void MarkComponents(TFrmDbm& dbm, int component, int oldComponent) {
    db::Database::Transaction transaction(dbm.DbHin);
    // The old component is unmarked only if it changed and namedInAnySet finds no line naming it.
    // That check runs after the post, so the edited line no longer counts. Unmarking comes before
    // marking the new component.
    if (oldComponent != 0 && oldComponent != component && !namedInAnySet(dbm, oldComponent))
        setMark(dbm, oldComponent, QString());
    if (component != 0) setMark(dbm, component, QStringLiteral("2"));
    transaction.Commit();
}

void NumberInsertedLine(TFrmDbm& dbm, int setCode, int insertAt) {
    db::Database::Transaction transaction(dbm.DbHin);
    {
        db::Table lines(dbm.DbHin, dbm.TblSet.TableName());
        lines.Open();
        lines.SetRange({setCode}, {setCode});
        // From the last line back, so no two lines share a number on the way.
        for (lines.Last(); !lines.Bof() && Int(lines, "fGyo") >= insertAt;) {
            lines.Edit();
            lines.FieldByName("fGyo").SetAsInteger(Int(lines, "fGyo") + 1);
            lines.Post();
            lines.Prior();
            if (Int(lines, "fGyo") <= 0) break;
        }
        // The key (setCode, 0) finds the newly posted line.
        if (lines.FindKey({setCode, 0})) {
            lines.Edit();
            lines.FieldByName("fGyo").SetAsInteger(insertAt);
            lines.Post();
        }
    }
    transaction.Commit();
}

void CloseUpLines(TFrmDbm& dbm, int setCode, int deletedAt) {
    db::Database::Transaction transaction(dbm.DbHin);
    {
        db::Table lines(dbm.DbHin, dbm.TblSet.TableName());
        lines.Open();
        lines.SetRange({setCode}, {setCode});
        lines.FindNearest({setCode, deletedAt + 1});
        // fGyo is part of the key that FindKey uses. Rows are therefore collected by bookmark
        // first, so that renumbering does not reorder them mid-walk.
        std::vector<db::Bookmark> after;
        for (; !lines.Eof(); lines.Next())
            if (Int(lines, "fGyo") > deletedAt) after.push_back(lines.GetBookmark());
        for (const db::Bookmark& b : after) {
            lines.GotoBookmark(b);
            lines.Edit();
            lines.FieldByName("fGyo").SetAsInteger(Int(lines, "fGyo") - 1);
            lines.Post();
        }
    }
    transaction.Commit();
}

QString SetLineQuantityText(TFrmDbm& dbm, int mode, int component, double stored) {
    // In mode 1 a missing component falls back to the stored value. That value is 0 when the line
    // was posted by PrepareSetLinePost.
    if (mode == 1) {
        db::Table items(dbm.DbHin, dbm.TblHin.TableName());
        items.Open();
        if (items.FindKey({component})) return FormatFloat(kSetQuantityFormat, items.FieldByName("fHinSu1").AsFloat());
    }
    return FormatFloat(kSetQuantityFormat, stored);
}

}  // namespace nm
