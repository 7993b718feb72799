// POSIX systems: a new file's text waits in a file without a name where Linux offers one, else in
// a named temporary file; the commit flushes each file system once (Linux: syncfs) and then links
// or renames the files into place on several threads.
#include "batch/pending_lines_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "batch/interrupted_writes.h"
#include "exchange/deferred_file_write.h"
#include "exchange/posix_file.h"
#include "exchange/temporary_file_name.h"

namespace emission::batch {

namespace fs = std::filesystem;
using Step = FileWriteError::Step;

namespace {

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
    // The folder as text, cut before the name: parent_path() would parse the whole path again.
    const std::string& path = target.native();
    const std::size_t separator = path.rfind('/');
    if (separator == std::string::npos) {
        UnnamedFileSlots::give();
        return std::nullopt;  // a bare name: the named way, which resolves it
    }
    const std::string folder = separator == 0 ? std::string("/") : path.substr(0, separator);
    Descriptor unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode));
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

// The last step of a file's careful write, kept for the commit: a new file's text in a file
// without a name, or the complete temporary file that is to take the file's place.
class PendingPlacement final : public DeferredPlacement {
public:
    explicit PendingPlacement(Pairing pairing) : pairing_(pairing) {}

    bool keepNewText(const fs::path& target, const std::string& text, const fs::path& shown) override {
        pending_ = CreateUnnamed(target, text, shown);
        return pending_.has_value();
    }

    void takeTemporary(int descriptor, const fs::path& temporary, const fs::path& target,
                       const fs::path& shown) override {
        struct stat own {};
        if (::fstat(descriptor, &own) != 0)
            throw FileWriteError(Step::Write, shown, LastError());
        pending_.emplace(temporary, -1, target, shown, own.st_dev);
    }

    // A file with a partner keeps its copy until the partner is in place too.
    bool keepRewriteCopy(const fs::path& copy, const fs::path& target, const fs::path& shown) override {
        if (pairing_ != Pairing::WithPartner)
            return false;
        pending_ = PendingLinesFile::RewrittenInPlace(copy, target, shown);
        return true;
    }

    // The file that waits for the commit; nothing where it has been written in full already.
    std::optional<PendingLinesFile> take() { return std::move(pending_); }

private:
    Pairing pairing_;
    std::optional<PendingLinesFile> pending_;
};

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
    // Its name is built without taking memory, so that memory running short cannot stop the
    // files half put in place.
    char unnamed[32];
    std::snprintf(unnamed, sizeof unnamed, "/proc/self/fd/%d", descriptor);
    if (::linkat(AT_FDCWD, unnamed, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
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

// Links a file without a name (open as `descriptor`) under a new temporary name in `target`'s
// folder, which `named` then holds.
std::error_code NameTemporarily(int descriptor, const std::string& target, std::string& named) {
    const std::size_t separator = target.rfind('/');
    const std::string folder = separator == std::string::npos ? std::string(".") : target.substr(0, separator);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folder + '/' + TemporaryFileName(static_cast<unsigned long>(::getpid()), NextTemporaryNameNumber());
        if (LinkUnnamed(descriptor, name) == 0) {
            named = std::move(name);
            return {};
        }
        if (errno != EEXIST)
            break;
    }
    return LastError();
}

}  // namespace

void PendingLinesFile::release() {
    if (unnamedDescriptor_ >= 0) {
        ::close(std::exchange(unnamedDescriptor_, -1));  // a file without a name goes with it
        UnnamedFileSlots::give();
    }
    if (!temporary_.empty())
        ::unlink(std::exchange(temporary_, std::string()).c_str());
    if (!rewriteCopy_.empty())
        ::unlink(std::exchange(rewriteCopy_, std::string()).c_str());
}

std::optional<PendingLinesFile> PrepareWholeFile(const fs::path& file, const std::string& bytes, Pairing pairing) {
    PendingPlacement placement(pairing);
    WriteWholeFileDeferred(file, bytes, placement);
    return placement.take();
}

std::optional<PendingLinesFile> PrepareNewWholeFile(const fs::path& file, const std::string& bytes) {
    PendingPlacement placement(Pairing::Alone);
    WriteNewFileDeferred(file, bytes, placement);
    return placement.take();
}

