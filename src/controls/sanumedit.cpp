// TSaNumEdit: value text, typed input, selection, clipboard, undo, keys,
// mouse, context menu and focus (see sanumedit.h).
#include "controls/sanumedit.h"

#include "common/half_width_input.h"
#include "controls/key_state.h"
#include "platform/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

namespace nm {

namespace {

// Tags of the context menu's items, as the click handler dispatches them.
enum PopupTag { tagUndo = 0, tagCut = 2, tagCopy = 3, tagPaste = 4, tagDelete = 5, tagSelectAll = 7 };

bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

}  // namespace

TSaNumEdit::TSaNumEdit(QWidget* parent) : QLineEdit(parent) {
    FDisabledColor = palette().color(QPalette::Disabled, QPalette::Text);
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhPreferLatin);
    FFontHeight = fontMetrics().height();

    EditPopup = new QMenu(this);
    const char* const captions[] = {"元に戻す(&U)", "-", "切り取り(&T)", "コピー(&C)",
                                    "貼り付け(&P)", "削除(&D)", "-", "すべて選択(&A)"};
    for (int tag = 0; tag < 8; ++tag) {
        const QString caption = QString::fromUtf8(captions[tag]);
        QAction* item = caption == QLatin1String("-") ? EditPopup->addSeparator()
                                                      : EditPopup->addAction(caption);
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { EditPopupClick(tag); });
    }
    connect(EditPopup, &QMenu::aboutToShow, this, [this] { EditPopupPopup(); });
    FPopupMenu = EditPopup;

    // Text set through QLineEdit's own interface is taken like SetText.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (FSyncing) return;
        SetText(text);
        SyncBaseText();
    });

    resize(121, 20);
    AdjustHeight();
}

// ---- value text -------------------------------------------------------

QString TSaNumEdit::CleanText(const QString& text) const {
    return sanum::DelLeadZero(sanum::CheckNumText(text, FFormat));
}

void TSaNumEdit::SetText(const QString& text) {
    if (text == FText) return;
    Store(CleanText(text));
}

void TSaNumEdit::Store(const QString& value) {
    FText = value;
    FValText = MakeValText(FText);
    SyncBaseText();
    update();
    MoveEditCaret();
}

void TSaNumEdit::SyncBaseText() {
    if (QLineEdit::text() == FText) return;
    FSyncing = true;
    QLineEdit::setText(FText);
    FSyncing = false;
}

void TSaNumEdit::SaveUndo(const QString& before) {
    UndoBuffer = before;
    FCanUndo = true;
}

void TSaNumEdit::Changed() {
    if (OnChange) OnChange();
}

void TSaNumEdit::Refuse() {
    if (FErrorBeep) messages().beep();
}

// ---- typed input ------------------------------------------------------
//
// Each user action records one undo step: the value before the action, also
// when the action first replaced a selection.

// One typed key. A selection is replaced: the text is emptied first, and
// `next` gives the new text from what is left, or nothing when the key is
// refused. A refused key still records the undo step when it emptied a
// selection, since the selected text is gone.
void TSaNumEdit::TypeKey(const std::function<std::optional<QString>()>& next) {
    const QString before = FText;
    const bool replaced = FSelected;
    if (replaced) {
        FSelected = false;
        Store(QString());
    }
    const std::optional<QString> typed = next();
    if (!typed) {
        if (replaced) SaveUndo(before);
        Refuse();
        return;
    }
    StoreTyped(before, *typed);
}

// The end of every user edit: one undo step back to `before`, the new text,
// the modified flag and OnChange.
void TSaNumEdit::StoreTyped(const QString& before, const QString& next) {
    SaveUndo(before);
    Store(next);
    FModified = true;
    Changed();
}

void TSaNumEdit::InputNumber(QChar digit) {
    TypeKey([&]() -> std::optional<QString> {
        const int integerDigits = sanum::IntegerDigitCount(FText);
        const qsizetype dot = FText.indexOf(QLatin1Char('.'));
        bool refused;
        if (FFormat.decimalLength > 0 && dot >= 0) {
            refused = FText.size() - dot - 1 >= FFormat.decimalLength;
        } else {
            refused = integerDigits >= FFormat.integerLength;
        }
        const QString next = sanum::DelLeadZero(FText + digit);
        if (refused || !CheckTextWidth(next)) return std::nullopt;
        return next;
    });
}

void TSaNumEdit::InputPoint() {
    if (FFormat.decimalLength == 0) {
        Refuse();
        return;
    }
    TypeKey([&]() -> std::optional<QString> {
        const QString next = FText + QLatin1Char('.');
        if (FText.contains(QLatin1Char('.')) || !CheckTextWidth(next)) return std::nullopt;
        return sanum::DelLeadZero(next);
    });
}

