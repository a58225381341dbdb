// The choices of the summary page's order-destination combo CbHat
// (SetHatComboBox): "指定無し" first, then every order destination of the
// master M6HAT.db, in table order, that at least one detail line of the
// estimate uses, as its code, a blank and its name.
#pragma once

#include <QString>
#include <vector>

namespace nm {

class TFrmDbm;

struct HatChoice {
    int code = 0;  // 0 for "指定無し"
    QString text;
};

// Reads the estimate's lines through dbm.TblMei (left closed) and the
// master through dbm.TblHat (left open or closed as it was).
std::vector<HatChoice> HatComboItems(TFrmDbm& dbm, const QString& misNo);

}  // namespace nm
