// emission-batch against what a lab's nightly job meets (issue 19): result names that clash,
// limits on threads, memory and open files, a crash during an in-place rewrite, interruptions by
// signal and by kill -9, inputs that are no data files, and names that are no UTF-8. The program
// runs as a child process, as a user runs it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "expected_export.h"
#include "batch_process.h"
#include "calc/compute_run.h"
#include "exchange/export_text.h"
#include "exchange/import_file.h"
#include "sheets/startup_contents.h"

extern char** environ;

namespace emission {
namespace {

namespace fs = std::filesystem;
using testing::DataFile;
using testing::ExpectedExport;
using testing::kCsvHeading;
using testing::ReadBytes;
using testing::RunBatchProgram;
using testing::WriteBytes;

constexpr char kGood[] = ",ok,0.8937,0.1003,4.9186,,passes,passes,passes,,";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Exists(const std::string& program) { return ::access(program.c_str(), X_OK) == 0; }

// A program started and not waited for: standard output to `outFile` (or a pipe when empty, its
// reading end in `pipeOut`), standard error to `errFile`.
struct StartedBatch {
    pid_t pid = -1;
    int pipeOut = -1;
};

StartedBatch StartBatch(const std::vector<std::string>& arguments, const fs::path& outFile, const fs::path& errFile) {
    std::vector<std::string> words{EMISSION_BATCH_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    StartedBatch started;
    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFile.empty()) {
        EXPECT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (outFile.empty()) {
        ::close(pipeEnds[1]);
        started.pipeOut = pipeEnds[0];
    }
    return started;
}

// Waits for the child; its exit status, or 128 + the signal that ended it.
int WaitFor(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits until `ready` holds (checked every 2 ms), at most 20 s.
bool WaitUntil(const std::function<bool()>& ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Whether the process has a file open in `folder` (an unnamed file there included).
bool HasFileOpenIn(pid_t process, const fs::path& folder) {
    const std::string prefix = fs::canonical(folder).string() + "/";
    std::error_code error;
    for (fs::directory_iterator entry("/proc/" + std::to_string(process) + "/fd", error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code gone;
        if (fs::read_symlink(entry->path(), gone).string().starts_with(prefix))
            return true;
    }
    return false;
}

class BatchSafety : public testing::TemporaryFolder {
protected:
    void TearDown() override {
        if (!bulk_.empty()) {
            std::error_code ignored;
            fs::remove_all(bulk_, ignored);
        }
        testing::TemporaryFolder::TearDown();
    }

    // A folder for thousands of files: in memory (/dev/shm) where there is one, since removing
    // that many files from a disk that discards freed blocks takes minutes; else in folder().
    const fs::path& bulk() {
        if (bulk_.empty()) {
            std::error_code error;
            if (fs::is_directory("/dev/shm", error))
                bulk_ = fs::path("/dev/shm") / folder().filename();
            else
                bulk_ = folder() / "bulk";
            fs::create_directories(bulk_);
            fs::permissions(bulk_, fs::perms::all);  // for runs as another user
        }
        return bulk_;
    }

    fs::path Input(const fs::path& name, const std::string& bytes) {
        const fs::path file = folder() / name;
        fs::create_directories(file.parent_path());
        WriteBytes(file, bytes);
        return file;
    }
    // `count` copies of the 13-mode fixture in a folder of their own.
    fs::path ManyInputs(const std::string& name, int count) {
        const fs::path inputs = bulk() / name;
        fs::create_directories(inputs);
        const std::string good = ReadBytes(DataFile("import_13_lf.txt"));
        for (int i = 0; i < count; ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "f%05d.txt", i);
            WriteBytes(inputs / file, good);
        }
        return inputs;
    }
    std::size_t Temporaries(const fs::path& folder) const {
        std::size_t count = 0;
        for (const std::string& name : Entries(folder))
            count += name.rfind(".export-", 0) == 0 ? 1 : 0;
        return count;
    }
    std::size_t ResultFiles(const fs::path& folder) const {
        std::size_t count = 0;
        for (const std::string& name : Entries(folder))
            count += name.ends_with(".result.txt") ? 1 : 0;
        return count;
    }

private:
    fs::path bulk_;
};

// --- 1. Clashes ---------------------------------------------------------------------------------

// Two inputs with one result file both fail, in every run, naming each other; the rest goes on.
TEST_F(BatchSafety, InputsWithOneResultFileFailInEveryRunAndNameEachOther) {
    const std::string good = ReadBytes(DataFile("import_13_lf.txt"));
    const fs::path d1r = Input("d1/r.txt", good), d2r = Input("d2/r.txt", good);
    const fs::path a = Input("d1/a", good), aTxt = Input("d1/a.txt", good), other = Input("d1/other.txt", good);
    const fs::path out = folder() / "out";
    for (int run = 1; run <= 2; ++run) {
        const auto result = RunBatchProgram(
            folder(), {"--out", out.string(), d1r.string(), d2r.string(), a.string(), aTxt.string(), other.string()});
        EXPECT_EQ(result.exitStatus, 1) << "run " << run << result.err;
        const std::vector<std::string> lines = Lines(result.out);
        ASSERT_EQ(lines.size(), 6u) << result.out;
        const auto failsNaming = [&](const std::string& line, const fs::path& self, const fs::path& named) {
            EXPECT_EQ(line.rfind(self.string() + ",export failed,", 0), 0u) << line;
            EXPECT_NE(line.find("same result file as \"\"" + named.string() + "\"\""), std::string::npos) << line;
        };
        failsNaming(lines[1], d1r, d2r);
        failsNaming(lines[2], d2r, d1r);
        failsNaming(lines[3], a, aTxt);
        failsNaming(lines[4], aTxt, a);
        EXPECT_EQ(lines[5], other.string() + kGood);
        EXPECT_EQ(Entries(out), std::set<std::string>{"other.result.txt"}) << "run " << run;
    }
}

// A file named twice (once through its folder) would overwrite its own result: it fails too.
TEST_F(BatchSafety, AFileNamedTwiceFails) {
    const fs::path input = Input("d/r.txt", ReadBytes(DataFile("import_13_lf.txt")));
    const auto run = RunBatchProgram(folder(), {(folder() / "d").string(), input.string()});
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("named more than once"), std::string::npos) << lines[1];
    EXPECT_FALSE(fs::exists(folder() / "d/r.result.txt"));
}

// An input that is another input's result file is never written: both fail, in every run, each
// naming the other, and the other files go on.
TEST_F(BatchSafety, AnInputThatIsAnotherInputsResultFileIsNeverWritten) {
    const std::string good = ReadBytes(DataFile("import_13_lf.txt"));
    const fs::path x = Input("X/x", good), result = Input("X/x.result.txt", good), other = Input("X/other.txt", good);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const auto batch = RunBatchProgram(folder(), {x.string(), result.string(), other.string()});
        EXPECT_EQ(batch.exitStatus, 1) << batch.err;
        EXPECT_TRUE(ReadBytes(result) == good) << "the input was written over";
        const std::vector<std::string> lines = Lines(batch.out);
        ASSERT_EQ(lines.size(), 4u) << batch.out;
        EXPECT_EQ(lines[1].rfind(x.string() + ",export failed,", 0), 0u) << lines[1];
        EXPECT_NE(lines[1].find("is the input \"\"" + result.string() + "\"\""), std::string::npos) << lines[1];
        EXPECT_EQ(lines[2].rfind(result.string() + ",export failed,", 0), 0u) << lines[2];
        EXPECT_NE(lines[2].find("is the result file of \"\"" + x.string() + "\"\""), std::string::npos) << lines[2];
        EXPECT_EQ(lines[3], other.string() + kGood);
        EXPECT_EQ(Entries(folder() / "X"), (std::set<std::string>{"x", "x.result.txt", "other.txt", "other.result.txt"}));
    }
}

// --- 2. Every input gets one record, whatever the system refuses -------------------------------

class BatchUnderLimits : public BatchSafety {
protected:
    // Runs the program under `prlimit` with the options, as the nobody user where the test runs as
    // root (root's own thread limit is not enforced); records and results are counted.
    testing::BatchRun RunLimited(const std::vector<std::string>& limits, const std::vector<std::string>& arguments) {
        std::vector<std::string> launcher;
        if (::geteuid() == 0) {
            fs::permissions(folder(), fs::perms::all);
            launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        }
        launcher.push_back("/usr/bin/prlimit");
        launcher.insert(launcher.end(), limits.begin(), limits.end());
        launcher.push_back("--");
        return RunBatchProgram(folder(), arguments, {}, {}, launcher);
    }
    void SetUp() override {
        BatchSafety::SetUp();
        if (!Exists("/usr/bin/prlimit") || (::geteuid() == 0 && !Exists("/usr/bin/setpriv")))
            GTEST_SKIP() << "needs prlimit (and setpriv as root), from util-linux";
    }
    // Runs over `files` copies of the fixture under each limit on memory from `lowest` to `highest`
    // (bytes, in `step`s), with the options. Each run gives every input its record, and a file
    // fails only as out of memory (never as a fault of the program or a missing typeface), without
    // a result file; or, where memory runs short before the first file, the run stops before any
    // result file is written and says so. With `everyFileOnceStarted`, a run that has started
    // succeeds for every file.
    void RunUnderMemoryLimits(const std::vector<std::string>& options, int files, std::size_t lowest,
                              std::size_t highest, std::size_t step, bool everyFileOnceStarted) {
        const fs::path inputs = ManyInputs("in", files);
        const auto inputCount = static_cast<std::size_t>(files);
        for (std::size_t memory = lowest; memory <= highest; memory += step) {
            const std::string limit = "--as=" + std::to_string(memory);
            const fs::path out = bulk() / ("out" + limit);
            std::vector<std::string> arguments = options;
            arguments.insert(arguments.end(), {"--out", out.string(), inputs.string()});
            const auto run = RunLimited({limit}, arguments);
            const std::size_t results = fs::exists(out) ? ResultFiles(out) : 0;
            if (run.exitStatus == 2) {
                EXPECT_EQ(run.out, "") << limit;
                EXPECT_EQ(results, 0u) << limit << ": result files written, then the run said it could not start";
                EXPECT_NE(run.err.find("out of memory before the first file"), std::string::npos) << limit << run.err;
                continue;
            }
            const std::vector<std::string> lines = Lines(run.out);
            EXPECT_EQ(lines.size(), inputCount + 1) << limit << ": a record for every input\n" << run.err;
            std::size_t succeeded = 0;
            for (std::size_t i = 1; i < lines.size(); ++i) {
                if (lines[i].find(",ok,") != std::string::npos)
                    ++succeeded;
                else
                    EXPECT_NE(lines[i].find(",out of memory"), std::string::npos) << limit << ": " << lines[i];
            }
            EXPECT_EQ(results, succeeded) << limit;
            EXPECT_EQ(run.exitStatus, succeeded == inputCount ? 0 : 1) << limit << run.err;
            if (everyFileOnceStarted) {
                EXPECT_EQ(succeeded, inputCount) << limit;
            }
            EXPECT_EQ(Temporaries(out), 0u) << limit;
        }
    }
};

TEST_F(BatchUnderLimits, FewThreadsStillGiveEveryInputItsRecord) {
    constexpr int kFiles = 600;
    const fs::path inputs = ManyInputs("in", kFiles);
    for (const char* processes : {"--nproc=1", "--nproc=3", "--nproc=8"}) {
        const fs::path out = bulk() / (std::string("out") + processes);
        const auto run = RunLimited({processes}, {"--jobs", "200", "--out", out.string(), inputs.string()});
        EXPECT_EQ(run.exitStatus, 0) << processes << run.err;
        EXPECT_EQ(run.err, "") << processes;
        const std::vector<std::string> lines = Lines(run.out);
        EXPECT_EQ(lines.size(), kFiles + 1u) << processes;
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(kGood), std::string::npos) << lines[i];
        EXPECT_EQ(ResultFiles(out), static_cast<std::size_t>(kFiles)) << processes;
        EXPECT_EQ(Temporaries(out), 0u);
    }
}

TEST_F(BatchUnderLimits, FewOpenFilesStillGiveEveryInputItsRecord) {
    constexpr int kFiles = 600;
    const fs::path inputs = ManyInputs("in", kFiles);
    for (const char* files : {"--nofile=40:40", "--nofile=64:64"}) {
        const fs::path out = bulk() / (std::string("out") + files);
        for (int round = 0; round < 2; ++round) {  // into an empty folder, then replacing
            const auto run = RunLimited({files}, {"--jobs", "200", "--out", out.string(), inputs.string()});
            EXPECT_EQ(run.exitStatus, 0) << files << run.err;
            const std::vector<std::string> lines = Lines(run.out);
            EXPECT_EQ(lines.size(), kFiles + 1u) << files;
            for (std::size_t i = 1; i < lines.size(); ++i)
                EXPECT_NE(lines[i].find(kGood), std::string::npos) << lines[i];
            EXPECT_EQ(ResultFiles(out), static_cast<std::size_t>(kFiles)) << files;
            EXPECT_EQ(Temporaries(out), 0u);
        }
    }
}

TEST_F(BatchUnderLimits, TooFewOpenFilesToStartFailBeforeAnyWork) {
    const fs::path inputs = ManyInputs("in", 20);
    const fs::path out = folder() / "out";
    const auto run = RunLimited({"--nofile=16:16"}, {"--out", out.string(), inputs.string()});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("emission-batch: the limit on open files (16, ulimit -n) is too low to start", 0), 0u)
        << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u);
    EXPECT_EQ(ResultFiles(out), 0u);
}

