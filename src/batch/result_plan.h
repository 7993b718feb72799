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
// "d2/r.txt" into one --out folder, or one file named twice), the inputs that are the result file
// (or test report) of an input, themselves included, with those inputs, and the folders that
// receive result files. Two result paths are the same file when they are the same after the
// folder's symbolic links are followed. An input is an output file by its name, spelled in any
// way, or as the same file under another name (a symbolic or hard link): the identities of the
// result files and reports already in the result folders, as listing those folders gives them,
// against those of the inputs, as listing their folders again gives them (files named are looked
// at one by one), so that a run over listed folders looks at no file by itself.
class ResultPlan {
public:
    ResultPlan(const InputList& inputs, const ResultTargets& targets);

    // Why the input's result file is not written, naming another input with the same result
    // file, or the input whose output file it is, or that is its output file; empty when there is
    // no such input.
    std::string clash(std::size_t input) const;
    // The folders result files go to, each once.
    const std::vector<std::filesystem::path>& folders() const { return folders_; }

private:
    enum class ClashKind {
        SameResultFile,  // another input has the same result file
        IsOutputOf,      // the input is the other's result file or test report
        OutputIsInput,   // the input's result file or test report is the other input
    };
    struct Clash {
        std::size_t other;
        ClashKind kind;
        bool report;       // the output file is the test report
        std::string file;  // the file in question, its folder's links followed
    };
    class ResultFiles;

    void findSharedResultFiles(ResultFiles& results);
    void findInputsNamedAsOutputs(ResultFiles& results, bool reports);
    void findInputsThatAreOutputFiles(ResultFiles& results, bool reports);
    // The input is the output file `file` (its folder's links followed): noted with the input that
    // writes that file, if any.
    void noteWhereOutput(std::size_t input, const std::string& file, ResultFiles& results);

    const InputList& inputs_;
    std::unordered_map<std::size_t, Clash> clashes_;  // by input
    std::vector<std::filesystem::path> folders_;
};

}  // namespace emission::batch
