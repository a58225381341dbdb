// TFieldTextEntry: typing into a data-aware control (see field_text_entry.h).
#include "controls/bound/field_text_entry.h"

#include "controls/control_errors.h"
#include "controls/key_state.h"
#include "platform/cp932.h"
#include "platform/errors.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace nm {

void CheckTypedText(const QString& text) {
    const QString bad = cp932::firstUnstorable(text);
    if (bad.isEmpty()) return;
    // The first code point in hex, at least 4 digits, upper case: a character 0x7 gives "U+0007".
    const QString code = QStringLiteral("U+%1").arg(bad.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper();
    // A single character in 0x00 to 0x1F or 0x7F to 0x9F gets the control-character message; any
    // other unstorable text gets the general message.
    if (bad.size() == 1 && (bad.at(0).unicode() < 0x20 || (bad.at(0).unicode() >= 0x7F && bad.at(0).unicode() <= 0x9F)))
        throw Error(QStringLiteral("制御文字 (%1) は入力できません。").arg(code));
    throw Error(QStringLiteral("「%1」(%2) は保存できない文字のため入力できません。").arg(bad, code));
}

TFieldTextEntry::TFieldTextEntry(QWidget& control, TFieldDataLink& link,
                                 std::function<QLineEdit*()> editBox,
                                 std::function<void()> showField)
    : control_(control),
      link_(link),
      editBox_(std::move(editBox)),
      showField_(std::move(showField)) {}

bool TFieldTextEntry::BeginShow() {
    // This is false only while SetText runs, so a redisplay triggered from the field's handlers
    // cannot clear modified_ or replace the text being written.
    if (writing_) return false;
    modified_ = false;
    return true;
}

void TFieldTextEntry::Write(const QString& text) {
    if (!modified_) return;
    db::Field* field = link_.Field();
    if (!field) return;
    try {
        CheckTypedText(text);
    } catch (const Error&) {
        // showField_ starts with BeginShow, which clears modified_, so the bad text is discarded
        // rather than kept.
        showField_();
        throw;
    }
    writing_ = true;
    try {
        field->SetText(text);
    } catch (...) {
        // modified_ stays true, so the typed text remains and the next Write or Leave tries again.
        writing_ = false;
        throw;
    }
    writing_ = false;
    modified_ = false;
    if (TDataSource* source = link_.DataSource()) source->RecordChanged();
}

bool TFieldTextEntry::MayChange() {
    QLineEdit* box = editBox_();
    // With no edit box, or with the table already editing, nothing needs to be asked. A read-only
    // box refuses without a beep; BeginChange decides the rest.
    if (!box || link_.Editing()) return true;
    return !box->isReadOnly() && link_.BeginChange();
}

bool TFieldTextEntry::KeyPress(QKeyEvent* event) {
    // Esc is taken only when something was typed; otherwise it passes on to the control, for
    // example to close a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && modified_) {
        showField_();
        if (QLineEdit* box = editBox_()) box->selectAll();
        event->accept();
        return true;
    }
    if (IsTextChangeKey(event) && !MayChange()) {
        event->accept();
        return true;
    }
    return false;
}

bool TFieldTextEntry::InputMethod(QInputMethodEvent* event) {
    // Only committed text can change the field; composition in progress passes through.
    if (!event->commitString().isEmpty() && !MayChange()) {
        event->accept();
        return true;
    }
    return false;
}

bool TFieldTextEntry::Leave(const QString& text) {
    try {
        Write(text);
    } catch (const std::exception& e) {
        if (QLineEdit* box = editBox_()) box->selectAll();
        QWidget* control = &control_;
        // The focus is taken back after the current focus change has finished. Using control as
        // the context drops the call if the control is destroyed first.
        QTimer::singleShot(0, control, [control] { control->setFocus(Qt::OtherFocusReason); });
        ReportControlException(e);
        return false;
    }
    return true;
}

}  // namespace nm
