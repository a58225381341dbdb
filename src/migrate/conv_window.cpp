// The migration tool's window.
#include "migrate/conv_window.h"

#include "migrate/batch_run.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

namespace nm::migrate {

namespace {

// A function-local static holds the test chooser. It starts empty, so chooseFolder falls back to
// Qt's dialog until a test sets one.
FolderChooser& chooserForTesting() {
    static FolderChooser chooser;
    return chooser;
}

// The test chooser wins whenever it is set. Otherwise Qt's folder dialog opens at the field's
// current text, showing folders only. Either way an empty result means Cancel.
QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) {
    if (const FolderChooser& chooser = chooserForTesting()) return chooser(parent, caption, start);
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

}  // namespace

// Assigning an empty function makes the test in chooseFolder fail again, which restores Qt's
// dialog.
void SetFolderChooserForTesting(FolderChooser chooser) { chooserForTesting() = std::move(chooser); }

// The amount rounding values gKinHa and gGenKei are copied from the tool's start into `state`.
// That state is handed to every FileConverter that BtOkClick builds, so a conversion rounds by the
// values read at startup.
TFrConv3::TFrConv3(ToolStart& start, QWidget* parent) : QDialog(parent), start_(start) {
    setObjectName(QStringLiteral("FrConv3"));
    setWindowTitle(QStringLiteral("見積書一括変換V8"));
    setFixedSize(672, 400);
    state.gKinHa = start.gKinHa;
    state.gGenKei = start.gGenKei;

    auto* heading = new QLabel(QStringLiteral("前バージョンの見積書を新バージョンの見積書に変換します。"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    heading->setGeometry(16, 10, 640, 20);

    auto* group = new QGroupBox(QStringLiteral("フォルダの指定"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(16, 36, 640, 126);
    // Builds one label, edit and browse button row at height `y` inside the group box. The edit
    // and button are taken by reference to the member pointers, so the members are set by the
    // call.
    const auto folderRow = [group](int y, const QString& caption, const char* labelName, const char* editName,
                                   const char* buttonName, QLineEdit*& edit, QToolButton*& button) {
        auto* label = new QLabel(caption, group);
        label->setObjectName(QLatin1String(labelName));
        label->setGeometry(14, y + 3, 96, 20);
        edit = new QLineEdit(group);
        edit->setObjectName(QLatin1String(editName));
        edit->setGeometry(112, y, 432, 24);
        button = new QToolButton(group);
        button->setObjectName(QLatin1String(buttonName));
        button->setText(QStringLiteral("参照..."));
        button->setGeometry(552, y, 74, 24);
    };
    folderRow(26, QStringLiteral("変換元フォルダ"), "Label8", "EdData0", "SpBtn1", EdData0, SpBtn1);
    folderRow(60, QStringLiteral("変換先フォルダ"), "Label9", "EdData1", "SpBtn2", EdData1, SpBtn2);
    CbDate1 = new QCheckBox(QStringLiteral("ファイルの作成日、更新日を変更しない。"), group);
    CbDate1->setObjectName(QStringLiteral("CbDate1"));
    CbDate1->setGeometry(14, 94, 400, 22);
    CbDate1->setChecked(true);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(16, 170, 640, 160);
    ListBox1->setFocusPolicy(Qt::NoFocus);
    ListBox1->setUniformItemSizes(true);
    QPalette palette = ListBox1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    ListBox1->setPalette(palette);
    auto* first = new QListWidgetItem(QStringLiteral("表示領域"), ListBox1);
    first->setSizeHint(QSize(0, 12));

    BtOk = new QPushButton(QStringLiteral("変換"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtOk->setGeometry(456, 340, 96, 28);
    BtOk->setDefault(true);
    BtOk->setAutoDefault(true);
    BtCancel = new QPushButton(QStringLiteral("閉じる"), this);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    BtCancel->setGeometry(560, 340, 96, 28);
    BtCancel->setAutoDefault(false);

    StBar1 = new QStatusBar(this);
    StBar1->setObjectName(QStringLiteral("StBar1"));
    StBar1->setSizeGripEnabled(false);
    StBar1->setGeometry(0, 378, 672, 22);
    StPanel = new QLabel(StBar1);
    StPanel->setMinimumWidth(50);
    StBar1->addWidget(StPanel);

    // Both browse buttons share one handler and differ only in the field they fill and the dialog
    // caption.
    connect(SpBtn1, &QToolButton::clicked, this,
            [this] { SpBtn1Click(EdData0, QStringLiteral("変換元フォルダを選択してください。")); });
    connect(SpBtn2, &QToolButton::clicked, this,
            [this] { SpBtn1Click(EdData1, QStringLiteral("変換先フォルダを選択してください。")); });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Centres the fixed-size window on the primary screen's available area. With no screen, Qt's
    // own placement stands.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// A Cancel returns empty, and the field's text is then left unchanged.
void TFrConv3::SpBtn1Click(QLineEdit* field, const QString& caption) {
    field->setFocus();
    const QString chosen = chooseFolder(this, caption, field->text());
    if (!chosen.isEmpty()) field->setText(chosen);
}

// The run's log, progress and stop in the window.
class TFrConv3::RunView : public BatchView {
public:
    explicit RunView(TFrConv3& w) : w_(w) {}
    // processEvents repaints the log. It also delivers clicks made during the run, so a click on
    // 閉じる reaches done() and sets stopRequested_, which the run checks between files.
    void appendLog(const QString& line) override {
        w_.ListBox1->addItem(line);
        w_.ListBox1->setCurrentRow(w_.ListBox1->count() - 1);
        QCoreApplication::processEvents();
    }
    // Shows, for example, "3／12" for the third of twelve listed files.
    void showProgress(int done, int total) override {
        w_.StPanel->setText(QStringLiteral("%1／%2").arg(done).arg(total));
        QCoreApplication::processEvents();
    }
    bool stopRequested() override { return w_.stopRequested_; }
    // Qt's override cursors stack. busy_ makes repeated calls with the same value do nothing, so
    // the wait cursor is pushed once and popped once.
    void setBusy(bool busy) override {
        if (busy == busy_) return;
        busy_ = busy;
        if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }
    // Restores the cursor even when RunBatch leaves by an exception.
    ~RunView() override { setBusy(false); }

private:
    TFrConv3& w_;
    bool busy_ = false;
};

void TFrConv3::BtOkClick() {
    // processEvents during a run can deliver a second click on 変換, and running_ refuses it.
    // Without the tool's tables there is nothing to run.
    if (running_ || !start_.tables) return;
    running_ = true;
    stopRequested_ = false;
    BtOk->setEnabled(false);
    // The window is ready again however the run ends.
    struct Ready {
        TFrConv3& w;
        ~Ready() {
            w.StPanel->clear();
            w.BtOk->setEnabled(true);
            w.running_ = false;
        }
    } ready{*this};
    FileConverter converter(*start_.tables, state, start_.workFolder);
    const BatchRequest request{EdData0->text(), EdData1->text(), CbDate1->isChecked()};
    // The view lives inside the try block, so its destructor restores the cursor before an Error's
    // message is shown. An Abort ends the run silently.
    try {
        RunView view(*this);
        RunBatch(request, converter, view);
    } catch (const Error& e) {
        showError(e.message());
    } catch (const Abort&) {
    }
}

// TblDrv is closed as well, because the conversion opens it to read settings.
void TFrConv3::FormClose() {
    if (!start_.tables) return;
    start_.tables->closeWorkTables();
    start_.tables->TblDrv.Close();
}

// During a run this only asks for a stop and returns, so the window stays open. The run stops
// after the file in hand.
void TFrConv3::done(int result) {
    if (running_) {
        stopRequested_ = true;
        return;
    }
    FormClose();
    QDialog::done(result);
}

}  // namespace nm::migrate
