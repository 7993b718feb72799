#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "batch/file_record.h"

namespace emission::batch {

// Records in order whose result files wait for one flush to the disk shared by the whole group,
// where a flush per file would wait for the disk once per file. A record is handed on only once
// its file is in place; a file that cannot be put in place turns its record into an export
// failure.
class CommitGroup {
public:
    using Deliver = std::function<void(std::size_t, const FileRecord&)>;

    CommitGroup(std::size_t size, Deliver deliver);

    // Takes the next record in order; commits the group when it is full.
    void add(std::size_t item, FileRecord record);
    // Flushes and puts in place the files of the records taken so far, then hands the records on.
    void commit();

private:
    std::size_t size_;
    Deliver deliver_;
    std::vector<std::pair<std::size_t, FileRecord>> records_;
};

}  // namespace emission::batch
