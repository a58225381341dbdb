// The item registration dialog; see item_register_dialog.h.
#include "editortools/lines/item_register_dialog.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "app/sets/item_master_write.h"
#include "controls/data_source.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/shown_errors.h"
#include "platform/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// The two texts differ only in how the master's name is written; the first goes with leaving
// eGyoNo, the second with OK.
const QString kMsgSpecialLineAtExit = QStringLiteral("\r\n工事項目及び特殊行の明細は品名ﾏｽﾀに登録できません");
const QString kMsgSpecialLineAtOk = QStringLiteral("\r\n工事項目及び特殊行の明細は品名マスターに登録できません");

// The allowed line range runs from 1 to the current count of the item's lines, for example "1 から
// 12" for twelve lines.
QString lineRangeMessage(int count) {
    return QStringLiteral("\r\n行番号は 1 から %1 までの値が許されます").arg(count);
}

// A number with up to four decimals; empty for 0.
QString rateText(double value) {
    if (value == 0) return {};
    QString s = QString::number(value, 'f', 4);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

// Codes below 1000 or above kLastItemCode are the lines that cannot be registered as items, so
// both the line check and OK refuse them.
bool registrableCode(int code) { return code >= 1000 && code <= kLastItemCode; }

struct BoxDef {
    const char* caption;
    const char* field;
};
// Each entry gives a caption and the line field its read-only box shows. The order sets the grid:
// entries fill two per row, left pair then right pair.
const BoxDef kBoxes[] = {
    {"品名", "fMei"},      {"品種", "fHinsyu"},     {"単位", "fTani"},      {"品番", "fHinban"},
    {"単価", "fMTan"},     {"原価", "fMGen"},       {"定価", "fTeiTan"},    {"歩掛1", "fMKake1"},
    {"歩掛2", "fMKake2"},  {"歩掛3", "fMKake3"},    {"歩掛4", "fMKake4"},   {"歩掛5", "fMKake5"},
    {"補給率", "fHokyu"},  {"率1", "fRitsu1"},      {"率2", "fRitsu2"},     {"外部ｺｰﾄﾞ1", "fExpCD1"},
    {"外部ｺｰﾄﾞ2", "fExpCD2"}, {"URL", "fURL"},      {"地域名", "fTiiki"},
};

}  // namespace

TFrmHen1::TFrmHen1(QWidget* owner, TFrmDbm& dbm, TDataSource& lines)
    : QDialog(owner), dbm_(dbm), lines_(lines) {
    setObjectName(QStringLiteral("FrmHen1"));
    setWindowTitle(QStringLiteral("品登録"));
    eGyoNo = new QLineEdit(this);
    eGyoNo->setObjectName(QStringLiteral("eGyoNo"));
    // The line number has at most three digits and the code at most five; the key filter also
    // limits both boxes to digits.
    eGyoNo->setMaxLength(3);
    eHinCD = new QLineEdit(this);
    eHinCD->setObjectName(QStringLiteral("eHinCD"));
    eHinCD->setMaxLength(5);
    for (QLineEdit* e : {eGyoNo, eHinCD}) e->installEventFilter(this);

    auto* keys = new QGridLayout;
    keys->addWidget(new QLabel(QStringLiteral("品名ﾏｽﾀに登録する明細の行No."), this), 0, 0);
    keys->addWidget(eGyoNo, 0, 1);
    keys->addWidget(new QLabel(QStringLiteral("登録先の品名ﾏｽﾀのｺｰﾄﾞ"), this), 1, 0);
    keys->addWidget(eHinCD, 1, 1);

    auto* grid = new QGridLayout;
    int i = 0;
    for (const BoxDef& d : kBoxes) {
        auto* e = new QLineEdit(this);
        // Box names drop the field's leading "f", so "fMei" gives "eMei". boxes_ keeps the full
        // field name as its key.
        e->setObjectName(QStringLiteral("e") + QLatin1String(d.field).mid(1));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        boxes_[QLatin1String(d.field)] = e;
        // Entry i goes to row i/2, in the label and box columns 0-1 for even i and 2-3 for odd i.
        // For example, entry 5 (単価) goes to row 2, columns 2 and 3, and the 19 entries fill 10
        // rows.
        grid->addWidget(new QLabel(QString::fromUtf8(d.caption), this), i / 2, (i % 2) * 2);
        grid->addWidget(e, i / 2, (i % 2) * 2 + 1);
        ++i;
    }

    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtnOk", "BtnCancel");
    BtnOk = buttons.ok;
    BtnCancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keys);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The boxes are filled from whatever line the detail cursor stands on when the dialog opens.
    GyoDataDisp();
}

