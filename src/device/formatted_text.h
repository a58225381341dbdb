// Line breaking of formatted text output, shared by every drawing device so
// that the printer, the recorder and the preview break a text alike.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace nm {

// The lines of `text` as formatted output shows them in `width` pixels.
// A CR LF pair (or a lone LF) ends a line unless kTextSingleLine is set.
// With kTextWordBreak a line ends before the word or Japanese character that
// would pass `width`; a single word wider than `width` stays whole on its
// line. Spaces at a break are dropped.
QStringList BreakTextLines(const QString& text, unsigned format, int width,
                           const std::function<int(const QString&)>& measure);

}  // namespace nm
