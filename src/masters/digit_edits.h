// Edit boxes and grid columns of the master dialogs that take only digits
// (and a few more characters where a dialog allows them): other typed
// characters beep and are dropped; editing and moving keys pass.
#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;

namespace nm {

class TNMGrid;

void AcceptOnlyDigits(QLineEdit* edit, const QString& alsoAllowed = {});

// The grid's columns of these fields (codes) take only digits as typed,
// before the field's own check when the cell is left.
void AcceptOnlyDigitsInColumns(TNMGrid& grid, const QStringList& fields);

}  // namespace nm
