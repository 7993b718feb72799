#pragma once

#include <string_view>
#include <vector>

namespace emission {

// Where a mode sits on the engine map: speed as idle, intermediate or rated, load in per cent.
enum class EngineSpeed { Idle, Intermediate, Rated };
struct OperatingPoint {
    EngineSpeed speed;
    int loadPercent;
    bool operator==(const OperatingPoint&) const = default;
};

// One steady-state test cycle: the heading of row 10 that names it, its modes, their
// weighting-factor texts (written into row 10 exactly as listed) and their nominal operating
// points.
struct CycleDefinition {
    std::string_view heading;
    int modeCount;
    std::vector<std::string_view> weightingFactors;  // column 1 first
    std::vector<OperatingPoint> operatingPoints;     // mode 1 first
};

const CycleDefinition& Cycle13();
const CycleDefinition& Cycle8();
const CycleDefinition& Cycle5();

// The cycle of 13, 8 or 5 modes; none for another count.
const CycleDefinition* CycleWithModes(int modeCount);

// The mode run at rated speed and full load (13 modes: mode 8; 8 and 5 modes: mode 1), from 1.
int RatedFullLoadMode(const CycleDefinition& cycle);

}  // namespace emission
