// The folder page and the item master list of the item master editor:
// switching the current master (and what refuses a switch), the registry's
// row rules, a new item master, and the copy dialog's guard of the current
// master.
#include "app/data_module.h"
#include "app/masters/folders/item_master_folders.h"
#include "app/schema/item_tables.h"
#include "masters/folders/item_master_switch.h"
#include "masters/folders/master_copy_dialog.h"
#include "masters/item_master_window.h"

#include "masters/item_window_fixture.h"
#include "platform/shell_files.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class ItemMasterFoldersTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // Trash is redirected into scratch, so files that a new master replaces land under "trash"
        // (checked at trash/files) and not in the user's trash; TearDown resets it with an empty
        // value.
        SetTrashDirForTesting(scratch.file("trash"));
        addItem(1001);
        append(dbm->DbHin, "M9HIMST.DB", {{"fCD", 1}, {"fHinsyu", 100}, {"fMei", "分類"}});
        append(dbm->DbHin, "M9HINSET.DB", {{"fCD", 1001}, {"fGyo", 1}, {"fHinCD", 1002}});
        // Master 1's row points at scratch "hin/" with a trailing delimiter; the alias checks
        // below compare against exactly that spelling.
        setRow("M9hink.DB", {1}, {{"fPath", scratch.file("hin") + "/"}, {"fMei", "本社"}});
        // fHikCD 1 makes master 1 the current one; hikCD() reads this setting back to tell whether
        // a switch was stored.
        setSettings({{"fHikCD", 1}});
        // A second master with one item.
        QDir().mkpath(scratch.file("second"));
        {
            // Scoped so this Database object is destroyed before any test opens the same folder
            // through the window.
            db::Database second(scratch.file("second"), db::Durability::Durable);
            CreateItemMasterTables(second);
            append(second, "M9HINMEI.DB", {{"fCD", 5001}, {"fMei", "第二の品"}});
        }
        registerMaster(2, "支店", scratch.file("second"));
    }
    void TearDown() override {
        // Clears the hook, whose lambda captures a test's local variable, so it cannot be called
        // after that test has ended.
        SetItemMasterSwitchHooks({});
        SetTrashDirForTesting({});
        ItemWindowFixture::TearDown();
    }
    void registerMaster(int code, const QString& name, const QString& path) {
        append(dbm->DbIni, "M9hink.DB", {{"fCD", code}, {"fMei", name}, {"fPath", path}});
    }
    // Combo2 entries start with the code in a four-character field: "1    本社" gives left(4) "1
    // ", trimmed "1", so 1. Returns -1 when no entry has the code.
    int entryOf(TFrmHin& f, int code) {
        for (int i = 0; i < f.Combo2->count(); ++i)
            if (f.Combo2->itemText(i).left(4).trimmed().toInt() == code) return i;
        return -1;
    }
    // Sets the index and then calls Combo2CloseUp with it, the handler these tests drive a switch
    // through; a code with no entry passes -1.
    void choose(TFrmHin& f, int code) {
        const int index = entryOf(f, code);
        f.Combo2->setCurrentIndex(index);
        f.Combo2CloseUp(index);
    }
    int hikCD() {
        // Refreshes first, so the read shows what the window has stored since, not the row as it
        // was last fetched.
        dbm->TblDrv.Refresh();
        return dbm->TblDrv.FieldByName("fHikCD").AsInteger();
    }
    QString firstItemName(TFrmHin& f) {
        // Moves TblHin to its first row, so the window's current item changes as a side effect.
        f.TblHin.First();
        return f.TblHin.FieldByName("fMei").AsString();
    }
};

