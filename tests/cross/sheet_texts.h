#pragma once

// Random draws and number texts of the kind typed into a sheet, the same on every target, for the
// files that the cross-target check compares across builds.
#include <cstdint>
#include <string>

#include "split_mix.h"

namespace emission::cross {

// Draws that are the same on every target.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : random_(seed) {}
    int Below(int bound) { return static_cast<int>(random_.Next() % static_cast<std::uint64_t>(bound)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }

private:
    SplitMix64 random_;
};

// A decimal text of the kind typed into a sheet: an integer part in [low, high], a few decimals,
// now and then more digits than the format holds; one in `unusualOneIn` has an exponent that
// leads far out, to the edge of the range or beyond it.
inline std::string DecimalText(Draws& draws, int low, int high, char separator, int unusualOneIn) {
    const int integer = draws.Between(low, high);
    std::string text;
    if (integer >= 0 && draws.Below(12) == 0)
        text += '-';
    text += std::to_string(integer);
    const int decimals = draws.Below(6) == 0 ? draws.Between(10, 24) : draws.Below(6);
    if (decimals > 0) {
        text += separator;
        for (int i = 0; i < decimals; ++i)
            text += static_cast<char>('0' + draws.Below(10));
    }
    if (draws.Below(unusualOneIn) != 0)
        return text;
    switch (draws.Below(4)) {
        case 0: return text + "E" + std::to_string(draws.Between(-400, 400));
        case 1: return text + "e-" + std::to_string(draws.Between(4900, 4960));
        case 2: return text + "E" + std::to_string(draws.Between(300, 320));
        default: return "0";
    }
}

// The range of a typed value in each row of the test-data sheet (Bh, Gah, T, Pa, PHI, CO, HC,
// NOX, P; the weighting factor last).
struct ValueRange {
    int low, high;
};
inline constexpr ValueRange kDataRowRanges[] = {{1, 90},   {100, 1200}, {-30, 60}, {900, 1100}, {0, 100},
                                                {0, 2000}, {0, 800},    {0, 3000}, {0, 300},    {0, 0}};

}  // namespace emission::cross
