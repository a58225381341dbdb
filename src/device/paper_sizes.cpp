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
    default: {
        // Other paper numbers of the printer interface, as a printer lists them.
        const QPageSize::PageSizeId id = paperNumber > 0 ? QPageSize::id(paperNumber) : QPageSize::Custom;
        if (id == QPageSize::Custom) return std::nullopt;
        return QPageSize(id);
    }
    }
}

}  // namespace nm
