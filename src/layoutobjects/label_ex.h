// TNMLabelEx: a text of a layout, fixed text or print item.
//
// Screen bounds serve the designer; printing uses `Size` (0.1 mm). Numeric
// captions may be shown with thousands separators (`ShowKanma`) and a
// leading yen sign (`ShowYen`); the separators and the sign are added when
// the text is shown, never stored in the caption.
#pragma once

#include "layoutobjects/layout_control.h"
#include "layoutobjects/layout_font.h"
#include "layoutobjects/printable_size.h"

namespace nm {

class TNMLabelEx : public TNMLayoutControl {
public:
    void Accept(LayoutObjectVisitor& visitor) override { visitor.VisitLabel(*this); }
    // The screen size of a new label, in pixels.
    static constexpr int kLabelWidth = 65, kLabelHeight = 17;

    explicit TNMLabelEx(QWidget* owner = nullptr);

    TNMPrintableSize Size;
    int16_t Page = 0;
    int16_t HsyCD = 0;
    int16_t KouNo = 0;
    bool Selected = false;
    bool Transparent = true;

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    const LayoutFont& Font() const { return font_; }
    void SetFont(const LayoutFont& font);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);

    // MAuto and AutoSize are one flag; turning it on sizes the label now.
    bool MAuto() const { return autoSize_; }
    bool AutoSize() const { return autoSize_; }
    void SetMAuto(bool value);
    void SetAutoSize(bool value) { SetMAuto(value); }
    bool ShowKanma() const { return showKanma_; }
    void SetShowKanma(bool value);
    bool ShowYen() const { return showYen_; }
    void SetShowYen(bool value);
    int16_t FontSpace() const { return fontSpace_; }
    void SetFontSpace(int16_t value);
    const QColor& RectColor() const { return rectColor_; }
    void SetRectColor(const QColor& color);

    // The caption as shown: numeric text with separators and yen sign by the
    // two flags; other text unchanged.
    QString FormatNumberText(const QString& text) const;
    // A numeric text of more than 3 characters with thousands separators and
    // up to four decimals; shorter or unconvertible text unchanged.
    static QString FormatThousands(const QString& text);
    // Sizes the label to its shown text (automatic size on, not centred).
    void AdjustLabelSize();

    void PaintOn(DrawingDevice& device) override;

private:
    void TextChanged();
    QString caption_;
    LayoutFont font_;
    TAlignment alignment_ = taLeftJustify;
    bool wordWrap_ = false;
    bool autoSize_ = false;
    bool showKanma_ = false;
    bool showYen_ = false;
    int16_t fontSpace_ = 0;
    QColor rectColor_ = QColor(0, 0, 128);  // navy
};

// True when every character is a digit, "-" or "." (an empty text too).
bool IsNumericText(const QString& text);

}  // namespace nm
