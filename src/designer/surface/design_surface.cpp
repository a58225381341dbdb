// The design surface's widgets and their layout.
#include "designer/surface/design_surface.h"

#include "designer/surface/object_geometry.h"
#include "designer/surface/scale_lines.h"
#include "device/painter_device.h"
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/grids/grid_base.h"
#include "layoutobjects/screen_units.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace nm::designer {

namespace {

// This is the pixel width of the ruler strip Panel3, left of the paper in the scroll content.
constexpr int kRulerWidth = 54;
// The marks are placed at x 2, 14, 26 and 38, so each 12-pixel square sits directly beside the
// next.
constexpr int kMarkSize = 12;

// The captions are indexed by band number minus 1, in the order of BandNumbers.
const char* const kBandCaptions[4] = {"Page Header", "Detail", "Page Footer", "Column Header"};

// Auto-fill with the Window role set to the colour makes the widget paint a solid background
// without a paintEvent.
QWidget* ColouredBox(QWidget* parent, const char* name, const QColor& colour) {
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAutoFillBackground(true);
    box->setBackgroundRole(QPalette::Window);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    return box;
}

// A band mark of the ruler strip: a 12 x 12 square with its letter.
QWidget* Mark(QWidget* strip, const char* name, const char* labelName, const char* letter, int x,
              const QColor& colour) {
    QWidget* mark = ColouredBox(strip, name, colour);
    mark->setGeometry(x, 0, kMarkSize, kMarkSize);
    auto* label = new QLabel(QString::fromLatin1(letter), mark);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, 0, kMarkSize, kMarkSize);
    QFont font = label->font();
    font.setPixelSize(9);
    label->setFont(font);
    // The letter is drawn in white over the mark's coloured background.
    label->setStyleSheet(QStringLiteral("color: white"));
    return mark;
}

}  // namespace

