// A Qt plugin that a program test loads into the program under test
// (QT_PLUGIN_PATH naming the folder above its "generic" folder,
// QT_QPA_GENERIC_PLUGINS "nmwindowprobe:<file>"): while the program runs, it
// appends to <file> what its visible windows show, one line per change, as
// "<object name>#<kind>\t<text>", the kind telling what the text is, so
// that objects of one name but of different kinds never mix their texts:
// "row" for each row added to a list box, "status" for each new text of a
// status bar (its message and its labels), "message" for that of a message
// box, "state" for "enabled" or "disabled" when a button's state changes,
// "text" for each new text a named combo box or line edit shows, "place" for each new
// place of a named toolbar on the screen ("x,y,w,h", or "hidden"), "top"
// for where a status bar begins on the screen (its y) and "frame" for a
// named tool window's place with its window manager's frame ("<x> <y> <w>
// <h>"), "ime" for the column a named grid last set the input method
// for (its property "inputMethodColumn"; -1 when none) and "menus" for the
// menus a window's menu bar holds, shown or not, each as "<owner>/<menu>"
// (the objects' names; a merged child's menus are owned by the child),
// separated by blanks. Lines of the key
// "@active" give the process id and the X window id of the window that has
// the keyboard focus (none when none has), "@focus" the process id and the
// class of the control that has it, with a line edit's or button's text
// (another control's that takes input: the text it gives the input method)
// after a tab, "@modal"
// that of the modal dialog that blocks the others, "@popup" that of the
// open popup (a menu, a combo box's list), "@menu" the open popup menu as
// "<owner>/<menu>" after the process id, "@busy" whether it is busy (the
// process id alone when the look came from an event loop that waited for
// input, "<pid> busy" when it came from events processed inside a running
// routine) and "@windows" those of its
// visible windows (a program started by the program under test reports to
// the same file); "@place" gives "<name> <x> <y> <width> <height>", where a
// named button, combo box, line edit, list or grid, the tool button of a
// named action, or the close button of an MDI child's title bar (named
// "<child's name>.close"; a button without a name as "text:<its text>", a
// tab of a tab bar as "tab:<its text>"),
// lies in its window, or "<name> hidden" for a list or grid hidden
// again (a tool bar's buttons move with the width of its boxes, which
// the installed fonts decide). Each is written when it changes. It looks
// whenever the program's event loop runs (also inside a long routine that
// lets pending events be processed), so a test reads the window as a user
// sees it, without the program knowing, and types into a window only once
// no dialog blocks it.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <optional>

namespace {

class WindowProbe : public QObject {
public:
    explicit WindowProbe(const QString& fileName) : file_(fileName) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        timer_.callOnTimeout(this, &WindowProbe::look);
        timer_.start(30);
        // A program that ends says it has no windows left: the X server
        // gives the ids of its windows to the next program that connects.
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            timer_.stop();
            file_.write("@windows\t" + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
            file_.flush();
        });
    }
