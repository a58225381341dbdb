// dbus-monitor's record condensed; see bus_trace.h.
#include "program/input_method/bus_trace.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace nm::test {

namespace {

// The bus daemon's own name; messages it sends or receives, such as name registrations, are kept
// out of both the count of test questions and the trace.
const QLatin1String kBus("org.freedesktop.DBus");

// One message: its header's fields (type, time, sender, destination,
// serial, reply_serial, path, interface, member, error_name) and its values.
struct Message {
    // Header fields by name; a field the header lacks reads as an empty string through operator[],
    // so later comparisons simply fail to match.
    QHash<QString, QString> fields;
    QString values;

    // Returns an empty string for a field the header lacks, for example "destination" of a
    // broadcast.
    QString operator[](const char* name) const { return fields.value(QLatin1String(name)); }
};

// "method call time=1765965446.878123 sender=:1.10 -> destination=...
// serial=4424 path=/controller; interface=...; member=State"
std::vector<Message> Parse(const QByteArray& monitored) {
    // A line beginning with one of the four message types starts a new message; capture 2 holds
    // the rest of the header as key=value pairs.
    static const QRegularExpression header(QStringLiteral("^(method call|method return|signal|error) (.*)$"));
    // A value stops at a space or a semicolon, so "path=/controller;" gives "/controller".
    static const QRegularExpression field(QStringLiteral("(\\w+)=([^ ;]*)"));
    // The type before each value: `string "mozc"` reads "mozc".
    static const QRegularExpression type(
        QStringLiteral("\\b(string|object "
                       "path|signature|int16|uint16|int32|uint32|int64|uint64|double|byte|boolean|variant|unix fd) "));
    std::vector<Message> messages;
    for (const QString& line : QString::fromUtf8(monitored).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch()) {
            Message message;
            message.fields.insert(QStringLiteral("type"), m.captured(1));
            for (auto it = field.globalMatch(m.captured(2)); it.hasNext();) {
                const QRegularExpressionMatch f = it.next();
                message.fields.insert(f.captured(1), f.captured(2));
            }
            messages.push_back(message);
        } else if (!messages.empty() && line.startsWith(QLatin1Char(' '))) {
            QString& values = messages.back().values;
            values += (values.isEmpty() ? QString() : QStringLiteral(" ")) + QString(line).remove(type).simplified();
        }
    }
    return messages;
}

QDateTime TimeOf(const Message& message) {
    // The time field holds seconds since the epoch with a fraction; multiplying by 1000 and
    // truncating keeps milliseconds. A message with no time reads 0, the epoch.
    return QDateTime::fromMSecsSinceEpoch(qint64(message["time"].toDouble() * 1000));
}

// "/org/freedesktop/portal/inputcontext/7" as "ic7", another path by its
// last part.
QString ObjectOf(const Message& message) {
    const QString path = message["path"];
    const QString last = path.section(QLatin1Char('/'), -1);
    // "/org/freedesktop/portal/inputcontext/7" gives "ic7", and "/controller" gives "controller".
    return path.contains(QLatin1String("inputcontext")) ? QStringLiteral("ic") + last : last;
}

QString Shortened(const QString& values) {
    // Keeps the first 160 characters of a longer argument list and marks the cut with an ellipsis.
    return values.size() > 160 ? values.left(160) + QStringLiteral(" …") : values;
}

}  // namespace

QStringList CondensedBusTrace(const QByteArray& monitored, const QDateTime& until) {
    const std::vector<Message> messages = Parse(monitored);
    // The test's questions: connections that sent one call and nothing else.
    QHash<QString, int> sent;
    // Counts, for each sender, the messages other than returns and calls to the bus; a unique name
    // (leading ':') with exactly one such message is read as one of the test's own questions.
    for (const Message& message : messages)
        if (message["type"] != QLatin1String("method return") && message["destination"] != kBus)
            ++sent[message["sender"]];
    const auto isTest = [&](const QString& connection) {
        return sent.value(connection) == 1 && connection.startsWith(QLatin1Char(':'));
    };
    // The member of each call, by its caller and serial.
    QHash<QString, QString> calls;
    QStringList out;
    QString last, lastLine;
    int times = 0;
    // Collapses repeats: when the text matches the previous one, the line already in `out` is
    // rewritten with the count and the newest time. Three identical texts at t1, t2, t3 leave one
    // line "t1 text (3 times, to t3)". A different text resets the count to 1.
    const auto add = [&](const QString& time, const QString& text) {
        if (text == last) {
            out.last() = QStringLiteral("%1 (%2 times, to %3)").arg(lastLine).arg(++times).arg(time);
            return;
        }
        last = text;
        lastLine = time + QLatin1Char(' ') + text;
        times = 1;
        out << lastLine;
    };
    for (const Message& message : messages) {
        const QString type = message["type"], sender = message["sender"], destination = message["destination"];
        // Bus messages are skipped before the `until` check, so they never end the scan.
        if (sender == kBus || destination == kBus) continue;
        // Messages arrive in the monitor's order, so the first one past `until` ends the scan.
        if (until.isValid() && TimeOf(message) > until) break;
        const QString time = TimeOf(message).toString(QStringLiteral("hh:mm:ss.zzz"));
        if (type == QLatin1String("method call")) {
            const QString member =
                message["interface"].section(QLatin1Char('.'), -1) + QLatin1Char('.') + message["member"];
            // Recorded even for the test's questions, under "sender serial", so that an answer's
            // "destination reply_serial" finds its member; an answer to a call made before
            // monitoring began finds an empty member.
            calls.insert(sender + QLatin1Char(' ') + message["serial"], message["member"]);
            if (isTest(sender)) continue;
            add(time, QStringLiteral("%1 -> %2 %3 %4 ser %5")
                          .arg(sender, member, ObjectOf(message), Shortened(message.values), message["serial"])
                          .simplified());
        } else if (type == QLatin1String("method return") || type == QLatin1String("error")) {
            const QString member = calls.value(destination + QLatin1Char(' ') + message["reply_serial"]);
            const QString answer = type == QLatin1String("error") ? QStringLiteral("error ") + message["error_name"] +
                                                                        QLatin1Char(' ') + message.values
                                                                  : message.values;
            // An answer to a non-test caller with no values and no error is left out.
            if (isTest(destination))
                add(time, QStringLiteral("test: %1 = %2").arg(member, Shortened(answer)));
            else if (!answer.isEmpty())
                add(time, QStringLiteral("   <- %1 %2(ser %3) = %4")
                              .arg(destination, member, message["reply_serial"], Shortened(answer)));
        } else if (message["interface"] == QLatin1String(kStepInterface)) {
            // Step signals are matched before the general signal case, and their quotes are
            // removed.
            add(time, QStringLiteral("##### ") + QString(message.values).remove(QLatin1Char('"')));
        } else if (type == QLatin1String("signal")) {
            // A broadcast names no destination ("(null destination)").
            const QString to =
                destination.startsWith(QLatin1Char('(')) ? QString() : QStringLiteral("-> ") + destination;
            add(time,
                QStringLiteral("   <= ") + QStringLiteral("%1 %2 %3 %4")
                                               .arg(message["member"], ObjectOf(message), Shortened(message.values), to)
                                               .simplified());
        }
    }
    return out;
}

}  // namespace nm::test
