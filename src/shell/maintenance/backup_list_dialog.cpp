// The list of backup copies.
#include "shell/maintenance/backup_list_dialog.h"

#include "app/maintenance/maintenance_commands.h"
#include "platform/app_paths.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace nm {

BackupListDialog::BackupListDialog(const QString& backupDir, QWidget* owner)
    : QDialog(owner), dir_(IncludeTrailingDelimiter(backupDir)) {
    setObjectName(QStringLiteral("FrmHyo4"));
    setWindowTitle(QStringLiteral("バックアップファイル一覧"));
    resize(640, 420);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("StrGrd1"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("ファイル名"), QStringLiteral("更新日時")});
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    QStringList copies = backupCopies(dir_);
    // The copies are sorted by last-modified time, descending, so the newest comes first. The file
    // times are read again on each comparison.
    std::sort(copies.begin(), copies.end(), [this](const QString& a, const QString& b) {
        return QFileInfo(dir_ + a).lastModified() > QFileInfo(dir_ + b).lastModified();
    });
    for (const QString& name : copies) {
        auto* item = new QTreeWidgetItem(
            {name, QFileInfo(dir_ + name).lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))});
        list_->addTopLevelItem(item);
    }
    // The newest copy is made current, so OK without a click returns it. An empty list leaves no
    // current item.
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
    // A double click chooses the row, just as OK does.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
}

QString BackupListDialog::currentFile() const {
    const QTreeWidgetItem* item = list_->currentItem();
    // With no current item the result is empty.
    return item ? dir_ + item->text(0) : QString();
}

QString chooseBackupCopy(QWidget* owner, const QString& backupDir) {
    BackupListDialog list(backupDir, owner);
    // The dialog runs modally on the stack. Cancel, or closing the window, gives an empty string.
    return list.exec() == QDialog::Accepted ? list.currentFile() : QString();
}

}  // namespace nm
