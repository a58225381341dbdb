// The print dialog of the estimate file list TFrmPg7 ("件名一覧表　印刷"):
// the layout list dialog over the list's rows; prints or previews the
// estimate list TFrmQr7 on the chosen layout of report kind 6.
#pragma once

#include "print/lists/estimate_list_form.h"
#include "print/lists/layout_list_dialog.h"

namespace nm {

class TFrmPg7 : public LayoutListDialog {
public:
    TFrmPg7(TFrmDbm& dbm, filelist::FileListPrintRequest list, EstimateFileLoader load, QWidget* parent = nullptr);

protected:
    QString JobTitle() const override { return QStringLiteral("件名一覧表"); }
    std::unique_ptr<TFrmQr0> CreateForm() override;
    void RunForm(TFrmQr0& form) override;

    TFrmDbm& dbm_;
    filelist::FileListPrintRequest list_;
    EstimateFileLoader load_;
};

// Makes TFrmPg7 the estimate file list's print: over the data module
// `dataModule` gives (none: nothing prints), reading each listed file
// through `load`.
void RegisterEstimateListPrint(std::function<TFrmDbm*()> dataModule, EstimateFileLoader load);

}  // namespace nm
