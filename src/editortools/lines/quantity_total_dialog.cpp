// The range dialogs TFrmHani0 and TFrmHani5; see quantity_total_dialog.h.
#include "editortools/lines/quantity_total_dialog.h"

#include "editortools/common/dialog_parts.h"
#include "editortools/common/shown_errors.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {


// This file-level value is shared by every TFrmHani0 and TFrmHani5 and is 0 until SetMaxGyo is
// called. While it is 0, any non-zero range fails the maximum-line check.
int sharedMaxGyo = 0;

// Digits, backspace, Enter and Escape reach the box; other keys beep. A box
// left empty reads "0".
class LineNumberBox : public QObject {
public:
    // The filter is a child of its edit, so it is destroyed with the edit.
    explicit LineNumberBox(QLineEdit* edit) : QObject(edit), edit_(edit) { edit->installEventFilter(this); }

protected:
    // Returning true swallows the key after the beep. Keys whose text is empty, such as arrows and
    // function keys, pass through unfiltered.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box with the focus loses it in QWidget's destructor, when it is a
        // QLineEdit no longer: there is nothing to fill in then.
        if (!qobject_cast<QLineEdit*>(watched)) return false;
        // Filling "0" on focus-out means checkRange never sees an empty box that the user left.
        if (event->type() == QEvent::FocusOut && edit_->text().isEmpty()) edit_->setText(QStringLiteral("0"));
        if (event->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.isEmpty()) return false;
        const QChar c = text.at(0);
        // Only the first character of the key text is tested. The codes 8, 13 and 27 are
        // backspace, Enter and Escape.
        if (c == QChar(8) || c == QChar(13) || c == QChar(27) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
        messages().beep();
        return true;
    }

private:
    QLineEdit* edit_;
};

QLineEdit* lineBox(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Four characters cap a typed line number at 9999.
    e->setMaxLength(4);
    e->setFixedWidth(56);
    new LineNumberBox(e);
    return e;
}

}  // namespace

// ---- TFrmHani0 --------------------------------------------------------------------------

TFrmHani0::TFrmHani0(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmHani0"));
    setWindowTitle(u("範囲入力"));
    Label1 = new QLabel(u("計算範囲"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = lineBox(this, "Edit1");
    Edit2 = lineBox(this, "Edit2");
    CbAll1 = new QCheckBox(u("全行選択"), this);
    CbAll1->setObjectName(QStringLiteral("CbAll1"));
    auto* range = new QHBoxLayout;
    range->addWidget(Label1);
    range->addWidget(Edit1);
    range->addWidget(new QLabel(u("～"), this));
    range->addWidget(Edit2);
    range->addWidget(new QLabel(u("行"), this));
    range->addWidget(CbAll1);
    range->addStretch(1);
    body_ = new QVBoxLayout;
    stackOverOkCancel(this, {range, body_}, "Button1", Button1, "Button2", Button2);

    // Checking fills 1 and 999, an end above 998 that checkRange turns into the last line, and
    // locks both boxes. Unchecking unlocks them and keeps the text.
    connect(CbAll1, &QCheckBox::toggled, this, [this](bool all) {
        if (all) {
            Edit1->setText(QStringLiteral("1"));
            Edit2->setText(QStringLiteral("999"));
        }
        Edit1->setEnabled(!all);
        Edit2->setEnabled(!all);
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmHani0::SetMaxGyo(int GyoNo) { sharedMaxGyo = GyoNo; }
int TFrmHani0::MaxGyo() { return sharedMaxGyo; }

bool TFrmHani0::checkRange() {
    for (QLineEdit* e : {Edit1, Edit2})
        if (e->text().isEmpty()) e->setText(QStringLiteral("0"));
    StrGyo = Edit1->text().toInt();
    EndGyo = Edit2->text().toInt();
    // For example, 999 with a maximum of 42 checks the range 1 to 42.
    if (EndGyo > 998) EndGyo = sharedMaxGyo;
    // A zero line is shown as an error and the other refusals as warnings. Every refusal focuses
    // Edit1 and returns false so the dialog stays open.
    auto refuse = [this](bool error, const char* text) {
        if (error)
            showError(u(text));
        else
            showWarning(u(text));
        Edit1->setFocus();
        return false;
    };
    if (StrGyo == 0 || EndGyo == 0) return refuse(true, "行に 0 は指定できません。");
    // For example, with a maximum of 42, a start line of 50 is refused here.
    if (sharedMaxGyo < StrGyo || sharedMaxGyo < EndGyo) return refuse(false, "指定範囲が明細の最大行を超えています。");
    if (EndGyo < StrGyo) return refuse(false, "開始行が終了行より大きい。");
    return true;
}

// This non-virtual handler runs the checks, and the virtual rangeAccepted decides what OK then
// does.
void TFrmHani0::Button1Click() {
    if (checkRange()) rangeAccepted();
}

// ---- TFrmHani5 --------------------------------------------------------------------------

TFrmHani5::TFrmHani5(QWidget* owner, const ItemLines& item, int currentGyoNo, std::function<void(double)> storeTotal)
    : TFrmHani0(owner), item_(std::make_unique<ItemLines>(item)), currentGyoNo_(currentGyoNo),
      storeTotal_(std::move(storeTotal)) {
    // The item is copied into item_, so the dialog keeps its own lines whatever happens to the
    // caller's object.
    setObjectName(QStringLiteral("FrmHani5"));
    setWindowTitle(u("数量範囲合計"));
    auto* group = new QGroupBox(u("集計ｵﾌﾟｼｮﾝ"), this);
    CbTani = new QCheckBox(u("指定した単位の明細行のみ集計する"), group);
    CbTani->setObjectName(QStringLiteral("CbTani"));
    EdTani = new QLineEdit(group);
    EdTani->setObjectName(QStringLiteral("EdTani"));
    EdTani->setMaxLength(4);
    // The unit box takes no focus until CbTani is checked, so Tab skips it.
    EdTani->setEnabled(false);
    EdTani->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u("単位"), group));
    row->addWidget(EdTani);
    row->addStretch(1);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(CbTani);
    groupLayout->addLayout(row);
    body()->addWidget(group);
    // Unchecking disables the box again but keeps its text. rangeAccepted ignores that text unless
    // CbTani is checked.
    connect(CbTani, &QCheckBox::toggled, this, [this](bool on) {
        EdTani->setEnabled(on);
        EdTani->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
        if (on) EdTani->setFocus();
    });
}

void TFrmHani5::rangeAccepted() {
    const bool stored = runShowingErrors([this] {
        // An empty optional sums every unit. A checked box uses the trimmed text, so " m " and "m"
        // match the same lines.
        std::optional<QString> unit;
        if (CbTani->isChecked()) unit = EdTani->text().trimmed();
        // currentGyoNo_ is passed so the line being edited is kept out of its own total.
        storeTotal_(QuantityTotalOf(*item_, StrGyo, EndGyo, currentGyoNo_, unit));
    });
    // If the total or the store throws, the error is shown and the dialog stays open for another
    // try.
    if (stored) accept();
}

}  // namespace nm
