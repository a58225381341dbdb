// The tax and amounts of an estimate's header by its tax mode, as the
// printed estimate and the Excel cover show them.
#pragma once

#include <optional>

namespace nm {

// Tax and total with tax of an estimate by its tax mode `fZSyori`:
// 1 computed from the amount and rate, 2 entered as tax lines, 3 prices with
// tax; any other mode gives 0 and 0.
struct EstimateTax {
    double tax = 0;
    double total = 0;
};
struct TaxInputs {
    int zSyori = 0;
    double kin = 0;     // fKin
    double zei = 0;     // fZei
    double souKin = 0;  // fSouKin
    double zRitsu = 0;  // fZRitsu, per cent
    int zHasu = 0;      // fZHasu, rounding mode
};
EstimateTax TaxOf(const TaxInputs& in);
// The amount before tax; none for an unknown mode.
std::optional<double> AmountBeforeTax(const TaxInputs& in);

}  // namespace nm