TEST_F(BatchUnderLimits, LittleMemoryStillGivesEveryInputItsRecord) {
    constexpr int kFiles = 600;
    const fs::path inputs = ManyInputs("in", kFiles);
    for (const char* memory : {"--as=20000000", "--as=40000000", "--as=100000000"}) {
        const fs::path out = bulk() / (std::string("out") + memory);
        const auto run = RunLimited({memory}, {"--jobs", "200", "--out", out.string(), inputs.string()});
        EXPECT_EQ(run.exitStatus, 0) << memory << run.err;
        EXPECT_EQ(Lines(run.out).size(), kFiles + 1u) << memory;
        EXPECT_EQ(ResultFiles(out), static_cast<std::size_t>(kFiles)) << memory;
    }
}

// What waits for the commit never takes the memory the files need: once the run has started,
// every file succeeds. The limits reach down to where the run can just start (about 7.5 MiB here),
// and up past where the committing thread once ran out of memory for its list (16 MiB).
TEST_F(BatchUnderLimits, LittleMemoryLosesNoRecordOrStopsBeforeTheFirstFile) {
    RunUnderMemoryLimits({}, 2000, 8 << 20, 20 << 20, 1 << 19, true);
}

#ifdef EMISSION_BATCH_REPORTS
// With --report too: memory that runs short for the report's faces or a report's subset of them
// is no missing typeface and no fault of the subsetter.
TEST_F(BatchUnderLimits, LittleMemoryForReportsIsNoMissingTypeface) {
    RunUnderMemoryLimits({"--report"}, 200, 80 << 20, 112 << 20, 8 << 20, false);
}
#endif

