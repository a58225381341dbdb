// What the three grids of a layout share: rows, pens, brush, screen painting
// of rules and borders, and dragging the inner column rules with the mouse.
//
// A derived grid says where its inner rules are on screen, which neighbours
// bound a dragged rule and what a finished drag changes.
#pragma once

#include "layoutobjects/layout_control.h"

#include <QList>
#include <QPen>

namespace nm {

class TNMGridBase : public TNMLayoutControl {
public:
    explicit TNMGridBase(QWidget* owner);

    int ColCount() const { return colCount_; }
    virtual void SetColCount(int value) = 0;
    int RowCount() const { return rowCount_; }
    // At least 1 row.
    void SetRowCount(int value);
    int16_t Page = 0;

    const QBrush& Brush() const { return brush_; }
    void SetBrush(const QBrush& brush);
    const QPen& TopPen() const { return topPen_; }
    void SetTopPen(const QPen& pen);
    const QPen& LeftPen() const { return leftPen_; }
    void SetLeftPen(const QPen& pen);
    const QPen& BottomPen() const { return bottomPen_; }
    void SetBottomPen(const QPen& pen);
    const QPen& RightPen() const { return rightPen_; }
    void SetRightPen(const QPen& pen);
    const QPen& HorPen() const { return horPen_; }
    void SetHorPen(const QPen& pen);
    const QPen& VerPen() const { return verPen_; }
    void SetVerPen(const QPen& pen);

    void PaintOn(DrawingDevice& device) override;

    // The inner vertical rules on screen, left to right (ColCount - 1).
    virtual QList<int> RulePositions() const = 0;

protected:
    void SetColCountField(int value) { colCount_ = value; }
    // The pen of inner rule `index`.
    virtual const QPen& RulePen(int index) const { return verPen_; }
    // Screen positions of the rules before and after rule `index` at `x`.
    virtual int PreviousRule(int index, int x) const = 0;
    virtual int NextRule(int index, int x) const = 0;
    // A drag of rule `index` ended at `x`.
    virtual void EndRuleDrag(int index, int x, Qt::KeyboardModifiers modifiers) = 0;
    virtual void PaintCaptions(DrawingDevice&) {}

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int RuleNear(int x) const;

    int colCount_ = 5;
    int rowCount_ = 5;
    QBrush brush_{Qt::white};
    QPen topPen_{Qt::black, 1}, leftPen_{Qt::black, 1}, bottomPen_{Qt::black, 1},
        rightPen_{Qt::black, 1}, horPen_{Qt::black, 1}, verPen_{Qt::black, 1};
    // Drag state: the rule, its last position and the allowed range.
    bool dragging_ = false;
    int dragIndex_ = -1;
    int dragX_ = 0;
    int dragMin_ = 0;
    int dragMax_ = 0;
};

}  // namespace nm
