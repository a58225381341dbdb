// The options without widgets: the edited copy of the settings row, the checks
// of OK, the completion and the working values stored into the row, the ini
// file and registry as the dialog reads and writes them, and what the open
// windows are told.
#include "app/options/options_commit.h"
#include "app/options/options_listeners.h"
#include "app/options/options_values.h"
#include "app/options/settings_row.h"
#include "app/schema/catalogue.h"
#include "platform/app_paths.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/ini_settings.h"
#include "platform/settings/registry.h"
#include "platform/settings/registry_settings.h"
#include "support/scratch.h"

#include <QDir>
#include <gtest/gtest.h>

namespace nm {
namespace {

// Refusal text for a start or end code outside the allowed span; the cases below accept 1001 and
// 90999 and refuse 1000 and 91000, and the leading "\r\n" is part of the text compared exactly.
const QString kOutside = "\r\n経費ｺｰﾄﾞは 1001 から 90999 の値が許されます";

// A settings table of its own in a scratch folder, and the program folder and
// registry pointed there.
class OptionsCommitTest : public ::testing::Test {
protected:
    // Program folder and registry store are redirected before anything reads them, so ini and
    // registry reads and writes in every test land in the scratch folder.
    void SetUp() override {
        SetProgramDirForTesting(scratch.path());
        Registry::SetStorePathForTesting(scratch.file("registry.conf"));
        // A database of its own per test, so no settings row is shared between tests.
        database = std::make_unique<db::Database>(scratch.path(), db::Durability::Scratch);
        // The table is made from the catalogue's definition, so its columns are the ones the
        // options code reads and writes.
        database->CreateTable(*schema::FindTableDef("M10drv.DB"));
        table = std::make_unique<db::Table>(*database, "M10drv.DB");
        table->Open();
        // The one settings row: only fSuSyo is set, and the tests rely on every other column being
        // null (fZHasu, fWa, the colours, the pattern names).
        table->Append();
        table->FieldByName("fSuSyo").SetValue("2");
        table->Post();
    }
    // The table is released before its database, and then both redirections are cleared, undoing
    // SetUp in reverse order.
    void TearDown() override {
        table.reset();
        database.reset();
        Registry::SetStorePathForTesting({});
        SetProgramDirForTesting({});
    }
    // Each call reads the table anew, so a second copy shows only what a post actually wrote.
    SettingsRow row() { return SettingsRow::read(*table); }