// A limit on the size of files (ulimit -f) fails the result files that would pass it, and the
// others go on; standard output that passes it stops the run, with a message, as a closed pipe
// does. The signal the limit raises (SIGXFSZ) ends nothing.
TEST_F(BatchUnderLimits, AResultOrReportBeyondTheFileSizeLimitFailsAndTheRunGoesOn) {
    const std::string good = ReadBytes(DataFile("import_13_lf.txt"));
    const fs::path first = Input("a.txt", good), second = Input("b.txt", good);
    ASSERT_GT(ExpectedExport(DataFile("import_13_lf.txt")).size(), 1000u);
    struct Case {
        const char* limit;
        std::vector<std::string> arguments;
        const char* failing;  // the output file that passes the limit
    };
    std::vector<Case> cases{{"--fsize=1000", {first.string(), second.string()}, ".result.txt"}};
#ifdef EMISSION_BATCH_REPORTS
    // The result file would fit.
    cases.push_back({"--fsize=10000", {"--report", first.string(), second.string()}, ".report.pdf"});
#endif
    for (const Case& c : cases) {
        const auto run = RunLimited({c.limit}, c.arguments);
        EXPECT_EQ(run.exitStatus, 1) << c.failing << run.err;
        EXPECT_EQ(run.err, "") << c.failing;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 3u) << run.out;
        for (const fs::path& input : {first, second}) {
            const std::string& line = lines[input == first ? 1 : 2];
            fs::path failing = input;
            failing.replace_extension(c.failing);
            EXPECT_EQ(line.rfind(input.string() + ",export failed,", 0), 0u) << line;
            EXPECT_NE(line.find(failing.string() + "\"\". file too large for the size limit\""), std::string::npos)
                << line;
        }
        EXPECT_EQ(Entries(folder()), (std::set<std::string>{"a.txt", "b.txt"})) << c.failing;
    }
}

