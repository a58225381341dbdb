// The header's tax by tax mode; see estimate_tax.h.
#include "app/amounts/estimate_tax.h"

#include "common/rounding.h"

namespace nm {

EstimateTax TaxOf(const TaxInputs& in) {
    switch (in.zSyori) {
    case 1: {
        // The tax is rounded to 0 decimals by fZHasu after the product is taken to four-decimal
        // currency.
        const double tax = HasuCalc(in.zHasu, 0, ToCurrency(in.kin * in.zRitsu / 100));
        return {tax, in.kin + tax};
    }
    case 2: return {in.zei, in.kin};
    // Mode 3 always has an amount before tax, so the dereference holds.
    case 3: return {in.souKin - *AmountBeforeTax(in), in.souKin};
    default: return {};
    }
}

std::optional<double> AmountBeforeTax(const TaxInputs& in) {
    switch (in.zSyori) {
    case 1: return in.kin;
    case 2: return in.kin - in.zei;
    // Worked example: fSouKin 11000 at 10 % gives 10000.
    case 3: return HasuCalc(in.zHasu, 0, ToCurrency(in.souKin * 100 / (100 + in.zRitsu)));
    default: return std::nullopt;
    }
}

}  // namespace nm
