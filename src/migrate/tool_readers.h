// The tool's readers of the older estimate files: the estimate program's
// readers with the tool's reading rules (estimatefile/legacy/reading_rules.h),
// on the tool's tables under "FrmMis_cpy". Versions 6 and older are read as
// files of fixed-size records (an empty one is refused, a part record at the
// end is not read), memo pieces of versions without memo pages go into one
// memo row, the grid columns of versions 1 to 4 are appended to M7Grid as
// print kind 1, the display pattern and memo tab titles stay on the tool
// (the tree switch is not taken), and a refusal comes back as a message
// instead of a box, so that a batch run logs it and goes on.
#pragma once

#include "estimatefile/legacy/reading_rules.h"
#include "migrate/conv_tables.h"

#include <QString>

#include <functional>

namespace nm::migrate {

// What the readers leave on the tool for the writer, and the settings the
// DOS reader uses.
struct ToolState {
    quint16 MeiPatNo = 1;
    QString fMem1Str, fMem2Str;
    int gKinHa = 1;
    int gGenKei = 1;
};

// The version of a file read as a DOS file.
inline constexpr int kDosVersion = 100;
// The result of a refused file.
inline constexpr int kRefused = 1;

struct ReadOutcome {
    int version = 0;  // the file's version word; kRefused when refused
    QString refusal;  // the refusal's message with the file's name
};

// Reads `fileName` by its extension (case ignored: ".nm7", ".nm6", ".nm5",
// ".nm4", ".nv4", else as versions 1 to 3) into the open work tables.
// MeiPatNo starts at 1 and the memo titles empty; versions 7 and 6 set what
// they store. Raises the readers' errors (unreadable or damaged file).
// `completeLine`, when given, sees each line of versions 1 to 7 before it is
// appended (ReadingRules::completeLine); without it the lines are read as
// the estimate program reads them.
ReadOutcome ReadOldFile(const QString& fileName, ConvTables& tables, ToolState& state,
                        const std::function<void(legacy::LineBeingRead&)>& completeLine = {});

}  // namespace nm::migrate
