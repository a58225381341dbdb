// A virtual X server and real input events for the program tests; see
// x_session.h.
#include "program/x_session.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>
#include <xcb/xcb.h>
#include <map>
#include <unistd.h>

namespace nm::test {

namespace {

bool displayTaken(int n) {
    return QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
           QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
}

// The process id that the display's lock file names (0 when none).
qint64 lockHolder(int n) {
    QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(n));
    return lock.open(QIODevice::ReadOnly) ? lock.readAll().trimmed().toLongLong() : 0;
}

}  // namespace

XSession::XSession() {
    const int first = 200 + int(::getpid() % 700);
    for (int n = first; n < first + 50; ++n) {
        if (displayTaken(n)) continue;
        display_ = QStringLiteral(":%1").arg(n);
        server_.setProgram(QStringLiteral("Xvfb"));
        // -noreset: the server stays as it is between clients (each xdotool
        // call is one); a program connecting while it reset itself after
        // the last client's end would be refused.
        server_.setArguments({display_, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.start();
        if (!server_.waitForStarted(10000)) break;
        // Up when a client can ask it for its screen and the display's lock
        // file names this server: another server that took the number a
        // moment earlier (a client would reach that one) makes this one end.
        const QDeadlineTimer deadline(60000);
        while (server_.state() == QProcess::Running && !deadline.hasExpired()) {
            if (lockHolder(n) == server_.processId() && Xdo({QStringLiteral("getdisplaygeometry")}, 5000)) return;
            QThread::msleep(100);
        }
        server_.kill();
        server_.waitForFinished(5000);
    }
    display_.clear();
}

XSession::~XSession() {
    if (windowManager_.state() != QProcess::NotRunning) {
        windowManager_.terminate();
        if (!windowManager_.waitForFinished(5000)) {
            windowManager_.kill();
            windowManager_.waitForFinished(5000);
        }
    }
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

void XSession::BindUnicodeKeys(const QStringList& arguments) const {
    static const QRegularExpression unicodeKey(QStringLiteral("^U([0-9A-F]{4,6})$"));
    std::vector<xcb_keysym_t> wanted;
    for (const QString& argument : arguments)
        if (const auto m = unicodeKey.match(argument); m.hasMatch())
            wanted.push_back(xcb_keysym_t(0x01000000 + m.captured(1).toUInt(nullptr, 16)));
    if (wanted.empty()) return;
    xcb_connection_t* c = xcb_connect(display_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int min = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(min), uint8_t(count)), nullptr);
    if (map && map->keysyms_per_keycode >= 2) {
        const int per = map->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        std::set<xcb_keysym_t> bound(syms, syms + count * per);
        // Spare key codes from the top, those without any keysym.
        int spare = min + count - 1;
        for (const xcb_keysym_t sym : wanted) {
            if (bound.count(sym)) continue;
            while (spare >= min && std::any_of(syms + (spare - min) * per, syms + (spare - min + 1) * per,
                                               [](xcb_keysym_t s) { return s != 0; }))
                --spare;
            if (spare < min) break;
            std::vector<xcb_keysym_t> row(size_t(per), 0);
            row[0] = row[1] = sym;
            xcb_change_keyboard_mapping(c, 1, xcb_keycode_t(spare), uint8_t(per), row.data());
            bound.insert(sym);
            --spare;
        }
        // A round trip: the server has changed the map before xdotool reads it.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    free(map);
    xcb_disconnect(c);
}

bool XSession::Xdo(const QStringList& arguments, int timeoutMs, QString* output) const {
    BindUnicodeKeys(arguments);
    QProcess xdo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    xdo.setProcessEnvironment(env);
    xdo.start(QStringLiteral("xdotool"), arguments);
    if (!xdo.waitForFinished(timeoutMs)) {
        xdo.kill();
        xdo.waitForFinished(5000);
        return false;
    }
    if (output) *output = QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
    return xdo.exitStatus() == QProcess::NormalExit && xdo.exitCode() == 0;
}

QString XSession::WaitForWindow(const QString& namePattern, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QString found;
        if (Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern},
                5000, &found) &&
            !found.isEmpty())
            return found.section(QLatin1Char('\n'), 0, 0);
        QThread::msleep(200);
    }
    return {};
}

