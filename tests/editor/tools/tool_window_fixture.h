// Estimate windows for the tests of the editing-tool commands: the line
// window fixture that removes again the commands a test registered, and the
// way to act on a tool's modal dialog once it shows.
#pragma once

#include "editor/line_window_fixture.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

namespace nm::test {

class ToolWindowFixture : public LineWindowFixture {
protected:
    // `handlers` are the commands the test's SetUp registers; each test ends
    // with them removed.
    explicit ToolWindowFixture(std::vector<const char*> handlers) : handlers_(std::move(handlers)) {}

    void TearDown() override {
        for (const char* h : handlers_) estimateCommands().remove(h);
        LineWindowFixture::TearDown();
    }

    // Acts on the dialog once it is the modal window (one dialog may still
    // be closing while the next is shown).
    template <class Dialog>
    static void whenShown(std::function<void(Dialog&)> act, int tries = 100) {
        QTimer::singleShot(tries == 100 ? 0 : 10, [act, tries] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!d && tries > 0) return whenShown<Dialog>(act, tries - 1);
            ASSERT_NE(d, nullptr);
            act(*d);
        });
    }

    // As whenShown, then closes the dialog when `act` left it open.
    template <class Dialog>
    static void whenShownThenClose(std::function<void(Dialog&)> act) {
        whenShown<Dialog>([act](Dialog& d) {
            act(d);
            if (d.isVisible()) d.reject();
        });
    }

private:
    std::vector<const char*> handlers_;
};

}  // namespace nm::test
