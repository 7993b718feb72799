#include "batch/result_plan.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "batch/batch_system.h"

namespace emission::batch {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kResultEnding = ".result.txt";
constexpr std::string_view kReportEnding = ".report.pdf";

// Whether a file of that name can be an input's result file, or its test report where reports
// are written.
bool IsOutputName(std::string_view name, bool reports) {
    return name.ends_with(kResultEnding) || (reports && name.ends_with(kReportEnding));
}

// The result file beside a test report: the same folder and name but for the ending.
std::string ResultFileBeside(std::string_view report) {
    std::string result(report.substr(0, report.size() - kReportEnding.size()));
    result += kResultEnding;
    return result;
}

using InputIdentity = std::pair<FileIdentity, std::size_t>;  // and the input

// The inputs that are files of those identities (sorted), sorted by identity: the listed folders
// listed again, the files named looked at one by one.
std::vector<InputIdentity> InputsOfIdentities(const InputList& inputs, const std::vector<FileIdentity>& identities) {
    const auto isOne = [&](FileIdentity identity) {
        return identity.known() && std::binary_search(identities.begin(), identities.end(), identity);
    };
    // By listed folder: its data files of those identities.
    std::vector<std::vector<std::pair<std::string, FileIdentity>>> listedFiles(inputs.folderCount());
    const std::vector<fs::path> listed = inputs.listedFolders();
    for (std::size_t folder = 1; folder < inputs.folderCount(); ++folder) {
        ListFolder(listed[folder - 1], [&](std::string_view name, bool isFolder, FileIdentity identity) {
            if (!isFolder && IsEvaluatedName(name) && isOne(identity))
                listedFiles[folder].emplace_back(name, identity);
        });
    }
    std::vector<InputIdentity> found;
    for (std::size_t input = 0; input < inputs.size(); ++input) {
        const std::uint32_t folder = inputs.folderOf(input);
        if (folder == 0) {
            if (const FileIdentity identity = IdentityOf(inputs.path(input)); isOne(identity))
                found.emplace_back(identity, input);
            continue;
        }
        for (const auto& [name, identity] : listedFiles[folder]) {
            if (name == inputs.nameOf(input))
                found.emplace_back(identity, input);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

// The inputs' result files with their folders' links followed. They are kept as hashes only, so
// that the plan's memory stays small however many files there are; their names are compared where
// hashes meet.
class ResultPlan::ResultFiles {
public:
    // Each folder that receives result files joins `folders` the first time it is met.
    ResultFiles(const InputList& inputs, const ResultTargets& targets, std::vector<fs::path>& folders)
        : inputs_(inputs), targets_(targets), folders_(folders), realFolderText_(inputs.folderCount()) {
        hashed_.reserve(inputs.size());
        for (std::size_t input = 0; input < inputs.size(); ++input)
            hashed_.emplace_back(std::hash<std::string>{}(of(input)), input);
        std::sort(hashed_.begin(), hashed_.end());
    }

    // (hash of the result file, input), sorted.
    const std::vector<std::pair<std::size_t, std::size_t>>& byHash() const { return hashed_; }

    // An input's result file. The files of a listed folder that share its result folder take that
    // folder's text, followed once, and their result names.
    std::string of(std::size_t input) {
        if (targets_.joinsFolderText(input)) {
            std::optional<std::string>& text = realFolderText_[inputs_.folderOf(input)];
            if (!text)  // with the separator that joining a name adds
                text = (resultFolder(targets_.of(input).parent_path()) / "").string();
            return *text + ResultFileName(inputs_.nameOf(input));
        }
        const fs::path result = targets_.of(input);
        return (resultFolder(result.parent_path()) / result.filename()).string();
    }

    // The first input whose result file is `file`, if any.
    std::optional<std::size_t> inputWith(const std::string& file) {
        const std::size_t hash = std::hash<std::string>{}(file);
        for (auto entry = std::lower_bound(hashed_.begin(), hashed_.end(), std::pair(hash, std::size_t{0}));
             entry != hashed_.end() && entry->first == hash; ++entry) {
            if (of(entry->second) == file)
                return entry->second;
        }
        return std::nullopt;
    }

    // A folder with its links followed (as far as it exists).
    const fs::path& realFolder(const fs::path& written) { return resolved(written).real; }

private:
    struct Folder {
        fs::path real;
        bool receives = false;  // joined the result folders
    };

    Folder& resolved(const fs::path& written) {
        auto folder = realFolders_.find(written.string());
        if (folder == realFolders_.end()) {
            std::error_code unresolved;
            fs::path real = fs::weakly_canonical(written, unresolved);
            if (unresolved)
                real = written.lexically_normal();
            folder = realFolders_.emplace(written.string(), Folder{std::move(real)}).first;
        }
        return folder->second;
    }
    const fs::path& resultFolder(const fs::path& written) {
        Folder& folder = resolved(written);
        if (!folder.receives) {
            folder.receives = true;
            folders_.push_back(folder.real);
        }
        return folder.real;
    }

    const InputList& inputs_;
    const ResultTargets& targets_;
    std::vector<fs::path>& folders_;
    std::unordered_map<std::string, Folder> realFolders_;   // by the folder as written
    std::vector<std::optional<std::string>> realFolderText_;  // by listed folder
    std::vector<std::pair<std::size_t, std::size_t>> hashed_;
};

ResultPlan::ResultPlan(const InputList& inputs, const ResultTargets& targets) : inputs_(inputs) {
    ResultFiles results(inputs, targets, folders_);
    findSharedResultFiles(results);
    findInputsNamedAsOutputs(results, targets.withReports());
    findInputsThatAreOutputFiles(results, targets.withReports());
}

// Within inputs of one hash, in their order: an input whose result file an earlier one has clashes
// with the first that has it, which names the first such input in turn.
void ResultPlan::findSharedResultFiles(ResultFiles& results) {
    const auto& hashed = results.byHash();
    for (auto group = hashed.begin(); group != hashed.end();) {
        const auto end = std::find_if(group, hashed.end(), [&](const auto& entry) { return entry.first != group->first; });
        if (end - group > 1) {
            std::vector<std::string> files;
            for (auto entry = group; entry != end; ++entry)
                files.push_back(results.of(entry->second));
            for (std::size_t later = 1; later < files.size(); ++later) {
                const auto first = std::find(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(later), files[later]);
                if (first == files.begin() + static_cast<std::ptrdiff_t>(later))
                    continue;
                const std::size_t input = group[static_cast<std::ptrdiff_t>(later)].second;
                const std::size_t firstInput = group[first - files.begin()].second;
                clashes_[input] = {firstInput, ClashKind::SameResultFile, false, files[later]};
                if (!clashes_.contains(firstInput))
                    clashes_[firstInput] = {input, ClashKind::SameResultFile, false, files[later]};
            }
        }
        group = end;
    }
}

// A file named on the command line with an output file's name (a listed file's name ends in
// ".txt" but not in ".result.txt", so it is none).
void ResultPlan::findInputsNamedAsOutputs(ResultFiles& results, bool reports) {
    for (std::size_t input = 0; input < inputs_.size(); ++input) {
        if (inputs_.folderOf(input) != 0 || !IsOutputName(inputs_.nameOf(input), reports))
            continue;
        std::error_code unknown;
        const fs::path file = fs::absolute(inputs_.path(input), unknown);
        noteWhereOutput(input, (results.realFolder(file.parent_path()) / file.filename()).string(), results);
    }
}

// The output files already in the result folders; where there are any, the inputs of their
// identities; and where there are any of those, the output files they are.
void ResultPlan::findInputsThatAreOutputFiles(ResultFiles& results, bool reports) {
    std::vector<FileIdentity> outputs;
    for (const fs::path& folder : folders_) {
        ListFolder(folder, [&](std::string_view name, bool isFolder, FileIdentity identity) {
            if (!isFolder && identity.known() && IsOutputName(name, reports))
                outputs.push_back(identity);
        });
    }
    if (outputs.empty())
        return;
    std::sort(outputs.begin(), outputs.end());
    const std::vector<InputIdentity> found = InputsOfIdentities(inputs_, outputs);
    for (std::size_t index = 0; !found.empty() && index < folders_.size(); ++index) {
        const fs::path folder = folders_[index];  // a copy: a folder met anew would join folders_
        ListFolder(folder, [&](std::string_view name, bool isFolder, FileIdentity identity) {
            if (isFolder || !IsOutputName(name, reports))
                return;
            for (const auto& [same, input] : std::ranges::equal_range(found, identity, {}, &InputIdentity::first))
                noteWhereOutput(input, (folder / name).string(), results);
        });
    }
}

void ResultPlan::noteWhereOutput(std::size_t input, const std::string& file, ResultFiles& results) {
    const bool report = !file.ends_with(kResultEnding);
    const std::optional<std::size_t> producer = results.inputWith(report ? ResultFileBeside(file) : file);
    if (!producer)
        return;
    clashes_[*producer] = {input, ClashKind::OutputIsInput, report, file};
    // Last, so that an input that is its own output file is noted as such.
    clashes_[input] = {*producer, ClashKind::IsOutputOf, report, file};
}

std::string ResultPlan::clash(std::size_t input) const {
    const auto found = clashes_.find(input);
    if (found == clashes_.end())
        return {};
    const Clash& clash = found->second;
    const std::string other = "\"" + inputs_.path(clash.other).string() + "\"";
    const std::string file = " (\"" + clash.file + "\")";
    const std::string output = clash.report ? "test report" : "result file";
    switch (clash.kind) {
    case ClashKind::SameResultFile:
        if (inputs_.path(clash.other) == inputs_.path(input))
            return "named more than once, with one result file" + file + ": no result is written for it";
        return "same result file as " + other + file + ": no result is written for either";
    case ClashKind::IsOutputOf:
        if (clash.other == input)
            return "is its own " + output + file + ": no result is written for it";
        return "is the " + output + " of " + other + file + ": no result is written for either";
    case ClashKind::OutputIsInput:
        return "its " + output + file + " is the input " + other + ": no result is written for either";
    }
    return {};
}

}  // namespace emission::batch
