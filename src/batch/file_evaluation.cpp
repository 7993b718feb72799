// The batch's one way into the core's import, compute, export and assessment.
#include "batch/file_evaluation.h"

#include <exception>
#include <new>
#include <string_view>

#include "batch/failure_reason.h"

#include "batch/gbk_conversion.h"
#include "batch/pending_lines_file.h"
#include "calc/compute_failure_notice.h"
#include "calc/compute_run.h"
#include "calc/limit_assessment.h"
#include "calc/limit_judgement.h"
#include "calc/test_validity.h"
#include "core_errors.h"
#include "exchange/export_file_name.h"
#include "exchange/export_text.h"
#include "exchange/import_failure_notice.h"
#include "exchange/import_file.h"
#include "exchange/line_file_writer.h"
#include "sheets/cycle_switch.h"
#include "sheets/gas_basis.h"
#include "sheets/startup_contents.h"

namespace emission::batch {

namespace fs = std::filesystem;

namespace {

constexpr std::array<Gas, 3> kGases{Gas::Co, Gas::Hc, Gas::Nox};

void ChooseBases(Workbook& book, const EvaluationSettings& settings) {
    for (std::size_t i = 0; i < kGases.size(); ++i)
        if (settings.bases[i])
            SetBasis(book, kGases[i], *settings.bases[i]);
}

std::vector<std::optional<double>> ShownValues(const TestValidity& validity, CheckedValue ModeValidity::*value) {
    std::vector<std::optional<double>> values;
    for (const ModeValidity& mode : validity.modes)
        values.push_back((mode.*value).value);
    return values;
}

// The record's limits and validity, in UTF-8.
FileJudgement RecordedJudgement(const Workbook& book, const LimitJudgement& limits, const EngineData& engine) {
    FileJudgement recorded;
    recorded.limitsKey = limits.set->key;
    recorded.band = Utf8FromGbk(limits.cycleWarning.empty() ? limits.bandText
                                                            : limits.bandText + "\xA3\xBB" + limits.cycleWarning);  // ；
    if (limits.band)
        for (std::size_t i = 0; i < recorded.limits.size(); ++i)
            recorded.limits[i] = limits.band->limits[i];
    const TestValidity validity = AssessTestValidity(book, engine);
    recorded.valid = validity.valid;
    recorded.summary = Utf8FromGbk(validity.summary);
    recorded.fa = ShownValues(validity, &ModeValidity::fa);
    recorded.lambda = ShownValues(validity, &ModeValidity::lambda);
    recorded.bsfc = ShownValues(validity, &ModeValidity::bsfc);
    recorded.factorSum = validity.factorSum.value;
    for (const std::string& message : validity.messages)
        recorded.messages.push_back(Utf8FromGbk(message));
    return recorded;
}

// The values and verdicts: by Euro II as the window judges, or by the chosen limits with the
// file's judgement.
FileRecord Assess(const Workbook& book, const std::optional<JudgementSettings>& settings) {
    FileRecord record;
    try {
        for (std::size_t i = 0; i < kLimitQuantities.size(); ++i)
            record.values[i] = Utf8FromGbk(AssessedValueText(book, kLimitQuantities[i]));
        if (!settings) {  // Euro II, whose one band holds whatever the rated power
            record.exceeds = ExceedancesOf(book, EuroIiLimits().bands.front());
            return record;
        }
        const LimitJudgement limits = JudgeResultLine(book, settings->limits, settings->engine);
        record.exceeds = limits.exceeds;
        record.judgement = std::make_unique<FileJudgement>(RecordedJudgement(book, limits, settings->engine));
    } catch (const DataError& error) {  // a value that is no number
        return FailedRecord(FileStatus::AssessmentFailed, Utf8MessageFromGbk(error.what()));
    }
    return record;
}

}  // namespace

namespace {

// The common start of an input's output files' names: the input's name without ".txt".
std::string_view OutputName(std::string_view inputName) {
    if (inputName.ends_with(".txt"))
        inputName.remove_suffix(4);
    return inputName;
}

// Where an input's output files go, and their common start.
fs::path OutputStem(const fs::path& input, const EvaluationSettings& settings) {
    const fs::path folder = settings.outFolder ? *settings.outFolder : input.parent_path();
    return folder / OutputName(input.filename().string());
}

}  // namespace

std::string ResultFileName(std::string_view inputName) {
    std::string name(OutputName(inputName));
    name += ".result.txt";
    return name;
}

fs::path ResultFilePath(const fs::path& input, const EvaluationSettings& settings) {
    fs::path stem = OutputStem(input, settings);
    stem += ".result";
    return ExportFilePath(settings.workingFolder / stem);
}

fs::path ReportFilePath(const fs::path& input, const EvaluationSettings& settings) {
    fs::path stem = OutputStem(input, settings);
    stem += ".report.pdf";
    return stem;
}

fs::path ReportTargetPath(const fs::path& input, const EvaluationSettings& settings) {
    return settings.workingFolder / ReportFilePath(input, settings);
}

FileEvaluator::FileEvaluator(const EvaluationSettings& settings, const ExistingResults& existing)
    : settings_(settings),
      existing_(existing),
      importFailureMessage_(Utf8FromGbk(kImportFailureText)),
      computeFailureMessage_(Utf8FromGbk(kComputeFailureText)) {
    FillStartupContents(fresh_);
    fresh_.DecimalSeparator = settings.decimalSeparator;
    SetCycle(fresh_, *CycleWithModes(settings.cycleModes));
    ChooseBases(fresh_, settings);
}

FileRecord FileEvaluator::evaluate(const fs::path& input, const fs::path& resultFile) {
    FileStatus step = FileStatus::ImportFailed;  // where memory running short ends the file
    try {
        AssignKeepingStorage(book_, fresh_);
        try {
            ImportTestData(book_, input);
        } catch (const ImportFailure& failure) {
            // The window's notice where the contents are at fault, else what the system refused.
            return FailedRecord(FileStatus::ImportFailed, failure.reason() ? ReadFailureReason(input, failure.reason())
                                                                           : importFailureMessage_);
        }
        step = FileStatus::ComputeFailed;
        book_.state.PmText = settings_.pmText;
        try {
            ComputeResultSheet(book_);
        } catch (const DataError&) {  // a cell that is no number, or arithmetic that fails on the values
            return FailedRecord(FileStatus::ComputeFailed, computeFailureMessage_);
        }
        // Assessed before the export, so that a file that fails at any step leaves no result file.
        step = FileStatus::AssessmentFailed;
        FileRecord record = Assess(book_, settings_.judgement);
        if (record.status != FileStatus::Ok)
            return record;
        step = FileStatus::ExportFailed;
        bool reportWritten = false;  // rewritten in place already: it stays, whatever follows
        try {
            std::string report;
            if (settings_.renderReport) {
                report = settings_.renderReport(book_, input.filename());
                if (report.empty())
                    return FailedRecord(FileStatus::ExportFailed, "the test report could not be drawn");
            }
            // The report before the result: a result file rewritten in place is written at once,
            // so a report that cannot be prepared then finds it untouched.
            if (settings_.renderReport) {
                const fs::path reportTarget = ReportTargetPath(input, settings_);
                record.reportFile = existing_.mayExist(reportTarget)
                                        ? PrepareWholeFile(reportTarget, report, Pairing::WithPartner)
                                        : PrepareNewWholeFile(reportTarget, report);
                reportWritten = !record.reportFile || record.reportFile->rewrittenInPlace();
                record.reportName = ReportFilePath(input, settings_).string();
            }
            BuildExportText(book_, exportText_);
            const Pairing pairing = settings_.renderReport ? Pairing::WithPartner : Pairing::Alone;
            record.resultFile = existing_.mayExist(resultFile) ? PrepareWholeFile(resultFile, exportText_, pairing)
                                                               : PrepareNewWholeFile(resultFile, exportText_);
        } catch (const FileError& error) {  // naming the file and the reason, and a report in place
            std::string message = WriteFailureMessage(error);
            // A copy left by an interrupted rewrite may be all that is new of a pair.
            if (settings_.renderReport && dynamic_cast<const LeftoverRewriteCopy*>(&error) != nullptr)
                message += kPairMayBeSplitNote;
            if (reportWritten)
                message += kReportWrittenNote;
            return FailedRecord(FileStatus::ExportFailed, std::move(message));
        }
        return record;
    } catch (const std::bad_alloc&) {
        return FailedRecord(step, PlainReason(std::make_error_code(std::errc::not_enough_memory)));
    } catch (const std::exception& fault) {  // no fault of the file: a fault of the program
        return FailedRecord(FileStatus::ProgramFault, std::string("program fault: ") + fault.what());
    }
}

}  // namespace emission::batch
