// TFrmIHGrd: the property dialog of a take-off grid, a row of column pairs
// (a quantity column and a multiplier column) that all share the widths of
// the first pair. Besides the rules, counts and fill of the line grid
// dialog it edits the text settings of the first pair, the two pair widths
// and the link to a detail header grid showing one heading per pair. In a
// header band it shows the position, rules and counts only.
#pragma once

#include "designer/dialogs/grids/detail_columns.h"
#include "designer/dialogs/grids/header_grid_link.h"
#include "designer/dialogs/grids/line_grid_dialog.h"
#include "designer/dialogs/grids/text_controls.h"

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace nm {
class TNMHiroiGrid;
}

namespace nm::designer {

class TFrmIHGrd : public TFrmILGrd {
public:
    explicit TFrmIHGrd(DesignerHost& form);

    void Button1Click() override;
    // The up-down of the column count: the total width from the widths
    // stored in the grid, not from those being typed.
    void UpDown1Click();
    // Either pair width left: the total width from the typed pair widths.
    void EdHaba1Exit();
    // A typed total width: both pair widths scaled to it.
    void edWidthExit();

    // The font colour OK gives the first pair.
    QColor ColColor;
    // The font, spacing and alignments of the first pair.
    TextControls Text;
    QCheckBox* cYen = nullptr;       // ￥ﾏｰｸ
    QCheckBox* cKanma = nullptr;     // ３桁区切り
    QLineEdit* EdHaba1 = nullptr;    // 数量
    QLineEdit* EdHaba2 = nullptr;    // 倍数
    QCheckBox* CkHeader = nullptr;   // 明細ﾍｯﾀﾞ
    // The text, width and link settings, hidden in a header band.
    QWidget* TextPanel = nullptr;
    // Where OK asks what becomes of the header grid when 明細ﾍｯﾀﾞ was
    // unchecked on a linked grid; a message box unless a test sets another.
    std::function<UnlinkAnswer(QWidget*)> AskUnlink;

protected:
    void LoadObject() override;

private:
    void SetTextData(const TNMHiroiGrid& grid);
    void SetLinkData(const TNMHiroiGrid& grid);
    void SetHeaderGrid(TNMHiroiGrid& grid);
    // The pair widths typed, in fixed point; false when one is no number.
    bool TypedPair(qint64* first, qint64* second) const;

    // MeiCols: the columns of the grid the dialog opened on.
    std::vector<TMeisaiColumn> meiCols_;
    bool loading_ = false;
};

}  // namespace nm::designer
