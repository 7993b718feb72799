#include "batch/result_plan.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

namespace emission::batch {

namespace fs = std::filesystem;

ResultPlan::ResultPlan(const InputList& inputs, const ResultTargets& targets) : inputs_(inputs) {
    std::unordered_map<std::string, fs::path> realFolders;  // a folder as written -> with its links followed
    // A result folder with its links followed; the first time a folder is met, it joins the folders.
    const auto realFolder = [&](const fs::path& written) -> const fs::path& {
        auto folder = realFolders.find(written.string());
        if (folder == realFolders.end()) {
            std::error_code unresolved;
            fs::path real = fs::weakly_canonical(written, unresolved);
            if (unresolved)
                real = written.lexically_normal();
            folder = realFolders.emplace(written.string(), real).first;
            folders_.push_back(real);
        }
        return folder->second;
    };
    // An input's result file with its folder's links followed. The files of a listed folder that
    // share its result folder take that folder's text, followed once, and their result names.
    std::vector<std::optional<std::string>> realFolderText(inputs.folderCount());
    const auto resultFileOf = [&](std::size_t input) {
        if (targets.joinsFolderText(input)) {
            std::optional<std::string>& text = realFolderText[inputs.folderOf(input)];
            if (!text)  // with the separator that joining a name adds
                text = (realFolder(targets.of(input).parent_path()) / "").string();
            return *text + ResultFileName(inputs.nameOf(input));
        }
        const fs::path result = targets.of(input);
        return (realFolder(result.parent_path()) / result.filename()).string();
    };

    // The result files are kept as hashes only, so that the plan's memory stays small however
    // many files there are; their names are compared where hashes meet.
    std::vector<std::pair<std::size_t, std::size_t>> hashed;  // hash of the result file, input
    hashed.reserve(inputs.size());
    for (std::size_t input = 0; input < inputs.size(); ++input)
        hashed.emplace_back(std::hash<std::string>{}(resultFileOf(input)), input);
    std::sort(hashed.begin(), hashed.end());

    // Within inputs of one hash, in their order: an input whose result file an earlier one has
    // clashes with the first that has it, which names the first such input in turn.
    for (auto group = hashed.begin(); group != hashed.end();) {
        const auto end = std::find_if(group, hashed.end(), [&](const auto& entry) { return entry.first != group->first; });
        if (end - group > 1) {
            std::vector<std::string> files;
            for (auto entry = group; entry != end; ++entry)
                files.push_back(resultFileOf(entry->second));
            for (std::size_t later = 1; later < files.size(); ++later) {
                const auto first = std::find(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(later), files[later]);
                if (first == files.begin() + static_cast<std::ptrdiff_t>(later))
                    continue;
                const std::size_t input = group[static_cast<std::ptrdiff_t>(later)].second;
                const std::size_t firstInput = group[first - files.begin()].second;
                other_[input] = firstInput;
                resultFile_[input] = files[later];
                if (!other_.contains(firstInput)) {
                    other_[firstInput] = input;
                    resultFile_[firstInput] = files[later];
                }
            }
        }
        group = end;
    }
}

std::string ResultPlan::clash(std::size_t input) const {
    const auto other = other_.find(input);
    if (other == other_.end())
        return {};
    if (inputs_.path(other->second) == inputs_.path(input))
        return "named more than once, with one result file (\"" + resultFile_.at(input) + "\"): no result is written for it";
    return "same result file as \"" + inputs_.path(other->second).string() + "\" (\"" + resultFile_.at(input) +
           "\"): no result is written for either";
}

}  // namespace emission::batch
