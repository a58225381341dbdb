// The detail-line clipboard: copying lines with the sub-trees they call,
// pasting them into another estimate with new item numbers, moved lines and
// ranges, the limit of 999 construction items, and deleting lines with
// their sub-trees.
#include "app/clipboard/line_clipboard.h"

#include "app/calc/calc_support.h"
#include "app/calc/totals/kou_totals.h"
#include "app/calc/calc_recalc_fixture.h"
#include "support/line_texts.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

const QString kSrc = QStringLiteral("FrmMis");
const QString kDst = QStringLiteral("FrmMis_1");

class LineClipboardTest : public RecalcFixture {
protected:
    void SetUp() override {
        RecalcFixture::SetUp();
        ctx.gSyori = 1;
    }

    void estimate(const QString& key) {
        append(dbm->DbIni, kHeaderFile,
               {{"fMisNo", key}, {"fKinHa", 1}, {"fTaniPer", 0}, {"fZSyori", "1"}, {"fZRitsu", 10},
                {"fZHasu", "1"}, {"fHasu", 1}, {"fNyuKu", 0}});
        item(key, 0, 0);
    }
    void item(const QString& key, int kouNo, int parent, double total = 0) {
        append(dbm->DbIni, kItemFile,
               {{"fMisNo", key}, {"fKouNo", kouNo}, {"fOKouNo", parent}, {"fFLG", 1}, {"fTKin", total},
                {"fPrtFlg", 0}});
    }
    void line(const QString& key, int kouNo, int gyoNo, const QString& code, const QString& mei,
              double kin, int kind = 0, const Values& more = {}) {
        Values row = {{"fMisNo", key}, {"fKouNo", kouNo}, {"fGyoNo", gyoNo}, {"fHinCD", code},
                      {"fMei", mei}, {"fGyoKu", kind}, {"fMSu", "1"}, {"fGSu", "1"},
                      {"fMTan", QString::number(kin)}, {"fMGen", "0"}, {"fKin", QString::number(kin)},
                      {"fGen", 0}, {"fZai", kin}};
        if (code.toInt() >= 1 && code.toInt() <= 999) row.push_back({"fSHin", code.toInt()});
        row.insert(row.end(), more.begin(), more.end());
        append(dbm->DbIni, kLineFile, row);
    }
    void subtotal(const QString& key, int kouNo, int gyoNo, int first, int last) {
        line(key, kouNo, gyoNo, "91001", "小計", 0, kKindSubtotal,
             {{"fMSu", QString::number(first)}, {"fGSu", QString::number(last)}, {"fZai", 0}});
    }

    // The source estimate: the root page has a line of 10 and a line calling
    // item 5 (350); item 5 has a line of 50 and a line calling item 8
    // (300); item 8 has lines of 100 and 200.
    void sourceTree() {
        estimate(kSrc);
        item(kSrc, 5, 0, 350);
        item(kSrc, 8, 5, 300);
        line(kSrc, 0, 1, "1001", "root", 10);
        line(kSrc, 0, 2, "5", "屋根工事", 350);
        line(kSrc, 5, 1, "1002", "five", 50);
        line(kSrc, 5, 2, "8", "雨樋", 300);
        line(kSrc, 8, 1, "1003", "eight-a", 100);
        line(kSrc, 8, 2, "1004", "eight-b", 200);
    }

    // The lines of an item as "number:code:name".
    QStringList lines(const QString& key, int kouNo) { return lineTexts(dbm->DbIni, key, kouNo); }
    // The item rows of an estimate as "number<parent,flag".
    QStringList items(const QString& key) {
        db::Table t(dbm->DbIni, kItemFile);
        t.Open();
        t.SetRange({key}, {key});
        QStringList out;
        for (; !t.Eof(); t.Next())
            out << QStringLiteral("%1<%2,%3").arg(t.FieldByName("fKouNo").AsInteger())
                       .arg(t.FieldByName("fOKouNo").AsInteger())
                       .arg(t.FieldByName("fFLG").AsInteger());
        return out;
    }
    QString range(const QString& key, int kouNo, int gyoNo) {
        db::Table t(dbm->DbIni, kLineFile);
        t.Open();
        if (!t.FindKey({key, kouNo, gyoNo})) return QStringLiteral("none");
        return t.FieldByName("fMSu").AsString() + "-" + t.FieldByName("fGSu").AsString();
    }
    double value(const QString& file, const QVariantList& key, const QString& field) {
        db::Table t(dbm->DbIni, file);
        t.Open();
        return t.FindKey(key) ? t.FieldByName(field).Value().toString().toDouble() : -1;
    }
    int rows(const QString& file) {
        db::Table t(dbm->DbIni, file);
        t.Open();
        return t.RecordCount();
    }
    // `count` items besides the root page, numbered 1 to count, without lines.
    void manyItems(const QString& key, int count) {
        db::Database::Transaction tr(dbm->DbIni);
        for (int k = 1; k <= count; ++k) item(key, k, 0);
        tr.Commit();
    }
};

