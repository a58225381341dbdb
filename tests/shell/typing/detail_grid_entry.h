// An estimate window's detail grid made ready for the keyboard, as the
// user's click into it and NM101's main window leave it.
#pragma once

#include "editor/window/estimate_window.h"
#include "shell/window/enter_key_hook.h"
#include "shell/wiring/editor_wiring.h"

#include <QApplication>
#include <memory>

namespace nm::test {

// The detail page of `w` with its root item's lines, `active` the active
// window and the focus in the grid (taken back from the guide windows that
// open with an estimate).
inline void focusDetailGrid(TFrmMis& w, QWidget* active) {
    QCoreApplication::processEvents();
    w.showPage(kPageDetail);
    w.SetMeisai(0);
    QApplication::setActiveWindow(active);
    w.DBGrd1->setFocus();
    QCoreApplication::processEvents();
}

// The main window's Enter hook for `w`, filtering the application's events
// while the returned hook lives; none when the editor gives no link to `w`.
inline std::unique_ptr<EnterKeyHook> hookEnterKey(TFrmMis& w) {
    MainWindowServices services;
    addEditorServices(services);
    EstimateWindowLink* link = services.estimateLink(&w);
    if (!link) return nullptr;
    auto hook = std::make_unique<EnterKeyHook>([link, &w] { return EnterKeyTarget{link, &w}; }, nullptr);
    qApp->installEventFilter(hook.get());
    return hook;
}

}  // namespace nm::test
