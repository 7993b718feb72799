#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace emission {

// The four quantities judged against limits, in the order every list of limits takes them.
enum class LimitQuantity { Co, Hc, Nox, Pm };
inline constexpr std::array<LimitQuantity, 4> kLimitQuantities{LimitQuantity::Co, LimitQuantity::Hc,
                                                              LimitQuantity::Nox, LimitQuantity::Pm};

// "CO", "HC", "NOx", "PM".
std::string_view QuantityName(LimitQuantity quantity);

// One side of a band of rated power.
enum class BoundKind { Open, Inclusive, Exclusive };
struct PowerBound {
    BoundKind kind = BoundKind::Open;
    double kw = 0;
};

// The limits of one band of rated power, in g/kW.h, in the order of kLimitQuantities, as decimal
// texts with a point (read as the nearest extended value when judged).
struct LimitBand {
    PowerBound lower;
    PowerBound upper;
    std::array<std::string_view, 4> limits;
};

// A set of limits from one regulation.
struct LimitSet {
    std::string_view key;         // ASCII, as the command line names it
    std::string_view name;        // code page 936
    std::string_view regulation;  // ASCII
    std::span<const int> cycles;  // the mode counts of the cycles it is made for; empty: every cycle
    std::span<const LimitBand> bands;  // empty for the custom set, whose limits the engineer types
};

// The built-in sets, the start-up choice (Euro II) first and the custom set last.
std::span<const LimitSet> LimitSets();
const LimitSet& EuroIiLimits();
const LimitSet* FindLimitSet(std::string_view key);
inline constexpr std::string_view kCustomLimitsKey = "custom";

// Whether the set is made for the cycle of this many modes.
bool NamesCycle(const LimitSet& set, int modeCount);

// The plain warning where the set is chosen for a cycle it is not made for, code page 936
// ("注意：所选限值标准（欧II）不适用于 8 工况循环，判定仅供参考"); empty where it is.
std::string CycleWarning(const LimitSet& set, int modeCount);

// Whether a rated power lies in the band (a power equal to an inclusive bound does).
bool BandContains(const LimitBand& band, double ratedPowerKw);

// The band as text, code page 936: "130≤P≤560 kW", "P>85 kW", or "不限功率" for a band open on
// both sides.
std::string BandText(const LimitBand& band);

// What stands for the band where the rated power lies in none: 不在该标准的功率范围内.
inline constexpr std::string_view kOutsideEveryBandText =
    "\xB2\xBB\xD4\xDA\xB8\xC3\xB1\xEA\xD7\xBC\xB5\xC4\xB9\xA6\xC2\xCA\xB7\xB6\xCE\xA7\xC4\xDA";

// The limits chosen for a run: a built-in set, or the custom set with the engineer's limits.
struct LimitChoice {
    const LimitSet* set = &EuroIiLimits();
    std::array<std::string, 4> customLimits;  // texts with a point; used by the custom set only
};

// The band of the choice that holds the rated power: for the custom set one band open on both
// sides with the custom limits (viewing the choice's texts), for a set of one open band that band
// whatever the power; none where the power lies in no band or is not known and the set has bands
// of power.
std::optional<LimitBand> BandAt(const LimitChoice& choice, std::optional<double> ratedPowerKw);

// The rules for what an engineer may enter: a custom limit is a number written with a point,
// above 0 and within the double range; a rated power lies above 0 and at most kMostRatedPowerKw.
bool IsUsableLimitText(std::string_view limitText);
inline constexpr double kMostRatedPowerKw = 100000;
bool IsUsableRatedPower(double kw);

// Whether a value text exceeds a limit text (a value equal to its limit passes), both read with
// ParseNumber: the value with the separator given, the limit with a point. A value text that is
// no number raises ConversionError.
bool ExceedsLimit(std::string_view limitText, std::string_view valueText, char decimalSeparator);

}  // namespace emission
