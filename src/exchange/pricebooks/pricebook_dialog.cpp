// The price-book import dialogs; see pricebook_dialog.h.
#include "exchange/pricebooks/pricebook_dialog.h"

#include "app/exchange/export_file.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "exchange/exchange_dialog_parts.h"
#include "platform/desktop_open.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace nm {

namespace {

enum class Keys { Digits, Letters, Any };

// One entry field of the range: its name, length, the keys it takes,
// whether a full field moves the focus on, and whether leaving it pads it
// to four digits.
struct EntryDef {
    const char* name;
    int maxLength;
    Keys keys;
    bool advance;
    bool pad;
};

// The entry fields of each book, in the order they are laid out and pushed onto entries: the parts
// of the first code, the parts of the last code, then EdHmeS and EdHmeE. Kensetsu codes have three
// two-digit parts; Sekisan codes have a four-digit part and a five-character part. In both tables
// only the last field takes any key, and only that field leaves the focus where it is when full.
const std::vector<EntryDef>& entryDefs(PriceBook book) {
    static const std::vector<EntryDef> kensetsu = {
        {"EdKB1S", 2, Keys::Digits, true, false}, {"EdKB2S", 2, Keys::Digits, true, false},
        {"EdKB3S", 2, Keys::Digits, true, false}, {"EdKB1E", 2, Keys::Digits, true, false},
        {"EdKB2E", 2, Keys::Digits, true, false}, {"EdKB3E", 2, Keys::Digits, true, false},
        {"EdHmeS", 2, Keys::Digits, true, false}, {"EdHmeE", 2, Keys::Any, false, false},
    };
    static const std::vector<EntryDef> sekisan = {
        {"EdKB1S", 4, Keys::Digits, true, true},   {"EdKB2S", 5, Keys::Letters, true, false},
        {"EdKB1E", 4, Keys::Digits, true, true},   {"EdKB2E", 5, Keys::Letters, true, false},
        {"EdHmeS", 2, Keys::Digits, true, false},  {"EdHmeE", 2, Keys::Any, false, false},
    };
    // Any book other than Kensetsu gets the Sekisan table; textsOf chooses its captions the same
    // way.
    return book == PriceBook::Kensetsu ? kensetsu : sekisan;
}

struct BookTexts {
    const char* caption;
    const char* gridTitle;
    const char* codeHeading;
    const char* openCaption;
    const char* filter;
};

const BookTexts& textsOf(PriceBook book) {
    static const BookTexts kensetsu = {
        "建設物価データ入力",
        "新規追加用変換テーブル　建設物価コード→分類コード",
        "建設物価コード",
        "ﾌｧｲﾙを選択...",
        "ﾃｷｽﾄ ﾌｧｲﾙ (*.txt *.csv *.dat);;全てのﾌｧｲﾙ (*)",
    };
    static const BookTexts sekisan = {
        "積算資料単価ﾃﾞｰﾀ入力",
        "新規追加用変換テーブル　分類２・表コード→分類コード",
        "単価分類コード",
        "ファイルを選択...",
        "ﾃｷｽﾄ ﾌｧｲﾙ (*.txt *.csv);;全てのﾌｧｲﾙ (*)",
    };
    return book == PriceBook::Kensetsu ? kensetsu : sekisan;
}

// Used when the caller passes no AskPriceFile; the dialog returns an empty string on cancel, which
// BtOpenClick ignores.
QString askPriceFile(QWidget* owner, const QString& filter) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(), filter);
}

// Used when the caller passes no OpenWithDesktop; the callback given with the path shows an error
// naming that file.
void openWithDesktop(const QString& path) {
    OpenUrlOnDesktop(QUrl::fromLocalFile(path),
                     [path] { showError(QStringLiteral("ファイル %1 を開けません。").arg(path)); });
}

