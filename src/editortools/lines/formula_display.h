// The calculation formula of a formula line in readable form, as the line
// properties dialog shows it: the formula letters replaced by the names of
// the values they stand for. The stored formula is not changed.
#pragma once

#include <QString>

namespace nm {

// SikiToText: "A" 単価, "B" 原価, "V" 定価; "T" (the selected labour rate)
// first becomes the letter of labour-rate column `kakeColumn` (1 C, 2 D,
// 3 Q, 4 R, 5 S; another column leaves "T"); then "C", "D", "Q", "R", "S"
// 歩1-歩5, "E"-"I" 労A-労E, "J" 単価率, "K" 見積計, "L" 原価計, "M" 歩計(見積),
// "N" 歩計(原価), "O" 数量計(見積), "P" 数量計(原価). Plain substring
// replacement in this order, so the letters the later steps bring in are
// not replaced again.
QString SikiToText(QString formula, int kakeColumn);

}  // namespace nm
