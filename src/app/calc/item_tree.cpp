// The construction-item tree without widgets; see item_tree.h.
#include "app/calc/item_tree.h"

#include "app/calc/calc_support.h"
#include "app/calc/item_rows.h"
#include "app/data_module.h"
#include "platform/db/table.h"

#include <QSet>

namespace nm {

namespace {

// Walks the calling lines below one item: every item is entered once; an
// item met again on the path above is a loop.
class TreeWalk {
public:
    // calls_ is held by reference, so the CallLines must outlive the walk.
    explicit TreeWalk(const CallLines& calls) : calls_(calls) {}

    // path_ holds the items on the current descent and done_ every code met so far; a line calling
    // an item on the path throws, and first is true only the first time a code is met in this
    // walk.
    template <typename Visit>
    void children(int kouNo, Visit&& visit) {
        const auto it = calls_.find(kouNo);
        if (it == calls_.end()) return;
        path_.insert(kouNo);
        for (const CallLine& line : it->second) {
            if (path_.contains(line.code)) throw KouTreeDamaged();
            const bool first = !done_.contains(line.code);
            done_.insert(line.code);
            visit(line, first);
        }
        path_.remove(kouNo);
    }

private:
    const CallLines& calls_;
    QSet<int> path_;
    QSet<int> done_;
};

void addChildren(TreeWalk& walk, const std::set<int>& noPrint, int kouNo,
                 std::vector<ItemNode>& into) {
    walk.children(kouNo, [&](const CallLine& line, bool first) {
        ItemNode node;
        node.kouNo = line.code;
        node.text = itemNodeText(line.hinCD, line.mei, line.meiIsNull);
        node.noPrint = noPrint.count(line.code) != 0;
        // An item called again elsewhere keeps its node but is not walked twice.
        if (first) addChildren(walk, noPrint, line.code, node.children);
        into.push_back(std::move(node));
    });
}

void addInOrder(TreeWalk& walk, int kouNo, std::vector<int>& into) {
    walk.children(kouNo, [&](const CallLine& line, bool first) {
        // Unlike the tree, a repeated call adds nothing, so each item appears in the order once,
        // at its first call.
        if (!first) return;
        into.push_back(line.code);
        addInOrder(walk, line.code, into);
    });
}

// The descendants of `parent` by the parent column, each once.
std::vector<int> descendants(const std::map<int, ItemRow>& rows, int parent) {
    // Children come from the parent column, not the calling lines; seen starts with parent, so a
    // cycle in the column stops at an item already seen and parent itself is never output.
    std::multimap<int, int> children;
    for (const auto& [kouNo, row] : rows) children.emplace(row.parent, kouNo);
    std::vector<int> out;
    QSet<int> seen{parent};
    std::vector<int> stack{parent};
    while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        const auto [from, to] = children.equal_range(p);
        std::vector<int> found;
        for (auto it = from; it != to; ++it)
            if (!seen.contains(it->second)) found.push_back(it->second);
        // Depth first in item order, as a walk of the parent index goes.
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            seen.insert(*it);
            stack.push_back(*it);
        }
        // With items 1 and 2 under 0 and item 3 under 1, descendants(rows, 0) gives 1, 3, 2: 2 and
        // 1 are pushed in reverse so 1 is popped first.
        if (p != parent) out.push_back(p);
    }
    return out;
}

// Sets `field` := value on the estimate's item rows in `kouNos`.
void writeItemField(db::Table& items, const QString& misNo, const std::vector<int>& kouNos,
                    const char* field, int value) {
    ReopenOnIndex(items, "");
    for (int kouNo : kouNos) {
        // Rows are found by the primary key (misNo, kouNo); a number with no row is skipped.
        if (!items.FindKey({misNo, kouNo})) continue;
        // A row already holding the value is not edited, so unchanged rows are not posted; a null
        // field is always written.
        if (!Fld(items, field).IsNull() && Int(items, field) == value) continue;
        items.Edit();
        Fld(items, field).SetAsInteger(value);
        items.Post();
    }
}

}  // namespace

QString itemNodeText(const QString& hinCD, const QString& mei, bool meiIsNull) {
    // leftJustified pads but does not cut, so a code longer than three characters is kept whole.
    QString text = hinCD.leftJustified(3, QLatin1Char(' '));
    if (!meiIsNull) text += QLatin1Char(' ') + mei;
    return text;
}

int itemNumberOfNodeText(const QString& text) {
    bool ok = false;
    const int n = text.left(3).trimmed().toInt(&ok);
    return ok ? n : -1;
}

