#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "batch/judgement_settings.h"
#include "batch/record_format.h"

namespace emission::batch {

// The command line of emission-batch.
struct BatchOptions {
    std::vector<std::string> files;
    int cycle = 13;
    std::string pmText;  // as given on the command line (UTF-8)
    std::array<std::optional<std::int32_t>, 3> bases;  // CO, HC, NOx: 0 dry, 1 wet; none as at start-up
    std::optional<char> decimalSeparator;  // none: from the regional settings
    std::optional<std::filesystem::path> outFolder;
    unsigned jobs = 1;
    RecordFormat format = RecordFormat::Csv;
    bool quiet = false;
    // --report: a test report beside each result file; its identification fields as given (the
    // command line's bytes), in the order engine-model, engine-number, test-date, operator,
    // laboratory, remark, empty where not given.
    bool report = false;
    std::array<std::string, 6> reportFields;
    // --limits, --rated-power, --aspiration: none unless one of them is given; then every file is
    // judged by the chosen limits at its rated power, and the records give the limits and the
    // test's validity.
    std::optional<JudgementSettings> judgement;

    RecordColumns columns() const { return {report, judgement.has_value()}; }
};

inline constexpr int kUsageExitStatus = 2;

// The options, or the exit status when the command line asked for help or the version (0, with
// the text written to `out`) or is wrong (kUsageExitStatus, with a one-line reason and the usage
// written to `err`).
struct ParsedCommandLine {
    std::optional<BatchOptions> options;
    int exitStatus = 0;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace emission::batch
