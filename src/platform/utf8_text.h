// Texts written in the sources: they are UTF-8, and most are Japanese.
#pragma once

#include <QString>

namespace nm {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace nm