TEST_F(BatchUnderLimits, RecordsBeyondTheFileSizeLimitStopTheRun) {
    constexpr int kFiles = 2000;
    const fs::path inputs = ManyInputs("in", kFiles);
    const fs::path out = bulk() / "out";
    const auto run = RunLimited({"--fsize=20000"}, {"--out", out.string(), inputs.string()});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.err.rfind("emission-batch: standard output cannot be written (File too large): stopped after ", 0),
              0u)
        << run.err;
    EXPECT_EQ(run.out.size(), 20000u);
    EXPECT_EQ(Temporaries(out), 0u);
}

// --- 3. A crash during an in-place rewrite -----------------------------------------------------

// A result file with a second name is rewritten in place. Killed between the write and the cut
// (strace injects SIGKILL into the ftruncate), the run leaves the complete new text beside it as
// "<name>.new"; the next run reports that copy instead of touching either file, and once the user
// has put it in place, runs go on as before.
TEST_F(BatchSafety, AnInPlaceRewriteKilledBeforeTheCutLeavesTheCompleteTextBeside) {
    if (!Exists("/usr/bin/strace"))
        GTEST_SKIP() << "needs strace";
    const fs::path input = Input("r.txt", ReadBytes(DataFile("import_13_lf.txt")));
    const fs::path result = folder() / "r.result.txt";
    const std::string old(20000, 'o');  // longer than the new text, so a missing cut shows
    WriteBytes(result, old);
    fs::create_hard_link(result, folder() / "second-name.txt");
    const std::string expected = ExpectedExport(DataFile("import_13_lf.txt"));

    const auto killed = RunBatchProgram(folder(), {input.string()}, {}, {},
                                        {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                         "inject=ftruncate:signal=SIGKILL"});
    EXPECT_NE(killed.exitStatus, 0);
    const fs::path copy = folder() / "r.result.txt.new";
    ASSERT_TRUE(fs::exists(copy)) << killed.err;
    EXPECT_EQ(ReadBytes(copy), expected);
    const std::string mixed = ReadBytes(result);
    EXPECT_EQ(mixed, expected + old.substr(expected.size())) << "killed between the write and the cut";

    // The next run reports the copy and leaves both files as they are.
    const auto next = RunBatchProgram(folder(), {input.string()});
    EXPECT_EQ(next.exitStatus, 1);
    EXPECT_NE(next.out.find(input.string() + ",export failed,"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find(copy.string() + "\"\" is left from an interrupted rewrite"), std::string::npos)
        << next.out;
    EXPECT_EQ(ReadBytes(copy), expected);
    EXPECT_EQ(ReadBytes(result), mixed);

    // Put in place by the user (through the file, so that both names see it), then all is well.
    WriteBytes(result, ReadBytes(copy));
    fs::remove(copy);
    const auto after = RunBatchProgram(folder(), {input.string()});
    EXPECT_EQ(after.exitStatus, 0) << after.out;
    EXPECT_EQ(ReadBytes(folder() / "second-name.txt"), expected);
    EXPECT_FALSE(fs::exists(copy));
}

// Killed while it makes the copy (every write to the copy and every call that gives it its name
// kills), the run leaves no copy that could be taken for the complete text, and the file as it
// was; the next run removes the temporary file and writes the result under both names.
TEST_F(BatchSafety, AnInPlaceRewriteKilledWhileMakingItsCopyLeavesNoCopy) {
    if (!Exists("/usr/bin/strace"))
        GTEST_SKIP() << "needs strace";
    const fs::path input = Input("r.txt", ReadBytes(DataFile("import_13_lf.txt")));
    const fs::path result = folder() / "r.result.txt", copy = folder() / "r.result.txt.new";
    const std::string old(20000, 'o');
    WriteBytes(result, old);
    fs::create_hard_link(result, folder() / "second-name.txt");

    const auto killed = RunBatchProgram(folder(), {"--jobs", "1", input.string()}, {}, {},
                                        {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-P", copy.string(), "-e",
                                         "inject=write,link,linkat,rename,renameat,renameat2:signal=SIGKILL"});
    EXPECT_NE(killed.exitStatus, 0);
    EXPECT_FALSE(fs::exists(copy)) << "a copy that may not be whole";
    EXPECT_EQ(ReadBytes(result), old);

    const auto next = RunBatchProgram(folder(), {input.string()});
    EXPECT_EQ(next.exitStatus, 0) << next.out;
    EXPECT_NE(next.err.find("removed 1 temporary files"), std::string::npos) << next.err;
    EXPECT_EQ(ReadBytes(folder() / "second-name.txt"), ExpectedExport(DataFile("import_13_lf.txt")));
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"r.txt", "r.result.txt", "second-name.txt"}));
}