void CommitLinesFiles(std::vector<PendingLinesFile>& files, const std::vector<FilePair>& pairs,
                      const std::function<void(std::size_t, const FileWriteError&)>& failed) {
    std::vector<std::error_code> errors(files.size());
    // The files of pairs take a temporary name first, so that a journal can name them.
    for (const FilePair& pair : pairs) {
        for (const std::size_t i : pair) {
            PendingLinesFile& file = files[i];
            if (file.unnamedDescriptor_ >= 0)
                errors[i] = NameTemporarily(file.unnamedDescriptor_, file.target_, file.temporary_);
            if (!file.temporary_.empty() && file.unnamedDescriptor_ >= 0) {
                ::close(std::exchange(file.unnamedDescriptor_, -1));
                UnnamedFileSlots::give();
            }
        }
    }
    // Every file was written in full before this call, so one flush per file system, before any
    // file takes its name, covers them all. A file rewritten in place was flushed already.
    std::vector<std::uint64_t> flushedDevices;
    for (std::size_t i = 0; i < files.size(); ++i) {
        PendingLinesFile& file = files[i];
        if (errors[i] || file.rewrittenInPlace() || !NeedsFlush(file.device_, flushedDevices))
            continue;
        if (file.unnamedDescriptor_ >= 0) {
            errors[i] = FlushToDisk(file.unnamedDescriptor_, file.device_, flushedDevices);
        } else {  // opened only for the flush
            Descriptor opened(::open(file.temporary_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
            errors[i] = opened.isOpen() ? FlushToDisk(opened.get(), file.device_, flushedDevices) : LastError();
        }
    }
    // Before any file of a pair takes its place, a journal of each folder's pairs (the folder of a
    // pair's first file as the user named it) lists their steps, for the next run to finish them
    // where this one is killed.
    std::map<std::string, std::vector<std::size_t>> pairedFiles;  // by folder
    for (const FilePair& pair : pairs) {
        if (!errors[pair[0]] && !errors[pair[1]]) {
            std::vector<std::size_t>& paired = pairedFiles[fs::path(files[pair[0]].shown_).parent_path().string()];
            paired.insert(paired.end(), pair.begin(), pair.end());
        }
    }
    std::vector<fs::path> journals;
    for (const auto& [folder, paired] : pairedFiles) {
        std::vector<JournalStep> steps;
        for (const std::size_t i : paired) {
            const PendingLinesFile& file = files[i];
            steps.push_back(file.rewrittenInPlace() ? JournalStep{file.rewriteCopy_, {}}
                                                    : JournalStep{file.temporary_, file.target_});
        }
        try {
            journals.push_back(WriteCommitJournal(folder, steps));
        } catch (const FileWriteError& error) {  // then these pairs are not put in place
            for (const std::size_t i : paired)
                if (!files[i].rewrittenInPlace())
                    errors[i] = error.reason();
        }
    }
    // A pair one of whose files has failed is not put in place: its other file is held back. A file
    // rewritten in place is new already and cannot be held back.
    std::vector<bool> heldBack(files.size());
    for (const FilePair& pair : pairs) {
        if (errors[pair[0]] || errors[pair[1]])
            for (const std::size_t i : pair)
                heldBack[i] = !errors[i] && !files[i].rewrittenInPlace();
    }
    // Then each file takes its name; the threads take the files one after another, the two files of
    // a pair together, the first first.
    std::vector<FilePair> units;
    units.reserve(files.size());
    std::vector<bool> inPair(files.size());
    for (const FilePair& pair : pairs) {
        units.push_back(pair);
        inPair[pair[0]] = inPair[pair[1]] = true;
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!inPair[i])
            units.push_back({i, i});
    const auto placeFile = [&](std::size_t i) {
        PendingLinesFile& file = files[i];
        if (file.rewrittenInPlace())
            return;  // its copy goes once every file is in place
        if (!errors[i] && !heldBack[i]) {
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
    };
    std::atomic<std::size_t> next{0};
    const auto place = [&] {
        for (std::size_t unit = next++; unit < units.size(); unit = next++) {
            placeFile(units[unit][0]);
            if (units[unit][1] != units[unit][0])
                placeFile(units[unit][1]);
        }
    };
    // Only a rename may wait for the device (to free the file it replaces); links of new files take
    // their folder's lock one after another, so more threads would only cost their start (which
    // holds up the workers' memory mappings meanwhile).
    const bool renaming = std::any_of(files.begin(), files.end(), [](const PendingLinesFile& file) {
        return !file.temporary_.empty();
    });
    RunOnThreads(renaming ? std::min(CommitPlacingThreads(), units.size()) : 1, place);
    // Every file is in place: the copies of files rewritten in place go, and then the journals.
    for (PendingLinesFile& file : files)
        file.release();
    for (const fs::path& journal : journals)
        ::unlink(journal.c_str());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (errors[i])
            failed(i, FileWriteError(Step::Write, files[i].shown_, errors[i]));
    }
    // After the failures that held them back, which name the reason first.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (heldBack[i])
            failed(i, FileWriteError(Step::Write, files[i].shown_, std::make_error_code(std::errc::operation_canceled),
                                     "not put in place, as the other file of its pair failed"));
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

}  // namespace emission::batch
