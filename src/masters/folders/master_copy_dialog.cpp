// TFrmFld3; see master_copy_dialog.h.
#include "masters/folders/master_copy_dialog.h"

#include "app/masters/folders/item_master_folders.h"
#include "editortools/common/wait_cursor.h"
#include "platform/app_paths.h"
#include "platform/messages.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nm {

// Thin wrapper over Qt's directory picker. It returns an empty string when the user cancels, and
// both browse handlers treat that as "leave the field as it is".
QString AskFolder(QWidget* owner, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, caption, start);
}

// Builds a five-row grid: source label, source edit with its browse button, destination label,
// destination edit with its browse button, and a right-aligned row holding the default "コピー"
// button and cancel. chooseFolder is assigned last, so a test can replace it after construction.
TFrmFld3::TFrmFld3(QStringList currentFolders, QWidget* owner)
    : QDialog(owner), currentFolders_(std::move(currentFolders)) {
    setObjectName(QStringLiteral("FrmFld3"));
    setWindowTitle(QStringLiteral("品名マスタコピー"));
    LaSrc = new QLineEdit(this);
    LaSrc->setObjectName(QStringLiteral("LaSrc"));
    LaDis = new QLineEdit(this);
    LaDis->setObjectName(QStringLiteral("LaDis"));
    BtnPath1 = new QPushButton(QStringLiteral("ﾊﾟｽ参照..."), this);
    BtnPath1->setObjectName(QStringLiteral("BtnPath1"));
    BtnPath2 = new QPushButton(QStringLiteral("ﾊﾟｽ参照..."), this);
    BtnPath2->setObjectName(QStringLiteral("BtnPath2"));
    BtnHCopy = new QPushButton(QStringLiteral("コピー"), this);
    BtnHCopy->setObjectName(QStringLiteral("BtnHCopy"));
    BtnHCopy->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("コピー元　品名マスタ"), this), 0, 0);
    grid->addWidget(LaSrc, 1, 0);
    grid->addWidget(BtnPath1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("コピー先　品名マスタ"), this), 2, 0);
    grid->addWidget(LaDis, 3, 0);
    grid->addWidget(BtnPath2, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnHCopy);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    LaSrc->setMinimumWidth(360);
    connect(BtnPath1, &QPushButton::clicked, this, [this] { BtnPath1Click(); });
    connect(BtnPath2, &QPushButton::clicked, this, [this] { BtnPath2Click(); });
    connect(BtnHCopy, &QPushButton::clicked, this, [this] { BtnHCopyClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    chooseFolder = [this](const QString& caption, const QString& start) { return AskFolder(this, caption, start); };
}

// Uses SameFolder rather than string equality, so every spelling of the current folder passed in
// (registered or open) counts. An empty list makes no folder current.
bool TFrmFld3::isCurrent(const QString& folder) const {
    for (const QString& current : currentFolders_)
        if (SameFolder(folder, current)) return true;
    return false;
}

// The chosen folder is shown even when it holds no item table. The error only informs, and
// BtnHCopyClick checks the source again before copying.
void TFrmFld3::BtnPath1Click() {
    const QString folder = chooseFolder(QStringLiteral("コピー元の品名マスタのフォルダを選択して下さい。"), ProgramDir());
    if (folder.isEmpty()) return;
    LaSrc->setText(folder);
    if (!FolderHasFile(folder, kItemTableFile))
        showError(QStringLiteral("選択したコピー元のフォルダには品名マスタが存在しません"));
}

// Gives early notice about the destination. A current folder gets an error, and a folder already
// holding an item table gets an overwrite warning. A folder without the table passes silently.
void TFrmFld3::BtnPath2Click() {
    const QString folder = chooseFolder(QStringLiteral("コピー先の品名マスタのフォルダを選択して下さい。"), ProgramDir());
    if (folder.isEmpty()) return;
    LaDis->setText(folder);
    if (!FolderHasFile(folder, kItemTableFile)) return;
    if (isCurrent(folder))
        showError(QStringLiteral("選択したコピー先のフォルダの品名マスタは現在使用中です。使用中の品名マスタは入れ替えできません。"));
    else
        showWarning(QStringLiteral("選択したコピー先のフォルダには品名マスタが既に存在します。コピー元の品名マスタに上書きされます。"));
}

// Every path ends in accept(), so the dialog closes after an error, a declined overwrite or an
// empty destination, not only after a copy.
void TFrmFld3::BtnHCopyClick() {
    const QString source = IncludeTrailingDelimiter(LaSrc->text().trimmed());
    const QString destination = IncludeTrailingDelimiter(LaDis->text().trimmed());
    auto finish = [this] { accept(); };
    if (source.isEmpty() || !FolderHasFile(source, kItemTableFile)) {
        showError(QStringLiteral("コピー元のフォルダには品名マスタが存在しません"));
        return finish();
    }
    // An empty destination closes the dialog with no message and no copy.
    if (destination.isEmpty()) return finish();
    // The current master is never overwritten, whether or not it holds its
    // tables at the moment.
    if (isCurrent(destination)) {
        showError(QStringLiteral("コピー先のフォルダの品名マスタは現在使用中です。使用中の品名マスタは入れ替えできません。"));
        return finish();
    }
    // An existing table at the destination needs explicit confirmation. Any answer other than OK
    // closes without copying.
    if (FolderHasFile(destination, kItemTableFile) &&
        showMessage(QStringLiteral("コピー先のフォルダには品名マスタが既に存在します。上書きしますか?"), MsgIcon::Question,
                    MsgButtons::OkCancel) != MsgResult::Ok)
        return finish();
    // The wait cursor is scoped to the copy alone, so it is restored before any error box appears.
    // CopyItemMaster signals failure by returning non-empty text.
    QString failure;
    {
        WaitCursor wait;
        failure = CopyItemMaster(source, destination);
    }
    if (!failure.isEmpty()) showError(failure);
    finish();
}

}  // namespace nm
