// NM101 on the real data module: a fresh data folder starts, the main window
// takes its settings globals from the settings row, and the exit cleans up
// beside the program.
#include "app/data_module.h"
#include "platform/folder_lock.h"
#include "shell/settings_globals.h"
#include "shell/startup.h"
#include "shell_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace nm {
namespace {

class DataModuleWiring : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("NM_DATA_DIR");
        qputenv("NM_DATA_DIR", (env.scratch.path() + "/data/").toUtf8());
    }
    void TearDown() override {
        qputenv("NM_DATA_DIR", saved_);
        gBackUpDir.clear();
    }
    static void setDrv(const char* field, const QVariant& value) {
        FrmDbm->TblDrv.Edit();
        FrmDbm->TblDrv.FieldByName(QString::fromLatin1(field)).SetValue(value);
        FrmDbm->TblDrv.Post();
    }

    test::ShellScratch env;
    QByteArray saved_;
};

TEST_F(DataModuleWiring, FreshFolderStartsAndTheWindowReadsTheSettingsRow) {
    StartupPlan plan;
    plan.dataModule = dataModuleStep();
    addDataModuleServices(plan.mainWindow);
    test::HeadlessPortRegistration port;
    port.addTo(plan.mainWindow);
    // The settings row as a user left it, before the main window is created.
    const auto create = plan.dataModule.create;
    plan.dataModule.create = [&] {
        const int code = create();
        if (code == 0) {
            setDrv("fSuSyo", QVariant());  // Null: default 3
            setDrv("fTanSyo", "2");
            setDrv("fKinHa", "");         // empty: default 1
            setDrv("fGSyori", "2");
            setDrv("fOffHSW", 1);
            setDrv("fOffHin", "fMTan,fMGen");
            setDrv("fBkDay", 3);
        }
        return code;
    };
    gMeiCopyFlg = true;
    gUndoFlg = true;
    QString offHin;
    QString backupFolder;
    QString lockFile;
    FolderLock::Result whileRunning = FolderLock::Result::Taken;
    plan.messageLoop = [&](TFrmMain& main) {
        // While the program runs its settings folder is locked.
        lockFile = GetAliasPath(QStringLiteral("NMRAINI8")) + QString::fromLatin1(kFolderLockName);
        whileRunning = FolderLock(lockFile).tryTake(QStringLiteral("probe"));
        offHin = main.gOffHin;
        backupFolder = gBackUpDir;
        // An answer table left by a query beside the program.
        env.scratch.write("_QSQ9.DB", "q");
        main.close();
        return 0;
    };
    const StartupOutcome outcome = runNm101(plan);
    EXPECT_EQ(outcome.resultCode, 0);
    ASSERT_TRUE(outcome.mainWindowShown);
    EXPECT_EQ(whileRunning, FolderLock::Result::Held);
    EXPECT_EQ(FolderLock(lockFile).tryTake(QStringLiteral("probe")), FolderLock::Result::Taken);
    EXPECT_EQ(gSuSyo, 3);
    EXPECT_EQ(gTanSyo, 2);
    EXPECT_EQ(gKinHa, 1);
    EXPECT_EQ(gGSyori, 2);
    EXPECT_EQ(gSouTanSyo, 1);
    EXPECT_FALSE(gMeiCopyFlg);
    EXPECT_FALSE(gUndoFlg);
    EXPECT_EQ(offHin, QStringLiteral("fMTan,fMGen"));
    EXPECT_FALSE(backupFolder.isEmpty());
    EXPECT_FALSE(QFile::exists(env.scratch.file("_QSQ9.DB")));
    EXPECT_EQ(FrmDbm, nullptr);  // freed at the end
}

}  // namespace
}  // namespace nm
