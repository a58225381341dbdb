// Replacement of texts in items; see text_replace.h.
#include "app/masters/bulk/text_replace.h"

#include "app/data_module.h"
#include "app/masters/bulk/item_transaction.h"
#include "app/masters/bulk/item_undo.h"
#include "app/masters/item_set_rules.h"
#include "platform/db/table.h"

namespace nm {

namespace {

// a-z as A-Z; every other character as it is.
QString upperAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

}  // namespace

bool ReplaceText(QString& text, const QString& from, const QString& to, bool caseSensitive) {
    // An empty `from` would match at every position without advancing, so it is refused here along
    // with empty text.
    if (text.isEmpty() || from.isEmpty()) return false;
    const QString haystack = caseSensitive ? text : upperAscii(text);
    const QString needle = caseSensitive ? from : upperAscii(from);
    QString out;
    qsizetype at = 0;
    bool changed = false;
    // The search runs on the upper-cased copies, but the pieces kept come from the original text.
    // For example, "abcAbc" with "ABC" case-insensitive replaced by "x" gives "xx", and "aaa" with
    // "aa" replaced by "X" gives "Xa", since the search resumes after each match.
    for (qsizetype hit; (hit = haystack.indexOf(needle, at, Qt::CaseSensitive)) >= 0; at = hit + needle.size()) {
        out += QStringView(text).mid(at, hit - at);
        out += to;
        changed = true;
    }
    if (!changed) return false;
    out += QStringView(text).mid(at);
    text = out;
    return true;
}

std::optional<ReplaceRefusal> CheckReplace(const ReplaceRequest& r) {
    // The checks run in this order, and only the first failure is reported; an empty replacement
    // text is refused, so text cannot be replaced by nothing.
    if (r.fields.isEmpty()) return ReplaceRefusal{QStringLiteral("\r\n置換する項目を選択してください"), 0};
    if (r.from.isEmpty()) return ReplaceRefusal{QStringLiteral("\r\n置換前の文字を入力してください"), 0};
    if (r.to.isEmpty()) return ReplaceRefusal{QStringLiteral("\r\n置換後の文字を入力してください"), 1};
    return std::nullopt;
}

void ReplaceItemTexts(TFrmDbm& dbm, const QString& workFolder, const std::vector<int>& codes,
                      const ReplaceRequest& request) {
    ItemTransaction transaction(dbm);
    {
        db::Table items(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
        items.Open();
        ItemUndoRecorder undo(workFolder, items);
        ForEachItem(items, codes, [&] {
            bool recorded = false;
            // The fields are tried in this fixed order whatever the order of the request's list;
            // names are matched exactly.
            for (const char* name : {"fMei", "fHinban", "fTani"}) {
                if (!request.fields.contains(QLatin1String(name))) continue;
                QString text = items.FieldByName(name).AsString();
                if (!ReplaceText(text, request.from, request.to, request.caseSensitive)) continue;
                // The row is recorded once, before its first edit; a row with no change is neither
                // recorded nor posted.
                if (!recorded) undo.addRow(HinRecKind::RestoreExisting);
                recorded = true;
                items.Edit();
                items.FieldByName(name).SetAsString(text);
                // Each changed field is posted on its own, each time with the editor's rule.
                PrepareItemPost(items);
                items.Post();
            }
        });
        undo.commit();
    }
    transaction.Commit();
}

}  // namespace nm
