// The window probe's report read back; see window_report.h.
#include "program/window_report.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <algorithm>

namespace nm::test {

namespace {

// The kind's mark in the probe's lines ("<object>#<mark>").
QLatin1String MarkOf(WindowReport::Kind kind) {
    // The probe writes the combo box's mark, "text", for named line edits too, so ComboText also
    // returns a line edit's texts under its name.
    switch (kind) {
    case WindowReport::Kind::ListRow: return QLatin1String("row");
    case WindowReport::Kind::StatusText: return QLatin1String("status");
    case WindowReport::Kind::MessageText: return QLatin1String("message");
    case WindowReport::Kind::ButtonState: return QLatin1String("state");
    case WindowReport::Kind::ComboText: return QLatin1String("text");
    case WindowReport::Kind::ToolbarPlace: return QLatin1String("place");
    case WindowReport::Kind::InputMethodColumn: return QLatin1String("ime");
    case WindowReport::Kind::ToolWindowFrame: return QLatin1String("frame");
    case WindowReport::Kind::StatusBarTop: return QLatin1String("top");
    case WindowReport::Kind::MenuBarMenus: return QLatin1String("menus");
    }
    // Reached only for a value outside the enumeration; the empty mark makes the key "<object>#",
    // which no probe line uses.
    return {};
}

// Whether any process reports the state (more than its process id).
bool AnyReported(const std::map<QString, QString>& state) {
    // Each value is what followed the process id, so "@busy\t4321" leaves "" (idle) while
    // "@busy\t4321 busy" leaves "busy".
    return std::any_of(state.begin(), state.end(), [](const auto& p) { return !p.second.isEmpty(); });
}

}  // namespace

// Tests done before the deadline, so even a zero timeout checks once; it polls every 50 ms and
// returns false only after done failed past the deadline.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

// The map's operator[] makes an empty list for an object and kind never reported, so the caller
// gets an empty list rather than an error.
const QStringList& WindowReport::Texts(const QString& object, Kind kind) {
    Refresh();
    return texts_[object + QLatin1Char('#') + MarkOf(kind)];
}

namespace {

// Whether the process still runs: one that ended without a word (killed)
// holds no windows, and its last ids may be another program's now.
bool Running(const QString& process) {
    // A process that is gone has no stat file, and a zombie shows state Z after its name in
    // parentheses.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    return stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z ");
}

}  // namespace

// The first running process whose last window list holds the window decides; an empty active or
// modal entry means that process reported only its id.
bool WindowReport::Active(const QString& window) {
    Refresh();
    for (const auto& [process, windows] : windows_) {
        if (!windows.split(QLatin1Char(' ')).contains(window) || !Running(process)) continue;
        const QString active = active_[process], modal = modal_[process];
        return (active.isEmpty() || active == window) && (modal.isEmpty() || modal == window);
    }
    return false;
}

// Blocked only when that process reports a modal dialog other than this window.
bool WindowReport::Blocked(const QString& window) {
    Refresh();
    for (const auto& [process, windows] : windows_) {
        if (!windows.split(QLatin1Char(' ')).contains(window) || !Running(process)) continue;
        const QString modal = modal_[process];
        return !modal.isEmpty() && modal != window;
    }
    return false;
}

// Places are keyed by name alone, so the latest line from any window or process wins.
std::optional<QRect> WindowReport::Place(const QString& name) {
    Refresh();
    const auto it = places_.find(name);
    if (it == places_.end()) return std::nullopt;
    return it->second;
}

bool WindowReport::PopupOpen() {
    Refresh();
    return AnyReported(popup_);
}

// With several processes, the first in the map's string order of process ids that reports a menu
// is returned.
QString WindowReport::OpenMenu() {
    Refresh();
    for (const auto& [process, menu] : menu_)
        if (!menu.isEmpty()) return menu;
    return {};
}

bool WindowReport::ModalOpen() {
    Refresh();
    return AnyReported(modal_);
}

QString WindowReport::Focused() {
    Refresh();
    for (const auto& [process, focus] : focus_)
        if (!focus.isEmpty()) return focus;
    return {};
}

bool WindowReport::Busy() {
    Refresh();
    return AnyReported(busy_);
}

// Refreshing before each test lets done see the lines appended while waiting.
bool WindowReport::WaitFor(const std::function<bool()>& done, int timeoutMs) {
    return WaitUntil([&] {
        Refresh();
        return done();
    }, timeoutMs);
}

// Takes in the complete lines appended since the last look.
void WindowReport::Refresh() {
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(read_)) return;
    const QByteArray bytes = f.readAll();
    // Only complete lines are taken: a line the probe is still writing stays past read_ for the
    // next call.
    const qsizetype end = bytes.lastIndexOf('\n');
    if (end < 0) return;
    read_ += end + 1;
    for (const QByteArray& line : bytes.left(end).split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) continue;
        const QString object = QString::fromUtf8(line.left(tab)), text = QString::fromUtf8(line.mid(tab + 1));
        if (object == QLatin1String("@place")) {
            const QStringList v = text.split(QLatin1Char(' '));
            // Five fields give a rectangle, while "<name> hidden" removes the place; other counts
            // are ignored.
            if (v.size() == 5) places_[v[0]] = QRect(v[1].toInt(), v[2].toInt(), v[3].toInt(), v[4].toInt());
            else if (v.size() == 2) places_.erase(v[0]);
            continue;
        }
        std::map<QString, QString>* state = object == QLatin1String("@active")    ? &active_
                                            : object == QLatin1String("@modal")   ? &modal_
                                            : object == QLatin1String("@popup")   ? &popup_
                                            : object == QLatin1String("@menu")    ? &menu_
                                            : object == QLatin1String("@busy")    ? &busy_
                                            : object == QLatin1String("@windows") ? &windows_
                                            : object == QLatin1String("@focus")   ? &focus_
                                                                                  : nullptr;
        if (state) {
            (*state)[text.section(QLatin1Char(' '), 0, 0)] = text.section(QLatin1Char(' '), 1);
            continue;
        }
        // Other lines pile up in order under "<object>#<kind>", so a text that returns is listed
        // again.
        texts_[object] << text;
    }
}

}  // namespace nm::test
