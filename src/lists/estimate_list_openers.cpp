// The two ways the main window opens the estimate file list.
#include "lists/estimate_list_openers.h"

namespace nm {

// Runs the list modally in browse mode. It returns the chosen files with RootPath read after
// closing, so a folder changed inside the list is reported.
std::optional<EstimateListChoice> chooseEstimateFiles(QWidget* owner, int maxCnt, const QString& rootPath,
                                                      EstimateListServices services) {
    TFrmHyo4 list(std::move(services), owner);
    list.BackUpFlg = false;
    list.maxCnt = maxCnt;
    list.RootPath = rootPath;
    if (list.exec() != QDialog::Accepted) return std::nullopt;
    return EstimateListChoice{list.filesToOpen(), list.RootPath};
}

// A maximum count of 0 is passed in backup mode. Only the first chosen file is returned, and it is
// empty on Cancel or when none was chosen.
QString chooseBackupCopy(QWidget* owner, const QString& backupDir, EstimateListServices services) {
    TFrmHyo4 list(std::move(services), owner);
    list.setWindowTitle(QStringLiteral("バックアップファイル一覧"));
    list.BackUpFlg = true;
    list.maxCnt = 0;
    list.RootPath = backupDir;
    if (list.exec() != QDialog::Accepted) return {};
    return list.filesToOpen().value(0);
}

}  // namespace nm
