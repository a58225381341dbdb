// The report layouts that a fresh data folder starts with: an estimate, an
// estimate with the construction-item tree, an invoice, a cost breakdown, a
// material summary and a purchase order, each on A4, and the layouts of the
// list prints, the estimate list (A4 landscape) and the item master list,
// written with the layout codec. The installer of a data folder writes them
// into its layout folder and names the estimate ones in the ini section
// "ReportFiles", slot by slot; a start writes the list layouts into a
// layout folder that lacks them.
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

// The list print layouts: "件名一覧表" (kind 6) and "品名マスターリスト"
// (kind 4).
std::vector<DefaultLayout> DefaultListLayouts();

// Writes every layout, the list layouts included, as name + ".rp8" into `folder`, each whole or not at
// all; a file of that name already there is left as it is. Returns the
// names of the slot layouts in slot order; false with the message in
// `error` when one could not be written.
bool WriteDefaultLayouts(const QString& folder, QStringList* names, QString* error);
// Writes the list layouts that `folder` lacks, each whole; the files there
// are left as they are.
bool WriteDefaultListLayouts(const QString& folder, QString* error);

}  // namespace nm