CallLines readCallLines(db::Table& lines, const QString& misNo) {
    // The table is closed at the end only when it was closed on entry; otherwise it stays open on
    // the primary index with no range.
    const bool wasOpen = lines.Active();
    CallLines calls;
    ReopenOnIndex(lines, "");
    lines.SetRange({misNo}, {misNo});
    // The four text and number columns of every line in one read, not the
    // whole rows: the values are those of the fields' AsString and AsInteger.
    const std::vector<QVariantList> rows =
        lines.ColumnsInOrder({QStringLiteral("fKouNo"), QStringLiteral("fGyoNo"), QStringLiteral("fHinCD"),
                              QStringLiteral("fMei")});
    // Rows come in primary-index order, item by item and line by line within each item, so each
    // item's vector is in line order without sorting.
    for (const QVariantList& row : rows) {
        const QString hin = row[2].toString();
        // The null flag of fHinCD goes to LineCode with its text; lines whose code IsCallCode
        // rejects are dropped.
        const int code = LineCode(hin, row[2].isNull());
        if (!IsCallCode(code)) continue;
        CallLine line;
        line.gyoNo = row[1].toInt();
        line.code = code;
        line.hinCD = hin;
        line.meiIsNull = row[3].isNull();
        line.mei = row[3].toString();
        calls[row[0].toInt()].push_back(std::move(line));
    }
    // The cursor stands where a walk of the lines would leave it.
    lines.Last();
    lines.CancelRange();
    if (!wasOpen) lines.Close();
    return calls;
}

std::set<int> readNoPrintItems(db::Table& items, const QString& misNo) {
    const bool wasOpen = items.Active();
    std::set<int> out;
    ReopenOnIndex(items, "");
    items.SetRange({misNo}, {misNo});
    for (; !items.Eof(); items.Next())
        if (Int(items, "fPrtFlg") == 1) out.insert(Int(items, "fKouNo"));
    items.CancelRange();
    if (!wasOpen) items.Close();
    return out;
}

std::vector<ItemNode> buildItemTree(const CallLines& calls, const std::set<int>& noPrint,
                                    int kouNo) {
    // Each call gets a fresh walk, so done_ starts empty and repeated calls are judged within this
    // tree only.
    TreeWalk walk(calls);
    std::vector<ItemNode> nodes;
    addChildren(walk, noPrint, kouNo, nodes);
    return nodes;
}

std::vector<int> itemsInPrintOrder(const CallLines& calls, int kouNo) {
    TreeWalk walk(calls);
    std::vector<int> order{kouNo};
    addInOrder(walk, kouNo, order);
    return order;
}

void SetKbnIndex(TFrmDbm& dbm, const QString& misNo, int kouNo, int& no) {
    CloseOnExit closer{&dbm.TblKbn, &dbm.TblMei};
    // The order is built before the transaction starts, so a damaged tree throws before anything
    // is written.
    const std::vector<int> order = itemsInPrintOrder(readCallLines(dbm.TblMei, misNo), kouNo);
    db::Database::Transaction transaction(dbm.DbIni);
    ReopenOnIndex(dbm.TblKbn, "");
    for (int item : order) {
        if (dbm.TblKbn.FindKey({misNo, item})) {
            dbm.TblKbn.Edit();
            Fld(dbm.TblKbn, "fPrtCD").SetAsInteger(no);
            dbm.TblKbn.Post();
        }
        // no rises for every item in the order, found or not: starting at 1 with order 0, 4, 2
        // where 4 has no row, items 0 and 2 get 1 and 3 and no ends at 4.
        ++no;
    }
    transaction.Commit();
}

void SetKouFlg(const EstimateTables& tables, const QString& misNo, int parent, int flg) {
    CloseOnExit closer{&tables.TblKbn};
    // The transaction runs on the tables' own database, so the migration tool's components work
    // the same way.
    db::Database::Transaction transaction(tables.database());
    writeItemField(tables.TblKbn, misNo, descendants(ReadItemRows(tables.TblKbn, misNo), parent), "fFLG",
                   flg);
    transaction.Commit();
}

std::vector<int> SetKouPrtFlg(TFrmDbm& dbm, const QString& misNo, int parent, int flg) {
    CloseOnExit closer{&dbm.TblKbn};
    std::vector<int> items = descendants(ReadItemRows(dbm.TblKbn, misNo), parent);
    // The root item is never flagged, even if the parent column reaches it.
    std::erase(items, 0);
    db::Database::Transaction transaction(dbm.DbIni);
    writeItemField(dbm.TblKbn, misNo, items, "fPrtFlg", flg);
    transaction.Commit();
    return items;
}

void SetKouFlgAll(TFrmDbm& dbm, const QString& misNo) {
    CloseOnExit closer{&dbm.TblKbn};
    std::map<int, ItemRow> rows = ReadItemRows(dbm.TblKbn, misNo);
    if (!rows.count(0)) return;
    std::vector<int> off;
    // In key order, each change seen by the items after it.
    for (auto& [kouNo, row] : rows) {
        // The root, first-level items and items already off keep their flag; the others are
        // checked against their parent's chain.
        if (kouNo == 0 || row.parent == 0 || row.flg == 0) continue;
        if (ItemSwitchedOff(rows, row.parent)) {
            row.flg = 0;
            off.push_back(kouNo);
        }
    }
    // Only items that changed are written, and no transaction opens when none did.
    if (off.empty()) return;
    db::Database::Transaction transaction(dbm.DbIni);
    writeItemField(dbm.TblKbn, misNo, off, "fFLG", 0);
    transaction.Commit();
}

bool SetKouFlgAllSub(TFrmDbm& dbm, const QString& misNo, int kouNo) {
    CloseOnExit closer{&dbm.TblKbn};
    return ItemSwitchedOff(ReadItemRows(dbm.TblKbn, misNo), kouNo);
}

}  // namespace nm
