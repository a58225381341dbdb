// The print preview (see preview_window.h).
#include "print/preview_window.h"

#include "controls/program_pictures.h"
#include "device/emf_player.h"
#include "device/painter_device.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace nm {

namespace {

// Nearest integer, a half going to the even neighbour.
int Nearest(double v) { return int(std::nearbyint(v)); }

// The page sheet's picture: the recorded page played at the sheet's size.
class PageImage : public QWidget {
public:
    // Keeps a reference to the dialog, which owns this widget through Panel2 and the scroll
    // contents, so the dialog always outlives it.
    PageImage(const TFrmPrv2& preview, QWidget* parent) : QWidget(parent), preview_(preview) {}

protected:
    // The header gives the recorded page's size in device pixels, and the painter is scaled from
    // that size to the sheet's size. For example, a page 794 pixels wide shown on a sheet 397 wide
    // is drawn at 0.5. An empty or unreadable page paints nothing, which leaves Panel2's white.
    // Errors from playing the page are ignored.
    void paintEvent(QPaintEvent*) override {
        const QByteArray& page = preview_.CurrentPage();
        EmfInfo info;
        QString error;
        if (page.isEmpty() || !ReadEmfHeader(page, &info, &error)) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(double(width()) / std::max(1, info.devicePixels.width()),
                      double(height()) / std::max(1, info.devicePixels.height()));
        PainterDevice device(&painter, DeviceCaps{});
        PlayEmf(page, device, &error);
    }

private:
    const TFrmPrv2& preview_;
};

// Creates a tool button with a caption and tooltip and adds it to the bar. The caller keeps the
// returned pointer to connect it.
QToolButton* ToolButton(QWidget* parent, QLayout* layout, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    layout->addWidget(b);
    return b;
}

}  // namespace

