// TFrmSibo: the filter dialog of the estimate file list.
#include "lists/estimate_list_filter_dialog.h"

#include "app/data_module.h"
#include "controls/data_source.h"
#include "controls/nm_grid.h"
#include "lists/estimate_list_window.h"
#include "platform/db/table.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace nm {

using namespace filelist;

// Each box is trimmed and read with toInt, so an empty box counts as 0. The start boxes are
// checked first, then the end boxes. The end month and day are filled in when blank, and both
// dates are packed as yyyymmdd. Example: start 2023 with a blank month and day, end 2023 with a
// blank month and day. Start packs to 20230000, and end becomes 2023/12/31, packed as 20231231.
DateRangeCheck checkDateRange(const std::array<QString, 6>& boxes) {
    std::array<int, 6> v{};
    for (size_t i = 0; i < 6; ++i) v[i] = boxes[i].trimmed().toInt();
    DateRangeCheck r;
    auto fail = [&r](const char* message, DateBox focus) {
        r.message = QString::fromUtf8(message);
        r.focus = focus;
        return r;
    };
    // A month or day without its year is refused, and focus goes to the year box.
    if ((v[kStrMM] != 0 || v[kStrDD] != 0) && v[kStrYY] == 0) return fail("\r\n開始年を入力してください。", kStrYY);
    if (v[kStrMM] >= 13) return fail("\r\n０から１２の値で入力してください。", kStrMM);
    if (v[kStrDD] >= 32) return fail("\r\n０から３１の値で入力してください。", kStrDD);
    if ((v[kEndMM] != 0 || v[kEndDD] != 0) && v[kEndYY] == 0) return fail("\r\n終了年を入力してください。", kEndYY);
    if (v[kEndMM] >= 13) return fail("\r\n０から１２の値で入力してください。", kEndMM);
    // An end year with no month is widened to December. This runs after the month-range check, so
    // the filled value is never tested.
    if (v[kEndYY] != 0 && v[kEndMM] == 0) v[kEndMM] = 12;
    if (v[kEndDD] >= 32) return fail("\r\n０から３１の値で入力してください。", kEndDD);
    // A blank end day becomes 31, so the end covers the whole month or year. Example: end 2023/2
    // gives 20230231, which still sorts after every real day of February.
    if (v[kEndYY] != 0 && v[kEndDD] == 0) v[kEndDD] = 31;
    // Month and day each take two decimal digits, so comparing the packed numbers matches date
    // order. Blank start parts stay 0, so 2023 alone gives 20230000, earlier than any day of that
    // year.
    const qint32 start = v[kStrYY] * 10000 + v[kStrMM] * 100 + v[kStrDD];
    const qint32 end = v[kEndYY] * 10000 + v[kEndMM] * 100 + v[kEndDD];
    if (end < start) return fail("\r\n開始日付が終了日付より大きい。", kStrYY);
    // An end without a start is refused. When every box is blank, both values are 0 and the check
    // passes with no date limit.
    if (start == 0 && end != 0) return fail("\r\n開始日付を入力してください。", kStrYY);
    r.ok = true;
    r.start = start;
    r.end = end;
    return r;
}

namespace {

// The validator takes digits only, and empty text also matches. Years and some codes get length 4,
// months and days get 2.
QLineEdit* digitBox(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setMaximumWidth(60);
    return e;
}

TColumn gridColumn(const char* field, const char* title, int width) {
    TColumn c;
    c.FieldName = QString::fromLatin1(field);
    c.Title = QString::fromUtf8(title);
    c.Width = width;
    return c;
}

// Button ids count from 0 in the order of `items`, so an id equals the button's position in the
// list. The constructor's button(filter_.gJyuKu) and Button1Click's checkedId() both depend on
// this. The layout belongs to `box`, and the group is parented to the dialog.
QButtonGroup* radios(QWidget* parent, QGroupBox* box, const char* name, std::initializer_list<const char*> items) {
    auto* group = new QButtonGroup(parent);
    group->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(box);
    int id = 0;
    for (const char* item : items) {
        auto* b = new QRadioButton(QString::fromUtf8(item), box);
        group->addButton(b, id++);
        layout->addWidget(b);
    }
    return group;
}

}  // namespace

