// The print dialog of the item master list TFrmPg2 ("品名ﾏｽﾀ 印刷"): the
// range of item codes above the layout list dialog's parts; prints or
// previews the item master list TFrmQr4 on the chosen layout of report
// kind 4.
#pragma once

#include "print/lists/layout_list_dialog.h"

class QLineEdit;

namespace nm {

class TFrmDbm;
class TFrmQr4;

class TFrmPg2 : public LayoutListDialog {
public:
    TFrmPg2(TFrmDbm& dbm, QWidget* parent = nullptr);

    QGroupBox* GroupBox2;  // "範囲指定（品コード）"
    QLineEdit *Edit1, *Edit2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool CheckInput() override;
    QString JobTitle() const override { return QStringLiteral("品名マスターリスト"); }
    QString ProgressName() const override { return QStringLiteral("'品名マスターリスト '"); }
    std::unique_ptr<TFrmQr0> CreateForm() override;
    void RunForm(TFrmQr0& form) override;

private:
    TFrmDbm& dbm_;
};

}  // namespace nm
