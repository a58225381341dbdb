// TFrmHOut; see item_export_dialog.h.
#include "exchange/masters/item_export_dialog.h"

#include "app/data_module.h"
#include "app/exchange/export_file.h"
#include "controls/sanumedit.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "exchange/exchange_dialog_parts.h"
#include "platform/db/table.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace nm {

namespace {

// Builds the item master export dialog. Fields picked in ListBox1 are ordered in StrGrd1 and given
// byte widths for the fixed-length kind, alongside a code range and the output kind; 出力 writes the
// items and the settings. StrGrd1 is the only store of chosen fields: settings() reads the dialog
// back, and applySettings and moveRow rebuild the grid through addRow. The constructor loads the
// settings file, and Button1Click writes it back before exporting.
constexpr int kBytesColumn = 2;
constexpr int kExportFieldColumn = 3;

// These carry no dot; one is joined with '.' to a chosen name that has no extension, indexed by
// kind id 0 to 2.
const char* const kItemExtensions[] = {"dat", "txt", "csv"};

QString outFilter() {
    return QStringLiteral("固定長ﾚｺｰﾄﾞ (*.dat);;ﾃｷｽﾄ (ﾀﾌﾞ区切り) (*.txt);;CSV (ｶﾝﾏ区切り) (*.csv);;全てのﾌｧｲﾙ (*.*)");
}

}  // namespace

TFrmHOut::TFrmHOut(TFrmDbm& dbm, QString settingsPath, ExportDialogServices services, QWidget* parent)
    : QDialog(parent), dbm_(dbm), settingsPath_(std::move(settingsPath)),
      services_(withDefaultServices(std::move(services))) {
    setObjectName(QStringLiteral("FrmHOut"));
    setWindowTitle(QStringLiteral("品名テキストファイル出力"));

    auto* listBox = new QVBoxLayout;
    listBox->addWidget(new QLabel(QStringLiteral("品名マスタの項目"), this));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (const ItemOutField& f : itemOutFields()) ListBox1->addItem(f.label);
    listBox->addWidget(ListBox1);

    auto* gridBox = new QVBoxLayout;
    gridBox->addWidget(new QLabel(QStringLiteral("出力ファイルの項目"), this));
    StrGrd1 = new QTableWidget(this);
    StrGrd1->setObjectName(QStringLiteral("StrGrd1"));
    StrGrd1->setColumnCount(4);
    StrGrd1->setHorizontalHeaderLabels(
        {QStringLiteral("出力順"), QStringLiteral("項目名"), QStringLiteral("ﾊﾞｲﾄ数"), QString()});
    // The hidden column holds the field name, the key used against duplicates and for the export.
    StrGrd1->setColumnHidden(kExportFieldColumn, true);
    StrGrd1->verticalHeader()->hide();
    StrGrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StrGrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGrd1->setDragDropMode(QAbstractItemView::NoDragDrop);
    StrGrd1->setItemDelegateForColumn(kBytesColumn, new DigitsDelegate(StrGrd1));
    StrGrd1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Rows are dragged by their heading, which shows the order number.
    StrGrd1->verticalHeader()->show();
    StrGrd1->verticalHeader()->setSectionsMovable(true);
    // The header's own move is undone with signals blocked, so the undo does not re-enter this
    // handler, and the rows are then rebuilt in the new order. Visual and logical rows thus stay
    // equal, as moveRow expects. For example, dragging heading 3 to the top calls moveRow(2, 0).
    connect(StrGrd1->verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
        QHeaderView* h = StrGrd1->verticalHeader();
        const bool blocked = h->blockSignals(true);
        h->moveSection(newVisual, oldVisual);
        h->blockSignals(blocked);
        moveRow(oldVisual, newVisual);
    });
    // Only byte-count edits change the record sum; addRow blocks signals, so filling the grid does
    // not recompute it row by row.
    connect(StrGrd1, &QTableWidget::cellChanged, this, [this](int, int column) {
        if (column == kBytesColumn) ShowRecordSum();
    });
    gridBox->addWidget(StrGrd1);

    auto* middle = new QVBoxLayout;
    BtnAdd = new QPushButton(QStringLiteral("項目追加"), this);
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    BtnAdd->setEnabled(false);
    BtnDel = new QPushButton(QStringLiteral("項目削除"), this);
    BtnDel->setObjectName(QStringLiteral("BtnDel"));
    middle->addStretch();
    middle->addWidget(BtnAdd);
    middle->addWidget(BtnDel);
    middle->addStretch();
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { BtnAdd->setEnabled(row >= 0); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { BtnAddClick(); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });

    auto* options = new QVBoxLayout;
    auto* rangeBox = new QGroupBox(QStringLiteral("範囲設定 （品コード）"), this);
    auto* rangeLayout = new QHBoxLayout(rangeBox);
    eStrCD = numberBox(rangeBox, "eStrCD", 5);
    eEndCD = numberBox(rangeBox, "eEndCD", 5);
    rangeLayout->addWidget(eStrCD);
    rangeLayout->addWidget(new QLabel(QStringLiteral("～"), rangeBox));
    rangeLayout->addWidget(eEndCD);
    options->addWidget(rangeBox);

    auto* kindBox = new QGroupBox(QStringLiteral("出力ファイルの種類"), this);
    auto* kindLayout = new QVBoxLayout(kindBox);
    rKind = new QButtonGroup(this);
    int id = 0;
    for (const char* text : {"固定長レコード.dat", "テキスト（タブ区切り）.txt", "CSV（カンマ区切り）.csv"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), kindBox);
        rKind->addButton(b, id++);
        kindLayout->addWidget(b);
    }
    rKind->button(0)->setChecked(true);
    options->addWidget(kindBox);

    auto* fixedBox = new QGroupBox(QStringLiteral("固定長"), this);
    fixedBox->setObjectName(QStringLiteral("GbFixed"));
    auto* fixedLayout = new QGridLayout(fixedBox);
    rGyoKu = new QButtonGroup(this);
    fixedLayout->addWidget(new QLabel(QStringLiteral("行区切"), fixedBox), 0, 0);
    id = 0;
    for (const char* text : {"CR．LF", "無し"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), fixedBox);
        rGyoKu->addButton(b, id);
        fixedLayout->addWidget(b, 0, 1 + id++);
    }
    rGyoKu->button(0)->setChecked(true);
    eRecLn = numberBox(fixedBox, "eRecLn", 3);
    fixedLayout->addWidget(new QLabel(QStringLiteral("レコード長"), fixedBox), 1, 0);
    fixedLayout->addWidget(eRecLn, 1, 1);
    LSum = new QLabel(fixedBox);
    LSum->setObjectName(QStringLiteral("LSum"));
    fixedLayout->addWidget(LSum, 1, 2);
    options->addWidget(fixedBox);
    options->addStretch();
    // Each input that affects the fixed-length check refreshes LSum: the kind, the line end and
    // the record length.
    connect(rKind, &QButtonGroup::idClicked, this, [this] { rKindClick(); });
    connect(rGyoKu, &QButtonGroup::idClicked, this, [this] { ShowRecordSum(); });
    connect(eRecLn, &QLineEdit::editingFinished, this, [this] { ShowRecordSum(); });

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("出力"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addLayout(listBox);
    top->addLayout(middle);
    top->addLayout(gridBox, 1);
    top->addLayout(options);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(760, 520);

    // Defaults come first and the file's contents over them; a file that cannot be opened leaves
    // the defaults.
    ItemOutSettings s = defaultItemOutSettings();
    QFile file(settingsPath_);
    if (file.open(QIODevice::ReadOnly)) readHinstr(file.readAll(), s);
    applySettings(s);
    sizeColumns();
}

