// emission-batch --report run as a user runs it: the reports read back as a reader's tools read
// them, beside the report the library draws for the same workbook as the window evaluates it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "batch_process.h"
#include "evaluated_book.h"
#include "pdf_tools.h"
#include "report/report_content.h"
#include "report/report_document.h"

namespace emission {
namespace {

namespace fs = std::filesystem;
using testing::BatchRun;
using testing::DataFile;
using testing::PdfPageCount;
using testing::PdfText;
using testing::ReadBytes;
using testing::RunBatchProgram;
using testing::WriteBytes;

constexpr char kEpoch[] = "1700000000";
const std::string kEpochVariable = std::string("SOURCE_DATE_EPOCH=") + kEpoch;
constexpr char kHeading[] =
    "file,status,CO,HC,NOx,PM,CO verdict,HC verdict,NOx verdict,PM verdict,message,report\n";

QString Text(const fs::path& pdf) { return PdfText(QString::fromStdString(pdf.string())); }

// The fields of a CSV record line without quoted fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

class BatchReport : public testing::TemporaryFolder {
protected:
    fs::path Copy(const std::string& fixture) {
        const fs::path file = folder() / fixture;
        fs::copy_file(DataFile(fixture), file);
        return file;
    }
};

struct FixtureCase {
    int modes;
    const char* fixture;
    const char* reportName;
    int pages;
};

// Every mode count: the page count, the result line's values, the fields given, the data file's
// name, the record's report column, and the same document, byte for byte, as the library's report
// of the workbook the window evaluates from the same file (SOURCE_DATE_EPOCH set for both, so that
// the times agree).
TEST_F(BatchReport, EachCycleGivesTheWindowsReportBesideTheResultFile) {
    const FixtureCase cases[] = {
        {13, "import_13_crlf.txt", "import_13_crlf.report.pdf", 2},
        {8, "import_8.txt", "import_8.report.pdf", 1},
        {5, "import_5.txt", "import_5.report.pdf", 1},
    };
    qputenv("SOURCE_DATE_EPOCH", kEpoch);
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const fs::path input = Copy(c.fixture);
        const BatchRun run = RunBatchProgram(
            folder(),
            {"--cycle", std::to_string(c.modes), "--pm", "0.12", "--report", "--report-field", "operator=张三",
             "--report-field", "engine-model=YC6J,220", "--report-field", "remark=复检", input.string()},
            {kEpochVariable});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.err.find("QStandardPaths"), std::string::npos) << "Qt's notes reach standard error: " << run.err;
        ASSERT_EQ(run.out.substr(0, sizeof kHeading - 1), kHeading);
        const std::vector<std::string> record = Fields(run.out.substr(sizeof kHeading - 1, run.out.size() - sizeof kHeading));
        ASSERT_EQ(record.size(), 12u) << run.out;
        const fs::path report = folder() / c.reportName;
        EXPECT_EQ(record[11], report.string());
        ASSERT_TRUE(fs::exists(folder() / (fs::path(c.fixture).stem().string() + ".result.txt")));
        ASSERT_TRUE(fs::exists(report));

        EXPECT_EQ(PdfPageCount(QString::fromStdString(report.string())), c.pages);
        const QString text = Text(report);
        for (int value = 2; value <= 5; ++value)  // CO, HC, NOx, PM as the result line gives them
            EXPECT_TRUE(text.contains(QString::fromStdString(record[static_cast<std::size_t>(value)])))
                << record[static_cast<std::size_t>(value)];
        for (const char* expected : {"张三", "YC6J,220", "复检", "2023-11-14 22:13:20 UTC"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.fixture)));
        EXPECT_GT(fs::file_size(report), 10'000u);

        report::ReportHeader header;
        header.fields[static_cast<std::size_t>(report::ReportField::Operator)] = QString::fromUtf8("张三");
        header.fields[static_cast<std::size_t>(report::ReportField::EngineModel)] = QString::fromUtf8("YC6J,220");
        header.fields[static_cast<std::size_t>(report::ReportField::Remark)] = QString::fromUtf8("复检");
        header.dataFile = QString::fromUtf8(c.fixture);
        header.created = report::ReportTime();
        const std::string windows =
            report::RenderReportPdf(report::CollectReportContent(testing::EvaluatedBook(c.modes, c.fixture, "0.12")), header)
                .pdf;
        const fs::path windowsFile = folder() / "window.pdf";
        WriteBytes(windowsFile, windows);
        EXPECT_EQ(text, Text(windowsFile));
        EXPECT_TRUE(ReadBytes(report) == windows) << "the batch's report and the window's differ in their bytes";
    }
    qunsetenv("SOURCE_DATE_EPOCH");
}

