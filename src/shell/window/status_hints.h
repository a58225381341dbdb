// The input hints and key legends of the main window's status bar.
//
// The estimate window's field handlers name a hint number when a field or a
// grid column gets the focus; panel 0 shows the hint and panel 1 the key
// legend that fits the field and the state of the detail grid. The table is
// plain data so that it can be looked up and tested without any window.
#pragma once

#include <QString>
#include <QStringList>

namespace nm {

// Hint numbers run from 0 to kLastStatusHint; 23 and 25 have no text.
inline constexpr int kLastStatusHint = 68;

// The hint of panel 0 for a hint number; empty for a number without text.
QString statusHintText(int hint);

// Key legends of panel 1.
QString legendDefault();        // "[キャンセル：Esc]"
QString legendLineSelection();  // hint 38, moving through the lines
QString legendGridEntry();      // a detail column while a row is being edited
QString legendGridBrowse();     // a detail column while no row is being edited

// Every text panel 0 (the hints), panel 1 (the legends) or panel 4 (the
// text export's steps) can show; none for the other panels.
QStringList statusPanelTexts(int panel);

// True for the hints of the detail grid's columns, whose legend depends on
// the grid's state.
bool isGridColumnHint(int hint);

// What the estimate window's detail grid is doing when a hint is shown.
struct GridEntryState {
    bool gridAcceptsTyping = false;  // wEditFLG = 1
    bool rowInBrowse = false;        // the line data source is not editing a row
};

struct StatusHint {
    QString hint;    // panel 0
    QString legend;  // panel 1
};

// SetStatusMsg's choice of texts for a hint number.
StatusHint statusHintFor(int hint, const GridEntryState& grid);

// Panel 3: the default labour-rate column ("歩掛 3", or "歩掛 選択" for 0).
QString kakeKuPanelText(int kakeKu);

}  // namespace nm
