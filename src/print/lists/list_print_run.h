// One print or preview run of a list's print dialog.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDialog;

namespace nm {

class TFrmQr0;
class TFrmPMsg2;

struct ListPrintRun {
    bool preview = false;
    QString jobTitle;      // the print job's and the form's title
    QString progressName;  // shown in the progress window
    QString pdfFile;       // the built-in PDF printer's file, when printing to it
};

// Shows the progress window over `dialog`, pauses the dialog's controls and
// sets `running` while `build` makes the form (throwing Error on failure) and
// `print` runs it with the program's printer and page range. Everything is
// restored whatever the run ends in, the page range taken for one run only.
// Returns the form's tag (kRunActive when it never ran) and the error text,
// empty on success.
struct ListPrintResult {
    int tag = 0;
    QString error;
};
ListPrintResult RunListPrint(QDialog& dialog, bool& running, const ListPrintRun& run,
                             const std::function<std::unique_ptr<TFrmQr0>()>& build,
                             const std::function<void(TFrmQr0&)>& print);

}  // namespace nm
