#include "batch/batch_options.h"

#include <CLI/CLI.hpp>

#include <map>
#include <ostream>
#include <thread>

namespace emission::batch {

namespace {

constexpr const char* kUsage = "Usage: emission-batch [OPTIONS] FILE...";

const std::map<std::string, std::int32_t> kBases{{"dry", 0}, {"wet", 1}};
const std::map<std::string, RecordFormat> kFormats{{"csv", RecordFormat::Csv}, {"jsonl", RecordFormat::JsonLines}};

void AddBasisOption(CLI::App& app, const char* name, const char* gas, const char* startup,
                    std::optional<std::int32_t>& basis) {
    app.add_option_function<std::string>(
           name, [&basis](const std::string& value) { basis = kBases.at(value); },
           std::string("basis of the ") + gas + " concentration (default " + startup + ", as at start-up)")
        ->check(CLI::IsMember({"dry", "wet"}))
        ->option_text("dry|wet");
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    BatchOptions options;
    options.jobs = std::max(1u, std::thread::hardware_concurrency());

    CLI::App app(
        "Evaluates test-bench data files as the emission calculator's window does: for each file, the "
        "import, the compute and the export to <name>.result.txt, then the comparison with the Euro II "
        "limits. One record per file goes to standard output. A FILE that is a folder stands for every "
        "*.txt directly in it, except *.result.txt. A result file reaches the disk whole before it takes "
        "its name, and its record follows. Exit status: 0 when every file succeeded, 1 when any failed, 2 "
        "for a wrong command line.",
        "emission-batch");
    app.allow_windows_style_options(false);  // on Windows too, "/data/x.txt" names a file, not an option
    app.set_version_flag("--version", "emission-batch " EMISSION_VERSION);
    app.add_option("FILE", options.files, "data file or folder of data files")->required()->type_name("");
    app.add_option("--cycle", options.cycle, "test cycle: 13, 8 or 5 modes (default 13)")
        ->check(CLI::IsMember({13, 8, 5}))
        ->option_text("13|8|5");
    app.add_option("--pm", options.pmText, "PM value text, as typed into the PM entry (default none)")
        ->option_text("TEXT");
    AddBasisOption(app, "--basis-co", "CO", "wet", options.bases[0]);
    AddBasisOption(app, "--basis-hc", "HC", "dry", options.bases[1]);
    AddBasisOption(app, "--basis-nox", "NOx", "dry", options.bases[2]);
    app.add_option_function<std::string>(
           "--decimal-separator", [&options](const std::string& value) { options.decimalSeparator = value.front(); },
           "decimal separator of the numbers (default from the regional settings: LC_ALL, LC_NUMERIC, LANG)")
        ->check(CLI::IsMember({".", ","}))
        ->option_text(".|,");
    app.add_option_function<std::string>(
           "--out", [&options](const std::string& value) { options.outFolder = value; },
           "folder for the result files (default beside each input file)")
        ->check(CLI::ExistingDirectory)
        ->option_text("DIR");
    app.add_option("--jobs", options.jobs, "files evaluated at the same time (default: all cores)")
        ->check(CLI::PositiveNumber)
        ->option_text("N");
    app.add_option_function<std::string>(
           "--format", [&options](const std::string& value) { options.format = kFormats.at(value); },
           "record format: csv (with a heading line) or jsonl (default csv)")
        ->check(CLI::IsMember({"csv", "jsonl"}))
        ->option_text("csv|jsonl");
    app.add_flag("--quiet", options.quiet, "records of failed files only, no progress line");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion&) {
        out << app.version() << '\n';
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& error) {
        err << "emission-batch: " << error.what() << '\n' << kUsage << "\nTry 'emission-batch --help' for more.\n";
        return {std::nullopt, kUsageExitStatus};
    }
    return {std::move(options), 0};
}

}  // namespace emission::batch
