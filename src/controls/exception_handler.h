// The application-wide exception handler and the application object that
// routes every exception escaping an event handler to it.
//
// An exception that reaches the event loop is shown and the program goes on:
// a beep, then an error box with a line break followed by the exception's
// message; a key violation of a table reads "ｺｰﾄﾞ番号が重複しています". A
// silent abort (nm::Abort) has already told the user and is not shown.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace nm {

// The message that the handler shows for an exception (without the leading
// line break).
QString exceptionMessage(const std::exception& e);

// AppException: beep and error box. Shows nothing for nm::Abort.
void AppException(const std::exception& e);
// For exceptions that are not std::exception.
void AppUnknownException();

// Runs `work` and hands any exception to the handler; true when it ended
// normally.
bool runHandled(const std::function<void()>& work);

// Delivers one event through `deliver` under the handler. When an exception
// ends the delivery of a close request, the request counts as refused: a
// window whose close handler raised (a cancelled save question ends in a
// silent abort) stays open.
bool deliverHandled(QEvent* event, const std::function<bool()>& deliver);

// The application object of the programs: every event delivery is protected
// by the exception handler, and the desktop's input method is followed from
// the start.
class NmApplication : public QApplication {
public:
    NmApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace nm