// An empty `today` function is replaced by the current date. buildForm must run first, because
// everything below reads masters_ and dates_.
TFrmSibo::TFrmSibo(FileListFilter& filter, TFrmDbm& dbm, QWidget* owner, std::function<QDate()> today)
    : QDialog(owner), filter_(filter), dbm_(dbm), today_(today ? std::move(today) : [] { return QDate::currentDate(); }) {
    setObjectName(QStringLiteral("FrmSibo"));
    setWindowTitle(QStringLiteral("絞り込み設定"));
    buildForm();

    // The masters are opened; the boxes take the list's filter.
    for (Master& m : masters_)
        if (!m.table->Active()) m.table->Open();
    for (Master& m : masters_) m.source->DataSetChanged();
    // button() returns null for an id that has no button, so an out-of-range stored value leaves
    // no radio checked. Button1Click then stores such a group as 0.
    if (auto* b = rJyuKu->button(filter_.gJyuKu)) b->setChecked(true);
    if (auto* b = rMisKu->button(filter_.gMisKu)) b->setChecked(true);
    // Splits a yyyymmdd value into the three boxes of one date. Example: 20230415 gives 2023, 4
    // and 15. A value of 0 or less leaves the boxes empty.
    auto showDate = [this](qint32 value, DateBox yy) {
        if (value <= 0) return;
        dates_[yy]->setText(QString::number(value / 10000));
        dates_[yy + 1]->setText(QString::number(value / 100 % 100));
        dates_[yy + 2]->setText(QString::number(value % 100));
    };
    showDate(filter_.gStrYMD, kStrYY);
    showDate(filter_.gEndYMD, kEndYY);
    // The order matches masters_ as built in buildForm: customer, person in charge, own company.
    const int codes[3] = {filter_.gTeiCD, filter_.gTanCD, filter_.gSyaCD};
    for (size_t i = 0; i < 3; ++i) {
        Master& m = masters_[i];
        // A code of 0 means no filter for that master, so its box stays empty.
        if (codes[i] == 0) continue;
        m.box->setText(QString::number(codes[i]));
        // When the stored code is not found, the box still shows the code but the name label stays
        // empty. On success the source is resynced to the located row.
        if (m.table->Locate(QString::fromLatin1(m.codeField), {codes[i]})) {
            m.source->Resync();
            m.label->setText(m.table->FieldByName(m.nameField).AsString());
        }
    }
    CbV4->setChecked(filter_.listsCurrent());
    CbV3->setChecked(filter_.listsOlder());
    // From here on every move of a master's current row sets its box.
    for (Master& m : masters_) {
        Master* p = &m;
        m.source->OnDataChange = [this, p](TDataSource&) { follow(*p); };
    }
}

// Handlers are cleared before the grids are deleted and the sources are detached, so teardown
// cannot call follow on a dialog being destroyed. The sources are then detached from the data
// module's tables, which outlive the dialog.
TFrmSibo::~TFrmSibo() {
    for (Master& m : masters_) m.source->OnDataChange = nullptr;
    delete dbTis;
    delete dbTnt;
    delete DBGrid1;
    for (Master& m : masters_) m.source->SetDataSet(nullptr);
}

