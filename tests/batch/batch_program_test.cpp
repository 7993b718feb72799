// emission-batch run as a user runs it: files and folders in, records, result files and an exit
// status out.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "expected_export.h"
#include "batch/locale_decimal_separator.h"
#include "batch_process.h"
#include "calc/compute_run.h"
#include "exchange/export_text.h"
#include "exchange/import_file.h"
#include "sheets/startup_contents.h"

namespace emission {
namespace {

namespace fs = std::filesystem;
using testing::DataFile;
using testing::ExpectedExport;
using testing::kCsvHeading;
using testing::ReadBytes;
using testing::RunBatchProgram;
using testing::WriteBytes;

// Message of the records of b_short.txt and the like. It holds no ASCII comma, quote or line
// break, so the expected CSV lines carry it without quotes.
constexpr char kImportNotice[] = "请注意你的数据文件是否规范！";
// The carriage return inside the text is why the expected CSV records put this message in double
// quotes. In the JSON record the same character appears as the escape \r.
constexpr char kComputeError[] = "请确认数据的准确性！\r请重新输入数据.";

// The 13-mode fixture with one field replaced.
std::string FixtureWith(const std::string& field, const std::string& replacement) {
    std::string bytes = ReadBytes(DataFile("import_13_crlf.txt"));
    // The tabs on both sides make the search match a whole field: "1003.1" is not found inside
    // "11003.1". A field that starts or ends its line has no tab on one side and is not found
    // either.
    const std::size_t at = bytes.find("\t" + field + "\t");
    // The ASSERT_ macros return without a value and so cannot be used in a function that returns a
    // string; this one records the failure and goes on.
    EXPECT_NE(at, std::string::npos) << field;
    // The match begins at the leading tab, so at + 1 is the field's first character. Replacing
    // field.size() characters from there leaves both tabs, and with them the column count, as they
    // were.
    return bytes.replace(at + 1, field.size(), replacement);
}

// Splits at "\n" and drops it. A final newline adds no empty line, so "a\nb\n" gives two lines,
// and an empty text gives none. A "\r" stays in its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs happen in the test's own folder, which also holds the captured output while the program
// works. Those files, batch-stdout and batch-stderr, do not end in .txt, so a scan of the folder
// does not take them for data, and RunBatchProgram removes them before it returns, so Entries does
// not list them.
class BatchProgram : public testing::TemporaryFolder {
protected:
    // Writes the bytes under the name and returns the full path. The name may lead into a
    // subfolder, as "empty/earlier.result.txt" does, once the test has created that folder.
    fs::path Input(const std::string& name, const std::string& bytes) {
        const fs::path file = folder() / name;
        WriteBytes(file, bytes);
        return file;
    }
    // Gives the path as text without touching the disk, so it also serves for a file that does not
    // exist, and for the file column of an expected record.
    std::string Path(const std::string& name) { return (folder() / name).string(); }
};

// Failures at the import and at the compute stand between good files. One failure is enough for
// exit status 1, but standard error stays empty, because the reasons go into the message column of
// the records.
TEST_F(BatchProgram, FailedFilesAreReportedAndTheOthersStillWritten) {
    Input("a_good.txt", ReadBytes(DataFile("import_13_crlf.txt")));
    Input("b_short.txt", ReadBytes(DataFile("import_13_short.txt")));
    // Under the C locale the decimal separator is a point, so "1003,1" passes the import as text
    // and fails only when the compute needs a number.
    Input("c_not_a_number.txt", FixtureWith("1003.1", "1003,1"));
    Input("d_good.txt", ReadBytes(DataFile("import_13_lf.txt")));
    // A scan of a folder must leave out names ending in .result.txt; otherwise a second run would
    // evaluate the results of the first.
    Input("earlier.result.txt", "not evaluated again");
    Input("notes.dat", "no data file");
    // A folder whose name ends in .txt: the scan must neither take it for a data file nor report
    // it as a failure.
    fs::create_directory(folder() / "sub.txt");

    // The folder gives four data files in name order, and missing.txt follows because it comes
    // later on the command line. The two workers may finish in another order without changing that
    // of the records.
    const auto run = RunBatchProgram(folder(), {folder().string(), Path("missing.txt"), "--jobs", "2"});

    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "");
    // The fields after the file name: status, CO, HC, NOx, an empty PM, three verdicts, an empty
    // PM verdict and an empty message. Without --pm there is no PM value and so nothing to judge.
    const std::string good = ",ok,0.8937,0.1003,4.9186,,passes,passes,passes,,\n";
    // The comparison is exact and thus covers the order as well. A failed record has nine commas
    // after its status: they enclose eight empty fields, four values and four verdicts, and the
    // message comes last.
    EXPECT_EQ(run.out, std::string(kCsvHeading) +                                                    //
                           Path("a_good.txt") + good +                                                //
                           Path("b_short.txt") + ",import failed,,,,,,,,," + kImportNotice + "\n" +   //
                           Path("c_not_a_number.txt") + ",compute failed,,,,,,,,,\"" + kComputeError + "\"\n" +
                           Path("d_good.txt") + good +                                                //
                           Path("missing.txt") + ",import failed,,,,,,,,,no such file" + "\n");

