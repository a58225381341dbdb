// The report layouts that a fresh data folder starts with: an estimate, an
// estimate with the construction-item tree, an invoice, a cost breakdown, a
// material summary and a purchase order, each on A4, written with the layout
// codec. The installer of a data folder writes them into its layout folder
// and names them in the ini section "ReportFiles", slot by slot.
#pragma once

#include "layoutfile/layout_file.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace nm {

struct DefaultLayout {
    QString name;  // file name without folder and extension
    char kind;     // report kind character of the header
    LayoutFile file;
};

// The layouts in slot order (slot 1 first).
std::vector<DefaultLayout> DefaultLayouts();

// Writes every layout as name + ".rp8" into `folder`, each whole or not at
// all; a file of that name already there is left as it is. Returns the
// names in slot order; false with the message in `error` when one could not
// be written.
bool WriteDefaultLayouts(const QString& folder, QStringList* names, QString* error);

}  // namespace nm
