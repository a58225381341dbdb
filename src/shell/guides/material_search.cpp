// The material guide's queries; see material_search.h.
#include "shell/guides/material_search.h"

namespace nm {

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

double bound(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

}  // namespace

const QStringList& guideItemFields() {
    static const QStringList fields = {s("fCD"), s("fHinsyu"), s("fHinban"), s("fMei"),
                                       s("fTani"), s("fTanka"), s("fGenka"), s("fTeika")};
    return fields;
}

const QStringList& kindTreeItemFields() {
    static const QStringList fields = {s("fCD"), s("fHinsyu"), s("fHinban"), s("fMei"), s("fTani"),
                                       s("fTanka"), s("fGenka"), s("fTeika"), s("fKake1"), s("fKake2"),
                                       s("fKake3"), s("fKake4"), s("fKake5")};
    return fields;
}

RecordQuery classListQuery() {
    RecordQuery q;
    q.table = s("M9HIMST.DB");
    q.fields = {s("fCD"), s("fMei"), s("fHinsyu")};
    return q;
}

RecordQuery classItemsQuery(int itemClass, bool byPartNumber) {
    RecordQuery q;
    q.table = s("M9HINMEI.DB");
    q.fields = guideItemFields();
    q.where = s("fCD >= :lo and fCD <= :hi");
    q.params = {{s("lo"), itemClass * 1000}, {s("hi"), itemClass * 1000 + 999}};
    if (byPartNumber) {
        q.order = {s("fHinban")};
        q.foldCase = true;
    }
    return q;
}

bool MaterialSearch::empty() const {
    for (const QString& c : contains)
        if (!c.isEmpty()) return false;
    return prefix.isEmpty() && name.isEmpty() && priceFrom.isEmpty() && priceTo.isEmpty();
}

QString asciiUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

RecordQuery itemSearchQuery(const MaterialSearch& search, bool byPartNumber) {
    RecordQuery q;
    q.table = s("M9HINMEI.DB");
    q.fields = guideItemFields();
    if (byPartNumber) {
        q.order = {s("fHinban")};
        q.foldCase = true;
    }
    QStringList conditions;
    if (!search.prefix.isEmpty()) {
        conditions << s("substr(upper(fHinban), 1, length(:pre)) = :pre");
        q.params.emplace_back(s("pre"), asciiUpper(search.prefix));
    }
    if (!search.name.isEmpty()) {
        conditions << s("instr(upper(fMei), :mei) > 0");
        q.params.emplace_back(s("mei"), asciiUpper(search.name));
    }
    int n = 0;
    for (const QString& c : search.contains) {
        if (c.isEmpty()) continue;
        const QString param = s("inc%1").arg(n++);
        conditions << s("instr(upper(fHinban), :%1) > 0").arg(param);
        q.params.emplace_back(param, asciiUpper(c));
    }
    if (!search.priceFrom.isEmpty() || !search.priceTo.isEmpty()) {
        conditions << s("fTanka >= :pfrom and fTanka <= :pto");
        q.params.emplace_back(s("pfrom"), bound(search.priceFrom));
        q.params.emplace_back(s("pto"), bound(search.priceTo));
    }
    q.where = conditions.join(s(" and "));
    return q;
}

std::optional<RecordQuery> kindItemsQuery(int kind, const std::vector<int>& classesOfKind,
                                          const QString& orderField) {
    RecordQuery q;
    q.table = s("M9HINMEI.DB");
    q.fields = kindTreeItemFields();
    if (!orderField.isEmpty()) {
        const int at = kindTreeItemFields().indexOf(orderField);
        if (at < 0) return std::nullopt;
        if (at > 0) q.order = {kindTreeItemFields()[at]};
    }
    q.where = s("(fHinsyu = :kind)");
    q.params.emplace_back(s("kind"), kind);
    QStringList ranges;
    for (std::size_t i = 0; i < classesOfKind.size(); ++i) {
        const QString lo = s("clo%1").arg(i), hi = s("chi%1").arg(i);
        ranges << s("(fCD >= :%1 and fCD <= :%2)").arg(lo, hi);
        q.params.emplace_back(lo, classesOfKind[i] * 1000);
        q.params.emplace_back(hi, classesOfKind[i] * 1000 + 999);
    }
    if (!ranges.isEmpty())
        q.where += s(" or ((fHinsyu = 0) and (") + ranges.join(s(" or ")) + s("))");
    return q;
}

std::vector<KindNode> buildKindTree(const std::vector<std::pair<int, QString>>& kinds) {
    std::vector<KindNode> top;
    std::optional<int> previous;
    for (const auto& [number, name] : kinds) {
        KindNode node{QString::number(number) + QLatin1Char(' ') + name, {}};
        if (previous && *previous / 100 == number / 100 && !top.empty())
            top.back().children.push_back(std::move(node));
        else
            top.push_back(std::move(node));
        previous = number;
    }
    return top;
}

std::optional<int> kindOfNodeText(const QString& text) {
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0 || blank > 4) return std::nullopt;
    bool ok = false;
    const int kind = text.left(blank).toInt(&ok);
    return ok ? std::optional<int>(kind) : std::nullopt;
}

}  // namespace nm
