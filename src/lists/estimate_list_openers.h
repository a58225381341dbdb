// How the main window opens the estimate file list: in browse mode to choose
// estimates to open, in backup mode ("バックアップファイル一覧") to choose a
// backup copy to restore.
#pragma once

#include "lists/estimate_list_window.h"

#include <QStringList>

namespace nm {

struct EstimateListChoice {
    QStringList files;  // in the order to open them
    QString rootPath;   // the folder the list showed last
};

// Browse mode with `maxCnt` files per page, starting in `rootPath`;
// nullopt when the list was closed without OK.
std::optional<EstimateListChoice> chooseEstimateFiles(QWidget* owner, int maxCnt, const QString& rootPath,
                                                      EstimateListServices services = {});

// Backup mode over `backupDir`: the chosen copy, empty when none was chosen.
QString chooseBackupCopy(QWidget* owner, const QString& backupDir, EstimateListServices services = {});

}  // namespace nm
