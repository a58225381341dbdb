// Paper sizes by the printer interface's paper numbers. B4 and B5 are the
// Japanese JIS sizes (257 x 364 mm and 182 x 257 mm), as Japanese printers
// name them.
#pragma once

#include <QPageSize>

#include <optional>

namespace nm {

enum PaperNumber : int {
    kPaperA3 = 8,
    kPaperA4 = 9,
    kPaperB4 = 12,
    kPaperB5 = 13,
    kPaperUser = 256,  // a user size, given in 0.1 mm
};

// The page size of a paper number (the printer interface's numbers, as
// QPageSize::windowsId gives them); a user size needs a positive width and
// length (0.1 mm). None for an unknown number or a user size that is not
// positive.
std::optional<QPageSize> PageSizeForPaper(int paperNumber, int widthTenthMm = 0,
                                          int lengthTenthMm = 0);

}  // namespace nm
