#include "exchange/line_file_writer.h"

namespace emission {

namespace fs = std::filesystem;
using Step = FileWriteError::Step;

namespace {

std::string Message(Step step, const fs::path& file, std::error_code reason, const std::string& detail) {
    return std::string(FileWriteStepText(step)) + " \"" + file.string() + "\". " +
           (detail.empty() ? reason.message() : detail);
}

}  // namespace

FileWriteError::FileWriteError(Step step, const fs::path& file, std::error_code reason, const std::string& detail)
    : std::runtime_error(Message(step, file, reason, detail)), step_(step), file_(file), reason_(reason) {}

const char* FileWriteStepText(Step step) {
    return step == Step::Create ? "Cannot create file" : "Cannot write file";
}

}  // namespace emission
