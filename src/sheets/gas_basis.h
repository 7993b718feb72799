#pragma once

#include <cstdint>

#include "sheets/workbook.h"

namespace emission {

// The gases whose concentrations are measured on a chosen basis.
enum class Gas { Co, Hc, Nox };

// A gas's basis flag: 1 applies the dry-to-wet factor to its concentration, any other value not.
// A chooser of the basis may store its choice's index (0 dry, 1 wet, -1 for none).
void SetBasis(Workbook& book, Gas gas, std::int32_t flag);
std::int32_t BasisOf(const Workbook& book, Gas gas);

}  // namespace emission
