// The line value calculator TFrmKei3; see line_value_calculator.h.
#include "editortools/calc/line_value_calculator.h"

#include "app/calc/calc_support.h"
#include "common/format_float.h"
#include "editortools/common/calc_inputs.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/shown_errors.h"
#include "platform/db/table.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {


// One row per menu item: the item's component name, the window caption, the label over the base
// value, and the line field the base value comes from.
struct Mode {
    const char* item;
    const char* caption;
    const char* title;  // nullptr: unchanged
    const char* field;  // the line's base value; nullptr: typed in
};

// The first row is also the fallback for a menu item name that matches no row.
const Mode kModes[] = {
    {"MnKinP", "単価・原価計算（金額×％）", "金  額", nullptr},
    {"MnTanP", "単価・原価計算（単価×％）", "単  価", "fMTan"},
    {"MnGenP", "単価・原価計算（原価×％）", "原  価", "fMGen"},
    {"MnTeiP", "単価・原価計算（定価×％）", "定  価", "fTeiTan"},
    {"MnKakeP", "単価・原価計算（歩掛×）", nullptr, "fMKake1"},
};

QLineEdit* box(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Limits a typed value to 12 characters.
    e->setMaxLength(12);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// A read-only box also drops out of the tab order and turns gray, so the user can see it is fixed.
void setEditable(QLineEdit* e, bool editable) {
    e->setReadOnly(!editable);
    e->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, editable ? Qt::white : QColor(Qt::lightGray));
    e->setPalette(p);
}

}  // namespace

TFrmKei3::TFrmKei3(QWidget* owner, ResultRounding rounding) : QDialog(owner), rounding_(rounding) {
    setObjectName(QStringLiteral("FrmKei3"));
    LTitle = new QLabel(this);
    LTitle->setObjectName(QStringLiteral("LTitle"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (const char* item : {"歩掛１", "歩掛２", "歩掛３", "歩掛４", "歩掛５"}) Combo1->addItem(u(item));
    Edit1 = box(this, "Edit1");
    Edit2 = box(this, "Edit2");
    Edit3 = box(this, "Edit3");
    // Edit3 is output only; recompute writes the result into it.
    Edit3->setReadOnly(true);
    Label1 = new QLabel(u("％＝"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    FilterNumberKeys(Edit1, true);
    FilterNumberKeys(Edit2, true);

    auto* grid = new QGridLayout;
    grid->addWidget(LTitle, 0, 0);
    // LTitle and Combo1 share one cell; SetCaption shows exactly one of them.
    grid->addWidget(Combo1, 0, 0);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(new QLabel(u("×"), this), 1, 1);
    grid->addWidget(Edit2, 1, 2);
    grid->addWidget(Label1, 1, 3);
    grid->addWidget(Edit3, 1, 4);
    stackOverOkCancel(this, {grid}, "Button1", Button1, "Button2", Button2);

    connect(Combo1, &QComboBox::activated, this, [this] { Combo1Change(); });
    // setText in SetCaption and Combo1Change also fires this, so a newly filled base value is
    // recomputed at once.
    for (QLineEdit* e : {Edit1, Edit2}) connect(e, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmKei3::SetCaption(const QString& menuItem, db::Table& line) {
    // The table is kept by pointer for Combo1Change, so it must outlive this dialog.
    line_ = &line;
    const Mode* mode = &kModes[0];
    // The loop keeps the last match. An unknown name leaves the first row, where the amount is
    // typed in.
    for (const Mode& m : kModes)
        if (menuItem == QLatin1String(m.item)) mode = &m;
    setWindowTitle(u(mode->caption));
    if (mode->title) LTitle->setText(u(mode->title));
    // Factor mode is chosen by the name alone; Label1 then becomes "＝", which recompute reads to
    // pick multiplication without /100.
    const bool factor = menuItem == QLatin1String("MnKakeP");
    Combo1->setVisible(factor);
    LTitle->setVisible(!factor);
    if (factor) Label1->setText(u("＝"));
    // Only the typed-in amount mode (field nullptr) leaves Edit1 editable; every other mode fixes
    // it to the line's value.
    setEditable(Edit1, mode->field == nullptr);
    if (!mode->field) {
        Edit1->clear();
    } else if (menuItem == QLatin1String("MnTeiP")) {
        // The list price is shown through Cur4 and PlainNumber; every other field is shown as its
        // trimmed text.
        Edit1->setText(PlainNumber(Cur4(Num(line, "fTeiTan"))));
    } else {
        Edit1->setText(line.FieldByName(QLatin1String(mode->field)).AsString().trimmed());
    }
}

void TFrmKei3::Combo1Change() {
    // Does nothing outside factor mode or before SetCaption has given a line.
    if (Combo1->isHidden() || !line_) return;
    const db::Field& f = line_->FieldByName(QStringLiteral("fMKake%1").arg(Combo1->currentIndex() + 1));
    // A null or blank factor leaves Edit1 as it was instead of clearing it.
    if (f.IsNull() || f.AsString().trimmed().isEmpty()) return;
    Edit1->setText(f.AsString().trimmed());
}

void TFrmKei3::recompute() {
    const BoxNumber a = ReadBox(Edit1);
    const BoxNumber b = ReadBox(Edit2);
    if (a.kind == BoxNumber::Empty || b.kind == BoxNumber::Empty) {
        Edit3->clear();
        return;
    }
    // A lone "-" in Edit2 leaves the result. In Edit1 it is not a Value, so it falls to the beep
    // below.
    if (b.kind == BoxNumber::Minus) return;
    if (a.kind != BoxNumber::Value || b.kind != BoxNumber::Value) {
        messages().beep();
        return;
    }
    const bool factor = Label1->text() == u("＝");
    // Percent mode: 2000 × 15 / 100 = 300. Factor mode: 0.5 × 3 = 1.5. Both are then rounded into
    // RetKin.
    const double r = factor ? a.value * b.value : a.value * b.value / 100;
    runShowingErrors([&] {
        RetKin = RoundedResult(rounding_.hasu, rounding_.tanSyo, r);
        Edit3->setText(FormatFloat(QStringLiteral("#,##0.###"), RetKin));
    });
}

void TFrmKei3::Button1Click() {
    // Checked again because recompute only beeps, so otherwise OK could close with a stale RetKin.
    if (ReadBox(Edit1).kind != BoxNumber::Value || ReadBox(Edit2).kind != BoxNumber::Value) {
        showWarning(u("\r\n数値入力の誤り"));
        return;
    }
    accept();
}

}  // namespace nm
