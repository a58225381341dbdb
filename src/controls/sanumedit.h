// TSaNumEdit: the program's input box for numbers.
//
// It keeps the number as a plain value text (digits, at most one point, an
// optional leading minus: "-1234.5") and draws it formatted (thousands
// commas, fixed decimals, marks such as "¥" before or after it). Input works
// like a pocket calculator: characters are always added at the end, Backspace
// and Delete remove the last one, the minus key toggles the sign, and the
// text is either wholly selected or not at all. A digit is refused (with a
// beep) once the set integer or decimal length is reached or the formatted
// number would no longer fit the box.
//
// It stands on QLineEdit for the frame, focus, read-only state and input
// method plumbing; QLineEdit::text() always returns the value text, and
// QLineEdit::setText() works like SetText. Painting, keys, mouse and the
// context menu are its own.
#pragma once

#include "common/sanumedit_text.h"

#include <QColor>
#include <QLineEdit>
#include <QRect>
#include <functional>
#include <optional>

class QMenu;

namespace nm {

class TSaNumEdit : public QLineEdit {
    Q_OBJECT
public:
    enum TSaNumEditOption {
        eoMinusOnly = 0x1,      // a lone "-" stays when the control is left
        eoArrowUp = 0x2,        // Up moves the focus back (with ArrowFocusMove)
        eoArrowDown = 0x4,      // Down moves it forward (with ArrowFocusMove)
        eoAutoWidthSize = 0x8,  // the size hint's width fits the widest number
    };
    Q_DECLARE_FLAGS(TSaNumEditOptions, TSaNumEditOption)
    enum TVertAlignment { taTopJustify, taBottomJustify, taVCenter };
    enum TBorderStyle { bsNone, bsSingle };

    explicit TSaNumEdit(QWidget* parent = nullptr);

    // The value text. SetText cleans what it is given (full-width digits,
    // commas, surplus digits) and never fires OnChange or records an undo step.
    QString GetText() const { return FText; }
    void SetText(const QString& text);
    // The display text: marks around the formatted number.
    QString ValText() const { return FValText; }

    bool CanUndo() const { return FCanUndo; }
    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }
    // The selection is all or nothing: SelStart is always 0, SelLength is 0 or
    // the length of the display text.
    int SelStart() const { return 0; }
    int SelLength() const { return FSelected ? int(FValText.size()) : 0; }

    void Clear();
    void ClearSelect();
    void ClearSelection();
    void ClearUndo();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void SelectAll();
    void Undo();

