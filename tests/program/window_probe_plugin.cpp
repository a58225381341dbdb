// A Qt plugin that a program test loads into the program under test
// (QT_PLUGIN_PATH naming the folder above its "generic" folder,
// QT_QPA_GENERIC_PLUGINS "nmwindowprobe:<file>"): while the program runs, it
// appends to <file> what its visible windows show, one line per change, as
// "<object name>\t<text>": each row added to a list box, each new text of a
// status bar (its message and its labels), and "enabled" or "disabled" when
// a button's state changes. It looks whenever the program's event loop runs
// (also inside a long routine that lets pending events be processed), so a
// test reads the window as a user sees it, without the program knowing.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTimer>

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
    void note(QByteArray& out, const QObject* o, const QString& text) {
        out += o->objectName().toUtf8() + '\t' + text.toUtf8().replace('\n', ' ') + '\n';
    }

    void look() {
        if (!file_.isOpen() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        QByteArray out;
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
};

}  // namespace

class WindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_probe_plugin.json")
public:
    QObject* create(const QString&, const QString& fileName) override { return new WindowProbe(fileName); }
};

#include "window_probe_plugin.moc"
