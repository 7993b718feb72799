#include "batch/batch_run.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "batch/batch_system.h"
#include "batch/commit_group.h"
#include "batch/existing_results.h"
#include "batch/failure_reason.h"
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
#ifndef _WIN32
#include "batch/interrupted_writes.h"
#endif

namespace emission::batch {

namespace {

constexpr std::size_t kFlushedBytes = 1 << 16;
// Result files flushed to the disk together: the flush costs about as much for thousands of files
// as for one, the records wait for it, and every flush also writes the folder's and the file
// system's own records again, which holds up the workers that change them meanwhile. While a flush
// is slow, up to a few groups wait.
constexpr std::size_t kCommitGroupFiles = 4096;
constexpr std::size_t kWaitingGroups = 4;
constexpr std::size_t kMaxWaitingFiles = kWaitingGroups * kCommitGroupFiles;
// What a record waiting for its commit takes, with its files' names, at the most.
constexpr std::size_t kWaitingRecordBytes = 1024;

// The files of a commit group: kCommitGroupFiles, or under a limit on virtual memory (`memoryLeft`
// bytes of it left, 0 for none) as many as let the records waiting take an eighth of it, so that
// the records held for their commit never take the memory the files' evaluation needs.
std::size_t CommitGroupFilesFor(std::size_t memoryLeft) {
    if (memoryLeft == 0)
        return kCommitGroupFiles;
    return std::clamp<std::size_t>(memoryLeft / 8 / (kWaitingGroups * kWaitingRecordBytes), 1, kCommitGroupFiles);
}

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

// Records gathered and written in large pieces. The buffer's room is taken once, before the first
// file, and a record (far shorter than kFlushedBytes) is added within it, so that writing a CSV
// record takes no memory: under a limit on memory every file's record can still be written. A
// write that fails (a full disk, a closed descriptor, the limit on file sizes) is kept, and nothing
// is written after it.
class RecordOutput {
public:
    RecordOutput(std::FILE* file, std::string_view heading) : file_(file) {
        buffer_.reserve(2 * kFlushedBytes);
        buffer_ = heading;
        path_.reserve(kFlushedBytes / 4);
    }
    void add(RecordFormat format, const InputList& inputs, std::size_t item, const FileRecord& record,
             RecordColumns columns) {
        if (failed())
            return;
        try {
            inputs.pathTextInto(path_, item);
            AppendRecord(buffer_, format, path_, record, columns);
        } catch (const std::bad_alloc&) {
            // A JSON record is built in memory of its own first: where even that is short, the
            // records stop as after a failed write, rather than leaving the run unfinished.
            error_.store(ENOMEM);
            return;
        }
        if (buffer_.size() >= kFlushedBytes)
            flush();
    }
    // Writes what is gathered (the heading) once, before the first file is begun, when every
    // other part of the run has its memory: standard output that cannot be written stops the run
    // before anything is begun. False once a write has failed.
    bool writeBeforeTheFirstFile() {
        std::call_once(begun_, [this] { flush(); });
        return !failed();
    }
    // False when any write so far has failed.
    bool flush() {
        if (!failed()) {
            std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
            if (std::fflush(file_) != 0 || std::ferror(file_) != 0)
                error_.store(errno != 0 ? errno : EIO);
        }
        buffer_.clear();
        return !failed();
    }
    bool failed() const { return error_.load() != 0; }
    // Why the records could not be written, in the system's words.
    std::string reason() const { return std::strerror(error_.load()); }

private:
    std::FILE* file_;
    std::string buffer_;
    std::string path_;  // the record's file name, its room kept from record to record
    std::atomic<int> error_{0};  // read by the workers, which stop taking new files after a failed write
    std::once_flag begun_;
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

#ifndef _WIN32
// Says on `progress` what the start found of interrupted runs and did about it.
void ReportInterruptedWrites(const InterruptedWrites& interrupted, std::FILE* progress) {
    if (interrupted.stepsFinished > 0)
        std::fprintf(progress,
                     "emission-batch: finished interrupted commits: %zu files put in place or copies removed, so "
                     "that each result file and its test report are of one run\n",
                     interrupted.stepsFinished);
    if (interrupted.incompleteCopiesRemoved > 0)
        std::fprintf(progress,
                     "emission-batch: removed %zu incomplete copies (*.new) that interrupted rewrites left before "
                     "they touched their files\n",
                     interrupted.incompleteCopiesRemoved);
    for (const std::string& note : interrupted.notes)
        std::fprintf(progress, "emission-batch: %s\n", note.c_str());
}
#endif

// Prints how far a run that stopped early came.
void ReportStop(std::FILE* progress, const char* why, std::size_t delivered, std::size_t total) {
    std::fprintf(progress, "emission-batch: %s after %zu of %zu files\n", why, delivered, total);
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
#ifndef _WIN32
    // First the commits that killed runs left half done, whose temporary files are still wanted.
    InterruptedWrites interrupted;
    for (const std::filesystem::path& folder : plan.folders())
        TidyInterruptedWrites(folder, interrupted);
    ReportInterruptedWrites(interrupted, progress);
#endif
    std::size_t leftovers = 0;
    for (const std::filesystem::path& folder : plan.folders())
        leftovers += RemoveLeftoverTemporaryFiles(folder);
    if (leftovers > 0)
        std::fprintf(progress, "emission-batch: removed %zu temporary files (.export-*.tmp) left by interrupted runs\n",
                     leftovers);

    const ExistingResults existing = ListExistingResults(inputs, settings);
    std::vector<FileEvaluator> evaluators(workers, FileEvaluator(settings, existing));
    RecordOutput output(records, RecordsHeading(options.format, options.columns()));
    ProgressLine line(progress, inputs.size(), !options.quiet);
    bool anyFailed = false;
    std::size_t delivered = 0;
    const std::size_t groupFiles = CommitGroupFilesFor(MemoryLeft());
    // Under a limit on virtual memory that leaves room for no second worker, no thread of its own
    // commits either: its stack would take the memory the files need.
    const CommitGroup::Committer committer =
        room == 0 || room > 1 ? CommitGroup::Committer::OwnThread : CommitGroup::Committer::Caller;
    const auto deliver = [&](std::size_t item, const FileRecord& record) {
        const bool failed = record.status != FileStatus::Ok;
        anyFailed = anyFailed || failed;
        if (failed || !options.quiet)
            output.add(options.format, inputs, item, record, options.columns());
        delivered = item + 1;
        line.update(item + 1);
    };
    CommitGroup group(groupFiles, kWaitingGroups * groupFiles, deliver, committer);
    // A stop signal noted during the start-up (the handlers are in place from main's start on)
    // stops the run before its first file, as one during the run stops it after the files begun.
    RunInOrder(
        inputs.size(), workers,
        [&](std::size_t item, unsigned worker) {
            try {
                if (std::string clash = plan.clash(item); !clash.empty())
                    return FailedRecord(FileStatus::ExportFailed, std::move(clash));
                return evaluators[worker].evaluate(inputs.path(item), targets.of(item));
            } catch (const std::bad_alloc&) {  // for the file's names, before its evaluation
                return FailedRecord(FileStatus::ImportFailed,
                                    PlainReason(std::make_error_code(std::errc::not_enough_memory)));
            }
        },
        [&](std::size_t item, FileRecord& record) { group.add(item, std::move(record)); },
        [&] { return StopSignal() != 0 || !output.writeBeforeTheFirstFile(); });
    group.finish();
    output.flush();
    line.finish(delivered);
    if (const int signal = StopSignal(); signal != 0) {
        ReportStop(progress, "stopped by a signal", delivered, inputs.size());
        return StopExitStatus(signal);
    }
    if (output.failed()) {
        const std::string why = "standard output cannot be written (" + output.reason() + "): stopped";
        ReportStop(progress, why.c_str(), delivered, inputs.size());
    }
    return anyFailed || output.failed() ? 1 : 0;
}

}  // namespace emission::batch
