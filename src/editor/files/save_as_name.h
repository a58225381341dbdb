// The file name that Save As proposes and the checks of the name proposed and
// of the name chosen in the dialog.
#pragma once

#include <QDate>
#include <QString>

namespace nm {

// What the proposal is made from.
struct SaveAsSource {
    QString misNo2;   // the header's fMisNo2
    QString kMei;     // the header's fKMei
    QString pass;     // the header's fPass (empty when never saved)
    QString caption;  // the caption of the active estimate window
};

// The proposed name by the setting IniFName: 0 the estimate number, 1 the
// construction name, 2 empty, 3 today as "yyyyMMdd", 4 the file name of the
// path or, without one, the window caption. An estimate opened from an
// older format (a path whose extension is not ".nm8") proposes its old file
// name whatever the setting.
QString proposeSaveAsName(int iniFName, const SaveAsSource& source, const QDate& today);

// The proposal as the dialog shows it: a name holding a character no file
// name may hold is replaced by "無題" after the warning; the extension is
// then made ".nm8".
QString dialogProposal(const QString& proposed);

// The name chosen in the dialog with ".nm8" appended when its extension is
// another (appended, not replaced: "abc.txt" gives "abc.txt.nm8").
QString withEstimateExtension(const QString& chosen);

// Refuses a chosen path whose file name begins with "無題" or is only an
// estimate extension (".nm8" and the older ones): beep, warning, Abort.
void refuseChosenName(const QString& chosen);

// The warning text for a proposal holding refused characters.
QString refusedCharactersMessage(const QString& name);

}  // namespace nm
