// QMessageBox implementation of the message service.
#include "controls/message_box_service.h"

#include <QApplication>
#include <QMessageBox>

namespace nm {

namespace {

QMessageBox::Icon boxIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::Yes: return QMessageBox::Yes;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

MsgResult resultOf(int button, MsgButtons buttons) {
    switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default:
        // Closed with the window's close box or Esc: the box's way out.
        if (buttons == MsgButtons::Ok) return MsgResult::Ok;
        if (buttons == MsgButtons::Yes) return MsgResult::Yes;
        if (buttons == MsgButtons::YesNo) return MsgResult::No;
        return MsgResult::Cancel;
    }
}

}  // namespace

void MessageBoxService::beep() { QApplication::beep(); }

MsgResult MessageBoxService::show(const ShownMessage& message) {
    QMessageBox box(boxIcon(message.icon),
                    message.caption.isEmpty() ? title_ : message.caption,
                    // Texts keep the Windows line break "\r\n"; the box shows a plain one.
                    QString(message.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                    boxButtons(message.buttons), QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return resultOf(box.exec(), message.buttons);
}

}  // namespace nm
