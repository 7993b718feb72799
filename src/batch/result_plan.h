#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/input_list.h"
#include "batch/result_targets.h"

namespace emission::batch {

// Where the inputs' result files go, worked out before any file is written: the inputs whose
// result file another input also produces ("a.txt" and "a" in one folder, "d1/r.txt" and
// "d2/r.txt" into one --out folder, or one file named twice), and the folders that receive result
// files. Two result paths are the same file when they are the same after the folder's symbolic
// links are followed.
class ResultPlan {
public:
    ResultPlan(const InputList& inputs, const ResultTargets& targets);

    // Why the input's result file is not written, naming another input with the same result
    // file; empty when no other input has it.
    std::string clash(std::size_t input) const;
    // The folders result files go to, each once.
    const std::vector<std::filesystem::path>& folders() const { return folders_; }

private:
    const InputList& inputs_;
    std::unordered_map<std::size_t, std::size_t> other_;  // input -> another input of the same result file
    std::unordered_map<std::size_t, std::string> resultFile_;  // of the inputs in other_
    std::vector<std::filesystem::path> folders_;
};

}  // namespace emission::batch
