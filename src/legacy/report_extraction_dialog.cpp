// The extraction dialog and its two runs.
#include "legacy/report_extraction_dialog.h"

#include "editortools/common/shown_errors.h"
#include "legacy/conversion_formats.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/settings/ini_settings.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// ShowDirsOnly hides files in the dialog. Qt returns an empty string on cancel, which Button1Click
// treats as "keep the current folder".
QString chooseFolderWithDialog(QWidget* owner, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, caption, start, QFileDialog::ShowDirsOnly);
}

// This is the default askSaveFile. The folder is set only when it is non-empty, so an empty one
// leaves the start folder to the platform. selectFile gets either the full proposed path or the
// bare name. request.filter goes through dialogFilter before it becomes the name filter.
QString askSaveFileWithDialog(QWidget* owner, const LayoutSaveRequest& request) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
    dialog.setNameFilter(dialogFilter(request.filter));
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.folder.isEmpty()) dialog.setDirectory(request.folder);
    dialog.selectFile(request.fileName);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// The layouts of the source that cannot be extracted, one per line.
QString skippedMessage(const std::vector<QString>& names) {
    // Names are joined with "\r\n" under the heading line. For example, {a.rpt, b.rpt} gives the
    // heading, then a.rpt and b.rpt on their own lines.
    return QStringLiteral("次のレポートファイルは壊れているため展開できません。\r\n") +
           QStringList(names.begin(), names.end()).join(QStringLiteral("\r\n"));
}

