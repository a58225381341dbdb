// Benchmark of the layout designer's window and design surface.
//
// The main window is made and its fresh page painted (target under 300 ms);
// then 500 objects (labels, print items, shapes and ruled grids) are spread
// over the seven layouts of an estimate, and a full repaint of the surface
// and a switch of the shown layout with its repaint are timed (each under
// 50 ms), as is the page dialog's OK that lays the page and the bands out
// again with a changed band height, its grids re-fitted, and the repaint
// after it (under 50 ms). The verdict goes by the processor time of the main thread, best
// of five rounds, which a busy machine does not inflate as it does the wall
// time also printed.
//
// Layout files: 500 objects on the seven layouts, ten 20-column detail
// grids with their header grids and two pictures of 1 MB among them, are
// saved, synced, as ".rp8" (target under 200 ms), opened into a fresh
// window and painted (under 300 ms), and 100 of them copied and pasted
// by the window's commands (under 100 ms); the paste undone, and a move
// of the 100 undone (each under 50 ms). The preview of that layout, seven
// layouts in use, records its pages and shows the first (under 1 s, from
// the command to the first page painted in the preview window). An old
// layout of 400 objects on layouts 1 and 2, two 20-column detail grids
// among them, is saved as ".nrp" and opened again (each under 100 ms).
//
// Editing with real mouse events, 500 objects with 150 on the shown layout:
// 50 objects caught by a rubber band are dragged, each move's feedback
// painted within 16 ms and the band repainted within 50 ms of the drop; a
// rubber band over the whole band within 30 ms; a new object made with a
// creation tool and painted within 20 ms. Exits with 1 when a target is
// missed.
#include "designer/editing/surface_editor.h"
#include "designer/files/designer_folder.h"
#include "designer/page/page_dialog.h"
#include "designer/surface/design_surface.h"
#include "designer/window/main_window.h"
#include "print/preview_window.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/shape_ex.h"
#include "platform/app_paths.h"
#include "platform/settings/registry.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

using namespace nm;
using namespace nm::designer;