    // Properties. Setters ignore unchanged values; margins and lengths also
    // ignore negative ones. ReadOnly, Enabled and Font are QLineEdit's own.
    Qt::Alignment Alignment() const { return FAlignment; }  // AlignLeft, AlignRight or AlignHCenter
    void SetAlignment(Qt::Alignment alignment);
    TVertAlignment VertAlignment() const { return FVertAlignment; }
    void SetVertAlignment(TVertAlignment alignment);
    bool ArrowFocusMove() const { return FArrowFocusMove; }
    void SetArrowFocusMove(bool on) { FArrowFocusMove = on; }
    bool EnterFocusMove() const { return FEnterFocusMove; }
    void SetEnterFocusMove(bool on) { FEnterFocusMove = on; }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool on);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool on);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int pixels);
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int pixels);
    int TopMargin() const { return FTopMargin; }
    void SetTopMargin(int pixels);
    int BottomMargin() const { return FBottomMargin; }
    void SetBottomMargin(int pixels);
    bool Comma() const { return FFormat.comma; }
    void SetComma(bool on);
    bool DecimalFixed() const { return FFormat.decimalFixed; }
    void SetDecimalFixed(bool on);
    bool IntegerFixed() const { return FFormat.integerFixed; }
    void SetIntegerFixed(bool on);
    int DecimalLength() const { return FFormat.decimalLength; }
    void SetDecimalLength(int length);
    int IntegerLength() const { return FFormat.integerLength; }
    void SetIntegerLength(int length);
    bool Minus() const { return FFormat.minus; }
    void SetMinus(bool on);
    QString LeftMark() const { return FLeftMark; }
    void SetLeftMark(const QString& mark);
    QString RightMark() const { return FRightMark; }
    void SetRightMark(const QString& mark);
    QColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(const QColor& color);
    bool ErrorBeep() const { return FErrorBeep; }
    void SetErrorBeep(bool on) { FErrorBeep = on; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool on) { FHideSelection = on; }
    bool ImageCopy() const { return FImageCopy; }
    void SetImageCopy(bool on) { FImageCopy = on; }
    TSaNumEditOptions Options() const { return FOptions; }
    void SetOptions(TSaNumEditOptions options) { FOptions = options; }
    // The context menu; the control's own "元に戻す(&U)" ... "すべて選択(&A)"
    // menu unless another was set.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* menu);

    // Events. A key handler may set the key to 0 (OnKeyDown, OnKeyUp) or to a
    // null QChar (OnKeyPress) to consume it; it may also change it.
    std::function<void()> OnChange;  // after a change by the user only
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyUp;
    std::function<void(QChar& key)> OnKeyPress;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnMouseDown;
    std::function<void(Qt::KeyboardModifiers, QPoint)> OnMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnMouseUp;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Input of one typed character; each refuses (beep) or stores and fires
    // OnChange.
    void InputNumber(QChar digit);
    void InputPoint();
    void InputMinus();
    void DeleteChar();
    // Does the display text of the value text s fit the box?
    bool CheckTextWidth(const QString& s) const;
    int GetValTextWidth(const QString& s) const;
    int GetCaretTextWidth() const;
    QString MakeValText(const QString& s) const;
    int GetEditWidth() const;
    int GetFieldWidth() const;
    int GetTextWidth(const QString& s) const;
    // Rectangles in client coordinates (inside the frame).
    QRect GetLeftMarkRect() const;
    QRect GetFieldRect() const;
    QRect GetTextRect() const;
    QRect GetRightMarkRect() const;
    QPoint GetCaretPoint() const;
    int FrameWidth() const;
    QRect ClientRect() const;
    void AdjustHeight();
    void MoveEditCaret();
    void EditPopupPopup();
    void EditPopupClick(int tag);

private:
    struct Metrics;
    Metrics LayoutMetrics() const;
    int HorizontalX(int leftX, int rightX, int centreX) const;
    int VerticalY() const;
    bool HandleKeyDown(int key, Qt::KeyboardModifiers shift);
    void TypeChar(QChar typed);
    void HandleKeyPress(QChar key);
    bool IsDialogKey(int key) const;
    void MoveFocus(bool forward);
    void Refuse();
    void TypeKey(const std::function<std::optional<QString>()>& next);
    void StoreTyped(const QString& before, const QString& next);
    void Store(const QString& value);
    void SaveUndo(const QString& before);
    void Changed();
    void FormatChanged(bool recleanValue);
    void SyncBaseText();
    QString CleanText(const QString& text) const;

    sanum::NumTextFormat FFormat;
    QString FText;
    QString FValText;
    QString UndoBuffer;
    bool FCanUndo = false;
    bool FModified = false;
    bool FSelected = false;
    bool DblClickFlag = false;
    bool FFocusByMouse = false;
    bool FSyncing = false;
    Qt::Alignment FAlignment = Qt::AlignRight;
    TVertAlignment FVertAlignment = taVCenter;
    TBorderStyle FBorderStyle = bsSingle;
    TSaNumEditOptions FOptions = TSaNumEditOptions(eoArrowUp) | eoArrowDown;
    bool FArrowFocusMove = false;
    bool FEnterFocusMove = false;
    bool FAutoSelect = true;
    bool FAutoSize = true;
    bool FErrorBeep = true;
    bool FHideSelection = true;
    bool FImageCopy = false;
    int FLeftMargin = 2;
    int FRightMargin = 2;
    int FTopMargin = 2;
    int FBottomMargin = 2;
    QString FLeftMark;
    QString FRightMark;
    QColor FDisabledColor;
    int FFontHeight = 0;
    int CaretWidth = 1;
    QRect DrawRect;
    QMenu* EditPopup = nullptr;
    QMenu* FPopupMenu = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TSaNumEdit::TSaNumEditOptions)

}  // namespace nm
