// Writing a workbook model (workbook.h) to an .xlsx file through
// libxlsxwriter's public interface. The file is written whole or not at all
// through replace_file.h: a failed write leaves the old file and no half
// file.
#pragma once

#include "platform/workbook/workbook.h"

#include <QString>

namespace nm::xlsx {

// The face every cell carries, in whose digits the writers count column
// widths; the file stores them in digits of the library's own workbook face.
inline constexpr const char* kCellFont = "ＭＳ Ｐゴシック";

// Raises Error with "ファイル … を作成できません。" when the file cannot be
// written, with the reason where one is known (a read-only target, the
// library's error).
void WriteWorkbook(const Workbook& book, const QString& path);

}  // namespace nm::xlsx
