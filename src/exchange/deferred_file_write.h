#pragma once

#include <filesystem>
#include <string>

// POSIX systems: the careful write of WriteWholeFile (line_file_writer.h) with its last step, the
// flush to the disk and the move into the file's place, left to the caller wherever the text goes
// through a new file, so that a writer of many files can flush them together (emission-batch's
// commit of result files). A file rewritten in place is written in full at once, as ever; only the
// removal of its copy may be left to the caller.
namespace emission {

// What the caller does in place of the last step.
class DeferredPlacement {
public:
    virtual ~DeferredPlacement() = default;

    // A file that does not exist yet: true where the caller has kept its text in a file of its
    // own, to be put in place later; false to go on with a named temporary file.
    virtual bool keepNewText(const std::filesystem::path& target, const std::string& text,
                             const std::filesystem::path& shown) = 0;

    // Takes over the temporary file `temporary`, complete and still open as `descriptor`, with the
    // group and mode of the file it replaces, to take `target`'s place later; the writer then
    // closes it and forgets its name. Errors name the file as the user gave it (`shown`).
    virtual void takeTemporary(int descriptor, const std::filesystem::path& temporary,
                               const std::filesystem::path& target, const std::filesystem::path& shown) = 0;

    // A file rewritten in place, complete on the disk, whose whole copy `copy` is still beside it:
    // true where the caller removes the copy later itself; false to have it removed now.
    virtual bool keepRewriteCopy(const std::filesystem::path& copy, const std::filesystem::path& target,
                                 const std::filesystem::path& shown) = 0;
};

// Writes the bytes to the file as WriteWholeFile does, with the last step left to `placement`.
void WriteWholeFileDeferred(const std::filesystem::path& file, const std::string& bytes,
                            DeferredPlacement& placement);

// As WriteWholeFileDeferred, for a file that its caller knows to be new (from a listing of its
// folder): its name is not looked at.
void WriteNewFileDeferred(const std::filesystem::path& file, const std::string& bytes,
                          DeferredPlacement& placement);

}  // namespace emission
