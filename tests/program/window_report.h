// What the window probe (window_probe_plugin.cpp) reported of a program's
// windows, read from its file as the program appends to it: each object's
// texts in the order they appeared (a list box's rows, a status bar's texts,
// a button's "enabled" and "disabled"), the window with the focus, the
// modal dialog and where named controls lie.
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
    // The X window id of the window that has the keyboard focus, of the
    // modal dialog that blocks the others; empty when there is none.
    QString ActiveWindow();
    QString ModalDialog();
    // Where the named control lies in its window as last reported.
    std::optional<QRect> Place(const QString& name);
    // Waits up to `timeoutMs` until `done` holds.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs);

private:
    void Refresh();
    QString Last(const QString& object);

    QString file_;
    qint64 read_ = 0;
    std::map<QString, QStringList> texts_;
    std::map<QString, QRect> places_;
};

}  // namespace nm::test