void TFrmSibo::buildForm() {
    auto* layout = new QVBoxLayout(this);
    auto* g1 = new QGroupBox(QStringLiteral("１．受注区分"), this);
    rJyuKu = radios(this, g1, "rJyuKu", {"全て", "未定", "受注", "失注", "請求前", "請求済"});
    auto* g2 = new QGroupBox(QStringLiteral("２．見積区分"), this);
    rMisKu = radios(this, g2, "rMisKu", {"全て", "見積書", "請求書", "その他"});
    layout->addWidget(g1);
    layout->addWidget(g2);

    auto* g3 = new QGroupBox(QStringLiteral("３．提出日付（西暦）"), this);
    auto* dateRow = new QHBoxLayout(g3);
    // Index i % 3 == 0 marks a year box, which gets 4 digits. The month and day boxes get 2.
    static const char* const names[] = {"eStrYY", "eStrMM", "eStrDD", "eEndYY", "eEndMM", "eEndDD"};
    static const char* const units[] = {"年", "月", "日から", "年", "月", "日まで"};
    for (int i = 0; i < 6; ++i) {
        dates_[static_cast<size_t>(i)] = digitBox(g3, names[i], i % 3 == 0 ? 4 : 2);
        // Each date box is watched for key presses (digits only) and for losing focus (range
        // check).
        dates_[static_cast<size_t>(i)]->installEventFilter(this);
        dateRow->addWidget(dates_[static_cast<size_t>(i)]);
        dateRow->addWidget(new QLabel(QString::fromUtf8(units[i]), g3));
    }
    // These buttons are not auto-default, so Enter in a box still goes to OK, the default button.
    auto* zen = new QPushButton(QStringLiteral("前月"), g3);
    zen->setObjectName(QStringLiteral("BtZen"));
    auto* tou = new QPushButton(QStringLiteral("当月"), g3);
    tou->setObjectName(QStringLiteral("BtTou"));
    auto* cle = new QPushButton(QStringLiteral("ｸﾘｱ"), g3);
    cle->setObjectName(QStringLiteral("BtCle"));
    for (QPushButton* b : {zen, tou, cle}) {
        b->setAutoDefault(false);
        dateRow->addWidget(b);
    }
    // Months back: 1 for the previous month, 0 for the current month.
    connect(zen, &QPushButton::clicked, this, [this] { BtZenClick(1); });
    connect(tou, &QPushButton::clicked, this, [this] { BtZenClick(0); });
    connect(cle, &QPushButton::clicked, this, [this] { BtCleClick(); });
    layout->addWidget(g3);

    struct Def {
        const char* title;
        const char* box;
        int maxLength;
        const char* label;
        const char* grid;
        db::Table* table;
        const char* codeField;
        const char* nameField;
        const char* notFound;
        std::vector<TColumn> columns;
    };
    // One entry per master, indexed 0 to 2 in the same order as the constructor's codes array and
    // eventFilter's grid choice. The code boxes take 4, 3 and 4 digits.
    const Def defs[3] = {
        {"４．提出先", "eTeiCD", 4, "lTisMei", "dbTis", &dbm_.TblTis, "fTeiCD", "fTei1", "\r\n提出先コード ",
         {gridColumn("fTeiCD", "ｺｰﾄﾞ", 48), gridColumn("fTei1", "提出先（上）", 200), gridColumn("fTei2", "提出先（下）", 200)}},
        {"５．担当者", "eTanCD", 3, "lTMei", "dbTnt", &dbm_.TblTnt, "fTanCD", "fTMei", "\r\n担当者コード ",
         {gridColumn("fTanCD", "ｺｰﾄﾞ", 48), gridColumn("fTMei", "担当者名", 200)}},
        {"６．自社名", "eSyaCD", 4, "lSyaMei", "DBGrid1", &dbm_.TblSya, "fCD", "fMei1", "\r\n自社名コード ",
         {gridColumn("fCD", "ｺｰﾄﾞ", 48), gridColumn("fMei1", "社名", 200), gridColumn("fMei2", "名称２", 200)}},
    };
    auto* masters = new QHBoxLayout;
    for (size_t i = 0; i < 3; ++i) {
        const Def& d = defs[i];
        auto* box = new QGroupBox(QString::fromUtf8(d.title), this);
        auto* v = new QVBoxLayout(box);
        auto* row = new QHBoxLayout;
        QLineEdit* edit = digitBox(box, d.box, d.maxLength);
        edit->installEventFilter(this);
        auto* label = new QLabel(box);
        label->setObjectName(QString::fromLatin1(d.label));
        row->addWidget(edit);
        row->addWidget(label, 1);
        v->addLayout(row);
        // Each master gets its own source over the data module's shared table. Moving the grid
        // therefore moves that table's current row.
        auto* source = new TDataSource(this);
        source->SetDataSet(d.table);
        auto* grid = new TNMGrid(box);
        grid->setObjectName(QString::fromLatin1(d.grid));
        grid->SetOptions(dgTitles | dgRowSelect);
        grid->SetReadOnly(true);
        grid->SetColumns(d.columns);
        grid->SetDataSource(source);
        // A mouse release on the grid lets eventFilter copy the clicked row into an empty code
        // box.
        grid->viewport()->installEventFilter(this);
        v->addWidget(grid, 1);
        masters->addWidget(box);
        // The grid pointer is also stored in the named member for its index (0 dbTis, 1 dbTnt, 2
        // DBGrid1). eventFilter looks the grids up through these members.
        masters_[i] = Master{edit, label, d.table, source, d.codeField, d.nameField, d.notFound};
        (i == 0 ? dbTis : i == 1 ? dbTnt : DBGrid1) = grid;
    }
    eTeiCD = masters_[0].box;
    eTanCD = masters_[1].box;
    eSyaCD = masters_[2].box;
    lTisMei = masters_[0].label;
    lTMei = masters_[1].label;
    lSyaMei = masters_[2].label;
    layout->addLayout(masters, 1);

    auto* g7 = new QGroupBox(QStringLiteral("７．ファイルの種類"), this);
    auto* kinds = new QHBoxLayout(g7);
    CbV4 = new QCheckBox(QStringLiteral("ネモリア8"), g7);
    CbV4->setObjectName(QStringLiteral("CbV4"));
    CbV3 = new QCheckBox(QStringLiteral("ネモリア 1-7"), g7);
    CbV3->setObjectName(QStringLiteral("CbV3"));
    kinds->addWidget(CbV4);
    kinds->addWidget(CbV3);
    layout->addWidget(g7);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    // As the default button, OK is pressed by Enter in a box. Leaving by Enter fires no focus-out
    // check, which is why Button1Click checks the code boxes again.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Cancel closes without touching filter_.
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(900, 620);
}

