#pragma once

#include <cstdio>

#include "batch/batch_options.h"

namespace emission::batch {

// Evaluates every file the options name and writes the records to `records`, the progress line
// to `progress`. The exit status: 0 when every file succeeded, 1 when any failed or the records
// could not be written.
int RunBatch(const BatchOptions& options, std::FILE* records, std::FILE* progress);

}  // namespace emission::batch
