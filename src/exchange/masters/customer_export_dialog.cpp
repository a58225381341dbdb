// TFrTisExp; see customer_export_dialog.h.
#include "exchange/masters/customer_export_dialog.h"

#include "app/exchange/customer_export.h"
#include "app/exchange/export_file.h"
#include "controls/ime_mode.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "platform/messages.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// Builds the customer export dialog; on 出力 it checks the code range, asks for the output file and
// writes tab text, CSV or a workbook. BtnOkClick must fill strCD and endCD through
// customerExportRange before SaveExportFile reads them. The extensions are indexed by the kind ids
// 0 to 2 of the radio buttons.
const char* const kCustomerExtensions[] = {".txt", ".csv", ".xlsx"};

QString tisFilter() {
    // The filters are in kind order, so askFile's 1-based index kind + 1 selects the kind's own
    // filter first.
    return QStringLiteral("ﾃｷｽﾄ (ﾀﾌﾞ区切り) (*.txt);;CSV (ｶﾝﾏ区切り) (*.csv);;ｴｸｾﾙﾌｧｲﾙ (*.xlsx);;全てのﾌｧｲﾙ (*.*)");
}

}  // namespace

TFrTisExp::TFrTisExp(TFrmDbm& dbm, ExportDialogServices services, QWidget* parent)
    : QDialog(parent), dbm_(dbm), services_(withDefaultServices(std::move(services))) {
    setObjectName(QStringLiteral("FrTisExp"));
    setWindowTitle(QStringLiteral("提出先テキスト出力"));

    auto* kindBox = new QGroupBox(QStringLiteral("出力ファイルの種類"), this);
    auto* kindLayout = new QVBoxLayout(kindBox);
    rKind = new QButtonGroup(this);
    int id = 0;
    for (const char* text : {"テキスト（タブ区切り）.txt", "CSV（カンマ区切り）.csv", "エクセルファイル.xlsx"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), kindBox);
        rKind->addButton(b, id++);
        kindLayout->addWidget(b);
    }
    rKind->button(0)->setChecked(true);

    auto* rangeBox = new QGroupBox(QStringLiteral("範囲設定 （提出先コード）"), this);
    auto* rangeLayout = new QHBoxLayout(rangeBox);
    auto edit = [rangeBox](const char* name) {
        auto* e = new QLineEdit(rangeBox);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(5);
        SetImeMode(e, imClose);
        return e;
    };
    eStrCD = edit("eStrCD");
    eEndCD = edit("eEndCD");
    rangeLayout->addWidget(eStrCD);
    rangeLayout->addWidget(new QLabel(QStringLiteral("～"), rangeBox));
    rangeLayout->addWidget(eEndCD);

    auto* titleBox = new QGroupBox(QStringLiteral("タイトル行（項目名行）"), this);
    auto* titleLayout = new QVBoxLayout(titleBox);
    CbHyousi = new QCheckBox(QStringLiteral("１行目にタイトル行を出力"), titleBox);
    CbHyousi->setObjectName(QStringLiteral("CbHyousi"));
    CbHyousi->setChecked(true);
    titleLayout->addWidget(CbHyousi);

    BtnOk = new QPushButton(QStringLiteral("出力"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kindBox);
    layout->addWidget(rangeBox);
    layout->addWidget(titleBox);
    layout->addLayout(buttons);
}

void TFrTisExp::BtnOkClick() {
    // An empty result means the range is usable and its bounds are in strCD and endCD for
    // SaveExportFile.
    const QString failed = customerExportRange(eStrCD->text(), eEndCD->text(), strCD, endCD);
    if (!failed.isEmpty()) {
        messages().beep();
        showError(failed);
        // Focus goes back to the start code whichever field failed.
        eStrCD->setFocus();
        return;
    }
    bool saved = false;
    // saved stays false unless SaveExportFile returns true, so a failed or cancelled write leaves
    // the dialog open.
    runShowingErrors([&] { saved = SaveExportFile(); });
    if (saved) accept();
}

bool TFrTisExp::SaveExportFile() {
    // checkedId() is -1 when no button is checked; max turns that into kind 0, tab text.
    const int kind = std::max(0, rKind->checkedId());
    QString name = services_.askFile(this, tisFilter(), kind + 1);
    if (name.isEmpty()) return false;
    const QString suffix = QFileInfo(name).suffix();
    // For example, "list" written as CSV becomes "list.csv", and a workbook named "list.xls"
    // becomes "list.xlsx"; any other typed extension, even ".txt" for a workbook, is kept.
    if (suffix.isEmpty())
        name += QLatin1String(kCustomerExtensions[kind]);
    else if (kind == 2 && suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        name += QLatin1Char('x');  // the workbook is written as .xlsx
    // Declining to replace returns false, so the user can try another name.
    if (QFileInfo::exists(name) && !services_.askOverwrite(name)) return false;
    WaitCursor wait;
    // Kind 2 builds the workbook in memory and then writes it; kinds 0 and 1 go to
    // CustomerTextExport as CustomerExportKind by their ids.
    if (kind == 2) {
        xlsx::Workbook book;
        CustomerWorkbook(book, dbm_, CbHyousi->isChecked(), strCD, endCD);
        xlsx::WriteWorkbook(book, name);
    } else {
        writeWholeFile(name, CustomerTextExport(dbm_, static_cast<CustomerExportKind>(kind),
                                                CbHyousi->isChecked(), strCD, endCD));
    }
    return true;
}

}  // namespace nm
