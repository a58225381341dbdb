// Save and Save As from an open estimate window: the file written, the save
// history, the header path and caption, the refusals, and the changed mark
// after a failure, also when the window is closed with Yes.
#include "editor/window/estimate_commands.h"
#include "editor/files/new_estimate.h"
#include "editor/files/open_estimate.h"
#include "editor/files/save_commands.h"
#include "editor/editor_fixture.h"
#include "platform/errors.h"
#include "platform/settings/registry_settings.h"
#include "platform/shell_files.h"

#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTreeWidget>

namespace nm {
namespace {

class SaveCommandTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        registerSaveCommands();
        QDir().mkpath(scratch.file("trash"));
        SetTrashDirForTesting(scratch.file("trash"));
        setSaveDialogForTesting([this](const QString& folder, const QString& proposed) {
            proposals << proposed;
            return answer;
        });
    }
    void TearDown() override {
        setSaveDialogForTesting({});
        SetTrashDirForTesting({});
        estimateCommands().remove("Save1Click");
        estimateCommands().remove("SaveAs1Click");
        EditorFixture::TearDown();
    }

    TFrmMis* openSample(const QString& name = "見積A.nm8") {
        const QString file = writeEstimate(name, {{0, 1, "5001", "配管"}, {0, 2, "5002", "継手"}}, {},
                                           {{"fMisNo2", "R8-001"}});
        TFrmMis* w = OpenMisFile(file, kOpenNormal);
        EXPECT_TRUE(w);
        return w;
    }
    QStringList filesIn(const QString& folder) const {
        return QDir(scratch.file(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    int historyRows(const QString& key) {
        db::Table t(dbm->DbIni, "M10MisLog.db");
        t.Open();
        int n = 0;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("fMisNo").AsString() == key) ++n;
        return n;
    }
    QVariant lastHistory(const QString& key, const QString& field) {
        db::Table t(dbm->DbIni, "M10MisLog.db");
        t.Open();
        QVariant v;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("fMisNo").AsString() == key) v = t.FieldByName(field).Value();
        return v;
    }
    void changeHeader(TFrmMis* w, const QString& field, const QVariant& v) {
        w->TblKen.Edit();
        w->TblKen.FieldByName(field).SetValue(v);
        w->TblKen.Post();
        w->state().SaveFlg = true;
    }
    QString panel(TFrmMis* w, int i) { return w->statusPanelText(i); }

    QStringList proposals;
    QString answer;
};

TEST_F(SaveCommandTest, SaveReplacesTheFileWithTheWritersOutput) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    const QString key = w->Name();
    const QString file = scratch.file("files/見積A.nm8");
    const int before = historyRows(key);
    changeHeader(w, "fKMei", "倉庫新築");
    main.undo = true;

    Save1Click(*w);

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(proposals.isEmpty());  // no dialog for an estimate with its own file
    EXPECT_FALSE(w->state().SaveFlg);
    EXPECT_FALSE(main.undo);
    EXPECT_EQ(historyRows(key), before + 1);
    EXPECT_EQ(lastHistory(key, "fOldFName").toString(), "見積A.nm8");
    EXPECT_EQ(value("M10KENMEI.DB", {key}, "fEdDate").toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(panel(w, 1), "修正　" + QDate::currentDate().toString("yyyy/MM/dd"));
    // Nothing but the file itself is left beside it; the old version is in
    // the trash under its old-file name.
    EXPECT_EQ(filesIn("files"), QStringList{"見積A.nm8"});
    EXPECT_EQ(QDir(scratch.file("trash/files")).entryList(QDir::Files), QStringList{"~=変更前_見積A.nm8"});
    // The file is exactly what the writer makes of the window now.
    SaveWindowEstimate(*w, scratch.file("reference.nm8"));
    EXPECT_EQ(scratch.read("files/見積A.nm8"), scratch.read("reference.nm8"));
    // And it opens again with the change.
    w->discard();
    TFrmMis* again = OpenMisFile(file, kOpenNormal);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->TblKen.FieldByName("fKMei").AsString(), "倉庫新築");
    EXPECT_EQ(historyRows(again->Name()), before + 1);
}