// Copies the current row's code and name into the box and label. It does nothing at end of table
// or on a closed table. A box filled this way holds a known code, so a refusal pending on it is
// dropped.
void TFrmSibo::follow(Master& m) {
    if (m.table->Eof() || !m.table->Active()) return;
    m.box->setText(m.table->FieldByName(m.codeField).AsString());
    m.label->setText(m.table->FieldByName(m.nameField).AsString());
    if (refused_ == m.box) refused_ = nullptr;
}

// The refused box and its text are recorded so Button1Click can tell whether the user has changed
// it since. The zero-delay timer focuses the box again once the current focus change, which may be
// taking focus elsewhere, has finished.
void TFrmSibo::refuse(QLineEdit* box, const QString& message) {
    showError(message);
    refused_ = box;
    refusedText_ = box->text();
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
    box->setFocus();
}

// An empty box clears the name and passes. Text that is not a number, or a code the table cannot
// locate, clears the name and is refused with the master's "not found" message plus the text.
bool TFrmSibo::codeExit(Master& m) {
    const QString text = m.box->text().trimmed();
    if (text.isEmpty()) {
        m.label->clear();
        return true;
    }
    bool number = false;
    const int code = text.toInt(&number);
    if (number && m.table->Locate(QString::fromLatin1(m.codeField), {code})) {
        m.source->Resync();
        m.label->setText(m.table->FieldByName(m.nameField).AsString());
        return true;
    }
    m.label->clear();
    refuse(m.box, QString::fromUtf8(m.notFound) + text + QStringLiteral(" が見つかりません。"));
    return false;
}

// refused_ is cleared only when the same box now passes, so a refusal on another box stays in
// force.
bool TFrmSibo::exitCheck(QLineEdit* box) {
    const bool ok = boxValid(box);
    if (ok && refused_ == box) refused_ = nullptr;
    return ok;
}

// Code boxes are checked against their master. Month boxes take 0–12 and day boxes 0–31. Year
// boxes take any digits. Example: 13 in a month box is refused and keeps the focus.
bool TFrmSibo::boxValid(QLineEdit* box) {
    for (Master& m : masters_)
        if (m.box == box) return codeExit(m);
    const QString text = box->text().trimmed();
    if (text.isEmpty()) return true;
    const int value = text.toInt();
    if ((box == dates_[kStrMM] || box == dates_[kEndMM]) && (value < 0 || value > 12)) {
        refuse(box, QStringLiteral("\r\n１から１２の値で入力してください。"));
        return false;
    }
    if ((box == dates_[kStrDD] || box == dates_[kEndDD]) && (value < 0 || value > 31)) {
        refuse(box, QStringLiteral("\r\n１から３１の値で入力してください。"));
        return false;
    }
    return true;
}

