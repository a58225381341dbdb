// What the estimate-window benchmarks run in: the registry and the program
// folder in a temporary directory, the data module over folders of it with
// every table made, and the stand-in main window shown and registered as
// the port. Built after the QApplication; the destructor undoes the
// registrations.
#pragma once

#include "app/data_module.h"
#include "bench_main_window.h"
#include "estimate_fixture.h"
#include "platform/app_paths.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace nm::bench {

struct WindowBench {
    WindowBench() {
        Registry::SetStorePathForTesting(dir.filePath("registry.conf"));
        SetProgramDirForTesting(dir.path());
        prepareDataModule(dbm, dir);
        dbm.TblDrv.Open();
        FrmDbm = &dbm;
        setMainWindowPort(&main);
        main.window.show();
        QCoreApplication::processEvents();
    }
    ~WindowBench() {
        setMainWindowPort(nullptr);
        FrmDbm = nullptr;
        Registry::SetStorePathForTesting({});
        SetProgramDirForTesting({});
    }
    WindowBench(const WindowBench&) = delete;
    WindowBench& operator=(const WindowBench&) = delete;

    QTemporaryDir dir;
    TFrmDbm dbm;
    BenchMainWindow main;
};

}  // namespace nm::bench
