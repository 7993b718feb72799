/*
 * Pins down the emission limit sets and the functions around them, from finding a set by its key
 * to judging a measured value against a limit. A key leads to a LimitSet, a LimitChoice pairs that
 * set with four typed texts, and BandAt turns the choice and an optional rated power into the band
 * whose limits apply. Limits stay texts along this path and are compared as spelled, so the
 * expected tables hold strings such as "4.0". Chinese texts are expected as code page 936 bytes,
 * written as hex escapes.
 */
#include "calc/limit_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "number/number_text.h"

namespace emission {
namespace {

using Limits = std::array<std::string_view, 4>;

// Leaves the typed limits empty, which suits the sets that carry their own numbers; the custom set
// needs its four texts and is put together in its own test.
LimitChoice Choose(std::string_view key) {
    const LimitSet* set = FindLimitSet(key);
    EXPECT_NE(set, nullptr) << key;
    return {set, {}};
}

TEST(LimitSets, KeysInOrderWithTheirCycles) {
    std::vector<std::string_view> keys;
    for (const LimitSet& set : LimitSets())
        keys.push_back(set.key);
    // Comparing whole vectors checks order and number together, so adding, dropping or moving a
    // set means changing this list too.
    EXPECT_EQ(keys, (std::vector<std::string_view>{"euro-ii", "euro-ii-1996", "euro-i", "eu-nonroad-i",
                                                   "eu-nonroad-ii", "custom"}));
    // Compares addresses: both ways must lead to the same object, not to an equal copy.
    EXPECT_EQ(&EuroIiLimits(), FindLimitSet("euro-ii"));
    EXPECT_EQ(LimitChoice{}.set, &EuroIiLimits());  // the start-up choice
    EXPECT_EQ(FindLimitSet("euro-iii"), nullptr);
    // Keys are matched with their case, and a miss gives a null pointer instead of a default set.
    EXPECT_EQ(FindLimitSet("Euro-II"), nullptr);

    // The two lists of a row together cover 13, 8 and 5 modes, so each set is tried against all
    // three cycles.
    const struct {
        std::string_view key;
        std::vector<int> named, notNamed;
    } cycles[] = {{"euro-ii", {13}, {8, 5}},       {"euro-ii-1996", {13}, {8, 5}}, {"euro-i", {13}, {8, 5}},
                  {"eu-nonroad-i", {8, 5}, {13}}, {"eu-nonroad-ii", {8, 5}, {13}}, {"custom", {13, 8, 5}, {}}};
    for (const auto& c : cycles) {
        const LimitSet& set = *FindLimitSet(c.key);
        for (const int modes : c.named) {
            EXPECT_TRUE(NamesCycle(set, modes)) << c.key << " " << modes;
            EXPECT_EQ(CycleWarning(set, modes), "") << c.key << " " << modes;
        }
        for (const int modes : c.notNamed) {
            EXPECT_FALSE(NamesCycle(set, modes)) << c.key << " " << modes;
            // Here a warning just has to exist; its exact bytes are checked below for Euro II with
            // 8 modes.
            EXPECT_NE(CycleWarning(set, modes), "") << c.key << " " << modes;
        }
    }
    // 注意：所选限值标准（欧II）不适用于 8 工况循环，判定仅供参考
    EXPECT_EQ(CycleWarning(EuroIiLimits(), 8),
              "\xD7\xA2\xD2\xE2\xA3\xBA\xCB\xF9\xD1\xA1\xCF\xDE\xD6\xB5\xB1\xEA\xD7\xBC\xA3\xA8\xC5\xB7II\xA3\xA9\xB2\xBB"
              "\xCA\xCA\xD3\xC3\xD3\xDA 8 \xB9\xA4\xBF\xF6\xD1\xAD\xBB\xB7\xA3\xAC\xC5\xD0\xB6\xA8\xBD\xF6\xB9\xA9\xB2\xCE"
              "\xBF\xBC");
}

struct BandCase {
    std::string_view key;
    std::optional<double> ratedKw;
    std::optional<Limits> limits;  // CO, HC, NOx, PM; none outside every band
    // Not looked at when limits is empty, so those rows give "".
    const char* bandText;          // code page 936
};

// ≤ is "\xA1\xDC" and 不限功率 "\xB2\xBB\xCF\xDE\xB9\xA6\xC2\xCA" in code page 936.
#define LE "\xA1\xDC"
// Used whole, so a constant will do. LE has to be a macro because it is spliced between string
// literals, and keeping the pieces apart also ends the hex escape: in one literal the 8 of "85 kW"
// would be read as a further digit of \xDC.
constexpr char kAnyPower[] = "\xB2\xBB\xCF\xDE\xB9\xA6\xC2\xCA";

// Every set at every band edge: a power equal to an inclusive bound lies in the band.
TEST(LimitSets, EverySetAtEveryBandEdge) {
    const Limits euroIi{"4.0", "1.1", "7.0", "0.15"};
    const Limits nonRoadI130{"5.0", "1.3", "9.2", "0.54"}, nonRoadI75{"5.0", "1.3", "9.2", "0.70"},
        nonRoadI37{"6.5", "1.3", "9.2", "0.85"};
    const Limits nonRoadIi130{"3.5", "1.0", "6.0", "0.2"}, nonRoadIi75{"5.0", "1.0", "6.0", "0.3"},
        nonRoadIi37{"5.0", "1.3", "7.0", "0.4"}, nonRoadIi18{"5.5", "1.5", "8.0", "0.8"};
    // Edges are tried from both sides: 74.999 kW still belongs to the band from 37, while 75 opens
    // the next one, and 560 closes the last band inclusively, so 560.001 finds none. A missing
    // rated power still gives a band in euro-ii, which has one for any power, but none in euro-i
    // or eu-nonroad-ii.
    const BandCase cases[] = {
        {"euro-ii", std::nullopt, euroIi, kAnyPower},
        {"euro-ii", 0.5, euroIi, kAnyPower},
        {"euro-ii", 100000, euroIi, kAnyPower},
        {"euro-ii-1996", 85, Limits{"4.0", "1.1", "7.0", "0.25"}, kAnyPower},
        {"euro-i", std::nullopt, std::nullopt, ""},
        {"euro-i", 1, Limits{"4.5", "1.1", "8.0", "0.612"}, "P" LE "85 kW"},
        {"euro-i", 85, Limits{"4.5", "1.1", "8.0", "0.612"}, "P" LE "85 kW"},
        {"euro-i", 85.001, Limits{"4.5", "1.1", "8.0", "0.36"}, "P>85 kW"},
        {"eu-nonroad-i", 36.999, std::nullopt, ""},
        {"eu-nonroad-i", 37, nonRoadI37, "37" LE "P<75 kW"},
        {"eu-nonroad-i", 74.999, nonRoadI37, "37" LE "P<75 kW"},
        {"eu-nonroad-i", 75, nonRoadI75, "75" LE "P<130 kW"},
        {"eu-nonroad-i", 129.999, nonRoadI75, "75" LE "P<130 kW"},
        {"eu-nonroad-i", 130, nonRoadI130, "130" LE "P" LE "560 kW"},
        {"eu-nonroad-i", 560, nonRoadI130, "130" LE "P" LE "560 kW"},
        {"eu-nonroad-i", 560.001, std::nullopt, ""},
        {"eu-nonroad-i", 18, std::nullopt, ""},
        {"eu-nonroad-ii", 17.999, std::nullopt, ""},
        {"eu-nonroad-ii", 18, nonRoadIi18, "18" LE "P<37 kW"},
        {"eu-nonroad-ii", 36.999, nonRoadIi18, "18" LE "P<37 kW"},
        {"eu-nonroad-ii", 37, nonRoadIi37, "37" LE "P<75 kW"},
        {"eu-nonroad-ii", 75, nonRoadIi75, "75" LE "P<130 kW"},
        {"eu-nonroad-ii", 130, nonRoadIi130, "130" LE "P" LE "560 kW"},
        {"eu-nonroad-ii", 560, nonRoadIi130, "130" LE "P" LE "560 kW"},
        {"eu-nonroad-ii", 560.001, std::nullopt, ""},
        {"eu-nonroad-ii", std::nullopt, std::nullopt, ""},
    };
    for (const BandCase& c : cases) {
        const std::optional<LimitBand> band = BandAt(Choose(c.key), c.ratedKw);
        const std::string power = c.ratedKw ? std::to_string(*c.ratedKw) : "none";
        // Has to stop the test on a mismatch, because the lines below dereference both optionals
        // on the strength of this one comparison.
        ASSERT_EQ(band.has_value(), c.limits.has_value()) << c.key << " " << power;
        if (!band)
            continue;
        EXPECT_EQ(band->limits, *c.limits) << c.key << " " << power;
        EXPECT_EQ(BandText(*band), c.bandText) << c.key << " " << power;
        // A case without a rated power has no number to put to BandContains.
        if (c.ratedKw)
            EXPECT_TRUE(BandContains(*band, *c.ratedKw)) << c.key << " " << power;
    }
}

TEST(LimitSets, CustomLimitsAreTheTypedOnesAtAnyPower) {
    // The texts must come back as typed: "3" does not become "3.0".
    const LimitChoice choice{FindLimitSet(kCustomLimitsKey), {"3", "0.9", "5.5", "0.1"}};
    for (const std::optional<double> power : {std::optional<double>(), std::optional<double>(1e5)}) {
        const std::optional<LimitBand> band = BandAt(choice, power);
        ASSERT_TRUE(band.has_value());
        EXPECT_EQ(band->limits, (Limits{"3", "0.9", "5.5", "0.1"}));
        EXPECT_EQ(BandText(*band), kAnyPower);
    }
}

// A value equal to its limit passes; the value is read with the separator in force, the limit
// with a point.
TEST(LimitSets, AValueEqualToItsLimitPasses) {
    EXPECT_FALSE(ExceedsLimit("0.612", "0.612", '.'));
    // Equality is one of numbers, not of spelling: the trailing zero of 0.6120 changes nothing,
    // while 0.6121 is over.
    EXPECT_FALSE(ExceedsLimit("0.612", "0.6120", '.'));
    EXPECT_TRUE(ExceedsLimit("0.612", "0.6121", '.'));
    EXPECT_FALSE(ExceedsLimit("6.5", "6,5000", ','));
    EXPECT_TRUE(ExceedsLimit("0.2", "0,2001", ','));
    EXPECT_FALSE(ExceedsLimit("5.0", "-1", '.'));
    // A value that is no number throws, so it can't be taken for a pass.
    EXPECT_THROW(ExceedsLimit("5.0", "abc", '.'), ConversionError);
}

TEST(LimitSets, WhatAnEngineerMayEnter) {
    for (const char* usable : {"4.0", "0.001", " 7 ", "1E300"})
        EXPECT_TRUE(IsUsableLimitText(usable)) << usable;
    // 1E400 lies above the largest double and 1E-400 below the smallest positive one, so both are
    // refused although they are written as positive numbers.
    for (const char* refused : {"0", "-1", "0.0", "", "abc", "4,0", "1E400", "1E-400"})
        EXPECT_FALSE(IsUsableLimitText(refused)) << refused;
    EXPECT_TRUE(IsUsableRatedPower(0.001));
    // The range runs from just above 0 up to and including 100000 kW.
    EXPECT_TRUE(IsUsableRatedPower(100000));
    EXPECT_FALSE(IsUsableRatedPower(100000.001));
    EXPECT_FALSE(IsUsableRatedPower(0));
    EXPECT_FALSE(IsUsableRatedPower(-5));
}

TEST(LimitSets, QuantityNames) {
    std::vector<std::string_view> names;
    for (const LimitQuantity quantity : kLimitQuantities)
        names.push_back(QuantityName(quantity));
    EXPECT_EQ(names, (std::vector<std::string_view>{"CO", "HC", "NOx", "PM"}));
}

}  // namespace
}  // namespace emission
