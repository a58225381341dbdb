// The guides follow the field that has the focus in an estimate window.
//
// Entering a cover-sheet field or a detail column with a code-guide kind sets
// the guide's kind (TblIndex); a visible guide switches to that master, and
// with automatic guide display ("ガイド自動表示(&A)") a hidden guide is
// switched and shown without taking the focus. Fields without a guide hide a
// visible guide while automatic display is on. F1 in such a field shows the
// guide and puts the focus on its list.
#pragma once

#include <QString>

namespace nm {

class EstimateHost;

// The code-guide kind of a cover-sheet control ("EditTeiCD" gives 0), or
// kNoGuide.
// "ガイド自動表示" is checked: guides follow the cursor.
bool AutoGuideOn();

int coverGuideKind(const QString& control);
// The code-guide kind of a detail-grid column ("fTani" gives 4), or kNoGuide
// for the columns on which the guide is hidden.
int detailColumnGuideKind(const QString& field);

// The entry rule: `kind` is the entered field's kind or kNoGuide;
// `autoDisplay` is the check mark of "ガイド自動表示(&A)".
void followGuideKind(int kind, bool autoDisplay);
// F1 in a field with a guide: switched to the kind, shown when hidden, and
// the focus on its list.
void showGuideForKind(int kind);

// Entry of the window's focused cover-sheet control, and entry of the detail
// grid's selected column (the code guide's kind; while automatic display is
// on and the grid has no column-entry handler of its own, also the material
// guide: shown in the code column except on a construction-item call,
// hidden elsewhere).
void followCoverControl(EstimateHost& window, const QString& control);
void followDetailColumn(EstimateHost& window);

// What switching automatic display on asks of the guides, by the window's
// page: the cover sheet follows its focused control and hides the material
// guide; the detail page runs the grid's column entry; the material summary
// hides both guides.
void guidesFollowFocus(EstimateHost& window);

// Installs the focus hooks on the window's cover-sheet edits and detail
// grid; called once when the window is built.
void attachGuideFollowing(EstimateHost& window);

}  // namespace nm
