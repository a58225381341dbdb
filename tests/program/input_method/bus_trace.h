// dbus-monitor's record of a session bus condensed for a reader: one line
// per message, as "<time> <sender> -> <interface>.<member> <object> <args>
// ser <serial>" for a call, "<time>    <- <caller> <member>(ser <serial>)
// = <args>" for its answer (one without values left out), "<time>    <=
// <member> <object> <args> -> <destination>" for a signal, the objects by
// the last part of their paths ("inputcontext/7" as ic7). The bus's own
// messages (names coming and going) are left out, and the test's own
// questions (a connection that asks one question and ends, as dbus-send
// does) are one line "<time> test: <member> = <answer>", one such line
// repeated standing once with how often it came. A step the test marked
// (a signal of kStepInterface) is "<time> ##### <step>".
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace nm::test {

// The signal by which a test marks its next step in the traffic: a string.
inline constexpr char kStepPath[] = "/nm/test";
inline constexpr char kStepInterface[] = "nm.test";
inline constexpr char kStepMember[] = "Step";

// `monitored` (dbus-monitor's default output) condensed, a line each, of
// the messages up to `until` (all when it is not valid).
QStringList CondensedBusTrace(const QByteArray& monitored, const QDateTime& until = {});

}  // namespace nm::test
