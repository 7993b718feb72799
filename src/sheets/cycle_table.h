#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace emission {

// One steady-state test cycle: the heading of row 10, the modes, their weighting-factor texts
// (written into row 10 exactly as listed), the width of both panels and the window caption.
struct CycleDefinition {
    std::string_view heading;
    int modeCount;
    std::vector<std::string_view> weightingFactors;  // column 1 first
    int panelWidth;
    std::string_view caption;  // UTF-8, shown in the title bar
};

const CycleDefinition& Cycle13();
const CycleDefinition& Cycle8();
const CycleDefinition& Cycle5();

}  // namespace emission