    EXPECT_EQ(ReadBytes(folder() / "a_good.result.txt"), ExpectedExport(DataFile("import_13_crlf.txt")));
    EXPECT_EQ(ReadBytes(folder() / "d_good.result.txt"), ExpectedExport(DataFile("import_13_lf.txt")));
    // Nothing else: no result for a failed file and no temporary file left behind.
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"a_good.txt", "a_good.result.txt", "b_short.txt",
                                                         "c_not_a_number.txt", "d_good.txt", "d_good.result.txt",
                                                         "earlier.result.txt", "notes.dat", "sub.txt"}));
}

TEST_F(BatchProgram, RecordsFollowTheInputOrderAcrossManyFilesAndWorkers) {
    // More files than the workers may run ahead; every seventh one fails its import, so a record
    // out of place shows in its status.
    const std::string good = ReadBytes(DataFile("import_13_lf.txt"));
    const std::string bad = ReadBytes(DataFile("import_13_short.txt"));
    // With i % 7 == 3 the files 3, 10, 17 and so on up to 2593 fail, 371 of the 2600, which is why
    // the run ends with status 1.
    constexpr int kFiles = 2600;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        // The zero padding makes name order equal number order. Without it f10.txt would sort
        // before f2.txt, and record i would not belong to file i.
        std::snprintf(name, sizeof name, "f%05d.txt", i);
        Input(name, i % 7 == 3 ? bad : good);
    }
    const auto run = RunBatchProgram(folder(), {"--jobs", "3", "--format", "jsonl", folder().string()});
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> lines = Lines(run.out);
    // Must stop the test on a mismatch, because the loop below reads lines[i] for each i up to
    // kFiles.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kFiles));
    for (int i = 0; i < kFiles; ++i) {
        const auto record = nlohmann::json::parse(lines[i]);
        char name[32];
        std::snprintf(name, sizeof name, "f%05d.txt", i);
        // A fatal check, so that one record out of place gives one failure and not one for each
        // record after it.
        ASSERT_EQ(record["file"], Path(name));
        ASSERT_EQ(record["status"], i % 7 == 3 ? "import failed" : "ok") << name;
    }
}

