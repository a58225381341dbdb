// What an estimate window contributes to a .nm8 file and takes back from it.
//
// The file routines sit below the windows, so the window's state crosses as
// plain values: the writer is given them, the reader returns them and the
// opening code applies them to the new window.
#pragma once

#include <QString>

#include <vector>

namespace nm::nm8 {

// Record 0 bytes 592-594 and 598-631.
struct WindowState {
    bool treeHidden = false;       // the construction-item tree is hidden (TreeViewSW)
    quint16 detailPattern = 0;     // the current detail pattern (MeiPatNo)
    QString memoTab1, memoTab2;    // captions of the memo tabs (gMem1Str, gMem2Str)
};

// One column of the window's detail grid, as a backup copy stores it.
struct GridColumnState {
    QString fieldName;
    int width = 0;
    bool readOnly = false;
    qint32 colour = 0;       // background
    qint32 fontColour = 0;
    int titleAlignment = 0;  // 0 left, 1 right, 2 centre
};

// Modes of a write.
inline constexpr int kModeWindow = 0;  // an estimate open in a window
inline constexpr int kModeImport = 2;  // an estimate without a window

}  // namespace nm::nm8
