// The exception handler and the protected event delivery.
#include "controls/exception_handler.h"

#include "platform/db/db_errors.h"
#include "platform/errors.h"
#include "platform/input_method.h"
#include "platform/messages.h"

#include <QCloseEvent>

namespace nm {

QString exceptionMessage(const std::exception& e) {
    // Key violations are checked first, so their fixed message is shown in place of any text the
    // exception carries.
    if (dynamic_cast<const db::KeyViolation*>(&e))
        return QStringLiteral("ｺｰﾄﾞ番号が重複しています");
    if (const auto* error = dynamic_cast<const Error*>(&e)) return error->message();
    return QString::fromUtf8(e.what());
}

void AppException(const std::exception& e) {
    // No beep and no box.
    if (dynamic_cast<const Abort*>(&e)) return;
    messages().beep();
    showMessage(QStringLiteral("\r\n") + exceptionMessage(e), MsgIcon::Error);
}

void AppUnknownException() {
    messages().beep();
    showMessage(QStringLiteral("\r\n予期しないエラーが発生しました。"), MsgIcon::Error);
}

// The std::exception branch comes first, so its message is shown. Anything else gets the generic
// box. False means an exception was caught and reported.
bool runHandled(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        AppException(e);
    } catch (...) {
        AppUnknownException();
    }
    return false;
}

NmApplication::NmApplication(int& argc, char** argv) : QApplication(argc, argv) { FollowDesktopInputMethod(); }

bool deliverHandled(QEvent* event, const std::function<bool()>& deliver) {
    bool result = false;
    // Only a close event is marked ignored after an exception, and result stays false.
    if (!runHandled([&] { result = deliver(); }) && event->type() == QEvent::Close) event->ignore();
    return result;
}

// Each event the application delivers passes through the exception handler here.
bool NmApplication::notify(QObject* receiver, QEvent* event) {
    return deliverHandled(event, [&] { return QApplication::notify(receiver, event); });
}

}  // namespace nm