TEST_F(LineClipboardTest, CopyTakesTheCalledSubTreeAtAnyDepth) {
    sourceTree();
    CopyLines(*dbm, kSrc, 0, {2});
    db::Table copied(dbm->DbIni, "M9WMEI.DB");
    copied.Open();
    QStringList keys;
    for (; !copied.Eof(); copied.Next())
        keys << QStringLiteral("%1/%2").arg(copied.FieldByName("fKouNo").AsInteger())
                    .arg(copied.FieldByName("fGyoNo").AsInteger());
    EXPECT_EQ(keys, (QStringList{"0/2", "5/1", "5/2", "8/1", "8/2"}));
    EXPECT_EQ(rows("M10WKBN.DB"), 2);
    EXPECT_EQ(value("M10WKBN.DB", {kSrc, 8}, "fOKouNo"), 5);

    // The next copy replaces the clipboard.
    CopyLines(*dbm, kSrc, 8, {1});
    EXPECT_EQ(rows("M9WMEI.DB"), 1);
    EXPECT_EQ(rows("M10WKBN.DB"), 0);
}

// Items 0-5 in the target: the item copied as 5 becomes 6, the one copied
// as 8 keeps 8; the calling lines name the new numbers; the totals of the
// root page and the header take the pasted sub-tree.
TEST_F(LineClipboardTest, PasteIntoAnotherEstimateNumbersTheItemsAnew) {
    sourceTree();
    estimate(kDst);
    for (int k = 1; k <= 5; ++k) item(kDst, k, 0);
    line(kDst, 0, 1, "1001", "a", 1);
    line(kDst, 0, 2, "1001", "b", 2);
    CopyLines(*dbm, kSrc, 0, {2});

    ASSERT_TRUE(MeisaiPaste(*dbm, ctx, kDst, 0, 2));

    EXPECT_EQ(lines(kDst, 0), (QStringList{"1:1001:a", "2:6:屋根工事", "3:1001:b"}));
    EXPECT_EQ(value(kLineFile, {kDst, 0, 2}, "fSHin"), 6);
    EXPECT_EQ(lines(kDst, 6), (QStringList{"1:1002:five", "2:8:雨樋"}));
    EXPECT_EQ(value(kLineFile, {kDst, 6, 2}, "fSHin"), 8);
    EXPECT_EQ(lines(kDst, 8), (QStringList{"1:1003:eight-a", "2:1004:eight-b"}));
    EXPECT_EQ(items(kDst), (QStringList{"0<0,1", "1<0,1", "2<0,1", "3<0,1", "4<0,1", "5<0,1", "6<0,1",
                                        "8<6,1"}));
    EXPECT_EQ(value(kItemFile, {kDst, 6}, "fTKin"), 350);
    EXPECT_EQ(value(kHeaderFile, {kDst}, "fKin"), 353);
    EXPECT_EQ(CheckGoukei(*dbm, kDst), -1);
    // The source is untouched and the clipboard can be pasted again.
    EXPECT_EQ(lines(kSrc, 5), (QStringList{"1:1002:five", "2:8:雨樋"}));
    EXPECT_EQ(rows("M9WMEI.DB"), 5);
}

// Lines 1-5 and a subtotal over them as line 6; three lines pasted at line
// 3, among them a subtotal over the two copied lines before it.
TEST_F(LineClipboardTest, PasteMovesLinesAndRebasesRanges) {
    estimate(kSrc);
    item(kSrc, 1, 0);
    line(kSrc, 1, 4, "1001", "x", 7);
    line(kSrc, 1, 5, "1001", "y", 8);
    subtotal(kSrc, 1, 6, 4, 5);
    estimate(kDst);
    for (int g = 1; g <= 5; ++g) line(kDst, 0, g, "1001", QString::number(g), g * 10);
    subtotal(kDst, 0, 6, 1, 5);
    CopyLines(*dbm, kSrc, 1, {4, 5, 6});

    ASSERT_TRUE(MeisaiPaste(*dbm, ctx, kDst, 0, 3));

    EXPECT_EQ(lines(kDst, 0), (QStringList{"1:1001:1", "2:1001:2", "3:1001:x", "4:1001:y", "5:91001:小計",
                                           "6:1001:3", "7:1001:4", "8:1001:5", "9:91001:小計"}));
    EXPECT_EQ(range(kDst, 0, 5), "3-4");
    EXPECT_EQ(range(kDst, 0, 9), "1-8");
    EXPECT_EQ(value(kLineFile, {kDst, 0, 5}, "fKin"), 15);
    EXPECT_EQ(value(kLineFile, {kDst, 0, 9}, "fKin"), 150 + 15);
    EXPECT_EQ(value(kHeaderFile, {kDst}, "fKin"), 165);
}

