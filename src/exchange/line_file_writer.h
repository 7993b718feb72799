#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace emission {

// A file that cannot be created or written. The message names the file with its full path and
// gives the reason, as in: Cannot create file "/home/lab/out/result.txt". No such file or directory
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(std::string_view action, const std::filesystem::path& file, std::error_code reason);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// Writes each line followed by CR LF to the file, replacing a file of that name. The bytes go to
// a temporary file in the same folder first, which takes the file's place only when complete:
// a failure leaves an existing file as it was and no partial file behind. An existing file that
// may not be written is an error, and a symbolic link is written through, as for a plain overwrite.
void WriteLinesFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace emission
