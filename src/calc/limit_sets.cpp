/*
 * Holds the built-in limit tables and answers questions on them: which set a key names, whether a
 * set fits a cycle, which band a rated power falls in, and whether a value text exceeds a limit
 * text. BandAt turns a choice and a power into a band, whose limit texts can then go to
 * ExceedsLimit. The tables are constants, so pointers and views into them stay valid for the whole
 * run; a custom band instead views texts owned by the LimitChoice.
 */
#include "calc/limit_sets.h"

#include <algorithm>
#include <limits>

#include "calc/cell_reading.h"
#include "number/number_text.h"

namespace emission {

namespace {

constexpr PowerBound kOpen{};
// An inclusive bound is the same value for either side; whether it is a minimum or a maximum
// follows from its place as lower or upper in the band.
constexpr PowerBound AtLeast(double kw) { return {BoundKind::Inclusive, kw}; }
constexpr PowerBound Above(double kw) { return {BoundKind::Exclusive, kw}; }
constexpr PowerBound AtMost(double kw) { return {BoundKind::Inclusive, kw}; }
constexpr PowerBound Below(double kw) { return {BoundKind::Exclusive, kw}; }

// The limits in g/kW.h, CO, HC, NOx, PM, by band of rated power P in kW.
// 88/77/EEC as amended by 91/542/EEC: Euro I, Euro II and Euro II's PM limit of 1996.
constexpr std::array<LimitBand, 1> kEuroIi{{{kOpen, kOpen, {"4.0", "1.1", "7.0", "0.15"}}}};
constexpr std::array<LimitBand, 1> kEuroIi1996{{{kOpen, kOpen, {"4.0", "1.1", "7.0", "0.25"}}}};
// Exactly 85 kW belongs to the first band, 85.1 kW to the second.
constexpr std::array<LimitBand, 2> kEuroI{{
    {kOpen, AtMost(85), {"4.5", "1.1", "8.0", "0.612"}},
    {Above(85), kOpen, {"4.5", "1.1", "8.0", "0.36"}},
}};
// 97/68/EC, non-road Stages I and II (the 5-mode cycle added by 2002/88/EC).
constexpr std::array<LimitBand, 3> kNonRoadI{{
    {AtLeast(130), AtMost(560), {"5.0", "1.3", "9.2", "0.54"}},
    {AtLeast(75), Below(130), {"5.0", "1.3", "9.2", "0.70"}},
    {AtLeast(37), Below(75), {"6.5", "1.3", "9.2", "0.85"}},
}};
// The bands meet without overlap: 75 kW falls in the band from 75 to 130, 74.9 kW in the one
// below. A power under 18 or above 560 kW lies in no band.
constexpr std::array<LimitBand, 4> kNonRoadIi{{
    {AtLeast(130), AtMost(560), {"3.5", "1.0", "6.0", "0.2"}},
    {AtLeast(75), Below(130), {"5.0", "1.0", "6.0", "0.3"}},
    {AtLeast(37), Below(75), {"5.0", "1.3", "7.0", "0.4"}},
    {AtLeast(18), Below(37), {"5.5", "1.5", "8.0", "0.8"}},
}};

constexpr std::array<int, 1> kOnRoadCycles{13};
constexpr std::array<int, 2> kNonRoadCycles{8, 5};

constexpr std::string_view kEuroRegulation = "88/77/EEC as amended by 91/542/EEC";
constexpr std::string_view kNonRoadRegulation = "97/68/EC (5-mode cycle: 2002/88/EC)";

// Names in code page 936: 欧II, 欧II（1996年PM限值）, 欧I, 非道路第I阶段, 非道路第II阶段, 自定义限值.
constexpr std::array<LimitSet, 6> kSets{{
    {"euro-ii", "\xC5\xB7II", kEuroRegulation, kOnRoadCycles, kEuroIi},
    {"euro-ii-1996", "\xC5\xB7II\xA3\xA8" "1996\xC4\xEAPM\xCF\xDE\xD6\xB5\xA3\xA9", kEuroRegulation, kOnRoadCycles,
     kEuroIi1996},
    {"euro-i", "\xC5\xB7I", kEuroRegulation, kOnRoadCycles, kEuroI},
    {"eu-nonroad-i", "\xB7\xC7\xB5\xC0\xC2\xB7\xB5\xDAI\xBD\xD7\xB6\xCE", kNonRoadRegulation, kNonRoadCycles,
     kNonRoadI},
    {"eu-nonroad-ii", "\xB7\xC7\xB5\xC0\xC2\xB7\xB5\xDAII\xBD\xD7\xB6\xCE", kNonRoadRegulation, kNonRoadCycles,
     kNonRoadIi},
    {kCustomLimitsKey, "\xD7\xD4\xB6\xA8\xD2\xE5\xCF\xDE\xD6\xB5", "", {}, {}},
}};

constexpr std::string_view kLessOrEqual = "\xA1\xDC";     // ≤
constexpr std::string_view kGreaterOrEqual = "\xA1\xDD";  // ≥

std::string KilowattText(double kw) { return ShortestText(kw, '.'); }  // bounds are written with a point

}  // namespace

// The names are indexed by the enumerator's value, so their order must follow LimitQuantity.
std::string_view QuantityName(LimitQuantity quantity) {
    static constexpr std::array<std::string_view, 4> kNames{"CO", "HC", "NOx", "PM"};
    return kNames[static_cast<std::size_t>(quantity)];
}

std::span<const LimitSet> LimitSets() { return kSets; }

const LimitSet& EuroIiLimits() { return kSets.front(); }

// The key must match exactly, case included; an unknown one gives a null pointer.
const LimitSet* FindLimitSet(std::string_view key) {
    const auto found = std::find_if(kSets.begin(), kSets.end(), [key](const LimitSet& set) { return set.key == key; });
    return found == kSets.end() ? nullptr : &*found;
}

bool NamesCycle(const LimitSet& set, int modeCount) {
    return set.cycles.empty() || std::find(set.cycles.begin(), set.cycles.end(), modeCount) != set.cycles.end();
}

std::string CycleWarning(const LimitSet& set, int modeCount) {
    if (NamesCycle(set, modeCount))
        return {};
    // 注意：所选限值标准（<name>）不适用于 <n> 工况循环，判定仅供参考
    return std::string("\xD7\xA2\xD2\xE2\xA3\xBA\xCB\xF9\xD1\xA1\xCF\xDE\xD6\xB5\xB1\xEA\xD7\xBC\xA3\xA8")
        .append(set.name)
        .append("\xA3\xA9\xB2\xBB\xCA\xCA\xD3\xC3\xD3\xDA ")
        .append(std::to_string(modeCount))
        .append(" \xB9\xA4\xBF\xF6\xD1\xAD\xBB\xB7\xA3\xAC\xC5\xD0\xB6\xA8\xBD\xF6\xB9\xA9\xB2\xCE\xBF\xBC");
}

bool BandContains(const LimitBand& band, double ratedPowerKw) {
    const auto above = [ratedPowerKw](const PowerBound& bound) {
        return bound.kind == BoundKind::Open || ratedPowerKw > bound.kw ||
               (bound.kind == BoundKind::Inclusive && ratedPowerKw == bound.kw);
    };
    const auto below = [ratedPowerKw](const PowerBound& bound) {
        return bound.kind == BoundKind::Open || ratedPowerKw < bound.kw ||
               (bound.kind == BoundKind::Inclusive && ratedPowerKw == bound.kw);
    };
    return above(band.lower) && below(band.upper);
}

std::string BandText(const LimitBand& band) {
    const bool lower = band.lower.kind != BoundKind::Open;
    const bool upper = band.upper.kind != BoundKind::Open;
    if (!lower && !upper)
        return "\xB2\xBB\xCF\xDE\xB9\xA6\xC2\xCA";  // 不限功率
    // With both bounds present the lower one is written to the left of P, so the same less-than
    // signs serve both sides; a lone lower bound is written after P and needs the greater-than
    // signs.
    const auto upTo = [](const PowerBound& bound) {
        return std::string(bound.kind == BoundKind::Inclusive ? kLessOrEqual : "<");
    };
    std::string text;
    if (lower && upper)
        text = KilowattText(band.lower.kw) + upTo(band.lower) + "P" + upTo(band.upper) + KilowattText(band.upper.kw);
    else if (upper)
        text = "P" + upTo(band.upper) + KilowattText(band.upper.kw);
    else
        text = "P" + std::string(band.lower.kind == BoundKind::Inclusive ? kGreaterOrEqual : ">") +
               KilowattText(band.lower.kw);
    return text + " kW";
}

std::optional<LimitBand> BandAt(const LimitChoice& choice, std::optional<double> ratedPowerKw) {
    const LimitSet& set = *choice.set;
    // A set without bands is taken for the custom one, whatever its key. The band returned views
    // choice.customLimits, so it must not outlive the choice or a change to those texts.
    if (set.bands.empty()) {
        LimitBand custom{kOpen, kOpen, {}};
        for (std::size_t i = 0; i < custom.limits.size(); ++i)
            custom.limits[i] = choice.customLimits[i];
        return custom;
    }
    for (const LimitBand& band : set.bands) {
        // A band open on both sides is accepted before the power is looked at, so an unknown power
        // still gets it.
        const bool open = band.lower.kind == BoundKind::Open && band.upper.kind == BoundKind::Open;
        if (open || (ratedPowerKw && BandContains(band, *ratedPowerKw)))
            return band;
    }
    return std::nullopt;
}

bool IsUsableLimitText(std::string_view limitText) {
    try {
        const double limit = ParseNumber(limitText).roundedToDouble();
        // The comparison with the largest double refuses infinity, and the one with 0 also refuses
        // a positive text so small that it rounds to 0.
        return limit > 0 && limit <= std::numeric_limits<double>::max();
    } catch (const ConversionError&) {
        return false;
    }
}

// NaN fails the comparisons and is refused; exactly kMostRatedPowerKw is accepted.
bool IsUsableRatedPower(double kw) { return kw > 0 && kw <= kMostRatedPowerKw; }

bool ExceedsLimit(std::string_view limitText, std::string_view valueText, char decimalSeparator) {
    // Both texts are compared as parsed, without rounding to double: against a limit of 4.0, a
    // value of 4.0 passes and 4.0001 exceeds.
    return ParseNumber(valueText, decimalSeparator) > ParseNumber(limitText);
}

}  // namespace emission