// Saves in quick succession (a failed save tried again at once) each keep
// their history row: the save time is part of the row's key.
TEST_F(SaveCommandTest, SavesWithinOneMillisecondEachKeepTheirHistoryRow) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    const int before = historyRows(w->Name());
    constexpr int kSaves = 50;
    for (int i = 0; i < kSaves; ++i) ASSERT_NO_THROW(WriteMisLog(*w)) << "save " << i;
    EXPECT_EQ(historyRows(w->Name()), before + kSaves);
}

// Failures leave the file on disk as it was and the window changed.
TEST_F(SaveCommandTest, FailedSavesKeepTheFileAndTheChangedMark) {
    // A folder in the way of the work file: no work file can be made.
    const QString blocked = scratch.file("files/~=見積A.nm8");
    struct Case {
        bool readOnly;
        bool workBlocked;
        QString message;
        bool aborts;
    };
    const Case cases[] = {
        {true, false, "このファイルは読み取り専用ファイルです。読み取り専用ファイルには保存できません。", false},
        {false, true, "ファイルの上書きに失敗しました。ワークファイルを作成できませんでした。", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TFrmMis* w = openSample();
        ASSERT_TRUE(w);
        const QString file = scratch.file("files/見積A.nm8");
        const QByteArray bytes = scratch.read("files/見積A.nm8");
        if (c.workBlocked) {
            QDir().mkpath(blocked);
            scratch.write("files/~=見積A.nm8/keep", "x");
        }
        if (c.readOnly) QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        changeHeader(w, "fKMei", "倉庫新築");
        boxes.clear();
        if (c.aborts)
            EXPECT_THROW(Save1Click(*w), Abort);
        else
            EXPECT_NO_THROW(Save1Click(*w));
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(boxes.beeps, 1);
        EXPECT_TRUE(w->state().SaveFlg);
        EXPECT_EQ(scratch.read("files/見積A.nm8"), bytes);
        EXPECT_EQ(filesIn("files"), QStringList{"見積A.nm8"});

        // Closing asks again; Yes tries the save again and the close is
        // refused while it fails.
        boxes.clear();
        boxes.answers = {MsgResult::Yes};
        EXPECT_FALSE(w->FormClose());
        EXPECT_TRUE(w->state().SaveFlg);
        EXPECT_EQ(boxes.texts().value(0), "\r\n'見積A' は変更されています。保存しますか？");
        EXPECT_EQ(boxes.texts().value(1), c.message);

        // Once the obstacle is gone, Yes saves and closes.
        QDir(blocked).removeRecursively();
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        boxes.clear();
        boxes.answers = {MsgResult::Yes};
        EXPECT_TRUE(w->FormClose());
        EXPECT_FALSE(w->state().SaveFlg);
        EXPECT_NE(scratch.read("files/見積A.nm8"), bytes);
        EXPECT_EQ(filesIn("files"), QStringList{"見積A.nm8"});
        closeAll();
    }
}

// Save As stops before asking for a name when the stored totals differ from
// the lines, and before any rename when the chosen file is read-only: a
// rename would replace it whatever its permissions.
TEST_F(SaveCommandTest, SaveAsStopsAtATotalsDifferenceAndAtAReadOnlyFile) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    const QString key = w->Name();
    scratch.write("files/other.nm8", "read-only estimate");
    const QString other = scratch.file("files/other.nm8");
    QFile::setPermissions(other, QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    const QVariant kin = w->TblKen.FieldByName("fKin").Value();
    changeHeader(w, "fKin", kin.toDouble() + 999);
    boxes.clear();
    answer = other;
    EXPECT_NO_THROW(SaveAs1Click(*w));
    EXPECT_TRUE(proposals.isEmpty()) << "no file name is asked for";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("総合計と明細の合計が違います。")) << boxes.shown[0].text.toStdString();

    changeHeader(w, "fKin", kin);
    boxes.clear();
    EXPECT_NO_THROW(SaveAs1Click(*w));
    EXPECT_EQ(proposals.size(), 1);
    EXPECT_EQ(boxes.texts(),
              QStringList{"このファイルは読み取り専用ファイルです。読み取り専用ファイルには保存できません。"});
    EXPECT_EQ(boxes.beeps, 1);

    EXPECT_EQ(scratch.read("files/other.nm8"), "read-only estimate");
    EXPECT_EQ(filesIn("files"), QStringList({"other.nm8", "見積A.nm8"}));
    EXPECT_EQ(historyRows(key), 0);
    EXPECT_TRUE(w->state().SaveFlg);
    QFile::setPermissions(other, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(SaveCommandTest, MenuItemsRunTheCommands) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    w->file1Click();
    EXPECT_TRUE(w->menuItem("Save1")->isEnabled());
    EXPECT_TRUE(w->menuItem("SaveAs1")->isEnabled());
    changeHeader(w, "fKMei", "倉庫新築");
    w->clickMenuItem("Save1");
    EXPECT_FALSE(w->state().SaveFlg);
    EXPECT_EQ(historyRows(w->Name()), 1);
    answer.clear();
    w->clickMenuItem("SaveAs1");
    EXPECT_EQ(proposals.size(), 1);
    EXPECT_EQ(historyRows(w->Name()), 1);
}

TEST_F(SaveCommandTest, SaveAsProposalBySetting) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    const std::pair<int, QString> cases[] = {
        {0, "R8-001.nm8"}, {1, "本社ビル改修.nm8"}, {2, ".nm8"}, {3, today + ".nm8"}, {4, "見積A.nm8"}};
    answer.clear();  // cancelled: nothing happens
    for (const auto& [setting, shown] : cases) {
        SCOPED_TRACE(setting);
        RegSettings::SetIniFName(setting);
        proposals.clear();
        SaveAs1Click(*w);
        EXPECT_EQ(proposals, QStringList{shown});
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(historyRows(w->Name()), 0);
}

TEST_F(SaveCommandTest, SaveAsRefusesUntitledAndBareExtensions) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    w->state().SaveFlg = true;
    const std::pair<QString, QString> cases[] = {
        {"files/無題1.nm8", "\r\n無題 はファイル名に使用できません"},
        {"files/.nm8", "\r\nファイル名を入力してください"},
    };
    for (const auto& [chosen, message] : cases) {
        SCOPED_TRACE(chosen.toStdString());
        boxes.clear();
        answer = scratch.file(chosen);
        EXPECT_THROW(SaveAs1Click(*w), Abort);
        EXPECT_EQ(boxes.texts(), QStringList{message});
        EXPECT_TRUE(w->state().SaveFlg);
    }
    EXPECT_EQ(filesIn("files"), QStringList{"見積A.nm8"});
    // A proposal holding ":" becomes 無題 after the warning.
    RegSettings::SetIniFName(1);
    changeHeader(w, "fKMei", "A:B");
    boxes.clear();
    answer.clear();
    proposals.clear();
    SaveAs1Click(*w);
    EXPECT_EQ(proposals, QStringList{"無題.nm8"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("A:B にはファイル名として使用できない文字が含まれています"));
}

TEST_F(SaveCommandTest, SaveAsStoresThePathAndCaption) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    const QString key = w->Name();
    // A new name typed with another extension keeps it and gets ".nm8".
    answer = scratch.file("files/abc.txt");
    w->state().SaveFlg = true;
    SaveAs1Click(*w);
    const QString saved = scratch.file("files/abc.txt.nm8");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(w->state().SaveFlg);
    EXPECT_EQ(w->TblKen.FieldByName("fPass").AsString(), saved);
    EXPECT_EQ(value("M10KENMEI.DB", {key}, "fPass").toString(), saved);
    EXPECT_EQ(w->windowTitle(), "abc.txt");
    EXPECT_EQ(QDir::cleanPath(QDir::currentPath()), QDir::cleanPath(scratch.file("files")));
    EXPECT_EQ(panel(w, 0).left(3), "作成　");
    EXPECT_EQ(panel(w, 1), "修正　" + QDate::currentDate().toString("yyyy/MM/dd"));
    EXPECT_EQ(historyRows(key), 1);
    EXPECT_EQ(lastHistory(key, "fOldFName").toString(), "見積A.nm8");
    EXPECT_EQ(filesIn("files"), (QStringList{"abc.txt.nm8", "見積A.nm8"}));
    SaveWindowEstimate(*w, scratch.file("reference.nm8"));
    EXPECT_EQ(scratch.read("files/abc.txt.nm8"), scratch.read("reference.nm8"));
    // Save now goes to the new file without a dialog.
    proposals.clear();
    w->state().SaveFlg = true;
    Save1Click(*w);
    EXPECT_TRUE(proposals.isEmpty());
    EXPECT_FALSE(w->state().SaveFlg);
    EXPECT_EQ(historyRows(key), 2);
    EXPECT_EQ(lastHistory(key, "fOldFName").toString(), "abc.txt.nm8");
}

