// Test helpers for the main window: a scratch program folder and registry
// file, a message recorder, and a stand-in estimate window that records what
// the main window asks of it.
#pragma once

#include "editor/window/main_window_port.h"
#include "platform/app_paths.h"
#include "platform/settings/registry.h"
#include "shell/window/estimate_link.h"
#include "shell/window/main_window.h"
#include "support/scratch.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <memory>
#include <vector>

namespace nm::test {

// Points the program folder (NM101.ini) and the registry at a scratch folder
// for the test's lifetime and records the message boxes.
class ShellScratch {
public:
    ShellScratch() {
        SetProgramDirForTesting(scratch.path());
        Registry::SetStorePathForTesting(scratch.file("registry.conf"));
    }
    ~ShellScratch() {
        Registry::SetStorePathForTesting({});
        SetProgramDirForTesting({});
    }
    ScratchDir scratch;
    MessageRecorder messages;
};

// A headless main-window port that a main window of the test registers when
// it is created (services.registerMainWindow); withdrawn with this object.
class HeadlessPortRegistration {
public:
    void addTo(MainWindowServices& services) {
        services.registerMainWindow = [this](TFrmMain&) { setMainWindowPort(&port); };
    }
    ~HeadlessPortRegistration() {
        if (hasMainWindowPort() && &mainWindowPort() == &port) setMainWindowPort(nullptr);
    }
    HeadlessMainWindow port;
};

// An estimate window as the main window sees it.
class FakeEstimate : public QWidget, public EstimateWindowLink {
public:
    struct Call {
        QString handler;
        QString senderItem;
        QString senderButton;
    };
    void runHandler(const QString& handler, const QString& senderItem,
                    const QString& senderButton) override {
        calls.push_back({handler, senderItem, senderButton});
    }
    void clickMenuItem(const QString& item) override { calls.push_back({QStringLiteral("click"), item, {}}); }
    QString selectedGridField() const override { return field; }
    QString activePageName() const override { return page; }
    bool treeVisible() const override { return tree; }
    void setTreeVisible(bool visible) override { tree = visible; }
    void setAutoMasterChecked(bool checked) override { autoMaster = checked; }
    bool orderPrintEnabled() const override { return orderPrint; }
    int errIX() const override { return errIx; }
    GridEntryState gridEntryState() const override { return grid; }
    bool tableFormInput() const override { return tableForm; }
    bool lineInserting() const override { return inserting; }
    void setLastKey(int key) override { lastKey = key; }
    FocusKind focusKind(const QWidget* widget) const override {
        return widget == gridControl ? FocusKind::DetailGrid
             : widget == editControl ? FocusKind::DataEdit
                                     : FocusKind::Other;
    }

    std::vector<Call> calls;
    QString field;
    QString page = QStringLiteral("Tbs1");
    bool tree = true;
    bool autoMaster = false;
    bool orderPrint = false;
    int errIx = 999;
    GridEntryState grid;
    bool tableForm = false;
    bool inserting = false;
    int lastKey = -1;
    const QWidget* gridControl = nullptr;
    const QWidget* editControl = nullptr;
};

inline EstimateLinkFinder fakeEstimateFinder() {
    return [](QWidget* w) -> EstimateWindowLink* { return dynamic_cast<FakeEstimate*>(w); };
}

// Opens a stand-in estimate window as the current MDI child.
inline FakeEstimate* openFakeEstimate(TFrmMain& main) {
    auto* mis = new FakeEstimate;
    QMdiSubWindow* sub = main.mdiArea()->addSubWindow(mis);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    main.mdiArea()->setActiveSubWindow(sub);
    return mis;
}

}  // namespace nm::test
