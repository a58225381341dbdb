// What the estimate-window benchmarks run in: the program's set-up of the
// shared fixture, and the stand-in main window shown and registered as the
// port. Built after the QApplication; the destructor withdraws the port.
#pragma once

#include "bench_main_window.h"
#include "estimate_fixture.h"

#include <QCoreApplication>

namespace nm::bench {

struct WindowBench : ProgramBench {
    WindowBench() {
        setMainWindowPort(&main);
        main.window.show();
        QCoreApplication::processEvents();
    }
    ~WindowBench() { setMainWindowPort(nullptr); }

    BenchMainWindow main;
};

}  // namespace nm::bench
