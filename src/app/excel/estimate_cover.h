// The estimate cover block at the top of the first sheet: title, date,
// customer, estimate number, greetings, amount, tax and total by the tax
// mode, own company, person in charge, conditions, stamp boxes and
// underlines, placed by the paper layout (paper_layouts.h).
#pragma once

#include "app/amounts/estimate_tax.h"
#include "app/excel/estimate_sheet.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace nm {

// The submission date as the window's boxes show it.
struct ShownDate {
    QString era, year, month, day;
};

struct CoverCompany {
    QString mei1, mei2, mei3, yubin, add1, add2, tel1, tel2;
};

struct CoverData {
    QString hyodai, tei1, tei2, keisyo, misNo2, tMei;
    ShownDate date;
    std::array<QString, 6> captions;  // fJyo1 to fJyo6
    std::array<QString, 6> values;    // fKMei, fKBasyo, fKigen, fBikou, fGaiyo, fHarai
    TaxInputs tax;
    std::optional<CoverCompany> company;  // the own company of fSyaCD, when found
};

// Reads the header of `misNo` and its own company. A tax mode or rounding
// that is no integer raises the table layer's error.
CoverData ReadCoverData(TFrmDbm& dbm, const QString& misNo, const ShownDate& date);

// `count` stamp boxes as one picture: framed white squares of 37 points,
// 36 points apart.
QByteArray StampBoxesPng(int count);

// Writes the cover of `layout` into the sheet and answers where the
// breakdown starts.
SheetStart WriteCover(xlsx::Sheet& sheet, const PaperLayout& layout, const CoverData& cover,
                      const ExcelOptions& options);

}  // namespace nm
