#pragma once

#include <cstdio>

#include "batch/batch_options.h"

namespace emission::batch {

// The exit status of a run that cannot start: the output folder cannot be made, the open-file
// limit leaves no room for one worker, or memory runs short before the first file. The same as a
// wrong command line's.
inline constexpr int kCannotStartExitStatus = kUsageExitStatus;

// Evaluates every file the options name and writes the records to `records`, the progress line
// and the run's own messages to `progress`. Before any file: the output folder is made, the inputs
// whose result files clash are found (they fail, the others go on), and the temporary files that
// killed runs left in the result folders are removed (one line on `progress` says how many). A
// stop signal (see CatchStopSignals, which the caller calls first), during the start-up as well,
// ends the run early but cleanly, and so does a write to `records` that fails; a line on
// `progress` says how far the run came. The exit status: 0 when every file succeeded, 1 when any
// failed or the records could not be written, kCannotStartExitStatus where the run could not
// start, and StopExitStatus() after a stop signal. Memory running short fails the files it
// affects (or, before the first file, throws std::bad_alloc).
int RunBatch(const BatchOptions& options, std::FILE* records, std::FILE* progress);

}  // namespace emission::batch
