// Entry rules of single fields of the small masters; see entry_rules.h.
#include "app/masters/grid/entry_rules.h"

#include "platform/errors.h"
#include "platform/messages.h"

namespace nm {

namespace {

// The handler in force before a new one wraps it; the plain text path when
// there is none.
using SetText = std::function<void(db::Field&, const QString&)>;

// With no handler yet, the fallback stores the typed text as a string, so a wrapper always has
// something to call.
SetText previousOf(db::Field& f) {
    if (f.OnSetText) return f.OnSetText;
    return [](db::Field& field, const QString& text) { field.SetAsString(text); };
}

// Runs `then` after the field's entry stored a value.
void afterEntry(db::Table& table, const QString& field, std::function<void(db::Field&)> then) {
    db::Field& f = table.FieldByName(field);
    SetText before = previousOf(f);
    // `then` runs only when `before` returns normally; a refusal that throws skips it.
    f.OnSetText = [before, then](db::Field& field, const QString& text) {
        before(field, text);
        then(field);
    };
}

int intOf(db::Table& t, const char* field) { return t.FieldByName(field).AsInteger(); }

const QString kAutoNoBreakdown = QStringLiteral("自動計算の場合、工事項目行の内訳を含むことはできません。");

}  // namespace

const std::vector<PickListField>& CustomerPickLists() {
    // This is a function-local static, built once on the first call and shared by every caller.
    static const std::vector<PickListField> lists = {
        {QStringLiteral("fHasu"),
         {QStringLiteral("１ 四捨五入"), QStringLiteral("２ 切り捨て"), QStringLiteral("３ 切り上げ")}},
    };
    return lists;
}

const std::vector<PickListField>& CalcFormulaPickLists() {
    static const std::vector<PickListField> lists = {
        {QStringLiteral("fSyuTai"),
         {QStringLiteral("1 ｺｰﾄﾞ"), QStringLiteral("2 材料"), QStringLiteral("3 経費"), QStringLiteral("4 労務費")}},
        {QStringLiteral("fKeiKu"),
         {QStringLiteral("1 再計算しない"), QStringLiteral("2 再計算する"), QStringLiteral("3 自動計算")}},
        {QStringLiteral("fKeiKu2"), {QStringLiteral("1 内訳含まない"), QStringLiteral("2 内訳を含む")}},
    };
    return lists;
}

void ApplyPickList(db::Table& table, const QString& field, const QStringList& texts) {
    db::Field& f = table.FieldByName(field);
    SetText number = previousOf(f);
    // The handler in force at install time is kept as `number`, which is why this must come after
    // ApplyFieldRules.
    f.OnSetText = [number, texts](db::Field& field, const QString& text) {
        if (text.isEmpty()) {
            field.SetAsInteger(1);
            return;
        }
        // Matching is exact. With the fKeiKu list, "2 再計算する" is at index 1 and stores 2, while "2"
        // alone is not in the list and goes to `number`.
        const qsizetype at = texts.indexOf(text);
        if (at >= 0) {
            field.SetAsInteger(static_cast<int>(at) + 1);
            return;
        }
        number(field, text);
    };
    f.OnGetText = [texts](const db::Field& field) -> QString {
        if (field.IsNull()) return {};
        const int v = field.AsInteger();
        // Values outside 1 to n, such as 0 or 4 for a list of three texts, show as an empty cell.
        return v >= 1 && v <= texts.size() ? texts[v - 1] : QString();
    };
}

void ApplyCustomerRules(db::Table& customers) {
    for (const PickListField& p : CustomerPickLists()) ApplyPickList(customers, p.field, p.texts);
    db::Field& rate = customers.FieldByName("fTRitsu");
    SetText number = previousOf(rate);
    rate.OnSetText = [number](db::Field& field, const QString& text) {
        // An empty entry stores 100 directly, bypassing the number handler and its range check.
        if (text.isEmpty())
            field.SetAsInteger(100);
        else
            number(field, text);
    };
    // The assignment replaces any AfterInsert handler set before.
    customers.AfterInsert = [](db::Table& t) { t.FieldByName("fTRitsu").SetAsInteger(100); };
}

void CustomerBeforePost(db::Table& customers, const FieldRules& rules) {
    // The required check runs first. If it refuses, the Abort it throws leaves fCD2 unchanged.
    CheckRequiredFields(customers, rules);
    db::Field& group = customers.FieldByName("fCD2");
    if (group.IsNull()) group.SetAsInteger(0);
}

const QStringList& FormulaRangeFields() {
    // The order matters: CheckFormulaRequired makes the first four entries required for range kind
    // 1.
    static const QStringList fields = {QStringLiteral("fHSyuS"), QStringLiteral("fHSyuE"), QStringLiteral("fHinS1"),
                                       QStringLiteral("fHinE1"), QStringLiteral("fHinS2"), QStringLiteral("fHinE2")};
    return fields;
}

void ApplyCalcFormulaRules(db::Table& formulas) {
    // The pick lists go in first, so the handlers below wrap them and see the number a pick-list
    // text was turned into.
    for (const PickListField& p : CalcFormulaPickLists()) ApplyPickList(formulas, p.field, p.texts);

    // The table is captured by reference, so it must outlive these handlers.
    afterEntry(formulas, QStringLiteral("fSyuTai"), [&formulas](db::Field& kind) {
        const int v = kind.AsInteger();
        // Kind 1, and values outside 1 to 4, leave the range fields as they are.
        if (v < 2 || v > 4) return;
        for (const QString& name : FormulaRangeFields()) formulas.FieldByName(name).Clear();
    });
    afterEntry(formulas, QStringLiteral("fKeiKu"), [&formulas](db::Field& kind) {
        if (kind.AsInteger() != 3 || intOf(formulas, "fKeiKu2") != 2) return;
        showWarning(kAutoNoBreakdown + QStringLiteral("\n\r工事項目行の内訳を含まないに変更します。"));
        // SetAsInteger bypasses fKeiKu2's OnSetText, so the refusal installed below does not fire
        // for this correction.
        formulas.FieldByName("fKeiKu2").SetAsInteger(1);
    });
    // fKeiKu2 = 2 under automatic calculation is refused before it is stored.
    db::Field& breakdown = formulas.FieldByName("fKeiKu2");
    // ApplyPickList above always set this handler, so `store` is never empty.
    SetText store = breakdown.OnSetText;
    breakdown.OnSetText = [store, &formulas](db::Field& field, const QString& text) {
        const QVariant before = field.Value();
        store(field, text);
        // The value is stored first, so a pick-list text has already become its number. On refusal
        // the old value is put back before the error box and the Abort.
        if (field.AsInteger() == 2 && intOf(formulas, "fKeiKu") == 3) {
            field.SetValue(before);
            showError(QStringLiteral("\n\r") + kAutoNoBreakdown);
            throw Abort();
        }
    };
    formulas.AfterInsert = [](db::Table& t) { t.FieldByName("fKeiKu2").SetAsInteger(1); };
}

std::optional<bool> RangeColumnsOpen(const db::Table& formulas) {
    auto& t = const_cast<db::Table&>(formulas);
    // An inactive table, or an empty one that is not inserting a row, has no current row to judge.
    if (!t.Active() || (t.IsEmpty() && t.State() != db::DataSetState::Insert)) return std::nullopt;
    const int kind = t.FieldByName("fSyuTai").AsInteger();
    if (kind == 1) return true;
    if (kind >= 2 && kind <= 4) return false;
    return std::nullopt;
}

std::optional<QString> CheckFormulaRanges(db::Table& formulas) {
    if (intOf(formulas, "fSyuTai") != 1) return std::nullopt;
    struct Check {
        const char* first;
        const char* last;
        const char* message;
    };
    const Check checks[] = {{"fHSyuS", "fHSyuE", "\r\n品種範囲の誤り"},
                            {"fHinS1", "fHinE1", "\r\n品番１範囲の誤り"},
                            {"fHinS2", "fHinE2", "\r\n品番２範囲の誤り"}};
    for (const Check& c : checks) {
        // The ranges are checked in order and the first wrong one wins. fHinS1 5 with fHinE1 3
        // shows its message and returns "fHinS1" for the cursor.
        if (intOf(formulas, c.first) > intOf(formulas, c.last)) {
            showError(QString::fromUtf8(c.message));
            return QString::fromLatin1(c.first);
        }
    }
    // An end without its start is reported only after all three ranges are in order.
    if (!formulas.FieldByName("fHinE2").IsNull() && formulas.FieldByName("fHinS2").IsNull()) {
        showWarning(QStringLiteral("\r\n開始品番２を入力してください"));
        return QStringLiteral("fHinS2");
    }
    return std::nullopt;
}

void CheckFormulaRequired(db::Table& formulas, const FieldRules& rules) {
    if (intOf(formulas, "fSyuTai") != 1) {
        CheckRequiredFields(formulas, rules);
        return;
    }
    // The rules are copied, so the caller's rules keep their flags. Only fields that already have
    // a rule can become required.
    FieldRules withRange = rules;
    for (FieldRule& r : withRange)
        if (FormulaRangeFields().indexOf(r.field) >= 0 && FormulaRangeFields().indexOf(r.field) < 4) r.required = true;
    CheckRequiredFields(formulas, withRange);
}

}  // namespace nm
