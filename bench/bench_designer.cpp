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
// time also printed. Exits with 1 when a target is missed.
#include "designer/design_surface.h"
#include "designer/designer_folder.h"
#include "designer/main_window.h"
#include "designer/page_dialog.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/shape_ex.h"
#include "platform/app_paths.h"
#include "platform/settings/registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>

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

    std::printf("window made and page painted: %.1f ms processor, %.1f ms wall (target < 300 ms)\n", start.cpu,
                start.wall);
    std::printf("500 objects over 7 layouts, full repaint: %.1f ms processor, %.1f ms wall (target < 50 ms)\n",
                repaint.cpu, repaint.wall);
    std::printf("layout switch with repaint: %.1f ms processor, %.1f ms wall (target < 50 ms)\n", change.cpu,
                change.wall);
    std::printf("page dialog OK, bands laid out again, with repaint: %.1f ms processor, %.1f ms wall (target < 50 ms)\n", ok.cpu,
                ok.wall);
    window.reset();
    return start.cpu < 300 && repaint.cpu < 50 && change.cpu < 50 && ok.cpu < 50 ? 0 : 1;
}
