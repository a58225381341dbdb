#include "platform/messages.h"

namespace nm {

namespace {
MessageService* g_service = nullptr;
}

RecordingMessages& defaultRecorder() {
    static RecordingMessages recorder;
    return recorder;
}

MessageService& messages() {
    return g_service ? *g_service : defaultRecorder();
}

void setMessageService(MessageService* service) { g_service = service; }

MsgResult showMessage(const QString& text, MsgIcon icon, MsgButtons buttons,
                      const QString& caption) {
    return messages().show({text, caption, icon, buttons});
}

void showError(const QString& text) {
    messages().beep();
    showMessage(text, MsgIcon::Error);
}

void showWarning(const QString& text) {
    messages().beep();
    showMessage(text, MsgIcon::Warning);
}

MsgResult RecordingMessages::show(const ShownMessage& message) {
    shown.push_back(message);
    if (!answers.empty()) {
        MsgResult r = answers.front();
        answers.erase(answers.begin());
        return r;
    }
    switch (message.buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    }
    return MsgResult::Ok;
}

QStringList RecordingMessages::texts() const {
    QStringList list;
    for (const auto& m : shown) list << m.text;
    return list;
}

}  // namespace nm
