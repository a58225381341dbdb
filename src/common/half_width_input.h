// Digits and signs of numbers typed with the input method on: the full-width
// digits "０"-"９", hyphen-minus "－" and full stop "．" that a Japanese input
// method sends become their ASCII forms, so that they arrive as typed digits,
// "-" and ".". Every other character stays as it is.
#pragma once

#include <QChar>

namespace nm {

QChar HalfWidthInputChar(QChar c);

}  // namespace nm