int XSession::VisibleWindows(const QString& namePattern) const {
    QString found;
    Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern}, 5000, &found);
    return int(found.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

bool XSession::WaitUntilGone(const QString& namePattern, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (VisibleWindows(namePattern) == 0) return true;
        QThread::msleep(200);
    }
    return false;
}

bool XSession::Focus(const QString& window) const {
    return Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, 10000);
}

bool XSession::StartWindowManager() {
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty() || !Running()) return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    windowManager_.setProcessEnvironment(env);
    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.start(openbox, {});
    if (!windowManager_.waitForStarted(10000)) return false;
    // Up when it answers for the desktops, as a window manager does.
    const QDeadlineTimer deadline(30000);
    while (windowManager_.state() == QProcess::Running && !deadline.hasExpired()) {
        if (Xdo({QStringLiteral("get_num_desktops")}, 5000)) return true;
        QThread::msleep(100);
    }
    return false;
}

QStringList XSession::StackingOrder() const {
    QStringList order;
    xcb_connection_t* c = xcb_connect(display_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return order;
    }
    const char name[] = "_NET_CLIENT_LIST_STACKING";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(sizeof name - 1), name), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* list = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (list && list->format == 32) {
            const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
            for (int i = 0; i < xcb_get_property_value_length(list) / 4; ++i) order << QString::number(windows[i]);
        }
        free(list);
    }
    free(atom);
    xcb_disconnect(c);
    return order;
}

QRect XSession::FrameGeometry(const QString& window) const {
    QRect frame;
    xcb_connection_t* c = xcb_connect(display_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return frame;
    }
    // Up from the window to the child of the root that holds it.
    xcb_window_t top = xcb_window_t(window.toULong());
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
        if (!tree) {
            top = XCB_WINDOW_NONE;
            break;
        }
        const bool belowRoot = tree->parent == tree->root;
        if (!belowRoot) top = tree->parent;
        free(tree);
        if (belowRoot) break;
    }
    if (top != XCB_WINDOW_NONE) {
        if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr)) {
            frame = QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
            free(g);
        }
    }
    xcb_disconnect(c);
    return frame;
}

KeyScript& KeyScript::Keys(const QString& keys) {
    args_ << QStringLiteral("key") << QStringLiteral("--delay") << delay_;
    args_ << keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return *this;
}

// Text goes as key names: xdotool's own "type" takes every word after it
// as text, so that nothing could follow it in the same call. A character
// beyond ASCII goes as its Unicode keysym ("UFF11" for "１"), which Xdo binds
// to a spare key code of its own before the call, as a keyboard mapped to it
// would send it.
KeyScript& KeyScript::Text(const QString& text) {
    static const std::map<QChar, QString> names = {
        {QLatin1Char('/'), QStringLiteral("slash")},       {QLatin1Char('.'), QStringLiteral("period")},
        {QLatin1Char('-'), QStringLiteral("minus")},       {QLatin1Char('_'), QStringLiteral("underscore")},
        {QLatin1Char(' '), QStringLiteral("space")},       {QLatin1Char(':'), QStringLiteral("colon")},
        {QLatin1Char('~'), QStringLiteral("asciitilde")}, {QLatin1Char('='), QStringLiteral("equal")},
    };
    QStringList keys;
    for (const QChar c : text) {
        const auto it = names.find(c);
        if (it != names.end())
            keys << it->second;
        else if (c.unicode() > 0x7F)
            keys << QStringLiteral("U%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else
            keys << QString(c);
    }
    return Keys(keys.join(QLatin1Char(' ')));
}

KeyScript& KeyScript::Pause(double seconds) {
    args_ << QStringLiteral("sleep") << QString::number(seconds);
    return *this;
}

}  // namespace nm::test
