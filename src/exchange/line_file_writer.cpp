#include "exchange/line_file_writer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "exchange/temporary_file_name.h"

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
    int release() { return std::exchange(descriptor_, -1); }
    // Some file systems report a failed write only when the file is closed.
    std::error_code close() {
        return ::close(std::exchange(descriptor_, -1)) == 0 ? std::error_code() : LastError();
    }

private:
    int descriptor_;
};

// The file that opening `path` for writing reaches: symbolic links are followed to their end, also
// when the last one points to nothing yet. `missing` tells whether nothing was there at all (or
// not even its folder), which spares an attempt to open it.
fs::path FollowLinks(fs::path path, bool& missing) {
    missing = false;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code notALink;
        const fs::path next = fs::read_symlink(path, notALink);
        if (notALink) {
            missing = notALink == std::errc::no_such_file_or_directory;
            return path;
        }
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
            path_ = folder / TemporaryFileName(static_cast<unsigned long>(::getpid()), NextNameNumber());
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

    // Gives the file the group and mode of the file it replaces (`replaced`, null for a new
    // file). False where that cannot be done.
    bool adoptAttributesOf(const struct stat* replaced) {
        if (replaced == nullptr)
            return true;
        // The group first: changing it clears the set-user and set-group bits of the mode.
        struct stat own {};
        if (::fstat(descriptor_, &own) != 0)
            return false;
        if (own.st_gid != replaced->st_gid && ::fchown(descriptor_, static_cast<uid_t>(-1), replaced->st_gid) != 0)
            return false;
        return ::fchmod(descriptor_, replaced->st_mode & 07777) == 0;
    }

    // Flushes the complete file to the disk, then puts it in the target's place. False, with the
    // target unchanged, where the rename cannot be done.
    bool flushAndTakePlaceOf(const fs::path& target, const fs::path& shown) {
        if (::fsync(descriptor_) != 0)
            throw FileWriteError(Step::Write, shown, LastError());
        close(shown);
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        return true;
    }

    // Closes the complete file and hands it over, unflushed, to take the target's place later.
    PendingLinesFile handOver(const fs::path& target, const fs::path& shown) {
        struct stat own {};
        if (::fstat(descriptor_, &own) != 0)
            throw FileWriteError(Step::Write, shown, LastError());
        close(shown);
        return PendingLinesFile(std::exchange(path_, fs::path()), -1, target, shown, own.st_dev);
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

// When the temporary file's text reaches the disk: before it takes the target's place, file by
// file, or deferred to CommitLinesFiles for many files at once.
enum class Flush { BeforeRename, Deferred };

// The written temporary file takes the target's place (`replaced` is the file it replaces, null
// for a new one), or with a deferred flush goes to `pending` to do so later. False, with the
// target unchanged, where it cannot: the caller then writes the target itself.
bool PlaceTemporary(TemporaryFile& temporary, const fs::path& target, const struct stat* replaced,
                    const fs::path& shown, Flush flush, std::optional<PendingLinesFile>& pending) {
    if (!temporary.adoptAttributesOf(replaced))
        return false;
    if (flush == Flush::Deferred) {
        pending.emplace(temporary.handOver(target, shown));
        return true;
    }
    return temporary.flushAndTakePlaceOf(target, shown);
}

// Files without a name stay open until their commit. They may hold at most half of the
// descriptors the process may have open; beyond that, new files get named temporary files, which
// are closed until their commit.
class UnnamedFileSlots {
public:
    static bool take() {
        static const long budget = Budget();
        if (open_.fetch_add(1) < budget)
            return true;
        open_.fetch_sub(1);
        return false;
    }
    static void give() { open_.fetch_sub(1); }

private:
    static long Budget() {
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 0;
        return limit.rlim_cur == RLIM_INFINITY ? std::numeric_limits<long>::max()
                                               : static_cast<long>(limit.rlim_cur / 2);
    }
    static inline std::atomic<long> open_{0};
};

// A new file's text in a file without a name in the target's folder, to be linked under the
// target's name by CommitLinesFiles: cheaper than naming a temporary file and renaming it, as the
// folder changes once instead of three times. Linux only, where the file system supports it and
// a file without a name can be reached through /proc; nothing otherwise.
std::optional<PendingLinesFile> CreateUnnamed(const fs::path& target, const std::string& text, const fs::path& shown) {
#ifdef O_TMPFILE
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    if (!linkable || !UnnamedFileSlots::take())
        return std::nullopt;
    Descriptor unnamed(::open(target.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode));
    struct stat own {};
    if (!unnamed.isOpen() || ::fstat(unnamed.get(), &own) != 0) {
        UnnamedFileSlots::give();
        return std::nullopt;
    }
    if (const std::error_code error = WriteAll(unnamed.get(), text)) {
        UnnamedFileSlots::give();
        throw FileWriteError(Step::Write, shown, error);
    }
    return PendingLinesFile(fs::path(), unnamed.release(), target, shown, own.st_dev);
#else
    (void)target, (void)text, (void)shown;
    return std::nullopt;
#endif
}

// The target does not exist yet: it comes into being complete, or, where its folder takes no
// temporary file, as a plain open for writing creates it.
std::optional<PendingLinesFile> CreateFile(const fs::path& target, const std::string& text, const fs::path& shown,
                                           Flush flush) {
    if (flush == Flush::Deferred) {
        if (std::optional<PendingLinesFile> unnamed = CreateUnnamed(target, text, shown))
            return unnamed;
    }
    TemporaryFile temporary(target.parent_path());
    if (temporary.created()) {
        temporary.write(text, shown);
        std::optional<PendingLinesFile> pending;
        if (PlaceTemporary(temporary, target, nullptr, shown, flush, pending))
            return pending;
        temporary.discard();
    }
    Descriptor created(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, kNewFileMode));
    if (!created.isOpen())
        throw FileWriteError(Step::Create, shown, LastError());
    if (std::error_code error = WriteAll(created.get(), text); error || (error = created.close()))
        throw FileWriteError(Step::Write, shown, error);
    return std::nullopt;
}

// A regular file of this user with one link can be replaced by a new file without anyone seeing a
// difference but the new contents: owner, links and (restored) mode and group stay as they were.
bool ReplaceableByNewFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1;
}

