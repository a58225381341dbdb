// The exit: closing the estimate windows (a cancelled save question stops
// everything), deleting undo snapshots, old backups and query answer tables,
// and saving the view settings.
#include "platform/errors.h"
#include "platform/settings/registry.h"
#include "platform/settings/registry_settings.h"
#include "shell/exit_cleanup.h"
#include "shell/window/main_window.h"
#include "shell_fixture.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace nm {
namespace {

// Each case takes a backup made at 09:00 UTC on 1 March. A backup expires only once the start of
// today is strictly later than its creation time plus the keep days. With fBkDay 10 the period
// ends at 09:00 on 11 March, so the 11th is kept and the 12th is not.
TEST(ExitCleanup, BackupKeepingPeriod) {
    const QDateTime created(QDate(2024, 3, 1), QTime(9, 0), QTimeZone::utc());
    struct Case {
        int fBkDay;
        QDate today;
        bool expired;
    };
    // Per these cases, fBkDay 0 behaves like 10 days, and fBkDay 1 ends at 09:00 on 2 March, so 2
    // March is kept and 3 March expires.
    const Case cases[] = {
        {10, QDate(2024, 3, 11), false},  // midnight of the 11th is before 09:00 of the 11th
        {10, QDate(2024, 3, 12), true},
        {0, QDate(2024, 3, 11), false},  // 0 keeps for 10 days
        {0, QDate(2024, 3, 12), true},
        {1, QDate(2024, 3, 2), false},
        {1, QDate(2024, 3, 3), true},
        {30, QDate(2024, 3, 12), false},
    };
    // The fBkDay and the ISO date are streamed into the failure message so a failing row can be
    // identified.
    for (const Case& c : cases)
        EXPECT_EQ(backupExpired(created, backupKeepDays(c.fBkDay), c.today), c.expired)
            << c.fBkDay << " " << c.today.toString(Qt::ISODate).toStdString();
    // Exactly at the end of the period is not later.
    const QDateTime midnight(QDate(2024, 3, 1), QTime(0, 0), QTimeZone::utc());
    // Created at midnight on 1 March with 10 days, the period ends at midnight on 11 March, which
    // equals the start of that day, so the backup is not expired.
    EXPECT_FALSE(backupExpired(midnight, 10, QDate(2024, 3, 11)));
}

// Only names of the form "~=…nm8" lying directly in the folder are candidates, and the extension
// matches in any case. A folder with such a name, a file one level down, and names with another
// prefix, extension or suffix are all left alone.
TEST(ExitCleanup, OldBackupsOnlyMatchingFilesDirectlyInTheFolder) {
    test::ScratchDir dir;
    for (const char* name : {"~=a.nm8", "~=B.NM8", "~=new.nm8", "a.nm8", "~=a.nm5", "~=a.nm8.bak"})
        dir.write(name, "x");
    QDir(dir.path()).mkdir("~=sub.nm8");
    QDir(dir.path()).mkdir("inner");
    dir.write("inner/~=deep.nm8", "x");
    // The creation-time callback replaces the file system's dates: every file is from 2020 except
    // "~=new.nm8", whose ten-day period runs past 12 March.
    const QDateTime old(QDate(2020, 1, 1), QTime(12, 0));
    const QDateTime recent(QDate(2024, 3, 10), QTime(12, 0));
    const auto createdAt = [&](const QString& path) {
        return path.endsWith("~=new.nm8") ? recent : old;
    };
    // The return value counts deleted backups: "~=a.nm8" and "~=B.NM8".
    EXPECT_EQ(deleteOldBackups(dir.path(), 0, QDate(2024, 3, 12), createdAt), 2);
    EXPECT_FALSE(QFile::exists(dir.file("~=a.nm8")));
    EXPECT_FALSE(QFile::exists(dir.file("~=B.NM8")));
    for (const char* kept : {"~=new.nm8", "a.nm8", "~=a.nm5", "~=a.nm8.bak", "inner/~=deep.nm8", "~=sub.nm8"})
        EXPECT_TRUE(QFileInfo::exists(dir.file(kept))) << kept;
    // The hidden spare of a deleted copy goes with it; one of a kept copy
    // stays, as do files that only look like spares.
    for (const char* name : {".~~=a.nm8.spare", ".~~=new.nm8.spare", ".~~=gone.nm8.spare", ".~.spare", "~=x.spare"})
        dir.write(name, "s");
    // This pass deletes no backups, so it returns 0. It still removes the spares whose backup is
    // absent, whether that backup was deleted earlier or never existed. The return value therefore
    // counts backups, not spares.
    EXPECT_EQ(deleteOldBackups(dir.path(), 0, QDate(2024, 3, 12), createdAt), 0);
    for (const char* gone : {".~~=a.nm8.spare", ".~~=gone.nm8.spare"})
        EXPECT_FALSE(QFile::exists(dir.file(gone))) << gone;
    for (const char* kept : {".~~=new.nm8.spare", ".~.spare", "~=x.spare", "~=new.nm8"})
        EXPECT_TRUE(QFile::exists(dir.file(kept))) << kept;
    // No backup folder: nothing at all.
    EXPECT_EQ(deleteOldBackups(QString(), 0, QDate(2030, 1, 1), createdAt), 0);
}

// Query answer tables are "_QSQ" names with a ".DB" extension in any case, with or without digits,
// so three go. "QSQ1.DB" lacks the underscore and "_QSQ1.PX" has another extension.
TEST(ExitCleanup, QueryAnswerTablesAndUndoSnapshots) {
    test::ScratchDir dir;
    for (const char* name : {"_QSQ0.DB", "_qsq12.db", "_QSQ.DB", "QSQ1.DB", "_QSQ1.PX", "temp001.dat",
                             "temp002.dat", "temp003.dat"})
        dir.write(name, "x");
    EXPECT_EQ(deleteQueryAnswerTables(dir.path()), 3);
    // The remaining file list shows that the undo-snapshot cleanup removes "temp001.dat" and
    // "temp002.dat" but leaves "temp003.dat".
    deleteUndoSnapshots(dir.path());
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    // The list is sorted so the comparison uses QString's own ordering, whatever order entryList
    // returned.
    left.sort();
    EXPECT_EQ(left, QStringList({"QSQ1.DB", "_QSQ1.PX", "temp003.dat"}));
}

// An estimate window whose save question the user answers.
class AskingChild : public QWidget {
public:
    explicit AskingChild(bool cancel) : cancel_(cancel) {}
    // Counts the close events this window received, whether it accepted them or refused them.
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++asked;
        // Ignoring the close event refuses the close, which is what a cancelled save question does
        // to the main window's exit.
        if (cancel_) event->ignore();
    }

private:
    bool cancel_;
};

