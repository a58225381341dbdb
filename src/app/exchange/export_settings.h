// The settings file of an export dialog (ExpMei50.dat, ExpZai50.dat): the
// output kind, the cover switch and the two chosen field lists. CP932 text,
// CR LF lines:
//   kind "," cover                       e.g. "1,1"
//   1000 + rows, labels, fields          only when header fields are chosen
//   2000 + rows, labels, fields
// where rows counts the heading row and labels and fields are comma text
// of the grid column from its heading ("項目名", and empty for the fields).
#pragma once

#include "app/exchange/chosen_fields.h"

#include <QByteArray>
#include <QString>

namespace nm {

struct ExportSettings {
    int kind = 0;  // 0 tab text, 1 CSV, 2 HTML, 3 Excel
    bool cover = true;
    ChosenFields header;
    ChosenFields detail;
};

// The kinds this program writes; a stored kind outside them reads as 0.
inline constexpr int kExportKindCount = 4;

QByteArray exportSettingsBytes(const ExportSettings& settings);

// Applies a settings file's bytes to `settings`: what the file holds
// replaces the defaults, a part it lacks or cannot be read leaves them. A
// kind or row count that is not a number gives the defaults.
void readExportSettings(const QByteArray& bytes, ExportSettings& settings);

// Reads the file when it exists (nothing changes otherwise).
void loadExportSettings(const QString& path, ExportSettings& settings);
// Writes the file whole (temporary file, then rename); raises Error.
void saveExportSettings(const QString& path, const ExportSettings& settings);

}  // namespace nm
