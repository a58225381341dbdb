// Table layer: index order (CP932 bytes, no-case, descending, ties), index
// switching, ranges on a leading part of a key, Locate, FindKey, FindNearest,
// bookmarks, and walks longer than one page in both directions.
#include "db_fixture.h"

#include "platform/db/sql/collation.h"
#include "platform/errors.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace nm::test {
namespace {

using db::Table;

class DbOrderTest : public DbTest {
protected:
    void SetUp() override {
        database->CreateTable(detailDef());
        t.Open();
    }
    Table t{*database, "M9MEISAI.DB"};
};

TEST_F(DbOrderTest, TextSortsByCp932BytesAndNoCaseFoldsAsciiOnly) {
    // CP932 order, which differs from Unicode order in places: full-width "Ａ"
    // (0x8260) before "あ" (0x82A0), "亜" (0x889F) before "一" (0x88EA), the
    // half-width "ｱ" (0xB1) after all double-byte kana and kanji here.
    const QStringList cp932Order = {"A", "B", "\\", "a", "b", "~", "Ａ", "あ", "ア", "亜", "一", "ｱ"};
    QStringList shuffled = {"一", "b", "ｱ", "あ", "~", "A", "亜", "Ａ", "\\", "a", "ア", "B"};
    int line = 0;
    for (const QString& s : shuffled) addLine(t, "E", 1, ++line, 0, s);

    t.SetIndexFieldNames("fMei");  // no index: ordered by the field, case-sensitive
    EXPECT_EQ(walkAll(t, "fMei"), cp932Order);

    // "MeiIX5" is case-insensitive: ASCII letters fold, and equal texts follow
    // the primary key ("b" is line 2, "B" line 12; "A" line 6, "a" line 10).
    t.SetIndexName("MeiIX5");
    EXPECT_EQ(walkAll(t, "fMei"),
              QStringList({"A", "a", "b", "B", "\\", "~", "Ａ", "あ", "ア", "亜", "一", "ｱ"}));
    // FindKey on it ignores ASCII case; a full-width letter is not folded.
    ASSERT_TRUE(t.FindKey({"E", "B"}));
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "b");
    EXPECT_FALSE(t.FindKey({"E", "ａ"}));
}