    test::ScratchDir scratch;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<db::Table> table;
};

TEST_F(OptionsCommitTest, RowCopyWritesOnlyWhatChangedAndNothingBeforePost) {
    SettingsRow copy = row();
    EXPECT_EQ(copy.text("fSuSyo"), "2");
    EXPECT_TRUE(copy.isNull("fZHasu"));
    // A copy just read has no pending change.
    EXPECT_FALSE(copy.modified());

    copy.set("fzhasu", "3");  // column names ignore case
    // Setting an existing value to null counts as a change as well.
    copy.setNull("fSuSyo");
    // The change was made under "fzhasu"; asking with another spelling still finds it.
    EXPECT_TRUE(copy.changed("fZHasu"));
    // Until posted the table keeps its row.
    table->First();
    EXPECT_EQ(table->FieldByName("fSuSyo").AsString(), "2");
    EXPECT_TRUE(table->FieldByName("fZHasu").IsNull());

    // Another writer's column survives a post of the copy.
    table->Edit();
    // Written straight to the table after the copy was read; the copy never saw this value.
    table->FieldByName("fBkDay").SetValue(7);
    table->Post();
    // Only the two changed columns are written, so fBkDay keeps the 7 written after the copy was
    // taken.
    copy.post(*table);
    table->First();
    EXPECT_EQ(table->FieldByName("fZHasu").AsString(), "3");
    EXPECT_TRUE(table->FieldByName("fSuSyo").IsNull());
    EXPECT_EQ(table->FieldByName("fBkDay").AsInteger(), 7);
    // The post edits the existing row and never appends a second one.
    EXPECT_EQ(table->RecordCount(), 1);

    // An unknown column is refused with an Error instead of being ignored.
    EXPECT_THROW(copy.set("fNoSuchColumn", 1), Error);
}

TEST_F(OptionsCommitTest, RowCopyOfAnEmptyTableAppendsTheRow) {
    // With no row in the table the copy reads as all null, and its post must append.
    table->EmptyTable();
    SettingsRow copy = row();
    EXPECT_TRUE(copy.isNull("fSuSyo"));
    copy.set("fKinHa", "2");
    copy.post(*table);
    // The appended row is the only one.
    EXPECT_EQ(table->RecordCount(), 1);
    table->First();
    EXPECT_EQ(table->FieldByName("fKinHa").AsString(), "2");
}

TEST_F(OptionsCommitTest, ExpenseRangesAreCheckedInOrderWithTheFieldToFocus) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QVariant>> values;
        std::optional<OptionsRefusal> expected;
    };
    const QVariant null;
    // Each case gives the values set on a fresh copy and the expected refusal with the field to
    // focus, or nullopt when OK may go on.
    const std::vector<Case> cases = {
        {"all empty", {}, std::nullopt},
        {"one code", {{"fBunS1", 1001}, {"fBunE1", 1001}}, std::nullopt},
        {"widest", {{"fBunS10", 1001}, {"fBunE10", 90999}}, std::nullopt},
        {"start below", {{"fBunS1", 1000}, {"fBunE1", 1500}}, OptionsRefusal{kOutside, "fBunS1"}},
        {"end above", {{"fBunS2", 2000}, {"fBunE2", 91000}}, OptionsRefusal{kOutside, "fBunE2"}},
        {"reversed", {{"fBunS1", 1500}, {"fBunE1", 1400}}, OptionsRefusal{"\r\nｺｰﾄﾞ範囲指定の誤り", "fBunS1"}},
        {"start only", {{"fBunS1", 1500}}, OptionsRefusal{"\r\n終了ｺｰﾄﾞを入力してください", "fBunE1"}},
        {"end only", {{"fBunE3", 1500}}, OptionsRefusal{"\r\n開始ｺｰﾄﾞを入力してください", "fBunS3"}},
        {"first failing range wins",
         {{"fBunS4", 1500}, {"fBunS2", 5}, {"fBunE2", 6}},
         OptionsRefusal{kOutside, "fBunS2"}},
        {"ranges 11 to 14 are stored unchecked", {{"fBunS12", 5}, {"fBunE11", 999999}}, std::nullopt},
    };
    // Every case starts from a fresh copy of the stored row, so values of an earlier case never
    // carry over; nothing is posted.
    for (const Case& c : cases) {
        SettingsRow copy = row();
        for (const auto& [field, value] : c.values) copy.set(field, value);
        // The case name is printed with a failure to tell the cases apart.
        EXPECT_EQ(checkExpenseRanges(copy), c.expected) << c.name;
    }
}

TEST_F(OptionsCommitTest, MasterFolderMustHoldTheCustomerMaster) {
    // The checked folder and the file name are appended to this text, before the closing quote.
    const QString message = "提出先ﾏｽﾀが見つかりません。ﾏｽﾀのあるﾌｫﾙﾀﾞを指定してください。'";
    // The folder exists but holds no M8TIS.DB.
    const QString empty = scratch.path() + "/empty/";
    QDir().mkpath(empty);
    // The folder already ends in "/", so the message holds the full path of the missing file; no
    // field is given to focus.
    EXPECT_EQ(checkMasterFolder(empty), (OptionsRefusal{message + empty + "M8TIS.DB'", {}}));
    // Unset: refused, and the message names no folder at all.
    EXPECT_EQ(checkMasterFolder(masterFolderOf("")), (OptionsRefusal{message + "M8TIS.DB'", {}}));
    // An empty folder gets no trailing delimiter.
    EXPECT_EQ(masterFolderOf(""), "");
    // A relative folder is never looked up against the current directory.
    EXPECT_TRUE(checkMasterFolder("masters/").has_value());

    const QString masters = scratch.path() + "/masters";
    QDir().mkpath(masters);
    scratch.write("masters/m8tis.db", "x");  // names compare without regard to case
    // A trailing "/" is added to a folder given without one.
    EXPECT_EQ(masterFolderOf(masters), masters + "/");
    // With the file present under a lower-case name the check passes and returns no refusal.
    EXPECT_FALSE(checkMasterFolder(masterFolderOf(masters)).has_value());
}

