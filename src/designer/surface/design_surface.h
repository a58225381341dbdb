// The design surface: the scroll box ScBox1 with the ruler strip Panel3
// (the "H" label and the band marks) and the page area Panel2, on which the
// paper QR1 carries the four band panels. The layout objects of every
// layout are children of the band panels, named prefix + layout digit +
// number (objectName()); only the shown layout's objects are visible.
#pragma once

#include "designer/page/page_model.h"
#include "designer/surface/object_index.h"

#include <QScrollArea>

#include <array>
#include <functional>

class QLabel;

namespace nm::designer {

class ScaleBox;

// The band panels' numbers.
enum BandNumbers : int { kBandPageHeader = 1, kBandDetail = 2, kBandPageFooter = 3, kBandColumnHeader = 4 };

class DesignSurface : public QScrollArea {
public:
    explicit DesignSurface(QWidget* parent = nullptr);

    // The screen's pixels per inch that the surface converts with.
    int PixelsPerInch() const;

    // SetPageLayout's part on the surface: paper, page area, scroll range,
    // band widths.
    void ShowPaper(const TDesignPage& page);
    // SetBandLayout's part: the bands, the marks and the dotted row line of
    // the layout (left as they are when the layout is not in use), the
    // grids of the Detail band and the Column Header refitted.
    void ShowBands(const TDesignPage& page, int layout, int repKind);

    // The band panels: 1 Page Header, 2 Detail, 3 Page Footer, 4 Column Header.
    QWidget* Band(int number) const { return bands_[number - 1]; }
    std::array<QWidget*, 4> Bands() const { return bands_; }

    // Places a layout object (named already) on a band and indexes it; it
    // shows when its layout is the one shown.
    void AddObject(QWidget* object, QWidget* band);
    // Called for each object AddObject places (the window wires the grids'
    // column line events here).
    std::function<void(QWidget*)> ObjectAdded;
    const ObjectIndex& Objects() const { return index_; }
    // Sends a layout object to the back of its band, its band's scale
    // behind it again.
    void SendToBack(QWidget* object);
    // Shows exactly the objects of the layout.
    void ShowLayout(int layout);
    // Frees the objects of a layout, or of every layout with 0.
    void FreeObjects(int layout = 0);

    // ResizeLineGrid: the line, detail and take-off grids of the band (all
    // layouts) take the band's height from their layout's row, and in the
    // Detail band of report kinds 1 and 5 the rows per page.
    void ResizeLineGrid(QWidget* band, const TDesignPage& page, int repKind);

    QWidget* Panel3 = nullptr;  // ruler strip
    QWidget* Panel2 = nullptr;  // page area
    QWidget* QR1 = nullptr;     // paper
    QLabel* HLabel = nullptr;
    QWidget* SMark = nullptr;
    QWidget* DMark = nullptr;
    QWidget* FMark = nullptr;
    QWidget* EMark = nullptr;
    QWidget* markL1 = nullptr;

protected:
    // The wheel scrolls the page 32 pixels a notch, up or down.
    void wheelEvent(QWheelEvent* event) override;

private:
    QWidget* content_ = nullptr;
    ScaleBox* paperScale_ = nullptr;  // PaintBox5
    std::array<QWidget*, 4> bands_{};
    std::array<ScaleBox*, 4> bandScales_{};  // PaintBox1, PaintBox2, PaintBox3, PaintBox4
    ObjectIndex index_;
    int shownLayout_ = 1;
};

}  // namespace nm::designer