// Captions of the four count labels, in the order showCounts pairs them with read, updated, added
// and unprocessed.
const char* const kCounts[] = {"読込件数　", "更新件数　", "追加件数　", "未処理件数　"};

}  // namespace

TFrLoadPriceBook::TFrLoadPriceBook(PriceBook book, PriceBookTarget target, AskPriceFile askFile,
                                   OpenWithDesktop open, QWidget* parent)
    : QDialog(parent), book_(book), target_(std::move(target)), askFile_(std::move(askFile)), open_(std::move(open)) {
    const BookTexts& texts = textsOf(book);
    const bool kb = book == PriceBook::Kensetsu;
    setObjectName(kb ? QStringLiteral("FrLoadKB") : QStringLiteral("FrLoadSK"));
    setWindowTitle(QString::fromUtf8(texts.caption));
    // Empty function objects are replaced by the defaults, so the rest of the class calls askFile_
    // and open_ without checking them.
    if (!askFile_) askFile_ = askPriceFile;
    if (!open_) open_ = openWithDesktop;

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, Enter in an entry field does not press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    LbHik = label("LbHik", QStringLiteral("品名マスタ"));
    if (!target_.masterName.isEmpty()) LbHik->setText(target_.masterName);
    LbPath = label("LbPath", target_.masterPath);
    LbKBFile = label("LbKBFile", QString());
    BtOpen = button("BtOpen", QString::fromUtf8(texts.openCaption));
    connect(BtOpen, &QPushButton::clicked, this, [this] { BtOpenClick(); });

    // Options.
    auto* options = new QVBoxLayout;
    // RgKind has two choices for Kensetsu and three for Sekisan; settings() saves the checked id
    // as kind, and BtAddClick casts it to PriceFileKind for Kensetsu.
    RgKind = kb ? radioGroup(this, QStringLiteral("RgKind"), QStringLiteral("ファイルの種類"), {"CSV", "固定長レコード"},
                             options)
                : radioGroup(this, QStringLiteral("RgKind"), QStringLiteral("品名の全角英数字を半角に変換"),
                             {"変換する", "文字数がオーバーした場合変換する", "変換しない"}, options);
    RgHinmei = radioGroup(this, QStringLiteral("RgHinmei"), QStringLiteral("品名の更新"), {"する", "しない"}, options);
    RgHin = radioGroup(this, QStringLiteral("RgHin"), QStringLiteral("品目名と規格を結合して品名へ"),
                       {"アンダーバーで結合", "結合文字"}, options);
    EdSpace = new QLineEdit(this);
    EdSpace->setObjectName(QStringLiteral("EdSpace"));
    EdSpace->setMaxLength(10);
    options->addWidget(EdSpace);
    // EdSpace is enabled only while the second choice (id 1) is checked; applySettings sets the
    // same state when settings load.
    connect(RgHin, &QButtonGroup::idClicked, this, [this](int id) { EdSpace->setEnabled(id == 1); });

    // The range table and its entry fields.
    auto* gridBox = new QGroupBox(QString::fromUtf8(texts.gridTitle), this);
    auto* gridLayout = new QVBoxLayout(gridBox);
    StrGrd1 = new QTableWidget(1, cellCount(), gridBox);
    StrGrd1->setObjectName(QStringLiteral("StrGrd1"));
    QStringList headings(cellCount(), QString());
    headings[0] = QStringLiteral("No.");
    headings[1] = QString::fromUtf8(texts.codeHeading);
    headings[3] = QStringLiteral("分類コード");
    StrGrd1->setHorizontalHeaderLabels(headings);
    StrGrd1->verticalHeader()->hide();
    // Cells are never edited in place; rows change only through the entry fields and the add,
    // change and delete buttons.
    StrGrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StrGrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    const int widths[] = {26, 150, 20, 64};
    for (int c = 0; c < 4; ++c) StrGrd1->setColumnWidth(c, widths[c]);
    // The hidden columns still hold the row's cells that SetHaniRow writes and settings() saves.
    for (int c = 4; c < cellCount(); ++c) StrGrd1->setColumnHidden(c, true);
    connect(StrGrd1, &QTableWidget::cellClicked, this, [this] { StrGrd1Click(); });
    gridLayout->addWidget(StrGrd1);
    buildEntries(gridBox);
    auto* gridButtons = new QHBoxLayout;
    Button1 = button("Button1", QStringLiteral("追加"));
    Button2 = button("Button2", QStringLiteral("修正"));
    Button3 = button("Button3", QStringLiteral("削除"));
    for (QPushButton* b : {Button1, Button2, Button3}) gridButtons->addWidget(b);
    gridLayout->addLayout(gridButtons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    // Counts and the run.
    auto* counts = new QVBoxLayout;
    LbRead = label("LbRead", QString());
    LbUpd = label("LbUpd", QString());
    LbAdd = label("LbAdd", QString());
    LbNot = label("LbNot", QString());
    for (QLabel* l : {LbRead, LbUpd, LbAdd, LbNot}) counts->addWidget(l);
    if (!kb) {
        LbOver = label("LbOver", QString());
        counts->addWidget(LbOver);
    }
    // A null result shows the captions with no numbers.
    showCounts(nullptr);
    auto* foot = new QHBoxLayout;
    BtAdd = button("BtAdd", QStringLiteral("更新"));
    Button4 = button("Button4", QStringLiteral("未処理表示"));
    BtCancel = button("BtCancel", QStringLiteral("ｷｬﾝｾﾙ"));
    foot->addWidget(BtAdd);
    foot->addWidget(Button4);
    if (!kb) {
        Button7 = button("Button7", QStringLiteral("品名文字数ｵｰﾊﾞｰﾃﾞｰﾀ表示"));
        Button6 = button("Button6", QStringLiteral("設定を保存"));
        foot->addWidget(Button7);
        foot->addWidget(Button6);
        connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
        connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
        // For Sekisan the run stays disabled until setInputFile enables it.
        BtAdd->setEnabled(false);
    }
    foot->addStretch();
    foot->addWidget(BtCancel);
    connect(BtAdd, &QPushButton::clicked, this, [this] { BtAddClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(BtOpen);
    fileRow->addWidget(LbKBFile, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(options);
    middle->addWidget(gridBox, 1);
    middle->addLayout(counts);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbHik);
    layout->addWidget(LbPath);
    layout->addLayout(fileRow);
    layout->addLayout(middle);
    Progress = new ImportProgressBar(this);
    layout->addWidget(Progress);
    layout->addLayout(foot);
    resize(760, 460);

    // Settings are read last, after every widget exists. A missing or unreadable file leaves the
    // defaults of PriceBookSettings, which applySettings still applies.
    PriceBookSettings s;
    QFile file(target_.settingsPath);
    if (file.open(QIODevice::ReadOnly)) ReadPriceBookSettings(book_, file.readAll(), s);
    applySettings(s);
}

int TFrLoadPriceBook::cellCount() const { return RangeCellCount(book_); }

// Linear search by object name; returns nullptr when no field has that name.
QLineEdit* TFrLoadPriceBook::entry(const char* name) const {
    for (QLineEdit* e : entries)
        if (e->objectName() == QLatin1String(name)) return e;
    return nullptr;
}

void TFrLoadPriceBook::buildEntries(QWidget* box) {
    auto* row = new QHBoxLayout;
    const bool kb = book_ == PriceBook::Kensetsu;
    const std::vector<EntryDef>& defs = entryDefs(book_);
    for (size_t i = 0; i < defs.size(); ++i) {
        const EntryDef& d = defs[i];
        auto* e = new QLineEdit(box);
        e->setObjectName(QString::fromLatin1(d.name));
        e->setMaxLength(d.maxLength);
        // The width grows with the length; for example 2 characters give 36 and 5 give 63.
        e->setFixedWidth(18 + 9 * d.maxLength);
        if (d.keys != Keys::Any)
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(d.keys == Keys::Digits ? QStringLiteral("[0-9]*") : QStringLiteral("[0-9A-Za-z]*")), e));
        // d is captured by value, so the lambda keeps its own copy of the definition after the
        // loop ends.
        connect(e, &QLineEdit::textEdited, this, [this, e, d](const QString& text) {
            // Letters fields are upper-cased as typed, with the cursor put back where it was.
            if (d.keys == Keys::Letters && text != text.toUpper()) {
                const int at = e->cursorPosition();
                e->setText(text.toUpper());
                e->setCursorPosition(at);
            }
            if (d.advance && e->text().size() >= d.maxLength) focusNextChild();
        });
        if (d.pad)
            connect(e, &QLineEdit::editingFinished, this, [e] {
                if (e->text().size() < 4) e->setText(QStringLiteral("%1").arg(e->text().toInt(), 4, 10, QLatin1Char('0')));
            });
        entries.push_back(e);
        // Separators between the parts of a code, the first and last code,
        // and the classes.
        const size_t halves = kb ? 3 : 2;  // entries per code
        row->addWidget(e);
        if (i + 1 == defs.size()) continue;
        // For Kensetsu the row reads EdKB1S-EdKB2S-EdKB3S～EdKB1E-EdKB2E-EdKB3E→EdHmeS-EdHmeE. For
        // Sekisan it reads EdKB1S-EdKB2S～EdKB1E-EdKB2E→EdHmeS-EdHmeE.
        if (i + 1 == 2 * halves) row->addWidget(new QLabel(QStringLiteral("→"), box));
        else if ((i + 1) % halves == 0) row->addWidget(new QLabel(QStringLiteral("～"), box));
        else row->addWidget(new QLabel(QStringLiteral("-"), box));
    }
    row->addStretch();
    // The cast depends on the constructor giving gridBox its QVBoxLayout before it calls
    // buildEntries.
    static_cast<QVBoxLayout*>(box->layout())->addLayout(row);
}

PriceBookSettings TFrLoadPriceBook::settings() const {
    PriceBookSettings s;
    // checkedId is -1 when no button is checked, and that case is saved as 0.
    s.kind = std::max(0, RgKind->checkedId());
    s.hinmei = std::max(0, RgHinmei->checkedId());
    s.hin = std::max(0, RgHin->checkedId());
    s.space = EdSpace->text();
    for (int r = 0; r < StrGrd1->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < cellCount(); ++c) cells << (StrGrd1->item(r, c) ? StrGrd1->item(r, c)->text() : QString());
        // Rows with an empty code cell, such as the single blank row of a new table, are left out
        // of the saved rows.
        if (cells[1].isEmpty()) continue;
        s.rows.push_back(cells);
    }
    return s;
}