TEST_F(ItemMasterFoldersTest, ChoosingAMasterSwitchesTheProgramAndTheGuidesFollow) {
    QString reopenedAs = "(none)";
    // The hook records the name passed when the program is reopened; "(none)" shows a switch that
    // never called it.
    SetItemMasterSwitchHooks({[&](const QString& name) { reopenedAs = name; }});
    TFrmHin& f = open();
    EXPECT_EQ(f.Combo2->itemText(0), "1    本社");
    EXPECT_EQ(f.Combo2->currentIndex(), 0);
    EXPECT_EQ(f.LaHik->text(), "1 本社");

    // A good switch shows no message, stores fHikCD 2, points the NMRAHIN8 alias at the second
    // folder with a trailing delimiter and reloads the items from there.
    choose(f, 2);
    EXPECT_TRUE(shown.texts().isEmpty()) << shown.texts().join("|").toStdString();
    EXPECT_EQ(hikCD(), 2);
    EXPECT_EQ(dbm->GetAliasPath("NMRAHIN8"), scratch.file("second") + "/");
    EXPECT_EQ(firstItemName(f), "第二の品");
    EXPECT_EQ(f.LaHik->text(), "2 支店");
    EXPECT_EQ(reopenedAs, "支店");

    // Back again: the first master's items.
    choose(f, 1);
    EXPECT_EQ(hikCD(), 1);
    EXPECT_EQ(firstItemName(f), "品1001");
}

TEST_F(ItemMasterFoldersTest, AFolderThatCannotServeLeavesTheCurrentMaster) {
    // Without tables; without a path; with Paradox files of the Windows
    // program (not our tables); a folder with the items but no classes.
    QDir().mkpath(scratch.file("empty"));
    registerMaster(3, "空", scratch.file("empty"));
    registerMaster(4, "未設定", "");
    QDir().mkpath(scratch.file("paradox"));
    for (const char* name : {"M9HINMEI.DB", "M9HIMST.DB"})
        scratch.write(QStringLiteral("paradox/") + name, QByteArray("\x20\x0b\x00\x00\x00\x08\x00\x00", 8).repeated(64));
    registerMaster(5, "旧", scratch.file("paradox"));
    QDir().mkpath(scratch.file("noclass"));
    QFile::copy(scratch.file("second/M9HINMEI.DB"), scratch.file("noclass/M9HINMEI.DB"));
    registerMaster(6, "分類なし", scratch.file("noclass"));

    TFrmHin& f = open();
    const struct {
        int code;
        QString message;  // the beginning of the one message; "" for none
    } cases[] = {
        {3, "品名マスタが見つかりません。'" + scratch.file("empty") + "/M9HINMEI.DB'"},
        {4, ""},
        {5, "テーブル"},
        {6, "品名分類ファイルが見つかりません。'" + scratch.file("noclass") + "/M9HIMST.DB'"},
    };
    // Messages are cleared per case, so the count below belongs to this switch alone.
    for (const auto& c : cases) {
        shown.clear();
        choose(f, c.code);
        const QStringList texts = shown.texts();
        // Code 4 has an empty path: it is refused without any message, yet it must still leave
        // master 1 current.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(texts.isEmpty()) << c.code;
        } else {
            ASSERT_EQ(texts.size(), 1) << c.code;
            EXPECT_TRUE(texts[0].startsWith(c.message)) << texts[0].toStdString();
        }
        // Index 0 is master 1's entry; the combo, the stored setting, the alias and the open item
        // table must all be left as before the refused choice.
        EXPECT_EQ(f.Combo2->currentIndex(), 0) << c.code;
        EXPECT_EQ(hikCD(), 1) << c.code;
        EXPECT_EQ(dbm->GetAliasPath("NMRAHIN8"), scratch.file("hin") + "/") << c.code;
        EXPECT_TRUE(f.TblHin.Active()) << c.code;
        EXPECT_EQ(firstItemName(f), "品1001") << c.code;
    }
}

