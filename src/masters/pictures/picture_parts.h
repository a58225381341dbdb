// What the item picture panel and the picture window share: the open
// dialog for a picture file, the clipboard, and a picture shown scaled
// proportionally in a label.
#pragma once

#include "app/masters/pictures/item_picture.h"

#include <QLabel>
#include <optional>

namespace nm {

// The open dialog with the picture filter; "" for Cancel.
QString AskPictureFile(QWidget* owner);

// The chosen file read as a pending picture; a file that cannot be taken
// gives its message and nothing.
std::optional<PendingPicture> PendingFromFile(const QString& path);
// The clipboard's bitmap, when it holds one that can be taken.
std::optional<PendingPicture> PendingFromClipboard();
void CopyToClipboard(const QImage& image);

// A label that shows its picture scaled proportionally into its size, or
// at the picture's natural size.
class TPictureLabel : public QLabel {
public:
    explicit TPictureLabel(QWidget* parent = nullptr);
    void SetPicture(const QImage& image);
    const QImage& Picture() const { return image_; }
    void SetNaturalSize(bool natural);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rescale();
    QImage image_;
    bool natural_ = false;
};

}  // namespace nm
