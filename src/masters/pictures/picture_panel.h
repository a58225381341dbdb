// PnImage: the picture panel of the item page, beside the item grid while
// "画像表示切替" is down. It shows the current item's picture and loads,
// pastes, stores ("登録", into the row in edit; the user posts it) and
// deletes it.
#pragma once

#include "app/masters/pictures/item_picture.h"

#include <QWidget>
#include <functional>

class QAction;
class QToolBar;

namespace nm {

namespace db {
class Table;
}
class TDataSource;
class TPictureLabel;

class TPicturePanel : public QWidget {
    Q_OBJECT
public:
    TPicturePanel(db::Table& items, TDataSource& source, QWidget* parent = nullptr);

    TPictureLabel* Image1 = nullptr;
    QAction* SpGFile = nullptr;    // "画像読み込み"
    QAction* SpGCopy = nullptr;    // "画像ｺﾋﾟｰ"
    QAction* SpGPaste = nullptr;   // "画像貼り付け"
    QAction* SpGDsp = nullptr;     // "実寸大"
    QAction* SpGOk = nullptr;      // "登録"
    QAction* SpGCancel = nullptr;  // "ｷｬﾝｾﾙ"
    QAction* SpGDel = nullptr;     // "画像削除"

    // LoadSW: where the picture waiting to be stored came from.
    int LoadSW() const { return pending_.LoadSW; }

    void ShowHinImage();
    void SpGFileClick();
    void LoadFile(const QString& path);  // the file chosen in the open dialog
    void SpGCopyClick();
    void SpGPasteClick();
    void SpGOkClick();
    void SpGCancelClick();
    void SpGDelClick();
    void SpGDspClick();

    // The open dialog (a test puts an answer in place); "" for Cancel.
    std::function<QString()> choosePictureFile;

private:
    void takePending(const PendingPicture& picture);

    db::Table& items_;
    TDataSource& source_;
    PendingPicture pending_;
};

}  // namespace nm
