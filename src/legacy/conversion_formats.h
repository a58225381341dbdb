// The formats the open estimate can be saved in for other installations:
// one row per item of the conversion dialog, with its texts, its writer and
// what it cannot hold.
//
// A format's writer joins by its function in the row's `write` (and its
// losses in `losses`); a row without a writer is shown disabled.
#pragma once

#include "estimatefile/nm8/nm8_window.h"
#include "platform/db/table.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace nm {

// The estimate to convert: the window's tables, its header table on the
// estimate's row, and the data module's tables of the estimate.
struct ConversionSource {
    db::Table& header;    // TblKen of the window, on the estimate's row
    db::Table& lines;     // TblMei of the window
    db::Table& items;     // TblKbn of the window
    db::Table& grid;      // M7Grid (TblGrd)
    db::Table& memo;      // M9memo (TblMem)
    db::Table& repNames;  // M10RepName (TblRep)
    db::Table* saveLog = nullptr;  // M10MisLog of the window (TblMLog)
    nm8::WindowState window;       // tree switch, display pattern, memo tab captions
    QString reportFolder;          // the layout folder
    // The columns of the window's detail grid in display order, for the
    // formats that keep the grid as shown rather than M7Grid's patterns.
    std::vector<nm8::GridColumnState> gridColumns;
};

// Writes the whole estimate into `path` (a work file the caller puts in the
// target's place). Raises Error on failure.
using ConversionWriter = void (*)(const QString& path, const ConversionSource& source);
// The lines of the question before writing: what the format cannot hold of
// the estimate; empty when nothing is lost.
using ConversionLosses = QStringList (*)(const ConversionSource& source);

struct ConversionFormat {
    int item;                 // 1 to 9, the order of the dialog's choices
    const char* caption;      // the choice's text
    const char* filter;       // the save dialog's filter, "text|pattern"
    const char* defaultExt;   // added to a name typed without an extension
    const char* extension;    // the extension that selects this writer
    ConversionWriter write;   // nullptr: not written yet, the choice disabled
    ConversionLosses losses;  // nullptr: nothing lost
    // Written only with construction item numbers 1 to 199.
    bool itemsBelow200;
};

inline constexpr int kConversionFormats = 9;
using ConversionFormats = std::array<ConversionFormat, kConversionFormats>;
const ConversionFormats& conversionFormats();

// The row of a file name's extension (from its last dot; in any case), or
// nullptr when it is none of the nine.
const ConversionFormat* conversionFormatOf(const ConversionFormats& formats, const QString& fileName);

// The filter as the save dialog takes it: "ネモリアV7 (*.nm7)".
QString dialogFilter(const ConversionFormat& format);
// The same for a filter of the form "description|pattern": the
// description, followed by the pattern in brackets unless it ends with them.
QString dialogFilter(const QString& filter);

// The name with its extension replaced by `extension` (appended to a name
// without one); the folder stays.
QString changeFileExt(const QString& fileName, const QString& extension);
// The extension of a file name, from its last dot after the folder; empty
// when it has none.
QString extractFileExt(const QString& fileName);

}  // namespace nm
