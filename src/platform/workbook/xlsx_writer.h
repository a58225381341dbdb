// Writing a workbook model (workbook.h) to an .xlsx file through
// libxlsxwriter. The file is written under a temporary name beside the
// target and takes the target's name only once complete: a failed write
// leaves the old file and no half file.
#pragma once

#include "platform/workbook/workbook.h"

#include <QString>

namespace nm::xlsx {

// The face every cell carries and the workbook's own face, in whose digits
// Excel counts the column widths the writers set.
inline constexpr const char* kCellFont = "ＭＳ Ｐゴシック";
// Excel's height of a row in that face at 11 points.
inline constexpr double kDefaultRowHeight = 13.5;

// Raises Error with "ファイル … を作成できません。" when the file cannot be written.
void WriteWorkbook(const Workbook& book, const QString& path);

}  // namespace nm::xlsx
