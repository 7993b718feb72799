#include "exchange/line_file_writer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace emission {

namespace fs = std::filesystem;
using Step = FileWriteError::Step;

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr int kMaxLinkHops = 40;  // the system's own limit; opening the end reports a loop
constexpr mode_t kNewFileMode = 0666;  // less the process's umask, as for any new file

std::error_code LastError() { return {errno, std::generic_category()}; }

std::string JoinLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + kLineBreak.size();
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += kLineBreak;
    }
    return text;
}

// Writes all bytes at the file's current position.
std::error_code WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// An open file, closed when it goes unless closed before.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }

    bool isOpen() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }
    // Some file systems report a failed write only when the file is closed.
    std::error_code close() {
        return ::close(std::exchange(descriptor_, -1)) == 0 ? std::error_code() : LastError();
    }

private:
    int descriptor_;
};

// The file that opening `path` for writing reaches: symbolic links are followed to their end, also
// when the last one points to nothing yet.
fs::path FollowLinks(fs::path path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code notALink;
        const fs::path next = fs::read_symlink(path, notALink);
        if (notALink)
            return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// Numbers for temporary file names: seeded once per thread, since seeding costs far more than a
// number and a taken name only means another attempt.
unsigned NextNameNumber() {
    thread_local std::mt19937 random(std::random_device{}());
    return static_cast<unsigned>(random());
}

// A new file with a name of its own in a folder, removed again unless it takes a target's place.
// Nothing is created where the folder allows no new file.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& folder) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            char name[32];
            std::snprintf(name, sizeof name, ".export-%08x.tmp", NextNameNumber());
            path_ = folder / name;
            descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, kNewFileMode);
            if (descriptor_ >= 0 || errno != EEXIST)
                break;
        }
        if (descriptor_ < 0)
            path_.clear();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { discard(); }

    bool created() const { return !path_.empty(); }

    // Errors name the file as the user gave it (`shown`).
    void write(std::string_view bytes, const fs::path& shown) {
        if (const std::error_code error = WriteAll(descriptor_, bytes))
            throw FileWriteError(Step::Write, shown, error);
    }

    // Closes the file; some file systems report a failed write only here.
    void close(const fs::path& shown) {
        if (descriptor_ < 0)
            return;
        if (const std::error_code error = Descriptor(std::exchange(descriptor_, -1)).close())
            throw FileWriteError(Step::Write, shown, error);
    }

    // Puts the complete file in the target's place with the group and mode of the file it
    // replaces (`replaced`, null for a new file). False, with the target unchanged, where that
    // cannot be done.
    bool takePlaceOf(const fs::path& target, const struct stat* replaced, const fs::path& shown) {
        if (replaced != nullptr) {
            // The group first: changing it clears the set-user and set-group bits of the mode.
            struct stat own {};
            if (::fstat(descriptor_, &own) != 0)
                return false;
            if (own.st_gid != replaced->st_gid && ::fchown(descriptor_, static_cast<uid_t>(-1), replaced->st_gid) != 0)
                return false;
            if (::fchmod(descriptor_, replaced->st_mode & 07777) != 0)
                return false;
        }
        if (::fsync(descriptor_) != 0)
            throw FileWriteError(Step::Write, shown, LastError());
        close(shown);
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        return true;
    }

    // Closes and removes the file, giving back the room it took.
    void discard() {
        if (descriptor_ >= 0)
            ::close(std::exchange(descriptor_, -1));
        if (!path_.empty())
            ::unlink(std::exchange(path_, fs::path()).c_str());
    }

private:
    fs::path path_;
    int descriptor_ = -1;
};

// The target does not exist yet: it comes into being complete, or, where its folder takes no
// temporary file, as a plain open for writing creates it.
void CreateFile(const fs::path& target, const std::string& text, const fs::path& shown) {
    TemporaryFile temporary(target.parent_path());
    if (temporary.created()) {
        temporary.write(text, shown);
        if (temporary.takePlaceOf(target, nullptr, shown))
            return;
        temporary.discard();
    }
    Descriptor created(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, kNewFileMode));
    if (!created.isOpen())
        throw FileWriteError(Step::Create, shown, LastError());
    if (std::error_code error = WriteAll(created.get(), text); error || (error = created.close()))
        throw FileWriteError(Step::Write, shown, error);
}

// A regular file of this user with one link can be replaced by a new file without anyone seeing a
// difference but the new contents: owner, links and (restored) mode and group stay as they were.
bool ReplaceableByNewFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1;
}

// Writes the text over the file's old contents from its start and cuts what is left after it.
void RewriteInPlace(Descriptor& file, const struct stat& status, const std::string& text, const fs::path& shown) {
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw FileWriteError(Step::Write, shown, LastError());
    if (std::error_code error = WriteAll(file.get(), text))
        throw FileWriteError(Step::Write, shown, error);
    if (S_ISREG(status.st_mode) && ::ftruncate(file.get(), static_cast<off_t>(text.size())) != 0)
        throw FileWriteError(Step::Write, shown, LastError());
    if (const std::error_code error = file.close())
        throw FileWriteError(Step::Write, shown, error);
}

}  // namespace

void WriteLinesFile(const fs::path& file, const std::vector<std::string>& lines) {
    const fs::path shown = fs::absolute(file);
    const fs::path target = FollowLinks(shown);
    const std::string text = JoinLines(lines);
    // Opening without waiting: a named pipe that no one reads is an error, not a hang.
    Descriptor existing(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!existing.isOpen()) {
        if (errno != ENOENT)
            throw FileWriteError(Step::Create, shown, LastError());
        CreateFile(target, text, shown);
        return;
    }
    struct stat status {};
    if (::fstat(existing.get(), &status) != 0)
        throw FileWriteError(Step::Create, shown, LastError());
    if (S_ISREG(status.st_mode)) {
        // The complete text in a temporary file first proves that it fits.
        TemporaryFile temporary(target.parent_path());
        if (temporary.created()) {
            temporary.write(text, shown);
            if (ReplaceableByNewFile(status) && temporary.takePlaceOf(target, &status, shown))
                return;
            temporary.close(shown);
        }
    }
    RewriteInPlace(existing, status, text, shown);
}

}  // namespace emission
