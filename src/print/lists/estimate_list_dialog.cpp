// The estimate list's print dialog.
#include "print/lists/estimate_list_dialog.h"

namespace nm {

// Report kind 6 and the printer button's caption go to the layout list dialog; the request, loader
// and data module are kept for the form CreateForm makes.
TFrmPg7::TFrmPg7(TFrmDbm& dbm, filelist::FileListPrintRequest list, EstimateFileLoader load, QWidget* parent)
    : LayoutListDialog(6, QStringLiteral("プリンタの設定(&T)..."), parent),
      dbm_(dbm),
      list_(std::move(list)),
      load_(std::move(load)) {
    setObjectName(QStringLiteral("FrmPg7"));
    setWindowTitle(QStringLiteral("件名一覧表　印刷"));
    FileListSet();
}

std::unique_ptr<TFrmQr0> TFrmPg7::CreateForm() { return std::make_unique<TFrmQr7>(dbm_, list_, load_, this); }

void TFrmPg7::RunForm(TFrmQr0& form) {
    // The cast holds because CreateForm makes only a TFrmQr7.
    auto& list = static_cast<TFrmQr7&>(form);
    // The filter's head items are filled once, before any page prints.
    list.SetFixedLabel2();
    list.PrintMyReport();
}

void RegisterEstimateListPrint(std::function<TFrmDbm*()> dataModule, EstimateFileLoader load) {
    filelist::SetFileListPrinter([dataModule, load](QWidget* owner, const filelist::FileListPrintRequest& request) {
        TFrmDbm* dbm = dataModule ? dataModule() : nullptr;
        // Without a data module the request is dropped and no dialog opens.
        if (!dbm) return;
        // The dialog lives for its modal run only.
        TFrmPg7 dialog(*dbm, request, load, owner);
        dialog.exec();
    });
}

}  // namespace nm
