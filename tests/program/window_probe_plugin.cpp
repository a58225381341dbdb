// A Qt plugin that a program test loads into the program under test
// (QT_PLUGIN_PATH naming the folder above its "generic" folder,
// QT_QPA_GENERIC_PLUGINS "nmwindowprobe:<file>"): while the program runs, it
// appends to <file> what its visible windows show, one line per change, as
// "<object name>\t<text>": each row added to a list box, each new text of a
// status bar (its message and its labels) and of a message box, "enabled"
// or "disabled" when a button's state changes, each new text a named combo
// box shows, each new place of a named toolbar on the screen ("x,y,w,h", or
// "hidden"), and the places a user sees, under the object's name with a
// mark: "<status bar>#top\t<y>" on the screen and "<tool window>#frame\t<x>
// <y> <w> <h>" with its window manager's frame. Lines of the key "@active" give the process id
// and the X window id of the window that has the keyboard focus (none when
// none has), "@modal" that of the modal dialog that blocks the others, and
// "@windows" those of its visible windows (a program started by the program
// under test reports to the same file); "@place" gives "<name> <x> <y>
// <width> <height>", where a named button or combo box, or the tool button
// of a named action, lies in its window (a tool bar's buttons move with the
// width of its boxes, which the installed fonts decide). Each is written
// when it changes. It looks whenever the program's event loop runs (also
// inside a long routine that lets pending events be processed), so a test
// reads the window as a user sees it, without the program knowing, and
// types into a window only once no dialog blocks it.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <map>

namespace {

class WindowProbe : public QObject {
public:
    explicit WindowProbe(const QString& fileName) : file_(fileName) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        timer_.callOnTimeout(this, &WindowProbe::look);
        timer_.start(30);
    }
private:
    void note(QByteArray& out, const QObject* o, const QString& text, const char* mark = "") {
        out += o->objectName().toUtf8() + mark + '\t' + text.toUtf8().replace('\n', ' ') + '\n';
    }

    // The process and the X window of a top-level widget, as xdotool names
    // it.
    static QString idOf(const QWidget* window) {
        QString id = QString::number(QCoreApplication::applicationPid());
        if (window && window->internalWinId()) id += QLatin1Char(' ') + QString::number(window->internalWinId());
        return id;
    }

    void noteChange(QByteArray& out, const char* key, const QString& text) {
        QString& last = texts_[QLatin1String(key)];
        if (text == last) return;
        last = text;
        out += QByteArray(key) + '\t' + text.toUtf8().replace('\n', ' ') + '\n';
    }

    void notePlace(QByteArray& out, const QWidget* window, const QWidget* widget, const QString& name) {
        // A dialog is a child of its parent window too: each control is
        // placed in its own window only.
        if (name.isEmpty() || !widget->isVisible() || widget->window() != window) return;
        const QPoint at = widget->mapTo(window, QPoint(0, 0));
        const QString place = QStringLiteral("%1 %2 %3 %4 %5")
                                  .arg(name)
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(widget->width())
                                  .arg(widget->height());
        QString& last = places_[QString::number(quintptr(window)) + name];
        if (place == last) return;
        last = place;
        out += "@place\t" + place.toUtf8() + '\n';
    }

    void look() {
        if (!file_.isOpen() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        QByteArray out;
        noteChange(out, "@active", idOf(QApplication::activeWindow()));
        noteChange(out, "@modal", idOf(QApplication::activeModalWidget()));
        QString windows = QString::number(QCoreApplication::applicationPid());
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->internalWinId())
                windows += QLatin1Char(' ') + QString::number(window->internalWinId());
        noteChange(out, "@windows", windows);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            for (const QListWidget* list : window->findChildren<QListWidget*>()) {
                int& shown = rows_[list->objectName()];
                if (list->count() < shown) shown = 0;  // cleared: its rows again
                for (; shown < list->count(); ++shown) note(out, list, list->item(shown)->text());
            }
            for (const QStatusBar* bar : window->findChildren<QStatusBar*>()) {
                QString text = bar->currentMessage();
                for (const QLabel* label : bar->findChildren<QLabel*>()) text += label->text();
                QString& last = texts_[bar->objectName()];
                if (text != last) note(out, bar, last = text);
            }
            if (const auto* box = qobject_cast<const QMessageBox*>(window)) {
                QString& last = texts_[QStringLiteral("QMessageBox")];
                if (box->text() != last) note(out, box, last = box->text());
            }
            if (window->windowFlags().testFlag(Qt::Tool) && !window->objectName().isEmpty()) {
                const QRect f = window->frameGeometry();
                const QString frame = QStringLiteral("%1 %2 %3 %4").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
                QString& last = texts_[window->objectName() + QStringLiteral("#frame")];
                if (frame != last) note(out, window, last = frame, "#frame");
            }
            for (const QStatusBar* bar : window->findChildren<QStatusBar*>()) {
                const QString top = QString::number(bar->mapToGlobal(QPoint(0, 0)).y());
                QString& last = texts_[bar->objectName() + QStringLiteral("#top")];
                if (bar->isVisible() && top != last) note(out, bar, last = top, "#top");
            }
            for (const QComboBox* box : window->findChildren<QComboBox*>()) {
                notePlace(out, window, box, box->objectName());
                if (box->objectName().isEmpty()) continue;
                QString& last = texts_[box->objectName()];
                if (box->currentText() != last) note(out, box, last = box->currentText());
            }
            for (const QToolBar* bar : window->findChildren<QToolBar*>()) {
                if (bar->objectName().isEmpty()) continue;
                const QPoint at = bar->mapToGlobal(QPoint(0, 0));
                const QString place = bar->isVisible() ? QStringLiteral("%1,%2,%3,%4")
                                                             .arg(at.x())
                                                             .arg(at.y())
                                                             .arg(bar->width())
                                                             .arg(bar->height())
                                                       : QStringLiteral("hidden");
                QString& last = texts_[bar->objectName()];
                if (place != last) note(out, bar, last = place);
            }
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                const auto* tool = qobject_cast<const QToolButton*>(button);
                const QAction* action = tool ? tool->defaultAction() : nullptr;
                notePlace(out, window, button, action ? action->objectName() : button->objectName());
            }
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (button->objectName().isEmpty()) continue;
                const QString state = button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
                QString& last = texts_[button->objectName()];
                if (state != last) note(out, button, last = state);
            }
        }
        if (out.isEmpty()) return;
        file_.write(out);
        file_.flush();
    }

    QFile file_;
    QTimer timer_;
    std::map<QString, int> rows_;
    std::map<QString, QString> texts_;
    std::map<QString, QString> places_;
};

}  // namespace

class WindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_probe_plugin.json")
public:
    QObject* create(const QString&, const QString& fileName) override { return new WindowProbe(fileName); }
};

#include "window_probe_plugin.moc"
