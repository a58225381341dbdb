// One drawing made on each device a page is drawn on, as pictures to
// compare: the designer's screen, the preview's zoomed page (recorded at
// 96 pixels per inch and played back through a scaled painter), the
// printer's PDF, and a page recorded at the printer's resolution and played
// to the printer (the copies of a run). The drawing is given the device
// itself, so it measures its texts as that device measures them.
#pragma once

#include "device/drawing_device.h"
#include "device/emf_player.h"
#include "device/emf_recorder.h"
#include "device/painter_device.h"
#include "device/printer_device.h"
#include "support/pdf_tools.h"
#include "support/scratch.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace nm::test {

using DeviceDrawing = std::function<void(DrawingDevice& device)>;

// The picture of an area drawn at `scale` picture pixels per device pixel;
// for a PDF also its text as pdftotext reads it in drawing order, for a
// recorded page the metafile.
struct DevicePicture {
    QImage image;
    double scale = 1;
    QString text;
    QByteArray metafile;
};

// An area of `area` device pixels drawn on a device over a picture at 96
// pixels per inch, as the designer's surface draws.
inline DevicePicture OnScreen(QSize area, const DeviceDrawing& draw) {
    QImage picture(area, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    PainterDevice device(&painter, DeviceCaps{});
    draw(device);
    painter.end();
    return {picture, 1, {}, {}};
}

// The area recorded at 96 pixels per inch, played back through a painter
// scaled to the zoom, as the preview shows it.
inline DevicePicture InPreview(QSize area, double zoom, const DeviceDrawing& draw) {
    const double mm = 25.4 / 96;
    EmfRecorder recorder(QSizeF(area.width() * mm, area.height() * mm), 96);
    draw(recorder);
    const QByteArray page = recorder.Finish();
    QImage picture(qRound(area.width() * zoom), qRound(area.height() * zoom), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(zoom, zoom);
    PainterDevice device(&painter, DeviceCaps{});
    QString error;
    EXPECT_TRUE(PlayEmf(page, device, &error)) << error.toStdString();
    painter.end();
    return {picture, zoom, {}, page};
}

// The area printed to PDF at `dpi` pixels per inch on a paper of its size,
// drawn directly or recorded at the printer's resolution first and played
// to the printer, read back at the same resolution.
inline DevicePicture OnPaper(QSize area, int dpi, bool recorded, const DeviceDrawing& draw) {
    ScratchDir dir;
    PrintJobSetup setup;
    setup.pdfFile = dir.file("page.pdf");
    setup.resolution = dpi;
    setup.paperNumber = kPaperUser;
    setup.paperWidth = int(std::ceil(area.width() * 254.0 / dpi));
    setup.paperLength = int(std::ceil(area.height() * 254.0 / dpi));
    QString error;
    auto printer = PrinterDevice::Begin(setup, &error);
    EXPECT_TRUE(printer) << error.toStdString();
    if (!printer) return {};
    QByteArray page;
    if (recorded) {
        EmfRecorder recorder(QSizeF(setup.paperWidth / 10.0, setup.paperLength / 10.0), dpi);
        draw(recorder);
        page = recorder.Finish();
        EXPECT_TRUE(PlayEmf(page, *printer, &error)) << error.toStdString();
    } else {
        draw(*printer);
    }
    EXPECT_TRUE(printer->End());
    return {PdfPageImage(setup.pdfFile, 1, dpi).convertToFormat(QImage::Format_Grayscale8), 1,
            RunPdfTool("pdftotext", {"-raw", setup.pdfFile, "-"}), page};
}

}  // namespace nm::test
