#include "sheets/cycle_table.h"

namespace emission {

const CycleDefinition& Cycle13() {
    static const CycleDefinition cycle{
        "WF_g_13",
        13,
        {"0.0833", "0.08", "0.08", "0.08", "0.08", "0.25", "0.0833", "0.1", "0.02", "0.02", "0.02",
         "0.02", "0.0833"},
        724,
        "压燃式发动机13工况排放计算程序 05/08/2006 -KWL"};
    return cycle;
}

const CycleDefinition& Cycle8() {
    static const CycleDefinition cycle{
        "WF_g_8", 8, {"0.15", "0.15", "0.15", "0.1", "0.1", "0.1", "0.1", "0.15"}, 467,
        "压燃式发动机8工况排放计算程序 05/08/2006 -KWL"};
    return cycle;
}

const CycleDefinition& Cycle5() {
    static const CycleDefinition cycle{"WF_g_5", 5, {"0.05", "0.25", "0.30", "0.30", "0.10"}, 317,
                                       "压燃式发动机5工况排放计算程序 05/08/2006 -KWL"};
    return cycle;
}

}  // namespace emission
