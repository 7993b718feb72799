#include "batch/result_plan.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

namespace emission::batch {

namespace fs = std::filesystem;

ResultPlan::ResultPlan(const InputList& inputs, const EvaluationSettings& settings) : inputs_(inputs) {
    std::unordered_map<std::string, fs::path> realFolders;  // a folder as written -> with its links followed
    // An input's result file with its folder's links followed; the first time a folder is met, it
    // joins the folders.
    const auto resultFileWorkedOut = [&](std::size_t input) {
        const fs::path result = ResultFilePath(inputs.path(input), settings);
        const std::string written = result.parent_path().string();
        auto folder = realFolders.find(written);
        if (folder == realFolders.end()) {
            std::error_code unresolved;
            fs::path real = fs::weakly_canonical(result.parent_path(), unresolved);
            if (unresolved)
                real = result.parent_path().lexically_normal();
            folder = realFolders.emplace(written, real).first;
            folders_.push_back(real);
        }
        return (folder->second / result.filename()).string();
    };
    // The files listed from one folder share their result folder: the text before the result
    // file's name is worked out once, from the first of them, and the others' result files are
    // that text and their names, without the path operations for each.
    std::vector<std::optional<std::string>> folderText(inputs.folderCount());
    const auto resultFileOf = [&](std::size_t input) {
        const std::uint32_t listed = inputs.folderOf(input);
        if (listed != 0 && folderText[listed])
            return *folderText[listed] + ResultFileName(inputs.nameOf(input));
        std::string file = resultFileWorkedOut(input);
        if (const std::string name = ResultFileName(inputs.nameOf(input)); listed != 0 && file.ends_with(name))
            folderText[listed] = file.substr(0, file.size() - name.size());
        return file;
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
