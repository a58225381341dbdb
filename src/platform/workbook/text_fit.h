// How wide a cell's text runs in the cells' face, and the font size (and
// lines) that bring it into a cell of a given width and height.
//
// Widths are counted in ems of the wider of two measures: Excel's face
// "ＭＳ Ｐゴシック" and the faces LibreOffice sets in its place where it is
// missing (a fixed-pitch Japanese face, or a proportional one, with a Latin
// face such as DejaVu Sans for the single-byte characters). A text that fits
// by this count fits in both programs.
#pragma once

#include <QString>

namespace nm::xlsx {

// The width of `text` in ems of its font size.
double TextEms(const QString& text);

// The lines `text` takes when it breaks at blanks, and anywhere in a word
// longer than a line and between double-byte characters, into lines of
// `lineEms` ems at most.
int WrappedLines(const QString& text, double lineEms);

struct TextFit {
    double points = 11;  // font size
    bool wrap = false;   // in lines
    bool operator==(const TextFit&) const = default;
};

// The size and lines at which `text`, in a font of `points`, fits a room
// `widthPoints` wide and `heightPoints` high: its own size where it fits on
// one line (or where that size is `minPoints` or less); else the largest
// size in half points, not below `minPoints`, on one line; else the largest
// from `minPoints` on at which the lines it breaks into stand one above the
// other in the room; `minPoints` in lines where none does.
TextFit FitText(const QString& text, double points, double widthPoints, double heightPoints, double minPoints);

}  // namespace nm::xlsx
