// Edit boxes of the master dialogs that take only digits (and a few more
// characters where a dialog allows them): other typed characters beep and
// are dropped; editing and moving keys pass.
#pragma once

#include <QString>

class QLineEdit;

namespace nm {

void AcceptOnlyDigits(QLineEdit* edit, const QString& alsoAllowed = {});

}  // namespace nm