// Result files wait open for their shared flush; a low limit on open files, which the program
// cannot raise, must not make any file fail.
TEST_F(BatchProgram, ALowLimitOnOpenFilesFailsNoFile) {
    const std::string good = ReadBytes(DataFile("import_13_lf.txt"));
    // Far more files than the 32 descriptors allowed below, so results cannot be held open until
    // the end of the run.
    constexpr int kFiles = 300;
    for (int i = 0; i < kFiles; ++i)
        Input("f" + std::to_string(i) + ".txt", good);
    // prlimit sets the soft and the hard limit to 32 and then starts the program. The "--" ends
    // prlimit's own options, so that --jobs and --quiet reach emission-batch.
    const auto run = RunBatchProgram(folder(), {"--jobs", "2", "--quiet", folder().string()}, {}, {},
                                     {"/usr/bin/prlimit", "--nofile=32:32", "--"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // --quiet leaves out the records of files that succeed, so output as long as the heading means
    // that no file failed.
    EXPECT_EQ(run.out.size(), std::string(kCsvHeading).size()) << "some files failed";
    EXPECT_EQ(ReadBytes(folder() / "f299.result.txt"), ExpectedExport(DataFile("import_13_lf.txt")));
    // 300 inputs and 300 results make 600 entries; a temporary file left behind would raise the
    // count.
    EXPECT_EQ(Entries(folder()).size(), 2u * kFiles);  // inputs and results, no temporary file
}

// The folder is scanned in name order, so the record of bad.txt is the first line and that of
// good.txt the second.
TEST_F(BatchProgram, JsonLinesAndQuietRecords) {
    Input("good.txt", ReadBytes(DataFile("import_13_crlf.txt")));
    Input("bad.txt", FixtureWith("1003.1", "x"));

    // --pm applies to both files, but only the successful record shows it: the failed one has null
    // for PM as for the other values.
    const auto all = RunBatchProgram(folder(), {"--format", "jsonl", "--pm", "0.2", folder().string()});
    EXPECT_EQ(all.exitStatus, 1);
    const std::vector<std::string> lines = Lines(all.out);
    ASSERT_EQ(lines.size(), 2u);
    // Both sides are parsed, so key order and spacing do not matter. The path is put into the JSON
    // text without escaping and therefore must not contain a quote or a backslash.
    EXPECT_EQ(nlohmann::json::parse(lines[0]),
              nlohmann::json::parse(R"({"file":")" + Path("bad.txt") +
                                    R"(","status":"compute failed","CO":null,"HC":null,"NOx":null,"PM":null,)"
                                    R"("verdicts":{"CO":null,"HC":null,"NOx":null,"PM":null},)"
                                    R"("message":"请确认数据的准确性！\r请重新输入数据."})"));
    // The values are strings, which keeps the digits as they are shown. The PM text 0.2 appears as
    // given and gets the verdict "exceeds".
    EXPECT_EQ(nlohmann::json::parse(lines[1]),
              nlohmann::json::parse(R"({"file":")" + Path("good.txt") +
                                    R"(","status":"ok","CO":"0.8937","HC":"0.1003","NOx":"4.9186","PM":"0.2",)"
                                    R"("verdicts":{"CO":"passes","HC":"passes","NOx":"passes","PM":"exceeds"},)"
                                    R"("message":null})"));

    // The run before has left good.result.txt in the folder, and the scan must pass over it. The
    // success of good.txt is not printed, while the failure of bad.txt still is and still sets the
    // exit status.
    const auto quiet = RunBatchProgram(folder(), {"--quiet", folder().string()});
    EXPECT_EQ(quiet.exitStatus, 1);
    EXPECT_EQ(quiet.out, std::string(kCsvHeading) + Path("bad.txt") + ",compute failed,,,,,,,,,\"" +
                             kComputeError + "\"\n");
    EXPECT_EQ(quiet.err, "");
}

// The scan finds only an earlier result, so four workers have nothing to do. That is no error: the
// heading is printed, the status is 0 and the earlier result stays in place.
TEST_F(BatchProgram, AFolderWithoutDataFilesSucceedsWithNoRecords) {
    fs::create_directory(folder() / "empty");
    Input("empty/earlier.result.txt", "not evaluated again");
    const auto run = RunBatchProgram(folder(), {"--jobs", "4", Path("empty")});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, kCsvHeading);
    EXPECT_EQ(Entries(folder() / "empty"), std::set<std::string>{"earlier.result.txt"});
}

// Standard output on a full disk: the run stops before any file, as a closed pipe stops it.
TEST_F(BatchProgram, RecordsThatCannotBeWrittenStopTheRun) {
    const fs::path input = Input("good.txt", ReadBytes(DataFile("import_13_crlf.txt")));
    // Each write to /dev/full fails with ENOSPC. As it is passed as recordsFile, RunBatchProgram
    // neither reads it back nor removes it, and run.out stays empty.
    const auto run = RunBatchProgram(folder(), {input.string()}, {}, "/dev/full");
    EXPECT_EQ(run.exitStatus, 1);
    // The count is 0 of 1 because the failure shows before the first file is evaluated, which the
    // absent result file confirms.
    EXPECT_EQ(run.err, "emission-batch: standard output cannot be written (No space left on device): stopped after 0 "
                       "of 1 files\n");
    EXPECT_FALSE(fs::exists(folder() / "good.result.txt"));
}