bool TFrmSibo::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Printable characters other than digits are swallowed with a beep. Control characters
        // below 0x20, such as Backspace or Enter, pass through.
        if (!text.isEmpty() && text.at(0).unicode() >= 0x20 && !text.at(0).isDigit()) {
            messages().beep();
            return true;
        }
    } else if (box && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // No check runs when focus leaves because the window was deactivated or a popup opened. It
        // also does not run while another box holds a refusal, so two boxes cannot keep taking the
        // focus from each other.
        if (isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            (refused_ == nullptr || refused_ == box)) {
            exitCheck(box);
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        for (Master& m : masters_) {
            // The grid is chosen from the box, using the same index order as buildForm. The row is
            // copied only into an empty box, so a typed code is never overwritten.
            auto* grid = m.box == eTeiCD ? dbTis : m.box == eTanCD ? dbTnt : DBGrid1;
            if (grid && watched == grid->viewport() && m.box->text().isEmpty()) follow(m);
        }
    }
    // The event always continues on, except for the swallowed key above.
    return QDialog::eventFilter(watched, event);
}

// Fills the range from the 1st to the last day of the month `monthsBack` before today. Example:
// today 2024-03-10 with 1 gives 2024/2/1 to 2024/2/29, because daysInMonth handles the leap year.
void TFrmSibo::BtZenClick(int monthsBack) {
    const QDate month = today_().addMonths(-monthsBack);
    dates_[kStrYY]->setText(QString::number(month.year()));
    dates_[kStrMM]->setText(QString::number(month.month()));
    dates_[kStrDD]->setText(QStringLiteral("1"));
    dates_[kEndYY]->setText(QString::number(month.year()));
    dates_[kEndMM]->setText(QString::number(month.month()));
    dates_[kEndDD]->setText(QString::number(month.daysInMonth()));
}

// Clears only the six date boxes; the kinds, codes and file types are left as they are.
void TFrmSibo::BtCleClick() {
    for (QLineEdit* e : dates_) e->clear();
}

void TFrmSibo::Button1Click() {
    // A box just refused on leaving (the press on OK took the focus from it)
    // has had its message.
    if (refused_ && refused_->text() == refusedText_) {
        refused_->setFocus();
        return;
    }
    // A code box left by the Enter key has not been checked on leaving; an
    // unknown code must not reach the filter.
    for (QLineEdit* box : {eTeiCD, eTanCD, eSyaCD})
        if (!exitCheck(box)) return;
    // The boxes' raw texts go to checkDateRange, which also fills default end months and days.
    std::array<QString, 6> texts;
    for (size_t i = 0; i < 6; ++i) texts[i] = dates_[i]->text();
    const DateRangeCheck check = checkDateRange(texts);
    if (!check.ok) {
        showError(check.message);
        dates_[check.focus]->setFocus();
        return;
    }
    // checkedId() is -1 when no radio is checked, which is stored as 0.
    filter_.gJyuKu = std::max(0, rJyuKu->checkedId());
    filter_.gMisKu = std::max(0, rMisKu->checkedId());
    filter_.gStrYMD = check.start;
    filter_.gEndYMD = check.end;
    // An empty code box reads as 0, the same "no filter" value the constructor treats as empty.
    filter_.gTeiCD = eTeiCD->text().toInt();
    filter_.gTanCD = eTanCD->text().toInt();
    filter_.gSyaCD = eSyaCD->text().toInt();
    filter_.gExtStr = FileListFilter::extensions(CbV4->isChecked(), CbV3->isChecked());
    accept();
}

bool runFilterDialog(TFrmHyo4& list) {
    if (!FrmDbm) return false;
    TFrmSibo dialog(list.filter, *FrmDbm, &list);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace nm
