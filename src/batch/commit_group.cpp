#include "batch/commit_group.h"

namespace emission::batch {

CommitGroup::CommitGroup(std::size_t size, Deliver deliver) : size_(size), deliver_(std::move(deliver)) {
    records_.reserve(size_);
}

void CommitGroup::add(std::size_t item, FileRecord record) {
    records_.emplace_back(item, std::move(record));
    if (records_.size() >= size_)
        commit();
}

void CommitGroup::commit() {
    std::vector<PendingLinesFile> files;
    std::vector<std::size_t> recordOfFile;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (std::optional<PendingLinesFile>& file = records_[i].second.resultFile) {
            files.push_back(std::move(*file));
            recordOfFile.push_back(i);
            file.reset();
        }
    }
    CommitLinesFiles(files, [&](std::size_t file, const FileWriteError& error) {
        records_[recordOfFile[file]].second = FailedRecord(FileStatus::ExportFailed, error.what());
    });
    for (const auto& [item, record] : records_)
        deliver_(item, record);
    records_.clear();
}

}  // namespace emission::batch