TFrmHen1::~TFrmHen1() {
    // The filters are removed before the boxes go away with the dialog.
    for (QLineEdit* e : {eGyoNo, eHinCD}) e->removeEventFilter(this);
}

QLineEdit* TFrmHen1::box(const QString& field) const {
    const auto it = boxes_.find(field);
    return it == boxes_.end() ? nullptr : it->second;
}

void TFrmHen1::GyoDataDisp() {
    db::Table* t = lines_.DataSet();
    // With no table or no lines, every box stays empty.
    if (!t || t->IsEmpty()) return;
    eGyoNo->setText(t->FieldByName(QStringLiteral("fGyoNo")).AsString());
    eHinCD->setText(t->FieldByName(QStringLiteral("fHinCD")).AsString().trimmed());
    for (const char* f : {"fMei", "fTani", "fHinban", "fMTan", "fMGen", "fExpCD1", "fExpCD2", "fURL", "fTiiki"})
        box(QLatin1String(f))->setText(t->FieldByName(QLatin1String(f)).AsString());
    for (const char* f : {"fTeiTan", "fRitsu1", "fRitsu2"})
        box(QLatin1String(f))->setText(t->FieldByName(QLatin1String(f)).AsString());
    // The kind box shows the kind number, then two spaces and the kind's name when M7HINCD.DB has
    // a row for that number; otherwise it shows the number alone.
    const int kind = t->FieldByName(QStringLiteral("fHinsyu")).AsInteger();
    QString kindText = t->FieldByName(QStringLiteral("fHinsyu")).AsString();
    db::Table kinds(dbm_.DbTbl, QStringLiteral("M7HINCD.DB"));
    kinds.Open();
    if (kinds.FindKey({kind})) kindText += QStringLiteral("  ") + kinds.FieldByName(QStringLiteral("fMei")).AsString();
    box(QStringLiteral("fHinsyu"))->setText(kindText);
    // The five master rates are shown with rateText, so a rate of 0 shows as an empty box.
    for (int n = 1; n <= 5; ++n)
        box(QStringLiteral("fMKake%1").arg(n))->setText(rateText(t->FieldByName(QStringLiteral("fMKake%1").arg(n)).AsFloat()));
    box(QStringLiteral("fHokyu"))->setText(rateText(t->FieldByName(QStringLiteral("fHokyu")).AsFloat()));
    // The line's chosen column shows the line's own rate.
    const int column = t->FieldByName(QStringLiteral("fKake1")).AsInteger();
    // For example, fKake1 = 3 and fKake = 0.25 make the 歩掛3 box show "0.25" in place of the master
    // rate. A column outside 1-5 leaves all five master rates as they are.
    if (column >= 1 && column <= 5)
        box(QStringLiteral("fMKake%1").arg(column))->setText(rateText(t->FieldByName(QStringLiteral("fKake")).AsFloat()));
}

int TFrmHen1::lineCount() { return lines_.RowCount(); }

// The detail cursor goes to the line at that position of the item.
bool TFrmHen1::moveToLine(int gyoNo) {
    if (gyoNo < 1 || gyoNo > lineCount()) return false;
    lines_.MoveTo(gyoNo - 1);
    return true;
}

void TFrmHen1::refuse(QLineEdit* box, bool error, const QString& text) {
    if (error)
        showError(text);
    else
        showWarning(text);
    // The focus goes back to the box the message is about. An error shows an error message;
    // otherwise a warning is shown.
    box->setFocus();
}