private:
    // Writes "<object name>#<kind>\t<text>".
    static void note(QByteArray& out, const QObject* o, const char* kind, const QString& text) {
        out += o->objectName().toUtf8() + '#' + kind + '\t' + text.toUtf8().replace('\n', ' ') + '\n';
    }

    // Notes the text when it is not the one last noted for the object and
    // kind in its window (windows of one program may have objects of one
    // name, each noted as it changes).
    void noteNew(QByteArray& out, const QWidget* window, const QObject* o, const char* kind, const QString& text) {
        const QString key =
            QString::number(quintptr(window)) + o->objectName() + QLatin1Char('#') + QLatin1String(kind);
        QString& last = texts_[key];
        if (text == last) return;
        last = text;
        note(out, o, kind, text);
    }

    // The process and the X window of a top-level widget, as xdotool names
    // it.
    static QString idOf(const QWidget* window) {
        QString id = QString::number(QCoreApplication::applicationPid());
        if (window && window->internalWinId()) id += QLatin1Char(' ') + QString::number(window->internalWinId());
        return id;
    }

    // The process and the class of the control with the focus, and what a
    // line edit or button shows.
    static QString focusOf(const QWidget* focus) {
        QString text = QString::number(QCoreApplication::applicationPid());
        if (!focus) return text;
        text += QLatin1Char(' ') + QLatin1String(focus->metaObject()->className());
        if (const auto* edit = qobject_cast<const QLineEdit*>(focus))
            text += QLatin1Char('\t') + edit->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(focus))
            text += QLatin1Char('\t') + button->text();
        else if (focus->testAttribute(Qt::WA_InputMethodEnabled))
            text += QLatin1Char('\t') + focus->inputMethodQuery(Qt::ImSurroundingText).toString();
        return text;
    }

    void noteChange(QByteArray& out, const char* key, const QString& text) {
        QString& last = texts_[QLatin1String(key)];
        if (text == last) return;
        last = text;
        out += QByteArray(key) + '\t' + text.toUtf8().replace('\n', ' ') + '\n';
    }

    // A menu as "<owner>/<menu>".
    static QString menuName(const QMenu* menu) {
        const QObject* owner = menu->parent();
        return (owner ? owner->objectName() : QString()) + QLatin1Char('/') + menu->objectName();
    }

    // `noteHidden`: a control placed before that is hidden again (a grid on
    // a page no longer shown) says so.
    void notePlace(QByteArray& out, const QWidget* window, const QWidget* widget, const QString& name,
                   bool noteHidden = false) {
        // A dialog is a child of its parent window too: each control is
        // placed in its own window only.
        if (name.isEmpty() || widget->window() != window) return;
        if (widget->isVisible())
            noteRect(out, window, name, QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
        else if (noteHidden)
            noteRect(out, window, name, std::nullopt);
    }

    // Notes where the named control lies in the window; none says it is
    // hidden again, when it was placed before.
    void noteRect(QByteArray& out, const QWidget* window, const QString& name, const std::optional<QRect>& at) {
        QString& last = places_[QString::number(quintptr(window)) + name];
        QString place;
        if (at) {
            place = QStringLiteral("%1 %2 %3 %4 %5").arg(name).arg(at->x()).arg(at->y()).arg(at->width()).arg(at->height());
        } else if (!last.isEmpty()) {
            place = name + QStringLiteral(" hidden");
        } else {
            return;
        }
        if (place == last) return;
        last = place;
        out += "@place\t" + place.toUtf8() + '\n';
    }

    // The close button of a shown MDI child's title bar, as its frame lays
    // out the title bar.
    void noteCloseButton(QByteArray& out, const QWidget* window, const QMdiSubWindow* sub) {
        if (!sub->widget() || sub->widget()->objectName().isEmpty() || !sub->isVisible() || sub->isMaximized())
            return;
        QStyleOptionTitleBar bar;
        bar.initFrom(sub);
        bar.subControls = QStyle::SC_All;
        bar.titleBarFlags = sub->windowFlags();
        bar.titleBarState = sub->windowState();
        const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub);
        bar.rect = QRect(border, border, sub->width() - 2 * border, height);
        const QRect close = sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, sub);
        if (close.isEmpty()) return;
        noteRect(out, window, sub->widget()->objectName() + QStringLiteral(".close"),
                 QRect(sub->mapTo(window, close.topLeft()), close.size()));
    }

    void look() {
        if (!file_.isOpen() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        // An event loop announces that it is about to wait for input, and
        // each pass of events that does not wait starts awake: a routine that
        // lets pending events be processed never waits.
        if (!dispatcher_ && (dispatcher_ = QAbstractEventDispatcher::instance())) {
            connect(dispatcher_, &QAbstractEventDispatcher::aboutToBlock, this, [this] { waited_ = true; });
            connect(dispatcher_, &QAbstractEventDispatcher::awake, this, [this] { waited_ = false; });
        }
        const bool busy = !waited_;
        QByteArray out;
        noteChange(out, "@active", idOf(QApplication::activeWindow()));
        noteChange(out, "@modal", idOf(QApplication::activeModalWidget()));
        noteChange(out, "@focus", focusOf(QApplication::focusWidget()));
        noteChange(out, "@popup", idOf(QApplication::activePopupWidget()));
        const auto* openMenu = qobject_cast<const QMenu*>(QApplication::activePopupWidget());
        noteChange(out, "@menu",
                   QString::number(QCoreApplication::applicationPid()) +
                       (openMenu ? QLatin1Char(' ') + menuName(openMenu) : QString()));
        noteChange(out, "@busy", QString::number(QCoreApplication::applicationPid()) + (busy ? " busy" : ""));
        QString windows = QString::number(QCoreApplication::applicationPid());
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->internalWinId())
                windows += QLatin1Char(' ') + QString::number(window->internalWinId());
        noteChange(out, "@windows", windows);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            for (const QListWidget* list : window->findChildren<QListWidget*>()) {
                int& shown = rows_[QString::number(quintptr(window)) + list->objectName()];
                if (list->count() < shown) shown = 0;  // cleared: its rows again
                for (; shown < list->count(); ++shown) note(out, list, "row", list->item(shown)->text());
            }
            for (const QStatusBar* bar : window->findChildren<QStatusBar*>()) {
                QString text = bar->currentMessage();
                for (const QLabel* label : bar->findChildren<QLabel*>()) text += label->text();
                noteNew(out, window, bar, "status", text);
            }
            if (const QMenuBar* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
                QStringList menus;
                for (const QAction* a : bar->actions())
                    if (a->menu()) menus << menuName(a->menu());
                noteNew(out, window, window, "menus", menus.join(QLatin1Char(' ')));
            }
            if (const auto* box = qobject_cast<const QMessageBox*>(window))
                noteNew(out, window, box, "message", box->text());
            if (window->windowFlags().testFlag(Qt::Tool) && !window->objectName().isEmpty()) {
                const QRect f = window->frameGeometry();
                const QString frame = QStringLiteral("%1 %2 %3 %4").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
                noteNew(out, window, window, "frame", frame);
            }
            for (const QStatusBar* bar : window->findChildren<QStatusBar*>()) {
                if (bar->isVisible())
                    noteNew(out, window, bar, "top", QString::number(bar->mapToGlobal(QPoint(0, 0)).y()));
            }
            for (const QComboBox* box : window->findChildren<QComboBox*>()) {
                notePlace(out, window, box, box->objectName());
                if (!box->objectName().isEmpty()) noteNew(out, window, box, "text", box->currentText());
            }
            for (const QLineEdit* edit : window->findChildren<QLineEdit*>())
                if (!edit->objectName().isEmpty() && edit->isVisible()) {
                    noteNew(out, window, edit, "text", edit->text());
                    notePlace(out, window, edit, edit->objectName());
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
                noteNew(out, window, bar, "place", place);
            }
            for (const QMdiSubWindow* sub : window->findChildren<QMdiSubWindow*>())
                noteCloseButton(out, window, sub);
            for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
                notePlace(out, window, view, view->objectName(), true);
                const QVariant imeColumn = view->property("inputMethodColumn");
                if (imeColumn.isValid() && !view->objectName().isEmpty())
                    noteNew(out, window, view, "ime", imeColumn.toString());
            }
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                const auto* tool = qobject_cast<const QToolButton*>(button);
                const QAction* action = tool ? tool->defaultAction() : nullptr;
                QString name = action ? action->objectName() : button->objectName();
                if (name.isEmpty() && !button->text().isEmpty() && !button->text().contains(QLatin1Char(' ')))
                    name = QStringLiteral("text:") + QString(button->text()).remove(QLatin1Char('&'));
                notePlace(out, window, button, name);
                if (!button->objectName().isEmpty())
                    noteNew(out, window, button, "state",
                            button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
            }
            for (const QTabBar* bar : window->findChildren<QTabBar*>()) {
                if (!bar->isVisible() || bar->window() != window) continue;
                for (int tab = 0; tab < bar->count(); ++tab)
                    noteRect(out, window, QStringLiteral("tab:") + QString(bar->tabText(tab)).remove(QLatin1Char('&')),
                             QRect(bar->mapTo(window, bar->tabRect(tab).topLeft()), bar->tabRect(tab).size()));
            }
        }
        if (out.isEmpty()) return;
        file_.write(out);
        file_.flush();
    }

    QFile file_;
    QTimer timer_;
    QAbstractEventDispatcher* dispatcher_ = nullptr;
    bool waited_ = false;  // the pass of events under way waited for input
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
