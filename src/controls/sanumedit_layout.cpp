// TSaNumEdit: measuring, layout of marks, number and caret, painting, sizes
// and the formatting properties (see sanumedit.h).
#include "controls/sanumedit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace nm {

// Pixel widths that LayoutMetrics measures in one go: W the number field, mL and mR the marks, T
// the formatted number, CW the client width. Each Get...Rect call measures them afresh and lines
// up [left mark][field][right mark] from them, so the four rectangles agree while the state
// between the calls stays the same.
struct TSaNumEdit::Metrics {
    int W;   // number field
    int mL;  // left mark
    int mR;  // right mark
    int T;   // formatted number
    int CW;  // client width
};

// ---- measuring ---------------------------------------------------------

int TSaNumEdit::GetTextWidth(const QString& s) const {
    // Empty text measures 0. Any other text measures its advance plus one pixel, so an advance of
    // 30 gives 31. Every width here, marks and caret included, carries that extra pixel;
    // GetCaretPoint takes it back off.
    return s.isEmpty() ? 0 : fontMetrics().horizontalAdvance(s) + 1;
}

QString TSaNumEdit::MakeValText(const QString& s) const {
    const QString formatted = sanum::FormatNumText(s, FFormat);
    // A value that formats to nothing gets no marks either, so an empty box has no display text at
    // all and CheckTextWidth sees width 0.
    return formatted.isEmpty() ? QString() : FLeftMark + formatted + FRightMark;
}

int TSaNumEdit::GetValTextWidth(const QString& s) const { return GetTextWidth(MakeValText(s)); }

int TSaNumEdit::FrameWidth() const { return FBorderStyle == bsSingle ? 2 : 0; }

QRect TSaNumEdit::ClientRect() const {
    const int fw = FrameWidth();
    return rect().adjusted(fw, fw, -fw, -fw);
}

int TSaNumEdit::GetEditWidth() const {
    // This frame allowance is taken on top of the frame that ClientRect already removed. Worked
    // case: a box 121 wide with bsSingle gives a client width of 117; minus margins 2+2 and 2*2
    // that leaves 109 pixels for the whole display text.
    const int frame = FBorderStyle == bsSingle ? 2 : 1;
    return ClientRect().width() - FLeftMargin - FRightMargin - 2 * frame;
}

bool TSaNumEdit::CheckTextWidth(const QString& s) const {
    // The width measured includes the marks, so a long mark leaves less room for digits before a
    // digit is refused.
    return GetValTextWidth(s) <= GetEditWidth();
}

// W, the slot the number is placed in. GetTextRect sets the formatted number flush with the slot's
// right edge.
int TSaNumEdit::GetFieldWidth() const { return GetTextWidth(sanum::GetFieldText(FText, FFormat)); }

int TSaNumEdit::GetCaretTextWidth() const {
    // Measures only the part that has been typed, with commas and a sign but no padding. The caret
    // therefore follows the last typed character, not the end of the drawn number.
    const sanum::NumParts p = sanum::SplitNumText(FText);
    QString integer = FFormat.comma ? sanum::InsertComma(p.integer) : p.integer;
    // With a fixed option an empty integer part counts as "0", so for ".5" the caret is measured
    // after "0.5".
    if (integer.isEmpty() && (FFormat.integerFixed || FFormat.decimalFixed))
        integer = QStringLiteral("0");
    QString typed = p.sign + integer;
    // A point with no decimals after it is not measured, so for "12." the caret stands right after
    // "12".
    if (!p.decimals.isEmpty()) typed += p.point + p.decimals;
    return GetTextWidth(typed);
}

// ---- layout ------------------------------------------------------------

TSaNumEdit::Metrics TSaNumEdit::LayoutMetrics() const {
    // The marks take up width only when there is a value or a fixed option is set. With an empty
    // value and neither option, both mark widths are 0 and the field alone is placed.
    const bool marked = !FText.isEmpty() || FFormat.integerFixed || FFormat.decimalFixed;
    return Metrics{GetFieldWidth(), marked ? GetTextWidth(FLeftMark) : 0,
                   marked ? GetTextWidth(FRightMark) : 0,
                   GetTextWidth(sanum::FormatNumText(FText, FFormat)), ClientRect().width()};
}

