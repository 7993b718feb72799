#include "exchange/line_file_writer.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "exchange/deferred_file_write.h"
#include "exchange/posix_file.h"
#include "exchange/temporary_file_name.h"

namespace emission {

namespace fs = std::filesystem;
using Step = FileWriteError::Step;

namespace {

constexpr int kMaxLinkHops = 40;  // the system's own limit; opening the end reports a loop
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

// A new file with a name of its own in a folder, removed again unless it takes a target's place.
// Nothing is created where the folder allows no new file.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& folder) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = folder / TemporaryFileName(static_cast<unsigned long>(::getpid()), NextTemporaryNameNumber());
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

    // Flushes the complete file to the disk, then gives it the name `name`, which must be free:
    // the name appears with the whole text or not at all. An error where it cannot.
    std::error_code flushAndTakeFreeName(const fs::path& name, const fs::path& shown) {
        if (::fsync(descriptor_) != 0)
            return LastError();
        close(shown);
        // A link fails where the name is taken; a file system without hard links takes a rename.
        if (::link(path_.c_str(), name.c_str()) != 0) {
            if (errno == EEXIST || ::rename(path_.c_str(), name.c_str()) != 0)
                return LastError();
            path_.clear();
            return {};
        }
        discard();
        return {};
    }

    // Hands the complete file over, unflushed, to take the target's place later, and closes it.
    void handOver(DeferredPlacement& placement, const fs::path& target, const fs::path& shown) {
        placement.takeTemporary(descriptor_, path_, target, shown);
        path_.clear();  // the placement's now
        close(shown);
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

// The written temporary file takes the target's place (`replaced` is the file it replaces, null
// for a new one), or goes to `deferred`, where given, to do so later. False, with the target
// unchanged, where it cannot: the caller then writes the target itself.
bool PlaceTemporary(TemporaryFile& temporary, const fs::path& target, const struct stat* replaced,
                    const fs::path& shown, DeferredPlacement* deferred) {
    if (!temporary.adoptAttributesOf(replaced))
        return false;
    if (deferred != nullptr) {
        temporary.handOver(*deferred, target, shown);
        return true;
    }
    return temporary.flushAndTakePlaceOf(target, shown);
}

// The target does not exist yet: it comes into being complete, or, where its folder takes no
// temporary file, as a plain open for writing creates it.
void CreateFile(const fs::path& target, const std::string& text, const fs::path& shown, DeferredPlacement* deferred) {
    if (deferred != nullptr && deferred->keepNewText(target, text, shown))
        return;
    TemporaryFile temporary(target.parent_path());
    if (temporary.created()) {
        temporary.write(text, shown);
        if (PlaceTemporary(temporary, target, nullptr, shown, deferred))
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

std::string LeftoverCopyNote(const fs::path& copy) {
    return "\"" + copy.string() + "\" is left from an interrupted rewrite and holds the file's complete new text; "
           "put it in the file's place or remove it";
}

std::string IncompleteCopyNote(const fs::path& copy) {
    return "\"" + copy.string() + "\" was left incomplete by an interrupted rewrite that had not touched the file "
           "yet, so the file keeps its earlier text; the copy has been removed: write the file again";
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
// RewriteCopyOf(target) before the file is touched: written to a temporary file, flushed, and only
// then given the copy's name, so that a copy under that name is always whole. Nothing where the
// folder takes no new file (the rewrite then has no copy: the one case where a crash can leave
// the file mixed).
class RewriteCopy {
public:
    RewriteCopy(const fs::path& target, const std::string& text, const fs::path& shown) : path_(RewriteCopyOf(target)) {
        TemporaryFile temporary(path_.parent_path());
        if (!temporary.created()) {
            path_.clear();  // the folder takes no new file
            return;
        }
        temporary.write(text, shown);
        std::error_code error = temporary.flushAndTakeFreeName(path_, shown);
        if (error == std::errc::file_exists)
            throw LeftoverRewriteCopy(Step::Write, shown, error, LeftoverCopyNote(path_));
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

    // The file holds the complete text on the disk: the copy goes, now or, where `deferred` takes
    // it over, later.
    void finish(DeferredPlacement* deferred, const fs::path& target, const fs::path& shown) {
        if (deferred != nullptr && !path_.empty() && deferred->keepRewriteCopy(path_, target, shown))
            return;
        remove();
    }

private:
    void remove() {
        if (path_.empty())
            return;
        ::unlink(path_.c_str());
        FlushFolder(path_.parent_path());  // at worst the copy comes back after a crash
    }

    fs::path path_;
};

// A whole copy left by an interrupted rewrite holds a complete text that the file may lack: it is
// reported, never overwritten or removed. An incomplete one (cut short by a crash of an earlier
// version, which wrote the copy under its own name) was left before the file was touched, so it
// holds nothing the file lacks: it is removed, and reported all the same.
void CheckNoRewriteCopy(const fs::path& target, const fs::path& shown) {
    const fs::path copy = RewriteCopyOf(target);
    struct stat leftover {};
    if (::lstat(copy.c_str(), &leftover) != 0)
        return;
    const auto exists = std::make_error_code(std::errc::file_exists);
    if (!S_ISREG(leftover.st_mode) || HoldsWholeWrittenFile(copy))
        throw LeftoverRewriteCopy(Step::Write, shown, exists, LeftoverCopyNote(copy));
    if (::unlink(copy.c_str()) != 0)
        throw FileWriteError(Step::Write, shown, LastError());
    FlushFolder(copy.parent_path());
    throw FileWriteError(Step::Write, shown, exists, IncompleteCopyNote(copy));
}

// Writes the text over the file's old contents from its start and cuts what is left after it. A
// regular file's complete new text is made durable beside it first (RewriteCopy), and the copy is
// removed only once the file itself has been flushed to the disk: a crash at any point leaves the
// complete text in the file or in the copy.
void RewriteInPlace(Descriptor& file, const struct stat& status, const fs::path& target, const std::string& text,
                    const fs::path& shown, DeferredPlacement* deferred) {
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
    copy.finish(deferred, target, shown);
}

// Writes the text to the file as WriteWholeFile does, with the last step left to `deferred` where
// given.
void WriteText(const fs::path& file, const std::string& text, DeferredPlacement* deferred) {
    const fs::path shown = fs::absolute(file);
    bool missing = false;
    const fs::path target = FollowLinks(shown, missing);
    if (missing)
        return CreateFile(target, text, shown, deferred);
    // Opening without waiting: a named pipe that no one reads is an error, not a hang.
    Descriptor existing(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!existing.isOpen()) {
        if (errno != ENOENT)
            throw FileWriteError(Step::Create, shown, LastError());
        return CreateFile(target, text, shown, deferred);
    }
    struct stat status {};
    if (::fstat(existing.get(), &status) != 0)
        throw FileWriteError(Step::Create, shown, LastError());
    if (S_ISREG(status.st_mode)) {
        CheckNoRewriteCopy(target, shown);
        if (ReplaceableByNewFile(status)) {
            TemporaryFile temporary(target.parent_path());
            if (temporary.created()) {
                temporary.write(text, shown);
                if (PlaceTemporary(temporary, target, &status, shown, deferred))
                    return;
            }
        }
    }
    RewriteInPlace(existing, status, target, text, shown, deferred);
}

}  // namespace

void WriteLinesFile(const fs::path& file, const std::vector<std::string>& lines) {
    WriteText(file, JoinLines(lines), nullptr);
}

void WriteWholeFile(const fs::path& file, const std::string& bytes) { WriteText(file, bytes, nullptr); }

void WriteWholeFileDeferred(const fs::path& file, const std::string& bytes, DeferredPlacement& placement) {
    WriteText(file, bytes, &placement);
}

void WriteNewFileDeferred(const fs::path& file, const std::string& bytes, DeferredPlacement& placement) {
    // An absolute path, as emission-batch gives for every result file, is its own absolute form:
    // it is taken as it is, without the copy that fs::absolute makes of it.
    if (file.is_absolute())
        return CreateFile(file, bytes, file, &placement);
    const fs::path shown = fs::absolute(file);
    CreateFile(shown, bytes, shown, &placement);
}

}  // namespace emission
