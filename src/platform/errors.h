// Exceptions shared by every floor of the system.
//
// nm::Error carries a message meant for the user (Japanese, exactly as the
// system shows it); the application's exception handler beeps and shows it.
// nm::Abort is the silent abort: an operation that has already told the user
// what went wrong ends the caller's whole command without a further message.
#pragma once

#include <QString>
#include <stdexcept>

namespace nm {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

}  // namespace nm
