// Copies and carry-overs of an estimate through its file: captions, the
// carried amounts and dates, the lines and items kept, and a failed open.
#include "editor/files/duplicate_commands.h"
#include "editor/files/duplicate_estimate.h"
#include "editor/window/estimate_commands.h"
#include "editor/files/open_estimate.h"
#include "editor/lines/recalc_window_commands.h"
#include "editor/editor_fixture.h"

#include <QFile>
#include <QTreeWidget>

namespace nm {
namespace {

class DuplicateEstimate : public test::EditorFixture {
protected:
    // Registering adds the copy, carry-over and recalculation entries to estimateCommands().
    // TearDown removes them by name, along with the carry-over chooser, so no later test sees
    // them.
    void SetUp() override {
        EditorFixture::SetUp();
        registerRecalcWindowCommands();
        registerDuplicateCommands();
    }
    void TearDown() override {
        setCarryOverChooserForTesting({});
        estimateCommands().remove("K11Click");
        estimateCommands().remove("M1Click");
        estimateCommands().remove("MnCopy2Click");
        estimateCommands().remove("MnKuriClick");
        EditorFixture::TearDown();
    }
    // The estimate file has eight lines as (item, line, code, name) over items 0 to 2. Its header
    // sets print kind 2, amount 10000, previous balance 3000, payment 3000, fJyuKu "5", and edit
    // and print dates.
    QString invoice() {
        return writeEstimate("見積A.nm8",
                             {{0, 1, "91000", "見出し"},
                              {0, 2, "1", "呼出1"},
                              {0, 3, "5001", "品目"},
                              {0, 4, "90001", "小計"},
                              {1, 1, "5002", "子の品目"},
                              {1, 2, "91000", "子の見出し"},
                              {1, 3, "2", "呼出2"},
                              {2, 1, "5003", "孫の品目"}},
                             {{1, 0}, {2, 1}},
                             {{"fPHyo", "2"}, {"fKin", 10000}, {"fZenSei", 3000}, {"fNyukin", 3000},
                              {"fJyuKu", "5"}, {"fEdDate", QDateTime(QDate(2020, 1, 2), QTime(3, 4))},
                              {"fPrDate", QDateTime(QDate(2020, 1, 3), QTime(3, 4))}});
    }
    // The lines of an estimate as "item/line:code".
    QStringList lines(const QString& key) {
        // Lines come out in table order. For example, item 1's first line with code 5002 reads
        // "1/1:5002".
        QStringList out;
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("fMisNo").AsString() == key)
                out << QStringLiteral("%1/%2:%3")
                           .arg(t.FieldByName("fKouNo").AsInteger())
                           .arg(t.FieldByName("fGyoNo").AsInteger())
                           .arg(t.FieldByName("fHinCD").AsString());
        return out;
    }
    QList<int> items(const QString& key) {
        // This gives the fKouNo of each M10KBN row belonging to the estimate.
        QList<int> out;
        db::Table t(dbm->DbIni, "M10KBN.DB");
        t.Open();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("fMisNo").AsString() == key) out << t.FieldByName("fKouNo").AsInteger();
        return out;
    }
};

TEST_F(DuplicateEstimate, CopiesThroughTheTemporaryFileAreCaptionedByTheFirstFreeNumber) {
    TFrmMis* source = OpenMisFile(invoice(), kOpenNormal);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->windowTitle(), "見積A");
    const QStringList sourceLines = lines(source->Name());
    QStringList captions;
    for (int i = 0; i < 3; ++i) {
        TFrmMis* copy = MnCopy2Click(*source);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, source);
        captions << copy->windowTitle();
        // The copy's backup name begins with its caption and a space. Its fPass is empty, so it is
        // tied to no file, while its lines match the source's.
        EXPECT_TRUE(copy->state().BackUpFName.startsWith(copy->windowTitle() + " "));
        EXPECT_TRUE(value("M10KENMEI.DB", {copy->Name()}, "fPass").toString().isEmpty());
        EXPECT_EQ(lines(copy->Name()), sourceLines);
        EXPECT_FALSE(copy->state().SaveFlg);
        EXPECT_FALSE(QFile::exists(duplicateTempFile()));
    }
    EXPECT_EQ(captions, (QStringList{"コピー1 ～ 見積A", "コピー2 ～ 見積A", "コピー3 ～ 見積A"}));
    EXPECT_EQ(source->windowTitle(), "見積A");
    // The source still holds the path of the file it was opened from.
    EXPECT_EQ(value("M10KENMEI.DB", {source->Name()}, "fPass").toString(), scratch.file("files/見積A.nm8"));
    // The source and the three copies are open, so four windows.
    EXPECT_EQ(estimateWindows().size(), 4u);
}

