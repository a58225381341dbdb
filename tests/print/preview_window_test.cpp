// The print preview: paging by the page offsets, the page label, zoom modes
// and the wheel, and the print button's answer.
#include "controls/program_pictures.h"
#include "print/preview_window.h"
#include "support/scratch.h"
#include "test_document.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace nm;

namespace {

// Records `rows` rows (five a page) into a page file; returns the offsets.
QStringList RecordPages(const QString& pageFile, int rows) {
    // Setting PrevFlg and PageFileName before PrintMyReport makes the run record into that file,
    // and PreviewPages comes back holding each page's offset as text; at five rows a page, 12 rows
    // give three offsets and 2 rows give one.
    test::TestDocument doc(rows);
    doc.PrevFlg = true;
    doc.PageFileName = pageFile;
    doc.PrintMyReport();
    return doc.PreviewPages;
}

struct Preview {
    // MetaPos must hold the offsets before FormShow. Clearing the window state before resize lets
    // the fixed 1000 by 700 size take hold, so the zoom checks below work from known dimensions.
    Preview(const QString& file, const QStringList& pages) : form(file) {
        form.MetaPos = pages;
        form.setWindowState(Qt::WindowNoState);
        form.resize(1000, 700);
        form.FormShow();
    }
    QString Label() const { return form.Label1->text(); }
    TFrmPrv2 form;
};

}  // namespace

TEST(Preview, PagesThroughTheRecordedPages) {
    test::ScratchDir dir;
    const QString file = dir.file("prv.dat");
    const QStringList pages = RecordPages(file, 12);
    ASSERT_EQ(pages.size(), 3);
    PageFileReader reader;
    ASSERT_TRUE(reader.Open(file));
    Preview p(file, pages);
    EXPECT_EQ(p.Label(), QStringLiteral("ﾍﾟｰｼﾞ: 1/3"));
    // The first page shown must be the one stored at offset 0.
    EXPECT_EQ(p.form.CurrentPage(), reader.PageAt(0));
    struct Step { QToolButton* button; int page; };
    // Traced from page 1: Next goes to 2, then 3, and stays at 3 on the last page; Prev goes to 2;
    // SpeedButton2 jumps to the last page (3) and SpeedButton1 to the first (1); Prev on page 1
    // stays at 1.
    const Step steps[] = {{p.form.BtnNext, 2}, {p.form.BtnNext, 3}, {p.form.BtnNext, 3},
                          {p.form.BtnPrev, 2}, {p.form.SpeedButton2, 3}, {p.form.SpeedButton1, 1},
                          {p.form.BtnPrev, 1}};
    for (const Step& s : steps) {
        s.button->click();
        EXPECT_EQ(p.form.PageNumber, s.page);
        // Page numbers count from 1 and the offsets from 0, so page n is read at pages[n - 1].
        EXPECT_EQ(p.form.CurrentPage(), reader.PageAt(pages[s.page - 1].toLongLong()));
        EXPECT_EQ(p.Label(), QStringLiteral("ﾍﾟｰｼﾞ: %1/3").arg(s.page));
    }
}

TEST(Preview, OnePageStaysOnPageOne) {
    test::ScratchDir dir;
    const QString file = dir.file("prv.dat");
    Preview p(file, RecordPages(file, 2));
    // With a single page, every paging button leaves the label at 1/1.
    for (QToolButton* b : {p.form.BtnNext, p.form.BtnPrev, p.form.SpeedButton1, p.form.SpeedButton2}) {
        b->click();
        EXPECT_EQ(p.form.PageNumber, 1);
        EXPECT_EQ(p.Label(), QStringLiteral("ﾍﾟｰｼﾞ: 1/1"));
    }
}

TEST(Preview, MissingPageFileShowsNoPage) {
    test::ScratchDir dir;
    // The file was never recorded, yet the two offsets still give the form a second page to move
    // to; reading it yields an empty page.
    Preview p(dir.file("none.dat"), {"0", "100"});
    p.form.BtnNext->click();
    EXPECT_TRUE(p.form.CurrentPage().isEmpty());
}

