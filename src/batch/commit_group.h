#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "batch/file_record.h"

namespace emission::batch {

// Records in order whose result files wait for one flush to the disk shared by the whole group,
// where a flush per file would wait for the disk once per file. A full group is committed on a
// thread of its own, so that the evaluation goes on while the disk works; the next group waits
// only if it fills before that commit is done. A record is handed on, in order and from that
// thread, only once its file is in place; a file that cannot be put in place turns its record
// into an export failure.
class CommitGroup {
public:
    using Deliver = std::function<void(std::size_t, const FileRecord&)>;
    using Records = std::vector<std::pair<std::size_t, FileRecord>>;

    CommitGroup(std::size_t size, Deliver deliver);
    ~CommitGroup();  // finishes

    // Takes the next record in order; a full group goes to be committed.
    void add(std::size_t item, FileRecord record);
    // Commits the records taken so far and waits until every record has been handed on.
    void finish();

private:
    void handOver();  // passes the filling group to the committing thread
    void commitGroups();  // the committing thread

    std::size_t size_;
    Deliver deliver_;
    Records filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Records> full_;  // the group waiting for the committing thread
    bool finishing_ = false;
    std::thread committer_;
};

}  // namespace emission::batch
