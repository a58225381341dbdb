// TFrInpMei; see detail_import_dialog.h.
#include "exchange/detail_import_dialog.h"

#include "app/exchange/code_page.h"
#include "app/exchange/text_lines.h"
#include "controls/sanumedit.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "exchange/exchange_dialog_parts.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nm {

namespace {

// This is the default for askFile_. It returns the chosen CSV path, or an empty string on cancel.
QString askWithDialog(QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(), QStringLiteral("CSVファイル(*.csv)"));
}

// Every comma is counted, including those inside quotes. For example, `"a,b",c` gives 2, so the
// preview would report 3 fields.
int commaCount(const QString& line) { return static_cast<int>(line.count(QLatin1Char(','))); }

}  // namespace

// The mapping grid is built from the catalogue, and LoadMeiLoad runs last. That way the saved
// positions fill rows that already exist.
TFrInpMei::TFrInpMei(DetailImportTarget target, AskImportFile askFile, QWidget* parent)
    : QDialog(parent), target_(std::move(target)), askFile_(std::move(askFile)) {
    setObjectName(QStringLiteral("FrInpMei"));
    setWindowTitle(QStringLiteral("見積明細テキスト入力"));
    if (!askFile_) askFile_ = askWithDialog;

    auto* mapBox = new QGroupBox(QStringLiteral("入力項目設定"), this);
    auto* mapLayout = new QVBoxLayout(mapBox);
    InGrd1 = new QTableWidget(mapBox);
    InGrd1->setObjectName(QStringLiteral("InGrd1"));
    // Column 0 holds the read-only label, column 1 the typed position, and the hidden column 2 the
    // field name. Row r stands for catalogue[r], and settings() collects column 1 in row order.
    // The catalogue order therefore decides which field each saved position belongs to.
    InGrd1->setColumnCount(3);
    InGrd1->setHorizontalHeaderLabels({QStringLiteral("項目名"), QStringLiteral("位置"), QString()});
    InGrd1->setColumnHidden(2, true);
    InGrd1->setColumnWidth(1, 40);
    InGrd1->verticalHeader()->hide();
    InGrd1->setItemDelegateForColumn(1, new DigitsDelegate(InGrd1));
    // Typing starts an edit straight away. Columns 0 and 2 lose ItemIsEditable through setFlags,
    // so only the position column can be edited.
    InGrd1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    InGrd1->setRowCount(static_cast<int>(target_.catalogue.size()));
    for (int r = 0; r < InGrd1->rowCount(); ++r) {
        auto* label = new QTableWidgetItem(target_.catalogue[size_t(r)].label);
        label->setFlags(Qt::ItemIsEnabled);
        InGrd1->setItem(r, 0, label);
        InGrd1->setItem(r, 1, new QTableWidgetItem());
        auto* field = new QTableWidgetItem(target_.catalogue[size_t(r)].field);
        field->setFlags(Qt::ItemIsEnabled);
        InGrd1->setItem(r, 2, field);
    }
    mapLayout->addWidget(InGrd1);

    auto* right = new QVBoxLayout;
    auto* recordBox = new QGroupBox(QStringLiteral("入力レコード設定"), this);
    auto* recordLayout = new QGridLayout(recordBox);
    EdStart = numberBox(recordBox, "EdStart", 9);
    EdEnd = numberBox(recordBox, "EdEnd", 9);
    recordLayout->addWidget(EdStart, 0, 0);
    recordLayout->addWidget(new QLabel(QStringLiteral("行から"), recordBox), 0, 1);
    recordLayout->addWidget(EdEnd, 0, 2);
    recordLayout->addWidget(new QLabel(QStringLiteral("行まで"), recordBox), 0, 3);
    recordLayout->addWidget(new QLabel(QStringLiteral("(最後まで読み込む場合は終了行を\n空白又は999を入力してください。）"),
                                       recordBox),
                            1, 0, 1, 4);
    right->addWidget(recordBox);

    auto* kindBox = new QGroupBox(QStringLiteral("CSVファイルの種類"), this);
    kindBox->setObjectName(QStringLiteral("RgKind"));
    auto* kindLayout = new QVBoxLayout(kindBox);
    // Button id 0 means values may be quoted and id 1 means plain commas. settings() turns any
    // other checked id, such as -1, into 0.
    RgKind = new QButtonGroup(this);
    for (const auto& [id, text] : {std::pair{0, "”…”で囲まれた項目を含む"}, std::pair{1, "カンマだけで区切る"}}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), kindBox);
        RgKind->addButton(b, id);
        kindLayout->addWidget(b);
    }
    RgKind->button(0)->setChecked(true);
    right->addWidget(kindBox);

    auto* codeBox = new QGroupBox(QStringLiteral("品名コード設定"), this);
    auto* codeLayout = new QGridLayout(codeBox);
    EdHinCD = numberBox(codeBox, "EdHinCD", 5);
    EdHsyCD = numberBox(codeBox, "EdHsyCD", 4);
    codeLayout->addWidget(new QLabel(QStringLiteral("品ｺｰﾄﾞ"), codeBox), 0, 0);
    codeLayout->addWidget(EdHinCD, 0, 1);
    codeLayout->addWidget(new QLabel(QStringLiteral("品種"), codeBox), 1, 0);
    codeLayout->addWidget(EdHsyCD, 1, 1);
    codeLayout->addWidget(
        new QLabel(QStringLiteral("(入力項目設定で省略又は無効な\nｺｰﾄﾞが読み込まれた場合に使用)"), codeBox), 2, 0, 1, 2);
    right->addWidget(codeBox);

    auto* info = new QGridLayout;
    auto label = [&](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    LFName = label("LFName");
    LSum = label("LSum");
    LbMojiCode = label("LbMojiCode");
    info->addWidget(new QLabel(QStringLiteral("入力ﾌｧｲﾙ："), this), 0, 0);
    info->addWidget(LFName, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("情報："), this), 1, 0);
    info->addWidget(LSum, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("文字コード："), this), 2, 0);
    info->addWidget(LbMojiCode, 2, 1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    BtFile1 = button("BtFile1", QStringLiteral("ﾌｧｲﾙを開く"));
    Button1 = button("Button1", QStringLiteral("入力"));
    Button1->setDefault(true);
    Button2 = button("Button2", QStringLiteral("キャンセル"));
    buttons->addWidget(BtFile1);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    connect(BtFile1, &QPushButton::clicked, this, [this] { BtFile1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(mapBox, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(info);
    layout->addWidget(ListBox1);
    Progress = new ImportProgressBar(this);
    layout->addWidget(Progress);
    layout->addLayout(buttons);
    resize(640, 600);

    LoadMeiLoad();
}

// Gives one trimmed position per grid row, in row order, followed by the record range, the CSV
// kind and the fallback codes.
MeiLoadSettings TFrInpMei::settings() const {
    MeiLoadSettings s;
    for (int r = 0; r < InGrd1->rowCount(); ++r) s.positions << InGrd1->item(r, 1)->text().trimmed();
    s.start = EdStart->GetText();
    s.end = EdEnd->GetText();
    s.kind = RgKind->checkedId() == 1 ? 1 : 0;
    s.hinCD = EdHinCD->GetText();
    s.hsyCD = EdHsyCD->GetText();
    return s;
}

// s starts from the current widget values and is then handed to loadMeiLoad. If loading throws,
// the error is shown and the widgets are refilled from whatever s then holds. Rows beyond the
// loaded position list get an empty text, because positions.value(r) is empty there.
void TFrInpMei::LoadMeiLoad() {
    MeiLoadSettings s = settings();
    runShowingErrors([&] { loadMeiLoad(target_.settingsPath, InGrd1->rowCount(), s); });
    for (int r = 0; r < InGrd1->rowCount(); ++r) InGrd1->item(r, 1)->setText(s.positions.value(r));
    EdStart->SetText(s.start);
    EdEnd->SetText(s.end);
    RgKind->button(s.kind)->setChecked(true);
    EdHinCD->SetText(s.hinCD);
    EdHsyCD->SetText(s.hsyCD);
}

void TFrInpMei::SaveMeiLoad() { saveMeiLoad(target_.settingsPath, settings()); }

// Cancelling the file dialog keeps the current file and its preview.
void TFrInpMei::BtFile1Click() {
    const QString path = askFile_(this);
    if (path.isEmpty()) return;
    openFile(path);
}

// fileName_ and the labels change before the file is read, so they name the new file even if
// reading throws. The information label and the preview are cleared first, so nothing from the
// earlier file remains.
void TFrInpMei::openFile(const QString& path) {
    fileName_ = path;
    LFName->setText(path);
    LSum->clear();
    ListBox1->clear();
    runShowingErrors([&] {
        codePage_ = DetectFileCodePage(path);
        myCCode = CodePageName(codePage_);
        LbMojiCode->setText(myCCode);
        // The label shows the name of the code page that was detected, but the line reader and the
        // later import both use 65001 when 65002 was detected.
        if (codePage_ == 65002) codePage_ = 65001;
        TextFileLines lines(path, codePage_);
        QString line;
        QStringList shown;
        while (shown.size() < kPreviewLines && lines.next(line, kPreviewBytes)) shown << line;
        ListBox1->addItems(shown);
        // An empty file gives a beep and a warning. The return only leaves the lambda, so no error
        // is raised and the information label stays empty.
        if (shown.isEmpty()) {
            messages().beep();
            showMessage(QStringLiteral("ﾚｺｰﾄﾞが１件も存在しません"), MsgIcon::Warning, MsgButtons::Ok);
            return;
        }
        // The field count: the commas of the first line (quotes not heeded).
        const int commas = commaCount(shown.first());
        // A first line with no comma leaves the information label empty. For "a,b,c", the two
        // commas give "項目数 3".
        if (commas == 0) return;
        LSum->setText(QStringLiteral("項目数 ") + QString::number(commas + 1));
    });
}

// The order is: check the settings, show start and end as they stand after the check, and save.
// The settings are saved before the file is looked for, so they are kept even when the file is
// missing. A failed save stops everything before the import.
void TFrInpMei::Button1Click() {
    MeiLoadSettings s = settings();
    const QString failed = checkImportSettings(s);
    if (!failed.isEmpty()) {
        showError(failed);
        return;
    }
    EdStart->SetText(s.start);
    EdEnd->SetText(s.end);
    if (!runShowingErrors([&] { SaveMeiLoad(); })) return;
    if (fileName_.isEmpty() || !QFileInfo::exists(fileName_)) {
        showError(QStringLiteral("\r\nファイルが見つかりません。\r\n") + fileName_);
        return;
    }
    ImportMeisai();
}

// The request combines the dialog's current settings with what the window supplied. The wait
// cursor, the disabled buttons and the running progress bar all live inside the lambda, so they
// end when the import returns or throws.
void TFrInpMei::ImportMeisai() {
    DetailImport request;
    request.path = fileName_;
    request.codePage = codePage_;
    request.settings = settings();
    request.catalogue = target_.catalogue;
    request.misNo = target_.misNo;
    request.kouNo = target_.kouNo;
    request.firstGyoNo = target_.firstGyoNo;
    request.kakeKu = target_.kakeKu;
    DetailImportResult result;
    const bool ok = runShowingErrors([&] {
        WaitCursor wait;
        DisabledWhileRunning disabled{Button1, Button2, BtFile1};
        const ImportProgressBar::Run running(*Progress);
        // The nm:: prefix calls the free import function rather than this member of the same name.
        result = nm::ImportMeisai(*target_.dbm, request, target_.beforeWrite, Progress->callback());
    });
    if (ok && result.imported > 0 && target_.afterWrite) target_.afterWrite();
    if (!ok) return;
    // capped means the line numbers ran out before all records were converted. The user is warned,
    // and the dialog still closes because some lines were written.
    if (result.capped) {
        messages().beep();
        showMessage(QStringLiteral("\r\n行番号が超えました。全てのデータを変換できませんでした。"), MsgIcon::Warning,
                    MsgButtons::Ok);
    }
    // A start past the end of the file imports nothing and leaves the dialog open.
    if (result.imported > 0 || result.capped) accept();
}

}  // namespace nm
