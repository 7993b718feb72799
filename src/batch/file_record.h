#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "batch/pending_lines_file.h"

namespace emission::batch {

// How the evaluation of one file ended.
enum class FileStatus { Ok, ImportFailed, ComputeFailed, ExportFailed, AssessmentFailed, ProgramFault };

// The outcome of one file, texts in UTF-8. Values and verdicts are in the order CO, HC, NOx, PM.
struct FileRecord {
    FileStatus status = FileStatus::Ok;
    // The value texts as the result line writes them; empty when the compute did not complete,
    // and PM empty when no PM text was given.
    std::array<std::string, 4> values;
    // True when the value exceeds its limit, false when it passes; none when it was not judged.
    std::array<std::optional<bool>, 4> exceeds;
    std::string message;  // the failure's message; empty on success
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

inline constexpr std::array<std::string_view, 4> kQuantityNames{"CO", "HC", "NOx", "PM"};

// Names of the statuses and verdicts as the records write them.
std::string_view StatusName(FileStatus status);
std::string_view VerdictName(bool exceeds);

}  // namespace emission::batch