TEST_F(OptionsCommitTest, CompletionFillsOnlyNullColumns) {
    SettingsRow copy = row();
    // Set before completion, so fKouRen keeps "0" instead of being filled.
    copy.set("fKouRen", "0");
    completeSettingsRow(copy);
    // fTanSyo, fTaniMd and fYusen were null and receive their default values.
    EXPECT_EQ(copy.text("fTanSyo"), "1");
    EXPECT_EQ(copy.text("fSuSyo"), "2");  // as chosen
    EXPECT_EQ(copy.text("fKouRen"), "0");
    EXPECT_EQ(copy.text("fTaniMd"), "2");
    EXPECT_EQ(copy.text("fYusen"), "1");
    // The value alone cannot show the column was filled, since a null also converts to 0; the
    // isNull check below does.
    EXPECT_EQ(copy.value("fWa").toInt(), 0);
    EXPECT_FALSE(copy.isNull("fWa"));
    EXPECT_TRUE(copy.isNull("fJyun"));  // shown as its second item, never filled
}

TEST_F(OptionsCommitTest, WorkingValuesRoundTripThroughTheRow) {
    // Passed to the load as the colours a null colour column shows.
    const QColor windowText(1, 2, 3), window(250, 250, 240);
    SettingsRow copy = row();
    // The row's colour, font and pattern columns are null, so the load returns the given colours,
    // the font "Own" and the default pattern names.
    RowWorkingValues w = loadRowWorkingValues(copy, windowText, window, "Own", 9);
    EXPECT_EQ(w.lineKinds[4].text, windowText);
    EXPECT_EQ(w.lineKinds[8].back, window);
    // A null auto colour shows red.
    EXPECT_EQ(w.autoColor, QColor(255, 0, 0));
    EXPECT_EQ(w.gridFont, "Own");
    EXPECT_EQ(w.patterns[0], "ユーザーパターン1");

    w.lineKinds[4].text = QColor(255, 255, 255);  // white text of "5 小計"
    // Index 8 is line kind 11 and is stored in fMCol11, fMBCol11 and fMBold11; the fields are text
    // colour, back colour and bold.
    w.lineKinds[8] = {QColor(0, 0, 255), QColor(0x12, 0x34, 0x56), true};
    w.autoColor = QColor(0, 128, 0);
    w.gridFont = "IPAGothic";
    w.gridFontSize = 12;
    w.patterns[2] = "現場用";
    w.tHasu = {0, 1, 2, 3, 4, 7};
    // Only the copy is changed here; the post below writes it to the table.
    storeRowWorkingValues(copy, w);
    copy.post(*table);

    SettingsRow again = row();
    // White text of kind 5 is stored as null, which the load turns back into the given window text
    // colour.
    EXPECT_TRUE(again.isNull("fMCol5"));
    EXPECT_EQ(again.value("fMBCol11").toInt(), 0x563412);  // 0x00BBGGRR
    // Blue (0, 0, 255) packs to 0xFF0000 in the same byte order.
    EXPECT_EQ(again.value("fMCol11").toInt(), 0xFF0000);
    const RowWorkingValues back = loadRowWorkingValues(again, windowText, window, "Own", 9);
    EXPECT_EQ(back.lineKinds[4].text, windowText);  // white came back as the window text colour
    EXPECT_EQ(back.lineKinds[8].back, QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(back.lineKinds[8].bold);
    // An unset bold column reads as not bold.
    EXPECT_FALSE(back.lineKinds[0].bold);
    EXPECT_EQ(back.autoColor, QColor(0, 128, 0));
    EXPECT_EQ(back.gridFont, "IPAGothic");
    EXPECT_EQ(back.gridFontSize, 12);
    EXPECT_EQ(back.patterns[2], "現場用");
    // All six band indexes survive the round trip, 7 in the last band included.
    EXPECT_EQ(back.tHasu, (std::array<int, 6>{0, 1, 2, 3, 4, 7}));

    // An index outside its band's list shows "初期設定".
    table->First();
    table->Edit();
    table->FieldByName("fTHasu1").SetValue(3);  // band 1 lists three entries
    table->Post();
    // Band 1 lists three entries, so its valid indexes are 0 to 2; the stored 3 is out of range
    // and loads as 0.
    EXPECT_EQ(loadRowWorkingValues(row(), windowText, window, "Own", 9).tHasu[0], 0);
}

TEST_F(OptionsCommitTest, StoresOfAnEmptyRegistryAndIniShowTheDefaults) {
    // The argument is the program folder with its delimiter; an unset backup folder takes this
    // value.
    const OptionsStores s = loadOptionsStores(scratch.path() + "/");
    EXPECT_EQ(s.hyodai[0], "御見積書");
    EXPECT_EQ(s.hyodai[1], "御請求書");
    // The third title has no default text.
    EXPECT_EQ(s.hyodai[2], "");
    EXPECT_EQ(s.memo[0], "メモ1");
    EXPECT_EQ(s.memo[1], "メモ2");
    // The maximum count is held as text, not as a number.
    EXPECT_EQ(s.hyoMaxCnt, "0");
    // An absent KakeKu shows 0, unlike the stored-but-empty case below, which shows 1.
    EXPECT_EQ(s.kakeKu, 0);
    EXPECT_EQ(s.taniPer, 1);
    EXPECT_EQ(s.sumStr, "");
    EXPECT_TRUE(s.hinUBFlg);
    EXPECT_EQ(s.zai.back, QColor(0, 128, 128));
    EXPECT_EQ(s.gyoBColor, QColor(128, 0, 0));
    EXPECT_EQ(s.hbkDir, scratch.path() + "/");  // unset: the program's folder
    // No report file has a default name.
    for (const QString& file : s.reportFiles) EXPECT_EQ(file, "");

    // KakeKu stored but empty shows "歩掛１"; a 3-byte colour is ignored.
    RegistryIniFile(gRegKey).WriteString(gRegVer, "KakeKu", "");
    // The colour is written as raw bytes under the gRegKey\gRegVer key; three bytes are not taken
    // as a colour, so the default stays.
    Registry::WriteBinary(gRegKey + "\\" + gRegVer, "ZaiBColor", QByteArray("\x01\x02\x03", 3));
    const OptionsStores again = loadOptionsStores(scratch.path() + "/");
    EXPECT_EQ(again.kakeKu, 1);
    EXPECT_EQ(again.zai.back, QColor(0, 128, 128));
}

TEST_F(OptionsCommitTest, WrittenStoresAreReadBackAsWritten) {
    OptionsStores s = loadOptionsStores(scratch.path() + "/");
    s.datDir = scratch.path() + "/est";  // a trailing delimiter is added
    s.repDir = "";                       // an empty folder stays empty
    s.hbkDir = scratch.path() + "/bk/";
    s.reportFiles[0] = "見積A";
    s.reportFiles[9] = "請求";
    s.iniFName = 3;
    s.dEdit = true;
    s.hyodai = {"見積", "請求", "納品"};
    s.memo = {"備考1", "備考2"};
    s.hyoMaxCnt = "250";
    s.sumStr = "小計";
    s.kakeKu = 4;
    s.taniPer = 0;
    s.hinUBFlg = false;
    s.kenFont = "IPAMincho";
    s.kenFSize = 12;
    s.code = {"IPAGothic", 10, QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)};
    s.gyoBold = true;
    // The ini writer takes the master folder as a separate argument; it is stored as Path/AliasTbl
    // and read back as mstDir.
    writeRegistryOptions(s);
    writeIniOptions(s, scratch.path() + "/m/");

    // The ini file is read directly, to check the keys as other readers find them.
    const IniFile ini(IniFilePath());
    EXPECT_EQ(ini.ReadString("Path", "AliasTbl", {}), scratch.path() + "/m/");
    EXPECT_EQ(ini.ReadString("Path", "DatDir", {}), scratch.path() + "/est/");
    // The "unset" default proves the key is present with an empty value, not absent.
    EXPECT_EQ(ini.ReadString("Path", "RepDir", {"unset"}), "");
    // Report file keys count from 1: index 0 is key "1" and index 9 is key "10".
    EXPECT_EQ(ini.ReadString("ReportFiles", "1", {}), "見積A");
    EXPECT_EQ(ini.ReadString("ReportFiles", "10", {}), "請求");

    const OptionsStores back = loadOptionsStores(scratch.path() + "/");
    EXPECT_EQ(back.mstDir, scratch.path() + "/m/");
    EXPECT_EQ(back.hbkDir, scratch.path() + "/bk/");
    // The whole array comes back, including the empty entries.
    EXPECT_EQ(back.reportFiles, s.reportFiles);
    EXPECT_EQ(back.iniFName, 3);
    EXPECT_TRUE(back.dEdit);
    EXPECT_EQ(back.hyodai, s.hyodai);
    EXPECT_EQ(back.memo, s.memo);
    EXPECT_EQ(back.hyoMaxCnt, "250");
    EXPECT_EQ(back.sumStr, "小計");
    EXPECT_EQ(back.kakeKu, 4);
    EXPECT_EQ(back.taniPer, 0);
    EXPECT_FALSE(back.hinUBFlg);
    EXPECT_EQ(back.kenFont, "IPAMincho");
    EXPECT_EQ(back.kenFSize, 12);
    EXPECT_EQ(back.code, s.code);
    EXPECT_TRUE(back.gyoBold);
    // The readers elsewhere in the program see the same values.
    EXPECT_EQ(RegSettings::KakeKu(), 4);
    EXPECT_EQ(RegSettings::Hyodai1Str(), "見積");
}

