#pragma once

#include <cstdint>
#include <optional>

#include "number/decimal_digits.h"
#include "number/extended.h"

// Exact conversions between extended values and decimal numbers through big integers: slow, but
// correct for every value and every digit string. The fast conversions fall back to them.
namespace emission {

// The nonzero value brought to 18 significant decimal digits, rounded to nearest (ties to even).
DecimalDigits18 ToDecimalDigits18Exact(Ext value);

// The extended value nearest to significand * 2^power2 * 10^power10 (ties to even) for a
// nonzero significand: zero or a subnormal value when it is that small, nothing when it lies
// beyond the extended range.
std::optional<Ext> NearestExtendedExact(std::uint64_t significand, int power2, std::int64_t power10);

}  // namespace emission
