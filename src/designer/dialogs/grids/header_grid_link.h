// The header grid that the detail and take-off grid dialogs make for a grid
// of the Detail band when "明細ﾍｯﾀﾞ" is checked, and what becomes of it when
// the box is unchecked on a linked grid.
#pragma once

#include <QMessageBox>
#include <QString>

#include <cstdint>

class QPushButton;
class QWidget;

namespace nm {
class TNMMeisaiGridEx;
}

namespace nm::designer {

class DesignerHost;

// The answers of the question whether to delete a linked header grid.
enum class UnlinkAnswer { Delete, Unlink, Cancel };

// TFrDlg1: the question "確認" whether to delete the linked header grid,
// with "削除する(&D)", "リンクを解除(&U)" and "キャンセル(&C)" (the default
// and the escape button).
class TFrDlg1 : public QMessageBox {
public:
    explicit TFrDlg1(QWidget* parent);
    // The answer by the button that closed the dialog; Cancel when none did.
    UnlinkAnswer Answer() const;

    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnUnlink = nullptr;
    QPushButton* BtnCancel = nullptr;
};

// Shows TFrDlg1 and answers.
UnlinkAnswer AskUnlinkBox(QWidget* parent);

// The link fields of a detail or take-off grid.
struct GridLink {
    QString& object;
    uint16_t& number;
};
template <typename Grid>
GridLink LinkOf(Grid& grid) {
    return {grid.LinkObject, grid.LinkNo};
}

// A new detail grid as the header of `grid`, the two linked both ways: in
// the Column Header band when it is shown, else one detail row high at the
// foot of the Page Header; its logical size taken from its screen bounds.
// Null when none could be made.
TNMMeisaiGridEx* NewHeaderGrid(DesignerHost& form, const QWidget& grid, GridLink link);

// The link let go after the question: both grids lose link number and
// name; "削除する" deletes the header grid as well.
void ReleaseHeaderGrid(DesignerHost& form, GridLink link, UnlinkAnswer answer);

}  // namespace nm::designer
