#include "sheets/decimal_digits.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace emission {

namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kTen17 = 100000000000000000ULL;
constexpr std::uint64_t kTen18 = 1000000000000000000ULL;
constexpr int kMaxPow5 = 27;  // 5^27 < 2^63, so m * 5^s fits 128 bits for a 64-bit m

constexpr std::array<std::uint64_t, kMaxPow5 + 1> kPow5 = [] {
    std::array<std::uint64_t, kMaxPow5 + 1> table{};
    table[0] = 1;
    for (int i = 1; i <= kMaxPow5; ++i)
        table[i] = table[i - 1] * 5;
    return table;
}();

// numerator / denominator rounded to nearest, ties to even.
u128 DivideRounded(u128 numerator, u128 denominator) {
    const u128 quotient = numerator / denominator;
    const u128 remainder = numerator % denominator;
    const u128 twice = remainder * 2;  // remainder < denominator < 2^127: no overflow
    if (twice > denominator || (twice == denominator && (quotient & 1) != 0))
        return quotient + 1;
    return quotient;
}

// round(m * 2^e2 * 10^s) exactly in 128-bit integers, or nothing when the operands do not fit.
std::optional<u128> ScaleRounded(std::uint64_t m, int e2, int s) {
    if (s >= 0) {
        if (s > kMaxPow5)
            return std::nullopt;
        const u128 product = static_cast<u128>(m) * kPow5[s];  // times 5^s; 2^s joins the shift
        const int shift = e2 + s;
        if (shift >= 0)
            return shift < 64 ? std::optional<u128>(product << shift) : std::nullopt;
        if (shift <= -127)
            return std::nullopt;
        return DivideRounded(product, static_cast<u128>(1) << -shift);
    }
    const int t = -s;  // divide by 10^t = 5^t * 2^t
    if (t > kMaxPow5)
        return std::nullopt;
    const int shift = e2 - t;
    if (shift >= 0) {
        if (shift > 63)
            return std::nullopt;
        return DivideRounded(static_cast<u128>(m) << shift, kPow5[t]);
    }
    if (shift < -64)
        return std::nullopt;
    return DivideRounded(m, static_cast<u128>(kPow5[t]) << -shift);
}

}  // namespace

DecimalDigits18 ToDecimalDigits18(long double value) {
    const bool negative = std::signbit(value);
    int binaryExponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &binaryExponent);  // [0.5, 1)
    // The 64-bit significand as an integer: |value| = m * 2^e2 exactly.
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const int e2 = binaryExponent - 64;

    // |value| < 2^binaryExponent, so floor(log10 |value|) is this estimate or one more.
    int exponent = static_cast<int>(
        std::floor((binaryExponent - 1) * 0.301029995663981195213738894724493027L));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto scaled = ScaleRounded(m, e2, 17 - exponent);
        if (!scaled)
            break;
        if (*scaled >= kTen18) {
            ++exponent;
            continue;
        }
        if (*scaled < kTen17) {
            --exponent;
            continue;
        }
        return {static_cast<std::uint64_t>(*scaled), exponent, negative};
    }
    return ToDecimalDigits18Reference(value);
}

DecimalDigits18 ToDecimalDigits18Reference(long double value) {
    // "%.17Le" is exact in the C library: d.ddddddddddddddddde[+-]x, correctly rounded.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    std::uint64_t digits = static_cast<std::uint64_t>(buffer[0] - '0');
    const char* p = buffer + 2;  // skip the point, whatever the C locale makes of it
    for (int i = 0; i < 17; ++i, ++p)
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    const int exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10));
    return {digits, exponent, static_cast<bool>(std::signbit(value))};
}

}  // namespace emission
