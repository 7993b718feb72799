#include "exchange/line_file_writer.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <process.h>
#include <sys/stat.h>

#include "exchange/temporary_file_name.h"

// Windows: the text always goes to a temporary file beside the target first, which then takes the
// target's place with the replaced file's permission bits (its other links and access lists are
// not carried over).
namespace emission {

namespace fs = std::filesystem;
using Step = FileWriteError::Step;

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

struct FileCloser {
    void operator()(std::FILE* handle) const { std::fclose(handle); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// A write-protected file must stay an error although the rename would replace it. The probe opens
// without truncating, so the file is left as it is.
void CheckWritable(const fs::path& file, const fs::path& shown) {
    std::error_code ignored;
    if (!fs::exists(file, ignored))
        return;
    if (!FileHandle(_wfopen(file.c_str(), L"r+b")))
        throw FileWriteError(Step::Create, shown, LastError());
}

// A file that does not exist yet, created for writing; an existing one is never reused (EEXIST).
FileHandle CreateNewFile(const fs::path& file) {
    const int descriptor = _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0)
        return nullptr;
    FileHandle handle(_fdopen(descriptor, "wb"));
    if (!handle)
        _close(descriptor);
    return handle;
}

// The temporary file beside the target, removed again unless it has taken the target's place.
// Errors name the file as the user gave it (`shown`).
class TemporaryFile {
public:
    TemporaryFile(const fs::path& target, const fs::path& shown) : target_(target), shown_(shown) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = target.parent_path() / TemporaryFileName(static_cast<unsigned long>(_getpid()), NextTemporaryNameNumber());
            handle_ = CreateNewFile(path_);
            if (handle_ || errno != EEXIST)
                break;
        }
        if (!handle_)
            throw FileWriteError(Step::Create, shown_, LastError());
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
            throw FileWriteError(Step::Write, shown_, LastError());
    }

    // Completes the file and puts it in the target's place, with the permissions of the file it
    // replaces.
    void replaceTarget() {
        if (std::fclose(handle_.release()) != 0)
            throw FileWriteError(Step::Write, shown_, LastError());
        std::error_code error;
        const fs::file_status replaced = fs::status(target_, error);
        if (fs::exists(replaced)) {
            fs::permissions(path_, replaced.permissions(), error);
            if (error)
                throw FileWriteError(Step::Create, shown_, error);
        }
        fs::rename(path_, target_, error);
        if (error)
            throw FileWriteError(Step::Create, shown_, error);
        path_.clear();
    }

private:
    fs::path target_;
    fs::path shown_;
    fs::path path_;
    FileHandle handle_;
};

}  // namespace

void WriteLinesFile(const fs::path& file, const std::vector<std::string>& lines) { WriteWholeFile(file, JoinLines(lines)); }

void WriteWholeFile(const fs::path& file, const std::string& bytes) {
    const fs::path shown = fs::absolute(file);
    CheckWritable(shown, shown);
    TemporaryFile temporary(shown, shown);
    temporary.write(bytes);
    temporary.replaceTarget();
}

}  // namespace emission
