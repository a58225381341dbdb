// The estimate window's submenu 単価・原価処理(&T): prices computed for the
// current line and written into its selected column (line_write_back.h) —
// a percent of a range or of the item's totals, a labour cost, a percent of
// one of the line's own values, a composite price, the miscellaneous-
// material rates — and the switch between a normal line and a line whose
// price is shown as text (kind 7). Cancel in any dialog leaves the line as
// it was, not in edit state.
#pragma once

#include <QString>

namespace nm {

class ToolHost;

// MnZai1Click (MnZai1, MnZai2): the item's other lines' material amounts
// (fZai; fZGen outside the price column) times their rate 1 or 2 in per
// cent.
void MnZai1Click(ToolHost& w, const QString& sender);
void MnRoumClick(ToolHost& w);
void MnKeiClick(ToolHost& w);
void MnHaniPClick(ToolHost& w);
void MnSelFukuClick(ToolHost& w);
// MnKinP, MnTanP, MnGenP, MnTeiP, MnKakeP.
void MnKinPClick(ToolHost& w, const QString& sender);
// MnTMojiClick: a kind 7 line back to a normal line priced from its master
// price at the customer rate; another line to kind 7 with the default
// texts of the settings typed into its price and amount.
void MnTMojiClick(ToolHost& w);
// MnTanClick, as the submenu opens: MnTMoji ticked exactly on a kind 7 line.
void MnTanClick(ToolHost& w);

// Registers the commands above with the estimate windows' command register.
void registerPriceCommands();

}  // namespace nm
