// TFrMisDrv "計算設定": the amount rounding and the per-cent unit switch of
// one estimate. The caller sets both choices from the header, shows the
// dialog modally and on OK stores the choices and recalculates.
#pragma once

#include <QDialog>

class QButtonGroup;
class QPushButton;

namespace nm {

class TFrMisDrv : public QDialog {
    Q_OBJECT
public:
    explicit TFrMisDrv(QWidget* owner = nullptr);

    // rKinHa "金額端数処理": index = rounding mode - 1; rTaniPer
    // "単位「％」の金額計算": index = the per-cent switch 0/1.
    int kinHaIndex() const;
    void setKinHaIndex(int index);
    int taniPerIndex() const;
    void setTaniPerIndex(int index);

    // What "初期設定読込" loads: the program's amount rounding (gKinHa) and
    // per-cent switch (gTaniPer).
    int defaultKinHa = 1;
    int defaultTaniPer = 0;

    QButtonGroup* rKinHa = nullptr;
    QButtonGroup* rTaniPer = nullptr;
    QPushButton* BtLoad = nullptr;
    QPushButton* BtOK = nullptr;
    QPushButton* BtCancel = nullptr;
};

}  // namespace nm