void TFrmHOut::addRow(const ItemOutField& field) {
    const int r = StrGrd1->rowCount();
    // Blocked so cellChanged does not run ShowRecordSum on a half-filled row; callers refresh the
    // sum themselves.
    const bool blocked = StrGrd1->blockSignals(true);
    StrGrd1->insertRow(r);
    auto fixedItem = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        // The order, label and field cells are read-only; only the byte count is edited.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return item;
    };
    StrGrd1->setItem(r, 0, fixedItem(QString::number(r + 1)));
    StrGrd1->setItem(r, 1, fixedItem(field.label));
    StrGrd1->setItem(r, kBytesColumn, new QTableWidgetItem(QString::number(field.bytes)));
    StrGrd1->setItem(r, kExportFieldColumn, fixedItem(field.field));
    StrGrd1->blockSignals(blocked);
}

void TFrmHOut::SetRowNumbers() {
    for (int r = 0; r < StrGrd1->rowCount(); ++r) StrGrd1->item(r, 0)->setText(QString::number(r + 1));
}

ItemOutSettings TFrmHOut::settings() const {
    ItemOutSettings s;
    s.strCD = eStrCD->GetText();
    s.endCD = eEndCD->GetText();
    // A checkedId() of -1 is stored as 0, so the kind always names a button.
    s.kind = std::max(0, rKind->checkedId());
    s.recLn = eRecLn->GetText();
    s.gyoKu = std::max(0, rGyoKu->checkedId());
    for (int r = 0; r < StrGrd1->rowCount(); ++r)
        s.rows.push_back({StrGrd1->item(r, 1)->text(), StrGrd1->item(r, kExportFieldColumn)->text(),
                          StrGrd1->item(r, kBytesColumn)->text().trimmed().toInt()});
    return s;
}

void TFrmHOut::applySettings(const ItemOutSettings& s) {
    eStrCD->SetText(s.strCD);
    eEndCD->SetText(s.endCD);
    // s.kind must be 0 to 2 and s.gyoKu 0 or 1, the ids of existing buttons.
    rKind->button(s.kind)->setChecked(true);
    eRecLn->SetText(s.recLn);
    rGyoKu->button(s.gyoKu)->setChecked(true);
    StrGrd1->setRowCount(0);
    for (const ItemOutField& f : s.rows) addRow(f);
    rKindClick();
}

