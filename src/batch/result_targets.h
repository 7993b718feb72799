#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/file_evaluation.h"
#include "batch/input_list.h"

namespace emission::batch {

// Each input's result file, as ResultFilePath gives it. The files listed from one folder share
// their result folder, so its text is worked out once, from the first of them, and the others'
// result files are that text and their result file's name, without the path operations (and
// their allocations) for each file; files named on the command line take the full way.
class ResultTargets {
public:
    ResultTargets(const InputList& inputs, const EvaluationSettings& settings);

    std::filesystem::path of(std::size_t input) const;
    // Whether of(input) is its listed folder's text joined with its result name: then every such
    // file of that folder has the same result folder.
    bool joinsFolderText(std::size_t input) const;
    // Whether each input's test report is written too, beside its result file as
    // "<name>.report.pdf".
    bool withReports() const { return static_cast<bool>(settings_.renderReport); }

private:
    const InputList& inputs_;
    const EvaluationSettings& settings_;
    std::vector<std::optional<std::string>> folderText_;  // by listed folder: the text before the name
};

}  // namespace emission::batch
