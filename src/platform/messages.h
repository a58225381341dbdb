// The user-facing message box and beep, reachable from every floor.
//
// Calculations and file routines of the lower floors report to the user
// with a beep and a modal box, but they cannot include the
// widgets. They call nm::messages(), an interface declared here; the
// programs register a QMessageBox implementation at start-up. Until then, and
// in headless tests, a recorder answers with each box's default button and
// keeps what was shown.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace nm {

enum class MsgIcon { None, Information, Warning, Error, Question };

enum class MsgButtons { Ok, Yes, OkCancel, YesNo, YesNoCancel };

enum class MsgResult { Ok, Cancel, Yes, No };

struct ShownMessage {
    QString text;
    QString caption;
    MsgIcon icon;
    MsgButtons buttons;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void beep() = 0;
    virtual MsgResult show(const ShownMessage& message) = 0;
};

// The service in force; never null.
MessageService& messages();

// Installs a service (the programs' QMessageBox one, or a test's). Passing
// nullptr restores the recorder.
void setMessageService(MessageService* service);

// The text as a box shows it: a line longer than a few hundred characters
// (a path, a setting's value) keeps its beginning and its end around "…",
// and only the first forty lines are shown.
QString shownText(const QString& text);

// Shorthands for the usual boxes; the text is shown as shownText gives it.
MsgResult showMessage(const QString& text, MsgIcon icon = MsgIcon::None,
                      MsgButtons buttons = MsgButtons::Ok, const QString& caption = {});
// Beep, then an error box with OK.
void showError(const QString& text);
// Beep, then a warning box with OK.
void showWarning(const QString& text);
// Beep, then a warning box with the single button Yes (the older estimate
// files' readers refuse a file of another version so).
void showWarningYes(const QString& text);

// The headless recorder: keeps every box and beep; answers each box with the
// next queued answer, or with the first button when none is queued.
class RecordingMessages : public MessageService {
public:
    void beep() override { ++beeps; }
    MsgResult show(const ShownMessage& message) override;

    std::vector<ShownMessage> shown;
    std::vector<MsgResult> answers;  // consumed from the front
    int beeps = 0;

    QStringList texts() const;
    void clear() { shown.clear(); answers.clear(); beeps = 0; }
};

// The recorder that stands in while no service is installed.
RecordingMessages& defaultRecorder();

}  // namespace nm