// A paint box filling its panel, behind every object: the paper's scale
// with numbers, or a band's frame, scale and caption.
class ScaleBox : public QWidget {
public:
    // The box ignores the mouse, so clicks pass through to the panel beneath it.
    ScaleBox(QWidget* parent, const char* name, int band) : QWidget(parent), band_(band) {
        setObjectName(QString::fromLatin1(name));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Sizes are given in millimetres, and update() repaints with the new extent.
    void SetExtent(double widthMm, double heightMm) {
        widthMm_ = widthMm;
        heightMm_ = heightMm;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int ppi = logicalDpiY();
        // The device uses the vertical DPI for both axes, with no physical offset.
        PainterDevice device(&painter, DeviceCaps{ppi, ppi, 0, 0});
        DeviceFont font;
        // The font family comes from the parent, which inherits Panel2's font through QR1 or the
        // band panel.
        font.name = parentWidget()->font().family();
        device.SetFont(font);
        device.SetFontSize(8);
        // Band 0 is the paper: it gets the scale with centimetre numbers. The other bands get a
        // frame, and band 1 (Page Header) starts its top line one pixel down.
        if (band_ == 0)
            DrawScaleLines(device, widthMm_, heightMm_, true);
        else
            DrawBandFrame(device, width(), height(), band_ == 1, widthMm_, heightMm_,
                          QString::fromLatin1(kBandCaptions[band_ - 1]));
    }

private:
    // This is 1 to 4 for the bands; kBandCaptions is indexed with band_ - 1.
    int band_;  // 0 the paper
    double widthMm_ = 0, heightMm_ = 0;
};

// markL1: a one-pixel grey dotted line.
class DottedLine : public QWidget {
public:
    explicit DottedLine(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("markL1"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        // The line is drawn at y 0 across the whole width; ShowBands resizes the widget to a
        // height of 1.
        painter.drawLine(0, 0, width(), 0);
    }
};

DesignSurface::DesignSurface(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ScBox1"));
    setBackgroundRole(QPalette::Dark);
    // The content keeps the size ShowPaper gives it, so the scroll range follows the paper.
    setWidgetResizable(false);
    content_ = new QWidget;
    content_->setBackgroundRole(QPalette::Dark);

    Panel3 = new QWidget(content_);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    HLabel = new QLabel(QStringLiteral("H"), Panel3);
    HLabel->setObjectName(QStringLiteral("HLabel"));
    HLabel->setGeometry(2, 0, kMarkSize, kMarkSize);
    SMark = Mark(Panel3, "SMark", "SLabel", "S", 2, QColor(255, 0, 255));
    DMark = Mark(Panel3, "DMark", "DLabel", "D", 14, QColor(0, 0, 255));
    FMark = Mark(Panel3, "FMark", "FLabel", "F", 26, QColor(0, 128, 0));
    EMark = Mark(Panel3, "EMark", "ELabel", "E", 38, QColor(128, 0, 0));

    Panel2 = new QWidget(content_);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Every child of Panel2 inherits this font, including the scale boxes that read its family.
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    Panel2->setFont(font);
    QR1 = ColouredBox(Panel2, "QR1", Qt::white);
    paperScale_ = new ScaleBox(QR1, "PaintBox5", 0);
    const char* const bandNames[4] = {"QRBand1", "QRBand2", "QRBand3", "QRBand4"};
    const char* const boxNames[4] = {"PaintBox1", "PaintBox2", "PaintBox3", "PaintBox4"};
    for (int i = 0; i < 4; ++i) {
        // Each band panel is a child of the paper, and each band's scale box is a child of its
        // band.
        bands_[i] = ColouredBox(QR1, bandNames[i], Qt::white);
        bandScales_[i] = new ScaleBox(bands_[i], boxNames[i], i + 1);
    }
    // The dotted row line belongs to the Detail band and stays hidden until ShowBands places it.
    markL1 = new DottedLine(bands_[1]);
    markL1->hide();
    setWidget(content_);
}

int DesignSurface::PixelsPerInch() const { return logicalDpiY(); }

void DesignSurface::ShowPaper(const TDesignPage& page) {
    const SurfaceLayout s = PaperLayout(page, PixelsPerInch());
    // The content is the ruler strip plus the paper, side by side.
    content_->resize(kRulerWidth + s.paperWidth, s.paperHeight);
    Panel3->setGeometry(0, 0, kRulerWidth, s.paperHeight);
    Panel2->setGeometry(kRulerWidth, 0, s.paperWidth, s.paperHeight);
    QR1->setGeometry(0, 0, s.paperWidth, s.paperHeight);
    paperScale_->setGeometry(0, 0, s.paperWidth, s.paperHeight);
    // The page sizes are in 0.1 mm, so a Qr1_Width of 2100 becomes 210 mm.
    paperScale_->SetExtent(page.Qr1_Width / 10.0, page.Qr1_Height / 10.0);
    // Only band widths change here; their tops and heights come from ShowBands.
    for (QWidget* band : bands_) band->resize(s.bandWidth, band->height());
}

void DesignSurface::ShowBands(const TDesignPage& page, int layout, int repKind) {
    const int ppi = PixelsPerInch();
    // If no band layout is returned, the bands, marks and dotted line keep their places. The
    // refitting below still runs.
    if (const auto s = BandLayoutOf(page, layout, repKind, ppi)) {
        const BandPlace places[4] = {s->header, s->detail, s->footer, s->columnHeader};
        for (int i = 0; i < 4; ++i) {
            bands_[i]->setGeometry(s->bandLeft, places[i].top, s->bandWidth, places[i].height);
            bands_[i]->setVisible(places[i].shown);
        }
        bands_[1]->setEnabled(s->detailEnabled);
        HLabel->move(HLabel->x(), s->header.top);
        SMark->move(SMark->x(), s->columnHeader.top);
        DMark->move(DMark->x(), s->detail.top);
        FMark->move(FMark->x(), s->footer.top);
        // EMark marks the bottom of the Page Footer.
        EMark->move(EMark->x(), s->footerBottom);
        DMark->setVisible(s->detailEnabled);
        // The dotted line is shown only when it has a position and the Detail band is enabled.
        markL1->setVisible(s->markL1.has_value() && s->detailEnabled);
        if (s->markL1) markL1->move(0, *s->markL1);
    }
    // SMark follows the page's column-header switch even when the layout is not in use.
    SMark->setVisible(page.columnHeader);
    markL1->resize(bands_[1]->width(), 1);
    const int heights[4] = {page.QRBand1_Size_Height, page.QRBand2_Size_Height, page.QRBand3_Size_Height,
                            page.QRBand4_Size_Height};
    // For example, 2100 - 150 - 150 tenths gives a band width of 180 mm.
    const double bandWidthMm = (page.Qr1_Width - page.Qr1_Page_LeftMargin - page.Qr1_Page_RightMargin) / 10.0;
    for (int i = 0; i < 4; ++i) {
        bandScales_[i]->setGeometry(0, 0, bands_[i]->width(), bands_[i]->height());
        // Lowering the scale after its resize keeps it behind every object on the band.
        bandScales_[i]->lower();
        bandScales_[i]->SetExtent(bandWidthMm, heights[i] / 10.0);
    }
    ResizeLineGrid(bands_[1], page, repKind);
    ResizeLineGrid(bands_[3], page, repKind);
}

void DesignSurface::wheelEvent(QWheelEvent* event) {
    constexpr int kWheelStep = 32;
    // One notch is 120 units. Smaller deltas give 0 notches and fall back to the default
    // scrolling. For example, a delta of 240 scrolls 64 pixels up.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) return QScrollArea::wheelEvent(event);
    // The scroll bar keeps the position within 0 and its range.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * kWheelStep);
    event->accept();
}

void DesignSurface::AddObject(QWidget* object, QWidget* band) {
    object->setParent(band);
    // The object shows only when the layout digit of its name matches the shown layout.
    object->setVisible(LayoutOfName(object->objectName()) == shownLayout_);
    index_.Add(object);
    // The callback is optional; it runs after the object is indexed.
    if (ObjectAdded) ObjectAdded(object);
}

void DesignSurface::SendToBack(QWidget* object) {
    object->lower();
    // The band's scale is lowered again, so it stays behind the object just sent back.
    for (int i = 0; i < 4; ++i)
        if (bands_[i] == object->parentWidget()) bandScales_[i]->lower();
}

void DesignSurface::ShowLayout(int layout) {
    shownLayout_ = layout;
    for (QWidget* object : index_.Objects()) object->setVisible(LayoutOfName(object->objectName()) == layout);
}

void DesignSurface::FreeObjects(int layout) {
    // Objects() returns a copy, so the index shrinking as each deleted object's destroyed signal
    // runs does not change this loop.
    for (QWidget* object : index_.Objects())
        if (layout == 0 || LayoutOfName(object->objectName()) == layout) delete object;
}

void DesignSurface::ResizeLineGrid(QWidget* band, const TDesignPage& page, int repKind) {
    const bool detail = band == bands_[1];
    const int ppi = PixelsPerInch();
    for (QObject* child : band->children()) {
        // Only grid objects are refitted; other children of the band are skipped.
        auto* grid = dynamic_cast<TNMGridBase*>(child);
        if (!grid) continue;
        const int layout = LayoutOfName(grid->objectName());
        // Names with no layout digit have no row in KouGrd1.
        if (layout == 0) continue;
        // KouGrd1 is indexed by layout minus 1.
        const KouRow& row = page.KouGrd1[layout - 1];
        long double heightMm = 0;
        const int rows = row[kKouRows].toInt();
        // In the Detail band of these report kinds, the height is rows times the per-row height.
        // For example, 5 rows of 60 tenths give 30 mm, and the grid gets 5 rows.
        if (detail && (repKind == kEstimate || repKind == kPurchaseOrder)) {
            heightMm = rows * TenthsTruncated(row[kKouDetail]) / 10.0L;
            grid->SetRowCount(rows);
        } else {
            // Other cases take a single row height: the Detail column in the Detail band,
            // otherwise the Column Head column.
            heightMm = TenthsTruncated(row[detail ? kKouDetail : kKouColumnHead]) / 10.0L;
        }
        // The pixel height and the logical height change together. For example, 30 mm is stored as
        // 300 tenths.
        grid->resize(grid->width(), MmToPixels(ppi, heightMm));
        LogicalSize size = GetObjectLSize(grid);
        size.height = RoundHalfAway(heightMm * 10);
        SetObjectLSize(grid, size);
    }
}

}  // namespace nm::designer