TEST(DbCollation, TextsThatShareABeginningCompareByTheirFirstDifferentCharacter) {
    struct Case {
        const char* a;
        const char* b;
        bool noCase;
        int sign;
    };
    // "亜" and "一" share their first UTF-8 byte and sort the other way round
    // in UTF-8; "あ" and "ア" likewise share one.
    const Case cases[] = {
        {"材料1", "材料2", false, -1},  {"亜", "一", false, -1},       {"ab亜", "ab一", false, -1},
        {"あ", "ア", false, -1},        {"材料", "材料x", false, -1},  {"材料", "材料", false, 0},
        {"材料a", "材料A", true, 0},    {"材料a", "材料A", false, 1},  {"ｱ", "あ", false, 1},
        {"材料ｱ", "材料あ", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        const int la = static_cast<int>(std::strlen(c.a)), lb = static_cast<int>(std::strlen(c.b));
        EXPECT_EQ(sign(db::detail::compareCp932(c.a, la, c.b, lb, c.noCase)), c.sign);
        EXPECT_EQ(sign(db::detail::compareCp932(c.b, lb, c.a, la, c.noCase)), -c.sign);
    }
}

TEST_F(DbOrderTest, EqualSecondaryKeysFollowThePrimaryKeyThenInsertion) {
    // Kinds of lines inserted out of line order: within one kind "MeiIX4"
    // gives line order, as a secondary index keeps equal keys in primary-key order.
    addLine(t, "E", 1, 5, 4);
    addLine(t, "E", 1, 1, 5);
    addLine(t, "E", 1, 3, 4);
    addLine(t, "E", 1, 2, 5);
    addLine(t, "E", 2, 1, 4);
    t.SetIndexName("MeiIX4");
    EXPECT_EQ(keys(t), QStringList({"E/1/3", "E/1/5", "E/1/1", "E/1/2", "E/2/1"}));

    // A table without a key keeps insertion order.
    db::TableDef heap = detailDef("HEAP.DB");
    heap.primaryKey.clear();
    heap.indexes.clear();
    database->CreateTable(heap);
    Table h(*database, "HEAP.DB");
    h.Open();
    for (int g : {3, 1, 2, 1}) addLine(h, "E", 1, g);
    EXPECT_EQ(walkAll(h, "fGyoNo"), QStringList({"3", "1", "2", "1"}));
}

TEST_F(DbOrderTest, DescendingIndexPutsNullLast) {
    addLine(t, "E", 1, 1, 0, {}, 10);
    addLine(t, "E", 1, 2, 0, {}, 30);
    addLine(t, "E", 1, 3, 0, {}, 20);
    t.FindKey({"E", 1, 2});
    t.Edit();
    t.FieldByName("fKin").Clear();
    t.Post();
    addLine(t, "E", 1, 4, 0, {}, 20);
    t.SetIndexName("Desc");
    EXPECT_EQ(walkAll(t, "fGyoNo"), QStringList({"3", "4", "1", "2"}));
    t.Last();
    EXPECT_TRUE(t.FieldByName("fKin").IsNull());
    t.FindNearest({25.0});  // at or after 25 in descending order: 20
    EXPECT_EQ(t.FieldByName("fGyoNo").AsInteger(), 3);
    // Walking backwards gives the same rows reversed.
    QStringList back;
    for (t.Last(); !t.Bof(); t.Prior()) back.prepend(t.FieldByName("fGyoNo").AsString());
    EXPECT_EQ(back, QStringList({"3", "4", "1", "2"}));
}

TEST_F(DbOrderTest, SwitchingIndexChangesOrderAndKeepsTheRecord) {
    addLine(t, "E", 1, 1, 5, "c");
    addLine(t, "E", 1, 2, 0, "a");
    addLine(t, "E", 1, 3, 4, "b");
    ASSERT_TRUE(t.FindKey({"E", 1, 2}));
    t.SetIndexName("MeiIX4");
    EXPECT_EQ(t.IndexFieldNames(), "fMisNo;fKouNo;fGyoKu");
    EXPECT_EQ(t.FieldByName("fGyoNo").AsInteger(), 2);  // still on the same record
    t.Next();
    EXPECT_EQ(t.FieldByName("fGyoNo").AsInteger(), 3);  // kind 4 follows kind 0
    EXPECT_EQ(walkAll(t, "fGyoNo"), QStringList({"2", "3", "1"}));
    t.SetIndexName("");
    EXPECT_EQ(walkAll(t, "fGyoNo"), QStringList({"1", "2", "3"}));
    t.SetIndexFieldNames("fMisNo;fMei");  // resolves to the no-case index
    EXPECT_EQ(walkAll(t, "fMei"), QStringList({"a", "b", "c"}));
}

TEST_F(DbOrderTest, RangesOnLeadingPartsOfTheKey) {
    for (const char* mis : {"E1", "E2"})
        for (int k = 0; k <= 2; ++k)
            for (int g = 1; g <= 3; ++g) addLine(t, mis, k, g, g == 2 ? 4 : (g == 3 ? 5 : 0));

    struct Case {
        const char* index;
        QVariantList start, end;
        QStringList rows;
    };
    const Case cases[] = {
        {"", {"E2"}, {"E2"}, {"E2/0/1", "E2/0/2", "E2/0/3", "E2/1/1", "E2/1/2", "E2/1/3", "E2/2/1", "E2/2/2", "E2/2/3"}},
        {"", {"E1", 1}, {"E1", 1}, {"E1/1/1", "E1/1/2", "E1/1/3"}},
        {"", {"E1", 2}, {"E2", 0}, {"E1/2/1", "E1/2/2", "E1/2/3", "E2/0/1", "E2/0/2", "E2/0/3"}},
        {"", {"E1", 1, 2}, {"E1", 2, 1}, {"E1/1/2", "E1/1/3", "E1/2/1"}},
        {"MeiIX4", {"E1", 1, 4}, {"E1", 1, 5}, {"E1/1/2", "E1/1/3"}},
        {"MeiIX4", {"E2", 2, 5}, {"E2", 2, 5}, {"E2/2/3"}},
        {"", {"E3"}, {"E3"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.index, c.start.first().toString()).toStdString());
        t.SetIndexName(c.index);
        t.SetRange(c.start, c.end);
        EXPECT_EQ(keys(t), c.rows);
        EXPECT_EQ(t.RecordCount(), c.rows.size());
        EXPECT_EQ(t.IsEmpty(), c.rows.isEmpty());
        // Backwards over the same range.
        QStringList back;
        for (t.Last(); !t.Bof(); t.Prior())
            back.prepend(t.FieldByName("fMisNo").AsString() + "/" + t.FieldByName("fKouNo").AsString() +
                         "/" + t.FieldByName("fGyoNo").AsString());
        EXPECT_EQ(back, c.rows);
    }
    // Text values are compared as given: the Short key accepts "1".
    t.SetIndexName("");
    t.SetRange({"E1", "1"}, {"E1", "1"});
    EXPECT_EQ(t.RecordCount(), 3);
    // Locate stays within the range; CancelRange keeps the record.
    EXPECT_FALSE(t.Locate("fMisNo;fKouNo", {"E2", 1}));
    ASSERT_TRUE(t.Locate("fGyoNo", {3}));
    t.CancelRange();
    EXPECT_EQ(t.FieldByName("fKouNo").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("fGyoNo").AsInteger(), 3);
    EXPECT_EQ(t.RecordCount(), 18);
    EXPECT_THROW(t.SetRange({"E1", 1, 1, 1}, {"E1"}), nm::Error);  // more values than key fields
}

TEST_F(DbOrderTest, LocateFindKeyAndFindNearest) {
    addLine(t, "E", 1, 1, 0, "Pipe 20A");
    addLine(t, "E", 1, 2, 0, "pipe 25A");
    addLine(t, "E", 2, 1, 0, "Valve");
    addLine(t, "F", 1, 1, 0, "pipe 20A");

    // Locate finds the first match in the current index order.
    ASSERT_TRUE(t.Locate("fMisNo;fKouNo", {"E", 1}));
    EXPECT_EQ(t.FieldByName("fGyoNo").AsInteger(), 1);
    struct Case {
        QString value;
        db::LocateOptions options;
        QString found;  // "" = not found
    };
    const Case cases[] = {
        {"pipe 20A", 0, "F"},
        {"PIPE 20A", db::loCaseInsensitive, "E"},
        {"pipe", db::loPartialKey, "E"},
        {"PIPE 2", db::loPartialKey | db::loCaseInsensitive, "E"},
        {"PIPE", db::loPartialKey, ""},
        {"pipe 20", 0, ""},
        {"Valve!", db::loPartialKey, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        t.First();
        bool found = t.Locate("fMei", {c.value}, c.options);
        EXPECT_EQ(found, !c.found.isEmpty());
        if (found) {
            EXPECT_EQ(t.FieldByName("fMisNo").AsString(), c.found);
        }
    }
    // A failed search leaves the cursor where it was.
    ASSERT_TRUE(t.FindKey({"E", 2, 1}));
    EXPECT_FALSE(t.Locate("fMisNo", {"X"}));
    EXPECT_FALSE(t.FindKey({"E", 3}));
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "Valve");
    // FindKey takes a leading part of the key.
    ASSERT_TRUE(t.FindKey({"F"}));
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "pipe 20A");
    // FindNearest: the first key at or after the values, else the last row with Eof.
    t.FindNearest({"E", 1, 2});
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "pipe 25A");
    t.FindNearest({"E", 1, 3});
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "Valve");
    t.FindNearest({"D"});
    EXPECT_TRUE(t.Bof() == false && t.FieldByName("fMisNo").AsString() == "E");
    t.FindNearest({"G"});
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.FieldByName("fMisNo").AsString(), "F");
}