TEST_F(SaveCommandTest, SaveGoesToSaveAsWithoutAnOwnCurrentFormatFile) {
    struct Case {
        QString name;
        QString pass;       // header path set before the save; "-" keeps the file's
        QString caption;    // "" keeps the window's
        QString proposal;   // what Save As proposes (IniFName 4)
    };
    const Case cases[] = {
        {"旧見積.nm8", "", "", "旧見積.nm8"},                            // opened as new: no path
        {"旧見積.nm8", "/old/旧見積.nm7", "", "旧見積.nm8"},               // opened from an older version
        {"旧見積.nm8", "-", "~=旧見積 0312_141503", "旧見積.nm8"},        // a backup copy
    };
    RegSettings::SetIniFName(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass.toStdString());
        TFrmMis* w = openSample(c.name);
        ASSERT_TRUE(w);
        if (c.pass != "-") changeHeader(w, "fPass", c.pass);
        if (!c.caption.isEmpty()) w->setWindowTitle(c.caption);
        proposals.clear();
        answer = scratch.file("files/新見積.nm8");
        w->state().SaveFlg = true;
        Save1Click(*w);
        EXPECT_EQ(proposals, QStringList{c.proposal});
        EXPECT_FALSE(w->state().SaveFlg);
        EXPECT_EQ(w->TblKen.FieldByName("fPass").AsString(), scratch.file("files/新見積.nm8"));
        EXPECT_EQ(w->windowTitle(), "新見積");
        EXPECT_TRUE(QFile::exists(scratch.file("files/新見積.nm8")));
        closeAll();
        QFile::remove(scratch.file("files/新見積.nm8"));
    }
}

