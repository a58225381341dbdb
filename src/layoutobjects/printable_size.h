// The logical geometry of a printable object, in 0.1 mm on its band.
//
// Properties by index, in the order the layouts and form resources use:
// 0 Height, 1 Left, 2 Top, 3 Width. The usual objects hold 16-bit values;
// the take-off grid holds extended floating-point values.
#pragma once

#include <cstdint>

namespace nm {

template <typename Value>
class PrintableSizeOf {
public:
    enum Index { kHeight = 0, kLeft = 1, kTop = 2, kWidth = 3 };

    Value Height() const { return values_[kHeight]; }
    Value Left() const { return values_[kLeft]; }
    Value Top() const { return values_[kTop]; }
    Value Width() const { return values_[kWidth]; }
    void SetHeight(Value v) { SetByIndex(kHeight, v); }
    void SetLeft(Value v) { SetByIndex(kLeft, v); }
    void SetTop(Value v) { SetByIndex(kTop, v); }
    void SetWidth(Value v) { SetByIndex(kWidth, v); }

    // Index outside 0-3 reads 0.
    Value ByIndex(int index) const { return index >= 0 && index < 4 ? values_[index] : Value(); }
    // Index outside 0-3 is ignored.
    void SetByIndex(int index, Value value) {
        if (index >= 0 && index < 4) values_[index] = value;
    }

private:
    Value values_[4] = {};
};

// The size of labels, shapes, pictures, ruled and detail grids.
using TNMPrintableSize = PrintableSizeOf<int16_t>;
// The size of the take-off grid.
using TNMPrintableSizeF = PrintableSizeOf<long double>;

}  // namespace nm
