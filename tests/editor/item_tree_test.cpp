// The construction-item tree: node texts, the tree built from the calling
// lines, print-order numbering, and the item flags switched off down the
// tree; a damaged tree is reported, never followed.
#include "app/calc/calc_support.h"
#include "app/calc/item_tree.h"
#include "editor_fixture.h"

namespace nm {
namespace {

// Take "5" and "屋根工事": the code is padded to three characters, then a space and the name are
// added, giving "5   屋根工事". A null name drops that space ("5  "), while an empty name keeps it
// ("12  "). itemNumberOfNodeText reads the leading number back and gives -1 for text without one.
TEST(ItemTreeText, NodeTextsAndNumbers) {
    struct Case {
        QString hinCD, mei;
        bool meiNull;
        QString text;
        int number;
    };
    const Case cases[] = {
        {"5", "屋根工事", false, "5   屋根工事", 5},
        {"123", "外構", false, "123 外構", 123},
        {"5", "", true, "5  ", 5},
        {"12", "", false, "12  ", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itemNodeText(c.hinCD, c.mei, c.meiNull), c.text);
        EXPECT_EQ(itemNumberOfNodeText(c.text), c.number);
    }
    EXPECT_EQ(itemNumberOfNodeText("本社ビル"), -1);
}

// Each code becomes a calling line of its item, with line numbers counting from 1 in list order
// and the code's digits as its text.
CallLines calls(std::initializer_list<std::pair<int, std::vector<int>>> items) {
    CallLines out;
    for (const auto& [kouNo, codes] : items) {
        int gyo = 1;
        for (int code : codes) out[kouNo].push_back({gyo++, code, QString::number(code), "n", false});
    }
    return out;
}

// This flattens the tree in preorder: each node's item number, then its children's.
std::vector<int> numbers(const std::vector<ItemNode>& nodes) {
    std::vector<int> out;
    for (const ItemNode& n : nodes) {
        out.push_back(n.kouNo);
        for (int k : numbers(n.children)) out.push_back(k);
    }
    return out;
}

// The tree follows line order, so 12 comes before 4. Item 4, listed in the second argument, is
// marked noPrint. The print order starts with the given root 0.
TEST(ItemTreeBuild, ChildrenFollowTheCallingLinesNotTheItemNumbers) {
    // Item 12 is called before item 4; item 12 calls 30.
    const CallLines c = calls({{0, {12, 4}}, {12, {30}}});
    const std::vector<ItemNode> tree = buildItemTree(c, {4});
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].kouNo, 12);
    EXPECT_EQ(tree[1].kouNo, 4);
    EXPECT_TRUE(tree[1].noPrint);
    EXPECT_EQ(numbers(tree), (std::vector<int>{12, 30, 4}));
    EXPECT_EQ(itemsInPrintOrder(c, 0), (std::vector<int>{0, 12, 30, 4}));
}

// A two-item loop and an item calling itself both throw KouTreeDamaged.
TEST(ItemTreeBuild, LoopsAreReportedAndSharedItemsWalkedOnce) {
    EXPECT_THROW(buildItemTree(calls({{0, {1}}, {1, {2}}, {2, {1}}}), {}), KouTreeDamaged);
    EXPECT_THROW(buildItemTree(calls({{0, {3}}, {3, {3}}}), {}), KouTreeDamaged);
    EXPECT_THROW(itemsInPrintOrder(calls({{0, {1}}, {1, {2}}, {2, {1}}}), 0), KouTreeDamaged);
    // A chain where every item calls the next one twice would double at
    // each level if walked blindly.
    CallLines doubling;
    // Item k calls k+1 on two lines, for 60 levels.
    for (int k = 0; k < 60; ++k) doubling[k] = {{1, k + 1, QString::number(k + 1), "", true},
                                                {2, k + 1, QString::number(k + 1), "", true}};
    const std::vector<ItemNode> tree = buildItemTree(doubling, {});
    // Two nodes a level (the second call is not walked again), not 2^60.
    EXPECT_EQ(tree.size(), 2u);
    // That is 60 levels of two nodes each, with only the first expanded. The print order holds
    // items 0 to 60 once each, 61 in all.
    EXPECT_EQ(numbers(tree).size(), 120u);
    EXPECT_EQ(itemsInPrintOrder(doubling, 0).size(), 61u);
}

