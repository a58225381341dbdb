// The Excel export dialog; see excel_export_dialog.h.
#include "excel/excel_export_dialog.h"

#include "app/calc/item_tree.h"
#include "app/excel/estimate_cover.h"
#include "app/excel/estimate_sheet.h"
#include "app/excel/excel_settings.h"
#include "app/excel/paper_layouts.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "platform/messages.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// The layouts offered in CbPaper, listed by index. options() stores only the index, so ExportExcel
// hands HasPaperLayout and the workbook writer a position in this list. Reordering the entries
// changes which layout a saved settings file selects.
const char* const kPapers[] = {
    "Ａ4横備考つき（品名及び仕様別）", "Ａ4横備考つき", "Ａ4縦備考つき", "Ａ4縦備考なし",
    "Ｂ5縦備考なし", "Ｂ5横備考つき", "Ｂ5横備考つき（表紙別）", "Ｂ5横備考つき（品名及び仕様別）"};

// This is the default for askFile_. It shows a modal save dialog with one filter and `proposed` as
// the starting name. It returns the first selected path, or an empty string on cancel, which
// BtOkClick treats as stopping.
QString AskWithDialog(QWidget* owner, const QString& filter, const QString& proposed) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The question is asked about the name written, extension included.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(filter);
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// This is the default for askReplace_. Any answer other than Yes, including closing the box, keeps
// the existing file.
bool AskReplaceWithBox(const QString& path) {
    return showMessage(path + QStringLiteral(" は既に存在します。\r\n上書きしますか?"), MsgIcon::Warning,
                       MsgButtons::YesNo) == MsgResult::Yes;
}

// The edit is created with `parent` as its Qt parent, so it is deleted with the dialog. maxLength
// caps what the user can type into it.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

