/*
 * Edits a picture object: its sizing flags, its transparency, and its picture read from or written
 * to a file. The constructor builds the controls, FormCreate fills the number and geometry, and
 * LoadFlags reads the flags. A read replaces the shown picture at once and stores the picture each
 * image had before its first read, so Cancel can put it back. OK copies the flags and the new file
 * name into the image and applies the geometry.
 */
#include "designer/dialogs/objects/image_dialog.h"

#include "designer/editing/designer_host.h"
#include "designer/editing/object_creation.h"
#include "designer/editing/surface_editor.h"
#include "designer/files/file_dialogs.h"
#include "designer/surface/design_surface.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/screen_units.h"
#include "platform/errors.h"
#include "platform/jpeg_image.h"
#include "platform/messages.h"
#include "platform/replace_file.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nm::designer {

namespace {

// Only the suffix "jpg", in any case, counts as JPEG, so a ".jpeg" name is written as a bitmap.
bool IsJpegName(const QString& path) { return QFileInfo(path).suffix().toLower() == QLatin1String("jpg"); }

// Returns the first chosen file, or an empty string on cancel, which btSaveClick takes as doing
// nothing.
QString AskPictureSaveFile(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(QtNameFilters(kPictureFilter));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

TFrmIImg::TFrmIImg(DesignerHost& form) : TForm5(form, QStringLiteral("絵")), ChooseSaveFile(AskPictureSaveFile) {
    setObjectName(QStringLiteral("FrmIImg"));
    auto* size = new QGroupBox(QStringLiteral("絵の大きさ"), this);
    CkBox1 = new QCheckBox(QStringLiteral("元の大きさと同じ"), size);
    CkBox1->setObjectName(QStringLiteral("CkBox1"));
    CkBox2 = new QCheckBox(QStringLiteral("枠の大きさに合わせる"), size);
    CkBox2->setObjectName(QStringLiteral("CkBox2"));
    // CkBox2 is hidden and disabled, yet its state is still loaded from Stretch and stored back to
    // it on OK.
    CkBox2->setEnabled(false);
    CkBox2->setVisible(false);
    auto* sizeColumn = new QVBoxLayout(size);
    sizeColumn->addWidget(CkBox1);
    sizeColumn->addWidget(CkBox2);
    Button3 = new QPushButton(QStringLiteral("読込み..."), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    btSave = new QPushButton(QStringLiteral("書き込み..."), this);
    btSave->setObjectName(QStringLiteral("btSave"));
    auto* options = new QGroupBox(QStringLiteral("オプション"), this);
    CkTran1 = new QCheckBox(QStringLiteral("画像の背景を透明にする"), options);
    CkTran1->setObjectName(QStringLiteral("CkTran1"));
    (new QVBoxLayout(options))->addWidget(CkTran1);
    auto* files = new QHBoxLayout;
    files->addWidget(Button3);
    files->addWidget(btSave);
    files->addStretch();
    Body->addWidget(size);
    Body->addLayout(files);
    Body->addWidget(options);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(btSave, &QPushButton::clicked, this, [this] { btSaveClick(); });
    // FormCreate runs only after every control exists, because it builds the tab order from the
    // children present.
    FormCreate();
    LoadFlags();
}

void TFrmIImg::LoadFlags() {
    auto* image = dynamic_cast<TNMImageEx*>(Object());
    if (!image) return;
    CkBox1->setChecked(image->AutoSize);
    CkBox2->setChecked(image->Stretch);
    CkTran1->setChecked(image->testAttribute(Qt::WA_TranslucentBackground));
    // An empty NewBit makes OK leave FileName alone until a picture is read.
    NewBit.clear();
}

void TFrmIImg::Button3Click() {
    const QString path = form_.ChoosePictureFile(this);
    if (!path.isEmpty()) ReadPicture(path);
}

bool TFrmIImg::ReadPicture(const QString& path) {
    auto* image = dynamic_cast<TNMImageEx*>(Object());
    if (!image) return false;
    QImage picture;
    // On a read error the message is shown, and the picture, NewBit and the kept list stay
    // unchanged.
    try {
        picture = ReadPictureFile(path);
    } catch (const Error& error) {
        showError(error.message());
        return false;
    }
    // Only an image's first read stores its picture. After two reads in a row, Cancel goes back to
    // the opening picture, not the middle one. Entries are kept per image because the number box
    // can switch the dialog to another image.
    const bool kept = std::any_of(kept_.begin(), kept_.end(), [&](const KeptPicture& k) { return k.image == image; });
    if (!kept) kept_.push_back({image, image->Picture(), image->PictureData()});
    image->SetPicture(picture);
    NewBit = QFileInfo(path).fileName();
    return true;
}

void TFrmIImg::btSaveClick() {
    const QString path = ChooseSaveFile(this);
    if (!path.isEmpty()) WritePicture(path);
}

bool TFrmIImg::WritePicture(const QString& path) {
    auto* image = dynamic_cast<TNMImageEx*>(Object());
    // Without a picture there is nothing to write, so no file is touched.
    if (!image || image->Picture().isNull()) return false;
    QByteArray bytes;
    if (IsJpegName(path)) {
        bytes = EncodeJpeg(image->Picture());
    } else {
        // Any name not ending in .jpg is encoded as BMP in memory, so the file is only touched
        // once all its bytes exist.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image->Picture().save(&buffer, "BMP");
    }
    // The result of the replacement, with the message shown on failure, is the result of the
    // write.
    return replaceFileWithBytes(path, bytes, QStringLiteral("画像ファイルを保存できません。\r\n%1").arg(path));
}

void TFrmIImg::Button1Click() {
    auto* image = dynamic_cast<TNMImageEx*>(Object());
    // A selection that is not a picture falls back to the base dialog's OK.
    if (!image) return TForm5::Button1Click();
    // The edits are checked first, so a bad number leaves the image and the undo record untouched.
    if (!ReadEdits()) return;
    // The undo record holds just this object, with its size and then its details under kind 6.
    form_.UndoObjs.resize(1);
    form_.SetUndoSize(0, image);
    form_.Editor()->DrawSizeRect(false);
    RecordUndoDetails(6, form_.UndoObjs[0], form_.UndoText, image);
    // wasAuto lets only a change from off to on of 元の大きさと同じ set the size edits to the picture's
    // own size.
    const bool wasAuto = image->AutoSize;
    image->AutoSize = CkBox1->isChecked();
    image->Stretch = CkBox2->isChecked();
    image->setAttribute(Qt::WA_TranslucentBackground, CkTran1->isChecked());
    if (!NewBit.isEmpty()) image->FileName = NewBit;
    form_.UndoKind = 6;
    if (!wasAuto && image->AutoSize && !image->Picture().isNull()) {
        // The picture's own size.
        const int ppi = form_.Surface()->PixelsPerInch();
        // The picture's pixels are converted to mm at the surface's pixels per inch and shown with
        // one decimal.
        edWidth->setText(QString::number(PixelsToMm(image->Picture().width(), ppi), 'f', 1));
        edHeight->setText(QString::number(PixelsToMm(image->Picture().height(), ppi), 'f', 1));
    }
    image->update();
    // The edits are read again because the picture's own size may just have been written into
    // them.
    ApplyGeometry(*ReadEdits());
    accept();
}

void TFrmIImg::reject() {
    // Cancel restores each kept image that still exists, since a deleted one reads as null. Its
    // stored data is loaded when it had any, otherwise the stored image is set.
    for (const KeptPicture& k : kept_) {
        if (!k.image) continue;
        if (k.data.isEmpty()) k.image->SetPicture(k.picture);
        else k.image->LoadPicture(k.data);
    }
    TForm5::reject();
}

}  // namespace nm::designer
