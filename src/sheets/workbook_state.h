#pragma once

#include <cstdint>
#include <string>

namespace emission {

// The state variables of an evaluation. Integers the start-up does not set are 0, texts empty.
struct WorkbookState {
    std::int32_t ModeCount = 0;  // modes of the current cycle; the sheets have ModeCount + 1 columns
    std::int32_t CoBasis = 0;    // basis flags: 1 applies the dry-to-wet factor, anything else not
    std::int32_t HcBasis = 0;
    std::int32_t NoxBasis = 0;
    std::string PmText;          // the PM value as typed (code page 936); empty means none
    std::string PmNote;          // PM text with its unit, built for the limit message
};

}  // namespace emission