// Only an explicit Yes overwrites. Any other answer makes ExtractReports skip that one file and go
// on with the rest.
bool askOverwrite(const QString& path) {
    messages().beep();
    return showMessage(path + kOverwriteQuestionTail, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

}  // namespace

TFrExpRep::TFrExpRep(const QString& sourcePath, ExtractionDialogs dialogs, QWidget* parent)
    : QDialog(parent), sourcePath_(sourcePath), dialogs_(std::move(dialogs)) {
    // Missing dialogs are filled with the platform ones, so every later call through dialogs_ can
    // run unchecked.
    if (!dialogs_.chooseFolder) dialogs_.chooseFolder = chooseFolderWithDialog;
    if (!dialogs_.askSaveFile) dialogs_.askSaveFile = askSaveFileWithDialog;
    setObjectName(QStringLiteral("FrExpRep"));
    setWindowTitle(QStringLiteral("レポートファイル展開"));

    Label1 = new QLabel(QStringLiteral("展開先フォルダ"), this);
    EdFld = new QLineEdit(this);
    EdFld->setObjectName(QStringLiteral("EdFld"));
    EdFld->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("参照..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Label2 = new QLabel(QStringLiteral("レポートファイル"), this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    BtOk = new QPushButton(QStringLiteral("展開"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtOk->setDefault(true);
    BtSaveAs = new QPushButton(QStringLiteral("名前を付けて保存"), this);
    BtSaveAs->setObjectName(QStringLiteral("BtSaveAs"));
    BtSaveAs->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    // Both run buttons start disabled; FormCreate enables them only when at least one layout was
    // listed.
    BtOk->setEnabled(false);
    BtSaveAs->setEnabled(false);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(EdFld, 1);
    folderRow->addWidget(Button1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtOk);
    buttons->addWidget(BtSaveAs);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(folderRow);
    layout->addWidget(Label2);
    layout->addWidget(List1, 1);
    layout->addLayout(buttons);
    resize(460, 360);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtSaveAs, &QPushButton::clicked, this, [this] { BtSaveAsClick(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // FormCreate runs before itemChanged is connected, so the ticks it sets do not call
    // List1ClickCheck. That is why FormCreate sets the buttons itself.
    FormCreate();
    connect(List1, &QListWidget::itemChanged, this, [this] { List1ClickCheck(); });
}

void TFrExpRep::FormCreate() {
    ListReports();
    // ListReports adds every item unticked; here each listed layout is ticked, so by default
    // everything is extracted.
    for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(Qt::Checked);
    BtOk->setEnabled(List1->count() > 0);
    BtSaveAs->setEnabled(BtOk->isEnabled());
}

void TFrExpRep::ListReports() {
    // The folder from RepDir is shown even when there is no source or no known variant, so the
    // folder can still be browsed.
    EdFld->setText(IniSettings::RepDir());
    if (sourcePath_.isEmpty()) return;
    // An unrecognised source leaves variant_ null. In that case the list stays empty, myVerNo
    // stays 0, and runOverLayouts does nothing.
    variant_ = layoutVariantOf(sourcePath_);
    if (!variant_) return;
    myVerNo = variant_->verNo;
    // The layouts read whole are listed; those passed over (damaged, or
    // not under a plain file name) are named once.
    runShowingErrors([&] {
        // Items are added only after the whole read has returned, so a read that fails lists
        // nothing.
        const EmbeddedLayouts layouts = readEmbeddedLayouts(*variant_, sourcePath_);
        for (const EmbeddedFile& file : layouts.files) {
            auto* item = new QListWidgetItem(file.name, List1);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        if (!layouts.skipped.empty()) showWarning(skippedMessage(layouts.skipped));
    });
}

void TFrExpRep::Button1Click() {
    const QString current = EdFld->text();
    // The current text is used as the start folder only if it names an existing folder; otherwise
    // the start is left empty for the dialog to choose.
    const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : QString();
    const QString chosen = dialogs_.chooseFolder(this, QStringLiteral("フォルダを選択して下さい。"), start);
    if (!chosen.isEmpty()) EdFld->setText(chosen);
}

// This is a linear, case-insensitive scan where the first match wins. A name that is not in the
// list gives false, so that layout is never written.
bool TFrExpRep::IsReportChecked(const QString& name) const {
    for (int i = 0; i < List1->count(); ++i) {
        const QListWidgetItem* item = List1->item(i);
        if (item->text().compare(name, Qt::CaseInsensitive) == 0) return item->checkState() == Qt::Checked;
    }
    return false;
}

void TFrExpRep::List1ClickCheck() {
    bool anyTicked = false;
    // The scan stops at the first ticked item. For example, unticking the last ticked layout
    // disables both run buttons.
    for (int i = 0; i < List1->count() && !anyTicked; ++i) anyTicked = List1->item(i)->checkState() == Qt::Checked;
    BtOk->setEnabled(anyTicked);
    BtSaveAs->setEnabled(anyTicked);
}

// Without a variant, the method returns without reading anything or closing the dialog.
void TFrExpRep::runOverLayouts(const std::function<void(const std::vector<EmbeddedFile>&)>& run) {
    if (!variant_) return;
    // A layout ticked in the list that the source no longer holds whole
    // fails the run once the others are written.
    const bool done = runShowingErrors([&] {
        // The source is read again, so the bytes written are what the file holds at the moment of
        // the run, not when the list was filled.
        const EmbeddedLayouts layouts = readEmbeddedLayouts(*variant_, sourcePath_);
        run(layouts.files);
        std::vector<QString> lost;
        for (const QString& name : layouts.skipped)
            if (IsReportChecked(name)) lost.push_back(name);
        if (!lost.empty()) throw Error(skippedMessage(lost));
    });
    if (done) accept();
}

void TFrExpRep::BtOkClick() {
    runOverLayouts([this](const std::vector<EmbeddedFile>& files) { ExtractReports(files); });
}

void TFrExpRep::BtSaveAsClick() {
    runOverLayouts([this](const std::vector<EmbeddedFile>& files) { SaveReportsAs(files); });
}

void TFrExpRep::ExtractReports(const std::vector<EmbeddedFile>& files) {
    const QString folder = EdFld->text();
    // The folder is checked once, before any layout is written.
    checkExtractionFolder(folder);
    for (const EmbeddedFile& file : files) {
        if (!IsReportChecked(file.name)) continue;
        const QString path = extractedLayoutPath(folder, file.name);
        const QFileInfo target(path);
        // exists() follows a link, while isSymLink() also catches a link whose target is missing.
        // In both cases the user is asked first, and declining skips only this file.
        if ((target.exists() || target.isSymLink()) && !askOverwrite(path)) continue;
        writeExtractedLayout(path, file.bytes);
    }
}

void TFrExpRep::SaveReportsAs(const std::vector<EmbeddedFile>& files) {
    const QString folder = EdFld->text();
    // The first save dialog opens in the extraction folder.
    QString initialFolder = folder;
    for (const EmbeddedFile& file : files) {
        if (!IsReportChecked(file.name)) continue;
        const LayoutSaveFilter filter = layoutSaveFilter(*variant_, file.name);
        // With proposesFullPath, the folder plus the name is proposed, which also places the
        // dialog in that folder; otherwise only the name is proposed.
        const QString proposed = variant_->proposesFullPath ? extractedLayoutPath(folder, file.name) : file.name;
        const QString chosen = dialogs_.askSaveFile(this, {proposed, initialFolder, filter.filter, filter.defaultExt});
        // Cancelling one dialog skips only that layout. It leaves initialFolder as it was, so the
        // next dialog still opens in the extraction folder.
        if (chosen.isEmpty()) continue;
        // The following dialogs open where the platform puts them, or in the
        // folder of the whole path they are given.
        initialFolder.clear();
        writeExtractedLayout(chosen, file.bytes);
    }
}

}  // namespace nm
