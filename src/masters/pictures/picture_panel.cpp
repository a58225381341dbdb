// The item picture panel; see picture_panel.h.
#include "masters/pictures/picture_panel.h"

#include "controls/control_errors.h"
#include "controls/data_source.h"
#include "masters/pictures/picture_parts.h"
#include "masters/pictures/picture_window.h"
#include "platform/db/table.h"
#include "platform/messages.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace nm {

// Ok and Cancel start disabled. Only takePending enables them, when a loaded or pasted picture
// waits to be stored.
TPicturePanel::TPicturePanel(db::Table& items, TDataSource& source, QWidget* parent)
    : QWidget(parent), items_(items), source_(source) {
    setObjectName(QStringLiteral("PnImage"));
    auto* tools = new QToolBar(this);
    auto tool = [&](const char* name, const char* caption) {
        QAction* a = tools->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromUtf8(caption));
        return a;
    };
    SpGFile = tool("SpGFile", "画像読み込み");
    SpGCopy = tool("SpGCopy", "画像ｺﾋﾟｰ");
    SpGPaste = tool("SpGPaste", "画像貼り付け");
    SpGDsp = tool("SpGDsp", "実寸大");
    SpGOk = tool("SpGOk", "登録");
    SpGCancel = tool("SpGCancel", "ｷｬﾝｾﾙ");
    SpGDel = tool("SpGDel", "画像削除");
    SpGOk->setEnabled(false);
    SpGCancel->setEnabled(false);
    connect(SpGFile, &QAction::triggered, this, [this] { SpGFileClick(); });
    connect(SpGCopy, &QAction::triggered, this, [this] { SpGCopyClick(); });
    connect(SpGPaste, &QAction::triggered, this, [this] { SpGPasteClick(); });
    connect(SpGDsp, &QAction::triggered, this, [this] { SpGDspClick(); });
    connect(SpGOk, &QAction::triggered, this, [this] { SpGOkClick(); });
    connect(SpGCancel, &QAction::triggered, this, [this] { SpGCancelClick(); });
    connect(SpGDel, &QAction::triggered, this, [this] { SpGDelClick(); });
    Image1 = new TPictureLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("画像"), this));
    layout->addWidget(tools);
    layout->addWidget(Image1, 1);
    setMinimumWidth(200);
    // The default asks with the file dialog; replacing this function changes what SpGFileClick
    // gets.
    choosePictureFile = [this] { return AskPictureFile(this); };
}

// Drops any pending picture and redraws from the current row's fImage. With no open table or an
// empty one, the picture is blanked and the actions keep their state. An empty field allows only
// paste. A field that fails to decode puts the exception text in the label. A readable picture
// enables copy, paste, view and delete.
void TPicturePanel::ShowHinImage() {
    pending_ = {};
    SpGOk->setEnabled(false);
    SpGCancel->setEnabled(false);
    if (!items_.Active() || items_.IsEmpty()) {
        Image1->SetPicture({});
        return;
    }
    const db::Field& field = items_.FieldByName("fImage");
    if (field.IsNull() || field.AsBytes().isEmpty()) {
        Image1->SetPicture({});
        for (QAction* a : {SpGCopy, SpGDsp, SpGDel}) a->setEnabled(false);
        SpGPaste->setEnabled(true);
        return;
    }
    QImage image;
    try {
        image = StoredPicture(field);
    } catch (const std::exception& e) {
        // The damaged picture stays stored; the panel says why it shows none.
        Image1->SetPicture({});
        // This comes after SetPicture({}), whose rescale clears the label, so the text is not
        // wiped.
        Image1->setText(QString::fromUtf8(e.what()));
        return;
    }
    Image1->SetPicture(image);
    for (QAction* a : {SpGCopy, SpGPaste, SpGDsp, SpGDel}) a->setEnabled(true);
}

// Shows the picture without storing it; Ok and Cancel now decide what happens to it. View and
// delete turn on, while copy and paste keep their state.
void TPicturePanel::takePending(const PendingPicture& picture) {
    pending_ = picture;
    Image1->SetPicture(picture.image);
    for (QAction* a : {SpGOk, SpGCancel, SpGDsp, SpGDel}) a->setEnabled(true);
}

void TPicturePanel::SpGFileClick() {
    const QString path = choosePictureFile();
    // An empty path is the dialog's Cancel.
    if (!path.isEmpty()) LoadFile(path);
}

void TPicturePanel::LoadFile(const QString& path) {
    // PendingFromFile has already shown any error, so a failed read changes nothing here.
    if (const auto picture = PendingFromFile(path)) takePending(*picture);
}

// Copies whatever the label shows, which may be a pending picture that is not yet stored.
void TPicturePanel::SpGCopyClick() { CopyToClipboard(Image1->Picture()); }

void TPicturePanel::SpGPasteClick() {
    if (const auto picture = PendingFromClipboard()) takePending(*picture);
}

void TPicturePanel::SpGOkClick() {
    // LoadSW 0 is taken as nothing pending.
    if (pending_.LoadSW == 0 || !items_.Active()) return;
    // Puts the row into edit, stores the picture and flags the change, but does not post. When
    // RunReported returns false, Ok and Cancel stay enabled so the user can try again or cancel.
    const bool stored = RunReported([this] {
        source_.Edit();
        StorePicture(items_.FieldByName("fImage"), pending_);
        source_.RecordChanged();
    });
    if (!stored) return;
    SpGOk->setEnabled(false);
    SpGCancel->setEnabled(false);
}

void TPicturePanel::SpGCancelClick() {
    SpGOk->setEnabled(false);
    SpGCancel->setEnabled(false);
    // Discards the pending picture by reloading the stored one.
    ShowHinImage();
}

void TPicturePanel::SpGDelClick() {
    if (!items_.Active() || items_.IsEmpty()) return;
    if (showMessage(QStringLiteral("この画像を削除しますか？"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    // Clears fImage in the row in edit without posting; on a false result the panel keeps showing
    // the picture.
    const bool cleared = RunReported([this] {
        source_.Edit();
        items_.FieldByName("fImage").Clear();
        source_.RecordChanged();
    });
    if (!cleared) return;
    pending_ = {};
    Image1->SetPicture({});
    for (QAction* a : {SpGOk, SpGCancel, SpGDsp, SpGDel}) a->setEnabled(false);
}

// Opens a modal viewer over the top-level window. It shows the label's picture, pending or stored,
// with the row's fMei as the title, or no title when there is no current row.
void TPicturePanel::SpGDspClick() {
    if (Image1->Picture().isNull()) return;
    TFrImage viewer(window());
    viewer.ShowAsViewer(Image1->Picture(),
                        items_.Active() && !items_.IsEmpty() ? items_.FieldByName("fMei").AsString() : QString());
    viewer.exec();
}

}  // namespace nm
