#include "batch/batch_run.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "batch/commit_group.h"
#include "batch/existing_results.h"
#include "batch/file_evaluation.h"
#include "batch/gbk_conversion.h"
#include "batch/input_list.h"
#include "batch/locale_decimal_separator.h"
#include "batch/open_file_limit.h"
#include "batch/ordered_run.h"
#include "batch/progress_line.h"
#include "batch/record_format.h"

namespace emission::batch {

namespace {

constexpr std::size_t kFlushedBytes = 1 << 16;
// Result files flushed to the disk together: the flush costs about as much for thousands of files
// as for one, the records wait for it, and every flush also writes the folder's and the file
// system's own records again, which holds up the workers that change them meanwhile. While a flush
// is slow, up to a few groups wait.
constexpr std::size_t kCommitGroupFiles = 4096;
constexpr std::size_t kMaxWaitingFiles = 4 * kCommitGroupFiles;

EvaluationSettings SettingsOf(const BatchOptions& options) {
    EvaluationSettings settings;
    settings.cycleModes = options.cycle;
    settings.bases = options.bases;
    settings.pmText = GbkFrom(options.pmText, "UTF-8");
    settings.decimalSeparator = options.decimalSeparator ? *options.decimalSeparator : LocaleDecimalSeparator();
    settings.outFolder = options.outFolder;
    std::error_code unknown;  // then each result file's name is completed by itself
    settings.workingFolder = std::filesystem::current_path(unknown);
    return settings;
}

// The result files already in the folders results go to: the output folder, or the listed input
// folders (results of single files named on the command line stay unknown).
ExistingResults ListExistingResults(const InputList& inputs, const EvaluationSettings& settings) {
    ExistingResults existing;
    if (settings.outFolder) {
        existing.addFolder(settings.workingFolder / *settings.outFolder);
    } else {
        for (const std::filesystem::path& folder : inputs.listedFolders())
            existing.addFolder(settings.workingFolder / folder);
    }
    return existing;
}

// Records gathered and written in large pieces.
class RecordOutput {
public:
    explicit RecordOutput(std::FILE* file) : file_(file) {}
    std::string& buffer() { return buffer_; }
    void flushWhenFull() {
        if (buffer_.size() >= kFlushedBytes)
            flush();
    }
    // False when any write so far has failed.
    bool flush() {
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        std::fflush(file_);
        buffer_.clear();
        return std::ferror(file_) == 0;
    }

private:
    std::FILE* file_;
    std::string buffer_;
};

}  // namespace

int RunBatch(const BatchOptions& options, std::FILE* records, std::FILE* progress) {
    RaiseOpenFileLimit();
    const InputList inputs(options.files);
    const EvaluationSettings settings = SettingsOf(options);

    RecordOutput output(records);
    output.buffer() = RecordsHeading(options.format);
    ProgressLine line(progress, inputs.size(), !options.quiet);
    bool anyFailed = false;
    const auto workers = static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(options.jobs, inputs.size())));
    const ExistingResults existing = ListExistingResults(inputs, settings);
    std::vector<FileEvaluator> evaluators(workers, FileEvaluator(settings, existing));
    CommitGroup group(kCommitGroupFiles, kMaxWaitingFiles, [&](std::size_t item, const FileRecord& record) {
        const bool failed = record.status != FileStatus::Ok;
        anyFailed = anyFailed || failed;
        if (failed || !options.quiet) {
            AppendRecord(output.buffer(), options.format, inputs.path(item).string(), record);
            output.flushWhenFull();
        }
        line.update(item + 1);
    });
    RunInOrder(
        inputs.size(), workers,
        [&](std::size_t item, unsigned worker) { return evaluators[worker].evaluate(inputs.path(item)); },
        [&](std::size_t item, FileRecord& record) { group.add(item, std::move(record)); });
    group.finish();
    const bool written = output.flush();
    line.finish(inputs.size());
    if (!written)
        std::fprintf(progress, "emission-batch: the records could not be written in full\n");
    return anyFailed || !written ? 1 : 0;
}

}  // namespace emission::batch
