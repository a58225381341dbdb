// Benchmark of reading a set of report layouts and filling their print
// items.
//
// Twenty layout files of one page each, as a full estimate layout holds
// them (49 shapes, 30 fixed labels, 90 print items, 4 ruled grids, a detail
// grid of 10 columns and a 20 KB picture), are read into print forms with
// FileLoadPro, and the page head and page foot items are filled from an
// estimate header. The whole set must take under 50 ms. The verdict goes by
// the processor time of the reading thread (best of five rounds), which a
// busy machine does not inflate as it does the wall time also printed.
// Exits with 1 when the target is missed.
#include "layoutfile/layout_fields.h"
#include "layoutfile/layout_file.h"
#include "layoutfile/layout_reader.h"
#include "print/print_items.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QVariantMap>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <memory>

using namespace nm;
using namespace nm::layout;

namespace {

// Reads the CPU time of the calling thread only, so time that other threads or processes take is
// left out, and converts it to milliseconds: 2 s and 500,000 ns give 2000 + 0.5 = 2000.5 ms.
double ThreadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Builds one page in memory as a list of kRecordSize records in a fixed order: header, estimate
// texts, shapes, labels, print items, ruled grids, the detail grid head and its columns, the
// picture record and the picture data. main writes this same layout to every page file.
LayoutFile SampleLayout() {
    LayoutFile file;
    LayoutRecord h(kRecordSize, kHeader);
    h.SetInt(header::Version, 800);
    h.SetInt(header::ReportKind, '1');
    h.SetInt(header::Paper, 1);
    h.SetInt(header::HeadHeight1, 600);
    h.SetInt(header::HeadHeight2, 300);
    h.SetInt(header::DetailHeight1, 70);
    h.SetInt(header::DetailHeight2, 70);
    h.SetInt(header::FootHeight1, 200);
    h.SetInt(header::Rows1, 25);
    h.SetInt(header::Rows2, 35);
    h.SetInt(header::HeadSW, '1');
    file.records.push_back(h);
    LayoutRecord texts(kRecordSize, kEstimateTexts);
    texts.SetText(texts::Text1, QStringLiteral("見積条件"));
    file.records.push_back(texts);
    // Seven shape records fill every slot; the band cycles 1, 2, 3 over the slot index, each slot
    // sits 100 further right, and ZOrder counts up by record and slot.
    for (int r = 0; r < 7; ++r) {
        LayoutRecord shapes(kRecordSize, kShapes);
        for (int i = 0; i < shapes::kSlots; ++i) {
            shapes.SetInt(shapes::Band, 1 + (i % 3), i);
            shapes.SetInt(shapes::Layout, 1, i);
            shapes.SetInt(shapes::Left, 100 * i, i);
            shapes.SetInt(shapes::Width, 500, i);
            shapes.SetInt(shapes::Height, 50, i);
            shapes.SetInt(shapes::PenWidth, 1, i);
            shapes.SetInt(shapes::ZOrder, r * 7 + i, i);
        }
        file.records.push_back(shapes);
    }
    // Thirty single-label records; the band cycles 1 to 3 and the layout alternates between 1 and
    // 2.
    for (int i = 0; i < 30; ++i) {
        LayoutRecord label(kRecordSize, kLabel);
        label.SetInt(label::Band, 1 + (i % 3));
        label.SetInt(label::Layout, 1 + (i % 2));
        label.SetInt(label::Width, 600);
        label.SetInt(label::Height, 50);
        label.SetText(label::Caption, QStringLiteral("御見積金額"));
        label.SetText(label::FontName, QStringLiteral("ＭＳ 明朝"));
        label.SetInt(label::FontSize, 10);
        file.records.push_back(label);
    }
    // n numbers the items across records, so r = 2, i = 1 gives n = 7: band 3 (n is odd), layout 1
    // + 7 % 7 = 1, item number 8; item numbers wrap after 60.
    for (int r = 0; r < 30; ++r) {
        LayoutRecord items(kRecordSize, kItems);
        for (int i = 0; i < items::kSlots; ++i) {
            const int n = r * 3 + i;
            items.SetInt(items::Band, n % 2 ? 3 : 1, i);
            items.SetInt(items::Layout, 1 + n % 7, i);
            items.SetInt(items::ItemNo, 1 + n % 60, i);
            items.SetInt(items::Width, 400, i);
            items.SetInt(items::Height, 50, i);
            items.SetText(items::FontName, QStringLiteral("ＭＳ 明朝"), i);
            items.SetInt(items::FontSize, 10, i);
            items.SetInt(items::ShowKanma, 1, i);
        }
        file.records.push_back(items);
    }
    // Each grid slot is six columns by four rows, and the inner loop writes five rule values, 100
    // to 500, into Rule(i) at indexes 0 to 4.
    for (int r = 0; r < 2; ++r) {
        LayoutRecord grids(kRecordSize, kLineGrids);
        for (int i = 0; i < linegrids::kSlots; ++i) {
            grids.SetInt(linegrids::Band, 1, i);
            grids.SetInt(linegrids::Layout, 1, i);
            grids.SetInt(linegrids::Width, 1800, i);
            grids.SetInt(linegrids::Height, 400, i);
            grids.SetInt(linegrids::ColCount, 6, i);
            grids.SetInt(linegrids::RowCount, 4, i);
            for (int c = 0; c < 5; ++c) grids.SetInt(linegrids::Rule(i), 100 * (c + 1), c);
        }
        file.records.push_back(grids);
    }
    // The detail grid head record (band 2, ten columns, one row) comes before the column records,
    // which are marked by SubKindField = kColumns.
    LayoutRecord head(kRecordSize, kMeisaiGrid);
    head.SetInt(meisai::Band, 2);
    head.SetInt(meisai::Layout, 1);
    head.SetInt(meisai::Width, 1800);
    head.SetInt(meisai::Height, 70);
    head.SetInt(meisai::ColCount, 10);
    head.SetInt(meisai::RowCount, 1);
    file.records.push_back(head);
    // column = r * 3 + c, and any value of 10 or more becomes kEmptyColumn: r = 3, c = 0 gives
    // column 9, and c = 1 gives 10, which is written as empty.
    for (int r = 0; r < 4; ++r) {
        LayoutRecord columns(kRecordSize, kMeisaiGrid);
        columns.SetInt(meisai::SubKindField, meisai::kColumns);
        for (int c = 0; c < meisai::kColumnSlots; ++c) {
            const int column = r * 3 + c;
            columns.SetInt(meisai::ColumnNo, column < 10 ? column : meisai::kEmptyColumn, c);
            columns.SetInt(meisai::ColWidth, 180, c);
        }
        file.records.push_back(columns);
    }
    LayoutRecord images(kRecordSize, kImages);
    images.SetInt(images::Band, 1);
    images.SetInt(images::Layout, 1);
    images.SetInt(images::Width, 300);
    images.SetInt(images::Height, 300);
    images.SetText(images::Picture, "0010");
    file.records.push_back(images);
    // An 80 x 80 solid bitmap is encoded as BMP in memory and cut into slices of picture::kChunk
    // bytes, one record each. Every record carries the full size in Total. The last slice can be
    // shorter, because mid returns whatever remains.
    QImage picture(80, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    for (qsizetype at = 0; at < bmp.size(); at += picture::kChunk) {
        LayoutRecord data(kRecordSize, kPictureData);
        data.SetInt(picture::Number, 10);
        data.SetInt(picture::Total, bmp.size());
        data.SetRaw(picture::kData, bmp.mid(at, picture::kChunk));
        file.records.push_back(data);
    }
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const LayoutFile sample = SampleLayout();
    constexpr int kPages = 20;
    QStringList paths;
    for (int i = 0; i < kPages; ++i) {
        paths << dir.filePath(QString("page%1.rp8").arg(i));
        WriteLayoutFile(paths.last(), sample, nullptr);
    }
    // Print items are filled from this map. QVariantMap::value returns an invalid QVariant for any
    // field name the map lacks.
    const QVariantMap header{{"fZSyori", 1}, {"fKin", 1234567}, {"fZRitsu", 10}, {"fZHasu", 1},
                             {"fKMei", QStringLiteral("○○邸新築工事")}, {"fHyodai", QStringLiteral("御見積書")}};
    LayoutLoadContext context;
    context.fillPrintItems = [&](TLayoutForm& form, int band) {
        FillPrintItems(form, [&](const char* f) { return header.value(f); }, FillOptions{}, band);
    };
    double best = 1e9, bestWall = 1e9;
    int objects = 0;
    for (int round = 0; round < 5; ++round) {
        // The forms live until the end of the round. They are cleared only after both clocks are
        // read, so freeing them is not timed.
        std::vector<std::unique_ptr<TLayoutForm>> forms;
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = ThreadMs();
        for (const QString& path : paths) {
            forms.push_back(std::make_unique<TLayoutForm>());
            QString error;
            // A single failed page ends the benchmark with 1 at once, so no partial figure is
            // printed.
            if (!FileLoadPro(*forms.back(), path, context, &error)) {
                std::printf("load failed: %s\n", qPrintable(error));
                return 1;
            }
        }
        // CPU time comes from the reading thread's clock and wall time from QElapsedTimer's
        // nanoseconds.
        const double ms = ThreadMs() - cpu0, wall = timer.nsecsElapsed() / 1e6;
        std::printf("round %d: %.1f ms processor, %.1f ms wall\n", round + 1, ms, wall);
        // The two minimums are kept separately, so the best CPU figure and the best wall figure
        // may come from different rounds.
        best = std::min(best, ms);
        bestWall = std::min(bestWall, wall);
        // findChildren searches recursively, so this counts every widget under the last form. All
        // pages come from the same file, so one count stands for each of them.
        objects = int(forms.back()->findChildren<QWidget*>().size());
        forms.clear();
        // A print run handles its pending events between pages.
        QCoreApplication::sendPostedEvents();
    }
    std::printf("read and filled %d layouts (%d objects each, %zu records): %.1f ms processor, "
                "%.1f ms wall (target < 50 ms)\n",
                kPages, objects, sample.records.size(), best, bestWall);
    // Only the best CPU figure decides the exit code, and it must be strictly below 50 ms; the
    // wall time is only printed.
    return best < 50 ? 0 : 1;
}
