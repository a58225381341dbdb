// "置換": a text is replaced in the item name, item number and unit of the
// chosen items. Only rows whose texts change are recorded for Undo and
// posted (so the others keep their automatic master colour).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace nm {

class TFrmDbm;

// Replaces every occurrence of `from` in `text` by `to`, from the left,
// never inside replaced text; without `caseSensitive` the letters a-z and
// A-Z match each other (no other letters do). True when anything changed.
bool ReplaceText(QString& text, const QString& from, const QString& to, bool caseSensitive);

struct ReplaceRequest {
    QString from, to;
    bool caseSensitive = false;
    QStringList fields;  // of fMei, fHinban, fTani
};

// The warning for a request that cannot run, and the edit it names (0 the
// old text, 1 the new text); nothing when it can run.
struct ReplaceRefusal {
    QString message;
    int focus = 0;
};
std::optional<ReplaceRefusal> CheckReplace(const ReplaceRequest& request);

// Runs the replacement over the items of `codes`; one transaction.
void ReplaceItemTexts(TFrmDbm& dbm, const QString& workFolder, const std::vector<int>& codes,
                      const ReplaceRequest& request);

}  // namespace nm
