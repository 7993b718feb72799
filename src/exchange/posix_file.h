#pragma once

#include <cerrno>
#include <string_view>
#include <sys/types.h>
#include <system_error>
#include <utility>

// Plain POSIX file calls shared by the careful file writer (line_file_writer.cpp) and
// emission-batch's commit of result files.
namespace emission {

inline constexpr mode_t kNewFileMode = 0666;  // less the process's umask, as for any new file

// errno as an error code.
inline std::error_code LastError() { return {errno, std::generic_category()}; }

// Writes all bytes at the file's current position.
std::error_code WriteAll(int descriptor, std::string_view bytes);

// An open file, closed when it goes unless closed before.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    bool isOpen() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }
    int release() { return std::exchange(descriptor_, -1); }
    // Some file systems report a failed write only when the file is closed.
    std::error_code close();

private:
    int descriptor_;
};

}  // namespace emission
