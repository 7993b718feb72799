#include "batch/existing_results.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <system_error>

namespace emission::batch {

namespace fs = std::filesystem;

namespace {

// The endings of the files a run writes: result files and test reports.
constexpr std::string_view kResultEnding = ".result.txt";
constexpr std::string_view kReportEnding = ".report.pdf";

using NativeText = std::basic_string_view<fs::path::value_type>;  // wide on Windows

// A path's text cut before its last separator: the folder and the name.
std::pair<NativeText, NativeText> FolderAndName(const fs::path& file) {
    const NativeText text = file.native();
    const std::size_t separator = text.rfind(fs::path::preferred_separator);
    if (separator == NativeText::npos)
        return {{}, text};
    return {text.substr(0, separator), text.substr(separator + 1)};
}

// A hash stands for a name; two names of one hash only make a new file look as if it might exist.
std::uint64_t NameHash(NativeText name) { return std::hash<NativeText>{}(name); }

}  // namespace

void ExistingResults::addFolder(const fs::path& folder) {
    Folder listed{fs::path::string_type(FolderAndName(folder / "x").first), {}};
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const fs::path name = entry->path().filename();
        const std::string text = name.string();
        if (text.ends_with(kResultEnding) || text.ends_with(kReportEnding))
            listed.names.push_back(NameHash(name.native()));
    }
    if (error)
        return;  // unknown: its files may exist
    std::sort(listed.names.begin(), listed.names.end());
    folders_.push_back(std::move(listed));
}

bool ExistingResults::mayExist(const fs::path& file) const {
    const auto [folder, name] = FolderAndName(file);
    for (const Folder& listed : folders_) {
        if (listed.path == folder)
            return std::binary_search(listed.names.begin(), listed.names.end(), NameHash(name));
    }
    return true;
}

}  // namespace emission::batch
