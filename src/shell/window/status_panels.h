// The five panels of the main window's status bar.
//
// Each panel is as wide as its design and, where a text it shows needs it,
// wider, so that its texts are shown whole; in a font so large that "…" is
// wider than the design, as wide as a frame around "…". Where the bar is narrower than
// that, the panels give way from the left, panel 0 (the input hints) first,
// each down to a frame around "…", so that none is drawn over another or
// past the bar's right edge; a panel narrower than its text shows the text
// cut with "…" and keeps it whole as its text().
#pragma once

#include <QLabel>
#include <QWidget>

#include <array>
#include <vector>

namespace nm {

// The widths of panels side by side in `room` pixels: each as wide as it
// wants (and never narrower than its least width, though it wants less)
// while the room allows; else the first panels give way, each down to its
// least width, the first before the next. Where even the least widths do
// not fit, every panel has its least.
std::vector<int> givingWayWidths(const std::vector<int>& wanted, const std::vector<int>& least, int room);

// A framed label that draws a text wider than its room cut with "…".
class ElidingLabel : public QLabel {
public:
    explicit ElidingLabel(QWidget* parent = nullptr);
    // The text as the label draws it.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textRoom() const;
};

class StatusPanels : public QWidget {
public:
    static constexpr int kCount = 5;
    static constexpr int kGap = 2;  // between two panels and after the last

    explicit StatusPanels(QWidget* parent = nullptr);

    QLabel* panel(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int totalWidth(const std::vector<int>& widths) const;
    void placePanels();

    std::array<ElidingLabel*, kCount> panels_{};
    std::vector<int> wanted_;
    std::vector<int> least_;
};

}  // namespace nm
