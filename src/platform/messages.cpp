/*
 * Message boxes go through one replaceable MessageService. Until one is set, a static
 * RecordingMessages takes them, recording each and answering without a window. showMessage trims
 * text and caption first, and the error and warning forms beep before showing.
 */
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

// Passing nullptr restores the recorder. The service is neither owned nor deleted here, so it must
// outlive its use.
void setMessageService(MessageService* service) { g_service = service; }

QString shownText(const QString& text) {
    // A box lays out every character it gets: a line of a setting read from
    // a damaged file may be megabytes long. Long lines keep their two ends.
    constexpr qsizetype kLongLine = 300;
    constexpr qsizetype kEnd = 140;
    constexpr qsizetype kMaxLines = 40;
    QStringList lines = text.split(QLatin1Char('\n'));
    // For example, 41 lines become the first 40 plus a line "…".
    if (lines.size() > kMaxLines) {
        lines = lines.mid(0, kMaxLines);
        lines << QStringLiteral("…");
    }
    for (QString& line : lines)
        if (line.size() > kLongLine) line = line.left(kEnd) + QStringLiteral(" … ") + line.right(kEnd);
    return lines.join(QLatin1Char('\n'));
}

MsgResult showMessage(const QString& text, MsgIcon icon, MsgButtons buttons,
                      const QString& caption) {
    return messages().show({shownText(text), shownText(caption), icon, buttons});
}

void showError(const QString& text) {
    messages().beep();
    showMessage(text, MsgIcon::Error);
}

void showWarning(const QString& text) {
    messages().beep();
    showMessage(text, MsgIcon::Warning);
}

void showWarningYes(const QString& text) {
    messages().beep();
    showMessage(text, MsgIcon::Warning, MsgButtons::Yes);
}

MsgResult RecordingMessages::show(const ShownMessage& message) {
    shown.push_back(message);
    // Queued answers are used first, front to back, one per message; once none are left, each
    // message gets the positive choice of its buttons.
    if (!answers.empty()) {
        MsgResult r = answers.front();
        answers.erase(answers.begin());
        return r;
    }
    switch (message.buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgResult::Ok;
    case MsgButtons::Yes:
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
