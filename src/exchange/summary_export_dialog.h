// TFrmExp3 "材料集計表テキスト出力": every row of the material summary grid
// with chosen cover items of the estimate, as tab text, CSV or an HTML
// page, or in the body of a mail. The form of the estimate export with its
// own texts and catalogues, everything chosen at first, and its settings in
// ExpZai50.dat in the work folder.
#pragma once

#include "exchange/estimate_export_dialog.h"
#include "exchange/summary_export_source.h"

namespace nm {

class TFrmExp3 : public TFrmExp {
    Q_OBJECT
public:
    TFrmExp3(SummaryExportSource source, ExportDialogServices services = {}, QWidget* parent = nullptr);

    // "出力": asks for the file and writes it, then the settings (also when
    // the estimate's header was not found). Closes with OK after tab text
    // and CSV; stays open after an HTML page.
    void BtnOkClick() override;
    // "ﾒｰﾙ送信...": the mail choice; the subject alone (the dialog stays), or
    // the rows as text in the body and the dialog closes with OK. The
    // settings are not written.
    void BtnMailClick() override;

private:
    // The header's values, or none after "ファイルの出力に失敗しました。".
    std::optional<SummaryExportData> readData();

    SummaryExportSource summary_;
};

}  // namespace nm
