// Drawing of the built-in SVG pictures at any size.
#include "controls/program_pictures.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace nm {

namespace {

// Draws the SVG afresh for every size and device pixel ratio asked for, so a
// picture is as sharp at 36 x 36 as at 18 x 18. Disabled buttons get the
// picture greyed as the style greys any other.
class SvgIconEngine : public QIconEngine {
public:
    SvgIconEngine(std::shared_ptr<QSvgRenderer> renderer, qreal inset)
        : renderer_(std::move(renderer)), inset_(inset) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal side = std::min(rect.width(), rect.height());
        // Whole pixels for the margin keep lines drawn on the grid sharp.
        const qreal margin = std::floor(side * inset_);
        const qreal inner = side - 2 * margin;
        const QRectF box(rect.x() + (rect.width() - side) / 2 + margin,
                         rect.y() + (rect.height() - side) / 2 + margin, inner, inner);
        if (mode != QIcon::Disabled) {
            renderer_->render(painter, box);
            return;
        }
        const QSize device = rect.size() * painter->device()->devicePixelRatioF();
        const QPixmap greyed = pixmap(device, mode, QIcon::Off);
        painter->drawPixmap(rect, greyed);
    }

    // Qt asks for the size in screen pixels and sets the ratio itself.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            paint(&p, QRect(QPoint(0, 0), size), QIcon::Normal, state);
        }
        if (mode == QIcon::Disabled && qApp) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pm, &option);
        }
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new SvgIconEngine(renderer_, inset_); }
    QString key() const override { return QStringLiteral("nm_svg"); }

private:
    std::shared_ptr<QSvgRenderer> renderer_;
    qreal inset_;
};

}  // namespace

int toolPictureSize(int dpi) { return dpi >= 144 ? 36 : 18; }

int toolIconSize(qreal logicalDpi, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    return qRound(toolPictureSize(qRound(logicalDpi * ratio)) / ratio);
}

int toolIconSize(const QScreen* screen) {
    return screen ? toolIconSize(screen->logicalDotsPerInch(), screen->devicePixelRatio()) : toolPictureSize(96);
}

QIcon svgPicture(const QString& path, qreal inset) {
    if (!QFile::exists(path)) return {};
    auto renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid() || renderer->defaultSize().isEmpty()) return {};
    return QIcon(new SvgIconEngine(std::move(renderer), inset));
}

QIcon programPicture(const QString& name, qreal inset) {
    if (name.isEmpty()) return {};
    return svgPicture(QStringLiteral(":/pictures/") + name + QStringLiteral(".svg"), inset);
}

}  // namespace nm
