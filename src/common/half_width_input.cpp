// Full-width digits and signs from the input method (see half_width_input.h).
#include "common/half_width_input.h"

namespace nm {

QChar HalfWidthInputChar(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19) return QChar(char16_t(u - 0xFF10 + '0'));
    if (u == 0xFF0D) return QLatin1Char('-');
    if (u == 0xFF0E) return QLatin1Char('.');
    return c;
}

}  // namespace nm
