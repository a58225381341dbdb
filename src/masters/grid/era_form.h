// The era table editor TFrmRki "元号設定": the master grid on M10Rki.db in
// its index "ix2" (newest era first), the count "登録件数 n 件" in Label1,
// and "ｼｽﾃﾑの設定を読込", which replaces the rows by the system's own era
// list (ICU's Japanese calendar, app/eras.h). The opening of an estimate
// whose era the table lacks starts it on a new row holding that era.
#pragma once

#include "app/eras.h"
#include "masters/grid/master_grid_form.h"

#include <functional>
#include <vector>

namespace nm {

class TFrmRki : public TFrmMasterGrid {
    Q_OBJECT
public:
    explicit TFrmRki(TFrmDbm& dbm, QWidget* owner = nullptr);

    // A new row with the era's name and offset, the cursor on its letter,
    // which the user types before the row can be posted.
    void AppendEra(const QString& name, int offset);

    // "ｼｽﾃﾑの設定を読込": the table emptied and refilled in date order; a
    // list that cannot be read changes nothing.
    void Button2Click();

    QPushButton* Button2 = nullptr;
    // Where the system's list comes from; tests hand in their own.
    std::function<std::vector<SystemEra>()> SystemEraList = systemEras;
};

}  // namespace nm