// Each saved id must name an existing button: 0 or 1 for RgHinmei and RgHin, and up to 1
// (Kensetsu) or 2 (Sekisan) for RgKind.
void TFrLoadPriceBook::applySettings(const PriceBookSettings& s) {
    RgKind->button(s.kind)->setChecked(true);
    RgHinmei->button(s.hinmei)->setChecked(true);
    RgHin->button(s.hin)->setChecked(true);
    EdSpace->setText(s.space);
    EdSpace->setEnabled(s.hin == 1);
    // The table keeps at least one row even with no saved rows. Every cell gets an item, and
    // value() gives an empty text for cells missing from a short row.
    StrGrd1->setRowCount(std::max<int>(1, static_cast<int>(s.rows.size())));
    for (int r = 0; r < StrGrd1->rowCount(); ++r)
        for (int c = 0; c < cellCount(); ++c) {
            const QString text = r < static_cast<int>(s.rows.size()) ? s.rows[size_t(r)].value(c) : QString();
            StrGrd1->setItem(r, c, new QTableWidgetItem(text));
        }
}

void TFrLoadPriceBook::setInputFile(const QString& path) {
    myKBFile = path;
    LbKBFile->setText(path);
    // For Kensetsu, a .csv name checks CSV (0) and any other name checks fixed-length records (1).
    if (book_ == PriceBook::Kensetsu)
        RgKind->button(path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? 0 : 1)->setChecked(true);
    else
        BtAdd->setEnabled(true);
}