TFrmPrv2::TFrmPrv2(const QString& pageFile, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("印刷ﾌﾟﾚﾋﾟｭｰ"));
    // A window with a title, maximise and close buttons, and no minimise
    // button (see changeEvent).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(this);
    auto* bar = new QHBoxLayout(Panel1);
    BtnFit = ToolButton(Panel1, bar, QStringLiteral("Fit"), QStringLiteral("全体を収める"));
    BtnOrg = ToolButton(Panel1, bar, QStringLiteral("100"), QStringLiteral("100%に"));
    BtnHaba = ToolButton(Panel1, bar, QStringLiteral("幅"), QStringLiteral("幅を合わせる"));
    SpeedButton1 = ToolButton(Panel1, bar, QStringLiteral("|<"), QStringLiteral("最初のﾍﾟｰｼﾞ"));
    BtnPrev = ToolButton(Panel1, bar, QStringLiteral("<"), QStringLiteral("前のﾍﾟｰｼﾞ"));
    BtnNext = ToolButton(Panel1, bar, QStringLiteral(">"), QStringLiteral("次のﾍﾟｰｼﾞ"));
    SpeedButton2 = ToolButton(Panel1, bar, QStringLiteral(">|"), QStringLiteral("最後のﾍﾟｰｼﾞ"));
    BtnPrt = ToolButton(Panel1, bar, QString(), QStringLiteral("印刷"));
    BtnPrt->setIcon(programPicture(QStringLiteral("document-print"), kToolPictureInset));
    Label1 = new QLabel(Panel1);
    bar->addWidget(Label1);
    bar->addStretch();
    Button1 = new QPushButton(QStringLiteral("閉じる"), Panel1);
    bar->addWidget(Button1);
    layout->addWidget(Panel1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(QPalette(Qt::gray));
    ScrollBox1->setWidget(content);
    // The viewport's wheel events go to eventFilter, which scrolls by a fixed step.
    ScrollBox1->viewport()->installEventFilter(this);
    layout->addWidget(ScrollBox1, 1);
    ShBack = new QFrame(content);
    ShBack->setAutoFillBackground(true);
    ShBack->setPalette(QPalette(Qt::black));
    Panel2 = new QFrame(content);
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
    Panel2->setPalette(QPalette(Qt::white));
    // Sits at 0,0 inside Panel2. FormShow sizes it to the sheet, but only when the page file is
    // open.
    Image1 = new PageImage(*this, Panel2);

    connect(BtnFit, &QToolButton::clicked, this, [this] { BtnFitClick(); });
    connect(BtnOrg, &QToolButton::clicked, this, [this] { BtnOrgClick(); });
    connect(BtnHaba, &QToolButton::clicked, this, [this] { BtnHabaClick(); });
    connect(BtnPrev, &QToolButton::clicked, this, [this] { BtnPrevClick(); });
    connect(BtnNext, &QToolButton::clicked, this, [this] { BtnNextClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(BtnPrt, &QToolButton::clicked, this, [this] { BtnPrtClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { done(kCancel); });

    // When the file cannot be opened, page_ stays empty and pagePixels_ keeps its default size.
    // The page number is still 1.
    if (myFile_.Open(pageFile)) LoadPage(0);
    PageNumber = 1;
    // The first page's width at 100 % is the base for the fit-width and fit-page zooms, including
    // on later pages.
    IniWidth = pagePixels_.width();
    // The whole screen also where no window manager maximises windows.
    if (const QScreen* shown = screen()) setGeometry(shown->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    // resizeEvent does nothing until this flag is set, so resizes during construction do not
    // re-zoom. MetaPos is still empty here, so the label shows 0 pages until the caller sets
    // MetaPos and calls FormShow again.
    created_ = true;
    BtnHabaClick();
}

void TFrmPrv2::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Acts only on a state change into minimised while the dialog is modal.
    if (event->type() != QEvent::WindowStateChange || !isModal() || !(windowState() & Qt::WindowMinimized)) return;
    // A window manager may minimise it all the same (a key of its own): the
    // preview comes back at once, as it was.
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState() & ~Qt::WindowMinimized;
    // The restore is queued to run after the current event has been handled, instead of changing
    // the state from inside the change event.
    QTimer::singleShot(0, this, [this, before] {
        setWindowState(before);
        show();
        raise();
        activateWindow();
    });
}

void TFrmPrv2::LoadPage(qint64 offset) {
    if (!myFile_.IsOpen()) return;
    page_ = myFile_.PageAt(offset);
    // Pages lie back to back, so the next page starts right after this one. When the read failed,
    // page_ is empty and nextOffset_ equals offset, so Next reloads the same place.
    nextOffset_ = offset + page_.size();
    EmfInfo info;
    QString error;
    // When the header cannot be read, the previous page's size is kept.
    if (!page_.isEmpty() && ReadEmfHeader(page_, &info, &error)) pagePixels_ = info.devicePixels;
}

void TFrmPrv2::FormShow() {
    // FZoomScale is a percentage. For example, a page 794 pixels wide at 150 gives a sheet 1191
    // pixels wide.
    const double x = FZoomScale / 100.0;
    Panel2->resize(Nearest(pagePixels_.width() * x), Nearest(pagePixels_.height() * x));
    if (myFile_.IsOpen()) Image1->setGeometry(0, 0, Panel2->width(), Panel2->height());
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    const int cw = width(), ch = height(), pw = Panel2->width(), ph = Panel2->height();
    // The 8 pixels leave room for the 2-pixel shadow and a margin. For example, a window 1280 wide
    // and a sheet 794 wide give a left of (1280 - 802) / 2 = 239.
    const int centredLeft = (cw - (pw + 8)) / 2;
    const int centredTop = (ch - (Panel1->height() + ph + 8)) / 2;
    // When the sheet does not fit below the button bar, its top is 0 instead of a negative centre.
    const int topByHeight = ph >= ch - Panel1->height() - 8 ? 0 : centredTop;
    // Mode 1 (fit page) centres the sheet both ways. Mode 2 (100 %) centres it horizontally only
    // when it fits. Mode 3 (fit width) puts it 30 pixels from the left.
    switch (ZoomSW) {
    case 1: Panel2->move(centredLeft, centredTop); break;
    case 2: Panel2->move(pw < cw - 8 ? centredLeft : 0, topByHeight); break;
    case 3: Panel2->move(30, topByHeight); break;
    default: break;
    }
    // A sheet larger than the window could still get a negative position from the centring, and
    // this clamps it to 0.
    if (Panel2->x() < 0 || Panel2->y() < 0)
        Panel2->move(std::max(0, Panel2->x()), std::max(0, Panel2->y()));
    // The black shadow is created before Panel2, so it stacks beneath it and shows 2 pixels right
    // and below.
    ShBack->setGeometry(Panel2->geometry().translated(2, 2));
    QWidget* content = ScrollBox1->widget();
    // The content is at least as large as the viewport, so the gray fills it. Beyond that it grows
    // to 8 pixels past the shadow, so the scroll bars appear only for a sheet that does not fit.
    content->resize(std::max(ScrollBox1->viewport()->width(), ShBack->geometry().right() + 8),
                    std::max(ScrollBox1->viewport()->height(), ShBack->geometry().bottom() + 8));
    Image1->update();
    Label1->setText(QStringLiteral("ﾍﾟｰｼﾞ: %1/%2").arg(PageNumber).arg(PageCount()));
}

void TFrmPrv2::BtnHabaClick() {
    // The sheet is made 68 pixels narrower than the window. For example, a window 1280 wide with
    // IniWidth 794 gives 1212 / 794 * 100 = 152.6, rounded to 153.
    FZoomScale = Nearest(double(width() - 68) / std::max(1, IniWidth) * 100);
    ZoomSW = 3;
    FormShow();
}

void TFrmPrv2::BtnFitClick() {
    // The height left below the bar, less 28, is turned into a width by the sheet's current aspect
    // ratio, and that width is capped at the window width less 28. For example, height 1000, bar
    // 40 and a sheet 794x1123 give 932 * 794 / 1123 = 659, so the zoom is 659 / 794 * 100 = 83.
    int w = Nearest(double(height() - Panel1->height() - 28) * Panel2->width() /
                    std::max(1, Panel2->height()));
    if (w >= width() - 28) w = width() - 28;
    FZoomScale = Nearest(double(w) / std::max(1, IniWidth) * 100);
    ZoomSW = 1;
    FormShow();
}

void TFrmPrv2::BtnOrgClick() {
    FZoomScale = 100;
    ZoomSW = 2;
    FormShow();
}

void TFrmPrv2::BtnNextClick() {
    // Moves forward by nextOffset_ rather than MetaPos. The page count from MetaPos only bounds
    // the page number.
    if (PageNumber < PageCount()) {
        LoadPage(nextOffset_);
        ++PageNumber;
    }
    FormShow();
}

void TFrmPrv2::BtnPrevClick() {
    if (PageNumber > 1) {
        // MetaPos is 0-based, so index PageNumber - 2 is the start of the page before. For
        // example, from page 3 it loads MetaPos[1], the start of page 2.
        LoadPage(MetaPos[PageNumber - 2].toLongLong());
        --PageNumber;
    }
    FormShow();
}

void TFrmPrv2::SpeedButton1Click() {
    // The first page always starts at byte 0 of the page file.
    LoadPage(0);
    PageNumber = 1;
    FormShow();
}

void TFrmPrv2::SpeedButton2Click() {
    if (!MetaPos.isEmpty()) {
        LoadPage(MetaPos.last().toLongLong());
        PageNumber = PageCount();
    }
    // Switches to mode 2's placement but keeps the current FZoomScale. The next resize then sets
    // 100 %.
    ZoomSW = 2;
    FormShow();
}

void TFrmPrv2::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!created_) return;
    switch (ZoomSW) {
    // Re-applies the current zoom mode so that fit page and fit width follow the window's new
    // size.
    case 1: BtnFitClick(); break;
    case 2: BtnOrgClick(); break;
    case 3: BtnHabaClick(); break;
    default: break;
    }
}

bool TFrmPrv2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        auto* bar = ScrollBox1->verticalScrollBar();
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Each wheel event scrolls 24 pixels, whatever the size of its delta. Returning true keeps
        // the scroll area from also handling the wheel.
        if (delta < 0) bar->setValue(std::min(bar->maximum(), bar->value() + 24));
        if (delta > 0) bar->setValue(std::max(0, bar->value() - 24));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace nm
