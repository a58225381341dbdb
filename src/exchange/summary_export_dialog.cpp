// TFrmExp3; see summary_export_dialog.h.
#include "exchange/summary_export_dialog.h"

#include "app/exchange/export_file.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "platform/mail.h"
#include "platform/messages.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>

namespace nm {

namespace {

// The filters follow kindIndex from 0 to 3 (tab text, CSV, HTML, workbook), with all files last.
const QString kSummaryFilter = QStringLiteral(
    "ﾃｷｽﾄ (ﾀﾌﾞ区切り) (*.txt);;CSV (ｶﾝﾏ区切り) (*.csv);;webﾍﾟｰｼﾞ (*.htm);;ｴｸｾﾙﾌｧｲﾙ (*.xlsx);;全てのﾌｧｲﾙ (*.*)");

// Captions of rKind's four buttons, in the same order as the filters.
const char* const kSummaryKindTexts[] = {"テキスト（タブ区切り） .txt", "CSV（カンマ区切り）.csv", "Webページ.htm",
                                         "エクセルファイル.xlsx"};

}  // namespace

TFrmExp3::TFrmExp3(SummaryExportSource source, ExportDialogServices services, QWidget* parent)
    : TFrmExp(std::move(services), parent), summary_(std::move(source)) {
    setObjectName(QStringLiteral("FrmExp3"));
    setWindowTitle(QStringLiteral("材料集計表テキスト出力"));
    Button1->setText(QStringLiteral("キャンセル"));
    for (int k = 0; k < 4; ++k) rKind->button(k)->setText(QString::fromUtf8(kSummaryKindTexts[k]));
    // Relabels the inherited label in full-width kana.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->text() == QStringLiteral("出力ﾌｧｲﾙの項目")) label->setText(QStringLiteral("出力ファイルの項目"));
    myIniFileName = summary_.settingsPath;
    setCatalogues(summaryLineCatalogue(), summaryCoverCatalogue());
    // Every item is chosen until the settings say otherwise.
    ExportSettings all;
    all.header.assign(summaryCoverCatalogue());
    all.detail.assign(summaryLineCatalogue());
    applySettings(all);
    // The saved settings are read over the all-chosen defaults.
    InOutStrGrd(1);
}

std::optional<SummaryExportData> TFrmExp3::readData() {
    std::optional<SummaryExportData> data;
    {
        // The wait cursor ends with this scope, so the error message shows with the normal cursor.
        WaitCursor wait;
        data = readSummaryExport(*summary_.dbm, summary_.misNo, settings(), summary_.shown);
    }
    // An empty result shows the error here; callers only test the optional.
    if (!data) showError(QStringLiteral("ファイルの出力に失敗しました。"));
    return data;
}

void TFrmExp3::BtnOkClick() {
    const int kind = kindIndex();
    const QString name = askOutputFile(kSummaryFilter, kind);
    if (name.isEmpty()) return;
    bool close = false;
    runShowingErrors([&] {
        if (const std::optional<SummaryExportData> data = readData()) {
            const ExportSettings choice = settings();
            WaitCursor wait;
            // A workbook is written and the settings are saved, but close stays false, so the
            // dialog stays open.
            if (kind == 3) {
                xlsx::Workbook book;
                fillSummaryWorkbook(book, *data, *summary_.grid, choice, summary_.page.columnWidths);
                xlsx::WriteWorkbook(book, name);
                return InOutStrGrd(0);
            }
            const QStringList lines =
                kind == 2 ? summaryHtmlLines(*data, *summary_.grid, choice, summary_.page)
                          : summaryTextLines(*data, *summary_.grid, choice,
                                             kind == 1 ? SummaryTextForm::Csv : SummaryTextForm::Tab);
            writeWholeFile(name, textFileBytes(lines));
            // Only tab text and CSV close the dialog.
            close = kind != 2;
        }
        // The settings are written also when readData gave nothing.
        InOutStrGrd(0);
    });
    // accept() runs after runShowingErrors returns; close stays false when the lambda throws.
    if (close) accept();
}

void TFrmExp3::BtnMailClick() {
    const int choice = services_.askMailChoice(this);
    // A negative choice means the choice was cancelled; choice 1 sends only the subject.
    if (choice < 0) return;
    if (choice == 1) {
        NMRASendMail2({}, summary_.misNo2, QString(), 0);
        return;
    }
    QStringList body;
    bool built = false;
    runShowingErrors([&] {
        const std::optional<SummaryExportData> data = readData();
        // Without data no body is built and no mail is sent.
        if (!data) return;
        // The body's form comes from summaryMailForm of the chosen kind.
        body = summaryTextLines(*data, *summary_.grid, settings(), summaryMailForm(kindIndex()));
        built = true;
    });
    if (!built) return;
    NMRASendMail2(body, summary_.misNo2, QString(), 0);
    accept();
}

}  // namespace nm
