// What the window probe (window_probe_plugin.cpp) reported of a program's
// windows, read from its file as the program appends to it: each object's
// texts in the order they appeared (a list box's rows, a status bar's texts,
// a button's "enabled" and "disabled", a combo box's text, a toolbar's
// place), the window with the focus, the modal dialog and where named
// controls lie.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace nm::test {

class WindowReport {
public:
    explicit WindowReport(QString file) : file_(std::move(file)) {}

    const QStringList& Texts(const QString& object);
    // Whether the window of this X window id takes keys: its program has
    // the focus there or in none of its windows, and no other dialog of it
    // blocks that window.
    bool Active(const QString& window);
    // Where the named control lies in its window as last reported.
    std::optional<QRect> Place(const QString& name);
    // Waits up to `timeoutMs` until `done` holds.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs);

private:
    void Refresh();

    QString file_;
    qint64 read_ = 0;
    std::map<QString, QStringList> texts_;
    std::map<QString, QRect> places_;
    // Per process id, the window with the focus, the modal dialog and the
    // visible windows.
    std::map<QString, QString> active_, modal_, windows_;
};

}  // namespace nm::test
