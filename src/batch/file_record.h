#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/pending_lines_file.h"

namespace emission::batch {

// How the evaluation of one file ended.
enum class FileStatus { Ok, ImportFailed, ComputeFailed, ExportFailed, AssessmentFailed, ProgramFault };

// With --limits, --rated-power or --aspiration: a file's limits and the validity of its test.
struct FileJudgement {
    std::string limitsKey;
    // The band with the rated power it was chosen by, and after "；" the warning where the set is
    // not made for the cycle.
    std::string band;
    std::array<std::string, 4> limits;  // CO, HC, NOx, PM; empty where no band applies
    bool valid = false;
    std::string summary;  // "有效", or "无效：" and the reasons
    // Per mode, mode 1 first, as shown (fa three decimals, λ two, BSFC one); none where a value
    // does not apply or cannot be computed.
    std::vector<std::optional<double>> fa, lambda, bsfc;
    std::optional<double> factorSum;
    std::vector<std::string> messages;  // the reasons the test is invalid, then the warnings
};

// The outcome of one file, texts in UTF-8. Values and verdicts are in the order CO, HC, NOx, PM.
struct FileRecord {
    FileStatus status = FileStatus::Ok;
    // The value texts as the result line writes them; empty when the compute did not complete,
    // and PM empty when no PM text was given.
    std::array<std::string, 4> values;
    // True when the value exceeds its limit, false when it passes; none when it was not judged.
    std::array<std::optional<bool>, 4> exceeds;
    std::string message;  // the failure's message; empty on success
    // None without the options or where the file failed; held apart, as few records have one and
    // thousands of records wait for their commit.
    std::unique_ptr<FileJudgement> judgement;
    // The export file, complete but waiting for its flush to the disk and its place; none when
    // nothing is to be exported or it has been written in full already.
    std::optional<PendingLinesFile> resultFile;
    // With --report: the test report beside the result file, waiting likewise, and its name as
    // the record gives it (the folder as the user named it); empty when the file failed.
    std::optional<PendingLinesFile> reportFile;
    std::string reportName;
};

// A file whose evaluation failed at the given step, with the failure's message.
FileRecord FailedRecord(FileStatus status, std::string message);

// What a failed file's message adds where one of its two files, the result file and the test
// report, is in place all the same: the other failed after it had been written.
inline constexpr std::string_view kResultWrittenNote = "; its result file was written all the same";
inline constexpr std::string_view kReportWrittenNote = "; its test report was written all the same";
// What it adds where a copy left by an interrupted rewrite of one of the two stops it: the pair may
// be split.
inline constexpr std::string_view kPairMayBeSplitNote =
    "; until then its result file and its test report may be of different runs";

// The columns that options add to every record: the limits and the validity (--limits,
// --rated-power, --aspiration) and the test report's name (--report).
struct RecordColumns {
    bool report = false;
    bool judgement = false;
};

// Names of the statuses, verdicts and validity as the records write them.
std::string_view StatusName(FileStatus status);
std::string_view VerdictName(bool exceeds);
std::string_view ValidityName(bool valid);  // "yes", "no"

}  // namespace emission::batch