void TFrLoadPriceBook::BtOpenClick() {
    const QString path = askFile_(this, QString::fromUtf8(textsOf(book_).filter));
    if (!path.isEmpty()) setInputFile(path);
}

// MakeRangeRow returns the index of the first empty entry field, or a negative value when all are
// filled. That index is used directly on entries, so both keep the same order.
bool TFrLoadPriceBook::SetHaniRow(int row) {
    QStringList texts;
    for (QLineEdit* e : entries) texts << e->text();
    QStringList cells;
    for (int c = 0; c < cellCount(); ++c) cells << (StrGrd1->item(row, c) ? StrGrd1->item(row, c)->text() : QString());
    const int empty = MakeRangeRow(book_, texts, cells);
    if (empty >= 0) {
        messages().beep();
        entries[size_t(empty)]->setFocus();
        return false;
    }
    // Only the code and class cells are written here; renumber() fills column 0 and column 2, and
    // columns past the book's cell count are skipped.
    for (int c : {1, 3, 4, 5, 6, 7, 8})
        if (c < cellCount()) StrGrd1->setItem(row, c, new QTableWidgetItem(cells[c]));
    return true;
}

void TFrLoadPriceBook::clearEntries() {
    for (QLineEdit* e : entries) e->clear();
    // Expects at least one entry field, which buildEntries always makes.
    entries.front()->setFocus();
}

