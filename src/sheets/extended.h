#pragma once

#include <cmath>
#include <limits>
#include <stdexcept>

// All arithmetic is done in the x87 80-bit extended format: 64-bit significand, 15-bit exponent.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must have the 64-bit significand of the x87 extended format");
static_assert(std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381,
              "long double must have the 15-bit exponent of the x87 extended format");
static_assert(std::numeric_limits<long double>::is_iec559 &&
                  std::numeric_limits<long double>::round_style == std::round_to_nearest,
              "long double must be IEEE extended with rounding to nearest");

namespace emission {

// Division by zero, an invalid operation or an overflow: the calculation in progress fails.
class ArithmeticError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An extended value whose every operation fails instead of producing an infinity or a NaN.
// Operands are always finite, so these checks are all that can go wrong.
class Ext {
public:
    constexpr Ext(long double value = 0.0L) : value_(value) {}  // NOLINT: implicit from constants
    constexpr long double value() const { return value_; }

    friend Ext operator+(Ext a, Ext b) { return Checked(a.value_ + b.value_); }
    friend Ext operator-(Ext a, Ext b) { return Checked(a.value_ - b.value_); }
    friend Ext operator*(Ext a, Ext b) { return Checked(a.value_ * b.value_); }
    friend Ext operator/(Ext a, Ext b) {
        if (b.value_ == 0.0L) {
            if (a.value_ == 0.0L)
                throw ArithmeticError("Invalid floating point operation");
            throw ArithmeticError("Floating point division by zero");
        }
        return Checked(a.value_ / b.value_);
    }

private:
    static Ext Checked(long double result) {
        if (std::isinf(result))
            throw ArithmeticError("Floating point overflow");
        return Ext(result);
    }

    long double value_;
};

// Rounds to the 64-bit double format; leaving the double range is an overflow.
inline double NarrowToDouble(Ext value) {
    const double narrowed = static_cast<double>(value.value());
    if (std::isinf(narrowed))
        throw ArithmeticError("Floating point overflow");
    return narrowed;
}

}  // namespace emission
