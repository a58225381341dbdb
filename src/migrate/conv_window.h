// TFrConv3, the migration tool's one window: the two folders, the choice to
// keep the files' dates, the log and the two buttons. "変換" runs the batch
// (batch_run.h) and is disabled while it runs; the status bar then shows the
// file in hand ("n／N"). "閉じる" and closing the window during a run stop it
// after the file in hand and leave the window open; otherwise closing it
// closes the tool's tables and ends the program.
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
    // tables; the program then ends. During a run it asks the run to stop.
    void done(int result) override;

    // The batch run over the two folders.
    void BtOkClick();
    bool running() const { return running_; }

private:
    class RunView;

    void SpBtn1Click(QLineEdit* field, const QString& caption);
    void FormClose();

    ToolStart& start_;
    QLabel* StPanel = nullptr;
    bool running_ = false;
    bool stopRequested_ = false;
};

}  // namespace nm::migrate
