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
// there are. Neither function may throw.
void RunInOrder(std::size_t count, unsigned workers, const std::function<FileRecord(std::size_t, unsigned)>& evaluate,
                const std::function<void(std::size_t, FileRecord&)>& deliver);

}  // namespace emission::batch
