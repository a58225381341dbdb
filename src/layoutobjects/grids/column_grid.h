// The part of the detail and take-off grids that is alike: an array of
// column records with indexed accessors, column counts, rules at the
// running sums of the widths, and the line-move notification.
//
// Accessors take any index: an index outside the column array reads as
// empty (0, "", false, no font) and a write to it changes nothing.
#pragma once

#include "layoutobjects/grids/grid_base.h"
#include "layoutobjects/grids/mei_column.h"
#include "layoutobjects/screen_units.h"

#include <functional>
#include <vector>

namespace nm {

template <typename Width, typename SizeType>
class ColumnGridOf : public TNMGridBase {
public:
    using Column = MeiColumnOf<Width>;
    // Sender and the index of the dragged rule.
    using TLineMoveEvent = std::function<void(QObject* sender, int y)>;

    explicit ColumnGridOf(QWidget* owner) : TNMGridBase(owner) {}

    SizeType Size;
    LayoutFont Font;  // the grid's font, given to new and cleared columns
    QString LinkObject;
    uint16_t LinkNo = 0;
    TLineMoveEvent OnLineMove;

    const std::vector<Column>& Columns() const { return columns_; }

    Width ColWidth(int i) const { return In(i) ? columns_[i].ColWidth : Width(0); }
    virtual void SetColWidth(int i, Width width) = 0;
    QString ColString(int i) const { return In(i) ? columns_[i].ColString : QString(); }
    void SetColStrings(int i, const QString& s) { Repainted(i, &Column::ColString, s); }
    TAlignment ColAlign(int i) const { return In(i) ? columns_[i].ColAlign : taLeftJustify; }
    void SetColAlign(int i, TAlignment a) { Repainted(i, &Column::ColAlign, a); }
    TTextLayout ColLayout(int i) const { return In(i) ? columns_[i].ColLayout : tlTop; }
    void SetColLayout(int i, TTextLayout l) { Repainted(i, &Column::ColLayout, l); }
    const LayoutFont* ColFont(int i) const { return In(i) ? &columns_[i].ColFont : nullptr; }
    void SetColFont(int i, const LayoutFont& f) { Repainted(i, &Column::ColFont, f); }
    int16_t ColPrintNo(int i) const { return In(i) ? columns_[i].ColPrintNo : int16_t(0); }
    void SetPrintNo(int i, int16_t n) { Stored(i, &Column::ColPrintNo, n); }
    bool ColKanma(int i) const { return In(i) && columns_[i].Kanma; }
    void SetColKanma(int i, bool v) { Stored(i, &Column::Kanma, v); }
    bool ColYen(int i) const { return In(i) && columns_[i].Yen; }
    void SetColYen(int i, bool v) { Stored(i, &Column::Yen, v); }
    int16_t ColFontSpace(int i) const { return In(i) ? columns_[i].Space : int16_t(0); }
    void SetColSpace(int i, int16_t v) { Stored(i, &Column::Space, v); }
    int16_t ColCode1(int i) const { return In(i) ? columns_[i].ColCode1 : int16_t(0); }
    void SetColCode1(int i, int16_t v) { Stored(i, &Column::ColCode1, v); }

    // Empty caption, no print item, left and top, the grid's font in black,
    // flags off, no spacing; width and code stay.
    void ColClear(int i) {
        if (!In(i)) return;
        Column& c = columns_[i];
        c.ColString.clear();
        c.ColPrintNo = -1;
        c.ColAlign = taLeftJustify;
        c.ColLayout = tlTop;
        c.ColFont = Font;
        c.ColFont.Color = Qt::black;
        c.Kanma = c.Yen = c.Wrap = false;
        c.Space = 0;
        update();
    }

    // Below 1 becomes 1. One column keeps the array as it is; more columns
    // cut the array or grow it, the columns from the old count on made new.
    void SetColCount(int value) override {
        if (value == ColCount()) return;
        value = std::max(1, value);
        if (value > 1) {
            if (value < int(columns_.size())) {
                columns_.resize(value);
            } else {
                const int old = std::min<int>(ColCount(), int(columns_.size()));
                columns_.resize(value);
                for (int i = old; i < value; ++i) {
                    columns_[i] = Column();
                    columns_[i].ColWidth = NewColumnWidth(i);
                    ColClear(i);
                }
                WidthToColumns(int(columns_.size()));
            }
        }
        SetColCountField(value);
        ColCountChanged();
        update();
    }

    // The sum of the widths of the first `count` columns (millimetres).
    Width SumWidths(int count) const {
        Width sum = 0;
        for (int i = 0; i < count && i < int(columns_.size()); ++i) sum += columns_[i].ColWidth;
        return sum;
    }

    QList<int> RulePositions() const override {
        QList<int> rules;
        for (int i = 0; i + 1 < ColCount(); ++i)
            rules << MmToPixels(kScreenPixelsPerInch, SumWidths(i + 1));
        return rules;
    }

    void DoLineMove(int index) {
        if (OnLineMove) OnLineMove(this, index);
    }

protected:
    bool In(int i) const { return i >= 0 && i < int(columns_.size()); }
    template <typename Field, typename Value>
    void Stored(int i, Field Column::*field, const Value& v) {
        if (In(i)) columns_[i].*field = v;
    }
    template <typename Field, typename Value>
    void Repainted(int i, Field Column::*field, const Value& v) {
        if (!In(i)) return;
        columns_[i].*field = v;
        update();
    }
    // The control width follows the first `count` column widths.
    void WidthToColumns(int count) {
        resize(MmToPixels(kScreenPixelsPerInch, SumWidths(count)), height());
    }
    virtual Width NewColumnWidth(int) const { return 20; }
    virtual void ColCountChanged() {}

    int PreviousRule(int index, int x) const override {
        return x - MmToPixels(kScreenPixelsPerInch, ColWidth(index));
    }
    int NextRule(int index, int x) const override {
        return x + MmToPixels(kScreenPixelsPerInch, ColWidth(index + 1));
    }

    // Screen span of column `i`: x0 and x1 (the grid's right edge for the
    // last column).
    void ColumnSpan(int i, int* x0, int* x1) const {
        *x0 = MmToPixels(kScreenPixelsPerInch, SumWidths(i));
        *x1 = i == ColCount() - 1 ? width() : MmToPixels(kScreenPixelsPerInch, SumWidths(i + 1));
    }

    std::vector<Column> columns_;
};

// A caption formatted as a number by a pattern; a caption that is no number
// stays as it is.
QString FormatCaption(const QString& caption, const QString& pattern);

}  // namespace nm