std::string LeftoverCopyNote(const fs::path& copy) {
    return "\"" + copy.string() + "\" is left from an interrupted rewrite and holds the file's complete new text; "
           "put it in the file's place or remove it";
}

// The visible copy of an in-place rewrite: "<file>.new" beside the file.
fs::path RewriteCopyOf(const fs::path& target) {
    fs::path copy = target;
    copy += kRewriteCopySuffix;
    return copy;
}

// Flushes a folder's entries (a new or removed name) to the disk.
std::error_code FlushFolder(const fs::path& folder) {
    Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.isOpen())
        return LastError();
    return ::fsync(opened.get()) == 0 ? std::error_code() : LastError();
}

// The complete new text of a file about to be rewritten in place, made durable beside it under
// RewriteCopyOf(target) before the file is touched. Nothing where the folder takes no new file
// (the rewrite then has no copy: the one case where a crash can leave the file mixed).
class RewriteCopy {
public:
    RewriteCopy(const fs::path& target, const std::string& text, const fs::path& shown) : path_(RewriteCopyOf(target)) {
        Descriptor copy(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, kNewFileMode));
        if (!copy.isOpen()) {
            if (errno == EEXIST)
                throw FileWriteError(Step::Write, shown, std::make_error_code(std::errc::file_exists),
                                     LeftoverCopyNote(path_));
            path_.clear();  // the folder takes no new file
            return;
        }
        std::error_code error = WriteAll(copy.get(), text);
        if (!error && ::fsync(copy.get()) != 0)
            error = LastError();
        if (!error)
            error = copy.close();
        if (!error)
            error = FlushFolder(path_.parent_path());
        if (error) {
            ::unlink(path_.c_str());
            throw FileWriteError(Step::Write, shown, error);
        }
    }
    RewriteCopy(const RewriteCopy&) = delete;
    RewriteCopy& operator=(const RewriteCopy&) = delete;
    // Left in place when the rewrite failed: it holds the complete text the file lacks.
    ~RewriteCopy() = default;

    // The file holds the complete text on the disk: the copy goes.
    void remove() {
        if (path_.empty())
            return;
        ::unlink(path_.c_str());
        FlushFolder(path_.parent_path());  // at worst the copy comes back after a crash
    }

