/*
 * Gives the records their fixed words for statuses, verdicts and validity, and builds the record
 * of a file that failed.
 */
#include "batch/file_record.h"

#include <utility>

namespace emission::batch {

std::string_view StatusName(FileStatus status) {
    switch (status) {
        case FileStatus::Ok: return "ok";
        case FileStatus::ImportFailed: return "import failed";
        case FileStatus::ComputeFailed: return "compute failed";
        case FileStatus::ExportFailed: return "export failed";
        case FileStatus::AssessmentFailed: return "assessment failed";
        case FileStatus::ProgramFault: return "program fault";
    }
    // Reached only by a value outside the enumeration. A new status needs its own case above, or
    // its records carry an empty status.
    return "";
}

FileRecord FailedRecord(FileStatus status, std::string message) {
    FileRecord record;
    record.status = status;
    record.message = std::move(message);
    return record;
}

std::string_view VerdictName(bool exceeds) { return exceeds ? "exceeds" : "passes"; }

std::string_view ValidityName(bool valid) { return valid ? "yes" : "no"; }

}  // namespace emission::batch