TEST_F(DuplicateEstimate, MenuItemsRunTheCommands) {
    TFrmMis* source = OpenMisFile(invoice(), kOpenNormal);
    ASSERT_TRUE(source);
    setCarryOverChooserForTesting([] { return std::optional<int>(1); });
    source->clickMenuItem("MnCopy2");
    source->clickMenuItem("MnKuri");
    QStringList captions;
    for (TFrmMis* w : estimateWindows()) captions << w->windowTitle();
    // Captions are listed in the order estimateWindows returns them: the source, then the copy,
    // then the carry-over.
    EXPECT_EQ(captions, (QStringList{"見積A", "コピー1 ～ 見積A", "繰越1 ～ 見積A"}));
}

TEST_F(DuplicateEstimate, CopyCaptionRules) {
    EXPECT_EQ(copyCaption("コピー", "見積A", {}), "コピー1 ～ 見積A");
    // The lowest number not already taken is used, so the gap at 2 is filled before 4.
    EXPECT_EQ(copyCaption("コピー", "見積A", {"コピー1 ～ 見積A", "コピー3 ～ 見積A"}),
              "コピー2 ～ 見積A");
    QStringList all;
    for (int n = 1; n <= 499; ++n) all << QStringLiteral("繰越%1 ～ X").arg(n);
    // With every number from 1 to 499 taken, the caption falls back to 499.
    EXPECT_EQ(copyCaption("繰越", "X", all), "繰越499 ～ X");
}

TEST_F(DuplicateEstimate, FailedOpenLeavesEveryWindowAsItWas) {
    const QString file = invoice();
    TFrmMis* source = OpenMisFile(file, kOpenNormal);
    ASSERT_TRUE(source);
    const QString backup = source->state().BackUpFName;
    // At 100 bytes the file holds no whole record, so reading it fails.
    scratch.write("files/壊れ.nm8", QByteArray(100, 'x'));  // not whole records
    EXPECT_EQ(CopyNmraFile(scratch.file("files/壊れ.nm8"), "見積A", "コピー"), nullptr);
    EXPECT_EQ(KurikosiNmraFile(scratch.file("files/壊れ.nm8"), "見積A", 0), nullptr);
    // The current-window pointer FrmMis, the source's caption, its backup name and its header all
    // stay as they were.
    EXPECT_EQ(FrmMis, source);
    EXPECT_EQ(source->windowTitle(), "見積A");
    EXPECT_EQ(source->state().BackUpFName, backup);
    EXPECT_EQ(value("M10KENMEI.DB", {source->Name()}, "fZenSei").toDouble(), 3000);
    EXPECT_EQ(estimateWindows().size(), 1u);
}

