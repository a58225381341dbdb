// "バックアップファイル一覧": the list of the estimates' backup copies from
// which the restore command opens one. It lists the files of the backup
// folder whose names begin with "~=", newest first.
#pragma once

#include <QDialog>
#include <QString>

class QTreeWidget;

namespace nm {

class BackupListDialog : public QDialog {
    Q_OBJECT
public:
    BackupListDialog(const QString& backupDir, QWidget* owner = nullptr);

    // The full path of the current row; empty when the list is empty.
    QString currentFile() const;

    QTreeWidget* list() const { return list_; }

private:
    QString dir_;
    QTreeWidget* list_ = nullptr;
};

// Shows the list modally; the chosen copy on OK, empty on Cancel.
QString chooseBackupCopy(QWidget* owner, const QString& backupDir);

}  // namespace nm