// A file that fails at any step, and inputs whose output files clash, get neither result nor
// report, and their records name none; the others get both.
TEST_F(BatchReport, AFailingFileGetsNoReport) {
    const fs::path good = Copy("import_13_crlf.txt");
    WriteBytes(folder() / "bad.txt", "no test data\r\n");
    WriteBytes(folder() / "twin.txt", ReadBytes(good));
    WriteBytes(folder() / "twin", ReadBytes(good));
    const BatchRun run = RunBatchProgram(
        folder(), {"--report", good.string(), (folder() / "bad.txt").string(), (folder() / "twin.txt").string(),
                   (folder() / "twin").string()});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_TRUE(fs::exists(folder() / "import_13_crlf.report.pdf"));
    for (const char* absent : {"bad.report.pdf", "bad.result.txt", "twin.report.pdf", "twin.result.txt"})
        EXPECT_FALSE(fs::exists(folder() / absent)) << absent;
    std::size_t failed = 0;
    for (std::size_t start = sizeof kHeading - 1, end; (end = run.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::vector<std::string> record = Fields(run.out.substr(start, end - start));
        if (record[1] == "ok") {
            EXPECT_EQ(record.back(), (folder() / "import_13_crlf.report.pdf").string());
        } else {
            ++failed;
            EXPECT_EQ(record.back(), "") << run.out;
        }
    }
    EXPECT_EQ(failed, 3u) << run.out;
}

// An input that is another input's test report is never written: both fail, in every run, each
// naming the other, and neither gets a result file or a report.
TEST_F(BatchReport, AnInputThatIsAnotherInputsReportIsNeverWritten) {
    const std::string good = ReadBytes(DataFile("import_13_crlf.txt"));
    fs::create_directory(folder() / "X");
    const fs::path x = folder() / "X" / "x", report = folder() / "X" / "x.report.pdf";
    WriteBytes(x, good);
    WriteBytes(report, good);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const BatchRun batch = RunBatchProgram(folder(), {"--report", x.string(), report.string()});
        EXPECT_EQ(batch.exitStatus, 1) << batch.err;
        EXPECT_TRUE(ReadBytes(report) == good) << "the input was written over";
        std::vector<std::string> lines;
        for (std::size_t start = 0, end; (end = batch.out.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(batch.out.substr(start, end - start));
        ASSERT_EQ(lines.size(), 3u) << batch.out;
        EXPECT_EQ(lines[1].rfind(x.string() + ",export failed,", 0), 0u) << lines[1];
        EXPECT_NE(lines[1].find("its test report (\"\"" + fs::canonical(report).string() + "\"\") is the input \"\"" +
                                report.string() + "\"\""),
                  std::string::npos)
            << lines[1];
        EXPECT_EQ(lines[2].rfind(report.string() + ",export failed,", 0), 0u) << lines[2];
        EXPECT_NE(lines[2].find("is the test report of \"\"" + x.string() + "\"\""), std::string::npos) << lines[2];
        EXPECT_EQ(Entries(folder() / "X"), (std::set<std::string>{"x", "x.report.pdf"}));
    }
}

// Where one of a file's two files fails after the other has been written, the record fails and
// says that the other is in place: a file rewritten in place (it has a second name) is written when
// it is prepared, the others at the commit. The report is prepared first, so that a report that
// cannot be written leaves a result that would be rewritten in place untouched.
TEST_F(BatchReport, WhereOneOfItsTwoFilesFailsTheRecordSaysWhetherTheOtherIsInPlace) {
    const bool canInject = ::access("/usr/bin/strace", X_OK) == 0;
    const std::string resultNote = "; its result file was written all the same";
    const std::string reportNote = "; its test report was written all the same";
    const struct Case {
        const char* name;
        bool resultHasSecondName, reportHasSecondName;
        const char* folderInPlaceOf;  // "result" or "report": that file's name is taken by a folder
        const char* refusedAtCommit;  // "result" or "report": its link or rename is refused
        const char* expectedReason;
        std::string expectedNote;
    } cases[] = {
        {"report cannot be prepared", true, false, "report", "", "Is a directory", ""},
        {"result cannot be prepared", false, true, "result", "", "Is a directory", reportNote},
        {"report refused at the commit", false, false, "", "report", "Permission denied", resultNote},
        {"result refused at the commit", false, false, "", "result", "Permission denied", reportNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.refusedAtCommit != '\0' && !canInject)
            continue;
        const fs::path work = folder() / c.name;
        fs::create_directories(work);
        fs::copy_file(DataFile("import_8.txt"), work / "d.txt");
        const fs::path result = work / "d.result.txt", report = work / "d.report.pdf";
        for (const auto& [file, secondName] : {std::pair(result, c.resultHasSecondName), std::pair(report, c.reportHasSecondName)})
            if (secondName) {
                WriteBytes(file, "old");
                fs::create_hard_link(file, work / (file.filename().string() + ".link"));
            }
        if (*c.folderInPlaceOf != '\0')
            fs::create_directories((std::string(c.folderInPlaceOf) == "result" ? result : report) / "inside");
        std::vector<std::string> launcher;
        // The commit renames its journal into place first, then the result file, then the report.
        if (*c.refusedAtCommit != '\0')
            launcher = {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e",
                        std::string("inject=rename:error=EACCES:when=") +
                            (std::string(c.refusedAtCommit) == "result" ? "2" : "3")};
        const BatchRun run =
            RunBatchProgram(work, {"--cycle", "8", "--report", "--format", "jsonl", (work / "d.txt").string()}, {}, {}, launcher);
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_NE(run.out.find("\"status\":\"export failed\""), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::string(c.expectedReason) + c.expectedNote + "\""), std::string::npos) << run.out;
        // What the note says is in place is; the rest is as it was.
        const bool resultWritten = c.expectedNote == resultNote, reportWritten = c.expectedNote == reportNote;
        if (fs::is_regular_file(result))
            EXPECT_EQ(ReadBytes(result).substr(0, 4) != "old", resultWritten) << ReadBytes(result).substr(0, 40);
        else
            EXPECT_FALSE(resultWritten);
        if (fs::is_regular_file(report))
            EXPECT_EQ(ReadBytes(report).substr(0, 5) == "%PDF-", reportWritten);
        else
            EXPECT_FALSE(reportWritten);
    }
}

// With SOURCE_DATE_EPOCH a second run over the same folder replaces the reports with the same
// text; a temporary report that a killed run left is removed, another file of that name kept.
TEST_F(BatchReport, RunsWithTheSameEpochGiveTheSameReport) {
    const fs::path input = Copy("import_8.txt");
    const fs::path report = folder() / "import_8.report.pdf";
    WriteBytes(folder() / ".export-0a1b2c3d.tmp", "%PDF-1.4\n% cut short");
    WriteBytes(folder() / ".export-4e5f6071.tmp", "%PDX notes");
    const std::vector<std::string> arguments{"--cycle", "8", "--report", "--format", "jsonl", folder().string()};
    const BatchRun first = RunBatchProgram(folder(), arguments, {kEpochVariable});
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    EXPECT_NE(first.err.find("removed 1 temporary files"), std::string::npos) << first.err;
    EXPECT_FALSE(fs::exists(folder() / ".export-0a1b2c3d.tmp"));
    EXPECT_TRUE(fs::exists(folder() / ".export-4e5f6071.tmp"));
    EXPECT_NE(first.out.find("\"report\":\"" + report.string() + "\""), std::string::npos) << first.out;
    const QString firstText = Text(report);
    fs::remove(report);
    WriteBytes(report, "an older report");
    const BatchRun second = RunBatchProgram(folder(), arguments, {kEpochVariable});
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_TRUE(firstText.contains(QStringLiteral("2023-11-14 22:13:20 UTC")));
    EXPECT_EQ(Text(report), firstText);
}

// A result file and its report are one run's. A run killed between the renames that put a pair
// in place (strace kills it at its third rename) leaves pairs split; the next run that writes into
// that folder, for whatever input, finishes the interrupted commit first, so that every pair is
// new, and says so.
TEST_F(BatchReport, APairSplitByAKillIsMadeWholeByTheNextRun) {
    if (::access("/usr/bin/strace", X_OK) != 0)
        GTEST_SKIP() << "needs strace";
    const fs::path in = folder() / "in", out = folder() / "out", expected = folder() / "expected";
    fs::create_directories(in);
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        fs::copy_file(DataFile("import_8.txt"), in / name);
    const auto run = [&](const fs::path& to, const std::string& pm, const std::vector<std::string>& launcher = {}) {
        return RunBatchProgram(folder(), {"--cycle", "8", "--pm", pm, "--report", "--out", to.string(), in.string()},
                               {kEpochVariable}, {}, launcher);
    };
    ASSERT_EQ(run(out, "0.1").exitStatus, 0);
    ASSERT_EQ(run(expected, "0.2").exitStatus, 0);
    std::map<std::string, std::string> oldReports;
    for (const char* stem : {"a", "b", "c"})
        oldReports[stem] = ReadBytes(out / (std::string(stem) + ".report.pdf"));
    ASSERT_NE(oldReports["a"], ReadBytes(expected / "a.report.pdf"));

    // The committing thread renames the journal, then the two files of a pair: killed at its third
    // rename, it leaves at least that pair split.
    run(out, "0.2", {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=rename:signal=SIGKILL:when=3"});
    int split = 0;
    for (const char* stem : {"a", "b", "c"}) {
        const bool resultNew = ReadBytes(out / (std::string(stem) + ".result.txt")).find("PM:0.2") != std::string::npos;
        const bool reportNew = ReadBytes(out / (std::string(stem) + ".report.pdf")) != oldReports[stem];
        split += resultNew != reportNew ? 1 : 0;
    }
    ASSERT_GT(split, 0) << "the kill split no pair";

    fs::create_directories(folder() / "other");
    fs::copy_file(DataFile("import_8.txt"), folder() / "other" / "z.txt");
    const BatchRun next = RunBatchProgram(
        folder(), {"--cycle", "8", "--report", "--out", out.string(), (folder() / "other" / "z.txt").string()},
        {kEpochVariable});
    EXPECT_EQ(next.exitStatus, 0) << next.err;
    EXPECT_NE(next.err.find("emission-batch: finished interrupted commits: "), std::string::npos) << next.err;
    for (const char* stem : {"a", "b", "c"}) {
        SCOPED_TRACE(stem);
        for (const char* end : {".result.txt", ".report.pdf"}) {
            const std::string name = stem + std::string(end);
            EXPECT_TRUE(ReadBytes(out / name) == ReadBytes(expected / name)) << name;
        }
    }
    for (const auto& entry : fs::directory_iterator(out))
        EXPECT_NE(entry.path().filename().string().rfind(".export-", 0), 0u) << entry.path() << " left";
}

// A report with a second name is rewritten in place while its result waits for the commit; its
// copy stays beside it until the result is in place too. Killed before the commit, the run leaves
// the copy, and the next run names the pair that may be split, on standard error and in the
// file's record, until the user has put the copy in place.
TEST_F(BatchReport, AReportRewrittenInPlaceKeepsItsCopyUntilItsResultIsInPlace) {
    if (::access("/usr/bin/strace", X_OK) != 0)
        GTEST_SKIP() << "needs strace";
    const fs::path input = Copy("import_8.txt");
    const fs::path result = folder() / "import_8.result.txt", report = folder() / "import_8.report.pdf";
    WriteBytes(result, "old result\r\n");
    WriteBytes(report, "old report");
    fs::create_hard_link(report, folder() / "second-name.pdf");
    const std::vector<std::string> arguments{"--cycle", "8", "--report", input.string()};

    RunBatchProgram(folder(), arguments, {kEpochVariable}, {},
                    {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=syncfs:signal=SIGKILL"});
    const fs::path copy = folder() / "import_8.report.pdf.new";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(ReadBytes(result), "old result\r\n");
    EXPECT_EQ(ReadBytes(report), ReadBytes(copy)) << "the report itself is new";

    const BatchRun next = RunBatchProgram(folder(), arguments, {kEpochVariable});
    EXPECT_EQ(next.exitStatus, 1) << next.out;
    EXPECT_NE(next.err.find("\"" + copy.string() + "\" is left from an interrupted rewrite and holds the complete new text of \"" +
                            report.string() + "\", which may be mixed; \"" + result.string() +
                            "\" beside it may be of another run"),
              std::string::npos)
        << next.err;
    EXPECT_NE(next.out.find("; until then its result file and its test report may be of different runs"),
              std::string::npos)
        << next.out;
    EXPECT_EQ(ReadBytes(result), "old result\r\n");

    WriteBytes(report, ReadBytes(copy));  // the recovery the message gives: cp, then rm
    fs::remove(copy);
    const BatchRun after = RunBatchProgram(folder(), arguments, {kEpochVariable});
    EXPECT_EQ(after.exitStatus, 0) << after.out;
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_NE(ReadBytes(result), "old result\r\n");
    EXPECT_EQ(ReadBytes(folder() / "second-name.pdf"), ReadBytes(report));
}

// A wrong --report-field is a command-line error: exit status 2, one line that says why, nothing written.
TEST_F(BatchReport, WrongReportFieldsAreCommandLineErrors) {
    const fs::path input = Copy("import_13_crlf.txt");
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
    } cases[] = {
        {{"--report", "--report-field", "operator"}, "--report-field must be NAME=VALUE, not \"operator\""},
        {{"--report", "--report-field", "driver=Li"},
         "--report-field: no field \"driver\" (the fields: engine-model, engine-number, test-date, operator, "
         "laboratory, remark)"},
        {{"--report", "--report-field", "Operator=Li"},
         "--report-field: no field \"Operator\" (the fields: engine-model, engine-number, test-date, operator, "
         "laboratory, remark)"},
        {{"--report-field", "operator=Li"}, "--report-field requires --report"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back(input.string());
        const BatchRun run = RunBatchProgram(folder(), arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.reason;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "emission-batch: " + c.reason);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(folder() / "import_13_crlf.result.txt")) << c.reason;
    }
}

}  // namespace
}  // namespace emission
