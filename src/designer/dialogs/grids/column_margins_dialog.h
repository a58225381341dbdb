// TFrColOff "ｶﾗﾑ余白設定": the space between a detail grid's cell borders
// and its texts, in millimetres.
#pragma once

namespace nm {
class TNMMeisaiGridEx;
}

class QWidget;

namespace nm::designer {

// Shows the grid's OffRect; on OK the grid takes the four margins at once
// (x 10, halves away from zero). False on Cancel.
bool AskColumnMargins(QWidget* parent, TNMMeisaiGridEx& grid);

}  // namespace nm::designer
