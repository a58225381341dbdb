// The window probe's report read back; see window_report.h.
#include "program/window_report.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace nm::test {

const QStringList& WindowReport::Texts(const QString& object) {
    Refresh();
    return texts_[object];
}

bool WindowReport::Active(const QString& window) {
    Refresh();
    for (const auto& [process, windows] : windows_) {
        if (!windows.split(QLatin1Char(' ')).contains(window)) continue;
        const QString active = active_[process], modal = modal_[process];
        return (active.isEmpty() || active == window) && (modal.isEmpty() || modal == window);
    }
    return false;
}

std::optional<QRect> WindowReport::Place(const QString& name) {
    Refresh();
    const auto it = places_.find(name);
    if (it == places_.end()) return std::nullopt;
    return it->second;
}

bool WindowReport::WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        Refresh();
        if (done()) return true;
        QThread::msleep(50);
    }
    return false;
}

// Takes in the complete lines appended since the last look.
void WindowReport::Refresh() {
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(read_)) return;
    const QByteArray bytes = f.readAll();
    const qsizetype end = bytes.lastIndexOf('\n');
    if (end < 0) return;
    read_ += end + 1;
    for (const QByteArray& line : bytes.left(end).split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) continue;
        const QString object = QString::fromUtf8(line.left(tab)), text = QString::fromUtf8(line.mid(tab + 1));
        if (object == QLatin1String("@place")) {
            const QStringList v = text.split(QLatin1Char(' '));
            if (v.size() == 5) places_[v[0]] = QRect(v[1].toInt(), v[2].toInt(), v[3].toInt(), v[4].toInt());
            continue;
        }
        std::map<QString, QString>* state = object == QLatin1String("@active")    ? &active_
                                            : object == QLatin1String("@modal")   ? &modal_
                                            : object == QLatin1String("@windows") ? &windows_
                                                                                  : nullptr;
        if (state) {
            (*state)[text.section(QLatin1Char(' '), 0, 0)] = text.section(QLatin1Char(' '), 1);
            continue;
        }
        texts_[object] << text;
    }
}

}  // namespace nm::test
