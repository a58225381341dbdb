// Display patterns of the detail grid in an open estimate window: user
// pattern files loaded on first use, layouts kept across switches, the
// pattern chosen by print kind and composite-price editing, fewer columns
// stored over more, and the tax-inclusive columns.
#include "editor/files/column_patterns.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/grid_layout.h"
#include "editor/files/open_estimate.h"
#include "editor/column_pattern_fixture.h"

#include <QAction>
#include <QHeaderView>

namespace nm {
namespace {

class ColumnPatternTest : public test::ColumnPatternFixture {
protected:
    void SetUp() override {
        ColumnPatternFixture::SetUp();
        ensureDefaultPatternFiles(scratch.file("ini"));
    }

    static QStringList fieldsOf(const std::vector<PatternColumn>& columns) {
        QStringList fields;
        for (const PatternColumn& c : columns) fields << c.field;
        return fields;
    }
};

TEST_F(ColumnPatternTest, UserPatternIsLoadedOnFirstUseAndKeepsItsWidenedColumn) {
    const QStringList user3 = {"fGyoNo", "fHinCD", "fMei", "fKin"};
    writePattern(13, user3);
    TFrmMis* w = open();
    ASSERT_TRUE(w);
    const QStringList normal = fieldsOf(defaultPattern(1));
    EXPECT_EQ(shown(w), normal);
    EXPECT_TRUE(stored(w, 13).isEmpty());

    w->clickMenuItem("MnPat3");
    EXPECT_EQ(w->GetMeisaiPattern(), 13);
    EXPECT_EQ(shown(w), user3);
    EXPECT_EQ(stored(w, 13), user3);

    // Widened, left for the normal display, and chosen again: the widened
    // column is back, and the pattern file is not read a second time.
    w->DBGrd1->horizontalHeader()->resizeSection(2, 300);
    writePattern(13, {"fGyoNo", "fMei"});
    w->clickMenuItem("MnPat0");
    EXPECT_EQ(w->GetMeisaiPattern(), 1);
    EXPECT_EQ(shown(w), normal);
    EXPECT_EQ(readGridLayout(dbm->TblGrd, w->Name(), 13).at(2).width, 300);
    w->clickMenuItem("MnPat3");
    EXPECT_EQ(shown(w), user3);
    EXPECT_EQ(w->DBGrd1->Columns().at(2).Width, 300);

    // Choosing the pattern shown changes nothing; resetting it reads the file.
    w->clickMenuItem("MnPat3");
    EXPECT_EQ(w->DBGrd1->Columns().at(2).Width, 300);
    w->runHandler("MnMeiPatIniClick", "MnMeiPatIni");
    EXPECT_EQ(shown(w), (QStringList{"fGyoNo", "fMei"}));
    EXPECT_EQ(stored(w, 13), (QStringList{"fGyoNo", "fMei"}));
}

TEST_F(ColumnPatternTest, PatternByPrintKindAndCompositeEditing) {
    TFrmMis* w = open();
    ASSERT_TRUE(w);
    struct Case {
        QString pHyo;
        bool compositeEdit;
        int userPattern;  // 0: 通常
        int expected;
    };
    const Case cases[] = {
        {"1", false, 0, 1}, {"1", false, 3, 13}, {"3", false, 5, 15},
        {"2", false, 0, 2}, {"2", false, 3, 2},  {"2", true, 3, 4}, {"1", true, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pHyo.toStdString() + " " + std::to_string(c.userPattern));
        w->TblKen.Edit();
        w->TblKen.FieldByName("fPHyo").SetAsString(c.pHyo);
        w->TblKen.Post();
        w->menuItem("MnFuEdit")->setChecked(c.compositeEdit);
        w->menuItem(QStringLiteral("MnPat%1").arg(c.userPattern))->setChecked(true);
        EXPECT_EQ(w->GetMeisaiPattern(), c.expected);
        // The layout is stored as the pattern in force.
        w->GridDataToFileMod();
        EXPECT_EQ(stored(w, c.expected), shown(w));
    }
}

TEST_F(ColumnPatternTest, FewerColumnsStoredOverMoreLeaveOnlyThose) {
    TFrmMis* w = open();
    ASSERT_TRUE(w);
    std::vector<TColumn> columns = w->DBGrd1->Columns();
    ASSERT_GE(columns.size(), 9u);
    columns.resize(9);
    w->DBGrd1->SetColumns(columns);
    w->GridDataToFileMod();
    ASSERT_EQ(stored(w, 1).size(), 9);
    columns.resize(7);
    w->DBGrd1->SetColumns(columns);
    w->GridDataToFileMod();
    EXPECT_EQ(stored(w, 1), shown(w));
    EXPECT_EQ(stored(w, 1).size(), 7);
}

TEST_F(ColumnPatternTest, TaxInclusivePricesAddTheirColumns) {
    struct Case {
        QString zSyori;
        QStringList file;
        QStringList expected;
    };
    const Case cases[] = {
        {"3", {"fGyoNo", "fMTan", "fKin", "fMei"}, {"fGyoNo", "fMTan", "fSouTan", "fKin", "fSouKin", "fMei"}},
        // The unit price missing and the amount last: the unit price goes to
        // the end, after which the amount is no longer last.
        {"3", {"fGyoNo", "fMei", "fKin"}, {"fGyoNo", "fMei", "fKin", "fSouKin", "fSouTan"}},
        {"3", {"fGyoNo", "fSouTan", "fMTan", "fKin"}, {"fGyoNo", "fSouTan", "fMTan", "fKin", "fSouKin"}},
        {"1", {"fGyoNo", "fMTan", "fKin", "fMei"}, {"fGyoNo", "fMTan", "fKin", "fMei"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.join(",").toStdString());
        writePattern(12, c.file);
        TFrmMis* w = open({{"fZSyori", c.zSyori}});
        ASSERT_TRUE(w);
        w->clickMenuItem("MnPat2");
        EXPECT_EQ(shown(w), c.expected);
        for (const TColumn& col : w->DBGrd1->Columns()) {
            if (col.FieldName == "fSouTan") {
                EXPECT_EQ(col.Title, "税込単価");
                EXPECT_FALSE(col.ReadOnly);
            }
            if (col.FieldName == "fSouKin") {
                EXPECT_EQ(col.Title, "税込金額");
                EXPECT_TRUE(col.ReadOnly);
            }
        }
        // Resetting the pattern adds them again.
        w->runHandler("MnMeiPatIniClick", "MnMeiPatIni");
        EXPECT_EQ(shown(w), c.expected);
        closeAll();
    }
}

TEST(ColumnPatternItems, MenuItemNumbers) {
    EXPECT_EQ(patternOfMenuItem("MnPat0"), 1);
    EXPECT_EQ(patternOfMenuItem("MnPat1"), 11);
    EXPECT_EQ(patternOfMenuItem("MnPat5"), 15);
    EXPECT_EQ(patternOfMenuItem("MnPat6"), 0);
    EXPECT_EQ(patternOfMenuItem("MnMeiPat"), 0);
}

}  // namespace
}  // namespace nm
