// TFrImage; see picture_window.h.
#include "masters/pictures/picture_window.h"

#include "controls/control_errors.h"
#include "controls/data_source.h"
#include "masters/pictures/picture_parts.h"
#include "platform/db/table.h"
#include "platform/messages.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace nm {

// Ok and Cancel start disabled until takePending runs. Cancel rejects the dialog, dropping any
// pending picture.
TFrImage::TFrImage(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrImage"));
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto tool = [this](const char* name, const char* caption) {
        QAction* a = ToolBar1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromUtf8(caption));
        return a;
    };
    BtSelect = tool("BtSelect", "読込");
    BtReal = tool("BtReal", "実寸");
    BtCopy = tool("BtCopy", "コピー");
    BtPaste = tool("BtPaste", "ペースト");
    BtOk = tool("BtOk", "登録");
    BtCancel = tool("BtCancel", "キャンセル");
    BtDelete = tool("BtDelete", "削除");
    BtOk->setEnabled(false);
    BtCancel->setEnabled(false);
    connect(BtSelect, &QAction::triggered, this, [this] { BtSelectClick(); });
    connect(BtReal, &QAction::triggered, this, [this] { BtRealClick(); });
    connect(BtCopy, &QAction::triggered, this, [this] { BtCopyClick(); });
    connect(BtPaste, &QAction::triggered, this, [this] { BtPasteClick(); });
    connect(BtOk, &QAction::triggered, this, [this] { BtOkClick(); });
    connect(BtCancel, &QAction::triggered, this, &QDialog::reject);
    connect(BtDelete, &QAction::triggered, this, [this] { BtDeleteClick(); });
    Image2 = new TPictureLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Image2, 1);
    resize(480, 360);
    // The default asks with the file dialog; a caller may replace it.
    choosePictureFile = [this] { return AskPictureFile(this); };
}

// The tool bar is hidden before BtRealClick, so that call takes the branch that sizes the window
// to the picture alone. The window is then centred on the primary screen's available area, using
// the new size.
void TFrImage::ShowAsViewer(const QImage& image, const QString& caption) {
    ToolBar1->hide();
    setWindowTitle(caption);
    Image2->SetPicture(image);
    BtRealClick();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Keeps the line for OK and delete. With no table, an inactive or empty one, or no fImage bytes,
// real size, delete and copy turn off and the label keeps what it had. A picture that fails to
// decode shows its message and leaves the label unchanged.
void TFrImage::DrawImage(PictureLine line) {
    line_ = std::move(line);
    const bool empty = !line_.table || !line_.table->Active() || line_.table->IsEmpty() ||
                       line_.table->FieldByName("fImage").AsBytes().isEmpty();
    if (empty) {
        for (QAction* a : {BtReal, BtDelete, BtCopy}) a->setEnabled(false);
        return;
    }
    try {
        Image2->SetPicture(StoredPicture(line_.table->FieldByName("fImage")));
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

// The picture is shown but not stored until OK; every action that needs a picture turns on.
void TFrImage::takePending(const PendingPicture& picture) {
    pending_ = picture;
    Image2->SetPicture(picture.image);
    for (QAction* a : {BtOk, BtCancel, BtDelete, BtReal, BtCopy}) a->setEnabled(true);
}

void TFrImage::BtSelectClick() {
    const QString path = choosePictureFile();
    if (!path.isEmpty()) LoadFile(path);
}

void TFrImage::LoadFile(const QString& path) {
    if (const auto picture = PendingFromFile(path)) takePending(*picture);
}

// With the tool bar visible, the width is the picture's unless it is narrower than the Cancel
// button's right edge plus 8; then the window keeps its width. The height adds the bar. For a
// 100x80 picture and a Cancel edge at 300, the minimum is 308, so a 480-wide window stays 480 wide
// and its height is the bar's height plus 80.
void TFrImage::BtRealClick() {
    const QImage& image = Image2->Picture();
    if (image.isNull()) return;
    Image2->SetNaturalSize(true);
    if (ToolBar1->isVisible()) {
        int width = image.width();
        // With no widget for Cancel the minimum is 0, and the picture's width always applies.
        const int minimum = ToolBar1->widgetForAction(BtCancel)
                                ? ToolBar1->widgetForAction(BtCancel)->geometry().right() + 8
                                : 0;
        if (width < minimum) width = this->width();
        resize(width, ToolBar1->sizeHint().height() + image.height());
    } else {
        resize(image.size());
    }
}

// Copies the shown picture, pending or stored.
void TFrImage::BtCopyClick() { CopyToClipboard(Image2->Picture()); }

void TFrImage::BtPasteClick() {
    if (const auto picture = PendingFromClipboard()) takePending(*picture);
}

void TFrImage::BtOkClick() {
    // Needs a line with both table and source, and a pending picture (LoadSW not 0).
    if (!line_.table || !line_.source || pending_.LoadSW == 0) return;
    const bool stored = RunReported([this] {
        line_.source->Edit();
        StorePicture(line_.table->FieldByName("fImage"), pending_);
        line_.source->RecordChanged();
        // In whole-row selection nothing else posts the line; otherwise the
        // grid does when the user leaves it.
        if (line_.rowSelect && line_.rowSelect()) line_.source->Post();
    });
    // changed runs whether or not storing succeeded. Only success accepts, so a failure keeps the
    // window open.
    if (line_.changed) line_.changed();
    if (stored) accept();
}

void TFrImage::BtDeleteClick() {
    if (!line_.table || !line_.source) return;
    if (showMessage(QStringLiteral("この画像を削除しますか？"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    // A delete posts the line in every selection mode.
    RunReported([this] {
        line_.source->Edit();
        line_.table->FieldByName("fImage").Clear();
        line_.source->RecordChanged();
        line_.source->Post();
    });
    // After the attempt, changed runs, the picture is cleared, and OK, Cancel, copy and real size
    // turn off, while delete, load and paste keep their state.
    if (line_.changed) line_.changed();
    pending_ = {};
    Image2->SetPicture({});
    for (QAction* a : {BtCopy, BtReal, BtOk, BtCancel}) a->setEnabled(false);
}

}  // namespace nm
