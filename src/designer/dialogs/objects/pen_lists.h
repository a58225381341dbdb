// The drawn lists of the shape and grid dialogs: pen widths and pen styles
// shown as lines (or as a text such as "細線"), one entry a row.
#pragma once

#include <QListWidget>
#include <QPen>

#include <vector>

namespace nm::designer {

struct PenEntry {
    QString text;  // drawn instead of a line when not empty
    int width = 0;
    Qt::PenStyle style = Qt::SolidLine;
};

// A list drawing its entries as lines from 4 pixels inside the left edge
// to 4 pixels inside the right edge at the entry's middle; the chosen entry
// inverted; a disabled list in the button-face colour.
class PenList : public QListWidget {
public:
    PenList(QWidget* parent, const char* name, const std::vector<PenEntry>& entries);

    // While set, only the first entry is drawn (a wide pen is solid only).
    void SetOnlyFirst(bool only);
    bool OnlyFirst() const { return onlyFirst_; }

private:
    bool onlyFirst_ = false;
};

// The five pen styles in list order: solid, dash, dot, dash-dot,
// dash-dot-dot; the entry of a style, -1 for one not among them.
extern const Qt::PenStyle kListedPenStyles[5];
int PenStyleEntry(Qt::PenStyle style);
std::vector<PenEntry> PenStyleEntries();

}  // namespace nm::designer