int TSaNumEdit::HorizontalX(int leftX, int rightX, int centreX) const {
    // AlignRight is checked before AlignHCenter. Anything else, AlignJustify included, places the
    // text from the left.
    if (FAlignment & Qt::AlignRight) return rightX;
    if (FAlignment & Qt::AlignHCenter) return centreX;
    return leftX;
}

// Gives the top of the text line. Worked case with client height 20, font height 14 and margins
// 2/2: top gives 2, bottom gives 20-14-2 = 4, and centre gives (20-14-4)/2+2 = 3.
int TSaNumEdit::VerticalY() const {
    const int CH = ClientRect().height();
    switch (FVertAlignment) {
    case taTopJustify: return FTopMargin;
    case taBottomJustify: return CH - FFontHeight - FBottomMargin;
    case taVCenter: break;
    }
    return (CH - FFontHeight - FTopMargin - FBottomMargin) / 2 + FTopMargin;
}

QRect TSaNumEdit::GetLeftMarkRect() const {
    const Metrics m = LayoutMetrics();
    const int inner = (m.CW - FLeftMargin - FRightMargin) / 2;
    // With right alignment the block ends one pixel inside the right margin. With centre alignment
    // the block of width W+mL+mR is centred in the area between the margins. Worked case with CW
    // 117, margins 2, mL 10, W 50, mR 8: right alignment puts the mark at 117-8-2-50-10-1 = 46,
    // and centre puts it at (113/2)+2-68/2 = 24.
    const int x = HorizontalX(FLeftMargin, m.CW - m.mR - FRightMargin - m.W - m.mL - 1,
                              inner + FLeftMargin - (m.W + m.mL + m.mR) / 2);
    return QRect(x, VerticalY(), m.mL, FFontHeight);
}

QRect TSaNumEdit::GetTextRect() const {
    const Metrics m = LayoutMetrics();
    const int inner = (m.CW - FLeftMargin - FRightMargin) / 2;
    // In every alignment this is the field's x plus W-T, so the number ends at the field's right
    // edge. In the worked case with right alignment the field starts at 56, and a number 30 wide
    // starts at 76.
    const int x = HorizontalX(m.mL + FLeftMargin + m.W - m.T, m.CW - m.mR - FRightMargin - m.T - 1,
                              m.mL + inner + FLeftMargin + m.W - (m.W + m.mL + m.mR) / 2 - m.T);
    return QRect(x, VerticalY(), m.T, FFontHeight);
}

QRect TSaNumEdit::GetRightMarkRect() const {
    const Metrics m = LayoutMetrics();
    const int inner = (m.CW - FLeftMargin - FRightMargin) / 2;
    // Begins where the field ends. In the worked case that is 106 with right alignment
    // (117-(8+2+1)) and 84 with centre alignment (24+10+50).
    const int x = HorizontalX(m.W + m.mL + FLeftMargin, m.CW - (m.mR + FRightMargin + 1),
                              FLeftMargin + inner + (m.W + m.mL + m.mR) / 2 - m.mR);
    return QRect(x, VerticalY(), m.mR, FFontHeight);
}

QRect TSaNumEdit::GetFieldRect() const {
    const Metrics m = LayoutMetrics();
    const int inner = (m.CW - FLeftMargin - FRightMargin) / 2;
    const int x = HorizontalX(m.mL + FLeftMargin, m.CW - m.mR - FRightMargin - m.W - 1,
                              m.mL + inner + FLeftMargin - (m.W + m.mL + m.mR) / 2);
    return QRect(x, VerticalY(), m.W, FFontHeight);
}

QPoint TSaNumEdit::GetCaretPoint() const {
    const QRect text = GetTextRect();
    // The -1 cancels the extra pixel of GetTextWidth, so the caret covers the last column of the
    // typed text. With nothing typed it stands one pixel left of the text rectangle.
    return QPoint(text.left() + GetCaretTextWidth() - 1, text.top());
}

