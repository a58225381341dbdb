// Bulk changes of the item editor: rounding at a significant place, the
// price and rate changes, text replacement and the item master backup.
#include "app/masters/bulk/hin_files.h"
#include "app/masters/bulk/item_backup.h"
#include "app/masters/bulk/price_change.h"
#include "app/masters/bulk/text_replace.h"
#include "platform/errors.h"

#include "app/masters/item_rows_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

class ItemBulkChangeTest : public ItemRowsFixture {
protected:
    // Returns -1 for a code that is not in the item table.
    double value(int code, const char* field) {
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        return t.FindKey({code}) ? t.FieldByName(field).AsFloat() : -1;
    }
    // Raw contents of the undo file, or empty if it cannot be opened; lets a test check that a
    // failed change left the undo file unchanged.
    QByteArray undoFile() {
        QFile f(work + kHinUndoFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST(ItemRounding, RoundsAtTheChosenPlace) {
    const struct {
        double base, percent;
        bool rate;
        const char* place;
        int mode;
        // The raw value is percent times base over 100. For example, 80% of 1234 is 987.2, which
        // becomes 990 in mode 1 and 980 in mode 2 at place "10". When the value does not exceed
        // the place, rounding falls to one decimal: 50% of 8 is 4, which is at most 100 and stays
        // 4.
        double expected;
    } cases[] = {
        {1234, 80, false, "10", 1, 990},          // 98.72 -> 99 tens
        {8, 50, false, "100", 1, 4},              // 4 <= 100: at one decimal
        {1234, 80, false, "10", 2, 980},
        {1234, 80, false, "1,000", 3, 987.2},     // 987.2 <= 1000: at one decimal
        {1234.56, 100, false, "小数点第一位", 1, 1234.6},
        {1234.56, 100, false, "整数値", 2, 1234},
        {12345678, 100, false, "10,000,000", 1, 10000000},
        {0, 100, false, "10", 3, 0},
        {0.1234, 150, true, "0.001", 3, 0.186},   // 0.1851 up
        {0.1234, 150, true, "0.0001", 2, 0.1851},
        {0.1234, 150, true, "0.01", 1, 0.19},
        {2.5, 100, true, "整数値", 1, 3},
    };
    for (const auto& c : cases) {
        const QStringList& places = c.rate ? RatePlaces() : PricePlaces();
        // A place is passed as the index of its label in the price or rate list; the ASSERT
        // catches a label that is not in the list.
        const int place = int(places.indexOf(QString::fromUtf8(c.place)));
        ASSERT_GE(place, 0) << c.place;
        const double raw = c.percent * c.base / 100;
        EXPECT_DOUBLE_EQ(c.rate ? RoundRateByKeta(raw, place, c.mode) : RoundByKeta(raw, place, c.mode), c.expected)
            << c.base << " x " << c.percent << "% at " << c.place;
    }
}

TEST_F(ItemBulkChangeTest, PriceChangeSetsTheTargetOfChosenRowsAndEmptyPercentZeroes) {
    addClass(1);
    addItem(1001, {{"fTanka", 1234.0}, {"fGenka", 5.0}, {"fColor", 255}});
    addItem(1002, {{"fTanka", 8.0}});
    addItem(1003, {{"fTanka", 77.0}, {"fColor", 255}});
    // Writes 80% of each chosen row's price into its cost: 1234 gives 987.2, rounded to 990, and 8
    // gives 6.4, which stays 6.4.
    ChangeItemValues(*dbm, work, {1001, 1002}, {"fTanka", "fGenka", "80", 2, 1});
    EXPECT_EQ(value(1001, "fGenka"), 990);
    EXPECT_EQ(value(1002, "fGenka"), 6.4);
    EXPECT_EQ(value(1003, "fGenka"), 0) << "not chosen";
    // The changed row loses its colour 255 (shown as "-"), while row 1003, not chosen, keeps 255.
    EXPECT_EQ(items()[0], "1001 品1001 1234 - 0 -") << "the colour goes with the change";
    EXPECT_EQ(items()[2], "1003 品1003 77 - 0 255");

    // An empty percent sets the target to 0.
    ChangeItemValues(*dbm, work, {1002}, {"fTanka", "fTeika", "", 2, 1});
    EXPECT_EQ(value(1002, "fTeika"), 0);
    addItem(1004, {{"fKake2", 0.1234}});
    // A rate change: 150% of 0.1234 is 0.1851, which becomes 0.186, as in the rounding table.
    ChangeItemValues(*dbm, work, {1004}, {"fKake2", "fKake1", "150", 1, 3, true});
    EXPECT_DOUBLE_EQ(value(1004, "fKake1"), 0.186);
}

TEST_F(ItemBulkChangeTest, APercentThatIsNoNumberChangesNoRow) {
    addClass(1);
    addItem(1001, {{"fTanka", 100.0}});
    // A valid change first, so that an undo file exists to compare against.
    ChangeItemValues(*dbm, work, {1001}, {"fTanka", "fGenka", "50", 1, 1});
    const QByteArray undo = undoFile();
    for (const char* percent : {"-", "5-", "--"}) {
        EXPECT_EQ(CheckPercent(percent).value_or(""), QStringLiteral("\r\n'%1' は整数ではありません").arg(percent));
        // The refused change throws, leaves the row at 50 and leaves the undo file byte for byte
        // unchanged.
        EXPECT_THROW(ChangeItemValues(*dbm, work, {1001}, {"fTanka", "fGenka", percent, 1, 1}), Error);
        EXPECT_EQ(value(1001, "fGenka"), 50);
        EXPECT_EQ(undoFile(), undo) << "the last operation stays undoable";
    }
    EXPECT_FALSE(CheckPercent("-20"));
}

TEST(ItemReplace, ReplacesFromTheLeftWithoutOverlapsFoldingOnlyAsciiLetters) {
    const struct {
        const char *text, *from, *to;
        bool caseSensitive;
        // Case folding applies to ASCII letters only: full-width "ａｂ" does not match "ＡＢ", and "ß"
        // does not match "SS". Matches are taken from the left without overlap, so "aaaa" with
        // "aa" → "a" gives "aa". An empty text reports no change.
        const char* expected;  // nullptr: unchanged
    } cases[] = {
        {"abcAB", "ab", "X", false, "XcX"},
        {"abcAB", "ab", "X", true, "XcAB"},
        {"ＡＢａｂ", "ａｂ", "X", false, "ＡＢX"},
        {"ＡＢ", "ａｂ", "X", false, nullptr},
        {"aaaa", "aa", "a", false, "aa"},
        {"配管配管", "配管", "ﾊﾟｲﾌﾟ", false, "ﾊﾟｲﾌﾟﾊﾟｲﾌﾟ"},
        {"xyz", "ab", "X", false, nullptr},
        {"", "ab", "X", false, nullptr},
        {"Straße", "SS", "x", false, nullptr},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        const bool changed = ReplaceText(text, QString::fromUtf8(c.from), QString::fromUtf8(c.to), c.caseSensitive);
        EXPECT_EQ(changed, c.expected != nullptr) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.expected ? c.expected : c.text)) << c.text;
    }
}

TEST_F(ItemBulkChangeTest, ReplaceRecordsAndPostsOnlyRowsItChanges) {
    addClass(1);
    addItem(1001, {{"fMei", "abcAB"}, {"fHinban", "AB-1"}, {"fColor", 255}});
    addItem(1002, {{"fMei", "xyz"}, {"fColor", 255}});
    // Only the name and unit fields are searched, so "AB-1" in the part-number field stays. Row
    // 1001 changes and loses its colour; row 1002 has no match and keeps 255.
    ReplaceItemTexts(*dbm, work, {1001, 1002}, {"ab", "X", false, {"fMei", "fTani"}});
    EXPECT_EQ(items(), (QStringList{"1001 XcX 10010 - 0 -", "1002 xyz 10020 - 0 255"}));
    HinFileReader undo(work + kHinUndoFile, DamagedUndoMessage());
    // The undo file holds one record, for the one row that changed.
    EXPECT_EQ(undo.count(), 1);

    const struct {
        ReplaceRequest request;
        const char* message;
        // The focus index shows which input the form should select: 0 for a missing field choice
        // or from-text, 1 for an empty to-text.
        int focus;
    } refusals[] = {
        {{"a", "b", false, {}}, "\r\n置換する項目を選択してください", 0},
        {{"", "b", false, {"fMei"}}, "\r\n置換前の文字を入力してください", 0},
        {{"a", "", false, {"fMei"}}, "\r\n置換後の文字を入力してください", 1},
    };
    for (const auto& r : refusals) {
        const auto refused = CheckReplace(r.request);
        ASSERT_TRUE(refused) << r.message;
        EXPECT_EQ(refused->message, QString::fromUtf8(r.message));
        EXPECT_EQ(refused->focus, r.focus);
    }
}

TEST_F(ItemBulkChangeTest, BackupCopiesTheItemMasterFilesIntoADatedFolder) {
    const QDateTime when(QDate(2024, 1, 31), QTime(9, 30, 5));
    // The folder name is "h" plus the date and time, with the same result whether or not the base
    // ends in a slash.
    EXPECT_EQ(ItemBackupFolder("/b/", when), "/b/h20240131_093005");
    EXPECT_EQ(ItemBackupFolder("/b", when), "/b/h20240131_093005");

    const QString from = scratch.path() + "/items/";
    QDir().mkpath(from);
    // Judging by these lists, files are chosen by how their names start, regardless of letter
    // case; "xhin.dat" shows that a match elsewhere in the name does not count.
    const QStringList copied = {"M9HINMEI.DB", "m9himst.db", "M9hincol.dat", "HinData.txt", "hin"};
    const QStringList left = {"M9Tani.DB", "readme.txt", "xhin.dat"};
    for (const QString& name : copied + left) {
        QFile f(from + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name.toUtf8());
    }
    const QString to = ItemBackupFolder(scratch.path() + "/backup", when);
    ASSERT_TRUE(CopyItemMasterFiles(from, to));
    QStringList there = QDir(to).entryList(QDir::Files, QDir::Name);
    QStringList expected = copied;
    expected.sort();
    there.sort();
    EXPECT_EQ(there, expected);

    // A destination that cannot be made is a failure.
    QFile blocker(scratch.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(CopyItemMasterFiles(from, scratch.path() + "/blocked/h1"));
}

}  // namespace
}  // namespace nm::test
