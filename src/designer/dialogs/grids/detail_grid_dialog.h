// TFrmIMGrd: the property dialog of a detail grid. Besides the rules,
// counts and fill of the line grid dialog it edits the grid's columns on a
// working copy (which print item or text each column shows, their order
// and widths) and the link to the detail header grid above it. By its band
// the grid is the detail grid proper ("明細ｸﾞﾘｯﾄﾞ"), a detail header
// ("明細ﾍｯﾀﾞ") or a totals area ("合計欄").
#pragma once

#include "designer/dialogs/grids/column_dialogs.h"
#include "designer/dialogs/grids/detail_columns.h"
#include "designer/dialogs/grids/header_grid_link.h"
#include "designer/dialogs/grids/line_grid_dialog.h"
#include "layoutfile/printitems/print_item_picker.h"

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QTableWidget;

namespace nm {
class TNMMeisaiGridEx;
}

namespace nm::designer {

class TFrmIMGrd : public TFrmILGrd {
public:
    explicit TFrmIMGrd(DesignerHost& form);

    void Button1Click() override;
    void SrcGrdClick();
    // 追加登録 (also a double click on the item list), 登録, 空白,
    // 空白挿入, 削除.
    void BtnAddClick();
    void BtnEditClick();
    void BtSpaceClick();
    void btnAddSpClick();
    void BtnDelClick();
    // ｶﾗﾑ内の余白...: the grid's cell margins, set at once.
    void BtColOffClick();
    // 詳細... (also a double click on the column list): the column detail
    // dialog for a column with a print item, else the column text dialog
    // (文字入力...).
    void DisGrdClick();
    void BtDetailClick();
    void BtMojiClick();
    // What the column dialogs chose, applied to the chosen column or, for
    // the font and the vertical position, to every column.
    void SetColKData(TFrmColK& dialog, int slot);
    void SetColK2Data(TFrmColK2& dialog, int slot);
    // A typed total width spread over the last column.
    void edWidthExit();

    // The slots of the columns in list order.
    const std::vector<int>& Order() const { return order_; }
    const DetailColumns& Columns() const { return cols_; }
    // The print item listed in a row of the item list; whether it is used.
    int SrcCode(int row) const;
    bool SrcUsed(int row) const;
    // Moves a column row, as dragging it does.
    void MoveRow(int from, int to);

    QLabel* SrcLabel = nullptr;      // 明細項目
    QTableWidget* SrcGrd = nullptr;  // No., 列
    QLabel* Arrow = nullptr;         // →
    QLabel* DisLabel = nullptr;      // 選択項目
    QTableWidget* DisGrd = nullptr;  // the columns in order
    QPushButton* BtnEdit = nullptr;   // 登録
    QPushButton* BtSpace = nullptr;   // 空白
    QPushButton* BtnAdd = nullptr;    // 追加登録
    QPushButton* btnAddSp = nullptr;  // 空白挿入
    QPushButton* BtnDel = nullptr;    // 削除
    QPushButton* BtMoji = nullptr;    // 文字入力...
    QPushButton* BtDetail = nullptr;  // 詳細...
    QCheckBox* CkHeader = nullptr;    // 明細ﾍｯﾀﾞ
    QPushButton* BtColOff = nullptr;  // ｶﾗﾑ内の余白...
    // Where OK asks what becomes of the header grid when 明細ﾍｯﾀﾞ was
    // unchecked on a linked grid; a message box unless a test sets another.
    std::function<UnlinkAnswer(QWidget*)> AskUnlink;
    // Where the margin button asks for the margins (TFrColOff).
    std::function<bool(QWidget*, TNMMeisaiGridEx&)> EditMargins;
    // How the column dialogs are shown; exec unless a test sets another.
    std::function<int(QDialog&)> RunColumnDialog;

protected:
    void LoadObject() override;

private:
    void SetGridData(TNMMeisaiGridEx& grid);
    void ShowColumns();
    void ShowSourceList();
    void SetTotalWidth();
    void SetUsed(int code, bool used);
    QString CaptionOf(int slot) const;
    int AppendBlank();
    void InsertBlank(int row);
    void ResetCount();
    void SetHeaderGrid(TNMMeisaiGridEx& grid);
    void SortLinkGrid(TNMMeisaiGridEx& grid);
    QString SampleText(int code) const;
    // The layout's default font, which new columns take.
    LayoutFont DefaultColumnFont() const;
    bool HeaderItemShownElsewhere(const TNMMeisaiGridEx& header, int code) const;
    void ApplyFontAndLayout(ColumnDialog& dialog, TMeisaiColumn& column, bool wrapKeepsTop);
    void ApplyWidth(ColumnDialog& dialog, TMeisaiColumn& column);

    DetailColumns cols_;
    std::vector<int> order_;
    std::vector<printitems::PickerRow> srcRows_;
    int band_ = 0;
    bool counting_ = false;
};

}  // namespace nm::designer