void TFrmHOut::rKindClick() {
    const bool fixed = rKind->checkedId() == 0;
    // Only kind 0, the fixed-length record, uses the line end, the record length and the byte
    // counts; other kinds hide the byte column and clear the sum.
    findChild<QGroupBox*>(QStringLiteral("GbFixed"))->setEnabled(fixed);
    StrGrd1->setColumnHidden(kBytesColumn, !fixed);
    if (fixed) {
        ShowRecordSum();
    } else {
        LSum->clear();
    }
}

// The columns show their titles and the field names whole, the titles also
// in the bold that marks the column of the current cell, and the grid is as
// wide as its columns.
void TFrmHOut::sizeColumns() {
    const QHeaderView* header = StrGrd1->horizontalHeader();
    // Each column gets two header margins plus 2 pixels of slack.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics titles(bold);
    int width = StrGrd1->verticalHeader()->sizeHint().width() + StrGrd1->verticalScrollBar()->sizeHint().width() +
                2 * StrGrd1->frameWidth();
    for (int c = 0; c < kExportFieldColumn; ++c) {
        int w = titles.horizontalAdvance(StrGrd1->horizontalHeaderItem(c)->text()) + margin;
        if (c == 1)
            for (const ItemOutField& f : itemOutFields())
                w = std::max(w, StrGrd1->fontMetrics().horizontalAdvance(f.label) + margin);
        w = std::max(w, 40);
        StrGrd1->setColumnWidth(c, w);
        width += w;
    }
    StrGrd1->setMinimumWidth(width);
}

void TFrmHOut::ShowRecordSum() {
    // For other kinds LSum stays as rKindClick cleared it.
    if (rKind->checkedId() != 0) return;
    const ItemOutSettings s = settings();
    const int limit = recordLimit(s);
    const int sum = byteSum(s.rows);
    // For example "120/128"; it turns red when the bytes exceed the limit, as in "130/128".
    LSum->setText(QStringLiteral("%1/%2").arg(sum).arg(limit));
    LSum->setStyleSheet(limit < sum ? QStringLiteral("color: red;") : QString());
}

void TFrmHOut::BtnAddClick() {
    const int row = ListBox1->currentRow();
    if (row < 0) return;
    // The list rows follow itemOutFields() in order, so the current row indexes the catalogue
    // directly.
    const ItemOutField& f = itemOutFields()[static_cast<size_t>(row)];
    for (int r = 0; r < StrGrd1->rowCount(); ++r)
        if (StrGrd1->item(r, kExportFieldColumn)->text() == f.field) return;
    addRow(f);
    ShowRecordSum();
}

void TFrmHOut::BtnDelClick() {
    const int row = StrGrd1->currentRow();
    // The last row is never removed, so at least one field remains to export.
    if (row < 0 || StrGrd1->rowCount() <= 1) return;
    StrGrd1->removeRow(row);
    SetRowNumbers();
    if (StrGrd1->rowCount() <= 1) BtnDel->setEnabled(false);
    ShowRecordSum();
}

void TFrmHOut::moveRow(int from, int to) {
    const int n = StrGrd1->rowCount();
    if (from == to || from < 0 || to < 0 || from >= n || to >= n) return;
    // The move happens on a copy from settings(), and the rebuild also renumbers the order column.
    // For example, rows A, B, C with from 0 and to 2 become B, C, A.
    std::vector<ItemOutField> rows = settings().rows;
    const ItemOutField moved = rows[static_cast<size_t>(from)];
    rows.erase(rows.begin() + from);
    rows.insert(rows.begin() + to, moved);
    StrGrd1->setRowCount(0);
    for (const ItemOutField& f : rows) addRow(f);
    StrGrd1->setCurrentCell(to, 1);
}

void TFrmHOut::Button1Click() {
    ItemOutSettings s = settings();
    int first = 0, last = 0;
    // An empty result means first and last hold the code bounds for the export.
    const QString failed = itemOutRange(s, first, last);
    if (!failed.isEmpty()) {
        messages().beep();
        showError(failed);
        eStrCD->setFocus();
        return;
    }
    bool written = false;
    runShowingErrors([&] {
        QString name = services_.askFile(this, outFilter(), s.kind + 1);
        if (name.isEmpty()) return;
        // For example, "items" as fixed-length becomes "items.dat".
        if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + QLatin1String(kItemExtensions[s.kind]);
        if (QFileInfo::exists(name) && !services_.askOverwrite(name)) return;
        WaitCursor wait;
        // 出力 and キャンセル are enabled again when the lambda ends, whether it returns or throws.
        DisabledWhileRunning disabled{Button1, Button2};
        // The settings are written before the export, so they are kept even when the export then
        // fails.
        writeWholeFile(settingsPath_, hinstrBytes(s));
        // TblDrv is opened only when closed, and fHikCD of its current record is passed to the
        // export.
        if (!dbm_.TblDrv.Active()) dbm_.TblDrv.Open();
        const int hikCD = dbm_.TblDrv.FieldByName("fHikCD").AsInteger();
        writeWholeFile(name, ItemTextExport(dbm_.DbHin, s, first, last, hikCD));
        written = true;
    });
    if (written) accept();
}

}  // namespace nm