void TSaNumEdit::InputMinus() {
    if (!FFormat.minus) {
        Refuse();
        return;
    }
    TypeKey([&]() -> std::optional<QString> {
        if (FText.contains(QLatin1Char('-'))) {
            QString next = FText;
            next.remove(QLatin1Char('-'));
            return next;
        }
        const QString next = QLatin1Char('-') + FText;
        if (!CheckTextWidth(next)) return std::nullopt;
        return next;
    });
}

void TSaNumEdit::DeleteChar() {
    if (isReadOnly() || FText.isEmpty()) return;
    const QString before = FText;
    QString next;
    if (FSelected) {
        FSelected = false;
    } else {
        next = FText.left(FText.size() - 1);
        if (next.endsWith(QLatin1Char('.'))) next.chop(1);
    }
    StoreTyped(before, next);
}

// ---- selection, clipboard, undo ----------------------------------------

void TSaNumEdit::SelectAll() {
    FSelected = true;
    update();
}

void TSaNumEdit::ClearSelect() {
    FSelected = false;
    update();
}

void TSaNumEdit::Clear() {
    SaveUndo(FText);
    FSelected = false;
    Store(QString());
    FModified = false;
}

void TSaNumEdit::ClearSelection() {
    if (FSelected) Clear();
}

void TSaNumEdit::ClearUndo() {
    UndoBuffer.clear();
    FCanUndo = false;
}

void TSaNumEdit::CopyToClipboard() {
    if (!FSelected) return;
    QGuiApplication::clipboard()->setText(FImageCopy ? FValText : FText);
}

void TSaNumEdit::CutToClipboard() {
    if (!FSelected) return;
    CopyToClipboard();
    Clear();
    Changed();
}

void TSaNumEdit::PasteFromClipboard() {
    if (!ClipboardHasText()) return;
    const QString pasted = QGuiApplication::clipboard()->text();
    SaveUndo(FText);
    const QString combined = FSelected ? pasted : FText + pasted;
    FSelected = false;
    Store(CleanText(combined));
    Changed();
}

void TSaNumEdit::Undo() {
    if (!FCanUndo) return;
    std::swap(FText, UndoBuffer);
    FSelected = true;
    Store(FText);
    Changed();
}

// ---- keys ----------------------------------------------------------------

// Enter and Esc belong to the dialog (its default and cancel buttons) unless
// the control asks for every key, which it does with EnterFocusMove.
bool TSaNumEdit::IsDialogKey(int key) const {
    return !FEnterFocusMove && nm::IsDialogKey(this, key);
}

// Moves the focus to the next or previous control of the window once the
// current key has been handled, as a posted dialog message would.
void TSaNumEdit::MoveFocus(bool forward) {
    QTimer::singleShot(0, this, [this, forward] { focusNextPrevChild(forward); });
}

