// The estimate window's display patterns of the detail grid: switching
// between the normal display and the five user patterns (MnPat0Click),
// resetting the current pattern to its pattern file (MnMeiPatIniClick) and
// the tax-inclusive columns that prices including tax need.
#pragma once

#include <QString>

namespace nm {

class FileHost;

// The pattern of a menu item "MnPat0".."MnPat5": 1 for the normal display,
// 11..15 for the user patterns; 0 for any other name.
int patternOfMenuItem(const QString& component);

// MnPat0Click: stores the layout of the pattern being left, loads a user
// pattern's file into the estimate when it is used for the first time,
// rebuilds the grid and, with prices including tax (fZSyori 3), adds the
// tax-inclusive columns the pattern lacks. Nothing happens when the pattern
// chosen is the one shown.
void MnPat0Click(FileHost& window, const QString& sender);

// MnMeiPatIniClick: the current pattern's layout replaced by its file.
void MnMeiPatIniClick(FileHost& window);

// Adds "税込単価" (fSouTan) after the unit price and "税込金額" (fSouKin,
// read-only) after the amount when the grid lacks them (at the end when the
// column they follow is missing or last). The columns take effect as the
// estimate's layout of the pattern shown, as a stored grid would.
void AddTaxInclusiveColumns(FileHost& window);

// MnFuEditClick: switches to or from the composite-price bulk edit pattern
// (pattern 4): the layout shown is stored first; switching on for the first
// time loads the pattern's file "M8DRV2E.DAT"; the grid is rebuilt with its
// composite titles, 明細表示切換 and its reset are enabled only while the
// switch is off, and in table-form input the code column gets the focus.
void MnFuEditClick(FileHost& window);

// Registers MnPat0Click, MnMeiPatIniClick, MnFuEditClick and K4Click (the
// column pattern dialog in view mode) with the estimate windows' command
// register.
void registerColumnPatternCommands();

}  // namespace nm
