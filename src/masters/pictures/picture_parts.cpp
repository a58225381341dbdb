// Shared parts of the picture panel and window; see picture_parts.h.
#include "masters/pictures/picture_parts.h"

#include "platform/messages.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>

namespace nm {

QString AskPictureFile(QWidget* owner) {
    // PictureFileFilter limits the choice; Cancel gives an empty string.
    return QFileDialog::getOpenFileName(owner, QString(), QString(), PictureFileFilter());
}

// A read that throws shows its message and yields nullopt, so callers act only on a value.
std::optional<PendingPicture> PendingFromFile(const QString& path) {
    try {
        return ReadPictureFile(path);
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

std::optional<PendingPicture> PendingFromClipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // A clipboard without an image yields nothing and shows no message; only a failure while
    // converting the image shows one.
    if (!data || !data->hasImage()) return std::nullopt;
    try {
        return PictureFromBitmap(clipboard->image());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

void CopyToClipboard(const QImage& image) {
    // With no clipboard or a null image, the clipboard is left as it was.
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard && !image.isNull())
        clipboard->setImage(image);
}

TPictureLabel::TPictureLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    // A 1x1 minimum lets layouts shrink the label below its pixmap, so rescale can fit the picture
    // to the smaller size.
    setMinimumSize(1, 1);
}

void TPictureLabel::SetPicture(const QImage& image) {
    image_ = image;
    rescale();
}

void TPictureLabel::SetNaturalSize(bool natural) {
    natural_ = natural;
    // Natural size fixes the label to the picture's pixel size.
    if (natural_ && !image_.isNull()) setFixedSize(image_.size());
    rescale();
}

void TPictureLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    rescale();
}

void TPictureLabel::rescale() {
    // Scales from the kept image every time, not from the last pixmap, so repeated resizes do not
    // blur it. An 800x600 picture in a 400x400 label shows at 400x300.
    if (image_.isNull()) {
        clear();
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(image_);
    setPixmap(natural_ ? pixmap : pixmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace nm
