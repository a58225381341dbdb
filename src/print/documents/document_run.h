// Running a document on a layout file: finding the layout of a report name
// in the layout folder and loading it into a document form by its kind of
// file. The print dialog and the material summary page start documents
// through these.
#pragma once

#include "layoutfile/layout_reader.h"

#include <QString>

namespace nm {

class TFrmQr0;

// The layout file of a report name: the first of name + ".rp8", ".rp6",
// ".rp5", ".rp4", ".rp2", ".nrp" in `folder` that exists; empty when none
// (and for an empty name or one that leaves the folder).
QString FindLayoutFile(const QString& folder, const QString& name);

// Loads the layout into the form: 225-byte layouts by the extensions
// ".rp8", ".rp6", ".rp5", ".rp4", ".rp2", any other as an old 193-byte
// layout. False with the message for the user in `error`.
bool LoadDocumentLayout(TFrmQr0& form, const QString& path, const LayoutLoadContext& context,
                        QString* error);

}  // namespace nm
