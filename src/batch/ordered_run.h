#pragma once

#include <cstddef>
#include <functional>

#include "batch/file_record.h"

namespace emission::batch {

// Evaluates items 0 to count - 1 on `workers` threads and hands each record to `deliver` on the
// calling thread, in item order. Workers run at most a fixed number of items ahead of the last
// one delivered, so the records waiting stay few however many items there are.
// `evaluate` must not throw.
void RunInOrder(std::size_t count, unsigned workers, const std::function<FileRecord(std::size_t)>& evaluate,
                const std::function<void(std::size_t, const FileRecord&)>& deliver);

}  // namespace emission::batch
