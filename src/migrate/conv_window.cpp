// The migration tool's window.
#include "migrate/conv_window.h"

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

FolderChooser& chooserForTesting() {
    static FolderChooser chooser;
    return chooser;
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) {
    if (const FolderChooser& chooser = chooserForTesting()) return chooser(parent, caption, start);
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

}  // namespace

void SetFolderChooserForTesting(FolderChooser chooser) { chooserForTesting() = std::move(chooser); }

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
    auto* panel = new QLabel(StBar1);
    panel->setMinimumWidth(50);
    StBar1->addWidget(panel);

    connect(SpBtn1, &QToolButton::clicked, this,
            [this] { SpBtn1Click(EdData0, QStringLiteral("変換元フォルダを選択してください。")); });
    connect(SpBtn2, &QToolButton::clicked, this,
            [this] { SpBtn1Click(EdData1, QStringLiteral("変換先フォルダを選択してください。")); });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtCancel, &QPushButton::clicked, this, [this] { reject(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFrConv3::SpBtn1Click(QLineEdit* field, const QString& caption) {
    field->setFocus();
    const QString chosen = chooseFolder(this, caption, field->text());
    if (!chosen.isEmpty()) field->setText(chosen);
}

// The batch run over the two folders is not built yet.
void TFrConv3::BtOkClick() {}

void TFrConv3::FormClose() {
    if (!start_.tables) return;
    start_.tables->closeWorkTables();
    start_.tables->TblDrv.Close();
}

void TFrConv3::done(int result) {
    FormClose();
    QDialog::done(result);
}

}  // namespace nm::migrate
