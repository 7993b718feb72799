#pragma once

#include <cstdint>
#include <string>

namespace emission {

// Window-wide state variables. Integers the start-up does not set are 0, texts empty.
struct FormState {
    std::int32_t ModeCount = 0;    // modes of the current cycle; the sheets have ModeCount + 1 columns
    std::int32_t CoBasis = 0;      // basis flags: 1 applies the dry-to-wet factor, anything else not
    std::int32_t HcBasis = 0;
    std::int32_t NoxBasis = 0;
    std::int32_t BasisTarget = 0;  // flag the basis selector edits: 1 CO, 2 HC, 3 NOx
    std::int32_t DataCol = 0;      // cell of the test-data sheet selected last (0: none yet)
    std::int32_t DataRow = 0;
    std::int32_t ResultRow = 0;    // row of the result-sheet cell selected last (0: none yet)
    std::string PmText;            // the PM value as typed (code page 936); empty means none
    std::string PmNote;            // PM text with its unit, built for the limit message
};

}  // namespace emission
