#pragma once

#include <string_view>
#include <vector>

namespace emission {

// One steady-state test cycle: the heading of row 10 that names it, its modes and their
// weighting-factor texts (written into row 10 exactly as listed).
struct CycleDefinition {
    std::string_view heading;
    int modeCount;
    std::vector<std::string_view> weightingFactors;  // column 1 first
};

const CycleDefinition& Cycle13();
const CycleDefinition& Cycle8();
const CycleDefinition& Cycle5();

// The cycle of 13, 8 or 5 modes; none for another count.
const CycleDefinition* CycleWithModes(int modeCount);

}  // namespace emission