TEST_F(ItemMasterFoldersTest, RegistryRowsFollowTheirRules) {
    TFrmHin& f = open();
    f.SetActivePage(TFrmHin::Tbs4);
    f.PgcHinChange();
    f.TblHik.First();

    // Paths the field cannot keep whole are refused as typed, and the
    // stored one stays.
    const QString before = f.TblHik.FieldByName("fPath").AsString();
    // One path holds a character outside the Basic Multilingual Plane, the other is 301 characters
    // long; SetText must throw and show one message for each.
    for (const QString& path : {QString("/data/品名\U0001F600/"), "/" + QString(300, 'a')}) {
        shown.clear();
        // The row has to be in edit before SetText; Cancel at the end of each pass puts it back to
        // browse with the stored path.
        f.DsrHik->Edit();
        EXPECT_THROW(f.TblHik.FieldByName("fPath").SetText(path), std::exception);
        EXPECT_EQ(shown.texts().size(), 1);
        EXPECT_EQ(f.TblHik.FieldByName("fPath").AsString(), before);
        f.DsrHik->Cancel();
    }
    // A used code is refused.
    shown.clear();
    f.DsrHik->Append();
    // Code 2 already belongs to the second master's row, so the post must throw.
    f.TblHik.FieldByName("fCD").SetAsInteger(2);
    EXPECT_THROW(f.DsrHik->Post(), std::exception);
    f.DsrHik->Cancel();

    // The path button stores the folder with a trailing delimiter.
    f.TblHik.First();
    // Replaces the folder dialog so none opens; the folder comes back without a trailing
    // delimiter, showing that BtnPathClick adds it.
    f.chooseFolder = [&](const QString& caption, const QString&) {
        EXPECT_EQ(caption, "フォルダを選択して下さい。");
        return scratch.file("second");
    };
    f.BtnPathClick();
    EXPECT_EQ(f.TblHik.FieldByName("fPath").AsString(), scratch.file("second") + "/");
    // Posting the current master's path reconnects at once.
    f.DsrHik->Post();
    QApplication::processEvents();
    EXPECT_EQ(dbm->GetAliasPath("NMRAHIN8"), scratch.file("second") + "/");
    EXPECT_EQ(firstItemName(f), "第二の品");

    // The last row cannot be deleted.
    f.TblHik.Last();
    // Last is the code 2 row; after it goes, only row 1 is left, and deleting that must throw,
    // show the one message and keep the count at 1.
    f.DsrHik->Delete();
    f.TblHik.First();
    shown.clear();
    EXPECT_THROW(f.DsrHik->Delete(), std::exception);
    EXPECT_EQ(shown.texts(), QStringList{"このレコードは削除できません。見積書を作成するには、少なくとも１件の品名マスタが必要です。"});
    EXPECT_EQ(f.TblHik.RecordCount(), 1);
}

TEST_F(ItemMasterFoldersTest, LeavingTheFolderPageWithoutTheCurrentMastersRowSelectsTheFirstEntry) {
    TFrmHin& f = open();
    // The tab widget's own index change drives page handling here, unlike the SetActivePage and
    // PgcHinChange pair used elsewhere.
    f.PgcHin->setCurrentIndex(TFrmHin::Tbs4);
    f.TblHik.First();  // the current master's row
    f.DsrHik->Delete();
    // Lets any queued work from the delete run before the page is left.
    QApplication::processEvents();
    f.PgcHin->setCurrentIndex(TFrmHin::Tbs1);
    EXPECT_EQ(f.Combo2->count(), 1);
    EXPECT_EQ(f.Combo2->currentIndex(), 0);
    EXPECT_EQ(f.Combo2->currentText(), "2    支店");
    // Only entry 2 is left and shown, but nothing is switched: fHikCD stays 1, the alias is
    // unchanged and LaHik reads "未選択".
    EXPECT_EQ(hikCD(), 1);  // not switched
    EXPECT_EQ(dbm->GetAliasPath("NMRAHIN8"), scratch.file("hin") + "/");
    EXPECT_EQ(f.LaHik->text(), "未選択");
}