void TFrLoadPriceBook::renumber() {
    for (int r = 0; r < StrGrd1->rowCount(); ++r) {
        // Numbers the rows from 1 and puts the arrow in column 2 of every row, so this runs after
        // each add, change or removal.
        StrGrd1->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        StrGrd1->setItem(r, 2, new QTableWidgetItem(QStringLiteral("→")));
    }
}

// With one blank row, the first add fills row 0. Otherwise a row is appended, and it is removed
// again when an entry field is empty.
void TFrLoadPriceBook::Button1Click() {
    // The one empty row of a new table is filled; otherwise a row is added.
    const bool onlyEmpty = StrGrd1->rowCount() == 1 && (!StrGrd1->item(0, 1) || StrGrd1->item(0, 1)->text().isEmpty());
    const int row = onlyEmpty ? 0 : StrGrd1->rowCount();
    if (!onlyEmpty) StrGrd1->setRowCount(row + 1);
    if (!SetHaniRow(row)) {
        if (!onlyEmpty) StrGrd1->setRowCount(row);
        return;
    }
    renumber();
    clearEntries();
}

void TFrLoadPriceBook::Button2Click() {
    const int row = StrGrd1->currentRow();
    // Nothing happens when no row is current; the current row is overwritten from the entry
    // fields.
    if (row < 0 || !SetHaniRow(row)) return;
    renumber();
    clearEntries();
}

void TFrLoadPriceBook::Button3Click() {
    const int row = StrGrd1->currentRow();
    // Deleting needs a current row with a code.
    if (row < 0 || !StrGrd1->item(row, 1) || StrGrd1->item(row, 1)->text().isEmpty()) return;
    // The last row is blanked rather than removed, so the table always keeps one row.
    if (StrGrd1->rowCount() == 1) {
        for (int c = 0; c < cellCount(); ++c) StrGrd1->setItem(0, c, new QTableWidgetItem());
    } else {
        StrGrd1->removeRow(row);
        renumber();
    }
    clearEntries();
}

