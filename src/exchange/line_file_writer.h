#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace emission {

// A file that cannot be created or written: which of the two, the file with its full path as the
// caller named it, and the system's reason. A window builds its own message from these parts;
// what() gives them in the form: Cannot create file "/home/lab/out/result.txt". No such file or directory
class FileWriteError : public std::runtime_error {
public:
    enum class Step { Create, Write };

    FileWriteError(Step step, const std::filesystem::path& file, std::error_code reason);

    Step step() const { return step_; }
    const std::filesystem::path& file() const { return file_; }
    std::error_code reason() const { return reason_; }

private:
    Step step_;
    std::filesystem::path file_;
    std::error_code reason_;
};

// "Cannot create file" or "Cannot write file".
const char* FileWriteStepText(FileWriteError::Step step);

// Writes each line followed by CR LF to the file, creating it or emptying an existing one, with
// the outcome of a plain overwrite: a symbolic link is written through (a dangling one gets the
// file it points to), and an existing file keeps its owner, group, mode and hard links. A file
// that may not be written is an error, even where its folder would allow replacing it.
//
// Where that changes nothing else (a new file, or a regular file of this user with one link, in a
// folder this user may write), the text goes to a temporary file beside the target first, which
// then takes the target's place. Otherwise the existing file is rewritten in place, after the
// text has been written completely to a temporary file where the folder allows one, so that a
// full disk still leaves the old file as it was.
void WriteLinesFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace emission
