/*
 * Moves the duty to remove a waiting file from one object to the next, so that exactly one of them
 * runs release() with its name or descriptor.
 */
#include "batch/pending_lines_file.h"

#include <utility>

namespace emission::batch {

namespace fs = std::filesystem;

PendingLinesFile::PendingLinesFile(const fs::path& temporary, int unnamedDescriptor, const fs::path& target,
                                   const fs::path& shown, std::uint64_t device)
    : temporary_(temporary.string()),
      unnamedDescriptor_(unnamedDescriptor),
      target_(target.string()),
      shown_(shown.string()),
      device_(device) {}

PendingLinesFile PendingLinesFile::RewrittenInPlace(const fs::path& rewriteCopy, const fs::path& target,
                                                   const fs::path& shown) {
    // The device 0 is never compared: the commit skips files rewritten in place before it looks at
    // their device.
    PendingLinesFile file(fs::path(), -1, target, shown, 0);
    file.rewriteCopy_ = rewriteCopy.string();
    return file;
}

// A plain move may leave text in the source, whose destructor would then unlink the file handed
// over; hence the exchanges. release() ignores target_ and shown_.
PendingLinesFile::PendingLinesFile(PendingLinesFile&& other) noexcept
    : temporary_(std::exchange(other.temporary_, std::string())),
      unnamedDescriptor_(std::exchange(other.unnamedDescriptor_, -1)),
      target_(std::move(other.target_)),
      shown_(std::move(other.shown_)),
      device_(other.device_),
      rewriteCopy_(std::exchange(other.rewriteCopy_, std::string())) {}

PendingLinesFile& PendingLinesFile::operator=(PendingLinesFile&& other) noexcept {
    if (this != &other) {
        // Removes the file held so far, which no commit has placed; on self-assignment that would
        // be the object's own.
        release();
        temporary_ = std::exchange(other.temporary_, std::string());
        unnamedDescriptor_ = std::exchange(other.unnamedDescriptor_, -1);
        target_ = std::move(other.target_);
        shown_ = std::move(other.shown_);
        device_ = other.device_;
        rewriteCopy_ = std::exchange(other.rewriteCopy_, std::string());
    }
    return *this;
}

PendingLinesFile::~PendingLinesFile() { release(); }

}  // namespace emission::batch
