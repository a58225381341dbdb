// A data module over scratch folders (work tables, settings, masters, item
// master), a stand-in main window with an MDI area and a menu bar, and
// helpers that write rows and estimate files for the editor's tests.
#pragma once

#include "app/data_module.h"
#include "app/schema/catalogue.h"
#include "editor/window/estimate_window.h"
#include "editor/window/main_window_port.h"
#include "editor/files/new_estimate.h"
#include "platform/app_paths.h"
#include "platform/settings/registry.h"
#include "support/estimate_files.h"
#include "support/scratch.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace nm::test {

// The main window as the estimate windows see it: an MDI area, a menu bar
// with the main menus' merge groups, and tool buttons kept in maps.
class FakeMainWindow : public MainWindowPort {
public:
    FakeMainWindow() {
        window.resize(1400, 700);
        mdi = new QMdiArea(&window);
        window.setCentralWidget(mdi);
        for (auto [name, group] : {std::pair{"file1", 0}, {"K6", 3}, {"K7", 4}, {"Help1", 7}}) {
            auto* m = new QMenu(QString::fromLatin1(name), &window);
            m->setObjectName(QString::fromLatin1(name));
            m->setProperty("groupIndex", group);
            window.menuBar()->addMenu(m);
        }
    }
    // The menus shown in the bar, by name, in order.
    QStringList barMenus() const {
        QStringList names;
        for (QAction* a : window.menuBar()->actions())
            if (a->isVisible() && a->menu()) names << a->menu()->objectName();
        return names;
    }

    QMdiArea* mdiArea() override { return mdi; }
    QMenuBar* menuBar() override { return window.menuBar(); }
    void runCommand(const QString& component) override { commands << component; }
    void SpBtnInit() override { ++btnInits; enabled.clear(); }
    void setButtonEnabled(const QString& b, bool on) override { enabled[b] = on; }
    bool buttonEnabled(const QString& b) const override { return enabled.count(b) && enabled.at(b); }
    void setButtonDown(const QString& b, bool on) override { down[b] = on; }
    bool buttonDown(const QString& b) const override { return down.count(b) && down.at(b); }
    QStringList toolBarButtons(int) const override { return {}; }
    void setMenuChecked(const QString& item, bool on) override { down[item] = on; }
    bool menuChecked(const QString& item) const override { return buttonDown(item); }
    void SetStatusMsg(int hint) override { hints << hint; }
    void setStatusHint(const QString& text) override { hintTexts << text; }
    void clearStatusPanels() override {}
    void ensureGuides() override {}
    void hideCodeGuide() override { ++guideHides[0]; }
    void hideMaterialGuide() override { ++guideHides[1]; }
    QString memoTitle(int tab) const override { return memo[tab == 1]; }
    void setMemoTitle(int tab, const QString& t) override { memo[tab == 1] = t; }
    ProgramSettings settings() const override { return programSettings; }
    bool undoFlg() const override { return undo; }
    void setUndoFlg(bool v) override { undo = v; }
    int screenDpi() const override { return dpi; }

    QMainWindow window;
    QMdiArea* mdi = nullptr;
    QStringList commands;
    std::map<QString, bool> enabled, down;
    QList<int> hints;
    QStringList hintTexts;
    QString memo[2];
    ProgramSettings programSettings;
    bool undo = false;
    int dpi = 96;
    int btnInits = 0;
    int guideHides[2] = {0, 0};  // code guide, material guide
};

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::SetStorePathForTesting(scratch.file("registry.conf"));
        QDir().mkpath(scratch.file("prog"));
        SetProgramDirForTesting(scratch.file("prog"));
        dbm = std::make_unique<TFrmDbm>();
        for (const char* d : {"ini", "tbl", "hin", "files"}) QDir().mkpath(scratch.file(d));
        dbm->SetDatabaseFolder("NMRAINI8", scratch.file("ini"));
        dbm->SetDatabaseFolder("NMRATBL8", scratch.file("tbl"));
        dbm->SetDatabaseFolder("NMRAHIN8", scratch.file("hin"));
        schema::CreateMissingTables(dbm->DbIni, schema::DatabaseKind::WorkAndSettings);
        schema::CreateMissingTables(dbm->DbTbl, schema::DatabaseKind::Masters);
        schema::CreateMissingTables(dbm->DbHin, schema::DatabaseKind::ItemMaster);
        dbm->TblDrv.Open();
        FrmDbm = dbm.get();
        setMainWindowPort(&main);
        resetUntitledCounter();
    }

    void TearDown() override {
        closeAll();
        setMainWindowPort(nullptr);
        FrmDbm = nullptr;
        dbm.reset();
        SetProgramDirForTesting({});
        Registry::SetStorePathForTesting({});
    }

    // Frees every estimate window (no questions) and what was deleted later.
    static void closeAll() {
        const std::vector<TFrmMis*> open = estimateWindows();
        for (TFrmMis* w : open) w->discard();
        flush();
    }
    static void flush() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void append(const QString& file, const Values& values) { AppendRow(dbm->DbIni, file, values); }
    // Stores `total` as the estimate's amount in its header row, whatever
    // its lines add up to (the totals check then refuses it).
    void storeHeaderTotal(const QString& misNo, double total) {
        db::Table ken(dbm->DbIni, "M10KENMEI.DB");
        ken.Open();
        ASSERT_TRUE(ken.FindKey({misNo}));
        ken.Edit();
        ken.FieldByName("fKin").SetAsFloat(total);
        ken.Post();
    }
    void setDrv(const QString& field, const QVariant& value) {
        dbm->TblDrv.First();
        dbm->TblDrv.Edit();
        dbm->TblDrv.FieldByName(field).SetValue(value);
        dbm->TblDrv.Post();
    }

    // Rows of the estimate `key` in every work table.
    int rowsOf(const QString& key) {
        int n = 0;
        for (const char* file : {"M10KENMEI.DB", "M9MEISAI.DB", "M10KBN.DB", "M9memo.db", "M7Grid.DB",
                                 "M10MisLog.db", "M10RepName.DB"}) {
            db::Table t(dbm->DbIni, QLatin1String(file));
            t.Open();
            for (t.First(); !t.Eof(); t.Next())
                if (t.FieldByName("fMisNo").AsString() == key) ++n;
        }
        return n;
    }
    QVariant value(const QString& file, const QVariantList& key, const QString& field) {
        db::Table t(dbm->DbIni, file);
        t.Open();
        if (!t.FindKey(key)) return {};
        return t.FieldByName(field).Value();
    }

    // An estimate written to a .nm8 file under `name` in the scratch folder.
    using Line = EstimateFileLine;
    QString writeEstimate(const QString& name, const std::vector<Line>& lines,
                          const std::vector<std::pair<int, int>>& items, const Values& headerValues = {}) {
        const QString file = scratch.file("files/" + name);
        WriteEstimateFile(*dbm, file, lines, items, headerValues, scratch.file("files") + "/");
        return file;
    }

    ScratchDir scratch;
    std::unique_ptr<TFrmDbm> dbm;
    FakeMainWindow main;
    MessageRecorder boxes;
};

}  // namespace nm::test
