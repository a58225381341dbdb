// TFrmExp2 "発注書ﾃｷｽﾄ出力": the purchase order of the open estimate (the
// material summary grid as it stands) as tab text, CSV or an HTML page, or
// in the body of a mail. The form of the estimate export with its own
// catalogues of print items, nothing chosen at first, and its settings in
// ExpHat30.dat in the program folder.
#pragma once

#include "exchange/estimate_export_dialog.h"
#include "exchange/summary_export_source.h"

namespace nm {

class TFrmExp2 : public TFrmExp {
    Q_OBJECT
public:
    TFrmExp2(SummaryExportSource source, ExportDialogServices services = {}, QWidget* parent = nullptr);

    // 1 reads the settings file into the dialog, 0 writes the dialog to it;
    // whatever OwnerSW holds.
    void InOutHatStrGrd(int mode);
    // "出力": asks for the file, writes it and the settings, closes with OK.
    void BtnOkClick() override;
    // "ﾒｰﾙ送信...": the mail choice; the subject alone (the dialog stays), or
    // the export as body (the settings written for text and CSV) and the
    // dialog closes with OK.
    void BtnMailClick() override;

private:
    // The export of `kind` (0 tab text, 1 CSV, 2 HTML) as lines.
    QStringList exportLines(int kind);

    SummaryExportSource summary_;
};

}  // namespace nm