void TSaNumEdit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    // Only bsSingle gets the style's line-edit panel. Without a border the whole widget is filled
    // with the Base colour.
    if (FBorderStyle == bsSingle) {
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
    } else {
        p.fillRect(rect(), palette().color(QPalette::Base));
    }

    QColor background = palette().color(QPalette::Base);
    QColor foreground = palette().color(QPalette::Text);
    // A disabled box uses DisabledColor and never shows the selection. An enabled, selected box is
    // drawn in the Highlight colours.
    if (!isEnabled()) {
        foreground = FDisabledColor;
    } else if (FSelected) {
        background = palette().color(QPalette::Highlight);
        foreground = palette().color(QPalette::HighlightedText);
    }

    const QRect client = ClientRect();
    // From here on, painting is in client coordinates, the same ones the Get...Rect methods
    // return, and it is clipped to the inside of the frame.
    p.translate(client.topLeft());
    p.setClipRect(QRect(QPoint(0, 0), client.size()));
    const QRect leftMark = GetLeftMarkRect();
    const QRect number = GetTextRect();
    const QRect rightMark = GetRightMarkRect();
    // DrawRect is overwritten on every paint with the number's rectangle, in client coordinates.
    DrawRect = number;
    QRect filled = number;
    // The background, the selection highlight included, reaches over a mark only when that mark is
    // set, so the marks and the number are highlighted as one block.
    if (!FLeftMark.isEmpty()) filled.setLeft(leftMark.left());
    if (!FRightMark.isEmpty()) filled.setRight(rightMark.right());
    p.fillRect(filled, background);

    const QString formatted = sanum::FormatNumText(FText, FFormat);
    const int ascent = fontMetrics().ascent();
    p.setPen(foreground);
    // A mark is drawn only beside a non-empty formatted number, in line with MakeValText.
    if (!formatted.isEmpty() && !FLeftMark.isEmpty())
        p.drawText(leftMark.left(), leftMark.top() + ascent, FLeftMark);
    // drawText takes a baseline, hence top plus ascent.
    p.drawText(number.left(), number.top() + ascent, formatted);
    if (!formatted.isEmpty() && !FRightMark.isEmpty())
        p.drawText(rightMark.left(), rightMark.top() + ascent, FRightMark);

    // The caret is painted here, only while the box has focus, CaretWidth wide and one font height
    // tall.
    if (hasFocus()) {
        const QPoint caret = GetCaretPoint();
        p.fillRect(QRect(caret.x(), caret.y(), CaretWidth, FFontHeight),
                   palette().color(QPalette::Text));
    }
}

void TSaNumEdit::MoveEditCaret() {
    // Makes the input method ask inputMethodQuery again, so the candidate window follows the caret
    // after a layout change.
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

QVariant TSaNumEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle) {
        // The caret point is in client coordinates, so the client origin is added to turn it into
        // widget coordinates.
        return QRect(GetCaretPoint() + ClientRect().topLeft(), QSize(CaretWidth, FFontHeight));
    }
    return QLineEdit::inputMethodQuery(query);
}

// ---- sizes -------------------------------------------------------------

void TSaNumEdit::AdjustHeight() {
    if (!FAutoSize) return;
    // Worked case: font height 14, margins 2/2 and a single border give 14+2+2+4 = 22. Only the
    // height changes; the width is kept.
    const int height = FFontHeight + FTopMargin + FBottomMargin + 2 * FrameWidth();
    updateGeometry();
    resize(width(), height);
}

QSize TSaNumEdit::sizeHint() const {
    int width = 121;
    // The width fits the widest number (GetMaxText) with both marks only when eoAutoWidthSize and
    // AutoSize are both on. Otherwise the fixed width of 121 is used.
    if ((FOptions & eoAutoWidthSize) && FAutoSize) {
        width = GetTextWidth(sanum::GetMaxText(FFormat)) + GetTextWidth(FLeftMark) +
                GetTextWidth(FRightMark) + FLeftMargin + FRightMargin + 2 + 2 * FrameWidth();
    }
    const int height =
        FAutoSize ? FFontHeight + FTopMargin + FBottomMargin + 2 * FrameWidth() : 20;
    return QSize(width, height);
}

QSize TSaNumEdit::minimumSizeHint() const {
    // Wide enough for just the margins and the frame; the height is always the sizeHint height.
    return QSize(FLeftMargin + FRightMargin + 2 * FrameWidth(), sizeHint().height());
}

// ---- property setters ----------------------------------------------------

