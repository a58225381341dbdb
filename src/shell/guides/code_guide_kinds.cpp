// The code guide's masters and customer queries; see code_guide_kinds.h.
#include "shell/guides/code_guide_kinds.h"

#include <array>

namespace nm {

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

}  // namespace

const CodeGuideKindDef& codeGuideKind(int kind) {
    static const std::array<CodeGuideKindDef, 10> kinds = {{
        {s("M8TIS.DB"), {s("fTeiCD"), s("fTei1"), s("fTei2")}, s("コード ガイド [提出先]"), s("提出")},
        {s("M10TNT.DB"), {s("fTanCD"), s("fTMei")}, s("コード ガイド [担当者]"), s("担当")},
        {s("M6BCO.DB"), {s("fBikCD"), s("fBikou")}, s("コード ガイド [備考]"), s("[備考]")},
        {s("M6KOM.DB"), {s("fCD"), s("fMei")}, s("コード ガイド [工事項目]"), s("工事")},
        {s("M6TANI.DB"), {s("fCode"), s("fMei")}, s("コード ガイド [単位]"), s("単位")},
        {s("M7HINCD.DB"), {s("fCD"), s("fMei")}, s("コード ガイド [品種]"), s("品種")},
        {s("M10SYA.db"), {s("fCD"), s("fMei1")}, s("コード ガイド [自社名]"), s("自社")},
        {s("M6HAT.db"), {s("fCD"), s("fMei")}, s("コード ガイド [発注先]"), s("発注")},
        {s("M8MBC.DB"), {s("fBikCD"), s("fBikou")}, s("コード ガイド [明細備考]"), s("明細備考")},
        {s("M8GRP.DB"), {s("fCD"), s("fMei")}, s("コード ガイド [グループ名]"), s("グループ")},
    }};
    return kinds[std::size_t(kind >= 0 && kind < 10 ? kind : 0)];
}

QString likeLiteral(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('!');
        out += c;
    }
    return out;
}

RecordQuery customerQuery(CustomerOrder order, std::optional<int> group,
                          const std::optional<CustomerSearch>& search) {
    RecordQuery q;
    q.table = codeGuideKind(0).table;
    q.fields = {s("fTeiCD"), s("fTei1"), s("fTei2"), s("fCD2")};
    QStringList conditions;
    if (search) {
        const auto like = [&](const char* field, const char* param, const QString& pattern) {
            conditions << s("%1 like :%2 escape '!'").arg(s(field), s(param));
            q.params.emplace_back(s(param), pattern);
        };
        if (!search->tei1.isEmpty()) like("fTei1", "tei1", s("%") + likeLiteral(search->tei1) + s("%"));
        if (!search->tei2.isEmpty()) like("fTei2", "tei2", s("%") + likeLiteral(search->tei2) + s("%"));
        if (!search->tel1.isEmpty()) like("fTel1", "tel1", likeLiteral(search->tel1) + s("%"));
    } else if (order == CustomerOrder::Name1) {
        q.order = {s("fTei1")};
    } else if (order == CustomerOrder::Name2) {
        q.order = {s("fTei2")};
    }
    if (group) {
        conditions << s("fCD2 = :grp");
        q.params.emplace_back(s("grp"), *group);
    }
    q.where = conditions.join(s(" and "));
    return q;
}

RecordQuery customerGroupQuery() {
    RecordQuery q;
    q.table = codeGuideKind(9).table;
    q.fields = codeGuideKind(9).fields;
    return q;
}

}  // namespace nm