TEST_F(DbOrderTest, FiltersNarrowTheRowsWithBoundValues) {
    addLine(t, "E", 1, 1, 1, "Pipe 20A", 10);
    addLine(t, "E", 1, 2, 0, "pipe 25A", 20);
    addLine(t, "E", 1, 3, 1, {}, 30);
    addLine(t, "E", 2, 1, 1, "Valve", 40);
    addLine(t, "F", 1, 1, 1, "Pipe", 50);
    struct Case {
        QString filter;
        QStringList rows;
    };
    const Case cases[] = {
        {"fGyoKu = 1", {"E/1/1", "E/1/3", "E/2/1", "F/1/1"}},
        {"(fGyoKu = 1) and (fKouNo = 1)", {"E/1/1", "E/1/3", "F/1/1"}},
        {"fGyoKu = 0 or fKin >= 40", {"E/1/2", "E/2/1", "F/1/1"}},
        {"not (fGyoKu = 1)", {"E/1/2"}},
        {"fMei = 'Pipe*'", {"E/1/1", "F/1/1"}},
        {"fMei = NULL", {"E/1/3"}},
        {"[fMei] <> 'Valve' AND fMisNo = 'E'", {"E/1/1", "E/1/2"}},
        {"fMei = 'x''); DROP TABLE data; --'", {}},
        {"", {"E/1/1", "E/1/2", "E/1/3", "E/2/1", "F/1/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        t.SetFilter(c.filter);
        t.SetFiltered(true);
        EXPECT_EQ(keys(t), c.rows);
        EXPECT_EQ(t.RecordCount(), c.rows.size());
    }
    // The filter works with the range and with searches, and only while on.
    t.SetFilter("fGyoKu = 1");
    t.SetRange({"E"}, {"E"});
    EXPECT_EQ(keys(t), QStringList({"E/1/1", "E/1/3", "E/2/1"}));
    EXPECT_FALSE(t.Locate("fGyoNo", {2}));
    t.SetFiltered(false);
    EXPECT_TRUE(t.Locate("fGyoNo", {2}));
    EXPECT_EQ(t.RecordCount(), 4);
    // Filters that cannot be taken are refused and the old one stays.
    t.SetFiltered(true);
    for (const QString bad : {"fNone = 1", "fGyoKu = ", "fGyoKu = 1 and", "fGyoKu == 1; x", "fKouNo = 'abc'",
                              "(fGyoKu = 1"})
        EXPECT_THROW(t.SetFilter(bad), nm::Error) << bad.toStdString();
    EXPECT_EQ(t.Filter(), "fGyoKu = 1");
    EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(DbOrderTest, BookmarksReturnToTheRecord) {
    for (int g = 1; g <= 40; ++g) addLine(t, "E", 1, g);
    ASSERT_TRUE(t.FindKey({"E", 1, 7}));
    db::Bookmark mark = t.GetBookmark();
    EXPECT_TRUE(t.BookmarkValid(mark));
    t.Last();
    t.GotoBookmark(mark);
    EXPECT_EQ(t.FieldByName("fGyoNo").AsInteger(), 7);
    t.Next();
    EXPECT_EQ(t.FieldByName("fGyoNo").AsInteger(), 8);
    // Out of the range, or deleted: not valid any more.
    t.SetRange({"E", 1, 20}, {"E", 1, 30});
    EXPECT_FALSE(t.BookmarkValid(mark));
    EXPECT_THROW(t.GotoBookmark(mark), nm::Error);
    t.CancelRange();
    t.GotoBookmark(mark);
    t.Delete();
    EXPECT_FALSE(t.BookmarkValid(mark));
    EXPECT_THROW(t.GotoBookmark(db::Bookmark{}), nm::Error);
}

TEST_F(DbOrderTest, LongWalksCrossPagesBothWays) {
    // More rows than several pages; equal index keys so the tie-break pages too.
    const int n = 3000;
    {
        db::Database::Transaction tx(*database);
        for (int g = 1; g <= n; ++g) addLine(t, "E", g % 3, g, g % 2, {}, g);
        tx.Commit();
    }
    t.SetIndexName("MeiIX4");
    int count = 0, lastKey = -1;
    bool ordered = true;
    for (t.First(); !t.Eof(); t.Next()) {
        int kou = t.FieldByName("fKouNo").AsInteger(), kind = t.FieldByName("fGyoKu").AsInteger();
        int key = (kou * 2 + kind) * 100000 + t.FieldByName("fGyoNo").AsInteger();
        ordered = ordered && key > lastKey;
        lastKey = key;
        ++count;
    }
    EXPECT_EQ(count, n);
    EXPECT_TRUE(ordered);
    count = 0;
    lastKey = 1 << 30;
    for (t.Last(); !t.Bof(); t.Prior()) {
        int key = (t.FieldByName("fKouNo").AsInteger() * 2 + t.FieldByName("fGyoKu").AsInteger()) * 100000 +
                  t.FieldByName("fGyoNo").AsInteger();
        ordered = ordered && key < lastKey;
        lastKey = key;
        ++count;
    }
    EXPECT_EQ(count, n);
    EXPECT_TRUE(ordered);
    // Turning around in the middle of a walk.
    t.First();
    for (int i = 0; i < 1500; ++i) t.Next();
    const int here = t.FieldByName("fGyoNo").AsInteger();
    t.Next();
    t.Prior();
    EXPECT_EQ(t.FieldByName("fGyoNo").AsInteger(), here);
}

TEST_F(DbOrderTest, LongRangedWalksReadEachRowsOwnValues) {
    // Far more rows than a walk's window keeps: rows far behind are dropped
    // and later pages are read into their buffers, with texts of other
    // lengths. Rows of other estimates lie on both sides of the range.
    const int n = 6000;
    // Texts of 1 to 10 bytes (the field's width), two-byte characters among them.
    auto meiOf = [](int g) { return QStringLiteral("管%1").arg(g % 100) + QString(g % 7, QChar('x')); };
    {
        db::Database::Transaction tx(*database);
        for (int g = 1; g <= n; ++g) {
            if (g % 4 == 0) addLine(t, "A", 1, g, 0, QStringLiteral("前"), -1);
            addLine(t, "E", g % 3, g, g % 2, meiOf(g), g * 1.5);
            if (g % 5 == 0) addLine(t, "F", 1, g, 0, QStringLiteral("後ろの見積"), -2);
        }
        tx.Commit();
    }
    t.SetIndexName("MeiIX4");
    t.SetRange({"E"}, {"E"});
    // Each row's text and amount belong to its own line number.
    auto rowIsWhole = [&] {
        const int g = t.FieldByName("fGyoNo").AsInteger();
        return t.FieldByName("fMisNo").AsString() == "E" && t.FieldByName("fMei").AsString() == meiOf(g) &&
               t.FieldByName("fKin").AsFloat() == g * 1.5;
    };
    std::vector<int> forward;
    bool whole = true;
    for (t.First(); !t.Eof(); t.Next()) {
        whole = whole && rowIsWhole();
        forward.push_back(t.FieldByName("fGyoNo").AsInteger());
    }
    ASSERT_EQ(forward.size(), size_t(n));
    EXPECT_TRUE(whole);
    std::vector<int> backward;
    for (t.Last(); !t.Bof(); t.Prior()) {
        whole = whole && rowIsWhole();
        backward.push_back(t.FieldByName("fGyoNo").AsInteger());
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
    EXPECT_TRUE(whole);
    // Turning back farther than the window keeps behind a long walk.
    t.First();
    for (int i = 1; i < 5000; ++i) t.Next();
    for (int i = 4999; i >= 2500; --i, t.Prior()) {
        ASSERT_EQ(t.FieldByName("fGyoNo").AsInteger(), forward[size_t(i)]) << i;
        whole = whole && rowIsWhole();
    }
    EXPECT_TRUE(whole);
}

}  // namespace
}  // namespace nm::test