// A copy cut short, as earlier versions could leave it (they wrote it under its own name), was
// left before its file was touched: the next run removes it, says so, and writes the file.
TEST_F(BatchSafety, AnIncompleteCopyIsRemovedAndSaidSo) {
    const fs::path input = Input("r.txt", ReadBytes(DataFile("import_13_lf.txt")));
    const std::string expected = ExpectedExport(DataFile("import_13_lf.txt"));
    WriteBytes(folder() / "r.result.txt", "old\r\n");
    fs::create_hard_link(folder() / "r.result.txt", folder() / "second-name.txt");
    WriteBytes(folder() / "r.result.txt.new", expected.substr(0, expected.size() / 2));
    const auto run = RunBatchProgram(folder(), {input.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_NE(run.err.find("emission-batch: removed 1 incomplete copies (*.new) that interrupted rewrites left "
                           "before they touched their files"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes(folder() / "second-name.txt"), expected);
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"r.txt", "r.result.txt", "second-name.txt"}));
}

// Uninterrupted, the in-place rewrite leaves no copy and writes the file under both names.
TEST_F(BatchSafety, AnInPlaceRewriteLeavesNoCopy) {
    const fs::path input = Input("r.txt", ReadBytes(DataFile("import_13_lf.txt")));
    WriteBytes(folder() / "r.result.txt", std::string(20000, 'o'));
    fs::create_hard_link(folder() / "r.result.txt", folder() / "second-name.txt");
    const auto run = RunBatchProgram(folder(), {input.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_EQ(ReadBytes(folder() / "second-name.txt"), ExpectedExport(DataFile("import_13_lf.txt")));
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"r.txt", "r.result.txt", "second-name.txt"}));
}

// --- 4. Interruptions ---------------------------------------------------------------------------

class BatchInterrupted : public BatchSafety {
protected:
    // More than one commit group (4,096 files), so that records are written while the run goes on.
    static constexpr int kFiles = 6000;

    void SetUp() override {
        BatchSafety::SetUp();
        inputs_ = ManyInputs("in", kFiles);
        out_ = bulk() / "out";
        // Earlier results, so that the run replaces them through named temporary files.
        const auto first = RunBatchProgram(folder(), {"--quiet", "--out", out_.string(), inputs_.string()});
        ASSERT_EQ(first.exitStatus, 0) << first.err;
    }

    // Starts a run that replaces the results and waits until its temporary files are there.
    StartedBatch StartReplacing(const fs::path& records) {
        // One worker, so that the run lasts long enough to be interrupted.
        const StartedBatch started =
            StartBatch({"--jobs", "1", "--out", out_.string(), inputs_.string()}, records, errFile());
        EXPECT_TRUE(WaitUntil([&] { return Temporaries(out_) > 0; })) << "no temporary file seen";
        return started;
    }