void TSaNumEdit::keyPressEvent(QKeyEvent* event) {
    if (IsDialogKey(event->key())) {
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers shift = KeyShift(event);
    int key = event->key();
    if (OnKeyDown) OnKeyDown(key, shift);
    if (key == 0 || HandleKeyDown(key, shift)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    // Keys that type no character, and Alt or Ctrl with a printable one
    // (shortcuts), pass to the window.
    if (text.isEmpty() ||
        ((shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && text[0].isPrint())) {
        event->ignore();
        return;
    }
    event->accept();
    TypeChar(text[0]);
}

// A character typed or committed by the input method: full-width digits,
// minus and point count as their ASCII forms, then OnKeyPress may change or
// consume it before the edit takes it.
void TSaNumEdit::TypeChar(QChar typed) {
    QChar ch = HalfWidthInputChar(typed);
    if (OnKeyPress) OnKeyPress(ch);
    if (!ch.isNull()) HandleKeyPress(ch);
}

bool TSaNumEdit::HandleKeyDown(int key, Qt::KeyboardModifiers shift) {
    const bool none = shift == Qt::NoModifier;
    const bool ctrl = shift == Qt::ControlModifier;
    if (shift == Qt::ShiftModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        SelectAll();
        return true;
    }
    if (ctrl && key == Qt::Key_A) {
        SelectAll();
        return true;
    }
    if (ctrl && key == Qt::Key_C) {
        CopyToClipboard();
        return true;
    }
    if (none && (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End ||
                 key == Qt::Key_Home || key == Qt::Key_Left || key == Qt::Key_Right)) {
        ClearSelect();
        return true;
    }
    if (none && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        ClearSelect();
        const bool up = key == Qt::Key_Up;
        if (FArrowFocusMove && (FOptions & (up ? eoArrowUp : eoArrowDown))) MoveFocus(!up);
        return true;
    }
    if (isReadOnly()) return false;
    if (ctrl && key == Qt::Key_V) {
        PasteFromClipboard();
        return true;
    }
    if (ctrl && key == Qt::Key_X) {
        CutToClipboard();
        return true;
    }
    if (none && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        DeleteChar();
        return true;
    }
    return false;
}

void TSaNumEdit::HandleKeyPress(QChar key) {
    if (isReadOnly()) return;
    const char16_t c = key.unicode();
    if (c == 0x01 || c == 0x03 || c == 0x16 || c == 0x18 || c == 0x08 || c == 0x7F) return;
    if (c == '\r' || c == '\n') {
        if (FEnterFocusMove) {
            MoveFocus(true);
        } else {
            Refuse();
        }
        return;
    }
    if (c >= '0' && c <= '9') {
        InputNumber(key);
    } else if (c == '.') {
        InputPoint();
    } else if (c == '-') {
        InputMinus();
    } else {
        Refuse();
    }
}

void TSaNumEdit::keyReleaseEvent(QKeyEvent* event) {
    int key = event->key();
    if (OnKeyUp) OnKeyUp(key, KeyShift(event));
    event->accept();
}

// Text committed by the input method arrives character by character as if
// typed; a composition is not shown (the control draws the number itself).
void TSaNumEdit::inputMethodEvent(QInputMethodEvent* event) {
    for (QChar c : event->commitString()) TypeChar(c);
    event->accept();
}

// ---- mouse ---------------------------------------------------------------

void TSaNumEdit::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) OnMouseDown(event->button(), event->modifiers(), event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        if (DblClickFlag) {
            DblClickFlag = false;
        } else if (!FFocusByMouse) {
            // A click into an unfocused control takes the focus, which
            // selects the text under AutoSelect; a click inside clears it.
            ClearSelect();
        }
        if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    }
    FFocusByMouse = false;
    event->accept();
}

void TSaNumEdit::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(event->modifiers(), event->position().toPoint());
    if (event->buttons() & Qt::LeftButton) {
        const int x = event->position().toPoint().x() - ClientRect().left();
        if (x >= DrawRect.left() && x <= DrawRect.right()) SelectAll();
    }
    event->accept();
}

void TSaNumEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp) OnMouseUp(event->button(), event->modifiers(), event->position().toPoint());
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
    event->accept();
}

void TSaNumEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SelectAll();
        DblClickFlag = true;
        if (OnDblClick) OnDblClick();
    }
    event->accept();
}

// ---- context menu --------------------------------------------------------

void TSaNumEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    FPopupMenu->popup(event->globalPos());
    event->accept();
}

void TSaNumEdit::EditPopupPopup() {
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    const bool writable = !isReadOnly();
    for (QAction* item : EditPopup->actions()) {
        switch (item->data().toInt()) {
        case tagUndo: item->setEnabled(FCanUndo && writable); break;
        case tagCut:
        case tagDelete: item->setEnabled(FSelected && writable); break;
        case tagCopy: item->setEnabled(FSelected); break;
        case tagPaste: item->setEnabled(ClipboardHasText() && writable); break;
        case tagSelectAll: item->setEnabled(!FSelected && !FText.isEmpty()); break;
        default: break;
        }
    }
}

void TSaNumEdit::EditPopupClick(int tag) {
    switch (tag) {
    case tagUndo: Undo(); break;
    case tagCut: CutToClipboard(); break;
    case tagCopy: CopyToClipboard(); break;
    case tagPaste: PasteFromClipboard(); break;
    case tagDelete: ClearSelection(); break;
    case tagSelectAll: SelectAll(); break;
    default: break;
    }
}

// ---- focus and platform notifications --------------------------------------

void TSaNumEdit::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!IsPassingFocus(event->reason())) {
        FFocusByMouse = event->reason() == Qt::MouseFocusReason;
        if (FAutoSelect) SelectAll();
        if (OnEnter) OnEnter();
    }
    update();
    MoveEditCaret();
}

void TSaNumEdit::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (!IsPassingFocus(event->reason())) {
        if (FHideSelection) ClearSelect();
        if (FText == QLatin1String("-") && !(FOptions & eoMinusOnly)) Store(QString());
        if (OnExit) OnExit();
    }
    update();
}

void TSaNumEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        FFontHeight = fontMetrics().height();
        CaretWidth = font().bold() ? 2 : 1;
        FValText = MakeValText(FText);
        AdjustHeight();
        updateGeometry();
        update();
        MoveEditCaret();
        break;
    case QEvent::ParentChange: AdjustHeight(); break;
    case QEvent::EnabledChange: update(); break;
    default: break;
    }
}

void TSaNumEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    update();
    MoveEditCaret();
}

}  // namespace nm
