/*
 * Puts the failed step, the file and the cause into the error's text, and keeps all but the detail
 * as separate values.
 */
#include "exchange/line_file_writer.h"

namespace emission {

namespace fs = std::filesystem;
using Step = FileWriteError::Step;

namespace {

const char* StepText(Step step) { return step == Step::Create ? "Cannot create file" : "Cannot write file"; }

std::string Message(Step step, const fs::path& file, std::error_code reason, const std::string& detail) {
    // A non-empty detail replaces the system's reason, as in: Cannot write file "a.txt". followed
    // by the detail.
    return std::string(StepText(step)) + " \"" + file.string() + "\". " +
           (detail.empty() ? reason.message() : detail);
}

}  // namespace

FileWriteError::FileWriteError(Step step, const fs::path& file, std::error_code reason, const std::string& detail)
    : FileError(Message(step, file, reason, detail)), step_(step), file_(file), reason_(reason) {}

}  // namespace emission
