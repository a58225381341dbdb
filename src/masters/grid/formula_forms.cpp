// The formula master forms; see formula_forms.h.
#include "masters/grid/formula_forms.h"

#include "app/data_module.h"
#include "app/masters/grid/entry_rules.h"
#include "controls/control_errors.h"
#include "masters/column_hint.h"
#include "masters/grid/pick_list_menu.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nm {

namespace {

// Grid column indices 4 through 9 inclusive are the range columns. TFrmKis2 makes them read-only
// or skips over them.
constexpr int kFirstRangeColumn = 4;
constexpr int kLastRangeColumn = 9;

// Matches fSiki1 or fSiki2 case-insensitively. A null field, meaning no column is selected, is
// never a formula field.
bool isFormulaField(const db::Field* f) {
    return f && (f->FieldName().compare(QLatin1String("fSiki1"), Qt::CaseInsensitive) == 0 ||
                 f->FieldName().compare(QLatin1String("fSiki2"), Qt::CaseInsensitive) == 0);
}

}  // namespace

// StrGrd1 is a read-only, unfocusable two-column legend to the right of the grid. The filter on
// its viewport refits its rows whenever it resizes.
TFrmFormulaGrid::TFrmFormulaGrid(TFrmDbm& dbm, const QString& form, FormulaMaster master, QWidget* owner)
    : TFrmMasterGrid(dbm, *FindMasterEntry(form), owner), master_(master) {
    resize(1100, 560);
    StrGrd1 = new QTableWidget(this);
    StrGrd1->setObjectName(QStringLiteral("StrGrd1"));
    StrGrd1->setColumnCount(2);
    StrGrd1->horizontalHeader()->hide();
    StrGrd1->verticalHeader()->hide();
    StrGrd1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrd1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrd1->setFocusPolicy(Qt::NoFocus);
    StrGrd1->setFixedWidth(200);
    StrGrd1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    StrGrd1->setColumnWidth(0, 28);
    gridRow_->addWidget(StrGrd1);
    StrGrd1->viewport()->installEventFilter(this);

    ApplyFormulaEntry(Tbl, entry_->rules, master_);
    // Only the formula characters reach a formula column.
    DBGrd1->OnKeyPress = [this](QChar& key) {
        // Null keys and control characters pass unchanged. Only printable keys typed into a
        // formula column are filtered.
        if (key.isNull() || key.unicode() < 0x20 || !isFormulaField(DBGrd1->SelectedField())) return;
        if (FormulaKeyAllowed(key, master_)) return;
        messages().beep();
        key = QChar();
    };
}

// Row 0 spans both columns as the title, and letter i goes to row i+1. For example, 5 letters give
// 6 rows.
void TFrmFormulaGrid::fillLetters(const std::vector<FormulaLetterRow>& rows) {
    StrGrd1->setRowCount(static_cast<int>(rows.size()) + 1);
    auto* title = new QTableWidgetItem(QStringLiteral("計算式記号"));
    title->setTextAlignment(Qt::AlignCenter);
    StrGrd1->setSpan(0, 0, 1, 2);
    StrGrd1->setItem(0, 0, title);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        auto* letter = new QTableWidgetItem(rows[static_cast<size_t>(i)].letter);
        letter->setTextAlignment(Qt::AlignCenter);
        letter->setBackground(QColor(0, 0, 128));
        letter->setForeground(Qt::white);
        StrGrd1->setItem(i + 1, 0, letter);
        StrGrd1->setItem(i + 1, 1, new QTableWidgetItem(rows[static_cast<size_t>(i)].meaning));
    }
    fitLetterRows();
}

void TFrmFormulaGrid::fitLetterRows() {
    const int rows = StrGrd1->rowCount();
    if (rows == 0) return;
    // Halves round to even, as the panel's row height always did.
    const int height = static_cast<int>(std::nearbyint(double(StrGrd1->viewport()->height()) / rows)) - 1;
    for (int r = 0; r < rows; ++r) StrGrd1->setRowHeight(r, std::max(height, 1));
}

bool TFrmFormulaGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StrGrd1->viewport() && event->type() == QEvent::Resize) fitLetterRows();
    return TFrmMasterGrid::eventFilter(watched, event);
}

// ---- Calculation formulas ---------------------------------------------------

