// TFrmHLd; see item_import_dialog.h.
#include "exchange/masters/item_import_dialog.h"

#include "app/exchange/code_page.h"
#include "app/exchange/export_file.h"
#include "app/exchange/text_lines.h"
#include "controls/sanumedit.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "exchange/exchange_dialog_parts.h"
#include "platform/cp932.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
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

// Stays Fixed until a file is opened. showKind, checkItemLoad, hinloadBytes and ImportItems all
// read it, so a new dialog enables its inputs by the kind of whichever file was opened last.
ItemFileKind gFileKind = ItemFileKind::Fixed;

namespace {

// This hidden column holds each row's field name from itemMapRows beside its visible label.
// Columns 1 and 2 carry the position and byte count.
constexpr int kImportFieldColumn = 3;
// openFile lists at most this many lines as the preview. The CSV field count is judged from the
// first two of them.
constexpr int kPreviewLines = 5;
// The most of a record's line the list shows while the import runs.
constexpr qsizetype kShownLineChars = 4096;

// This is the default for askFile_ when the caller gives none. It returns an empty string on
// cancel, which Button3Click takes as no choice.
QString askItemFile(QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(),
                                        QStringLiteral("テキストファイル (*.txt *.csv *.dat);;CSVファイル (*.csv);;"
                                                       "タブ区切り (*.txt);;全てのファイル (*)"));
}

void beepAndShowError(const QString& text) {
    messages().beep();
    showError(text);
}

}  // namespace