TEST_F(OptionsCommitTest, OpenWindowsGetCaptionsFontsAndPatternNames) {
    SettingsRow copy = row();
    copy.set("fBunMei1", "運搬費");
    copy.set("fFName", "IPAGothic");
    copy.set("fFSize", 11);
    copy.set("fMeiPat1", "標準");
    // Default stores with only the cover font and the line number colour set.
    OptionsStores stores;
    stores.kenFont = "IPAMincho";
    stores.kenFSize = 12;
    stores.gyoFColor = QColor(1, 1, 1);
    // The grid font comes from the row's fFName and fFSize, the cover size from the stores'
    // kenFSize, and the line number text from gyoFColor.
    const AppliedOptions a = appliedOptionsFrom(copy, stores);
    EXPECT_EQ(a.expenseCaptions[0], "運搬費");
    // A cost caption is the expense caption followed by "原価".
    EXPECT_EQ(a.expenseCostCaptions[0], "運搬費原価");
    // A null fBunMei2 shows the default caption with a full-width digit.
    EXPECT_EQ(a.expenseCaptions[1], "その他２");
    EXPECT_EQ(a.expenseCostCaptions[1], "その他２原価");
    EXPECT_EQ(a.expenseCaptions[3], "その他４");
    EXPECT_EQ(a.gridFont, "IPAGothic");
    EXPECT_EQ(a.gridFontSize, 11);
    EXPECT_EQ(a.coverFontSize, 12);
    EXPECT_EQ(a.lineNumberText, QColor(1, 1, 1));
    // A pattern caption is its name followed by the "(&n)" accelerator; the null fMeiPat5 leaves
    // only "(&5)".
    EXPECT_EQ(a.patternCaptions[0], "標準(&1)");
    EXPECT_EQ(a.patternCaptions[4], "(&5)");

    // The cover sheet's status panels: size x 110 / 9.
    EXPECT_EQ(coverPanelWidth(12), 147);
    EXPECT_EQ(coverPanelWidth(9), 110);
    EXPECT_EQ(coverPanelWidth(7), 86);
}