bool TFrmHen1::eGyoNoExit() {
    db::Table* t = lines_.DataSet();
    if (!t) return false;
    bool ok = false;
    const int gyoNo = eGyoNo->text().toInt(&ok);
    const int count = lineCount();
    // A box that is empty or not a number counts as out of range. The box then gets back the
    // current line's number, so it never keeps a number the cursor does not stand on.
    if (!ok || gyoNo < 1 || gyoNo > count) {
        showWarning(lineRangeMessage(count));
        eGyoNo->setText(t->FieldByName(QStringLiteral("fGyoNo")).AsString());
        eGyoNo->setFocus();
        return false;
    }
    // The cursor moves and the boxes are refilled only when the number differs from the current
    // line's, so leaving the box unchanged does no work.
    if (gyoNo != t->FieldByName(QStringLiteral("fGyoNo")).AsInteger()) {
        moveToLine(gyoNo);
        GyoDataDisp();
    }
    // This check reads the line that is now current, after the move.
    if (!registrableCode(LineCode(t->FieldByName(QStringLiteral("fHinCD"))))) {
        refuse(eGyoNo, false, kMsgSpecialLineAtExit);
        return false;
    }
    return true;
}

void TFrmHen1::BtnOkClick() {
    bool okLine = false, okCode = false;
    const int gyoNo = eGyoNo->text().toInt(&okLine);
    const int code = eHinCD->text().toInt(&okCode);
    // The checks run in this order: both numbers parse, the line number is in range, the code is
    // in range, the code's class exists. The first failure stops the rest and puts the focus on
    // the box that failed.
    if (!okLine) return refuse(eGyoNo, true, QStringLiteral("\r\n'%1' は正しい整数値ではありません").arg(eGyoNo->text()));
    if (!okCode) return refuse(eHinCD, true, QStringLiteral("\r\n'%1' は正しい整数値ではありません").arg(eHinCD->text()));
    if (gyoNo < 1 || gyoNo > lineCount()) return refuse(eGyoNo, false, lineRangeMessage(lineCount()));
    if (code < kFirstItemCode || code > kLastItemCode)
        return refuse(eHinCD, false, QStringLiteral("\r\n品コードは 1001 から 90999 までの値が許されます"));
    if (!ItemClassExists(dbm_, code)) {
        // The class is the code divided by 1000, so code 12345 needs class "12".
        const QString cls = QString::number(code / 1000);
        return refuse(eHinCD, false,
                      QStringLiteral("このコードが属する分類 '%1' がありません。分類 '%1' を先に登録してください").arg(cls));
    }
    db::Table* t = lines_.DataSet();
    // The cursor moves to the typed line before the registrable check and the write, since both
    // read the current line through t.
    moveToLine(gyoNo);
    if (!t || !registrableCode(LineCode(t->FieldByName(QStringLiteral("fHinCD")))))
        return refuse(eGyoNo, false, kMsgSpecialLineAtOk);
    // When the code already exists, the user is warned with a beep and asked first. Anything other
    // than OK leaves the dialog open with nothing written.
    if (ItemExists(dbm_, code)) {
        messages().beep();
        if (showMessage(QStringLiteral("品コード %1 の品名マスターがすでに存在します。上書きしますか？").arg(code),
                        MsgIcon::Warning, MsgButtons::OkCancel) != MsgResult::Ok)
            return;
    }
    // The dialog closes with OK only when the registration raised no error; after a shown error it
    // stays open.
    if (!runShowingErrors([&] { RegisterLineAsItem(dbm_, *t, code); })) return;
    accept();
}

// The two boxes take digits, Backspace, Enter and Esc; any other key beeps
// and is dropped. Leaving eGyoNo checks the line.
bool TFrmHen1::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == eGyoNo || watched == eHinCD) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Backspace: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
        case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Left: case Qt::Key_Right:
        case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Delete:
            // Editing and navigation keys pass through unchanged, as do Tab and the arrow keys, so
            // the user can still move between boxes.
            return false;
        default:
            break;
        }
        const QString text = key->text();
        // A key counts as a digit when its text is a single character from 0 to 9, so keypad
        // digits pass too.
        if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) return false;
        messages().beep();
        return true;
    }
    if (watched == eGyoNo && event->type() == QEvent::FocusOut && isVisible()) {
        auto* focus = static_cast<QFocusEvent*>(event);
        // The line is not checked when the focus leaves because the window lost activation or a
        // popup opened. It is also not checked when Cancel has the focus, so Cancel can still
        // close the dialog with a bad number in the box.
        if (focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::PopupFocusReason &&
            BtnCancel->hasFocus() == false)
            eGyoNoExit();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace nm
