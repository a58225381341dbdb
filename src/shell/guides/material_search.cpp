// The material guide's queries; see material_search.h.
#include "shell/guides/material_search.h"
#include "platform/utf8_text.h"

namespace nm {

namespace {


// Trims the text and reads it as a number. Text that is not a number, such as "" or "1,000", gives
// 0; "  250 " gives 250.
double bound(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

}  // namespace

// The list is built once, on first use, as a function-local static. fCD comes first because
// PagedRecords takes fields[0] as the unique key and as the last sort key.
const QStringList& guideItemFields() {
    static const QStringList fields = {u("fCD"), u("fHinsyu"), u("fHinban"), u("fMei"),
                                       u("fTani"), u("fTanka"), u("fGenka"), u("fTeika")};
    return fields;
}

// Starts with the same fields as guideItemFields, then the five fKake fields. kindItemsQuery finds
// sort columns by their position here, so position 0 (fCD) means code order.
const QStringList& kindTreeItemFields() {
    static const QStringList fields = {u("fCD"), u("fHinsyu"), u("fHinban"), u("fMei"), u("fTani"),
                                       u("fTanka"), u("fGenka"), u("fTeika"), u("fKake1"), u("fKake2"),
                                       u("fKake3"), u("fKake4"), u("fKake5")};
    return fields;
}

RecordQuery classListQuery() {
    RecordQuery q;
    q.table = u("M9HIMST.DB");
    q.fields = {u("fCD"), u("fMei"), u("fHinsyu")};
    return q;
}

// Item codes are class x 1000 + n, so class 12 selects 12000 to 12999 as bound values. Part-number
// order sorts on fHinban with case folded, and fCD still breaks ties.
RecordQuery classItemsQuery(int itemClass, bool byPartNumber) {
    RecordQuery q;
    q.table = u("M9HINMEI.DB");
    q.fields = guideItemFields();
    q.where = u("fCD >= :lo and fCD <= :hi");
    q.params = {{u("lo"), itemClass * 1000}, {u("hi"), itemClass * 1000 + 999}};
    if (byPartNumber) {
        q.order = {u("fHinban")};
        q.foldCase = true;
    }
    return q;
}

bool MaterialSearch::empty() const {
    for (const QString& c : contains)
        if (!c.isEmpty()) return false;
    return prefix.isEmpty() && name.isEmpty() && priceFrom.isEmpty() && priceTo.isEmpty();
}

// Only 'a' to 'z' move to 'A' to 'Z'; 'é' and a full-width 'ａ' are kept. The typed text and the
// upper() of the column then compare alike for ASCII letters.
QString asciiUpper(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

RecordQuery itemSearchQuery(const MaterialSearch& search, bool byPartNumber) {
    RecordQuery q;
    q.table = u("M9HINMEI.DB");
    q.fields = guideItemFields();
    if (byPartNumber) {
        q.order = {u("fHinban")};
        q.foldCase = true;
    }
    QStringList conditions;
    if (!search.prefix.isEmpty()) {
        // Comparing substr with length(:pre) is a starts-with test; one placeholder serves both
        // uses. "ab" is bound as "AB", so it matches "AB-100" but not "XAB".
        conditions << u("substr(upper(fHinban), 1, length(:pre)) = :pre");
        q.params.emplace_back(u("pre"), asciiUpper(search.prefix));
    }
    if (!search.name.isEmpty()) {
        conditions << u("instr(upper(fMei), :mei) > 0");
        q.params.emplace_back(u("mei"), asciiUpper(search.name));
    }
    // n counts only filled boxes, so contains {"", "K", "M"} binds :inc0 = "K" and :inc1 = "M".
    // Each becomes an instr test joined by "and".
    int n = 0;
    for (const QString& c : search.contains) {
        if (c.isEmpty()) continue;
        const QString param = u("inc%1").arg(n++);
        conditions << u("instr(upper(fHinban), :%1) > 0").arg(param);
        q.params.emplace_back(param, asciiUpper(c));
    }
    // Either bound alone starts the price test, and both are bound; a missing one comes out of
    // bound() as 0.
    if (!search.priceFrom.isEmpty() || !search.priceTo.isEmpty()) {
        conditions << u("fTanka >= :pfrom and fTanka <= :pto");
        q.params.emplace_back(u("pfrom"), bound(search.priceFrom));
        q.params.emplace_back(u("pto"), bound(search.priceTo));
    }
    // With no conditions the where text is empty, and PagedRecords then selects every item.
    q.where = conditions.join(u(" and "));
    return q;
}

std::optional<RecordQuery> kindItemsQuery(int kind, const std::vector<int>& classesOfKind,
                                          const QString& orderField) {
    RecordQuery q;
    q.table = u("M9HINMEI.DB");
    q.fields = kindTreeItemFields();
    if (!orderField.isEmpty()) {
        // An unknown orderField refuses the whole query. fCD, at position 0, adds no order because
        // the key already sorts last; "fMei" gives order {fMei}.
        const int at = kindTreeItemFields().indexOf(orderField);
        if (at < 0) return std::nullopt;
        if (at > 0) q.order = {kindTreeItemFields()[at]};
    }
    // For kind 5 and classes {12, 30} this gives (fHinsyu = :kind) or ((fHinsyu = 0) and ((fCD
    // 12000..12999) or (fCD 30000..30999))).
    q.where = u("(fHinsyu = :kind)");
    q.params.emplace_back(u("kind"), kind);
    QStringList ranges;
    for (std::size_t i = 0; i < classesOfKind.size(); ++i) {
        const QString lo = u("clo%1").arg(i), hi = u("chi%1").arg(i);
        ranges << u("(fCD >= :%1 and fCD <= :%2)").arg(lo, hi);
        q.params.emplace_back(lo, classesOfKind[i] * 1000);
        q.params.emplace_back(hi, classesOfKind[i] * 1000 + 999);
    }
    if (!ranges.isEmpty())
        q.where += u(" or ((fHinsyu = 0) and (") + ranges.join(u(" or ")) + u("))");
    return q;
}

std::vector<KindNode> buildKindTree(const std::vector<std::pair<int, QString>>& kinds) {
    std::vector<KindNode> top;
    std::optional<int> previous;
    for (const auto& [number, name] : kinds) {
        KindNode node{QString::number(number) + QLatin1Char(' ') + name, {}};
        // Each kind is compared with the kind before it, not with the top node. 101, 102, 200
        // gives top node 101 with child 102, then top node 200; the first kind is always a top
        // node.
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
    // Text with no blank, or a blank after position 4, is refused. "12 Steel" gives 12; "abc x"
    // fails toInt and gives nullopt.
    if (blank < 0 || blank > 4) return std::nullopt;
    bool ok = false;
    const int kind = text.left(blank).toInt(&ok);
    return ok ? std::optional<int>(kind) : std::nullopt;
}

}  // namespace nm
