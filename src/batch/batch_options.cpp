/*
 * Turns the command line of emission-batch into a BatchOptions, or into an exit status when the
 * run ends before it starts. ParseCommandLine registers the options on a CLI::App, whose callbacks
 * store values in its own locals while parsing. Some texts are only kept at that point and checked
 * afterwards, because --pm and --rated-power depend on the decimal separator, which may come later
 * on the line or from the locale. The helpers that check them return an optional or a reason text.
 * Errors in the line end in UsageError, so a wrong line gives one reason, the usage and a single
 * exit status.
 */
#include "batch/batch_options.h"

#include <CLI/CLI.hpp>

#include "batch/gbk_conversion.h"
#include "batch/locale_decimal_separator.h"
#include "calc/limit_sets.h"
#include "number/number_text.h"
#ifdef EMISSION_BATCH_REPORTS
#include "report/report_field_names.h"
#endif

#include <algorithm>
#include <map>
#include <ostream>
#include <thread>

namespace emission::batch {

namespace {

// Shown only after an error; --help prints the usage that CLI11 builds from the registered options
// instead.
constexpr const char* kUsage = "Usage: emission-batch [OPTIONS] FILE...";

// The numbers are the coding BatchOptions::bases uses. The keys here and in kFormats must match
// the IsMember lists of their options: a word admitted there but absent here would make at() throw
// std::out_of_range, which ParseCommandLine doesn't catch.
const std::map<std::string, std::int32_t> kBases{{"dry", 0}, {"wet", 1}};
const std::map<std::string, RecordFormat> kFormats{{"csv", RecordFormat::Csv}, {"jsonl", RecordFormat::JsonLines}};

// The startup word goes into the help text only. When the option isn't given, basis stays empty,
// which BatchOptions defines as the start-up setting, so changing the word here changes no result.
void AddBasisOption(CLI::App& app, const char* name, const char* gas, const char* startup,
                    std::optional<std::int32_t>& basis) {
    // CLI11 runs the check before the callback, so at() sees just "dry" or "wet". The callback
    // holds a reference to basis, which therefore has to stay in place until the parse is over.
    app.add_option_function<std::string>(
           name, [&basis](const std::string& value) { basis = kBases.at(value); },
           std::string("basis of the ") + gas + " concentration (default " + startup + ", as at start-up)")
        ->check(CLI::IsMember({"dry", "wet"}))
        ->option_text("dry|wet");
}

// A wrong command line: the reason in one line, then the usage.
ParsedCommandLine UsageError(std::ostream& err, const std::string& reason) {
    err << "emission-batch: " << reason << '\n' << kUsage << "\nTry 'emission-batch --help' for more.\n";
    // The empty options tell the caller to end with the given status instead of running.
    return {std::nullopt, kUsageExitStatus};
}

// The help text and the error messages in ParseCommandLine spell this number out as 1024, so they
// need changing along with it.
constexpr unsigned kMaxJobs = 1024;

// Digits only; a value beyond kMaxJobs stays beyond it.
std::optional<unsigned> JobsFrom(const std::string& text) {
    // At most nine digits reach std::stoul, so the largest value is 999999999, which fits a 32-bit
    // unsigned and cannot make stoul throw. A longer run of digits becomes 1025 rather than none,
    // so the caller says "at most 1024" instead of "must be a whole number": "5000000000" gives
    // 1025, while "-3", "4x" and an empty text give none.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return text.size() > 9 && text.find_first_not_of("0123456789") == std::string::npos
                   ? std::optional<unsigned>(kMaxJobs + 1)
                   : std::nullopt;
    return static_cast<unsigned>(std::stoul(text));
}

// The text as ParseNumber reads it with this separator (as the limit assessment reads the PM
// text), or none where it is no number.
std::optional<Ext> NumberOf(const std::string& utf8Text, char separator) {
    // The conversion to GBK stands inside the try as well, so a DataError from either step counts
    // as no number. Exceptions of other types pass through to the caller.
    try {
        return ParseNumber(GbkFrom(utf8Text, "UTF-8"), separator);
    } catch (const DataError&) {
        return std::nullopt;
    }
}

// --limits, --rated-power and --aspiration as given; checked after the parse (SetJudgement).
struct JudgementTexts {
    // Optional, so that an option given with an empty text still differs from one not given: the
    // first is checked and can be refused, the second leaves the default alone.
    std::optional<std::string> limits, ratedPower, aspiration;
};

// Only texts with exactly this beginning are read as custom limits. The help and error texts build
// the same form from kCustomLimitsKey and "=", so the prefix and that key have to change together.
constexpr std::string_view kCustomPrefix = "custom=";

// "euro-ii, euro-ii-1996, ..., custom=CO,HC,NOx,PM", the custom set's values as given.
std::string LimitKeyList(std::string_view customValues) {
    std::string list;
    // The names come from LimitSets() in its order, so a set added there appears in the help and
    // in the error message without a change here. The help passes "=CO,HC,NOx,PM" for the custom
    // set, the error message the shorter "=...".
    for (const LimitSet& set : LimitSets())
        list.append(list.empty() ? "" : ", ")
            .append(set.key)
            .append(set.key == kCustomLimitsKey ? customValues : "");
    return list;
}

// The callbacks keep references into texts, which must outlive the parse. Only --aspiration is
// checked by CLI11, having a fixed choice of words; the other two are merely stored, so that
// SetJudgement can word the refusal and read the rated power with the final separator.
void AddJudgementOptions(CLI::App& app, JudgementTexts& texts) {
    app.add_option_function<std::string>(
           "--limits", [&texts](const std::string& value) { texts.limits = value; },
           "limit set the verdicts are taken by (default euro-ii, as the window): " + LimitKeyList("=CO,HC,NOx,PM") +
               "; custom limits in g/kW.h, each above 0 and written with a point")
        ->option_text("KEY");
    app.add_option_function<std::string>(
           "--rated-power", [&texts](const std::string& value) { texts.ratedPower = value; },
           "rated power in kW, above 0 and at most 100000, with the decimal separator in force (default: the "
           "power measured at rated speed and full load, mode 8 of 13, mode 1 of 8 and 5)")
        ->option_text("KW");
    app.add_option_function<std::string>(
           "--aspiration", [&texts](const std::string& value) { texts.aspiration = value; },
           "aspiration of the engine, for the atmospheric factor fa (default natural)")
        ->check(CLI::IsMember({"natural", "turbo"}))
        ->option_text("natural|turbo");
}

// "custom=CO,HC,NOx,PM" into the custom limits; false where it is not four numbers above 0.
bool SetCustomLimits(std::string_view list, LimitChoice& choice) {
    std::size_t count = 0;
    // With "4,1.1,7,0.15" (12 characters) the pieces start at 0, 2, 6 and 8; the last has no
    // comma, so its end is the list's size, start becomes 13 and the loop ends with count 4. The
    // comparison is <= so that the empty piece after a trailing comma is still seen:
    // "4,1.1,7,0.15," reaches a fifth piece and is refused.
    for (std::size_t start = 0; start <= list.size(); ++count) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string text(list.substr(start, comma - start));
        // The count is tested first, which keeps the index below within customLimits when too many
        // values are given.
        if (count == choice.customLimits.size() || !IsUsableLimitText(text))
            return false;
        // The limit is kept as the text given, not as a number. A later piece that is refused
        // leaves the earlier ones stored, which does no harm because the caller then gives up the
        // whole command line.
        choice.customLimits[count] = text;
        start = comma + 1;
    }
    // Refuses lists that end too early, such as "4,1.1", where count is only 2.
    return count == choice.customLimits.size();
}

// The judgement settings from the texts given; a reason where one is wrong.
std::string SetJudgement(const JudgementTexts& texts, char separator, BatchOptions& options) {
    // Leaving options.judgement empty matters: BatchOptions::columns() derives the additional
    // record columns from its presence, so a run without these options keeps the plain records.
    if (!texts.limits && !texts.ratedPower && !texts.aspiration)
        return {};
    // From here on one given option is enough to switch judging on; the settings not given keep
    // the defaults of JudgementSettings.
    JudgementSettings& judgement = options.judgement.emplace();
    if (texts.limits && texts.limits->starts_with(kCustomPrefix)) {
        judgement.limits.set = FindLimitSet(kCustomLimitsKey);
        if (!SetCustomLimits(std::string_view(*texts.limits).substr(kCustomPrefix.size()), judgement.limits))
            return "--limits custom=CO,HC,NOx,PM: four numbers above 0 in g/kW.h, with a point, not \"" +
                   *texts.limits + "\"";
    } else if (texts.limits) {
        const LimitSet* set = FindLimitSet(*texts.limits);
        // The bare custom key is a known set but brings no values, so it is refused like an
        // unknown name; custom limits can be chosen only through the prefix branch above.
        if (!set || set->key == kCustomLimitsKey)
            return "--limits: no set \"" + *texts.limits + "\" (" + LimitKeyList("=...") + ")";
        judgement.limits.set = set;
    }
    if (texts.ratedPower) {
        const std::optional<Ext> value = NumberOf(*texts.ratedPower, separator);
        // A text that is no number becomes 0, relying on IsUsableRatedPower to refuse it, so both
        // mistakes share one message. The range is tested on the rounded double, the same value
        // that is stored.
        const double kw = value ? value->roundedToDouble() : 0;
        if (!IsUsableRatedPower(kw))
            return "--rated-power must be a number of kW above 0, at most 100000, with the separator '" +
                   std::string(1, separator) + "', not \"" + *texts.ratedPower + "\"";
        judgement.engine.ratedPowerKw = kw;
    }
    // An aspiration not given compares unequal to "turbo", so it and "natural" both leave the
    // default as it is.
    if (texts.aspiration == "turbo")
        judgement.engine.aspiration = Aspiration::Turbocharged;
    return {};
}

#ifdef EMISSION_BATCH_REPORTS
// "engine-model, engine-number, ..."
std::string FieldNameList() {
    std::string list;
    for (const std::string_view name : report::kReportFieldNames)
        list.append(list.empty() ? "" : ", ").append(name);
    return list;
}

// --report and --report-field; the fields' texts are checked after the parse (SetReportFields).
void AddReportOptions(CLI::App& app, BatchOptions& options, std::vector<std::string>& fieldTexts) {
    // The pointer is kept so that --report-field can require this flag; giving a field without
    // --report is then a parse error and not a silently unused value.
    CLI::Option* report = app.add_flag(
        "--report", options.report,
        "also write a printable test report, <name>.report.pdf, beside each result file, with the same "
        "care: written whole and put in place with the result file, or neither written (where one is "
        "in place when the other fails, the failed file's message says so); the record gains its name "
        "(CSV column \"report\", JSON \"report\"); no display needed");
    // Without allow_extra_args(false) an option that fills a vector would go on taking the
    // arguments after its value, and the FILE names following it would be read as fields. Each use
    // takes one value, and repeated uses add to the list.
    app.add_option("--report-field", fieldTexts,
                   "identification field of every report, repeatable; NAME is one of " + FieldNameList() +
                       "; VALUE as the locale gives it (UTF-8)")
        ->needs(report)
        ->allow_extra_args(false)
        ->option_text("NAME=VALUE");
}

// The --report-field texts into the options; a reason where one is no NAME=VALUE of a known NAME.
std::string SetReportFields(const std::vector<std::string>& fieldTexts, BatchOptions& options) {
    for (const std::string& text : fieldTexts) {
        // The first '=' separates, so a value may contain more of them: "remark=a=b" sets remark
        // to "a=b". An empty value is accepted.
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos)
            return "--report-field must be NAME=VALUE, not \"" + text + "\"";
        const std::string name = text.substr(0, equals);
        const auto* field = std::find(report::kReportFieldNames.begin(), report::kReportFieldNames.end(), name);
        if (field == report::kReportFieldNames.end())
            return "--report-field: no field \"" + name + "\" (the fields: " + FieldNameList() + ")";
        // The position of the name in kReportFieldNames is the index into reportFields, so the two
        // must keep the same order and size. A field given twice keeps its last value.
        options.reportFields[static_cast<std::size_t>(field - report::kReportFieldNames.begin())] = text.substr(equals + 1);
    }
    return {};
}
#endif

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    BatchOptions options;
    // hardware_concurrency may return 0 where the number is unknown; the maximum keeps at least
    // one job.
    options.jobs = std::max(1u, std::thread::hardware_concurrency());

    CLI::App app(
        "Evaluates test-bench data files as the emission calculator's window does: for each file, the "
        "import, the compute and the export to <name>.result.txt, then the comparison with the Euro II "
        "limits. One record per file goes to standard output. A FILE that is a folder stands for every "
        "*.txt directly in it, except *.result.txt. A result file reaches the disk whole before it takes "
        "its name, and its record follows. Exit status: 0 when every file succeeded, 1 when any failed "
        "or the records could not be written, 2 for a wrong command line or a run that cannot start (an "
        "output folder that cannot be made, too low an open-file limit, too little memory), 130, 143 or "
        "141 after SIGINT, SIGTERM or SIGPIPE.",
        "emission-batch");
    // Fixed text, printed by --help. Nothing in it is derived from the code, so a change to file
    // names, exit statuses, limits or record fields has to be carried over here by hand.
    app.footer(
        "Failures. A file that fails at any step gets no result file (and no report); its record says why: the window's "
        "import notice where the contents are no valid data, else what the system refused in plain words "
        "(no such file, not a regular file, permission denied, too many open files, ...). Inputs whose "
        "result files would be the same file (a.txt and a in one folder, d1/r.txt and d2/r.txt with "
        "--out, or one file named twice) all fail before anything is written, each naming another; their "
        "reports would clash likewise. An input that is the result file (or test report) of an input or of "
        "itself, by name or through a symbolic or hard link, fails likewise together with that input, each "
        "naming the other, and is never written. A fault of the program itself, never of the file, gets the status "
        "\"program fault\" and what is known of it.\n\n"
        "Result files. A result file that has a second name (a hard link) or belongs to another user is "
        "rewritten in place: its complete new text is first made durable beside it as "
        "<name>.result.txt.new (written under another name and then named, so always whole), which is "
        "removed once the file itself is on the disk. A .new file left by an interrupted rewrite holds the "
        "complete result: later runs name it on standard error and fail that file, until you copy it over "
        "the result file (cp keeps the file's other names) and remove it, or remove it; one cut short by "
        "an earlier version is removed, and said so. Other result files are written to a hidden temporary "
        "file .export-<process>-<8 hex digits>.tmp and renamed. Test reports (<name>.report.pdf, "
        "--report) are written in the same ways, and put in place with their result files as pairs: a "
        "journal (.export-<process>-<8 hex digits>.journal) lists a commit's pairs before any of them "
        "moves, and the next run into that folder finishes what a killed run left, so that a result file "
        "and its report are always of one run, or names the pair where it cannot.\n\n"
        "Interruptions. SIGINT (Ctrl+C), SIGTERM and SIGPIPE stop the run cleanly: no new file is begun, "
        "the files begun are finished (results in place, records written), no temporary file is left; a "
        "second SIGINT or SIGTERM ends it at once. One during the start-up stops the run before its first "
        "file. Standard output that cannot be written (a full disk, a closed descriptor, the limit on file "
        "sizes) stops the run likewise, with exit status 1. After kill -9 or a crash, the next run removes the "
        "temporary files that ended runs left in its result folders (only regular files of that name and "
        "of this user whose process is gone and whose contents begin as a result file or a report does) and says how "
        "many in one line on standard error.\n\n"
        "Limits. Where threads, memory or open files run short, fewer files are evaluated at the same "
        "time, down to one; every file still gets its record (a file that memory is too short for fails "
        "as out of memory), or memory too short to start stops the run before any file (exit 2). Under a "
        "limit on file sizes (ulimit -f) a result file or report that would pass it fails as \"file too "
        "large for the size limit\", and the others go on.\n\n"
        "Limit sets and the test's validity (--limits, --rated-power, --aspiration). Sets: euro-ii (CO 4.0, "
        "HC 1.1, NOx 7.0, PM 0.15 g/kW.h, the window's), euro-ii-1996 (PM 0.25) and euro-i (CO 4.5, HC 1.1, "
        "NOx 8.0, PM 0.612 for P<=85 kW, 0.36 above), from 88/77/EEC as amended by 91/542/EEC, for the "
        "13-mode cycle; eu-nonroad-i and eu-nonroad-ii, the non-road Stages I (37 to 560 kW) and II (18 to "
        "560 kW) of 97/68/EC, for the 8- and 5-mode cycles (the 5-mode cycle added by 2002/88/EC); custom, "
        "limits of your own. The band of the set is chosen by the rated power; a value equal to its limit "
        "passes; a rated power outside every band gives no verdicts. Only with one of these options, CSV "
        "records gain the columns limits, band (with the rated power and whether it was entered or "
        "measured, and a warning where the set is not made for the cycle), valid (yes or no) and validity "
        "(the summary), and JSON records gain \"limits\": {\"key\", \"band\", \"CO\", \"HC\", \"NOx\", "
        "\"PM\"} and \"validity\": {\"valid\", \"fa\", \"lambda\", \"bsfc\", \"factor_sum\", \"messages\"}. "
        "The test is valid when the atmospheric factor fa of every mode lies in 0.96 to 1.06 (97/68/EC), "
        "naturally aspirated fa = (99/ps) x (T/298)^0.7, turbocharged fa = (99/ps)^0.7 x (T/298)^1.5, with "
        "ps = P_Air_mbar/10 - PHI/100 x Ps in kPa and T = T_Air + 273.15 K, and the weighting factors add "
        "up to 1 within 0.0002; a value that cannot be computed makes it invalid. Warnings, no verdicts: "
        "lambda = Gah/(Bh x 14.5) below 1 or above 10 at a mode with power, fuel consumption Bh x 1000/P "
        "outside 150 to 400 g/kW.h at a mode with at least 10 % of the rated power, a negative flow, "
        "concentration or power, PHI outside 0 to 100, no fuel or air flow. Each value is computed in double "
        "precision and decided as shown (fa 3 decimals, lambda 2, fuel consumption 1, the sum 4).\n\n"
        "JSON records (--format jsonl): {\"file\", \"status\", \"CO\", \"HC\", \"NOx\", \"PM\", "
        "\"verdicts\": {...}, \"message\"} (and \"report\" with --report). A file name that is not valid UTF-8 shows its bad bytes as "
        "U+FFFD in \"file\" and adds \"file_bytes\": the name's bytes in lower-case hex (\"x\\xff.txt\" gives "
        "\"file_bytes\":\"78ff2e747874\"). CSV records write names as their bytes.");
    app.allow_windows_style_options(false);  // on Windows too, "/data/x.txt" names a file, not an option
    app.set_version_flag("--version", "emission-batch " EMISSION_VERSION);
    // Since the option is required, a line without any FILE ends as a parse error with status 2,
    // though --help and --version work without one.
    app.add_option("FILE", options.files, "data file or folder of data files")->required()->type_name("");
    app.add_option("--cycle", options.cycle, "test cycle: 13, 8 or 5 modes (default 13)")
        ->check(CLI::IsMember({13, 8, 5}))
        ->option_text("13|8|5");
    app.add_option("--pm", options.pmText,
                   "PM value text, as typed into the PM entry (default none); must be a number with the "
                   "decimal separator in force")
        ->option_text("TEXT");
    // The indexes follow the order CO, HC, NOx that BatchOptions::bases lays down.
    AddBasisOption(app, "--basis-co", "CO", "wet", options.bases[0]);
    AddBasisOption(app, "--basis-hc", "HC", "dry", options.bases[1]);
    AddBasisOption(app, "--basis-nox", "NOx", "dry", options.bases[2]);
    JudgementTexts judgementTexts;
    AddJudgementOptions(app, judgementTexts);
    // The check admits only the one-character texts "." and ",", so front() always has a character
    // to take.
    app.add_option_function<std::string>(
           "--decimal-separator", [&options](const std::string& value) { options.decimalSeparator = value.front(); },
           "decimal separator of the numbers (default from the regional settings: LC_ALL, LC_NUMERIC, LANG)")
        ->check(CLI::IsMember({".", ","}))
        ->option_text(".|,");
    app.add_option_function<std::string>(
           "--out", [&options](const std::string& value) { options.outFolder = value; },
           "folder for the result files (default beside each input file); created with its parents "
           "where missing, as mkdir -p does")
        ->option_text("DIR");
    // Taken as text and converted after the parse, so that JobsFrom decides what counts as a
    // number and each kind of mistake gets its own message.
    std::optional<std::string> jobsText;
    app.add_option_function<std::string>(
           "--jobs", [&jobsText](const std::string& value) { jobsText = value; },
           "files evaluated at the same time, 1 to 1024 (default: all cores); fewer where the system "
           "gives fewer threads, memory or open files")
        ->option_text("N");
    app.add_option_function<std::string>(
           "--format", [&options](const std::string& value) { options.format = kFormats.at(value); },
           "record format: csv (with a heading line) or jsonl (default csv)")
        ->check(CLI::IsMember({"csv", "jsonl"}))
        ->option_text("csv|jsonl");
    app.add_flag("--quiet", options.quiet, "records of failed files only, no progress line");