TEST(Preview, ZoomModes) {
    test::ScratchDir dir;
    const QString file = dir.file("prv.dat");
    Preview p(file, RecordPages(file, 12));
    EXPECT_EQ(p.form.ZoomSW, 3);  // starts fitting the width
    EXPECT_EQ(p.form.Panel2->x(), 30);
    p.form.BtnFit->click();
    EXPECT_EQ(p.form.ZoomSW, 1);
    // Fitting the page keeps the panel within the form less a 28-pixel margin; the height also
    // leaves out the Panel1 bar, with one pixel of slack.
    EXPECT_LE(p.form.Panel2->width(), p.form.width() - 28);
    EXPECT_LE(p.form.Panel2->height(), p.form.height() - p.form.Panel1->height() - 28 + 1);
    // The last page switches to 100 % at the next resize; the first keeps the mode.
    p.form.SpeedButton1->click();
    EXPECT_EQ(p.form.ZoomSW, 1);
    // The fit scale survives the move to the last page until the window is resized.
    const int fitScale = p.form.FZoomScale;
    p.form.SpeedButton2->click();
    EXPECT_EQ(p.form.FZoomScale, fitScale);
    p.form.show();
    p.form.resize(900, 650);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.form.FZoomScale, 100);
    EXPECT_EQ(p.form.Panel2->width(), p.form.IniWidth);
    p.form.BtnHaba->click();
    // Fitting the width allows 68 pixels of the 900-pixel form; with an IniWidth of 800, for
    // instance, the scale would be 832 * 100 / 800 = 104.
    EXPECT_EQ(p.form.FZoomScale, qRound((900 - 68) * 100.0 / p.form.IniWidth));
}

TEST(Preview, WheelScrollsByTwentyFourPixelsWithinTheRange) {
    test::ScratchDir dir;
    const QString file = dir.file("prv.dat");
    Preview p(file, RecordPages(file, 5));
    p.form.show();
    p.form.BtnOrg->click();
    QScrollBar* bar = p.form.ScrollBox1->verticalScrollBar();
    // The range must exceed 48, two 24-pixel steps, so that the downward steps below are not cut
    // short by the maximum.
    ASSERT_GT(bar->maximum(), 48);
    auto wheel = [&](int delta) {
        // The angle delta is (0, delta): 120 is one notch, positive scrolls up and negative
        // scrolls down.
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(p.form.ScrollBox1->viewport(), &e);
    };
    bar->setValue(10);
    // From 10, one notch up would reach -14 and stops at 0; one notch down from 0 gives 24.
    wheel(120);
    EXPECT_EQ(bar->value(), 0);
    wheel(-120);
    EXPECT_EQ(bar->value(), 24);
    bar->setValue(bar->maximum() - 5);
    // Five pixels from the end, a 24-pixel step stops at the maximum.
    wheel(-120);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(Preview, PrintButtonShowsAPrinterAndAnswersRetry) {
    test::ScratchDir dir;
    const QString file = dir.file("prv.dat");
    Preview p(file, RecordPages(file, 5));
    const QImage shown = p.form.BtnPrt->icon().pixmap(QSize(18, 18)).toImage();
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(shown, programPicture(QStringLiteral("document-print"), kToolPictureInset).pixmap(QSize(18, 18)).toImage());
    // A zero-delay timer fires only once exec's event loop runs, so the click lands while the
    // dialog is open and exec returns the button's answer.
    QTimer::singleShot(0, p.form.BtnPrt, &QToolButton::click);
    EXPECT_EQ(p.form.exec(), TFrmPrv2::kRetry);
    QTimer::singleShot(0, p.form.Button1, &QPushButton::click);
    EXPECT_EQ(p.form.exec(), TFrmPrv2::kCancel);
}

// Shown modally, the preview offers no minimise button, and minimised all
// the same (by a window manager's key) it comes back as it was: the print
// dialog behind it waits for it.
TEST(Preview, AModalPreviewIsNeverLeftMinimised) {
    test::ScratchDir dir;
    const QString file = dir.file("prv.dat");
    Preview p(file, RecordPages(file, 5));
    EXPECT_FALSE(p.form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(p.form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(p.form.windowFlags() & Qt::WindowCloseButtonHint);
    Qt::WindowStates afterMinimise = Qt::WindowMinimized;
    // The nested timer reads the state only after the calls posted by the minimise have run, then
    // clicks Button1 so that exec returns.
    QTimer::singleShot(0, &p.form, [&] {
        p.form.setWindowState(Qt::WindowMinimized);
        // Looked at once the calls posted meanwhile have run.
        QTimer::singleShot(0, &p.form, [&] {
            afterMinimise = p.form.windowState();
            p.form.Button1->click();
        });
    });
    EXPECT_EQ(p.form.exec(), TFrmPrv2::kCancel);
    EXPECT_FALSE(afterMinimise & Qt::WindowMinimized);
}
