// TFrConv3, the migration tool's one window: the two folders, the choice to
// keep the files' dates, the log and the two buttons. Closing it closes the
// tool's tables and ends the program.
#pragma once

#include "migrate/tool_readers.h"
#include "migrate/tool_start.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace nm::migrate {

// The folder browse: returns the chosen folder, empty on Cancel.
using FolderChooser = std::function<QString(QWidget* parent, const QString& caption, const QString& start)>;
// Replaces Qt's folder dialog (tests); an empty chooser restores it.
void SetFolderChooserForTesting(FolderChooser chooser);

class TFrConv3 : public QDialog {
    Q_OBJECT
public:
    explicit TFrConv3(ToolStart& start, QWidget* parent = nullptr);

    QLineEdit* EdData0 = nullptr;
    QLineEdit* EdData1 = nullptr;
    QToolButton* SpBtn1 = nullptr;
    QToolButton* SpBtn2 = nullptr;
    QCheckBox* CbDate1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* BtOk = nullptr;
    QPushButton* BtCancel = nullptr;
    QStatusBar* StBar1 = nullptr;

    ToolState state;

    // Every way the window closes ("閉じる", the title bar, Esc) closes the
    // tables; the program then ends.
    void done(int result) override;

private:
    void SpBtn1Click(QLineEdit* field, const QString& caption);
    void BtOkClick();
    void FormClose();

    ToolStart& start_;
};

}  // namespace nm::migrate
