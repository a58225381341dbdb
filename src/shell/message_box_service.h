// The message service of the programs: real message boxes and the beep.
//
// Installed at start-up so that every floor's showMessage/showError reaches
// the user as a modal QMessageBox. A box without a caption of its own takes
// the application title, as every box of the program did.
#pragma once

#include "platform/messages.h"

#include <QString>

namespace nm {

// The application title that message boxes show as their caption.
inline constexpr char kApplicationTitle[] = "ネモリア8";

class MessageBoxService : public MessageService {
public:
    void beep() override;
    MsgResult show(const ShownMessage& message) override;
};

}  // namespace nm
