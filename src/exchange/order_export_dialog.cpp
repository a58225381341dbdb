// TFrmExp2; see order_export_dialog.h.
#include "exchange/order_export_dialog.h"

#include "app/exchange/export_file.h"
#include "app/exchange/summary/order_export.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "platform/mail.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>

namespace nm {

namespace {

// The entries follow the kinds exportLines tells apart. Kinds 0 and 1 give text lines, with the
// flag set for 1, and kind 2 gives the HTML page.
const QString kOrderFilter = QStringLiteral(
    "ﾃｷｽﾄ (ﾀﾌﾞ区切り) (*.txt);;CSV (ｶﾝﾏ区切り) (*.csv);;webﾍﾟｰｼﾞ (*.htm);;全てのﾌｧｲﾙ (*.*)");

}  // namespace

TFrmExp2::TFrmExp2(SummaryExportSource source, ExportDialogServices services, QWidget* parent)
    : TFrmExp(std::move(services), parent), summary_(std::move(source)) {
    setObjectName(QStringLiteral("FrmExp2"));
    setWindowTitle(QStringLiteral("発注書ﾃｷｽﾄ出力"));
    // No workbook kind here.
    delete rKind->button(3);
    setCatalogues(orderLineCatalogue(), orderCoverCatalogue());
    // The defaults are applied first, then InOutHatStrGrd(1) reads the saved choice over them.
    applySettings(ExportSettings{});
    InOutHatStrGrd(1);
}

// Mode 1 loads the saved choice into the dialog and mode 0 saves the dialog's choice. Any other
// value does nothing.
void TFrmExp2::InOutHatStrGrd(int mode) {
    if (mode == 1) {
        ExportSettings s = settings();
        loadExportSettings(summary_.settingsPath, s);
        applySettings(s);
    } else if (mode == 0) {
        saveExportSettings(summary_.settingsPath, settings());
    }
}

QStringList TFrmExp2::exportLines(int kind) {
    WaitCursor wait;
    const ExportSettings choice = settings();
    const OrderExportData data = readOrderExport(*summary_.dbm, summary_.misNo, choice, summary_.shown, *summary_.grid);
    return kind == 2 ? orderHtmlLines(data, *summary_.grid, choice)
                     : orderTextLines(data, *summary_.grid, choice, kind == 1);
}

void TFrmExp2::BtnOkClick() {
    const int kind = kindIndex();
    const QString name = askOutputFile(kOrderFilter, kind);
    if (name.isEmpty()) return;
    // The choice is saved only after the file is written. If writing throws, neither is kept and
    // the dialog stays open.
    const bool written = runShowingErrors([&] {
        writeWholeFile(name, textFileBytes(exportLines(kind)));
        InOutHatStrGrd(0);
    });
    if (written) accept();
}

void TFrmExp2::BtnMailClick() {
    const int choice = services_.askMailChoice(this);
    // A negative choice means cancelled. Choice 1 opens the mail with no body and leaves the
    // dialog open.
    if (choice < 0) return;
    if (choice == 1) {
        NMRASendMail2({}, summary_.misNo2, QString(), 0);
        return;
    }
    const int kind = kindIndex();
    QStringList body;
    const bool built = runShowingErrors([&] {
        body = exportLines(kind);
        // The text writer keeps the choice; the HTML page does not.
        if (kind != 2) InOutHatStrGrd(0);
    });
    // If building the lines fails, no mail is sent and the dialog stays open.
    if (!built) return;
    NMRASendMail2(body, summary_.misNo2, QString(), 0);
    accept();
}

}  // namespace nm