private:
    fs::path path_;
};

// Writes the text over the file's old contents from its start and cuts what is left after it. A
// regular file's complete new text is made durable beside it first (RewriteCopy), and the copy is
// removed only once the file itself has been flushed to the disk: a crash at any point leaves the
// complete text in the file or in the copy.
void RewriteInPlace(Descriptor& file, const struct stat& status, const fs::path& target, const std::string& text,
                    const fs::path& shown) {
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw FileWriteError(Step::Write, shown, LastError());
    if (!S_ISREG(status.st_mode)) {  // a device or a pipe: nothing to keep
        if (std::error_code error = WriteAll(file.get(), text); error || (error = file.close()))
            throw FileWriteError(Step::Write, shown, error);
        return;
    }
    RewriteCopy copy(target, text, shown);
    if (std::error_code error = WriteAll(file.get(), text))
        throw FileWriteError(Step::Write, shown, error);
    if (::ftruncate(file.get(), static_cast<off_t>(text.size())) != 0 || ::fsync(file.get()) != 0)
        throw FileWriteError(Step::Write, shown, LastError());
    if (const std::error_code error = file.close())
        throw FileWriteError(Step::Write, shown, error);
    copy.remove();
}

std::optional<PendingLinesFile> WriteText(const fs::path& file, const std::string& text, Flush flush) {
    const fs::path shown = fs::absolute(file);
    bool missing = false;
    const fs::path target = FollowLinks(shown, missing);
    if (missing)
        return CreateFile(target, text, shown, flush);
    // Opening without waiting: a named pipe that no one reads is an error, not a hang.
    Descriptor existing(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!existing.isOpen()) {
        if (errno != ENOENT)
            throw FileWriteError(Step::Create, shown, LastError());
        return CreateFile(target, text, shown, flush);
    }
    struct stat status {};
    if (::fstat(existing.get(), &status) != 0)
        throw FileWriteError(Step::Create, shown, LastError());
    if (S_ISREG(status.st_mode)) {
        // A copy left by an interrupted rewrite holds a complete text that the file may lack: it
        // is reported, never overwritten or removed.
        struct stat leftover {};
        if (::lstat(RewriteCopyOf(target).c_str(), &leftover) == 0)
            throw FileWriteError(Step::Write, shown, std::make_error_code(std::errc::file_exists),
                                 LeftoverCopyNote(RewriteCopyOf(target)));
        if (ReplaceableByNewFile(status)) {
            TemporaryFile temporary(target.parent_path());
            if (temporary.created()) {
                temporary.write(text, shown);
                std::optional<PendingLinesFile> pending;
                if (PlaceTemporary(temporary, target, &status, shown, flush, pending))
                    return pending;
            }
        }
    }
    RewriteInPlace(existing, status, target, text, shown);
    return std::nullopt;
}

