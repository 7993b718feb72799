#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/existing_results.h"
#include "batch/file_record.h"
#include "batch/judgement_settings.h"
#include "sheets/workbook.h"

namespace emission::batch {

// What the user would set in the window before computing; the same for every file.
struct EvaluationSettings {
    int cycleModes = 13;  // 13, 8 or 5
    // The basis selector's item for CO, HC and NOx (0 dry, 1 wet); none keeps the start-up basis.
    std::array<std::optional<std::int32_t>, 3> bases;
    std::string pmText;  // code page 936, as typed into the PM entry; empty for none
    // --limits, --rated-power, --aspiration: the verdicts by the chosen set's band at the rated
    // power, and the limits and the test's validity in the record; none: Euro II, as the window.
    std::optional<JudgementSettings> judgement;
    char decimalSeparator = '.';
    std::optional<std::filesystem::path> outFolder;  // none: beside each input file
    // The folder relative names start from, taken once so that no file needs to ask the system;
    // empty leaves them to be completed file by file.
    std::filesystem::path workingFolder;
    // With --report: the test report of an evaluated workbook as PDF bytes, given the data file's
    // name; called from the worker threads. Empty bytes for a report that could not be drawn.
    std::function<std::string(const Workbook&, const std::filesystem::path& dataFileName)> renderReport;
};

// The file the results of an input file go to: "<name>.result.txt" (a name ending in ".txt"
// loses that ending first), in the output folder or beside the input, from the working folder on;
// and that file's name alone, from the input's name.
std::filesystem::path ResultFilePath(const std::filesystem::path& input, const EvaluationSettings& settings);
std::string ResultFileName(std::string_view inputName);

// The test report of an input file, beside its result file: "<name>.report.pdf", in the folder
// as the user named it (ReportFilePath) or from the working folder on (ReportTargetPath).
std::filesystem::path ReportFilePath(const std::filesystem::path& input, const EvaluationSettings& settings);
std::filesystem::path ReportTargetPath(const std::filesystem::path& input, const EvaluationSettings& settings);

// Evaluates files one at a time, each from a fresh start, as the window does: start-up contents,
// the cycle switch, the basis choices, the import (nothing is written unless it completes), the
// PM entry, the compute run and the limit assessment on the whole value texts (with the judgement
// settings: by the chosen limits, and the test's validity), then the export to
// its result file (ResultFilePath's, given by the caller; written whole, and left in the record
// to be flushed to the disk and put in place with others), and with a report renderer the test
// report to ReportTargetPath, drawn before anything is written and left in the record likewise. A
// step that fails ends the evaluation, so a file that fails at any step gets neither result file
// nor report. A file the system refuses to read gets the reason in plain words ("no such file",
// "not a regular file (a named pipe)", "too many open files", ...); only a file whose contents are
// no valid data gets the window's import notice. Memory running short fails the file in the step
// it happened in, with "out of memory". The state after the start-up, the cycle switch and the
// basis choices is made once and copied for every file.
class FileEvaluator {
public:
    // `existing` tells which result files may exist already.
    FileEvaluator(const EvaluationSettings& settings, const ExistingResults& existing);

    FileRecord evaluate(const std::filesystem::path& input, const std::filesystem::path& resultFile);

private:
    const EvaluationSettings& settings_;
    const ExistingResults& existing_;
    // The window's failure texts in UTF-8, converted once.
    std::string importFailureMessage_;
    std::string computeFailureMessage_;
    Workbook fresh_;
    Workbook book_;  // the file in work; reused so that its cells keep their storage
    std::string exportText_;  // reused likewise
};

}  // namespace emission::batch
