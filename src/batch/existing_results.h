#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace emission::batch {

// Which result files (and test reports) may exist already. Each output folder is listed once at the start; a result
// file of a listed folder whose name was not there is known to be new, so that writing it needs
// no look at its name first: such a look waits for the folder while other result files are being
// linked into it. A file that appears later fails to take its name instead of being replaced.
class ExistingResults {
public:
    // Lists the folder's "*.result.txt" and "*.report.pdf" entries. A folder that cannot be listed stays unknown.
    void addFolder(const std::filesystem::path& folder);
    // False only for a file of a listed folder whose name was not among its entries.
    bool mayExist(const std::filesystem::path& file) const;

private:
    struct Folder {
        std::filesystem::path::string_type path;  // as the files' paths begin, without the last separator
        std::vector<std::uint64_t> names;         // hashes of the entries' names, sorted
    };
    std::vector<Folder> folders_;
};

}  // namespace emission::batch
