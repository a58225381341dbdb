// The check of an open estimate's stored totals against its lines, as the
// estimate window runs it before saving (CheckKoujiGoukei), and the text of
// the estimate's calculation settings that the window shows in its status
// bar (DisplayKeisanSettei).
#pragma once

#include <QString>

namespace nm {

class TFrmDbm;

// The message for a result of CheckGoukei: "" for -1 (consistent), the
// header's message for 0, the item's message for an item number; each
// followed by the advice to correct the lines or recalculate.
QString KoujiGoukeiMessage(int checkResult);

// CheckKoujiGoukei: false when the stored totals of estimate misNo agree with
// its lines; otherwise beeps, shows KoujiGoukeiMessage as an error box and
// returns true.
bool CheckKoujiGoukei(TFrmDbm& dbm, const QString& misNo);

// The status-bar text of the calculation settings: the amount rounding
// fKinHa (1 四捨五入, 2 切り捨て, 3 切り上げ, nothing for another value) and
// what a per-cent unit does (fTaniPer not 0: the amount is divided by 100).
QString KeisanSetteiText(int kinHa, int taniPer);

}  // namespace nm
