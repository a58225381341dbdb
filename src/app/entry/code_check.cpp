// The check of a typed code; see code_check.h.
#include "app/entry/code_check.h"

#include "app/data_module.h"
#include "platform/db/table.h"
#include "platform/utf8_text.h"

namespace nm {

namespace {


// Builds a Refuse result that keeps the mode the check had reached, so the column stays in that
// mode while the message is shown; code stays 0 and itemExists false.
CodeCheck refuse(const QString& message, int kouFLG, MsgIcon icon = MsgIcon::Warning) {
    CodeCheck c;
    c.action = CodeAction::Refuse;
    c.message = message;
    c.icon = icon;
    c.kouFLG = kouFLG;
    return c;
}

// Only ASCII digits count, so full-width digits or a sign send the text to the material-guide
// search. An empty text would pass, but CheckCodeText returns before calling this on empty text.
bool onlyDigits(const QString& text) {
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// Opens a cursor of its own, so the current row of the shared table components in FrmDbm is not
// moved by the lookup.
bool rowExists(db::Database& database, const QString& file, const QVariantList& key) {
    db::Table t(database, file);
    t.Open();
    return t.FindKey(key);
}

// A special code that the estimate's header does not allow; empty when it
// is allowed.
QString specialRefusal(db::Table& header, int n) {
    if (n == kCodeTax && header.FieldByName("fZSyori").AsString().trimmed() != QStringLiteral("2"))
        return kCrLf + QStringLiteral("消費税行は消費税区分で”自動計算しない”を選択した場合のみ、入力できます。");
    if (n == kCodePayment) {
        if (header.FieldByName("fPHyo").AsString().trimmed() != QStringLiteral("2"))
            return kCrLf + QStringLiteral("入金行は表紙の”印刷表題”が請求書の場合のみ、入力できます。");
        if (header.FieldByName("fNyuKu").AsInteger() != 0)
            return kCrLf + QStringLiteral("入金額が入力されています。明細で入金行を入力するには表紙の”請求項目”で入金入力区分を変更して下さい。");
    }
    return {};
}

}  // namespace

// A missing row means the number is free. A row that is neither linked (fFLG other than 1) nor has
// a surviving parent row under fOKouNo also counts as free, so such a number can be typed again.
bool KouNoInUse(TFrmDbm& dbm, const QString& misNo, int kouNo) {
    db::Table items(dbm.DbIni, QStringLiteral("M10KBN.DB"));
    items.Open();
    if (!items.FindKey({misNo, kouNo})) return false;
    if (items.FieldByName("fFLG").AsInteger() == 1) return true;
    const int parent = items.FieldByName("fOKouNo").AsInteger();
    return items.FindKey({misNo, parent});
}

CodeCheck CheckCodeText(TFrmDbm& dbm, const QString& misNo, db::Table& header, const QString& text,
                        int kouFLG) {
    CodeCheck c;
    c.kouFLG = kouFLG;
    if (text.isEmpty()) return c;
    if (!onlyDigits(text)) {
        c.action = CodeAction::Search;
        c.kouFLG = 2;
        return c;
    }
    // Longer texts are refused before toInt, which keeps the number at 99999 at most and the
    // conversion from overflowing; "00005" has five characters and is taken as 5.
    if (text.size() > 5) return refuse(kCrLf + QStringLiteral("5桁以内で入力してください"), kouFLG);
    const int n = text.toInt();
    // In mode 0 a number above 1000 switches to item-code mode: "1500" typed in mode 0 goes on as
    // item code 1500, while 1000 stays in mode 0 and is refused by the 1-999 range.
    if (kouFLG == 0 && n > 1000) kouFLG = 1;
    c.kouFLG = kouFLG;

    if (kouFLG == 0) {
        if (n < 1 || n > 999)
            return refuse(kCrLf + QStringLiteral("項目番号は 1～999 の範囲で入力してください"), kouFLG);
        if (KouNoInUse(dbm, misNo, n)) return refuse(QStringLiteral("項目番号がすでに使用されています"), kouFLG);
        c.action = CodeAction::Accept;
        c.code = n;
        return c;
    }

    if (n >= 91 && n <= 1000)
        return refuse(kCrLf + QStringLiteral("品種分類は1～90の範囲で入力してください"), kouFLG, MsgIcon::Error);
    if (n == 0)
        return refuse(kCrLf + QStringLiteral("品名ｺｰﾄﾞ又は品種分類を入力してください"), kouFLG, MsgIcon::Error);
    if (n <= 90) {
        c.action = CodeAction::ShowClass;
        c.code = n;
        c.kouFLG = 2;
        return c;
    }
    if (n > kCodePayment)
        return refuse(kCrLf + QStringLiteral("品名ｺｰﾄﾞは 1001 ～ 90999 の範囲で入力してください"), kouFLG,
                      MsgIcon::Error);
    // Special codes are judged only by the header fields and are not looked up in the item master,
    // so itemExists stays false for them.
    if (IsSpecialCode(n)) {
        const QString refusal = specialRefusal(header, n);
        if (!refusal.isEmpty()) return refuse(refusal, kouFLG);
    } else {
        // The class is the thousands part of the code: 12345 gives class 12, which must have a row
        // in M9HIMST.DB before the item itself is looked up in M9HINMEI.DB.
        const int cls = n / 1000;
        if (!rowExists(dbm.DbHin, QStringLiteral("M9HIMST.DB"), {cls})) {
            c.action = CodeAction::MissingClass;
            c.message = QStringLiteral("このコードが属する分類 '%1' がありません。分類 '%1' を先に登録してください").arg(cls);
            return c;
        }
        c.itemExists = rowExists(dbm.DbHin, QStringLiteral("M9HINMEI.DB"), {n});
    }
    c.action = CodeAction::Accept;
    c.code = n;
    c.kouFLG = 2;
    return c;
}

}  // namespace nm
