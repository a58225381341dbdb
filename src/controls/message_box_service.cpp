// QMessageBox implementation of the message service.
#include "controls/message_box_service.h"

#include "controls/message_lines.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>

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

// The text broken into the box's lines (message_lines.h), and the box's
// label at least as wide as its widest line: the box, which would break a
// Japanese line anywhere at a width of its own, keeps them as they are.
void setBoxText(QMessageBox& box, const QString& text) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) {
        box.setText(text);
        return;
    }
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 0;
    const QFontMetrics metrics = label->fontMetrics();
    box.setText(messageLines(text, metrics, messageLineWidth(metrics, screenWidth)).join(QLatin1Char('\n')));
    label->setWordWrap(false);
    label->setMinimumWidth(label->minimumSizeHint().width() + 2);
}

// The window a box stands over, centred: the active window, or the window
// a tool window (a guide) belongs to; with none active (at start, before the
// desktop gave the program the keyboard), the program's main window.
QWidget* boxOwner() {
    QWidget* window = QApplication::activeWindow();
    while (window && window->windowType() == Qt::Tool && window->parentWidget())
        window = window->parentWidget()->window();
    if (window) return window;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->isVisible()) return top;
    return nullptr;
}

}  // namespace

void MessageBoxService::beep() { QApplication::beep(); }

MsgResult MessageBoxService::show(const ShownMessage& message) {
    QMessageBox box(boxIcon(message.icon), message.caption.isEmpty() ? title_ : message.caption, QString(),
                    boxButtons(message.buttons), boxOwner());
    box.setTextFormat(Qt::PlainText);
    // Texts keep the Windows line break "\r\n"; the box shows a plain one.
    setBoxText(box, QString(message.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return resultOf(box.exec(), message.buttons);
}

}  // namespace nm
