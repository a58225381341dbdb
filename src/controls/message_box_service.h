// The message service of the programs: real message boxes and the beep.
//
// Installed at start-up so that every floor's showMessage/showError reaches
// the user as a modal QMessageBox. A box without a caption of its own takes
// the program's application title, as every box of the program did.
#pragma once

#include "platform/messages.h"

#include <QString>
#include <utility>

namespace nm {

// The estimate program's application title, the caption of its boxes.
inline constexpr char kApplicationTitle[] = "ネモリア8";

class MessageBoxService : public MessageService {
public:
    explicit MessageBoxService(QString title = QString::fromUtf8(kApplicationTitle))
        : title_(std::move(title)) {}
    void beep() override;
    MsgResult show(const ShownMessage& message) override;

private:
    QString title_;
};

}  // namespace nm
