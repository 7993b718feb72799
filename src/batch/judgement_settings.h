#pragma once

#include "calc/engine_data.h"
#include "calc/limit_sets.h"

namespace emission::batch {

// What --limits, --rated-power and --aspiration ask for: the limit set to judge by, and the
// engine's rated power (none: measured) and aspiration.
struct JudgementSettings {
    LimitChoice limits;
    EngineData engine;
};

}  // namespace emission::batch