    // After the stop: a record for each file begun, in order and complete, and no temporary file.
    void ExpectCleanStop(const std::string& records) {
        const std::vector<std::string> lines = Lines(records);
        ASSERT_GE(lines.size(), 1u);
        EXPECT_EQ(lines[0] + "\n", kCsvHeading);
        EXPECT_LT(lines.size(), kFiles + 1u) << "the run was not stopped early";
        for (std::size_t i = 1; i < lines.size(); ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "f%05zu.txt", i - 1);
            EXPECT_EQ(lines[i], (inputs_ / file).string() + kGood);
        }
        EXPECT_TRUE(records.empty() || records.back() == '\n');
        EXPECT_EQ(Temporaries(out_), 0u);
        EXPECT_EQ(ResultFiles(out_), static_cast<std::size_t>(kFiles));
        const std::string err = ReadBytes(errFile());
        EXPECT_NE(err.find("emission-batch: stopped by a signal"), std::string::npos) << err;
    }

    fs::path errFile() const { return folder() / "err"; }

    fs::path inputs_, out_;
};

TEST_F(BatchInterrupted, SigintSigtermAndSigpipeEndTheRunCleanly) {
    for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}, std::pair{SIGPIPE, 141}}) {
        const fs::path records = folder() / "records";
        const StartedBatch run = StartReplacing(records);
        ::kill(run.pid, signal);
        EXPECT_EQ(WaitFor(run.pid), status) << strsignal(signal);
        ExpectCleanStop(ReadBytes(records));
    }
}

// `emission-batch ... | head -1`: the reader goes, and the run ends as for SIGPIPE.
TEST_F(BatchInterrupted, AClosedPipeEndsTheRunCleanly) {
    const StartedBatch run = StartBatch({"--jobs", "1", "--out", out_.string(), inputs_.string()}, {}, errFile());
    char first[200] = {};
    EXPECT_GT(::read(run.pipeOut, first, sizeof first), 0);
    ::close(run.pipeOut);
    EXPECT_EQ(WaitFor(run.pid), 141);
    const std::string err = ReadBytes(errFile());
    EXPECT_NE(err.find("emission-batch: stopped by a signal after"), std::string::npos) << err;
    EXPECT_EQ(err.find("after 6000 of"), std::string::npos) << "the run was not stopped early: " << err;
    EXPECT_EQ(Temporaries(out_), 0u);
    EXPECT_EQ(ResultFiles(out_), static_cast<std::size_t>(kFiles));
}

// A stop signal during the start-up, before the first file (here while the output folder is made),
// ends the run as it ends a run under way: its status and a line on standard error. (strace sends
// the signal as the program makes the folder: mkdir, or mkdirat where the machine has no mkdir.)
TEST_F(BatchSafety, AStopSignalDuringTheStartUpEndsTheRunAsDocumented) {
    if (!Exists("/usr/bin/strace"))
        GTEST_SKIP() << "needs strace";
    const fs::path input = Input("r.txt", ReadBytes(DataFile("import_13_lf.txt")));
    for (const auto& [signal, status] : {std::pair{"SIGINT", 130}, std::pair{"SIGTERM", 143}}) {
        const fs::path out = folder() / signal / "out";
        // The program ends by itself under strace, where LeakSanitizer (in a sanitizer build) cannot run.
        const auto run = RunBatchProgram(folder(), {"--out", out.string(), input.string()}, {"ASAN_OPTIONS=detect_leaks=0"},
                                         {}, {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                              std::string("inject=mkdir,mkdirat:signal=") + signal + ":when=1"});
        EXPECT_EQ(run.exitStatus, status) << signal;
        EXPECT_EQ(run.err, "emission-batch: stopped by a signal after 0 of 1 files\n") << signal;
        EXPECT_EQ(run.out, kCsvHeading) << signal;
        EXPECT_FALSE(fs::exists(out / "r.result.txt")) << signal;
    }
}

#ifdef EMISSION_BATCH_REPORTS
// So also while the report module is loaded (the signal comes as the module is opened).
TEST_F(BatchSafety, AStopSignalWhileTheReportModuleLoadsEndsTheRunAsDocumented) {
    if (!Exists("/usr/bin/strace"))
        GTEST_SKIP() << "needs strace";
    const fs::path input = Input("r.txt", ReadBytes(DataFile("import_13_lf.txt")));
    const fs::path module = EMISSION_BATCH_REPORT_MODULE;
    const auto run = RunBatchProgram(folder(), {"--report", input.string()}, {}, {},
                                     {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-P", module.string(), "-e",
                                      "trace=openat", "-e", "inject=openat:signal=SIGTERM:when=1"});
    EXPECT_EQ(run.exitStatus, 143);
    EXPECT_EQ(run.err, "emission-batch: stopped by a signal after 0 of 1 files\n");
    EXPECT_LE(Lines(run.out).size(), 1u) << "at most the heading";
    EXPECT_FALSE(fs::exists(folder() / "r.result.txt"));
    EXPECT_FALSE(fs::exists(folder() / "r.report.pdf"));
}
#endif