// Items of the target (root page aside) plus items of the clipboard above
// 999: refused before anything is pasted.
TEST_F(LineClipboardTest, PasteKeepsTheEstimateBelowOneThousandItems) {
    const struct {
        int existing;
        bool pasted;
    } cases[] = {{998, false}, {997, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.existing);
        recorder.clear();
        for (const QString& file : {kHeaderFile, kItemFile, kLineFile}) db::Table(dbm->DbIni, file).EmptyTable();
        sourceTree();
        estimate(kDst);
        manyItems(kDst, c.existing);
        CopyLines(*dbm, kSrc, 0, {2});
        const auto before = dump();

        EXPECT_EQ(MeisaiPaste(*dbm, ctx, kDst, 0, 1), c.pasted);

        if (c.pasted) {
            EXPECT_EQ(items(kDst).size(), 1 + 999);
            EXPECT_EQ(lines(kDst, 0), (QStringList{"1:998:屋根工事"}));
            EXPECT_EQ(lines(kDst, 998), (QStringList{"1:1002:five", "2:999:雨樋"}));
            EXPECT_TRUE(recorder.shown.empty());
        } else {
            EXPECT_EQ(dump(), before);
            ASSERT_EQ(recorder.texts(), QStringList{kMsgTooManyKouji});
            EXPECT_EQ(recorder.shown[0].icon, MsgIcon::Warning);
            EXPECT_EQ(recorder.beeps, 1);
        }
    }
}

// Two copied lines call the same item: the clipboard holds it once, and
// each pasted line gets an item of its own. When the numbers run out on
// the way, nothing of the paste stays.
TEST_F(LineClipboardTest, LinesCallingOneItemPasteTwoItemsOrNothing) {
    sourceTree();
    line(kSrc, 0, 3, "5", "屋根工事", 350);
    CopyLines(*dbm, kSrc, 0, {2, 3});
    EXPECT_EQ(rows("M10WKBN.DB"), 2);

    estimate(kDst);
    ASSERT_TRUE(MeisaiPaste(*dbm, ctx, kDst, 0, 1));
    EXPECT_EQ(lines(kDst, 0), (QStringList{"1:5:屋根工事", "2:1:屋根工事"}));
    EXPECT_EQ(items(kDst), (QStringList{"0<0,1", "1<0,1", "2<1,1", "5<0,1", "8<5,1"}));
    EXPECT_EQ(lines(kDst, 1), (QStringList{"1:1002:five", "2:2:雨樋"}));

    // 997 items and 2 in the clipboard pass the count, but the second
    // calling line finds no free number.
    const QString full = QStringLiteral("FrmMis_2");
    estimate(full);
    manyItems(full, 997);
    const auto before = dump();
    EXPECT_THROW(MeisaiPaste(*dbm, ctx, full, 0, 1), Abort);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(recorder.texts(), QStringList{kMsgTooManyKouji});
}

TEST_F(LineClipboardTest, CopyRefusesAnItemThatCallsItself) {
    sourceTree();
    line(kSrc, 8, 3, "5", "loop", 0);
    EXPECT_THROW(CopyLines(*dbm, kSrc, 0, {2}), KouTreeDamaged);
}

// Lines 2 and 4 of six go in one command; line 2 calls item 5, which calls
// item 8. The subtotal over 1-5 then covers 1-3 and sums what is left.
TEST_F(LineClipboardTest, DeleteTakesTheSubTreeAndRenumbers) {
    sourceTree();
    line(kSrc, 0, 3, "1001", "c", 20);
    line(kSrc, 0, 4, "1001", "d", 30);
    line(kSrc, 0, 5, "1001", "e", 40);
    subtotal(kSrc, 0, 6, 1, 5);

    DeleteLines(*dbm, ctx, kSrc, 0, {2, 4});

    EXPECT_EQ(lines(kSrc, 0), (QStringList{"1:1001:root", "2:1001:c", "3:1001:e", "4:91001:小計"}));
    EXPECT_EQ(range(kSrc, 0, 4), "1-3");
    EXPECT_EQ(value(kLineFile, {kSrc, 0, 4}, "fKin"), 70);
    EXPECT_EQ(value(kLineFile, {kSrc, 0, 4}, "fMKake2"), 0);
    EXPECT_TRUE(lines(kSrc, 5).isEmpty());
    EXPECT_TRUE(lines(kSrc, 8).isEmpty());
    EXPECT_EQ(items(kSrc), QStringList{"0<0,1"});
    EXPECT_EQ(value(kHeaderFile, {kSrc}, "fKin"), 70);
}

TEST_F(LineClipboardTest, MissingLinesAreNeitherCopiedNorDeleted) {
    sourceTree();
    const auto before = dump();
    MeisaiDelete(*dbm, kSrc, 0, 9);
    MeisaiDelete(*dbm, QStringLiteral("none"), 0, 1);
    EXPECT_EQ(dump(), before);
    CopyLines(*dbm, kSrc, 0, {9});
    EXPECT_EQ(rows("M9WMEI.DB"), 0);
    estimate(kDst);
    EXPECT_FALSE(MeisaiPaste(*dbm, ctx, kDst, 0, 1));
}

}  // namespace
}  // namespace nm::test