TEST_F(DuplicateEstimate, CarryOverTakesTheAmountOwedAndRestartsTheInvoice) {
    TFrmMis* source = OpenMisFile(invoice(), kOpenNormal);
    ASSERT_TRUE(source);
    const QString sourceKey = source->Name();
    const QStringList sourceLines = lines(sourceKey);
    const QDate today = QDate::currentDate();
    struct Case {
        int deleteSW;
        QStringList lines;
        QList<int> items;
    };
    // The chooser's answer decides what is kept. With 0, no lines remain and only item 0 does.
    // With 1, items 0 to 2 stay but only the lines with codes 91000, 1 and 2 remain.
    const Case cases[] = {
        {0, {}, {0}},
        {1, {"0/1:91000", "0/2:1", "1/1:91000", "1/2:2"}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleteSW);
        setCarryOverChooserForTesting([&c] { return std::optional<int>(c.deleteSW); });
        TFrmMis* w = MnKuriClick(*source);
        ASSERT_TRUE(w);
        ASSERT_NE(w, source);
        EXPECT_TRUE(w->windowTitle().startsWith("繰越"));
        EXPECT_TRUE(w->windowTitle().endsWith(" ～ 見積A"));
        const QString key = w->Name();
        // The new estimate's previous balance is 11000, and payments start again at zero.
        EXPECT_DOUBLE_EQ(value("M10KENMEI.DB", {key}, "fZenSei").toDouble(), 11000);
        EXPECT_DOUBLE_EQ(value("M10KENMEI.DB", {key}, "fNyukin").toDouble(), 0);
        EXPECT_EQ(value("M10KENMEI.DB", {key}, "fJyuKu").toString(), "4");
        EXPECT_TRUE(value("M10KENMEI.DB", {key}, "fEdDate").isNull());
        EXPECT_TRUE(value("M10KENMEI.DB", {key}, "fPrDate").isNull());
        EXPECT_TRUE(value("M10KENMEI.DB", {key}, "fPass").toString().isEmpty());
        EXPECT_EQ(value("M10KENMEI.DB", {key}, "fYY2").toInt(), today.year());
        EXPECT_EQ(value("M10KENMEI.DB", {key}, "fMM2").toInt(), today.month());
        EXPECT_EQ(value("M10KENMEI.DB", {key}, "fDD2").toInt(), today.day());
        EXPECT_EQ(value("M10KENMEI.DB", {key}, "fCrDate").toDateTime().date(), today);
        ASSERT_TRUE(w->coverEdits.count("EditJMei"));
        EXPECT_EQ(w->coverEdits["EditJMei"]->text(), "請求前");
        EXPECT_EQ(w->statusPanelText(0), "作成　" + today.toString("yyyy/MM/dd"));
        EXPECT_EQ(w->statusPanelText(1), "");
        EXPECT_EQ(w->statusPanelText(2), "");
        EXPECT_EQ(lines(key), c.lines);
        EXPECT_EQ(items(key), c.items);
        EXPECT_EQ(w->Tree1->topLevelItemCount(), 1);
        // The tree has one root, which gets one child only when the items are kept.
        EXPECT_EQ(w->Tree1->topLevelItem(0)->childCount(), c.deleteSW == 1 ? 1 : 0);
        EXPECT_FALSE(QFile::exists(duplicateTempFile()));
    }
    // The invoice carried over is left as it was.
    EXPECT_DOUBLE_EQ(value("M10KENMEI.DB", {sourceKey}, "fZenSei").toDouble(), 3000);
    EXPECT_DOUBLE_EQ(value("M10KENMEI.DB", {sourceKey}, "fNyukin").toDouble(), 3000);
    EXPECT_EQ(lines(sourceKey), sourceLines);
    // A cancelled dialog opens nothing.
    setCarryOverChooserForTesting([] { return std::optional<int>(); });
    const size_t open = estimateWindows().size();
    EXPECT_EQ(MnKuriClick(*source), nullptr);
    EXPECT_EQ(estimateWindows().size(), open);
}

TEST_F(DuplicateEstimate, OldInvoiceAmountByTaxHandling) {
    struct Case {
        int zSyori, zHasu;
        double kin;
        double expected;
    };
    const Case cases[] = {
        {1, 1, 10000, 11000},
        {1, 1, 10005, 11006},  // tax 1000.5 rounded half up
        {1, 2, 10005, 11005},  // truncated
        {1, 3, 10001, 11002},  // rounded up
        {2, 1, 10005, 10005},
        {3, 1, 10005, 12345},  // the tax-inclusive total
        {0, 1, 10005, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zSyori * 10 + c.zHasu);
        // With tax handling 1 and a 10% rate, 10005 gives a tax of 1000.5. Half up makes 1001 and
        // 11006, truncation makes 1000 and 11005, and rounding up 10001's 1000.1 makes 11002.
        // Handling 2 returns the amount unchanged, 3 returns the fifth argument, and 0 returns
        // zero.
        EXPECT_DOUBLE_EQ(oldInvoiceAmount(c.zSyori, c.kin, 10, c.zHasu, 12345), c.expected);
    }
}

}  // namespace
}  // namespace nm