TFrmHLd::TFrmHLd(ItemImportTarget target, AskItemFile askFile, QWidget* parent)
    : QDialog(parent), target_(std::move(target)), askFile_(std::move(askFile)) {
    setObjectName(QStringLiteral("FrmHLd"));
    setWindowTitle(QStringLiteral("品名テキストファイル入力"));
    // A caller can supply its own chooser. Without one, the Qt open-file dialog is used.
    if (!askFile_) askFile_ = askItemFile;

    auto label = [](const char* name, QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    LHName = label("LHName", this);
    LHName->setText(QStringLiteral("品名ﾏｽﾀ ： ") + target_.masterName);

    StrGrd1 = new QTableWidget(this);
    StrGrd1->setObjectName(QStringLiteral("StrGrd1"));
    StrGrd1->setColumnCount(4);
    StrGrd1->setHorizontalHeaderLabels(
        {QStringLiteral("項目名"), QStringLiteral("位置"), QStringLiteral("ﾊﾞｲﾄ数"), QString()});
    StrGrd1->setColumnHidden(kImportFieldColumn, true);
    StrGrd1->verticalHeader()->hide();
    // Position and byte cells accept only digits, so settings() reads back either digits or empty
    // text.
    StrGrd1->setItemDelegate(new DigitsDelegate(StrGrd1));
    StrGrd1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const auto& rows = itemMapRows();
    StrGrd1->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < StrGrd1->rowCount(); ++r) {
        auto* name = new QTableWidgetItem(rows[size_t(r)].label);
        // The label and field cells are enabled but not editable. Only columns 1 and 2 take input.
        name->setFlags(Qt::ItemIsEnabled);
        StrGrd1->setItem(r, 0, name);
        // Every row gets empty items in columns 1 and 2, because settings() and applySettings()
        // dereference item(r, 1) and item(r, 2) for each row without a null check.
        StrGrd1->setItem(r, 1, new QTableWidgetItem());
        StrGrd1->setItem(r, 2, new QTableWidgetItem());
        auto* field = new QTableWidgetItem(rows[size_t(r)].field);
        field->setFlags(Qt::ItemIsEnabled);
        StrGrd1->setItem(r, kImportFieldColumn, field);
    }

    auto* right = new QVBoxLayout;
    auto* recBox = new QGroupBox(QStringLiteral("入力レコード範囲"), this);
    auto* recLayout = new QGridLayout(recBox);
    eStrCD = numberBox(recBox, "eStrCD", 6);
    eEndCD = numberBox(recBox, "eEndCD", 6);
    eRecLn = numberBox(recBox, "eRecLn", 3);
    recLayout->addWidget(eStrCD, 0, 0);
    recLayout->addWidget(new QLabel(QStringLiteral("～"), recBox), 0, 1);
    recLayout->addWidget(eEndCD, 0, 2);
    recLayout->addWidget(new QLabel(QStringLiteral("レコード長"), recBox), 1, 0);
    recLayout->addWidget(eRecLn, 1, 2);
    right->addWidget(recBox);

    auto* codeBox = new QGroupBox(QStringLiteral("品名コード"), this);
    auto* codeLayout = new QGridLayout(codeBox);
    RbHin1 = new QRadioButton(QStringLiteral("品名ファイル範囲設定"), codeBox);
    RbHin1->setObjectName(QStringLiteral("RbHin1"));
    RbHin2 = new QRadioButton(QStringLiteral("入力ファイルの品名コードを使用"), codeBox);
    RbHin2->setObjectName(QStringLiteral("RbHin2"));
    RbHin1->setChecked(true);
    eHinCD1 = numberBox(codeBox, "eHinCD1", 5);
    eHinCD2 = numberBox(codeBox, "eHinCD2", 5);
    codeLayout->addWidget(RbHin1, 0, 0, 1, 3);
    codeLayout->addWidget(eHinCD1, 1, 0);
    codeLayout->addWidget(new QLabel(QStringLiteral("～"), codeBox), 1, 1);
    codeLayout->addWidget(eHinCD2, 1, 2);
    codeLayout->addWidget(RbHin2, 2, 0, 1, 3);
    right->addWidget(codeBox);
    // Both buttons share one handler. RbHin1Click reads the checked state itself, so it does not
    // matter which button was clicked.
    connect(RbHin1, &QRadioButton::clicked, this, [this] { RbHin1Click(); });
    connect(RbHin2, &QRadioButton::clicked, this, [this] { RbHin1Click(); });

    cTani = new QCheckBox(QStringLiteral("単位名に変換する"), this);
    cTani->setObjectName(QStringLiteral("cTani"));
    right->addWidget(cTani);

    auto* csvBox = new QGroupBox(QStringLiteral("CSVの種類"), this);
    csvBox->setObjectName(QStringLiteral("GbCSV"));
    auto* csvLayout = new QVBoxLayout(csvBox);
    RbCSV = new QButtonGroup(this);
    int id = 0;
    // The ids are 0 and 1 in this order, and settings() stores the checked id as csvKind.
    for (const char* text : {"123 ， ABC ， ...  (ダブルクォーテーションも文字として扱う)", "123 ， ”ABC” ， ”....”"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), csvBox);
        RbCSV->addButton(b, id++);
        csvLayout->addWidget(b);
    }
    RbCSV->button(0)->setChecked(true);
    right->addWidget(csvBox);

    auto* joinBox = new QGroupBox(QStringLiteral("品名と品名２、品名３の結合"), this);
    auto* joinLayout = new QGridLayout(joinBox);
    RgHin = new QButtonGroup(this);
    id = 0;
    for (const char* text : {"アンダーバーで結合", "結合文字"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), joinBox);
        // Id 0 joins with an underscore and id 1 with the text in EdSpace. That is why EdSpace is
        // enabled only for id 1.
        RgHin->addButton(b, id);
        joinLayout->addWidget(b, id++, 0);
    }
    RgHin->button(0)->setChecked(true);
    EdSpace = new QLineEdit(joinBox);
    EdSpace->setObjectName(QStringLiteral("EdSpace"));
    EdSpace->setMaxLength(10);
    EdSpace->setEnabled(false);
    joinLayout->addWidget(EdSpace, 1, 1);
    right->addWidget(joinBox);
    connect(RgHin, &QButtonGroup::idClicked, this, [this](int i) { EdSpace->setEnabled(i == 1); });
    right->addStretch();

    auto* info = new QGridLayout;
    LFName = label("LFName", this);
    LFKind = label("LFKind", this);
    LSum = label("LSum", this);
    LbMojiCode = label("LbMojiCode", this);
    info->addWidget(LHName, 0, 0, 1, 2);
    info->addWidget(new QLabel(QStringLiteral("入力ﾌｧｲﾙ："), this), 1, 0);
    info->addWidget(LFName, 1, 1);
    info->addWidget(LFKind, 2, 0);
    info->addWidget(LSum, 2, 1);
    info->addWidget(new QLabel(QStringLiteral("文字コード："), this), 3, 0);
    info->addWidget(LbMojiCode, 3, 1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    auto* lists = new QHBoxLayout;
    lists->addWidget(ListBox1);
    auto* skipped = new QVBoxLayout;
    skipped->addWidget(new QLabel(QStringLiteral("読み飛ばしたレコード"), this));
    skipped->addWidget(ListBox2);
    lists->addLayout(skipped);

    auto* buttons = new QHBoxLayout;
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    Button3 = button("Button3", QStringLiteral("ファイルを開く..."));
    Button1 = button("Button1", QStringLiteral("入力"));
    Button2 = button("Button2", QStringLiteral("キャンセル"));
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(StrGrd1, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(info);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(760, 680);

    // The defaults are taken first and readHinload overwrites what the file holds. A missing or
    // unreadable settings file therefore leaves the defaults, and applySettings runs only after
    // every widget and grid item it touches exists.
    ItemLoadSettings s = defaultItemLoadSettings();
    QFile file(target_.settingsPath);
    if (file.open(QIODevice::ReadOnly)) readHinload(file.readAll(), s);
    applySettings(s);
    // showKind must follow applySettings so the kind of the last opened file decides which inputs
    // are enabled.
    showKind();
    // Row 0 is the code row and is disabled in range mode. The cursor therefore starts on row 1's
    // position cell.
    if (RbHin1->isChecked()) StrGrd1->setCurrentCell(1, 1);
}

ItemLoadSettings TFrmHLd::settings() const {
    // Starting from the defaults keeps any setting the dialog has no input for at its default
    // value.
    ItemLoadSettings s = defaultItemLoadSettings();
    s.strRec = eStrCD->GetText();
    s.endRec = eEndCD->GetText();
    s.recLn = eRecLn->GetText();
    s.fileCodes = RbHin2->isChecked();
    s.hinCD1 = eHinCD1->GetText();
    s.hinCD2 = eHinCD2->GetText();
    s.tani = cTani->isChecked();
    // checkedId() is -1 when no button is checked. The clamp turns that into kind 0.
    s.csvKind = std::max(0, RbCSV->checkedId());
    s.join = std::max(0, RgHin->checkedId());
    s.space = EdSpace->text();
    for (int r = 0; r < StrGrd1->rowCount(); ++r) {
        // Entries are indexed by grid row, which is itemMapRows order. The texts are trimmed, so a
        // cell holding only spaces counts as empty.
        s.positions[r] = StrGrd1->item(r, 1)->text().trimmed();
        s.bytes[r] = StrGrd1->item(r, 2)->text().trimmed();
    }
    return s;
}

void TFrmHLd::applySettings(const ItemLoadSettings& s) {
    eStrCD->SetText(s.strRec);
    eEndCD->SetText(s.endRec);
    (s.fileCodes ? RbHin2 : RbHin1)->setChecked(true);
    eHinCD1->SetText(s.hinCD1);
    eHinCD2->SetText(s.hinCD2);
    cTani->setChecked(s.tani);
    // csvKind and join are used directly as button ids, so they must be 0 or 1.
    RbCSV->button(s.csvKind)->setChecked(true);
    RgHin->button(s.join)->setChecked(true);
    EdSpace->setText(s.space);
    EdSpace->setEnabled(s.join == 1);
    for (int r = 0; r < StrGrd1->rowCount(); ++r) {
        // value(r) gives empty text for rows the saved lists lack, so those cells are cleared.
        StrGrd1->item(r, 1)->setText(s.positions.value(r));
        StrGrd1->item(r, 2)->setText(s.bytes.value(r));
    }
    // Range mode (codes from eHinCD1..eHinCD2) enables the two code boxes and greys out the code
    // row's cells. File-code mode reverses both.
    const bool range = !s.fileCodes;
    eHinCD1->setEnabled(range);
    eHinCD2->setEnabled(range);
    // The code row is not read while codes come from the range.
    for (int c = 1; c <= 2; ++c) {
        QTableWidgetItem* item = StrGrd1->item(0, c);
        item->setFlags(range ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        item->setBackground(range ? QBrush(Qt::lightGray) : QBrush());
    }
}

void TFrmHLd::RbHin1Click() {
    // The dialog's state is round-tripped through settings() so that applySettings redoes the
    // enabling for the new radio choice. Clearing both code boxes empties the range on every
    // switch.
    ItemLoadSettings s = settings();
    s.hinCD1.clear();
    s.hinCD2.clear();
    applySettings(s);
    // Switching to range mode moves the cursor off the now-disabled code row.
    if (RbHin1->isChecked() && StrGrd1->currentRow() == 0) StrGrd1->setCurrentCell(1, 1);
}

void TFrmHLd::showKind() {
    // Fixed length enables the record length and byte column. CSV enables only the CSV-kind group,
    // and tab-separated enables neither.
    const bool fixed = gFileKind == ItemFileKind::Fixed;
    eRecLn->setEnabled(fixed);
    // This looks up the group by the object name set in the constructor. Renaming the group there
    // would make this return null.
    findChild<QGroupBox*>(QStringLiteral("GbCSV"))->setEnabled(gFileKind == ItemFileKind::Csv);
    StrGrd1->setColumnHidden(2, !fixed);
}

void TFrmHLd::Button3Click() {
    const QString path = askFile_(this);
    if (path.isEmpty()) return;
    openFile(path);
}

void TFrmHLd::openFile(const QString& path) {
    // Errors thrown while reading are shown, not propagated. fileName_ is set first, so
    // Button1Click still uses the path even if the read fails.
    runShowingErrors([&] {
        fileName_ = path;
        LFName->setText(path);
        codePage_ = DetectFileCodePage(path);
        myCCode = CodePageName(codePage_);
        LbMojiCode->setText(myCCode);
        // The label keeps the name of the detected page, while the reader below is given 65001 in
        // place of 65002.
        if (codePage_ == 65002) codePage_ = 65001;
        ListBox1->clear();
        TextFileLines lines(path, codePage_);
        QString line;
        QStringList shown;
        while (shown.size() < kPreviewLines && lines.next(line, 4096)) shown << line;
        ListBox1->addItems(shown);
        // On an empty file the method returns before gFileKind and showKind change, so the inputs
        // stay set for the previous kind.
        if (shown.isEmpty()) {
            messages().beep();
            showMessage(QStringLiteral("ﾚｺｰﾄﾞが１件も存在しません"), MsgIcon::Warning, MsgButtons::Ok);
            return;
        }
        gFileKind = itemFileKindOf(path);
        switch (gFileKind) {
        case ItemFileKind::Tab:
            // The field count is the first line's tabs plus one. For example, "A\tB\tC" gives 3.
            LSum->setText(QStringLiteral("項目数 ") + QString::number(shown.first().count(QLatin1Char('\t')) + 1));
            LFKind->setText(QStringLiteral("ﾃｷｽﾄ（ﾀﾌﾞ区切り)"));
            break;
        case ItemFileKind::Csv: {
            const auto commas = [](const QString& l) { return static_cast<int>(l.count(QLatin1Char(','))); };
            // commas_ changes only when the first two lines have equal comma counts. Otherwise,
            // and for a one-line file, the count from the previous file (0 at first) is shown. For
            // example, 4 and 4 commas gives 5 fields.
            if (shown.size() > 1 && commas(shown[0]) == commas(shown[1])) commas_ = commas(shown[0]);
            LSum->setText(QStringLiteral("項目数 ") + QString::number(commas_ + 1));
            LFKind->setText(QStringLiteral("CSV（ｶﾝﾏ区切り)"));
            break;
        }
        case ItemFileKind::Fixed: {
            // The record length is the CP932 byte length of the last preview line plus 2 for
            // CR+LF. For example, a 38-byte line gives 40, and a 4000-byte file then shows 4000 /
            // 40 = 100 records, with integer division dropping any remainder.
            const qsizetype recLn = cp932::byteLength(shown.last()) + 2;
            eRecLn->SetText(QString::number(recLn));
            LFKind->setText(QStringLiteral("固定長ﾚｺｰﾄﾞ（CR+LF）"));
            LSum->setText(QStringLiteral("ﾚｺｰﾄﾞ長 %1  ﾚｺｰﾄﾞ数 %2").arg(recLn).arg(QFileInfo(path).size() / recLn));
            break;
        }
        }
        showKind();
    });
}

void TFrmHLd::Button1Click() {
    // The existence check comes before any settings check, so a missing file is reported even when
    // the layout also has errors.
    if (fileName_.isEmpty() || !QFileInfo::exists(fileName_)) {
        beepAndShowError(QStringLiteral("ファイルが見つかりません。\r\n") + fileName_);
        return;
    }
    const ItemLoadSettings s = settings();
    const ItemLoadCheck check = checkItemLoad(s, gFileKind);
    if (!check.message.isEmpty()) {
        beepAndShowError(check.message);
        // "StrGrd1" is singled out so the grid gets its cursor on the code row's position cell.
        // Any other focus value is found by object name, and an unknown name moves no focus.
        if (check.focus == QLatin1String("StrGrd1")) {
            StrGrd1->setCurrentCell(0, 1);
            StrGrd1->setFocus();
        } else if (auto* w = findChild<QWidget*>(check.focus)) {
            w->setFocus();
        }
        return;
    }
    ListBox1->clear();
    ListBox2->clear();
    ItemLoadResult result;
    const bool ok = runShowingErrors([&] {
        // The settings file is written before the import starts, so the choice is kept even when
        // the import then fails.
        writeWholeFile(target_.settingsPath, hinloadBytes(s, gFileKind));
        WaitCursor wait;
        DisabledWhileRunning disabled{Button1, Button2, Button3};
        // The list shows the count of records read and the record's line
        // (of a delimited file; nothing per record of a fixed-length one).
        PaintPace pace;
        result = ImportItems(*target_.dbm, fileName_, codePage_, gFileKind, s, check,
                             [this, &pace](int read, const QString& line) {
                                 // On the first callback two empty rows are added. Row 0 then
                                 // shows the read count and row 1 the current line.
                                 if (ListBox1->count() < 2) ListBox1->addItems({QString(), QString()});
                                 ListBox1->item(0)->setText(itemReadCount(read));
                                 ListBox1->item(1)->setText(line.left(kShownLineChars));
                                 pace.step();
                             });
    });
    // Skipped lines are listed before the success check, so they appear even when an error ended
    // the run.
    ListBox2->addItems(result.skippedLines);
    if (!ok) return;
    // afterWrite runs only when at least one item was posted and a callback was given.
    if (result.posted > 0 && target_.afterWrite) target_.afterWrite();
    hide();
    messages().beep();
    showMessage(itemLoadReport(result), MsgIcon::Information, MsgButtons::Ok);
    accept();
}

}  // namespace nm
