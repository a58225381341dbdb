// Texts written in the sources: they are UTF-8, and most are Japanese.
#pragma once

#include <QString>

namespace nm {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The line end of the texts and files the program writes, and of the
// messages that start on a new line.
inline const QString kCrLf = QStringLiteral("\r\n");

}  // namespace nm
