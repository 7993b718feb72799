#include "sheets/cycle_table.h"

namespace emission {

const CycleDefinition& Cycle13() {
    static const CycleDefinition cycle{
        "WF_g_13",
        13,
        {"0.0833", "0.08", "0.08", "0.08", "0.08", "0.25", "0.0833", "0.1", "0.02", "0.02", "0.02",
         "0.02", "0.0833"}};
    return cycle;
}

const CycleDefinition& Cycle8() {
    static const CycleDefinition cycle{"WF_g_8", 8, {"0.15", "0.15", "0.15", "0.1", "0.1", "0.1", "0.1", "0.15"}};
    return cycle;
}

const CycleDefinition& Cycle5() {
    static const CycleDefinition cycle{"WF_g_5", 5, {"0.05", "0.25", "0.30", "0.30", "0.10"}};
    return cycle;
}

const CycleDefinition* CycleWithModes(int modeCount) {
    for (const CycleDefinition* cycle : {&Cycle13(), &Cycle8(), &Cycle5()})
        if (cycle->modeCount == modeCount)
            return cycle;
    return nullptr;
}

}  // namespace emission
