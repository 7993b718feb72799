#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <stdexcept>

#include "core_errors.h"
#include "number/soft_extended.h"
#ifndef EMISSION_SOFT_EXTENDED
#include "number/x87_extended.h"
#endif

// All arithmetic is done in the 80-bit extended format: 64-bit significand, 15-bit exponent,
// rounding to nearest with ties to even. Where long double is that format the x87 unit computes
// it; elsewhere (and with EMISSION_SOFT_EXTENDED) the software format does, with the same bits.
namespace emission {

// The x87 unit divides in a few cycles; the software format needs two 128-bit divide steps,
// which callers can avoid where they know a cheaper exact route.
#ifdef EMISSION_SOFT_EXTENDED
inline constexpr bool kSlowExtendedDivision = true;
#else
inline constexpr bool kSlowExtendedDivision = false;
#endif

// Division by zero, an invalid operation or an overflow: the calculation in progress fails.
class ArithmeticError : public DataError {
public:
    using DataError::DataError;
};

// An extended value whose every operation fails instead of producing an infinity or a NaN.
// Operands are always finite, so these checks are all that can go wrong.
class Ext {
public:
    constexpr Ext() = default;  // +0
    // Doubles widen exactly; implicit, as a double is an extended value.
    Ext(double value);  // NOLINT(google-explicit-constructor)

    static constexpr Ext fromBits(SoftExtended bits);
    static Ext fromInteger(std::uint64_t value);
    SoftExtended bits() const;

    friend Ext operator+(Ext a, Ext b) { return checked(raw(a) + raw(b)); }
    friend Ext operator-(Ext a, Ext b) { return checked(raw(a) - raw(b)); }
    friend Ext operator*(Ext a, Ext b) { return checked(raw(a) * raw(b)); }
    friend Ext operator/(Ext a, Ext b) {
        if (b.isZero()) {
            if (a.isZero())
                throw ArithmeticError("Invalid floating point operation");
            throw ArithmeticError("Floating point division by zero");
        }
        return checked(raw(a) / raw(b));
    }
    Ext operator-() const;

    // The product and the quotient of operands whose result is known to be finite, the divisor
    // known to be nonzero (an integer scaled by an exact power of ten): the operators without
    // their checks.
    static Ext productInRange(Ext a, Ext b) { return fromValue(raw(a) * raw(b)); }
    static Ext quotientInRange(Ext a, Ext b) { return fromValue(raw(a) / raw(b)); }

    friend std::partial_ordering operator<=>(Ext a, Ext b);
    friend bool operator==(Ext a, Ext b) { return (a <=> b) == 0; }

    bool isZero() const;
    bool isNegative() const;  // also for negative zero

    // The value rounded once to double: an infinity beyond the double range.
    double roundedToDouble() const;

private:
#ifdef EMISSION_SOFT_EXTENDED
    // Software arithmetic on the bits, with the operators of the x87 path.
    struct Value {
        SoftExtended bits;
        friend Value operator+(Value a, Value b) { return {SoftAdd(a.bits, b.bits)}; }
        friend Value operator-(Value a, Value b) { return {SoftSubtract(a.bits, b.bits)}; }
        friend Value operator*(Value a, Value b) { return {SoftMultiply(a.bits, b.bits)}; }
        friend Value operator/(Value a, Value b) { return {SoftDivide(a.bits, b.bits)}; }
    };
    static bool isInfinite(Value value) { return SoftIsInfinite(value.bits); }
#else
    using Value = long double;
    static bool isInfinite(Value value) { return std::isinf(value); }
#endif
    static Value raw(Ext value) { return value.value_; }
    static Ext fromValue(Value value) {
        Ext ext;
        ext.value_ = value;
        return ext;
    }
    static Ext checked(Value result) {
        if (isInfinite(result))
            throw ArithmeticError("Floating point overflow");
        return fromValue(result);
    }

    Value value_{};
};

#ifdef EMISSION_SOFT_EXTENDED

inline Ext::Ext(double value) : value_{SoftFromDouble(value)} {}
constexpr Ext Ext::fromBits(SoftExtended bits) {
    Ext ext;
    ext.value_ = {bits};
    return ext;
}
inline Ext Ext::fromInteger(std::uint64_t value) { return fromBits(SoftFromUint64(value)); }
inline SoftExtended Ext::bits() const { return value_.bits; }
inline Ext Ext::operator-() const { return fromBits(SoftNegate(value_.bits)); }
inline std::partial_ordering operator<=>(Ext a, Ext b) { return SoftCompare(a.value_.bits, b.value_.bits); }
inline bool Ext::isZero() const { return SoftIsZero(value_.bits); }
inline bool Ext::isNegative() const { return SoftIsNegative(value_.bits); }
inline double Ext::roundedToDouble() const { return SoftToDouble(value_.bits); }

#else

inline Ext::Ext(double value) : value_(value) {}
constexpr Ext Ext::fromBits(SoftExtended bits) {
    Ext ext;
    ext.value_ = X87FromBits(bits);
    return ext;
}
inline Ext Ext::fromInteger(std::uint64_t value) {
    Ext ext;
    ext.value_ = static_cast<long double>(value);
    return ext;
}
inline SoftExtended Ext::bits() const { return X87Bits(value_); }
inline Ext Ext::operator-() const {
    Ext ext;
    ext.value_ = -value_;
    return ext;
}
inline std::partial_ordering operator<=>(Ext a, Ext b) { return a.value_ <=> b.value_; }
inline bool Ext::isZero() const { return value_ == 0.0L; }
// From the bits: the x87 sign test (fxam) stalls the pipeline.
inline bool Ext::isNegative() const { return SoftIsNegative(X87Bits(value_)); }
inline double Ext::roundedToDouble() const { return static_cast<double>(value_); }

#endif

// Rounds to the 64-bit double format; leaving the double range is an overflow.
inline double NarrowToDouble(Ext value) {
    const double narrowed = value.roundedToDouble();
    if (std::isinf(narrowed))
        throw ArithmeticError("Floating point overflow");
    return narrowed;
}

}  // namespace emission
