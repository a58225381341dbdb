// TFrmIImg: the property dialog of a picture: its own size or the frame's,
// a new picture read from a file, the picture written to a file, and the
// transparent background.
#pragma once

#include "designer/dialogs/objects/object_dialog.h"

#include <QByteArray>
#include <QImage>

#include <QPointer>

#include <functional>
#include <vector>

class QCheckBox;

namespace nm {
class TNMImageEx;
}

namespace nm::designer {

class TFrmIImg : public TForm5 {
public:
    explicit TFrmIImg(DesignerHost& form);

    void Button1Click() override;
    // Cancel puts back the picture the image had when the dialog opened.
    void reject() override;
    // 読込み... and 書き込み...: the file dialogs, then ReadPicture or
    // WritePicture with the name chosen.
    void Button3Click();
    void btSaveClick();
    // The picture of the file (".jpg" as JPEG, anything else as a bitmap)
    // shown at once; a file that cannot be read is named and changes
    // nothing. False then.
    bool ReadPicture(const QString& path);
    // The picture to the file, whole or not at all: ".jpg" as JPEG,
    // anything else as a bitmap. False, after the message, when it failed.
    bool WritePicture(const QString& path);

    QCheckBox* CkBox1 = nullptr;  // 元の大きさと同じ
    QCheckBox* CkBox2 = nullptr;  // 枠の大きさに合わせる (hidden)
    QCheckBox* CkTran1 = nullptr;  // 画像の背景を透明にする
    QPushButton* Button3 = nullptr;  // 読込み...
    QPushButton* btSave = nullptr;   // 書き込み...
    // The name, without its folder, of the picture file read in the dialog.
    QString NewBit;
    // Where the write command asks for the file name; a dialog unless a
    // test sets another. Empty is a cancel.
    std::function<QString(QWidget*)> ChooseSaveFile;

private:
    void LoadFlags();

    // The pictures as they were when the dialog opened, of each image
    // whose picture a read changed.
    struct KeptPicture {
        QPointer<TNMImageEx> image;
        QImage picture;
        QByteArray data;
    };
    std::vector<KeptPicture> kept_;
};

}  // namespace nm::designer
