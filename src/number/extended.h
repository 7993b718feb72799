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

    static Ext FromBits(SoftExtended bits);
    static Ext FromInteger(std::uint64_t value);
    SoftExtended Bits() const;

    friend Ext operator+(Ext a, Ext b) { return Checked(Raw(a) + Raw(b)); }
    friend Ext operator-(Ext a, Ext b) { return Checked(Raw(a) - Raw(b)); }
    friend Ext operator*(Ext a, Ext b) { return Checked(Raw(a) * Raw(b)); }
    friend Ext operator/(Ext a, Ext b) {
        if (b.IsZero()) {
            if (a.IsZero())
                throw ArithmeticError("Invalid floating point operation");
            throw ArithmeticError("Floating point division by zero");
        }
        return Checked(Raw(a) / Raw(b));
    }
    Ext operator-() const;

    friend std::partial_ordering operator<=>(Ext a, Ext b);
    friend bool operator==(Ext a, Ext b) { return (a <=> b) == 0; }

    bool IsZero() const;
    bool IsNegative() const;  // also for negative zero

    // The value rounded once to double: an infinity beyond the double range.
    double RoundedToDouble() const;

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
    static bool IsInfinite(Value value) { return SoftIsInfinite(value.bits); }
#else
    using Value = long double;
    static bool IsInfinite(Value value) { return std::isinf(value); }
#endif
    static Value Raw(Ext value) { return value.value_; }
    static Ext Checked(Value result) {
        if (IsInfinite(result))
            throw ArithmeticError("Floating point overflow");
        Ext ext;
        ext.value_ = result;
        return ext;
    }

    Value value_{};
};

#ifdef EMISSION_SOFT_EXTENDED

inline Ext::Ext(double value) : value_{SoftFromDouble(value)} {}
inline Ext Ext::FromBits(SoftExtended bits) {
    Ext ext;
    ext.value_ = {bits};
    return ext;
}
inline Ext Ext::FromInteger(std::uint64_t value) { return FromBits(SoftFromUint64(value)); }
inline SoftExtended Ext::Bits() const { return value_.bits; }
inline Ext Ext::operator-() const { return FromBits(SoftNegate(value_.bits)); }
inline std::partial_ordering operator<=>(Ext a, Ext b) { return SoftCompare(a.value_.bits, b.value_.bits); }
inline bool Ext::IsZero() const { return SoftIsZero(value_.bits); }
inline bool Ext::IsNegative() const { return SoftIsNegative(value_.bits); }
inline double Ext::RoundedToDouble() const { return SoftToDouble(value_.bits); }

#else

inline Ext::Ext(double value) : value_(value) {}
inline Ext Ext::FromBits(SoftExtended bits) {
    Ext ext;
    ext.value_ = X87FromBits(bits);
    return ext;
}
inline Ext Ext::FromInteger(std::uint64_t value) {
    Ext ext;
    ext.value_ = static_cast<long double>(value);
    return ext;
}
inline SoftExtended Ext::Bits() const { return X87Bits(value_); }
inline Ext Ext::operator-() const {
    Ext ext;
    ext.value_ = -value_;
    return ext;
}
inline std::partial_ordering operator<=>(Ext a, Ext b) { return a.value_ <=> b.value_; }
inline bool Ext::IsZero() const { return value_ == 0.0L; }
// From the bits: the x87 sign test (fxam) stalls the pipeline.
inline bool Ext::IsNegative() const { return SoftIsNegative(X87Bits(value_)); }
inline double Ext::RoundedToDouble() const { return static_cast<double>(value_); }

#endif

// Rounds to the 64-bit double format; leaving the double range is an overflow.
inline double NarrowToDouble(Ext value) {
    const double narrowed = value.RoundedToDouble();
    if (std::isinf(narrowed))
        throw ArithmeticError("Floating point overflow");
    return narrowed;
}

}  // namespace emission
