#include "batch/commit_group.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>

#include "batch/failure_reason.h"

namespace emission::batch {

namespace {

// Flushes and puts in place the files of these records (result files and test reports, in one
// commit), then hands the records on in order. A record whose file fails fails; where its other
// file is in place all the same (put there by this commit, or rewritten in place before), its
// message says so. Where the commit cannot get the memory it needs, before any file is put in
// place, none is: the records with files fail as out of memory, and their files are removed.
void CommitRecords(CommitGroup::Records& records, const CommitGroup::Deliver& deliver) {
    struct Committed {
        std::size_t record;
        bool isReport;
    };
    // By record: the first failure's message, and which of its files failed.
    struct Failure {
        std::string message;
        bool result = false, report = false;
    };
    std::vector<PendingLinesFile> files;
    std::vector<Committed> committed;
    std::vector<FilePair> pairs;  // a result file and its report, put in place together
    std::vector<std::optional<Failure>> failures;
    try {
        files.reserve(2 * records.size());
        committed.reserve(2 * records.size());
        pairs.reserve(records.size());
        failures.resize(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            FileRecord& record = records[i].second;
            if (record.resultFile && record.reportFile)
                pairs.push_back({files.size(), files.size() + 1});
            for (std::optional<PendingLinesFile>* file : {&record.resultFile, &record.reportFile}) {
                if (*file) {
                    files.push_back(std::move(**file));
                    committed.push_back({i, file == &record.reportFile});
                    file->reset();
                }
            }
        }
        CommitLinesFiles(files, pairs, [&](std::size_t file, const FileWriteError& error) {
            std::optional<Failure>& failure = failures[committed[file].record];
            if (!failure)
                failure = Failure{error.what()};
            (committed[file].isReport ? failure->report : failure->result) = true;
        });
    } catch (const std::bad_alloc&) {
        const auto outOfMemory = [](FileRecord& record) {
            record = FailedRecord(FileStatus::ExportFailed, PlainReason(std::make_error_code(std::errc::not_enough_memory)));
        };
        for (const Committed& file : committed)  // the files taken for the commit
            outOfMemory(records[file.record].second);
        for (auto& [item, record] : records)  // or, before any was taken, the records' own
            if (record.resultFile || record.reportFile)
                outOfMemory(record);
        files.clear();
        failures.clear();
    }
    for (std::size_t i = 0; i < failures.size(); ++i) {
        if (!failures[i])
            continue;
        const bool withReport = !records[i].second.reportName.empty();
        std::string message = std::move(failures[i]->message);
        if (withReport && failures[i]->result != failures[i]->report)
            message += failures[i]->report ? kResultWrittenNote : kReportWrittenNote;
        records[i].second = FailedRecord(FileStatus::ExportFailed, std::move(message));
    }
    for (const auto& [item, record] : records)
        deliver(item, record);
}

}  // namespace

CommitGroup::CommitGroup(std::size_t groupSize, std::size_t maxWaiting, Deliver deliver, Committer committer)
    : groupSize_(groupSize), maxWaiting_(std::max(maxWaiting, groupSize)), deliver_(std::move(deliver)) {
    // The room of all the records that may wait, at once: grown record by record, the list would
    // move every record several times and take fresh memory, which the system has to clear, for
    // every group; and adding a record takes no memory, which under a limit on memory may be short.
    // Both lists' room is taken here, before any file, so that the committing thread takes none.
    waiting_.reserve(maxWaiting_);
    committing_.reserve(maxWaiting_);
    if (committer == Committer::Caller)
        return;
    try {
        committer_ = std::thread([this] { commitGroups(); });
    } catch (const std::exception&) {  // no thread to be had: the caller of add commits
    }
}

CommitGroup::~CommitGroup() { finish(); }

void CommitGroup::add(std::size_t item, FileRecord record) {
    if (!committer_.joinable()) {
        waiting_.emplace_back(item, std::move(record));
        if (waiting_.size() >= groupSize_)
            commitWaiting();
        return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < maxWaiting_; });
    waiting_.emplace_back(item, std::move(record));
    if (waiting_.size() == groupSize_)
        changed_.notify_all();
}

void CommitGroup::commitWaiting() {
    committing_.swap(waiting_);
    CommitRecords(committing_, deliver_);
    committing_.clear();
}

void CommitGroup::finish() {
    if (!committer_.joinable()) {
        if (!waiting_.empty())
            commitWaiting();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    committer_.join();
}

void CommitGroup::commitGroups() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return waiting_.size() >= groupSize_ || finishing_; });
            if (waiting_.empty())
                return;  // finishing, and nothing left
            committing_.swap(waiting_);
        }
        changed_.notify_all();  // room again for records that waited
        CommitRecords(committing_, deliver_);
        committing_.clear();
    }
}

}  // namespace emission::batch
