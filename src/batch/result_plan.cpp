#include "batch/result_plan.h"

#include <system_error>

namespace emission::batch {

namespace fs = std::filesystem;

ResultPlan::ResultPlan(const InputList& inputs, const EvaluationSettings& settings) : inputs_(inputs) {
    std::unordered_map<std::string, fs::path> realFolders;  // a folder as written -> with its links followed
    std::unordered_map<std::string, std::size_t> firstOf;   // result file -> the first input that has it
    for (std::size_t input = 0; input < inputs.size(); ++input) {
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
        const std::string file = (folder->second / result.filename()).string();
        const auto [first, isFirst] = firstOf.emplace(file, input);
        if (isFirst)
            continue;
        other_[input] = first->second;
        resultFile_[input] = file;
        if (!other_.contains(first->second)) {
            other_[first->second] = input;
            resultFile_[first->second] = file;
        }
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