void TFrLoadPriceBook::StrGrd1Click() {
    const int row = StrGrd1->currentRow();
    if (row < 0 || !StrGrd1->item(row, 1) || StrGrd1->item(row, 1)->text().isEmpty()) return;
    QStringList cells;
    for (int c = 0; c < cellCount(); ++c) cells << (StrGrd1->item(row, c) ? StrGrd1->item(row, c)->text() : QString());
    // RangeRowEntries splits the row's cells back into entry texts; fields with no text are
    // cleared.
    const QStringList texts = RangeRowEntries(book_, cells);
    for (size_t i = 0; i < entries.size(); ++i) entries[i]->setText(texts.value(static_cast<qsizetype>(i)));
    StrGrd1->setFocus();
}

void TFrLoadPriceBook::showCounts(const PriceBookResult* r) {
    QLabel* labels[] = {LbRead, LbUpd, LbAdd, LbNot};
    const int values[] = {r ? r->read : 0, r ? r->updated : 0, r ? r->added : 0, r ? r->unprocessed : 0};
    for (int i = 0; i < 4; ++i)
        labels[i]->setText(QString::fromUtf8(kCounts[i]) + (r ? QString::number(values[i]) : QString()));
    // LbOver exists only for Sekisan.
    if (LbOver) LbOver->setText(QStringLiteral("品名ｵｰﾊﾞｰ件数　") + (r ? QString::number(r->over) : QString()));
}

void TFrLoadPriceBook::Button6Click() {
    // Any write error is shown by runShowingErrors.
    runShowingErrors([&] { writeWholeFile(target_.settingsPath, PriceBookSettingsBytes(book_, settings())); });
}

void TFrLoadPriceBook::BtAddClick() {
    if (myKBFile.isEmpty()) {
        messages().beep();
        showError(QStringLiteral("\r\n入力ファイルを選択してください"));
        return;
    }
    // Clearing the counts and processing events lets the empty counts appear before the long run
    // starts.
    showCounts(nullptr);
    QCoreApplication::processEvents();
    const PriceBookSettings s = settings();
    PriceBookResult result;
    const bool ok = runShowingErrors([&] {
        // Settings are saved before the range check, so rows that the check refuses are saved as
        // well.
        writeWholeFile(target_.settingsPath, PriceBookSettingsBytes(book_, s));
        // A non-empty message from CheckRangeRows aborts the run by throwing; runShowingErrors
        // shows the message and returns false.
        if (const QString refused = CheckRangeRows(book_, s.rows); !refused.isEmpty()) throw Error(refused);
        // These three guards last until the lambda ends: the wait cursor, the disabled buttons and
        // the progress run.
        WaitCursor wait;
        DisabledWhileRunning disabled{BtAdd, BtOpen, BtCancel};
        const ImportProgressBar::Run running(*Progress);
        result = book_ == PriceBook::Kensetsu
                     ? LoadKensetsu(*target_.dbm, myKBFile, static_cast<PriceFileKind>(s.kind), target_.workFolder, s,
                                    Progress->callback())
                     : LoadSekisan(*target_.dbm, myKBFile, target_.workFolder, s, Progress->callback());
    });
    if (!ok) return;
    // The rows keep the last code each gave out, for the next run.
    PriceBookSettings after = settings();
    after.rows = result.rows;
    applySettings(after);
    showCounts(&result);
    // afterWrite is called only when the run updated or added something.
    if ((result.updated > 0 || result.added > 0) && target_.afterWrite) target_.afterWrite();
    messages().beep();
}

void TFrLoadPriceBook::Button4Click() {
    // workFolder ends with "/", so the log name is appended directly.
    open_(target_.workFolder + (book_ == PriceBook::Kensetsu ? KensetsuLogName() : SekisanLogName()));
}

void TFrLoadPriceBook::Button7Click() { open_(target_.workFolder + SekisanOverName()); }

}  // namespace nm