#ifdef EMISSION_BATCH_REPORTS
    // Declared here and not inside AddReportOptions because CLI11 fills it during the parse, after
    // that function has returned.
    std::vector<std::string> reportFieldTexts;
    AddReportOptions(app, options, reportFieldTexts);
#else
    // footer() replaces the text set before, hence the existing footer is put in front of the
    // addition.
    app.footer(app.get_footer() +
               "\n\nTest reports (--report, --report-field) are not offered: this build of emission-batch has no Qt.");
#endif

    // In CLI11 the help and version requests are exceptions derived from ParseError, so their
    // handlers must come first; otherwise --help would be reported as a wrong command line with
    // status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion&) {
        out << app.version() << '\n';
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& error) {
        return UsageError(err, error.what());
    }
    if (jobsText) {
        const std::optional<unsigned> jobs = JobsFrom(*jobsText);
        if (!jobs)
            return UsageError(err, "--jobs must be a whole number from 1 to 1024, not \"" + *jobsText + "\"");
        if (*jobs == 0)
            return UsageError(err, "--jobs must be 1 or more");
        if (*jobs > kMaxJobs)
            return UsageError(err, "--jobs must be at most 1024");
        options.jobs = *jobs;
    }
#ifdef EMISSION_BATCH_REPORTS
    if (const std::string reason = SetReportFields(reportFieldTexts, options); !reason.empty())
        return UsageError(err, reason);
#endif
    // Chosen only now, when --decimal-separator has been seen wherever it stood on the line. The
    // options keep their empty value if it wasn't given, and SettingsOf in batch_run.cpp makes the
    // same choice again, so the two must stay alike for a text accepted here to be read the same
    // way later.
    const char separator = options.decimalSeparator ? *options.decimalSeparator : LocaleDecimalSeparator();
    // An empty text counts as no PM value and isn't checked.
    if (!options.pmText.empty() && !NumberOf(options.pmText, separator))
        return UsageError(err, "--pm must be a number written with the decimal separator '" +
                                   std::string(1, separator) + "', not \"" + options.pmText + "\"");
    if (const std::string reason = SetJudgement(judgementTexts, separator, options); !reason.empty())
        return UsageError(err, reason);
    // The callbacks in app still refer to options, so it is moved out only after the parse and the
    // checks are done.
    return {std::move(options), 0};
}

}  // namespace emission::batch