// A PM text applies to every file, so one that is no number (with the decimal separator in
// force) is a wrong command line, and nothing is evaluated or written.
TEST_F(BatchProgram, APmTextThatIsNoNumberIsACommandLineError) {
    const fs::path input = Input("good.txt", ReadBytes(DataFile("import_13_crlf.txt")));
    // The third case is the telling one: 0.1 is a number with a point, but the option sets the
    // separator to a comma, so the same text is refused.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--pm", "abc", input.string()}, std::vector<std::string>{"--pm", "n/a", input.string()},
          std::vector<std::string>{"--decimal-separator", ",", "--pm", "0.1", input.string()}}) {
        const auto run = RunBatchProgram(folder(), arguments);
        EXPECT_EQ(run.exitStatus, 2) << arguments[1];
        EXPECT_EQ(run.out, "");
        // rfind with position 0 tests for a prefix. at(0) throws when standard error is empty,
        // which fails the test instead of reading past the end.
        EXPECT_EQ(Lines(run.err).at(0).rfind("emission-batch: --pm must be a number", 0), 0u) << run.err;
        EXPECT_EQ(Entries(folder()), std::set<std::string>{"good.txt"});
    }
    // The counterpart to the last case above: with the point in force 0.1 is accepted.
    const auto run = RunBatchProgram(folder(), {"--pm", "0.1", input.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The tab after the value makes sure that the field ends there, so that "0.12" would not
    // match.
    EXPECT_NE(ReadBytes(folder() / "good.result.txt").find("PM:0.1\t"), std::string::npos);
}

// A file named on the command line needs no .txt ending, unlike one found in a folder. The ending
// is dropped before .result.txt is added: run8.txt gives run8.result.txt and run7 gives
// run7.result.txt.
TEST_F(BatchProgram, ResultFilesGoToTheOutputFolderUnderTheInputsName) {
    const fs::path out = folder() / "out";
    fs::create_directory(out);
    Input("run7", ReadBytes(DataFile("import_13_crlf.txt")));
    Input("run8.txt", ReadBytes(DataFile("import_13_crlf.txt")));
    const auto run = RunBatchProgram(folder(), {"--out", out.string(), Path("run7"), Path("run8.txt")});
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(Entries(out), (std::set<std::string>{"run7.result.txt", "run8.result.txt"}));
    EXPECT_EQ(ReadBytes(out / "run7.result.txt"), ExpectedExport(DataFile("import_13_crlf.txt")));
}

// A second run over the same folders replaces the results of the first, writes through a
// result name that is a link, and adds the results that are new.
TEST_F(BatchProgram, ARunAgainReplacesEarlierResultsAndFollowsLinks) {
    const fs::path out = folder() / "out";
    fs::create_directory(out);
    const fs::path data = folder() / "data";
    fs::create_directory(data);
    WriteBytes(data / "a.txt", ReadBytes(DataFile("import_13_crlf.txt")));
    // Stands for the result of an earlier run; its text must be gone afterwards.
    WriteBytes(out / "a.result.txt", "old result");
    WriteBytes(folder() / "kept.txt", "old linked result");
    // The link leads out of the output folder, so the new text has to arrive in kept.txt, one
    // folder up.
    fs::create_symlink(folder() / "kept.txt", out / "b.result.txt");
    WriteBytes(data / "b.txt", ReadBytes(DataFile("import_13_lf.txt")));
    WriteBytes(data / "c.txt", ReadBytes(DataFile("import_13_crlf.txt")));
    // The first pass writes into out, the second, without --out, beside the data files. Both are
    // quiet, so run.out shows just the heading unless a file fails.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--quiet", "--out", out.string(), data.string()},
          std::vector<std::string>{"--quiet", data.string()}}) {
        const auto run = RunBatchProgram(folder(), arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    }
    EXPECT_EQ(Entries(out), (std::set<std::string>{"a.result.txt", "b.result.txt", "c.result.txt"}));
    EXPECT_EQ(ReadBytes(out / "a.result.txt"), ExpectedExport(DataFile("import_13_crlf.txt")));
    // Renaming a new file over the name would have replaced the link by a regular file and left
    // kept.txt with its old text.
    EXPECT_TRUE(fs::is_symlink(out / "b.result.txt"));
    EXPECT_EQ(ReadBytes(folder() / "kept.txt"), ExpectedExport(DataFile("import_13_lf.txt")));
    EXPECT_EQ(ReadBytes(data / "c.result.txt"), ExpectedExport(DataFile("import_13_crlf.txt")));
}