// Builds a main window with injected folders and dates, and plants one file for each cleanup step:
// two undo snapshots in the settings folder, one backup, and one query answer table in the shell
// scratch folder.
struct ExitFixture {
    test::ShellScratch env;
    test::ScratchDir settings;
    test::ScratchDir backups;
    std::unique_ptr<TFrmMain> main;

    ExitFixture() {
        settings.write("temp001.dat", "u");
        settings.write("temp002.dat", "u");
        backups.write("~=old.nm8", "b");
        env.scratch.write("_QSQ3.DB", "q");
        MainWindowServices services;
        // The folder services return paths ending in a slash.
        services.settingsFolder = [this] { return settings.path() + "/"; };
        services.backupFolder = [this] { return backups.path() + "/"; };
        // A keep setting of 0 means 10 days. Today is set 11 days ahead, so the freshly written
        // "~=old.nm8" is already expired when the program exits.
        services.backupDays = [] { return 0; };
        services.today = [] { return QDate::currentDate().addDays(11); };
        main = std::make_unique<TFrmMain>(services);
        main->show();
    }
    AskingChild* addChild(bool cancel) {
        auto* child = new AskingChild(cancel);
        QMdiSubWindow* sub = main->mdiArea()->addSubWindow(child);
        // With delete-on-close, a child that accepts its close is destroyed and drops out of
        // subWindowList, which the tests count.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        return child;
    }
    bool cleanedUp() const {
        return !QFile::exists(settings.file("temp001.dat")) && !QFile::exists(settings.file("temp002.dat")) &&
               !QFile::exists(backups.file("~=old.nm8")) && !QFile::exists(env.scratch.file("_QSQ3.DB"));
    }
    // This is not the negation of cleanedUp: a partial cleanup makes both checks false.
    bool nothingCleaned() const {
        return QFile::exists(settings.file("temp001.dat")) && QFile::exists(settings.file("temp002.dat")) &&
               QFile::exists(backups.file("~=old.nm8")) && QFile::exists(env.scratch.file("_QSQ3.DB"));
    }
};

