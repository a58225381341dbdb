// The set-count dialog; see set_count_dialog.h.
#include "editortools/lines/set_count_dialog.h"

#include "editortools/common/dialog_parts.h"
#include "platform/messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

std::optional<double> SetCountValue(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || text.trimmed().isEmpty()) return std::nullopt;
    return value;
}

TFrmSetSu::TFrmSetSu(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmSetSu"));
    setWindowTitle(QStringLiteral("ｾｯﾄ数入力"));
    eSu = new QLineEdit(this);
    eSu->setObjectName(QStringLiteral("eSu"));
    // The filter sees eSu's key presses before the box does, so it can drop keys that are not
    // allowed.
    eSu->installEventFilter(this);
    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtnOk", "BtnCancel");
    BtnOk = buttons.ok;
    BtnCancel = buttons.cancel;

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(label(this, "Label2", QStringLiteral("ｾｯﾄ数")));
    countRow->addWidget(eSu);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label(this, "Label1", QStringLiteral("この品番はｾｯﾄ品番です。")));
    layout->addLayout(countRow);
    layout->addWidget(label(this, "Label3", QStringLiteral("ｾｯﾄ数を入力してください。")));
    layout->addLayout(buttons.row);

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The QWidget base deletes eSu only after this destructor has run. Removing the filter first keeps
// eSu's last events away from a dialog that is already partly destroyed.
TFrmSetSu::~TFrmSetSu() { eSu->removeEventFilter(this); }

void TFrmSetSu::BtnOkClick() {
    if (SetCountValue(eSu->text())) {
        accept();
        return;
    }
    // The dialog stays open and shows the text exactly as typed, so the user can correct it.
    showError(QStringLiteral("\r\n'%1' は正しい浮動小数点値ではありません").arg(eSu->text()));
}

// eSu takes digits, one decimal point, Backspace, Enter and Esc; any other
// key beeps and is dropped. Cursor and focus keys pass as they move nothing.
bool TFrmSetSu::eventFilter(QObject* watched, QEvent* event) {
    // Events for other objects, and eSu events other than key presses, go to the normal handling.
    if (watched != eSu || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
        // Returning false lets the key reach eSu, so these editing and navigation keys work as
        // usual.
        return false;
    default:
        break;
    }
    const QString text = key->text();
    // Only ASCII digits pass. A full-width digit is a digit to isDigit but has a code of 128 or
    // more, so it beeps.
    if (text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128) return false;
    // Only a second point is dropped: with "1.5" in the box, typing "." beeps.
    if (text == QStringLiteral(".") && !eSu->text().contains(QLatin1Char('.'))) return false;
    messages().beep();
    // Returning true swallows the key, so eSu never sees it.
    return true;
}

std::optional<double> AskSetCount(QWidget* owner) {
    TFrmSetSu dialog(owner);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // OK is accepted only when the text parses, so after Accepted this normally yields a value.
    return SetCountValue(dialog.eSu->text());
}

}  // namespace nm