void TSaNumEdit::FormatChanged(bool recleanValue) {
    // Length and sign changes can leave the stored value outside the new format, so only those
    // setters pass it through CheckNumText. Changes to comma, fixed options and marks keep the
    // value and only change how it is drawn. Either way the value goes back through Store, and the
    // width hint is invalidated because the widest number or the marks may have changed.
    if (recleanValue) FText = sanum::CheckNumText(FText, FFormat);
    Store(FText);
    updateGeometry();
}

void TSaNumEdit::SetDecimalLength(int length) {
    if (length < 0 || length == FFormat.decimalLength) return;
    FFormat.decimalLength = length;
    FormatChanged(true);
}

void TSaNumEdit::SetIntegerLength(int length) {
    if (length < 0 || length == FFormat.integerLength) return;
    FFormat.integerLength = length;
    FormatChanged(true);
}

void TSaNumEdit::SetMinus(bool on) {
    if (on == FFormat.minus) return;
    FFormat.minus = on;
    FormatChanged(true);
}

void TSaNumEdit::SetComma(bool on) {
    if (on == FFormat.comma) return;
    FFormat.comma = on;
    FormatChanged(false);
}

void TSaNumEdit::SetDecimalFixed(bool on) {
    if (on == FFormat.decimalFixed) return;
    FFormat.decimalFixed = on;
    FormatChanged(false);
}

void TSaNumEdit::SetIntegerFixed(bool on) {
    if (on == FFormat.integerFixed) return;
    FFormat.integerFixed = on;
    FormatChanged(false);
}

void TSaNumEdit::SetLeftMark(const QString& mark) {
    if (mark == FLeftMark) return;
    FLeftMark = mark;
    FormatChanged(false);
}

void TSaNumEdit::SetRightMark(const QString& mark) {
    if (mark == FRightMark) return;
    FRightMark = mark;
    FormatChanged(false);
}

void TSaNumEdit::SetLeftMargin(int pixels) {
    if (pixels < 0 || pixels == FLeftMargin) return;
    FLeftMargin = pixels;
    // Horizontal margins change only the width hint and the placement. The top and bottom margins
    // go through AdjustHeight instead.
    updateGeometry();
    update();
    MoveEditCaret();
}

void TSaNumEdit::SetRightMargin(int pixels) {
    if (pixels < 0 || pixels == FRightMargin) return;
    FRightMargin = pixels;
    updateGeometry();
    update();
    MoveEditCaret();
}

void TSaNumEdit::SetTopMargin(int pixels) {
    if (pixels < 0 || pixels == FTopMargin) return;
    FTopMargin = pixels;
    AdjustHeight();
    update();
    MoveEditCaret();
}

void TSaNumEdit::SetBottomMargin(int pixels) {
    if (pixels < 0 || pixels == FBottomMargin) return;
    FBottomMargin = pixels;
    AdjustHeight();
    update();
    MoveEditCaret();
}

void TSaNumEdit::SetAutoSize(bool on) {
    if (on == FAutoSize) return;
    FAutoSize = on;
    AdjustHeight();
    updateGeometry();
    update();
    MoveEditCaret();
}

void TSaNumEdit::SetBorderStyle(TBorderStyle style) {
    if (style == FBorderStyle) return;
    FBorderStyle = style;
    // Keeps QLineEdit's own frame flag in step, although the frame is painted here.
    setFrame(style == bsSingle);
    AdjustHeight();
    updateGeometry();
    update();
    MoveEditCaret();
}

void TSaNumEdit::SetAlignment(Qt::Alignment alignment) {
    // Only the horizontal bits are kept, so vertical flags passed in are dropped before the
    // comparison. Vertical placement is set through SetVertAlignment.
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    update();
    MoveEditCaret();
}

void TSaNumEdit::SetVertAlignment(TVertAlignment alignment) {
    if (alignment == FVertAlignment) return;
    FVertAlignment = alignment;
    update();
    MoveEditCaret();
}

void TSaNumEdit::SetAutoSelect(bool on) {
    if (on == FAutoSelect) return;
    FAutoSelect = on;
    update();
}

void TSaNumEdit::SetDisabledColor(const QColor& color) {
    if (color == FDisabledColor) return;
    FDisabledColor = color;
    update();
}

// A null menu brings back the control's own EditPopup.
void TSaNumEdit::SetPopupMenu(QMenu* menu) { FPopupMenu = menu ? menu : EditPopup; }

}  // namespace nm
