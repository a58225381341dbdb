// A new, empty estimate (New1Click): a window captioned "無題" and a running
// number, its header row filled with the defaults of the settings, the
// registry and the condition-name master, the root construction item, the
// grid columns of the standard patterns and the ten layout slots from the
// ini file.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace nm {

class TFrmDbm;
class TFrmMis;

// The six condition names of a new estimate when M6JYOMEI.DB has no row 1.
QStringList defaultConditionNames();

// The untitled counter: 0 at start; grows by one after each new estimate.
int untitledCounter();
void resetUntitledCounter();
// Counts one more untitled estimate opened by another command.
void countUntitled();

// Appends the header row of a new estimate `key` with the defaults, dated
// `today`. The header table of the data module is left closed.
void appendNewHeader(TFrmDbm& dbm, const QString& key, const QDate& today);

// New1Click. Answers the new window, the active FrmMis. An error ends it
// with the window left open and the counter not advanced.
TFrmMis* New1Click();

}  // namespace nm