// Standard output closed: nothing is begun, and standard error says why.
TEST_F(BatchSafety, AClosedStandardOutputStopsTheRunBeforeAnyFile) {
    const fs::path input = Input("r.txt", ReadBytes(DataFile("import_13_lf.txt")));
    const auto run = RunBatchProgram(folder(), {input.string()}, {}, {}, {"/bin/sh", "-c", "exec \"$0\" \"$@\" >&-"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "emission-batch: standard output cannot be written (Bad file descriptor): stopped after 0 of 1 "
                       "files\n");
    EXPECT_FALSE(fs::exists(folder() / "r.result.txt"));
}

// After kill -9 the next run over the output folder removes what the killed run left (and says
// so in one line), but nothing else: not a file of that name with other contents, not a link, not
// the temporary file of a process that still runs, not a name of another form.
TEST_F(BatchInterrupted, TheRunAfterAKillRemovesOnlyTheTemporariesKilledRunsLeft) {
    const StartedBatch run = StartReplacing(folder() / "records");
    ::kill(run.pid, SIGKILL);
    EXPECT_EQ(WaitFor(run.pid), 128 + SIGKILL);
    const std::size_t left = Temporaries(out_);
    ASSERT_GT(left, 0u);
    const std::string exportStart = ExpectedExport(DataFile("import_13_lf.txt")).substr(0, 40);
    const std::set<std::string> kept{
        ".export-1234abcd.tmp",                                       // another file's contents
        ".export-" + std::to_string(::getpid()) + "-0badcafe.tmp",  // of a process that runs
        ".export-89abcdef.tmp",                                       // a link
        "export-12345678.tmp",                                        // not hidden
        ".export-12-3456789.tmp",                                     // seven digits
    };
    WriteBytes(out_ / ".export-1234abcd.tmp", "the user's own notes");
    WriteBytes(out_ / (".export-" + std::to_string(::getpid()) + "-0badcafe.tmp"), exportStart);
    fs::create_symlink(inputs_ / "f00000.txt", out_ / ".export-89abcdef.tmp");
    WriteBytes(out_ / "export-12345678.tmp", exportStart);
    WriteBytes(out_ / ".export-12-3456789.tmp", exportStart);
    WriteBytes(out_ / ".export-0000abcd.tmp", "");  // an older version's, killed before writing
    WriteBytes(out_ / ".export-999999999-12345678.tmp", exportStart.substr(0, 7));  // a dead process's, cut

    const auto next = RunBatchProgram(folder(), {"--quiet", "--out", out_.string(), (inputs_ / "f00001.txt").string()});
    EXPECT_EQ(next.exitStatus, 0) << next.err;
    EXPECT_EQ(next.err, "emission-batch: removed " + std::to_string(left + 2) +
                            " temporary files (.export-*.tmp) left by interrupted runs\n");
    std::set<std::string> remaining;
    for (const std::string& name : Entries(out_))
        if (!name.ends_with(".result.txt"))
            remaining.insert(name);
    EXPECT_EQ(remaining, kept);
    EXPECT_EQ(ReadBytes(out_ / ".export-1234abcd.tmp"), "the user's own notes");
}

// Files finished before the stop have their records and their result files, and no other file
// has either.
TEST_F(BatchSafety, RecordsOfFinishedFilesGoOutBeforeTheStop) {
    constexpr int kFiles = 3000;
    const fs::path inputs = ManyInputs("in", kFiles);
    const fs::path out = bulk() / "out";
    fs::create_directory(out);
    const fs::path records = folder() / "records";
    const StartedBatch run = StartBatch({"--jobs", "1", "--out", out.string(), inputs.string()}, records, folder() / "err");
    // The signal goes once the run has begun on the files (a result file waits open in `out`), not
    // while the program (or an emulator running it) is still starting.
    EXPECT_TRUE(WaitUntil([&] { return HasFileOpenIn(run.pid, out); })) << "no result file begun";
    ::kill(run.pid, SIGINT);
    const int status = WaitFor(run.pid);
    const std::size_t recordCount = Lines(ReadBytes(records)).size() - 1;
    if (status == 0) {
        EXPECT_EQ(recordCount, static_cast<std::size_t>(kFiles)) << "finished before the signal";
    } else {
        EXPECT_EQ(status, 130);
        EXPECT_LT(recordCount, static_cast<std::size_t>(kFiles));
    }
    EXPECT_EQ(ResultFiles(out), recordCount);
    EXPECT_EQ(Entries(out).size(), recordCount) << "a temporary file is left";
}

// --- 5 and 6. No result for a failed file; reasons in plain words -------------------------------

TEST_F(BatchSafety, FilesThatCannotBeReadSayWhy) {
    const fs::path good = Input("good.txt", ReadBytes(DataFile("import_13_lf.txt")));
    ASSERT_EQ(::mkfifo((folder() / "fifo.txt").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder() / "zero.txt");
    fs::create_symlink(folder() / "loop2.txt", folder() / "loop1.txt");
    fs::create_symlink(folder() / "loop1.txt", folder() / "loop2.txt");
    fs::create_symlink(folder() / "nothing", folder() / "dangling.txt");
    Input("short.txt", ReadBytes(DataFile("import_13_short.txt")));
    const auto run = RunBatchProgram(folder(), {Input("sub/x", "").parent_path().string() + "/missing.txt", "",
                                                (folder() / "fifo.txt").string(), (folder() / "zero.txt").string(),
                                                (folder() / "loop1.txt").string(), (folder() / "dangling.txt").string(),
                                                (folder() / "short.txt").string(), good.string()});
    EXPECT_EQ(run.exitStatus, 1);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 9u) << run.out;
    const std::vector<std::string> reasons{"no such file",
                                           "empty file name",
                                           "not a regular file (a named pipe)",
                                           "not a regular file (a character device)",
                                           "symbolic link loop",
                                           "dangling symbolic link",
                                           "\xE8\xAF\xB7\xE6\xB3\xA8\xE6\x84\x8F\xE4\xBD\xA0\xE7\x9A\x84\xE6\x95\xB0\xE6\x8D\xAE"
                                           "\xE6\x96\x87\xE4\xBB\xB6\xE6\x98\xAF\xE5\x90\xA6\xE8\xA7\x84\xE8\x8C\x83\xEF\xBC\x81"};
    for (std::size_t i = 0; i < reasons.size(); ++i)
        EXPECT_TRUE(lines[i + 1].ends_with(",import failed,,,,,,,,," + reasons[i])) << lines[i + 1];
    EXPECT_EQ(lines[8], good.string() + kGood);
    // Only the good file has a result.
    std::size_t results = 0;
    for (const std::string& name : Entries(folder()))
        results += name.ends_with(".result.txt") ? 1 : 0;
    EXPECT_EQ(results, 1u);
}

TEST_F(BatchSafety, AFileThatMayNotBeReadSaysPermissionDenied) {
    const fs::path input = Input("locked.txt", ReadBytes(DataFile("import_13_lf.txt")));
    fs::permissions(input, fs::perms::owner_write);
    std::vector<std::string> launcher;
    if (::geteuid() == 0) {
        if (!Exists("/usr/bin/setpriv"))
            GTEST_SKIP() << "root reads any file; needs setpriv to run as another user";
        fs::permissions(folder(), fs::perms::all);
        launcher = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    const auto run = RunBatchProgram(folder(), {input.string()}, {}, {}, launcher);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, std::string(kCsvHeading) + input.string() + ",import failed,,,,,,,,,permission denied\n");
}

// --- 7. Names that are no UTF-8 ----------------------------------------------------------------

TEST_F(BatchSafety, JsonRecordsKeepNamesThatAreNoUtf8) {
    const std::string good = ReadBytes(DataFile("import_13_lf.txt"));
    const fs::path ff = Input("x\xff.txt", good), fe = Input("x\xfe.txt", good), plain = Input("\xE6\xB5\x8B.txt", good);
    const auto run = RunBatchProgram(folder(), {"--format", "jsonl", ff.string(), fe.string(), plain.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    const auto hex = [](const std::string& bytes) {
        std::string text;
        char pair[3];
        for (const char c : bytes) {
            std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
            text += pair;
        }
        return text;
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const nlohmann::json record = nlohmann::json::parse(lines[i]);
        const std::string path = (i == 0 ? ff : fe).string();
        EXPECT_EQ(record["file"], folder().string() + "/x\xEF\xBF\xBD.txt");
        EXPECT_EQ(record["file_bytes"], hex(path));
        EXPECT_LT(lines[i].find("\"file_bytes\""), lines[i].find("\"status\"")) << "right after the file";
    }
    const nlohmann::json record = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(record["file"], plain.string());
    EXPECT_FALSE(record.contains("file_bytes"));
}

// --- issue 22: --out is made where missing -------------------------------------------------------

TEST_F(BatchSafety, TheOutputFolderIsMadeWithItsParents) {
    const fs::path input = Input("r.txt", ReadBytes(DataFile("import_13_lf.txt")));
    const fs::path out = folder() / "results" / "2026" / "night";
    const auto run = RunBatchProgram(folder(), {"--out", out.string(), input.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(Entries(out), std::set<std::string>{"r.result.txt"});

    WriteBytes(folder() / "plain-file", "x");
    const auto blocked = RunBatchProgram(folder(), {"--out", (folder() / "plain-file" / "out").string(), input.string()});
    EXPECT_EQ(blocked.exitStatus, 2);
    EXPECT_EQ(blocked.out, "");
    EXPECT_EQ(blocked.err.rfind("emission-batch: cannot create the output folder \"" +
                                    (folder() / "plain-file" / "out").string() + "\": ",
                                0),
              0u)
        << blocked.err;
}

}  // namespace
}  // namespace emission
