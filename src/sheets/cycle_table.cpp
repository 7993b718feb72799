/*
 * Holds the three test cycles as constant tables and answers lookups over them. Each table is
 * built on the first call of its function and lives until the program ends, so callers may keep
 * the references and pointers. Factors and operating points are parallel lists, where entry i
 * belongs to mode i + 1.
 */
#include "sheets/cycle_table.h"

#include <algorithm>

namespace emission {

namespace {
using enum EngineSpeed;
}  // namespace

const CycleDefinition& Cycle13() {
    // The factors add up to 0.9999, since 0.0833 stands three times for the idle modes; those of
    // the other two cycles add up to 1.
    static const CycleDefinition cycle{
        "WF_g_13",
        13,
        {"0.0833", "0.08", "0.08", "0.08", "0.08", "0.25", "0.0833", "0.1", "0.02", "0.02", "0.02",
         "0.02", "0.0833"},
        {{Idle, 0}, {Intermediate, 10}, {Intermediate, 25}, {Intermediate, 50}, {Intermediate, 75},
         {Intermediate, 100}, {Idle, 0}, {Rated, 100}, {Rated, 75}, {Rated, 50}, {Rated, 25}, {Rated, 10},
         {Idle, 0}}};
    return cycle;
}

const CycleDefinition& Cycle8() {
    static const CycleDefinition cycle{
        "WF_g_8",
        8,
        {"0.15", "0.15", "0.15", "0.1", "0.1", "0.1", "0.1", "0.15"},
        {{Rated, 100}, {Rated, 75}, {Rated, 50}, {Rated, 10}, {Intermediate, 100}, {Intermediate, 75},
         {Intermediate, 50}, {Idle, 0}}};
    return cycle;
}

const CycleDefinition& Cycle5() {
    static const CycleDefinition cycle{"WF_g_5",
                                       5,
                                       {"0.05", "0.25", "0.30", "0.30", "0.10"},
                                       {{Rated, 100}, {Rated, 75}, {Rated, 50}, {Rated, 25}, {Rated, 10}}};
    return cycle;
}

const CycleDefinition* CycleWithModes(int modeCount) {
    for (const CycleDefinition* cycle : {&Cycle13(), &Cycle8(), &Cycle5()})
        if (cycle->modeCount == modeCount)
            return cycle;
    return nullptr;
}

int RatedFullLoadMode(const CycleDefinition& cycle) {
    const auto& points = cycle.operatingPoints;
    const auto found = std::find_if(points.begin(), points.end(), [](const OperatingPoint& point) {
        return point.speed == Rated && point.loadPercent == 100;
    });
    // In the 13-mode cycle the match has index 7, giving mode 8. A cycle without such a point
    // would give one more than its number of points.
    return static_cast<int>(found - points.begin()) + 1;
}

}  // namespace emission
