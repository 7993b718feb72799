#include "exchange/line_file_writer.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include "exchange/file_handle.h"

namespace emission {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kCannotCreate = "Cannot create file";
constexpr std::string_view kCannotWrite = "Cannot write file";

std::error_code LastError() { return {errno, std::generic_category()}; }

// Opening an existing file for writing fails where the rename would not: a write-protected file
// must stay an error. The probe opens without truncating, so the file is left as it is.
void CheckWritable(const fs::path& file, const fs::path& shown) {
    std::error_code ignored;
    if (!fs::exists(file, ignored))
        return;
    const FileHandle probe = OpenForUpdate(file);
    if (!probe)
        throw FileWriteError(kCannotCreate, shown, LastError());
}

// The file that a plain overwrite would write: a symbolic link's own target, so that the link
// stays a link.
fs::path WrittenFile(const fs::path& file) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(file, error)))
        return file;
    const fs::path resolved = fs::weakly_canonical(file, error);
    return error ? file : resolved;
}

// The temporary file beside the target, removed again unless it has been put in the target's place.
// Errors name the file as the user gave it (`shown`).
class TemporaryFile {
public:
    TemporaryFile(const fs::path& target, const fs::path& shown) : target_(target), shown_(shown) {
        std::random_device seed;
        std::mt19937 random(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            char name[32];
            std::snprintf(name, sizeof name, ".export-%08x.tmp", static_cast<unsigned>(random()));
            path_ = target.parent_path() / name;
            handle_ = CreateNewFile(path_);
            if (handle_ || errno != EEXIST)
                break;
        }
        if (!handle_)
            throw FileWriteError(kCannotCreate, shown_, LastError());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) {
            handle_.reset();
            std::error_code ignored;
            fs::remove(path_, ignored);
        }
    }

    void write(std::string_view bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), handle_.get()) != bytes.size())
            throw FileWriteError(kCannotWrite, shown_, LastError());
    }

    // Completes the file and puts it in the target's place, with the permissions of the file it
    // replaces.
    void replaceTarget() {
        if (std::fclose(handle_.release()) != 0)
            throw FileWriteError(kCannotWrite, shown_, LastError());
        std::error_code error;
        const fs::file_status replaced = fs::status(target_, error);
        if (fs::exists(replaced)) {
            fs::permissions(path_, replaced.permissions(), error);
            if (error)
                throw FileWriteError(kCannotCreate, shown_, error);
        }
        fs::rename(path_, target_, error);
        if (error)
            throw FileWriteError(kCannotCreate, shown_, error);
        path_.clear();
    }

private:
    fs::path target_;
    fs::path shown_;
    fs::path path_;
    FileHandle handle_;
};

std::string Message(std::string_view action, const fs::path& file, std::error_code reason) {
    return std::string(action) + " \"" + file.string() + "\". " + reason.message();
}

}  // namespace

FileWriteError::FileWriteError(std::string_view action, const fs::path& file, std::error_code reason)
    : std::runtime_error(Message(action, file, reason)), file_(file) {}

void WriteLinesFile(const fs::path& file, const std::vector<std::string>& lines) {
    const fs::path shown = fs::absolute(file);
    const fs::path target = WrittenFile(shown);
    CheckWritable(target, shown);
    TemporaryFile temporary(target, shown);
    for (const std::string& line : lines) {
        temporary.write(line);
        temporary.write(kLineBreak);
    }
    temporary.replaceTarget();
}

}  // namespace emission
