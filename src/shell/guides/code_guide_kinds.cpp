// The code guide's masters and customer queries; see code_guide_kinds.h.
#include "shell/guides/code_guide_kinds.h"
#include "platform/utf8_text.h"

#include <array>

namespace nm {

// Entries are in kind order 0 to 9, each with table, fields (code first, then name), caption and
// marker.
const CodeGuideKindDef& codeGuideKind(int kind) {
    // Built once, on the first call.
    static const std::array<CodeGuideKindDef, 10> kinds = {{
        {u("M8TIS.DB"), {u("fTeiCD"), u("fTei1"), u("fTei2")}, u("コード ガイド [提出先]"), u("提出")},
        {u("M10TNT.DB"), {u("fTanCD"), u("fTMei")}, u("コード ガイド [担当者]"), u("担当")},
        {u("M6BCO.DB"), {u("fBikCD"), u("fBikou")}, u("コード ガイド [備考]"), u("[備考]")},
        {u("M6KOM.DB"), {u("fCD"), u("fMei")}, u("コード ガイド [工事項目]"), u("工事")},
        {u("M6TANI.DB"), {u("fCode"), u("fMei")}, u("コード ガイド [単位]"), u("単位")},
        {u("M7HINCD.DB"), {u("fCD"), u("fMei")}, u("コード ガイド [品種]"), u("品種")},
        {u("M10SYA.db"), {u("fCD"), u("fMei1")}, u("コード ガイド [自社名]"), u("自社")},
        {u("M6HAT.db"), {u("fCD"), u("fMei")}, u("コード ガイド [発注先]"), u("発注")},
        {u("M8MBC.DB"), {u("fBikCD"), u("fBikou")}, u("コード ガイド [明細備考]"), u("明細備考")},
        {u("M8GRP.DB"), {u("fCD"), u("fMei")}, u("コード ガイド [グループ名]"), u("グループ")},
    }};
    // For example -1 or 10 both give kind 0, the customers.
    return kinds[std::size_t(kind >= 0 && kind < 10 ? kind : 0)];
}

QString likeLiteral(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Example: "50%_off!" becomes "50!%!_off!!".
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('!');
        out += c;
    }
    return out;
}

RecordQuery customerQuery(CustomerOrder order, std::optional<int> group,
                          const std::optional<CustomerSearch>& search) {
    RecordQuery q;
    q.table = codeGuideKind(0).table;
    // fCD2, the group code, is read beyond kind 0's fields for the group condition.
    q.fields = {u("fTeiCD"), u("fTei1"), u("fTei2"), u("fCD2")};
    QStringList conditions;
    if (search) {
        const auto like = [&](const char* field, const char* param, const QString& pattern) {
            // The placeholder is named after the field; the typed value goes only into params,
            // never into the text.
            conditions << u("%1 like :%2 escape '!'").arg(u(field), u(param));
            q.params.emplace_back(u(param), pattern);
        };
        // The name parts match anywhere (a "%" on both sides); the phone matches only at the
        // start, so "03" becomes "03%".
        if (!search->tei1.isEmpty()) like("fTei1", "tei1", u("%") + likeLiteral(search->tei1) + u("%"));
        if (!search->tei2.isEmpty()) like("fTei2", "tei2", u("%") + likeLiteral(search->tei2) + u("%"));
        if (!search->tel1.isEmpty()) like("fTel1", "tel1", likeLiteral(search->tel1) + u("%"));
    } else if (order == CustomerOrder::Name1) {
        q.order = {u("fTei1")};
    } else if (order == CustomerOrder::Name2) {
        q.order = {u("fTei2")};
    }
    // A group of -1, as the guide passes when no group is selected, matches no customer.
    if (group) {
        conditions << u("fCD2 = :grp");
        q.params.emplace_back(u("grp"), *group);
    }
    // Without conditions the where text is empty.
    q.where = conditions.join(u(" and "));
    return q;
}

RecordQuery customerGroupQuery() {
    RecordQuery q;
    // The groups use kind 9's table and fields.
    q.table = codeGuideKind(9).table;
    q.fields = codeGuideKind(9).fields;
    return q;
}

}  // namespace nm