TEST_F(BatchProgram, UsageErrorsGiveAOneLineReasonAndTheUsage) {
    // The file itself is good, so a refusal can only come from the options.
    const fs::path input = Input("good.txt", ReadBytes(DataFile("import_13_crlf.txt")));
    const std::string file = input.string();
    // reasonPart need only occur somewhere in the first line. Several cases sit just past a bound
    // or differ in the reason: 100000.1 is above the 100000 kW allowed, "two" is no whole number
    // while 99999999999999 is one that is too large, and custom=1,2,0,4 has four numbers, one of
    // them 0. In {"--cycle", file} the path is taken as the option's value.
    const struct {
        std::vector<std::string> arguments;
        std::string reasonPart;
    } cases[] = {
        {{}, "FILE is required"},
        {{"--cycle", "7", file}, "--cycle"},
        {{"--cycle", file}, "--cycle"},
        {{"--basis-co", "moist", file}, "--basis-co"},
        {{"--basis-nox", "", file}, "--basis-nox"},
        {{"--decimal-separator", ";", file}, "--decimal-separator"},
        {{"--format", "xml", file}, "--format"},
        {{"--jobs", "0", file}, "--jobs must be 1 or more"},
        {{"--jobs", "-3", file}, "--jobs must be a whole number"},
        {{"--jobs", "two", file}, "--jobs must be a whole number from 1 to 1024, not \"two\""},
        {{"--jobs", "99999999999999", file}, "--jobs must be at most 1024"},
        {{"--pm", "abc", file}, "--pm must be a number"},
        {{"--limits", "euro-iii", file}, "--limits: no set \"euro-iii\""},
        {{"--limits", "custom", file}, "--limits: no set \"custom\""},
        {{"--limits", "custom=1,2,3", file}, "--limits custom=CO,HC,NOx,PM: four numbers"},
        {{"--limits", "custom=1,2,3,4,5", file}, "--limits custom=CO,HC,NOx,PM: four numbers"},
        {{"--limits", "custom=1,2,0,4", file}, "--limits custom=CO,HC,NOx,PM: four numbers"},
        {{"--limits", "custom=1,2,,4", file}, "--limits custom=CO,HC,NOx,PM: four numbers"},
        {{"--limits", "custom=1,2,3,4,", file}, "--limits custom=CO,HC,NOx,PM: four numbers"},
        {{"--limits", "custom=1,2,3,0,4", file}, "--limits custom=CO,HC,NOx,PM: four numbers"},
        {{"--rated-power", "0", file}, "--rated-power must be a number of kW above 0"},
        {{"--rated-power", "-5", file}, "--rated-power must be a number of kW above 0"},
        {{"--rated-power", "100000.1", file}, "--rated-power must be a number of kW above 0, at most 100000"},
        {{"--rated-power", "1E4000", file}, "--rated-power must be a number"},
        {{"--rated-power", "kW", file}, "--rated-power must be a number"},
        {{"--decimal-separator", ",", "--rated-power", "30.5", file}, "with the separator ','"},
        {{"--aspiration", "diesel", file}, "--aspiration"},
        {{"--frobnicate", file}, "--frobnicate"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        const auto run = RunBatchProgram(folder(), c.arguments);
        EXPECT_EQ(run.exitStatus, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        const std::vector<std::string> lines = Lines(run.err);
        // Fatal, because the checks below read lines[0] and lines[1].
        ASSERT_GE(lines.size(), 2u) << shown;
        EXPECT_EQ(lines[0].rfind("emission-batch: ", 0), 0u) << shown << run.err;
        EXPECT_NE(lines[0].find(c.reasonPart), std::string::npos) << shown << run.err;
        // size() counts bytes, so a reason with characters outside ASCII would reach the limit
        // sooner.
        EXPECT_LE(lines[0].size(), 120u) << shown << run.err;
        EXPECT_EQ(lines[1], "Usage: emission-batch [OPTIONS] FILE...") << shown;
    }
    // Checked once after the loop: a result written by any of the cases would still be there.
    EXPECT_EQ(Entries(folder()), std::set<std::string>{"good.txt"}) << "a wrong command line evaluates nothing";
}

// The 8-mode fixture: CO 1.2169, HC 0.1157, NOx 7.2708 g/kW.h, 243 kW measured at mode 1.
TEST_F(BatchProgram, LimitsAndRatedPowerChooseTheBandAndTheVerdicts) {
    const fs::path input = Input("m8.txt", ReadBytes(DataFile("import_8.txt")));
    // The four columns at the end appear when --limits, --rated-power or --aspiration is given,
    // and each case below gives at least one of them. Other runs keep the shorter heading.
    const std::string heading = "file,status,CO,HC,NOx,PM,CO verdict,HC verdict,NOx verdict,PM verdict,message,"
                                "limits,band,valid,validity\n";
    // The measured 243 kW falls into 130≤P≤560, where NOx 7.2708 exceeds; an entered 30 kW falls
    // into 18≤P<37, where the same value passes. 36.9 kW is outside the bands of eu-nonroad-i, so
    // the verdicts are empty though the file is ok. With the custom limits CO 1.2169 against
    // 1.2169 passes, so a value equal to its limit does not exceed it, while HC 0.1157 against 0.1
    // does.
    const struct {
        std::vector<std::string> options;
        std::string record;  // after the file's name
    } cases[] = {
        {{"--limits", "eu-nonroad-ii"},
         ",ok,1.2169,0.1157,7.2708,,passes,passes,exceeds,,,eu-nonroad-ii,"
         "130≤P≤560 kW（额定功率 243 kW，取自工况 1 的实测功率）,yes,有效\n"},
        {{"--limits", "eu-nonroad-ii", "--rated-power", "30"},
         ",ok,1.2169,0.1157,7.2708,,passes,passes,passes,,,eu-nonroad-ii,"
         "18≤P<37 kW（额定功率 30 kW，由试验人员输入）,yes,有效\n"},
        {{"--limits", "eu-nonroad-i", "--rated-power", "36.9"},
         ",ok,1.2169,0.1157,7.2708,,,,,,,eu-nonroad-i,"
         "不在该标准的功率范围内（额定功率 36.9 kW，由试验人员输入）,yes,有效\n"},
        {{"--limits", "custom=1.2169,0.1,8,0.01", "--pm", "0.02"},
         ",ok,1.2169,0.1157,7.2708,0.02,passes,exceeds,passes,exceeds,,custom,"
         "不限功率（额定功率 243 kW，取自工况 1 的实测功率）,yes,有效\n"},
        {{"--aspiration", "turbo"},
         ",ok,1.2169,0.1157,7.2708,,passes,passes,exceeds,,,euro-ii,"
         "不限功率（额定功率 243 kW，取自工况 1 的实测功率）；"
         "注意：所选限值标准（欧II）不适用于 8 工况循环，判定仅供参考,yes,有效\n"},
    };
    // A run without the limit options gives the result file to compare with. It must be read
    // before the loop, because the runs there write to the same m8.result.txt.
    ASSERT_EQ(RunBatchProgram(folder(), {"--cycle", "8", input.string()}).exitStatus, 0);
    const std::string plainResult = ReadBytes(folder() / "m8.result.txt");
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"--cycle", "8"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(input.string());
        const auto run = RunBatchProgram(folder(), arguments);
        EXPECT_EQ(run.exitStatus, 0) << c.options[0] << run.err;
        EXPECT_EQ(run.out, heading + input.string() + c.record) << c.options[0];
        // Limits, rated power and aspiration change the record but not the result file. The case
        // with --pm is left out because the PM text is part of the result file.
        if (std::find(c.options.begin(), c.options.end(), "--pm") == c.options.end())
            EXPECT_EQ(ReadBytes(folder() / "m8.result.txt"), plainResult) << "the result file is the window's export";
    }
}

// The validity in JSON: per mode as shown, both aspirations; an invalid test names its modes.
TEST_F(BatchProgram, ValidityOfEachModeInJsonRecords) {
    const fs::path good = Input("m8.txt", ReadBytes(DataFile("import_8.txt")));
    // Filled in the order of the loop: index 0 is natural, index 1 is turbo. The comparisons after
    // the loop rely on that.
    std::vector<nlohmann::json> validity;
    for (const char* aspiration : {"natural", "turbo"}) {
        const auto run = RunBatchProgram(folder(), {"--cycle", "8", "--format", "jsonl", "--aspiration", aspiration,
                                                    good.string()});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const nlohmann::json record = nlohmann::json::parse(run.out);
        // No --limits is given, so this shows the default set. at() is used because operator[] on
        // a constant JSON object must not be given a missing key, while at() throws.
        EXPECT_EQ(record.at("limits").at("key"), "euro-ii");
        EXPECT_EQ(record.at("limits").at("PM"), "0.15");
        validity.push_back(record.at("validity"));
        EXPECT_EQ(validity.back().at("fa").size(), 8u);
        EXPECT_EQ(validity.back().at("lambda").size(), 8u);
        // Index 7 is mode 8, counted from 0. The entry is null and not left out, so the position
        // in the array still gives the mode.
        EXPECT_EQ(validity.back().at("bsfc").at(7), nullptr) << "no power at idle, no fuel consumption";
        EXPECT_EQ(validity.back().at("factor_sum"), 1.0);
        EXPECT_EQ(validity.back().at("valid"), true);
    }
    // The aspiration changes the way fa is obtained, but lambda must be the same for both.
    EXPECT_NE(validity[0].at("fa"), validity[1].at("fa"));
    EXPECT_EQ(validity[0].at("lambda"), validity[1].at("lambda"));

    std::string thin = ReadBytes(DataFile("import_8.txt"));
    const std::size_t pressure = thin.find("\t1001.6\t");  // the first mode's pressure, mbar
    ASSERT_NE(pressure, std::string::npos);
    // 6 is the length of "1001.6", and pressure + 1 skips the leading tab, so just that field
    // becomes 900.
    const fs::path bad = Input("thin.txt", thin.replace(pressure + 1, 6, "900"));
    const auto run = RunBatchProgram(folder(), {"--cycle", "8", "--format", "jsonl", "--limits", "euro-ii",
                                                bad.string()});
    // A test that is not valid is still evaluated: the run ends with status 0, and the verdict on
    // validity stands in the record alone.
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json record = nlohmann::json::parse(run.out);
    EXPECT_EQ(record.at("validity").at("valid"), false);
    EXPECT_EQ(record.at("validity").at("messages").at(0), "工况 1 的 fa 超出 0.96–1.06");
}

// Text that was asked for goes to standard output with status 0, whereas the usage after a wrong
// command line goes to standard error with status 2.
TEST_F(BatchProgram, HelpAndVersionSucceed) {
    const auto help = RunBatchProgram(folder(), {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("Usage: emission-batch [OPTIONS] FILE..."), std::string::npos);
    EXPECT_NE(help.out.find("--decimal-separator"), std::string::npos);
    for (const char* source : {"88/77/EEC", "91/542/EEC", "97/68/EC", "2002/88/EC", "--limits", "--rated-power",
                               "--aspiration", "eu-nonroad-ii"})
        EXPECT_NE(help.out.find(source), std::string::npos) << source;
    const auto version = RunBatchProgram(folder(), {"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    // Only the start is compared, so the test does not depend on the version number.
    EXPECT_EQ(version.out.rfind("emission-batch ", 0), 0u);
}

// A locale whose decimal separator is a comma, built from the system's locale sources into a
// folder of the test's own.
class CommaLocale : public BatchProgram {
protected:
    void SetUp() override {
        // The base's set-up has to come first, because the lines below already use folder().
        BatchProgram::SetUp();
        const fs::path locales = folder() / "locales";
        fs::create_directory(locales);
        // The single quotes keep a path with spaces in one piece for the shell. The output is
        // thrown away, so the exit status is the sole sign of a failure.
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the comma locale.
        ASSERT_EQ(std::system(command.c_str()), 0) << "cannot build the de_DE.UTF-8 locale";
        // LOCPATH makes the C library look for locales in this folder, and LC_ALL selects the one
        // built there. RunBatchProgram drops inherited LC_ and LANG settings before it adds these.
        environment_ = {"LOCPATH=" + locales.string(), "LC_ALL=de_DE.UTF-8"};
    }

    // The LOCPATH entry must stay first: the separator test takes the folder from element 0.
    std::vector<std::string> environment_;
};

TEST_F(CommaLocale, TheLocalesCommaIsTheSeparatorAsInTheWindow) {
    // As in the window, the built-in weighting factors ("0.08") are no numbers under a comma, so
    // every compute fails until the separator is set to "."; data written with commas fail alike.
    std::string commaData = ReadBytes(DataFile("import_13_crlf.txt"));
    // The search goes on from the same position, which now holds a comma, and so finds the next
    // point. Each point in the file is changed, not just those in numbers.
    for (std::size_t at = commaData.find('.'); at != std::string::npos; at = commaData.find('.', at))
        commaData[at] = ',';
    const fs::path comma = Input("comma.txt", commaData);
    const fs::path point = Input("point.txt", ReadBytes(DataFile("import_13_crlf.txt")));

    const auto run = RunBatchProgram(folder(), {comma.string(), point.string()}, environment_);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, std::string(kCsvHeading) +                                                  //
                           comma.string() + ",compute failed,,,,,,,,,\"" + kComputeError + "\"\n" +  //
                           point.string() + ",compute failed,,,,,,,,,\"" + kComputeError + "\"\n");
    EXPECT_FALSE(fs::exists(folder() / "point.result.txt"));

    // The option overrides the locale.
    const auto pointRun = RunBatchProgram(folder(), {"--decimal-separator", ".", point.string()}, environment_);
    EXPECT_EQ(pointRun.exitStatus, 0) << pointRun.out;
    EXPECT_EQ(ReadBytes(folder() / "point.result.txt"), ExpectedExport(DataFile("import_13_crlf.txt")));
}

// The separator follows LC_ALL, then LC_NUMERIC, then LANG, as the window's does.
TEST_F(CommaLocale, SeparatorComesFromTheEnvironmentsNumericLocale) {
    // nullptr means that the variable is unset. The cases let a higher variable contradict a lower
    // one in both directions, for example LC_ALL=C over two German settings gives '.'.
    const struct {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        char separator;
    } cases[] = {
        {"de_DE.UTF-8", nullptr, nullptr, ','},
        {nullptr, "de_DE.UTF-8", "C", ','},
        {nullptr, nullptr, "de_DE.UTF-8", ','},
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", '.'},
        {nullptr, "C", "de_DE.UTF-8", '.'},
        {nullptr, nullptr, nullptr, '.'},
        {"xx_XX.UTF-8", nullptr, nullptr, '.'},  // not installed: the C locale
    };
    const char* const names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    // The values are copied into strings, since setenv may invalidate what getenv returned. An
    // empty optional records that the variable was unset, which differs from being set to an empty
    // text.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names)
        saved.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    // LocaleDecimalSeparator is called in this process, not in a started program, so the test has
    // to change its own environment.
    setenv("LOCPATH", environment_[0].substr(std::string("LOCPATH=").size()).c_str(), 1);
    const auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    // Each case sets or unsets the three variables, so nothing carries over from the case before.
    for (const auto& c : cases) {
        set("LC_ALL", c.lcAll);
        set("LC_NUMERIC", c.lcNumeric);
        set("LANG", c.lang);
        // Not fatal, so that a wrong separator does not skip the restoring of the environment
        // below.
        EXPECT_EQ(batch::LocaleDecimalSeparator(), c.separator)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-") << " " << (c.lang ? c.lang : "-");
    }
    // names and saved run in parallel: saved[i] is the earlier value of names[i], and an empty one
    // unsets the variable again.
    for (std::size_t i = 0; i < saved.size(); ++i)
        set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
    // RunBatchProgram hands on this process's environment, so a LOCPATH left set would reach
    // programs started by later tests.
    unsetenv("LOCPATH");
}

}  // namespace
}  // namespace emission
