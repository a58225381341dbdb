// The designer's settings: its registry values in the current user's key
// "Software\QUARVEL Software", section NMLayoutPro, and the layout folder
// that its file dialogs start in.
#pragma once

#include <QString>

namespace nm::designer {

inline const QString kDesignerRegKey = QStringLiteral("Software\\QUARVEL Software");
inline const QString kDesignerSection = QStringLiteral("NMLayoutPro");

// The snap grid in whole millimetres from "Grid": a value outside 1 to 10
// (or none, or not a number) gives 2, since snapping divides by it.
int ReadGridSize();
void WriteGridSize(int millimetres);

// The folder of the current file, "DataDir"; emptied at start and by New.
void SetDataDir(const QString& folder);
QString DataDir();

// The layout folder, without a trailing "/": "RepDir" of section "PATH" in
// NM101.ini of the program folder; when that is unset, "RepDir" of section
// "NMRA\4.0" of the registry key; when that is unset too, the program
// folder. A folder that does not exist counts as unset.
QString LayoutFolder();

}  // namespace nm::designer
