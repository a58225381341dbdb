// Reading what the window probe (window_probe_plugin.cpp) wrote while a
// program ran.
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <map>

namespace nm::test {

// What the window probe reported of the program's windows: each object's
// texts in the order they appeared (a list box's rows, a status bar's
// texts, a button's "enabled" and "disabled", a combo box's text, a
// toolbar's place).
class WindowReport {
public:
    explicit WindowReport(QString file) : file_(std::move(file)) {}

    const QStringList& Texts(const QString& object) {
        Refresh();
        return texts_[object];
    }
    // Waits up to `timeoutMs` until `done` holds.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            Refresh();
            if (done()) return true;
            QThread::msleep(50);
        }
        return false;
    }

private:
    // Takes in the complete lines appended since the last look.
    void Refresh() {
        QFile f(file_);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(read_)) return;
        const QByteArray bytes = f.readAll();
        const qsizetype end = bytes.lastIndexOf('\n');
        if (end < 0) return;
        read_ += end + 1;
        for (const QByteArray& line : bytes.left(end).split('\n')) {
            const qsizetype tab = line.indexOf('\t');
            if (tab < 0) continue;
            texts_[QString::fromUtf8(line.left(tab))] << QString::fromUtf8(line.mid(tab + 1));
        }
    }

    QString file_;
    qint64 read_ = 0;
    std::map<QString, QStringList> texts_;
};

}  // namespace nm::test
