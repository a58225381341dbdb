// The band bar that holds the five toolbars: bands in rows, each with a grip
// and a width of its own; the last band of a row takes what is left of the
// row. While the buttons of a row fit the bar, every band of it shows all
// its buttons, whatever its stored width; a row wider than the bar takes
// from what its bands have beyond their buttons first. A band is dragged by
// its grip: along its row the grip resizes the band before it (as far as
// the row's other bands keep their buttons, and while the row has room not
// below the buttons of that band), and past that band's grip (or, for the
// first band of a row, past the next band's) the two change places; dragged
// onto another row the band joins it where the pointer is, and below the
// last row it starts a row of its own.
#pragma once

#include "shell/window/band_layout.h"

#include <QWidget>
#include <array>
#include <vector>

class QToolBar;

namespace nm {

class CoolBar : public QWidget {
    Q_OBJECT
public:
    explicit CoolBar(QWidget* parent = nullptr);

    // The toolbars 1 to 5, with their buttons; the bar takes them as its children.
    void setToolBars(const std::array<QToolBar*, kBandCount>& toolbars);
    QToolBar* toolBar(int number) const;  // 1..5

    const BandLayout& bands() const { return bands_; }
    void setBands(const BandLayout& bands);

    // Tool buttons show their hints only while this is on.
    void setShowHints(bool on) { showHints_ = on; }
    bool showHints() const { return showHints_; }

    // Width of a toolbar's buttons from its first to its last, plus its indent.
    int buttonsWidth(int toolbar) const;

    // The rectangle a band takes, empty while it is hidden.
    QRect bandRect(int band) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void bandsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Placed {
        int band;
        QRect rect;
        int previousInRow;  // band index, or -1
        int row;
    };
    std::vector<Placed> place(int width) const;
    // What a band needs to show all its toolbar's buttons.
    int neededWidth(int band) const;
    // Whether the buttons of all the row's bands fit a bar this wide.
    bool rowHasRoom(const std::vector<int>& row, int width) const;
    // What a band keeps when its row is squeezed: all its buttons while the
    // row has room, else no more of them than its stored width shows.
    int keptWidth(int band, bool room) const;
    // The widths of a row's bands in a bar this wide: as stored, but never
    // below what a band keeps, and squeezed to fit down to that.
    std::vector<int> rowWidths(const std::vector<int>& row, int width) const;
    void relayout();
    const Placed* placedBand(int band) const;
    // Where a dragged band goes for a pointer position: its row (the row
    // count below the last row) and its place among that row's other bands.
    std::pair<int, int> dropPlace(int band, QPoint pos) const;
    // The band before the dragged one, which its grip resizes; the drag's
    // start is taken again whenever that band changes.
    void takeResizeStart(QPoint pos);

    std::array<QToolBar*, kBandCount> bars_{};
    BandLayout bands_{};
    std::vector<Placed> placed_;
    bool showHints_ = true;
    int dragToolbar_ = 0;  // the toolbar of the dragged band, 0 when none
    int resizeToolbar_ = 0;
    int dragStartX_ = 0;
    int dragStartWidth_ = 0;
};

}  // namespace nm
