// The designer's preview and print driven through the main window's
// commands: a small layout built on the surface, the preview caught when it
// shows, its recorded pages read back as the print tests read them.
#pragma once

#include "designer/designer_world.h"
#include "designer/files/designer_folder.h"
#include "designer/editing/surface_editor.h"
#include "designer/page/page_dialog.h"
#include "designer/sample_layout.h"
#include "print/preview_window.h"
#include "print/recorded_pages.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace nm::test {

class PreviewFixture : public ::testing::Test {
public:
    using TForm1 = designer::TForm1;

    void SetUp() override {
        boxes.clear();
        pdfAsked.clear();
        pdfShown.clear();
        pdfFile.clear();
        printerAsked = previews = 0;
        printerAnswer = true;
        printDialogNamesPdf = true;
        window = std::make_unique<TForm1>();
        window->LayoutFolder = world.scratch.file("layouts");
        window->ChoosePdfFile = [this](QWidget*, const QString& proposed) {
            pdfAsked << proposed;
            return pdfFile;
        };
        // The print dialog on the built-in PDF printer, whose file field
        // shows the file proposed and holds pdfFile on OK.
        window->FrmPage->EditPrinterSetup = [this](QWidget*, DeviceMode& mode) {
            ++printerAsked;
            pdfShown << mode.pdfFile;
            mode.printerName.clear();
            mode.pdfFile = printDialogNamesPdf ? pdfFile : QString();
            return printerAnswer;
        };
    }
    void TearDown() override {
        watch_.reset();
        window->Tag = 0;
        window.reset();
    }

    // A fixed label of `layout` on `band` at `left` (0.1 mm), 30 x 5 mm.
    TNMLabelEx* Text(int layout, int band, const QString& caption, int left = 0) {
        auto* label = AddObject<TNMLabelEx>(*window, QStringLiteral("LPrt%1%2").arg(layout).arg(++serial_), band);
        label->Size.SetLeft(int16_t(left)), label->Size.SetTop(0);
        label->Size.SetWidth(300), label->Size.SetHeight(50);
        label->SetCaption(caption);
        label->SetFont({"ＭＳ ゴシック", 9, 0, Qt::black});
        return label;
    }
    // A print item of `code` on `layout` and `band`, 10 x 5 mm at `left`.
    TNMLabelEx* Item(int layout, int band, int code, int left = 0) {
        auto* item = AddObject<TNMLabelEx>(*window, QStringLiteral("KPrt%1%2").arg(layout).arg(code), band);
        item->Size.SetLeft(int16_t(left)), item->Size.SetTop(0);
        item->Size.SetWidth(100), item->Size.SetHeight(50);
        item->SetCaption(QStringLiteral("?"));
        item->SetFont({"ＭＳ ゴシック", 9, 0, Qt::black});
        return item;
    }
    // Layout 3 to 7 in use with `rows` rows per page.
    void UseLayout(int layout, int rows) {
        window->Page.KouGrd1[layout - 1] =
            designer::KouRow{QStringLiteral("別紙%1").arg(layout), "30", "10", "10", "10", QString::number(rows), ""};
    }
    void SetRows(int layout, int rows) { window->Page.KouGrd1[layout - 1][designer::kKouRows] = QString::number(rows); }

    // Runs `act` on the preview once it shows (modally).
    void WhenPreviewShows(std::function<void(TFrmPrv2&)> act) {
        watch_ = std::make_unique<QTimer>();
        watch_->setInterval(5);
        QObject::connect(watch_.get(), &QTimer::timeout, [this, act] {
            auto* preview = dynamic_cast<TFrmPrv2*>(QApplication::activeModalWidget());
            if (!preview) return;
            watch_->stop();
            ++previews;
            act(*preview);
        });
        watch_->start();
    }
    // The primitives of every page the preview shows; closes it.
    QList<QStringList> PreviewPages() {
        designer::SetPageLayout(window->Page);
        QList<QStringList> pages;
        WhenPreviewShows([&](TFrmPrv2& preview) {
            pages = PagePrimitives(designer::DesignerFile(designer::kPreviewPagesFile), preview.MetaPos);
            preview.Button1->click();
        });
        window->SpPreClick();
        return pages;
    }

    // The texts of a page in drawing order, a run of equal texts as
    // "text×n".
    static QString Compact(const QStringList& primitives) {
        QStringList out;
        QString last;
        int run = 0;
        auto flush = [&] {
            if (run) out << (run > 1 ? QStringLiteral("%1×%2").arg(last).arg(run) : last);
        };
        for (const PlacedText& t : PlacedTexts(primitives)) {
            if (t.text == last) {
                ++run;
                continue;
            }
            flush();
            last = t.text;
            run = 1;
        }
        flush();
        return out.join(' ');
    }

    DesignerWorld world;
    MessageRecorder boxes;
    std::unique_ptr<TForm1> window;
    QStringList pdfAsked;  // the files the save dialog for a PDF proposed
    QStringList pdfShown;  // the files the print dialog proposed
    QString pdfFile;       // the PDF file the user names in either dialog
    int printerAsked = 0;
    bool printerAnswer = true;
    bool printDialogNamesPdf = true;  // false: a print dialog without a file field
    int previews = 0;

private:
    int serial_ = 0;
    std::unique_ptr<QTimer> watch_;
};

}  // namespace nm::test