TFrmKis2::TFrmKis2(TFrmDbm& dbm, QWidget* owner)
    : TFrmFormulaGrid(dbm, QStringLiteral("TFrmKis2"), FormulaMaster::Calculation, owner) {
    fillLetters(FormulaLetterRows(FormulaMaster::Calculation));
    ApplyCalcFormulaRules(Tbl);
    db::Field& kind = Tbl.FieldByName("fSyuTai");
    // The kind field's original set-text handler runs first, and the range columns are updated
    // only after the value is in.
    kind.OnSetText = [this, entry = kind.OnSetText](db::Field& f, const QString& text) {
        entry(f, text);
        UpdateRangeColumns();
    };
    Tbl.BeforePost = [this](db::Table& t) {
        // CheckFormulaRanges names the failing field. The cursor moves to that field's column, and
        // Abort stops the post before the required fields are checked.
        if (const std::optional<QString> field = CheckFormulaRanges(t)) {
            for (int c = 0; c < static_cast<int>(DBGrd1->Columns().size()); ++c)
                if (DBGrd1->Columns()[static_cast<size_t>(c)].FieldName == *field) DBGrd1->SetSelectedIndex(c);
            throw Abort();
        }
        CheckFormulaRequired(t, entry_->rules);
    };
    Dsr->OnDataChange = [this](TDataSource&) { UpdateRangeColumns(); };
    // Remembers the last key so the skip over closed range columns follows the direction of
    // travel.
    DBGrd1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) { lastKey_ = key; };
    InstallPickLists(*DBGrd1, *Dsr, CalcFormulaPickLists());
    DBGrd1->OnColEnter = [this] {
        const int col = DBGrd1->SelectedIndex();
        // When fSyuTai is above 1 and the cursor lands on a range column, a Left or Tab key press
        // is queued and sent on a later event loop turn. This moves the cursor on after the
        // column-entry handler returns.
        if (col >= kFirstRangeColumn && col <= kLastRangeColumn && Tbl.Active() &&
            Tbl.FieldByName("fSyuTai").AsInteger() > 1) {
            // The closed range columns are passed over in the direction of travel.
            const int key = lastKey_ == Qt::Key_Left ? Qt::Key_Left : Qt::Key_Tab;
            QTimer::singleShot(0, DBGrd1, [grid = DBGrd1, key] {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(grid, &press);
            });
        }
        ShowColumnRule(*DBGrd1, entry_->rules, StatusPanel0);
    };
    UpdateRangeColumns();
}

void TFrmKis2::UpdateRangeColumns() {
    // A nullopt result leaves the columns as they are, and an unchanged state skips the rebuild.
    // The selected index is saved and restored around SetColumns.
    const std::optional<bool> open = RangeColumnsOpen(Tbl);
    if (!open || open == rangeOpen_) return;
    rangeOpen_ = open;
    std::vector<TColumn> columns = DBGrd1->Columns();
    for (int c = kFirstRangeColumn; c <= kLastRangeColumn && c < static_cast<int>(columns.size()); ++c)
        columns[static_cast<size_t>(c)].ReadOnly = !*open;
    const int selected = DBGrd1->SelectedIndex();
    DBGrd1->SetColumns(columns);
    DBGrd1->SetSelectedIndex(selected);
}

// ---- Composite price formulas -----------------------------------------------

TFrmFuk1::TFrmFuk1(TFrmDbm& dbm, QWidget* owner)
    : TFrmFormulaGrid(dbm, QStringLiteral("TFrmFuk1"), FormulaMaster::Composite, owner) {
    // Each button's objectName is the settings field it edits, and it is passed to
    // StoreFormulaConstant.
    fFLSu1 = new QPushButton(QStringLiteral("定数 Ｌ"), this);
    fFLSu1->setObjectName(QStringLiteral("fFLSu1"));
    fFMSu1 = new QPushButton(QStringLiteral("定数 Ｍ"), this);
    fFMSu1->setObjectName(QStringLiteral("fFMSu1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(fFLSu1);
    buttons->addWidget(fFMSu1);
    body_->addLayout(buttons);
    for (QPushButton* b : {fFLSu1, fFMSu1})
        connect(b, &QPushButton::clicked, this, [this, b] { ConstantClick(b); });
    // The default prompt is an input dialog that returns nullopt on Cancel. It can be replaced
    // after construction.
    AskText = [this](const QString& caption, const QString& prompt) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, QString(), &ok);
        if (!ok) return std::nullopt;
        return text;
    };
    showConstants();
}

// TblDrv is opened if needed and refreshed before reading. If that fails, l and m stay empty and
// the legend is still filled.
void TFrmFuk1::showConstants() {
    QString l, m;
    RunReported([&] {
        if (!dbm_.TblDrv.Active()) dbm_.TblDrv.Open();
        dbm_.TblDrv.Refresh();
        l = ConstantRowText(dbm_.TblDrv.FieldByName("fFLSu1"));
        m = ConstantRowText(dbm_.TblDrv.FieldByName("fFMSu1"));
    });
    fillLetters(FormulaLetterRows(FormulaMaster::Composite, l, m));
}

void TFrmFuk1::ConstantClick(QPushButton* button) {
    const QString name = button->text();
    // The prompt repeats while a value is refused without an exception. Cancel or empty input ends
    // the loop, and focus always returns to the grid.
    for (;;) {
        const std::optional<QString> text =
            AskText(name + QStringLiteral("の入力"), name + QStringLiteral("の値を入力してください"));
        if (!text || text->isEmpty()) break;
        bool stored = false;
        const bool ran = RunReported([&] {
            if (!dbm_.TblDrv.Active()) dbm_.TblDrv.Open();
            stored = StoreFormulaConstant(dbm_.TblDrv, button->objectName(), *text);
        });
        if (stored) showConstants();
        if (stored || !ran) break;  // a failed post was reported: no second box
    }
    DBGrd1->setFocus();
}

}  // namespace nm
