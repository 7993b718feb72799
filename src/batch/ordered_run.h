#pragma once

#include <cstddef>
#include <functional>

#include "batch/file_record.h"

namespace emission::batch {

// Evaluates items 0 to count - 1 on `workers` threads (the calling thread among them) and hands
// each record to `deliver`, one at a time and in item order, on whichever worker finds the next
// record in order ready. `evaluate` gets the item and the number of the worker (0 to workers - 1)
// that runs it, so that each worker can keep its own state. Workers run at most a fixed number of
// items ahead of the last one delivered, so the records waiting stay few however many items
// there are. Where the system refuses a thread, the items go to the workers started so far (down
// to the calling thread alone). Once `stopped` (where given) returns true no new item is begun;
// the items begun are finished and delivered, and they are always items 0 to some n - 1. Neither
// function may throw. Returns the number of workers that ran.
unsigned RunInOrder(std::size_t count, unsigned workers, const std::function<FileRecord(std::size_t, unsigned)>& evaluate,
                    const std::function<void(std::size_t, FileRecord&)>& deliver,
                    const std::function<bool()>& stopped = {});

}  // namespace emission::batch