TEST_F(ItemMasterFoldersTest, ANewMasterReplacesOnlyAnotherMastersFilesAndEmptiesTheCurrentOne) {
    TFrmHin& f = open();
    // Machine.txt is not a master file and must survive; M9hincol.dat is expected to be moved
    // under trash/files.
    scratch.write("second/Machine.txt", "keep");
    scratch.write("second/M9hincol.dat", "layout");
    f.chooseFolder = [&](const QString&, const QString&) { return scratch.file("second"); };
    // One queued Ok answers the single confirmation that the folder already holds a master.
    shown.answers = {MsgResult::Ok};
    f.BtnNewClick();
    EXPECT_EQ(shown.texts(), QStringList{"品名マスタが既に存在します。この品名マスタの内容を全て削除しますか？"});
    EXPECT_EQ(scratch.read("second/Machine.txt"), "keep");
    EXPECT_TRUE(QFile::exists(scratch.file("trash/files/M9hincol.dat")));
    {
        db::Database second(scratch.file("second"), db::Durability::Durable);
        for (const QString& name : {kItemTableFile, kClassTableFile, kSetTableFile}) {
            db::Table t(second, name);
            t.Open();
            EXPECT_TRUE(t.IsEmpty()) << name.toStdString();
        }
        // The emptied item table keeps as many indexes as the first definition from
        // schema::ItemTables().
        EXPECT_EQ(second.Definition(kItemTableFile).indexes.size(), schema::ItemTables().front().indexes.size());
    }

    // The current master's folder: items and classes emptied, set rows kept.
    shown.clear();
    shown.answers = {MsgResult::Ok};
    // "hin/." names the current master's folder in another spelling, so the in-use check has to
    // compare folders, not strings.
    f.chooseFolder = [&](const QString&, const QString&) { return scratch.file("hin/."); };
    f.BtnNewClick();
    ASSERT_EQ(shown.texts().size(), 1);
    EXPECT_TRUE(shown.texts()[0].startsWith("指定したフォルダの品名マスタは現在使用中です。"));
    // After the in-use message and Ok, the open item table is emptied in place and stays open;
    // classes are emptied too, while the one set row remains.
    EXPECT_TRUE(f.TblHin.Active());
    EXPECT_TRUE(f.TblHin.IsEmpty());
    db::Table classes(dbm->DbHin, "M9HIMST.DB"), sets(dbm->DbHin, "M9HINSET.DB");
    classes.Open();
    sets.Open();
    EXPECT_TRUE(classes.IsEmpty());
    EXPECT_EQ(sets.RecordCount(), 1);
}

TEST_F(ItemMasterFoldersTest, TheCopyNeverOverwritesTheCurrentMaster) {
    // The dialog is given the current master's folder with a trailing delimiter; a destination of
    // "hin/" must be refused with the one message and the items kept.
    TFrmFld3 dialog({scratch.file("hin") + "/"});
    dialog.LaSrc->setText(scratch.file("second"));
    dialog.LaDis->setText(scratch.file("hin/"));
    dialog.BtnHCopyClick();
    EXPECT_EQ(shown.texts(), QStringList{"コピー先のフォルダの品名マスタは現在使用中です。使用中の品名マスタは入れ替えできません。"});
    db::Table items(dbm->DbHin, "M9HINMEI.DB");
    items.Open();
    EXPECT_EQ(items.FieldByName("fMei").AsString(), "品1001");

    // From the open current master into another folder: the copy has its items.
    TFrmFld3 copy({scratch.file("hin") + "/"});
    // Copying from the open current master into a new folder "third" must succeed silently, and
    // its first item is the source's.
    copy.LaSrc->setText(scratch.file("hin"));
    copy.LaDis->setText(scratch.file("third"));
    shown.clear();
    copy.BtnHCopyClick();
    EXPECT_TRUE(shown.texts().isEmpty()) << shown.texts().join("|").toStdString();
    db::Database third(scratch.file("third"), db::Durability::Durable);
    db::Table copied(third, "M9HINMEI.DB");
    copied.Open();
    EXPECT_EQ(copied.FieldByName("fMei").AsString(), "品1001");
}

}  // namespace
}  // namespace nm::test