namespace {

double ThreadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timing {
    double cpu = 1e9, wall = 1e9;
};

// Best of five rounds of `work`, each after `prepare`.
Timing Best(const std::function<void()>& prepare, const std::function<void()>& work) {
    Timing best;
    for (int round = 0; round < 5; ++round) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = ThreadMs();
        work();
        best.cpu = std::min(best.cpu, ThreadMs() - cpu0);
        best.wall = std::min(best.wall, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// The whole window drawn as the screen would draw it.
void Paint(QWidget& window) { window.grab(); }

// 500 objects over layouts 1 to 7, about 72 on each, on all four bands.
void FillLayouts(TForm1& window) {
    for (int layout = 3; layout <= 7; ++layout)
        window.Page.KouGrd1[layout - 1] = {QStringLiteral("工事%1").arg(layout), "40", "10", "10", "10", "5", ""};
    window.BtOkClick();
    DesignSurface& surface = *window.Surface();
    for (int i = 0; i < 500; ++i) {
        const int layout = i % 7 + 1, band = i % 4 + 1;
        QWidget* object = nullptr;
        QString prefix;
        switch (i % 4) {
        case 0: {
            auto* label = new TNMLabelEx;
            label->SetCaption(QStringLiteral("ﾍﾟｰｼﾞ%1ﾗﾍﾞﾙ%2").arg(layout).arg(i));
            object = label, prefix = QStringLiteral("LPrt");
            break;
        }
        case 1: {
            auto* item = new TNMLabelEx;
            item->SetCaption(QStringLiteral("1,234,567"));
            item->SetRectColor(Qt::red);
            object = item, prefix = QStringLiteral("KPrt");
            break;
        }
        case 2:
            object = new TNMShapeEx, prefix = QStringLiteral("SPrt");
            break;
        default:
            object = new TNMLineGridEx, prefix = QStringLiteral("GPrt");
            break;
        }
        const int number = prefix == QLatin1String("KPrt") ? i : surface.Objects().NextObjectNumber(prefix);
        object->setObjectName(prefix + QString::number(layout) + QString::number(number));
        object->setGeometry((i * 37) % 600, (i * 13) % 30, 80, 20);
        surface.AddObject(object, surface.Band(band));
    }
    window.MnPgClick(1);
}

// A bitmap file of about 1 MB whose pixels vary.
QByteArray PictureOfOneMegabyte(int seed) {
    QImage image(600, 580, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb((x * seed) & 255, (y * 7) & 255, (x ^ y) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// 500 objects for the file benchmarks: ten detail grids of 20 columns on
// the detail bands with a header grid each, two pictures, and labels, print
// items, shapes and ruled grids for the rest.
void FillForFiles(TForm1& window) {
    for (int layout = 3; layout <= 7; ++layout)
        window.Page.KouGrd1[layout - 1] = {QStringLiteral("工事%1").arg(layout), "40", "10", "10", "10", "5", ""};
    window.BtOkClick();
    DesignSurface& surface = *window.Surface();
    const auto add = [&](QWidget* object, const QString& prefix, int layout, int band) {
        const int number = surface.Objects().NextObjectNumber(prefix);
        object->setObjectName(prefix + QString::number(layout) + QString::number(number));
        surface.AddObject(object, surface.Band(band));
    };
    for (int g = 0; g < 10; ++g) {
        const int layout = g % 7 + 1;
        auto* grid = new TNMMeisaiGridEx;
        auto* head = new TNMMeisaiGridEx;
        grid->SetColCount(20);
        head->SetColCount(20);
        for (int c = 0; c < 20; ++c) {
            grid->SetColWidth(c, 9);
            grid->SetPrintNo(c, int16_t(c % 2 == 0 ? 1 + c : -1));
            grid->SetColStrings(c, QStringLiteral("欄%1").arg(c));
            head->SetColWidth(c, 9);
            head->SetColStrings(c, QStringLiteral("見出し%1").arg(c));
        }
        grid->LinkNo = head->LinkNo = uint16_t(g + 1);
        add(grid, QStringLiteral("MPrt"), layout, 2);
        add(head, QStringLiteral("MPrt"), layout, 4);
        grid->LinkObject = head->objectName();
        head->LinkObject = grid->objectName();
    }
    for (int p = 0; p < 2; ++p) {
        auto* image = new TNMImageEx;
        image->LoadPicture(PictureOfOneMegabyte(p + 3));
        image->Size.SetWidth(400), image->Size.SetHeight(300);
        add(image, QStringLiteral("IPrt"), p + 1, 1);
    }
    for (int i = 0; i < 478; ++i) {
        const int layout = i % 7 + 1, band = i % 4 + 1;
        switch (i % 4) {
        case 0: {
            auto* label = new TNMLabelEx;
            label->SetCaption(QStringLiteral("ﾗﾍﾞﾙ%1").arg(i));
            label->Size.SetLeft(int16_t(i % 1500)), label->Size.SetWidth(300), label->Size.SetHeight(50);
            add(label, QStringLiteral("LPrt"), layout, band);
            break;
        }
        case 1: {
            auto* item = new TNMLabelEx;
            item->setObjectName(QStringLiteral("KPrt%1%2").arg(layout).arg(i / 4 + 1));  // items 1 to 120
            item->SetCaption(QStringLiteral("1,234,567"));
            surface.AddObject(item, surface.Band(band));
            break;
        }
        case 2: {
            auto* shape = new TNMShapeEx;
            shape->Size.SetWidth(200), shape->Size.SetHeight(100);
            add(shape, QStringLiteral("SPrt"), layout, band);
            break;
        }
        default: {
            auto* lines = new TNMLineGridEx;
            lines->SetColCount(6);
            lines->Size.SetWidth(800), lines->Size.SetHeight(100);
            add(lines, QStringLiteral("GPrt"), layout, band);
            break;
        }
        }
    }
    window.MnPgClick(1);
}

// 400 objects on layouts 1 and 2 for the old format: two detail grids of
// 20 columns on the detail bands, and labels, print items (1 to 50 on each
// layout), shapes and ruled grids on all four bands.
void FillForOldFormat(TForm1& window) {
    DesignSurface& surface = *window.Surface();
    const auto add = [&](QWidget* object, const QString& prefix, int layout, int band) {
        const int number = surface.Objects().NextObjectNumber(prefix);
        object->setObjectName(prefix + QString::number(layout) + QString::number(number));
        surface.AddObject(object, surface.Band(band));
    };
    for (int layout = 1; layout <= 2; ++layout) {
        auto* grid = new TNMMeisaiGridEx;
        grid->SetColCount(20);
        for (int c = 0; c < 20; ++c) {
            grid->SetColWidth(c, 9);
            grid->SetPrintNo(c, int16_t(c % 2 == 0 ? 100 + c : -1));
            grid->SetColStrings(c, QStringLiteral("欄%1").arg(c));
        }
        add(grid, QStringLiteral("MPrt"), layout, 2);
    }
    int items[3] = {};
    for (int i = 0; i < 398; ++i) {
        const int layout = i % 2 + 1, band = i / 2 % 4 + 1;
        switch (i / 8 % 4) {
        case 0: {
            auto* label = new TNMLabelEx;
            label->SetCaption(QStringLiteral("ﾗﾍﾞﾙ%1").arg(i));
            label->Size.SetLeft(int16_t(i % 1500)), label->Size.SetWidth(300), label->Size.SetHeight(50);
            add(label, QStringLiteral("LPrt"), layout, band);
            break;
        }
        case 1: {
            auto* item = new TNMLabelEx;
            item->setObjectName(QStringLiteral("KPrt%1%2").arg(layout).arg(++items[layout]));
            item->SetCaption(QStringLiteral("1,234,567"));
            item->Size.SetLeft(int16_t(i % 1500)), item->Size.SetWidth(300), item->Size.SetHeight(50);
            surface.AddObject(item, surface.Band(band));
            break;
        }
        case 2: {
            auto* shape = new TNMShapeEx;
            shape->Size.SetWidth(200), shape->Size.SetHeight(100);
            add(shape, QStringLiteral("SPrt"), layout, band);
            break;
        }
        default: {
            auto* lines = new TNMLineGridEx;
            lines->SetColCount(6);
            lines->Size.SetWidth(800), lines->Size.SetHeight(100);
            add(lines, QStringLiteral("GPrt"), layout, band);
            break;
        }
        }
    }
    window.MnPgClick(1);
}

// 500 objects, 150 of them on layout 1: 60 in a grid on the Page Header,
// 30 in a row on each other band; the rest spread over layouts 2 to 7.
void FillForEditing(TForm1& window) {
    for (int layout = 3; layout <= 7; ++layout)
        window.Page.KouGrd1[layout - 1] = {QStringLiteral("工事%1").arg(layout), "40", "10", "10", "10", "5", ""};
    window.BtOkClick();
    DesignSurface& surface = *window.Surface();
    auto add = [&](int layout, int band, const QRect& bounds) {
        auto* shape = new TNMShapeEx;
        shape->setObjectName(QStringLiteral("SPrt%1%2").arg(layout).arg(surface.Objects().NextObjectNumber("SPrt")));
        surface.AddObject(shape, surface.Band(band));
        shape->setGeometry(bounds);
    };
    for (int i = 0; i < 60; ++i) add(1, 1, QRect(10 + (i % 12) * 55, 5 + (i / 12) * 28, 50, 20));
    for (int band = 2; band <= 4; ++band)
        for (int i = 0; i < 30; ++i) add(1, band, QRect(5 + i * 22, 5, 20, 10));
    for (int i = 0; i < 350; ++i) add(i % 6 + 2, i % 4 + 1, QRect((i * 37) % 600, (i * 13) % 30, 80, 20));
    window.MnPgClick(1);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Registry::SetStorePathForTesting(dir.filePath("registry.conf"));
    SetProgramDirForTesting(dir.path());
    SetDesignerFolderForTesting(dir.filePath("designer"));

    std::unique_ptr<TForm1> window;
    const Timing start = Best([&] { window.reset(); }, [&] {
        window = std::make_unique<TForm1>();
        window->resize(1600, 1000);
        window->show();
        Paint(*window);
    });

    FillLayouts(*window);
    const Timing repaint = Best([] {}, [&] { Paint(*window); });
    int layout = 1;
    const Timing change = Best([&] { layout = layout % 7 + 1; }, [&] {
        window->MnPgClick(layout);
        Paint(*window);
    });
    int height = 0;
    const Timing ok = Best(
        [&] {
            window->FrmPage->FormShow();
            window->FrmPage->eDetailP1->setText(QString::number(8 + height++ % 2 * 2));
        },
        [&] {
            window->FrmPage->BtOkClick();
            Paint(*window);
        });

    // Layout files.
    auto files = std::make_unique<TForm1>();
    files->resize(1600, 1000);
    files->show();
    FillForFiles(*files);
    const QString path = dir.filePath("bench.rp8");
    const Timing save = Best([] {}, [&] { files->SaveLayoutFile(path); });
    std::unique_ptr<TForm1> opened;
    const Timing open = Best([&] {
        opened.reset();
        opened = std::make_unique<TForm1>();
        opened->resize(1600, 1000);
        opened->show();
    }, [&] {
        opened->OpenLayout(path);
        Paint(*opened);
    });
    const int objectCount = int(opened->Surface()->Objects().Count());
    opened.reset();
    // The preview: from the command to its first page painted.
    Timing preview;
    qsizetype previewPages = 0;
    for (int round = 0; round < 5; ++round) {
        QTimer watch;
        watch.setInterval(1);
        QElapsedTimer timer;
        double cpu0 = 0;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* shown = dynamic_cast<TFrmPrv2*>(QApplication::activeModalWidget());
            if (!shown) return;
            watch.stop();
            shown->grab();
            preview.cpu = std::min(preview.cpu, ThreadMs() - cpu0);
            preview.wall = std::min(preview.wall, timer.nsecsElapsed() / 1e6);
            previewPages = shown->MetaPos.size();
            shown->done(TFrmPrv2::kCancel);
        });
        watch.start();
        timer.start();
        cpu0 = ThreadMs();
        files->SpPreClick();
    }
    // Copy and paste: 100 objects of layout 1 through the clipboard file.
    std::vector<QWidget*> selection;
    for (QWidget* w : files->Surface()->Objects().ObjectsInCreationOrder())
        if (LayoutOfName(w->objectName()) == 1 && selection.size() < 100) selection.push_back(w);
    // Copied once; each round's paste taken away again by Undo.
    files->SelObjs.assign(selection.begin(), selection.end());
    files->Copy1Click();
    const Timing copyPaste = Best([&] {
        if (files->UndoKind == 10) files->Undo1Click();
    }, [&] { files->Paste1Click(); });
    // Undo of a paste of 100 objects: they are deleted, kept for Undo.
    const Timing undoPaste = Best([&] { files->Paste1Click(); }, [&] { files->Undo1Click(); });
    // Undo of a move of 100 objects: their geometry exchanged.
    files->Editor()->ResetObj();
    files->SelObjs.assign(selection.begin(), selection.end());
    const Timing undoMove = Best([&] {
        files->UndoObjs.clear();
        for (int i = 0; i < int(selection.size()); ++i) {
            files->SetUndoSize(i, selection[i]);
            selection[i]->move(selection[i]->pos() + QPoint(4, 0));
        }
    }, [&] { files->Undo1Click(); });
    files.reset();

    // The old format.
    auto old = std::make_unique<TForm1>();
    old->resize(1600, 1000);
    old->show();
    FillForOldFormat(*old);
    const int oldObjects = int(old->Surface()->Objects().Count());
    const QString oldPath = dir.filePath("bench.nrp");
    const Timing saveOld = Best([] {}, [&] { old->SaveNrpFile(oldPath); });
    const Timing openOld = Best([] {}, [&] { old->OpenLayout(oldPath); });
    old.reset();

    // Editing with the mouse.
    auto editing = std::make_unique<TForm1>();
    editing->resize(1600, 1000);
    editing->show();
    editing->activateWindow();
    // The editor takes events only while its window is active.
    if (!QTest::qWaitForWindowActive(editing.get())) {
        std::fprintf(stderr, "the designer window never became active\n");
        return 1;
    }
    FillForEditing(*editing);
    editing->Action("MnGrd1")->setChecked(true);
    QWidget* header = editing->Surface()->Band(1);
    std::vector<std::pair<QWidget*, QRect>> placed;
    for (QWidget* w : editing->Surface()->Objects().Objects())
        if (w->parentWidget() == header && LayoutOfName(w->objectName()) == 1) placed.emplace_back(w, w->geometry());
    // The rubber band over the whole Page Header catches its 60 objects.
    const QPoint corner(header->width() - 2, header->height() - 2);
    const Timing rubber = Best([&] { editing->Editor()->ResetObj(); }, [&] {
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseMove(header, corner / 2);
        QTest::mouseMove(header, corner);
        QTest::mouseRelease(header, Qt::LeftButton, {}, corner);
        header->grab();
    });
    const size_t caught = editing->SelObjs.size();
    // 50 of them dragged: the worst move's feedback, and the drop.
    double worstMove = 1e9, worstMoveWall = 1e9;
    int direction = 1;
    const Timing drop = Best(
        [&] {
            editing->Editor()->ResetObj();
            for (const auto& [w, bounds] : placed) w->setGeometry(bounds);
            QTest::mousePress(header, Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mouseMove(header, QPoint(540, 135));
            QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(540, 135));
            const QPoint from = editing->SelObjs.front()->geometry().center();
            QTest::mousePress(header, Qt::LeftButton, {}, from);
            double slowest = 0, slowestWall = 0;
            for (int step = 1; step <= 10; ++step) {
                QElapsedTimer timer;
                timer.start();
                const double cpu0 = ThreadMs();
                QTest::mouseMove(header, from + QPoint(direction * step * 4, 0));
                header->grab();
                slowest = std::max(slowest, ThreadMs() - cpu0);
                slowestWall = std::max(slowestWall, timer.nsecsElapsed() / 1e6);
            }
            worstMove = std::min(worstMove, slowest);
            worstMoveWall = std::min(worstMoveWall, slowestWall);
            direction = -direction;
        },
        [&] {
            const QPoint at = editing->Editor()->CurPos;
            QTest::mouseRelease(header, Qt::LeftButton, {}, at);
            header->grab();
        });
    const size_t dragged = editing->SelObjs.size();
    // A new shape by a click with the creation tool.
    int column = 0;
    const Timing create = Best([&] { editing->Action("SpObj3")->setChecked(true); }, [&] {
        QTest::mouseClick(editing->Surface()->Band(2), Qt::LeftButton, {}, QPoint(20 + 70 * column++, 20));
        editing->Surface()->Band(2)->grab();
    });
    editing->Tag = 0;
    editing.reset();

    std::printf("window made and page painted: %.1f ms processor, %.1f ms wall (target < 300 ms)\n", start.cpu,
                start.wall);
    std::printf("500 objects over 7 layouts, full repaint: %.1f ms processor, %.1f ms wall (target < 50 ms)\n",
                repaint.cpu, repaint.wall);
    std::printf("layout switch with repaint: %.1f ms processor, %.1f ms wall (target < 50 ms)\n", change.cpu,
                change.wall);
    std::printf("page dialog OK, bands laid out again, with repaint: %.1f ms processor, %.1f ms wall (target < 50 ms)\n", ok.cpu,
                ok.wall);
    std::printf("layout of %d objects saved, synced: %.1f ms processor, %.1f ms wall (target < 200 ms)\n",
                objectCount, save.cpu, save.wall);
    std::printf("layout opened and painted: %.1f ms processor, %.1f ms wall (target < 300 ms)\n", open.cpu,
                open.wall);
    std::printf("preview of %d objects, %lld pages, first page shown: %.1f ms processor, %.1f ms wall (target < 1000 ms)\n",
                objectCount, static_cast<long long>(previewPages), preview.cpu, preview.wall);
    std::printf("old layout of %d objects saved as .nrp, synced: %.1f ms processor, %.1f ms wall (target < 100 ms)\n",
                oldObjects, saveOld.cpu, saveOld.wall);
    std::printf(".nrp layout opened again: %.1f ms processor, %.1f ms wall (target < 100 ms)\n", openOld.cpu,
                openOld.wall);
    std::printf("100 objects pasted among 500: %.1f ms processor, %.1f ms wall (target < 100 ms)\n",
                copyPaste.cpu, copyPaste.wall);
    std::printf("paste of 100 objects undone: %.1f ms processor, %.1f ms wall (target < 50 ms)\n", undoPaste.cpu,
                undoPaste.wall);
    std::printf("move of 100 objects undone: %.1f ms processor, %.1f ms wall (target < 50 ms)\n", undoMove.cpu,
                undoMove.wall);
    std::printf("rubber band over the Page Header, %zu of 150 objects caught: %.1f ms processor, %.1f ms wall (target < 30 ms)\n",
                caught, rubber.cpu, rubber.wall);
    std::printf("drag of %zu objects, slowest move's feedback: %.1f ms processor, %.1f ms wall (target < 16 ms)\n",
                dragged, worstMove, worstMoveWall);
    std::printf("drop of %zu objects with repaint: %.1f ms processor, %.1f ms wall (target < 50 ms)\n", dragged,
                drop.cpu, drop.wall);
    std::printf("new object by a click, painted: %.1f ms processor, %.1f ms wall (target < 20 ms)\n", create.cpu,
                create.wall);
    window.reset();
    return undoPaste.cpu < 50 && undoMove.cpu < 50 && rubber.cpu < 30 && worstMove < 16 && drop.cpu < 50 && create.cpu < 20 && start.cpu < 300 && repaint.cpu < 50 && change.cpu < 50 && ok.cpu < 50 && save.cpu < 200 &&
                   open.cpu < 300 && copyPaste.cpu < 100 && preview.cpu < 1000 && previewPages == 7 &&
                   saveOld.cpu < 100 && openOld.cpu < 100
               ? 0
               : 1;
}
