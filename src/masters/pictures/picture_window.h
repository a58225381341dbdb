// TFrImage: the picture window. For the item editor a viewer of a picture at
// its actual size ("実寸大"); for the main window's "明細の画像(&G)" the
// editor of the picture of the active estimate's current detail line.
#pragma once

#include "app/masters/pictures/item_picture.h"

#include <QDialog>
#include <functional>

class QAction;
class QToolBar;

namespace nm {

namespace db {
class Table;
}
class TDataSource;
class TPictureLabel;

// The detail line whose picture the window edits.
struct PictureLine {
    db::Table* table = nullptr;      // the estimate's line table (TblMei)
    TDataSource* source = nullptr;   // its data source
    // The detail grid is in whole-row selection (the window then posts).
    std::function<bool()> rowSelect;
    // The estimate has changed.
    std::function<void()> changed;
};

class TFrImage : public QDialog {
    Q_OBJECT
public:
    explicit TFrImage(QWidget* owner = nullptr);

    TPictureLabel* Image2 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction* BtSelect = nullptr;  // "読込"
    QAction* BtReal = nullptr;    // "実寸"
    QAction* BtCopy = nullptr;    // "コピー"
    QAction* BtPaste = nullptr;   // "ペースト"
    QAction* BtOk = nullptr;      // "登録"
    QAction* BtCancel = nullptr;  // "キャンセル"
    QAction* BtDelete = nullptr;  // "削除"

    int LoadSW() const { return pending_.LoadSW; }

    // The viewer: tool bar hidden, the picture at its actual size.
    void ShowAsViewer(const QImage& image, const QString& caption);
    // Shows the picture of the line (an unreadable one gives its message).
    void DrawImage(PictureLine line);

    void BtSelectClick();
    void LoadFile(const QString& path);
    void BtRealClick();
    void BtCopyClick();
    void BtPasteClick();
    void BtOkClick();
    void BtDeleteClick();

    std::function<QString()> choosePictureFile;

private:
    void takePending(const PendingPicture& picture);

    PictureLine line_;
    PendingPicture pending_;
};

}  // namespace nm
