#include "batch/commit_group.h"

namespace emission::batch {

namespace {

// Flushes and puts in place the files of these records, then hands the records on in order.
void CommitRecords(CommitGroup::Records& records, const CommitGroup::Deliver& deliver) {
    std::vector<PendingLinesFile> files;
    std::vector<std::size_t> recordOfFile;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (std::optional<PendingLinesFile>& file = records[i].second.resultFile) {
            files.push_back(std::move(*file));
            recordOfFile.push_back(i);
            file.reset();
        }
    }
    CommitLinesFiles(files, [&](std::size_t file, const FileWriteError& error) {
        records[recordOfFile[file]].second = FailedRecord(FileStatus::ExportFailed, error.what());
    });
    for (const auto& [item, record] : records)
        deliver(item, record);
}

}  // namespace

CommitGroup::CommitGroup(std::size_t size, Deliver deliver)
    : size_(size), deliver_(std::move(deliver)), committer_([this] { commitGroups(); }) {
    filling_.reserve(size_);
}

CommitGroup::~CommitGroup() { finish(); }

void CommitGroup::add(std::size_t item, FileRecord record) {
    filling_.emplace_back(item, std::move(record));
    if (filling_.size() >= size_)
        handOver();
}

void CommitGroup::handOver() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !full_.has_value(); });
    full_ = std::move(filling_);
    filling_ = Records();
    filling_.reserve(size_);
    changed_.notify_all();
}

void CommitGroup::finish() {
    if (!committer_.joinable())
        return;
    if (!filling_.empty())
        handOver();
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    committer_.join();
}

void CommitGroup::commitGroups() {
    for (;;) {
        Records group;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return full_.has_value() || finishing_; });
            if (!full_)
                return;  // finishing, and nothing left
            group = std::move(*full_);
            full_.reset();
        }
        changed_.notify_all();
        CommitRecords(group, deliver_);
    }
}

}  // namespace emission::batch
