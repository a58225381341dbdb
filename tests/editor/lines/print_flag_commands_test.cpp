// The breakdown print flag: "印刷しない" flags the item shown and every
// item below it, the root cannot be flagged, the
// tree's popup acts like the menu, and "全て印刷する" clears every flag.
#include "editor/lines/print_flag_commands.h"
#include "editor/line_window_fixture.h"


namespace nm::test {
namespace {

class PrintFlags : public LineWindowFixture {
protected:
    void SetUp() override {
        LineWindowFixture::SetUp();
        registerPrintFlagCommands();
    }
    void TearDown() override {
        estimateCommands().remove(QStringLiteral("MnPrtYesClick"));
        LineWindowFixture::TearDown();
    }
    // Items 1 (calling 2) and 3 under the root.
    TFrmMis* openTree() {
        return open("flags.nm8",
                    {{0, 1, "1", "建築"}, {0, 2, "3", "設備"}, {1, 1, "2", "内装"}, {2, 1, "1001", "材"}},
                    {{1, 0}, {2, 1}, {3, 0}}, {});
    }
    // "kouNo:flag" of items 1 to 3.
    QStringList flags(TFrmMis* w) {
        QStringList out;
        for (int k = 1; k <= 3; ++k)
            out << QStringLiteral("%1:%2").arg(k).arg(rowValue("M10KBN.DB", {w->Name(), k}, "fPrtFlg").toInt());
        return out;
    }
    QVariant rowValue(const char* file, const QVariantList& key, const char* field) {
        db::Table t(dbm->DbIni, file);
        t.Open();
        return t.FindKey(key) ? t.FieldByName(field).Value() : QVariant();
    }
};

TEST_F(PrintFlags, NotPrintedGoesDownTheTreeAndAllPrintedClearsEveryFlag) {
    TFrmMis* w = openTree();
    ASSERT_NE(w, nullptr);
    // On the root both items are disabled.
    w->MnPrtFlgClick(false);
    EXPECT_FALSE(w->menuItem("MnPrtYes")->isEnabled());
    EXPECT_FALSE(w->menuItem("MnPrtNo")->isEnabled());

    w->SetMeisai(1);
    w->MnPrtFlgClick(false);
    ASSERT_TRUE(w->menuItem("MnPrtNo")->isEnabled());
    EXPECT_TRUE(w->menuItem("MnPrtYes")->isChecked());
    w->runHandler("MnPrtYesClick", "MnPrtNo");
    EXPECT_EQ(flags(w), (QStringList{"1:1", "2:1", "3:0"}));
    EXPECT_TRUE(w->menuItem("MnPrtNo")->isChecked());
    EXPECT_EQ(w->LMHead->text(), QStringLiteral("内訳印刷しない"));

    // The popup on item 3 acts like the menu.
    w->SetMeisai(3);
    w->runHandler("MnPrtYesClick", "MnPrtNo2");
    EXPECT_EQ(flags(w), (QStringList{"1:1", "2:1", "3:1"}));
    // The state already set changes nothing.
    w->runHandler("MnPrtYesClick", "MnPrtNo2");
    EXPECT_EQ(flags(w), (QStringList{"1:1", "2:1", "3:1"}));

    w->runHandler("MnPrtYesClick", "A1");
    EXPECT_EQ(flags(w), (QStringList{"1:0", "2:0", "3:0"}));
    EXPECT_EQ(w->LMHead->text(), QStringLiteral("明細ﾍｯﾀﾞ："));
}

}  // namespace
}  // namespace nm::test
