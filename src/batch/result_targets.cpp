#include "batch/result_targets.h"

#include <cstdint>

namespace emission::batch {

ResultTargets::ResultTargets(const InputList& inputs, const EvaluationSettings& settings)
    : inputs_(inputs), settings_(settings), folderText_(inputs.folderCount()) {
    std::vector<bool> worked(inputs.folderCount());  // by listed folder: its first file worked out
    for (std::size_t input = 0; input < inputs.size(); ++input) {
        const std::uint32_t listed = inputs.folderOf(input);
        if (listed == 0 || worked[listed])
            continue;
        worked[listed] = true;
        const std::string file = ResultFilePath(inputs.path(input), settings).string();
        // Where the full way does not end in the result file's name, every file of the folder
        // takes the full way.
        if (const std::string name = ResultFileName(inputs.nameOf(input)); file.ends_with(name))
            folderText_[listed] = file.substr(0, file.size() - name.size());
    }
}

bool ResultTargets::joinsFolderText(std::size_t input) const {
    const std::uint32_t listed = inputs_.folderOf(input);
    return listed != 0 && folderText_[listed].has_value();
}

std::filesystem::path ResultTargets::of(std::size_t input) const {
    if (joinsFolderText(input))
        return *folderText_[inputs_.folderOf(input)] + ResultFileName(inputs_.nameOf(input));
    return ResultFilePath(inputs_.path(input), settings_);
}

}  // namespace emission::batch