class ItemTreeTables : public test::EditorFixture {
protected:
    // Each row belongs to the record "FrmMis". It stores the parent in fOKouNo, and its flag
    // defaults to on.
    void item(int kouNo, int parent, int flg = 1) {
        append("M10KBN.DB", {{"fMisNo", "FrmMis"}, {"fKouNo", kouNo}, {"fOKouNo", parent}, {"fFLG", flg}});
    }
    void line(int kouNo, int gyoNo, const QString& code) {
        append("M9MEISAI.DB",
               {{"fMisNo", "FrmMis"}, {"fKouNo", kouNo}, {"fGyoNo", gyoNo}, {"fHinCD", code}, {"fMei", "x"}});
    }
    int flag(int kouNo, const char* field = "fFLG") {
        return value("M10KBN.DB", {"FrmMis", kouNo}, QLatin1String(field)).toInt();
    }
};

TEST_F(ItemTreeTables, PrintOrderIsDepthFirstInCallingOrder) {
    for (int k : {0, 4, 12, 20}) item(k, k == 20 ? 12 : 0);
    line(0, 1, "1001");
    line(0, 2, "12");
    line(0, 7, "4");
    line(12, 1, "20");
    line(12, 2, "abc");  // a code that is no number calls nothing
    int no = 1;
    SetKbnIndex(*dbm, "FrmMis", 0, no);
    EXPECT_EQ(flag(0, "fPrtCD"), 1);
    EXPECT_EQ(flag(12, "fPrtCD"), 2);
    EXPECT_EQ(flag(20, "fPrtCD"), 3);
    EXPECT_EQ(flag(4, "fPrtCD"), 4);
    EXPECT_EQ(no, 5);
    EXPECT_FALSE(dbm->TblKbn.Active());
    EXPECT_FALSE(dbm->TblMei.Active());
}

// Item 2 is off, so 3 and 4 below it are turned off. The first-level items 1 and 5 keep their
// flags, and 6 has a parent 1000 with no row, so it is untouched.
TEST_F(ItemTreeTables, FlagsGoDownTheTree) {
    item(0, 0);
    item(1, 0);
    item(2, 1, 0);  // switched off
    item(3, 2);
    item(4, 3);
    item(5, 0, 1);
    item(6, 1000);  // detached
    SetKouFlgAll(*dbm, "FrmMis");
    EXPECT_EQ(flag(1), 1);  // first level keeps its flag
    EXPECT_EQ(flag(2), 0);
    EXPECT_EQ(flag(3), 0);
    EXPECT_EQ(flag(4), 0);
    EXPECT_EQ(flag(5), 1);
    EXPECT_EQ(flag(6), 1);
    // This gives true for 4, which has 2 above it switched off, and false for 5.
    EXPECT_TRUE(SetKouFlgAllSub(*dbm, "FrmMis", 4));
    EXPECT_FALSE(SetKouFlgAllSub(*dbm, "FrmMis", 5));

    // Switching item 1 on turns on its descendants 2 and 4, and 5 outside that branch is
    // unchanged.
    SetKouFlg(*dbm, "FrmMis", 1, 1);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(4), 1);
    EXPECT_EQ(flag(5), 1);

    // The print flag goes to 2's descendants, which are returned in order, but not to 2 itself.
    const std::vector<int> changed = SetKouPrtFlg(*dbm, "FrmMis", 2, 1);
    EXPECT_EQ(changed, (std::vector<int>{3, 4}));
    EXPECT_EQ(flag(3, "fPrtFlg"), 1);
    EXPECT_EQ(flag(2, "fPrtFlg"), 0);
    SetKouPrtFlg(*dbm, "FrmMis", 0, 0);
    EXPECT_EQ(flag(4, "fPrtFlg"), 0);
}

// Items 2 and 3 name each other as parent. The full pass throws, yet the walk down from 2 still
// reaches 3 and ends, and the table is closed.
TEST_F(ItemTreeTables, ParentLoopIsReported) {
    item(0, 0);
    item(1, 0);
    item(2, 3);
    item(3, 2);
    EXPECT_THROW(SetKouFlgAll(*dbm, "FrmMis"), KouTreeDamaged);
    // The walk of descendants ends all the same.
    SetKouFlg(*dbm, "FrmMis", 2, 0);
    EXPECT_EQ(flag(3), 0);
    EXPECT_FALSE(dbm->TblKbn.Active());
}

// There is no row for item 0, so no root exists, and item 3 keeps its flag although 2 above it is
// off.
TEST_F(ItemTreeTables, NoRootItemChangesNothing) {
    item(1, 0);
    item(2, 1, 0);
    item(3, 2);
    SetKouFlgAll(*dbm, "FrmMis");
    EXPECT_EQ(flag(3), 1);
}

}  // namespace
}  // namespace nm