// The tree's root node names the estimate: a new one by its caption, after
// Save As and after reopening by the file's name while the header names no
// construction or number, else by those.
TEST_F(SaveCommandTest, TheTreeRootNamesTheEstimateAfterSaveAsAndReopening) {
    auto rootText = [](TFrmMis* w) { return w->Tree1->topLevelItem(0)->text(0); };
    TFrmMis* w = New1Click();
    ASSERT_TRUE(w);
    EXPECT_EQ(rootText(w), w->windowTitle());
    answer = scratch.file("files/工事A.nm8");
    SaveAs1Click(*w);
    ASSERT_TRUE(boxes.shown.empty()) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(rootText(w), "工事A");
    w->showPage(kPageDetail);
    EXPECT_EQ(rootText(w), "工事A");
    closeAll();

    w = OpenMisFile(answer, kOpenNormal);
    ASSERT_TRUE(w);
    EXPECT_EQ(rootText(w), "工事A");
    w->showPage(kPageDetail);
    EXPECT_EQ(rootText(w), "工事A");
    // A number given, and then a construction name, take the root's text.
    changeHeader(w, "fMisNo2", "R8-002");
    w->showPage(kPageCover);
    w->showPage(kPageDetail);
    EXPECT_EQ(rootText(w), "R8-002");
    changeHeader(w, "fKMei", "本社改修工事");
    answer = scratch.file("files/工事B.nm8");
    SaveAs1Click(*w);
    EXPECT_EQ(rootText(w), "本社改修工事");
}

}  // namespace
}  // namespace nm
