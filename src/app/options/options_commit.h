// What OK of the options dialog checks and stores, without widgets: the check
// of the master folder and of the expense code ranges, the completion of the
// settings row, the working values stored into it, and the writing of the
// registry and NM101.ini. The dialog calls these in its order and does the
// rest (globals, open windows, the masters' reconnection).
#pragma once

#include "app/options/options_values.h"
#include "app/options/settings_row.h"

#include <QString>
#include <optional>

namespace nm {

// Why OK is refused: the message of the warning box and the settings column
// whose control takes the focus (empty for the master folder, which keeps the
// focus where it is).
struct OptionsRefusal {
    QString message;
    QString field;
    bool operator==(const OptionsRefusal&) const = default;
};

// The master folder of the edit's text, with a trailing "/"; empty stays
// empty (never the root of the file system).
QString masterFolderOf(const QString& editText);

// The customer master M8TIS.DB (any case) must lie in the folder; an empty
// folder, a relative one or one without it is refused with
// "提出先ﾏｽﾀが見つかりません。ﾏｽﾀのあるﾌｫﾙﾀﾞを指定してください。'<folder>M8TIS.DB'".
std::optional<OptionsRefusal> checkMasterFolder(const QString& folder);

// Expense ranges 1 to 10 of the row: both ends null passes; otherwise the
// first of: a null start, a null end, a start or end outside 1001 to 90999,
// a start above the end is refused, with the column to focus. Ranges 11 to
// 14 are not checked.
std::optional<OptionsRefusal> checkExpenseRanges(const SettingsRow& row);

// Null columns get their defaults: fZSyori "1", fZHasu "1", fTaniMd "2",
// fSuHa "1", fKinHa "1", fGSyori "1", fSuSyo "3", fTanSyo "1", fKouRen "2",
// fYusen "1", fWa 0.
void completeSettingsRow(SettingsRow& row);

// The working values into the row: fAColor, the three line-kind runs (a white
// text colour stored as null), fFName, fFSize, fMeiPat1-5 and fTHasu1-6.
void storeRowWorkingValues(SettingsRow& row, const RowWorkingValues& values);

// Writes every registry value of the dialog.
void writeRegistryOptions(const OptionsStores& stores);

// Writes NM101.ini: section "Path" AliasTbl (the master folder), DatDir,
// RepDir and HbkDir with a trailing "/" (an empty edit stays empty), and
// section "ReportFiles" keys "1" to "10".
void writeIniOptions(const OptionsStores& stores, const QString& masterFolder);

}  // namespace nm
