// The drawing of one text of an estimate document's band (fixed text or
// print item), beyond what DrawItemText does: the line's colour and bold,
// print items shrunk until they fit their frame (measured on the printer),
// the item name indented by the construction-item depth, and the detail
// line recorded in the print-overflow table when its name, name parts,
// remarks or part number still do not fit.
#pragma once

#include <QColor>

namespace nm {

class DrawingDevice;
class TFrmQr0;
class TNMLabelEx;

// `fontColor` invalid: the label's own colour. `fit`: the form's ScaleFlg.
// Mode and offsets as DrawItemText. In a preview a "ＭＳ 明朝" or
// "ＭＳ ゴシック" item shrunk to 8 points or less is drawn one pixel
// tighter per character; on paper it keeps its spacing.
void DrawMeisaiCell(TFrmQr0& owner, DrawingDevice& canvas, const TNMLabelEx& label,
                    const QColor& fontColor, bool bold, bool fit, int mode, int offsetY,
                    int offsetX);

}  // namespace nm