TEST(OptionsListeners, EachListenerIsToldOnceAndMayLeaveWhileTold) {
    struct Listener : OptionsListener {
        void optionsApplied(const AppliedOptions& o) override {
            fonts << o.gridFont;
            // Removing itself during the call must not disturb the walk over the other listeners.
            if (leave) removeOptionsListener(this);
        }
        void mastersClosing() override { ++closing; }
        QStringList fonts;
        int closing = 0;
        bool leave = false;
    };
    Listener a, b;
    // a leaves during the first notification it receives.
    a.leave = true;
    addOptionsListener(&a);
    addOptionsListener(&b);
    // The second registration of b is ignored, so b is told once per notification.
    addOptionsListener(&b);  // registered once
    AppliedOptions o;
    o.gridFont = "F";
    notifyOptionsApplied(o);
    // a has already left, so only b is told this time.
    notifyOptionsApplied(o);
    notifyMastersClosing();
    // One font for a, from before it left.
    EXPECT_EQ(a.fonts, QStringList({"F"}));
    EXPECT_EQ(b.fonts, QStringList({"F", "F"}));
    // One closing notification reached b, and only once.
    EXPECT_EQ(b.closing, 1);
    removeOptionsListener(&b);
    // The list is global; both listeners are gone, so nothing is left registered for other tests.
    EXPECT_TRUE(optionsListeners().empty());
}

}  // namespace
}  // namespace nm
