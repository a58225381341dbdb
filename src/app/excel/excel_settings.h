// M7expexl.dat: the Excel export dialog's choices in the work folder, eight
// lines of CP932 text ended by CR LF.
//
//   1  paper index, then "1"/"0" for borders, page breaks, sheet per item,
//      lump-sum price blank, speed ("210000")
//   2-4 the cover's greeting lines   5 EdJiyo   6 EdKei   7 EdZenyo
//   8  the title source index followed by EdHyodai
#pragma once

#include "app/excel/excel_estimate.h"

#include <QByteArray>
#include <QString>

namespace nm {

// The choices the file's text restores over `options`: the lines present
// are applied, the rest keep what they were. A first line of four
// characters or fewer is ignored; an index that is no digit or out of its
// list's range keeps that control's default.
ExcelOptions ExcelOptionsFromText(const QString& text, ExcelOptions options = {});
// The file's eight lines for the options.
QByteArray ExcelSettingsBytes(const ExcelOptions& options);

// Reads the file at `path` (the defaults when there is none) and writes it
// whole (Error when it cannot be written).
ExcelOptions LoadExcelSettings(const QString& path);
void SaveExcelSettings(const QString& path, const ExcelOptions& options);

}  // namespace nm