// The extension is compared without regard to case. "a.XLSX" comes back unchanged, "a.xls" becomes
// "a.xlsx", and "A.XLS" becomes "A.XLSx". A name such as "R8.12 改修" ends in neither extension, so
// it becomes "R8.12 改修.xlsx".
QString ExcelFileName(const QString& chosen) {
    if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return chosen;
    if (chosen.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return chosen + QLatin1Char('x');
    return chosen + QStringLiteral(".xlsx");
}

// Empty askFile or askReplace functions fall back to the dialog and box helpers above, so a caller
// can pass in replacements. Every widget is built before applyOptions runs, because it writes into
// all of them.
TFrExpExl::TFrExpExl(ExcelExportSource source, AskExcelFile askFile, AskReplace askReplace, QWidget* parent)
    : QDialog(parent), source_(std::move(source)), askFile_(std::move(askFile)), askReplace_(std::move(askReplace)) {
    if (!askFile_) askFile_ = AskWithDialog;
    if (!askReplace_) askReplace_ = AskReplaceWithBox;
    setObjectName(QStringLiteral("FrExpExl"));
    setWindowTitle(QStringLiteral("エクセルファイル出力"));

    auto* output = new QGroupBox(QStringLiteral("出力設定"), this);
    CbPaper = new QComboBox(output);
    CbPaper->setObjectName(QStringLiteral("CbPaper"));
    for (const char* paper : kPapers) CbPaper->addItem(QString::fromUtf8(paper));
    auto* outputRow = new QHBoxLayout(output);
    outputRow->addWidget(new QLabel(QStringLiteral("種類"), output));
    outputRow->addWidget(CbPaper, 1);

    auto* optionBox = new QGroupBox(QStringLiteral("オプション"), this);
    CbKeisen = Check(optionBox, "CbKeisen", QStringLiteral("罫線を付ける"));
    CbSheet = Check(optionBox, "CbSheet", QStringLiteral("工事項目をシート別に出力"));
    CbPageBreak = Check(optionBox, "CbPageBreak", QStringLiteral("改ページ"));
    CbSiki = Check(optionBox, "CbSiki", QStringLiteral("数量、単位が「１式」の時単価を空白に"));
    CbSpeed1 = Check(optionBox, "CbSpeed1", QStringLiteral("処理速度優先"));
    auto* optionColumn = new QVBoxLayout(optionBox);
    for (QCheckBox* box : {CbKeisen, CbSheet, CbPageBreak, CbSiki, CbSpeed1}) optionColumn->addWidget(box);

    auto* titleBox = new QGroupBox(QStringLiteral("表題設定（２ページ以降）"), this);
    CbHyodai = new QComboBox(titleBox);
    CbHyodai->setObjectName(QStringLiteral("CbHyodai"));
    // Index 0 is the typed title. CbHyodaiChange enables the title edit and its label only for
    // that index.
    CbHyodai->addItems({QStringLiteral("表題文字入力"), QStringLiteral("１ページと同じ"), QStringLiteral("明細設定")});
    LbHyodai = new QLabel(QStringLiteral("表題文字"), titleBox);
    LbHyodai->setObjectName(QStringLiteral("LbHyodai"));
    EdHyodai = Edit(titleBox, "EdHyodai", 12);
    auto* titleGrid = new QGridLayout(titleBox);
    titleGrid->addWidget(CbHyodai, 0, 0, 1, 2);
    titleGrid->addWidget(LbHyodai, 1, 0);
    titleGrid->addWidget(EdHyodai, 1, 1);

    auto* greetingBox = new QGroupBox(QStringLiteral("見積文字設定"), this);
    EdMMoji1 = Edit(greetingBox, "EdMMoji1", 64);
    EdMMoji2 = Edit(greetingBox, "EdMMoji2", 64);
    EdMMoji3 = Edit(greetingBox, "EdMMoji3", 64);
    auto* greetingGrid = new QGridLayout(greetingBox);
    // The row counter both numbers the labels "1.", "2.", "3." and places each edit. It is
    // advanced only after the edit is put in its row.
    int row = 0;
    for (QLineEdit* edit : {EdMMoji1, EdMMoji2, EdMMoji3}) {
        greetingGrid->addWidget(new QLabel(QStringLiteral("%1.").arg(row + 1), greetingBox), row, 0);
        greetingGrid->addWidget(edit, row++, 1);
    }

    auto* footBox = new QGroupBox(QStringLiteral("次葉、前葉、合計欄の文字設定"), this);
    EdJiyo = Edit(footBox, "EdJiyo", 30);
    EdKei = Edit(footBox, "EdKei", 30);
    EdZenyo = Edit(footBox, "EdZenyo", 30);
    auto* footGrid = new QGridLayout(footBox);
    footGrid->addWidget(new QLabel(QStringLiteral("次葉文字"), footBox), 0, 0);
    footGrid->addWidget(EdJiyo, 0, 1);
    footGrid->addWidget(new QLabel(QStringLiteral("合計文字"), footBox), 1, 0);
    footGrid->addWidget(EdKei, 1, 1);
    footGrid->addWidget(new QLabel(QStringLiteral("前葉文字"), footBox), 2, 0);
    footGrid->addWidget(EdZenyo, 2, 1);
    footGrid->addWidget(new QLabel(QStringLiteral("（空白の場合は前葉欄は使用しません。）"), footBox), 3, 1);

    BtOk = new QPushButton(QStringLiteral("OK"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtOk->setDefault(true);
    BtCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtOk);
    buttons->addWidget(BtCancel);

    auto* left = new QVBoxLayout;
    left->addWidget(output);
    left->addWidget(optionBox);
    left->addWidget(titleBox);
    auto* right = new QVBoxLayout;
    right->addWidget(greetingBox);
    right->addWidget(footBox);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // This runs after every group has been added, because sizeHint is computed from the full
    // layout. Fixing the size to that hint stops the user from resizing the dialog.
    setFixedSize(sizeHint());

    // applyOptions still calls CbHyodaiChange directly. setCurrentIndex emits no signal when the
    // index does not change, for example when the saved index is 0 on a combo already at 0.
    connect(CbHyodai, &QComboBox::currentIndexChanged, this, [this] { CbHyodaiChange(); });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The saved choices are loaded from settingsPath. HinUBFlg comes from the source, not the
    // file, and options() copies it into whatever is saved next.
    applyOptions(LoadExcelSettings(source_.settingsPath));
    HinUBFlg = source_.hinUB;
}

// Collects the current widget state. paper and hyodai are combo indices, so each is -1 if its
// combo has no current item.
ExcelOptions TFrExpExl::options() const {
    ExcelOptions o;
    o.paper = CbPaper->currentIndex();
    o.keisen = CbKeisen->isChecked();
    o.pageBreak = CbPageBreak->isChecked();
    o.sheetPerItem = CbSheet->isChecked();
    o.siki = CbSiki->isChecked();
    o.speed = CbSpeed1->isChecked();
    o.hyodai = CbHyodai->currentIndex();
    o.edHyodai = EdHyodai->text();
    o.mMoji1 = EdMMoji1->text();
    o.mMoji2 = EdMMoji2->text();
    o.mMoji3 = EdMMoji3->text();
    o.edJiyo = EdJiyo->text();
    o.edKei = EdKei->text();
    o.edZenyo = EdZenyo->text();
    o.hinUB = HinUBFlg;
    return o;
}

// The inverse of options(), except for hinUB, which applyOptions leaves alone. It ends with
// CbHyodaiChange so the enabled state of the title edit matches the loaded index.
void TFrExpExl::applyOptions(const ExcelOptions& o) {
    CbPaper->setCurrentIndex(o.paper);
    CbKeisen->setChecked(o.keisen);
    CbPageBreak->setChecked(o.pageBreak);
    CbSheet->setChecked(o.sheetPerItem);
    CbSiki->setChecked(o.siki);
    CbSpeed1->setChecked(o.speed);
    CbHyodai->setCurrentIndex(o.hyodai);
    EdHyodai->setText(o.edHyodai);
    EdMMoji1->setText(o.mMoji1);
    EdMMoji2->setText(o.mMoji2);
    EdMMoji3->setText(o.mMoji3);
    EdJiyo->setText(o.edJiyo);
    EdKei->setText(o.edKei);
    EdZenyo->setText(o.edZenyo);
    CbHyodaiChange();
}

void TFrExpExl::CbHyodaiChange() {
    const bool typed = CbHyodai->currentIndex() == 0;
    EdHyodai->setEnabled(typed);
    LbHyodai->setEnabled(typed);
}

// Returns without writing anything when no layout exists for the chosen paper index. SetKouFlgAll
// recomputes the output flags in the database first, and itemsChanged lets the window refresh. The
// cover and estimate are read only after that, so they see the new flags. The wait cursor lasts
// until this function returns.
void TFrExpExl::ExportExcel(const QString& path) {
    const ExcelOptions o = options();
    if (!HasPaperLayout(o.paper)) return;
    WaitCursor wait;
    SetKouFlgAll(*source_.dbm, source_.misNo);
    if (source_.itemsChanged) source_.itemsChanged();
    const CoverData cover = ReadCoverData(*source_.dbm, source_.misNo, source_.date);
    const ExcelEstimate estimate = ReadExcelEstimate(*source_.dbm, source_.misNo);
    xlsx::Workbook book;
    WriteEstimateWorkbook(book, estimate, cover, o);
    xlsx::WriteWorkbook(book, path);
}

// The steps run in order: ask for a name, fix the extension, ask about replacing the normalised
// path, then save the settings and export inside runShowingErrors. The dialog is accepted only
// when that block completes without an error. An empty name means the user cancelled.
void TFrExpExl::BtOkClick() {
    const QString chosen = askFile_(this, QStringLiteral("ｴｸｾﾙﾌｧｲﾙ (*.xlsx)"), source_.caption);
    if (chosen.isEmpty()) return;
    const QString path = ExcelFileName(chosen);
    if (QFileInfo::exists(path) && !askReplace_(path)) return;
    // The choices are kept before the export, so that they stay when it fails.
    if (runShowingErrors([&] {
            SaveExcelSettings(source_.settingsPath, options());
            ExportExcel(path);
        }))
        accept();
}

}  // namespace nm
