// Opening estimate files (OpenMisFile) and the readers chosen by extension.
//
// Opening creates a new estimate window, reads the file into the work tables
// under the window's name, brings the rows of older file versions up to the
// current rules, and prepares the window: caption, backup name, cover sheet,
// grid columns and construction-item tree, then the tax-rate and era
// questions. A file that cannot be used leaves no window and no rows: the
// window made for it is closed again, also when an error ends the opening
// half-way (the error then reaches the program's exception handler).
#pragma once

#include "app/calc/item_tree.h"
#include "estimatefile/file_refusal.h"
#include "estimatefile/nm8/nm8_window.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace nm {

namespace db {
class Table;
}

class TFrmDbm;
class TFrmMis;
struct EstimateContext;

// Version codes a reader returns besides the file's own.
inline constexpr int kReadRefused = 1;       // the reader refused the file (see refusal)
inline constexpr int kReadOtherVersion = 2;  // a version this program cannot use

struct EstimateReadResult {
    int version = 0;
    FileRefusal refusal = {};  // with kReadRefused: what the user is shown
    std::optional<nm8::WindowState> window;  // readers of version 6 and later
    // The columns of the window's grid a file of versions 1 to 4 names
    // (widths at 96 dots per inch); none leave the grid as it is.
    std::vector<nm8::GridColumnState> gridColumns = {};
};

// A reader fills the work tables with the file's estimate under `key`.
using EstimateReader =
    std::function<EstimateReadResult(const QString& file, const QString& key, TFrmDbm& dbm)>;

// Registers the reader of an extension (".nm7", lower case). The extension
// "" is the reader of every extension without its own.
void registerEstimateReader(const QString& extension, EstimateReader reader);
// The reader for a file by its extension in lower case (".nm8" is built in);
// an empty function when there is none.
EstimateReader estimateReaderFor(const QString& fileName);

// The window caption of a file: its name without the path and without its
// last four characters (the extension with its point).
QString estimateCaption(const QString& fileName);

// True when an open estimate's header fPass names the file, compared in
// upper case.
bool estimateAlreadyOpen(TFrmDbm& dbm, const QString& fileName);

// What the fix-ups of an opened estimate take from the settings.
struct OpenSettings {
    int gKinHa = 1;
    int gTaniPer = 0;
};

// Steps 7 to 10 of the opening, without a window: the root item when it is
// missing, the fix-ups chosen by the version code, the era check and the
// item flags of the whole tree. Answers the era check's result (kEraKnown
// or kEraUnknown). Leaves the data module's tables closed. Raises
// KouTreeDamaged for an estimate whose tree loops. The calling lines read
// for that check go to `calls` when given (the window's tree is built from
// them).
int prepareOpenedEstimate(TFrmDbm& dbm, EstimateContext& ctx, const QString& key, int version,
                          CallLines* calls = nullptr);

// Open modes.
inline constexpr int kOpenNormal = 0;
inline constexpr int kOpenPresentAs = 1;  // command line: shown under `presentAs`
inline constexpr int kOpenAsNew = 2;      // an unsaved estimate (fPass empty)

// OpenMisFile. Answers the new window, the active FrmMis, or nullptr when
// nothing was opened (already open, refused, other version). Errors after
// the window was created close it and are raised again.
TFrmMis* OpenMisFile(const QString& fileName, int mode, const QString& presentAs = {});

// Open1Click's file dialog: the filters of every version; empty when
// cancelled.
QString askEstimateFile(QWidget* parent);

}  // namespace nm