// Gives a file without a name (open as `descriptor`) the name `target`: straight from the
// descriptor where the system allows this process to, which saves looking the descriptor up in
// /proc, else through its entry there. -1 with errno set where it cannot.
int LinkUnnamed(int descriptor, const std::string& target) {
    static std::atomic<bool> direct{true};
    if (direct.load(std::memory_order_relaxed)) {
        if (::linkat(descriptor, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM)  // refused for a reason of the target's
            return -1;
    }
    // Without the right to link straight from a descriptor, the call fails as if nothing were there.
    const std::string unnamed = "/proc/self/fd/" + std::to_string(descriptor);
    if (::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return -1;
    direct.store(false, std::memory_order_relaxed);
    return 0;
}

// Whether the file system that holds a file still has to be written back for it: on Linux one
// flush covers the whole file system, so once per file system; elsewhere every file by itself.
bool NeedsFlush(std::uint64_t device, const std::vector<std::uint64_t>& flushedDevices) {
#ifdef __linux__
    return std::find(flushedDevices.begin(), flushedDevices.end(), device) == flushedDevices.end();
#else
    (void)device, (void)flushedDevices;
    return true;
#endif
}

// Writes back the file system with the given file open (Linux: everything on it, one flush for
// all the files there, where flushing each would wait for the disk once per file), or elsewhere
// the file alone.
std::error_code FlushToDisk(int descriptor, std::uint64_t device, std::vector<std::uint64_t>& flushedDevices) {
#ifdef __linux__
    if (::syncfs(descriptor) != 0)
        return LastError();
    flushedDevices.push_back(device);
#else
    (void)device, (void)flushedDevices;
    if (::fsync(descriptor) != 0)
        return LastError();
#endif
    return {};
}

// A file held open only so that it stays (-1 where there is none): Linux's O_PATH opens without
// reading rights and without effects on a device; elsewhere nothing is held.
int OpenToHold(const std::string& file) {
#ifdef O_PATH
    return ::open(file.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
#else
    (void)file;
    return -1;
#endif
}


// Runs `work` on `count` threads, the calling thread among them; on fewer where the system
// refuses more (down to the calling thread alone).
void RunOnThreads(std::size_t count, const std::function<void()>& work) {
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < count; ++i) {
        try {
            others.emplace_back(work);
        } catch (const std::exception&) {  // no thread or no memory for one: fewer threads
            break;
        }
    }
    work();
    for (std::thread& other : others)
        other.join();
}

// A writer's temporary file of a process that has ended, or of an older version, which named no
// process.
bool IsLeftoverTemporaryName(std::string_view name) {
    const std::optional<long> process = TemporaryFileProcess(name);
    // Only a process that does not exist any more; one that runs (or that this user may not
    // signal) may still be writing.
    return process && (*process < 0 || (*process != ::getpid() && ::kill(static_cast<pid_t>(*process), 0) != 0 &&
                                        errno == ESRCH));
}

}  // namespace

void WriteLinesFile(const fs::path& file, const std::vector<std::string>& lines) {
    WriteText(file, JoinLines(lines), Flush::BeforeRename);
}

void WriteWholeFile(const fs::path& file, const std::string& bytes) { WriteText(file, bytes, Flush::BeforeRename); }

PendingLinesFile::PendingLinesFile(fs::path temporary, int unnamedDescriptor, fs::path target, fs::path shown,
                                   std::uint64_t device)
    : temporary_(temporary.native()),
      unnamedDescriptor_(unnamedDescriptor),
      target_(target.native()),
      shown_(shown.native()),
      device_(device) {}

PendingLinesFile::PendingLinesFile(PendingLinesFile&& other) noexcept
    : temporary_(std::exchange(other.temporary_, std::string())),
      unnamedDescriptor_(std::exchange(other.unnamedDescriptor_, -1)),
      target_(std::move(other.target_)),
      shown_(std::move(other.shown_)),
      device_(other.device_) {}

PendingLinesFile& PendingLinesFile::operator=(PendingLinesFile&& other) noexcept {
    if (this != &other) {
        release();
        temporary_ = std::exchange(other.temporary_, std::string());
        unnamedDescriptor_ = std::exchange(other.unnamedDescriptor_, -1);
        target_ = std::move(other.target_);
        shown_ = std::move(other.shown_);
        device_ = other.device_;
    }
    return *this;
}

PendingLinesFile::~PendingLinesFile() { release(); }

void PendingLinesFile::release() {
    if (unnamedDescriptor_ >= 0) {
        ::close(std::exchange(unnamedDescriptor_, -1));  // a file without a name goes with it
        UnnamedFileSlots::give();
    }
    if (!temporary_.empty())
        ::unlink(std::exchange(temporary_, std::string()).c_str());
}

std::optional<PendingLinesFile> PrepareWholeFile(const fs::path& file, const std::string& bytes) {
    return WriteText(file, bytes, Flush::Deferred);
}

std::optional<PendingLinesFile> PrepareNewWholeFile(const fs::path& file, const std::string& bytes) {
    const fs::path shown = fs::absolute(file);
    return CreateFile(shown, bytes, shown, Flush::Deferred);
}

std::optional<PendingLinesFile> PrepareLinesFile(const fs::path& file, const std::vector<std::string>& lines) {
    return PrepareWholeFile(file, JoinLines(lines));
}

std::optional<PendingLinesFile> PrepareNewLinesFile(const fs::path& file, const std::vector<std::string>& lines) {
    return PrepareNewWholeFile(file, JoinLines(lines));
}

void CommitLinesFiles(std::vector<PendingLinesFile>& files,
                      const std::function<void(std::size_t, const FileWriteError&)>& failed) {
    // Every file was written in full before this call, so one flush per file system, before any
    // file takes its name, covers them all.
    std::vector<std::error_code> errors(files.size());
    std::vector<std::uint64_t> flushedDevices;
    for (std::size_t i = 0; i < files.size(); ++i) {
        PendingLinesFile& file = files[i];
        if (!NeedsFlush(file.device_, flushedDevices))
            continue;
        if (file.unnamedDescriptor_ >= 0) {
            errors[i] = FlushToDisk(file.unnamedDescriptor_, file.device_, flushedDevices);
        } else {  // opened only for the flush
            Descriptor opened(::open(file.temporary_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
            errors[i] = opened.isOpen() ? FlushToDisk(opened.get(), file.device_, flushedDevices) : LastError();
        }
    }
    // Then each file takes its name; the threads take the files one after another.
    std::atomic<std::size_t> next{0};
    const auto place = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            PendingLinesFile& file = files[i];
            if (!errors[i]) {
                if (file.unnamedDescriptor_ >= 0) {
                    // The name comes last: a link fails where the target has appeared meanwhile.
                    if (LinkUnnamed(file.unnamedDescriptor_, file.target_) != 0)
                        errors[i] = LastError();
                } else {
                    // The file replaced is held open across the rename, so that the rename does not
                    // free its blocks while it holds the folder's lock (every other rename into the
                    // folder would wait for that); they are freed at the close, outside the lock.
                    const Descriptor replaced(OpenToHold(file.target_));
                    if (::rename(file.temporary_.c_str(), file.target_.c_str()) == 0)
                        file.temporary_.clear();  // in place: nothing left to remove
                    else
                        errors[i] = LastError();
                }
            }
            file.release();
        }
    };
    RunOnThreads(std::min(CommitPlacingThreads(), files.size()), place);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (errors[i])
            failed(i, FileWriteError(Step::Write, files[i].shown_, errors[i]));
    }
}

std::size_t CommitPlacingThreadsFor(std::size_t openFileLimit) {
    return std::clamp<std::size_t>(openFileLimit / 8, 1, 16);
}

std::size_t CommitPlacingThreads() {
    static const std::size_t threads = [] {
        rlimit memory{};
        if (::getrlimit(RLIMIT_AS, &memory) == 0 && memory.rlim_cur != RLIM_INFINITY)
            return std::size_t{1};  // a thread's stack takes address space that the work needs more
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return std::size_t{16};
        return CommitPlacingThreadsFor(static_cast<std::size_t>(limit.rlim_cur));
    }();
    return threads;
}

std::size_t RemoveLeftoverTemporaries(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!IsLeftoverTemporaryName(name))
            continue;
        const fs::path path = entry->path();
        // Opened without following a link; only this user's regular files that hold (the start
        // of) a text this writer writes.
        Descriptor opened(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status {};
        if (!opened.isOpen() || ::fstat(opened.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid())
            continue;
        char start[kExportStartBytes] = {};
        const ssize_t count = ::read(opened.get(), start, sizeof start);
        if (count < 0 || !BeginsAsWrittenFile(std::string_view(start, static_cast<std::size_t>(count))))
            continue;
        if (::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

}  // namespace emission
