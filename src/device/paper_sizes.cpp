// Paper numbers to page sizes.
#include "device/paper_sizes.h"

#include <QSizeF>

namespace nm {

std::optional<QPageSize> PageSizeForPaper(int paperNumber, int widthTenthMm, int lengthTenthMm) {
    switch (paperNumber) {
    case kPaperA3: return QPageSize(QPageSize::A3);
    case kPaperA4: return QPageSize(QPageSize::A4);
    case kPaperB4: return QPageSize(QPageSize::JisB4);
    case kPaperB5: return QPageSize(QPageSize::JisB5);
    case kPaperUser:
        if (widthTenthMm <= 0 || lengthTenthMm <= 0) return std::nullopt;
        return QPageSize(QSizeF(widthTenthMm / 10.0, lengthTenthMm / 10.0), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    default: return std::nullopt;
    }
}

}  // namespace nm
