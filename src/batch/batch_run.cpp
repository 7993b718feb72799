#include "batch/batch_run.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "batch/batch_system.h"
#include "batch/commit_group.h"
#include "batch/existing_results.h"
#include "batch/file_evaluation.h"
#include "batch/gbk_conversion.h"
#include "batch/input_list.h"
#include "batch/locale_decimal_separator.h"
#include "batch/open_file_limit.h"
#include "batch/ordered_run.h"
#include "batch/pending_lines_file.h"
#include "batch/progress_line.h"
#include "batch/record_format.h"
#include "batch/result_plan.h"
#include "batch/result_targets.h"
#ifdef EMISSION_BATCH_REPORTS
#include "batch/batch_report.h"
#endif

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
    settings.judgement = options.judgement;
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
    explicit RecordOutput(std::FILE* file) : file_(file) { buffer_.reserve(2 * kFlushedBytes); }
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

// Open files the program needs besides its workers' (see WorkersForOpenFiles).
constexpr std::size_t kOwnOpenFiles = 8;
constexpr std::size_t kOpenFilesPerWorker = 3;  // a result file, its temporary file or copy, its folder

// The workers that the open-file limit leaves room for, at most `jobs`; 0 where not even one fits.
// Half the limit is for result files waiting for their commit (see UnnamedFileSlots in
// pending_lines_file_posix.cpp), up to 16 for the commit's threads, kOwnOpenFiles for the program
// itself.
std::size_t WorkersForOpenFiles(std::size_t jobs, std::size_t limit) {
    if (limit == 0)
        return jobs;
    const std::size_t reserved = kOwnOpenFiles + limit / 2 + CommitPlacingThreadsFor(limit);
    return limit <= reserved ? 0 : std::min(jobs, (limit - reserved) / kOpenFilesPerWorker);
}

// The most files a run with `jobs` workers holds open at once, within the open-file limit (0 for
// none): result files and reports of the records waiting for their commit and of the group being
// committed, and the workers', the commit's and the program's own.
std::size_t MostOpenFiles(std::size_t jobs, std::size_t limit) {
    const std::size_t most =
        2 * kMaxWaitingFiles * 2 + jobs * kOpenFilesPerWorker + CommitPlacingThreadsFor(limit) + kOwnOpenFiles;
    return limit == 0 ? most : std::min(most, limit);
}

// The lowest open-file limit that leaves room for one worker.
std::size_t LowestOpenFileLimit() {
    std::size_t limit = 1;
    while (WorkersForOpenFiles(1, limit) == 0)
        ++limit;
    return limit;
}

// Creates the output folder and its parents where missing, as mkdir -p does. False, with the
// reason on `progress`, where it cannot be made.
bool MakeOutputFolder(const std::filesystem::path& folder, std::FILE* progress) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && std::filesystem::is_directory(folder, error))
        return true;
    const std::string reason = error ? error.message() : "a file of that name is there";
    std::fprintf(progress, "emission-batch: cannot create the output folder \"%s\": %s\n", folder.string().c_str(), reason.c_str());
    return false;
}

}  // namespace

int RunBatch(const BatchOptions& options, std::FILE* records, std::FILE* progress) {
    RaiseOpenFileLimit();
    ReserveOpenFiles(MostOpenFiles(options.jobs, OpenFileLimit()));  // before any thread starts
    if (options.outFolder && !MakeOutputFolder(*options.outFolder, progress))
        return kCannotStartExitStatus;
    const InputList inputs(options.files);
    EvaluationSettings settings = SettingsOf(options);
#ifdef EMISSION_BATCH_REPORTS
    // Qt is loaded and started only for reports.
    std::unique_ptr<ReportRenderer> reports;
    if (options.report) {
        reports = LoadReportModule(options.reportFields);
        settings.renderReport = [&reports](const Workbook& book, const std::filesystem::path& dataFileName) {
            return reports->render(book, dataFileName);
        };
    }
#endif

    const std::size_t openFiles = OpenFileLimit();
    const std::size_t fitting = WorkersForOpenFiles(
        std::max<std::size_t>(1, std::min<std::size_t>(options.jobs, inputs.size())), openFiles);
    if (fitting == 0) {
        std::fprintf(progress,
                     "emission-batch: the limit on open files (%zu, ulimit -n) is too low to start: at least %zu "
                     "are needed\n",
                     openFiles, LowestOpenFileLimit());
        return kCannotStartExitStatus;
    }
    // Under a limit on virtual memory, workers that the memory left has room for.
    const std::size_t room = WorkersForMemory();
    const auto workers = static_cast<unsigned>(room == 0 ? fitting : std::min(fitting, room));

    // Before any file is written: the clashes, and what killed runs left in the result folders.
    const ResultTargets targets(inputs, settings);
    const ResultPlan plan(inputs, targets);
    std::size_t leftovers = 0;
    for (const std::filesystem::path& folder : plan.folders())
        leftovers += RemoveLeftoverTemporaryFiles(folder);
    if (leftovers > 0)
        std::fprintf(progress, "emission-batch: removed %zu temporary files (.export-*.tmp) left by interrupted runs\n",
                     leftovers);

    const ExistingResults existing = ListExistingResults(inputs, settings);
    std::vector<FileEvaluator> evaluators(workers, FileEvaluator(settings, existing));
    RecordOutput output(records);
    output.buffer() = RecordsHeading(options.format, options.columns());
    ProgressLine line(progress, inputs.size(), !options.quiet);
    bool anyFailed = false;
    std::size_t delivered = 0;
    CatchStopSignals();
    CommitGroup group(kCommitGroupFiles, kMaxWaitingFiles, [&](std::size_t item, const FileRecord& record) {
        const bool failed = record.status != FileStatus::Ok;
        anyFailed = anyFailed || failed;
        if (failed || !options.quiet) {
            AppendRecord(output.buffer(), options.format, inputs.pathText(item), record, options.columns());
            output.flushWhenFull();
        }
        delivered = item + 1;
        line.update(item + 1);
    });
    RunInOrder(
        inputs.size(), workers,
        [&](std::size_t item, unsigned worker) {
            if (std::string clash = plan.clash(item); !clash.empty())
                return FailedRecord(FileStatus::ExportFailed, std::move(clash));
            return evaluators[worker].evaluate(inputs.path(item), targets.of(item));
        },
        [&](std::size_t item, FileRecord& record) { group.add(item, std::move(record)); },
        [] { return StopSignal() != 0; });
    group.finish();
    const bool written = output.flush();
    line.finish(delivered);
    if (const int signal = StopSignal(); signal != 0) {
        std::fprintf(progress, "emission-batch: stopped by a signal after %zu of %zu files\n", delivered, inputs.size());
        return StopExitStatus(signal);
    }
    if (!written)
        std::fprintf(progress, "emission-batch: the records could not be written in full\n");
    return anyFailed || !written ? 1 : 0;
}

}  // namespace emission::batch
