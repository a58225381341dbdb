// Keys typed into the program's widgets the way a keyboard delivers them:
// every key goes to the widget that has the focus at that moment, through
// the application's event filters (the main window's Enter hook), and the
// event loop runs between two keys, so that queued work and deferred
// deletes happen in between as they do for a user.
#pragma once

#include "support/fake_input_method.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <map>

#include <gtest/gtest.h>

namespace nm::test {

// Types a script: words in braces are keys ("{Enter}", "{Down}", "{Tab}",
// "{Esc}", "{Ctrl+c}"), text in brackets is committed by the input method
// ("[１０]"), text in angle brackets is composed by the input method `ime`
// one key at a time and committed ("<１０>"; "<でんき|電気>" commits the
// converted text), anything else characters. A burst delivers the keys one
// after the other before queued work runs, as keys typed faster than the
// program answers arrive.
inline void typeKeys(const QString& script, FakeInputMethod* ime = nullptr, bool burst = false) {
    static const std::map<QString, Qt::Key> keys = {{"Enter", Qt::Key_Return}, {"Down", Qt::Key_Down},
                                                    {"Up", Qt::Key_Up}, {"Tab", Qt::Key_Tab},
                                                    {"Esc", Qt::Key_Escape}};
    for (qsizetype i = 0; i < script.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "no widget has the focus at " << i;
        if (script[i] == QLatin1Char('{')) {
            const qsizetype end = script.indexOf(QLatin1Char('}'), i);
            const QString name = script.mid(i + 1, end - i - 1);
            if (name.startsWith(QLatin1String("Ctrl+")))
                QTest::keyClick(focus, name.back().toLatin1(), Qt::ControlModifier);
            else
                QTest::keyClick(focus, keys.at(name));
            i = end;
        } else if (script[i] == QLatin1Char('<')) {
            const qsizetype end = script.indexOf(QLatin1Char('>'), i);
            const QStringList parts = script.mid(i + 1, end - i - 1).split(QLatin1Char('|'));
            ASSERT_TRUE(ime) << "a composition needs the input method";
            ime->Compose(parts[0], parts.value(1));
            i = end;
        } else if (script[i] == QLatin1Char('[')) {
            const qsizetype end = script.indexOf(QLatin1Char(']'), i);
            QInputMethodEvent commit;
            commit.setCommitString(script.mid(i + 1, end - i - 1));
            QApplication::sendEvent(focus, &commit);
            i = end;
        } else {
            QTest::keyClick(focus, script[i].toLatin1());
        }
        if (!burst) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

}  // namespace nm::test