// Both children accept, so close succeeds. Then the files are deleted and the bar width and status
// bar settings are written.
TEST(Exit, ClosesEveryEstimateWindowThenCleansUp) {
    ExitFixture f;
    f.addChild(false);
    f.addChild(false);
    EXPECT_TRUE(f.main->close());
    EXPECT_TRUE(f.main->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(f.cleanedUp());
    EXPECT_TRUE(RegSettings::BarWidth().has_value());
    EXPECT_TRUE(RegSettings::StBar());
}

// The active child is asked first and closes. The first child then refuses, so the exit stops with
// one sub-window left, no file deleted and no registry key created.
TEST(Exit, CancelledSaveQuestionKeepsEverything) {
    ExitFixture f;
    AskingChild* keeps = f.addChild(true);
    f.addChild(false);  // active: asked first, closes
    EXPECT_FALSE(f.main->close());
    EXPECT_TRUE(f.main->isVisible());
    EXPECT_EQ(keeps->asked, 1);
    EXPECT_EQ(f.main->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(f.nothingCleaned());
    EXPECT_FALSE(Registry::KeyExists(gRegKey));  // no registry value written
}

TEST(Exit, SilentAbortOfAnEstimateWindowKeepsEverything) {
    class Aborting : public QWidget {
    protected:
        void closeEvent(QCloseEvent*) override { throw Abort(); }
    };
    ExitFixture f;
    QMdiSubWindow* sub = f.main->mdiArea()->addSubWindow(new Aborting);
    sub->show();
    // A closeEvent that throws Abort makes FormClose return false instead of letting the exception
    // out, and no cleanup follows.
    EXPECT_FALSE(f.main->FormClose());
    EXPECT_TRUE(f.nothingCleaned());
    EXPECT_FALSE(Registry::KeyExists(gRegKey));
    delete sub;
}

}  // namespace
}  // namespace nm

namespace nm {
namespace {

// F1, K1 and A1 ask one question with one beep. Only a Yes with no refusing child closes the
// program and then starts the converter. N2 starts its program without asking and leaves the main
// window open.
TEST(ProgramsByName, ConvertersStartOnlyAfterTheProgramClosed) {
    struct Case {
        const char* item;
        MsgResult answer;
        bool childCancels;
        const char* started;  // "" when nothing starts
    };
    const Case cases[] = {
        {"F1", MsgResult::Yes, false, "NMMigrate"},
        {"K1", MsgResult::Yes, false, "NMItemConv"},
        {"A1", MsgResult::Yes, false, "NMMasterConv"},
        {"F1", MsgResult::No, false, ""},
        {"F1", MsgResult::Yes, true, ""},  // a save question was cancelled
        {"N2", MsgResult::No, false, "NMLayoutV8"},  // the designer asks nothing
    };
    for (const Case& c : cases) {
        test::ShellScratch env;
        // The queued answer is consumed by the question's message box.
        env.messages.answers = {c.answer};
        QStringList started;
        MainWindowServices services;
        services.startProgram = [&](const QString& program) { started << program; };
        TFrmMain main(services);
        main.show();
        // A refusing child makes the program's own close fail, so even a Yes starts nothing.
        if (c.childCancels) main.mdiArea()->addSubWindow(new AskingChild(true))->show();
        main.runCommand(QString::fromLatin1(c.item));
        EXPECT_EQ(started.join(','), QString::fromLatin1(c.started)) << c.item;
        // N2 is the only item in the table that asks nothing.
        const bool asked = QByteArray(c.item) != "N2";
        EXPECT_EQ(env.messages.texts(),
                  asked ? QStringList({"\r\nネモリアを終了してから変換処理を行います。続行しますか？"}) : QStringList())
            << c.item;
        EXPECT_EQ(env.messages.beeps, asked ? 1 : 0);
        // The main window stays visible when nothing started or when nothing was asked. After a
        // Yes that started a converter, it is hidden.
        EXPECT_EQ(main.isVisible(), started.isEmpty() || !asked) << c.item;
        main.mdiArea()->closeAllSubWindows();
    }
}

// A converter missing beside the program is reported before anything is
// asked or closed.
TEST(ProgramsByName, AMissingConverterKeepsTheProgramOpen) {
    test::ShellScratch env;
    QStringList started, lookedFor;
    MainWindowServices services;
    services.startProgram = [&](const QString& program) { started << program; };
    services.programPresent = [&](const QString& program) {
        lookedFor << program;
        return false;
    };
    TFrmMain main(services);
    main.show();
    for (const char* item : {"K1", "A1", "F1"}) main.runCommand(QString::fromLatin1(item));
    // Each item checks for its own program before doing anything: K1 for NMItemConv, A1 for
    // NMMasterConv, F1 for NMMigrate. These are the same names the table above expects to start.
    EXPECT_EQ(lookedFor, (QStringList{"NMItemConv", "NMMasterConv", "NMMigrate"}));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(env.messages.shown.empty());  // the look-up itself reports
    EXPECT_TRUE(main.isVisible());
}

}  // namespace
}  // namespace nm
