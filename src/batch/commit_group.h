#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "batch/file_record.h"

namespace emission::batch {

// Records in order whose result files wait for a flush to the disk shared by a whole group, where
// a flush per file would wait for the disk once per file. A thread of its own commits the records
// waiting, all of them at once, as soon as at least `groupSize` wait (or at the finish), so that
// the evaluation goes on while the disk works, and a slow flush only makes the next group larger.
// Records are taken without waiting until `maxWaiting` of them wait. A record is handed on, in
// order and from that thread, only once its file is in place; a file that cannot be put in place
// turns its record into an export failure. Where the caller asks for no thread (the memory left
// has no room for its stack), or the system gives none, the thread that adds a record commits the
// group it completes, and finish() the rest.
class CommitGroup {
public:
    using Deliver = std::function<void(std::size_t, const FileRecord&)>;
    using Records = std::vector<std::pair<std::size_t, FileRecord>>;
    enum class Committer { OwnThread, Caller };

    CommitGroup(std::size_t groupSize, std::size_t maxWaiting, Deliver deliver,
                Committer committer = Committer::OwnThread);
    ~CommitGroup();  // finishes

    // Takes the next record in order.
    void add(std::size_t item, FileRecord record);
    // Commits the records taken so far and waits until every record has been handed on.
    void finish();

private:
    void commitGroups();  // the committing thread
    void commitWaiting();  // without one: commits the records waiting, on the calling thread

    std::size_t groupSize_;
    std::size_t maxWaiting_;
    Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Records waiting_;  // in order, not yet taken by the committing thread
    // The records the committing thread commits: swapped with the records waiting, so that the two
    // lists take turns and keep their room.
    Records committing_;
    bool finishing_ = false;
    std::thread committer_;
};

}  // namespace emission::batch
