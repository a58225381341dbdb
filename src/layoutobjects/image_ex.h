// TNMImageEx: a picture of a layout.
#pragma once

#include "layoutobjects/layout_control.h"
#include "layoutobjects/printable_size.h"

#include <QImage>

namespace nm {

class TNMImageEx : public TNMLayoutControl {
public:
    void Accept(LayoutObjectVisitor& visitor) override { visitor.VisitImage(*this); }
    explicit TNMImageEx(QWidget* owner = nullptr);

    TNMPrintableSize Size;
    QString FileName;
    bool Stretch = true;
    bool Center = false;
    bool AutoSize = false;

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    // Takes the picture from file bytes (bitmap, JPEG, PNG). Bytes that are
    // no picture leave the picture empty (drawn as nothing) and return false.
    bool LoadPicture(const QByteArray& bytes);
    // The file bytes the picture was taken from; empty when it was set as
    // pixels (SetPicture) or failed to load.
    const QByteArray& PictureData() const { return data_; }

    void PaintOn(DrawingDevice& device) override;

private:
    QImage picture_;
    QByteArray data_;
};

}  // namespace nm
