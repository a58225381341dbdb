// The creation tools of the design surface: on the release that ends a
// press on a band while a creation tool is down, the tool's creator makes
// the object (a label, a print item chosen in the picker, a shape, a
// picture read from a file, a line grid, a detail grid or a take-off grid)
// at the press point or in the drawn rectangle, and selects it.
#pragma once

#include <QImage>
#include <QString>

namespace nm::designer {

class SurfaceEditor;
class DesignerHost;

// The filter of the picture open dialog.
extern const QString kPictureFilter;

// Whether the tool down is the line grid or the detail grid tool, which
// may draw below the first detail row.
bool CreatesSpanningGrid(const DesignerHost& form);

// Runs the creator of the tool down, with the editor's hook taken off
// while it runs; afterwards the select tool is down and the new object, if
// any, selected.
void CreateToolObject(DesignerHost& form, SurfaceEditor& editor);

// A detail grid made on the band as the detail grid tool makes it, added
// to the surface and selected alone.
QWidget* CreateDetailGrid(DesignerHost& form, SurfaceEditor& editor, int band);

// A picture file as the picture tool reads it: ".jpg" (any letter case)
// decoded as JPEG, anything else as a bitmap. Raises nm::Error with the
// message for a file that cannot be read, is damaged or is too large.
QImage ReadPictureFile(const QString& path);

}  // namespace nm::designer
