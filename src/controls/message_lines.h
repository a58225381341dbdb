// The lines a message box shows its text in.
//
// A line of a message that fits the box's widest line stays whole; a longer
// one is broken into as few lines as it needs, all of about one width, so
// that its last line never holds a lone "い。". Lines break where Japanese
// text breaks: between characters, except before the marks that may not
// start a line (、。」ー and the small kana) or after the brackets that may
// not end one; a run of Latin letters or digits breaks at its spaces and
// punctuation only, and anywhere when it is wider than a line by itself. A
// run with no such place within a line's width (a long row of ー) breaks at
// the width all the same; no break ever splits a character (a surrogate
// pair, a letter and its combining marks). A paragraph's indent stays on its
// first line and counts in its width, and no line is left empty or with
// nothing to draw: characters that take no room (a run of zero-width
// spaces) stay with the text before them. Each character is measured once,
// so the time grows with the text's length only.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace nm {

// The lines of `text` (its own line breaks kept) for lines no wider than
// `maxWidth` pixels in `metrics`' font.
QStringList messageLines(const QString& text, const QFontMetrics& metrics, int maxWidth);

// The widest line of a box: forty full-width characters, and no more than
// three fifths of the screen width `screenWidth` (pixels) allows.
int messageLineWidth(const QFontMetrics& metrics, int screenWidth);

}  // namespace nm
