// emission-batch over many generated 13-mode files in one folder, with one worker and with
// JOBS, beside `cp` of the same files into an empty folder (the floor that reading and writing
// that many files sets), timed alone and together with the `sync -f` of its copies that follows
// it (the durability the batch gives its results: it flushes them before they take their names).
// All run as child processes, the order turning each round; wall time and peak resident memory
// come from the kernel's account of each child, together with the processor time it used (user
// and system), which the other work on a shared machine disturbs less than the wall time. Every
// round is printed, then the medians and the medians of the per-round ratios. A tenth of the files
// is run as well, to show how memory grows with the number of files. EMISSION_BATCH in the
// environment names another emission-batch to run (an older build, for comparison), in every mode.
//
// Usage: batch_throughput [FILES [ROUNDS [WORK_FOLDER [JOBS]]]]
//   (100000 files, 5 rounds, under $TMPDIR, JOBS the cores, at least 2)
//
// With "replace" first, emission-batch alone over FILES files, in each round twice into the same
// output folder: first into the empty folder, then again over the results of the first run, which
// it replaces.
//
// Usage: batch_throughput replace [FILES [ROUNDS [WORK_FOLDER]]]   (20000 files, 3 rounds)
//
// With "report" first, emission-batch over FILES files with --report and without, alternating,
// each into an empty output folder, on all cores: reports per second beside files per second
// without reports, peak memory, and the reports' mean and largest size.
//
// Usage: batch_throughput report [FILES [ROUNDS [WORK_FOLDER]]]   (2000 files, 3 rounds)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A 13-mode data file whose values vary with the file's number, so that no two files compute alike.
std::string DataFile(int number) {
    std::string text =
        "MODE\tP\tBH\tAIRMASS\tT_AIR_IN\tP_AIR\tPHI\tCO\tHC\tNOX\t\r\n\tkW\tkg/h\tkg/h\t\tmbar\t%\tppm\tppm\tppm\t\r\n";
    for (int mode = 1; mode <= 13; ++mode) {
        const int k = (number * 13 + mode) % 1000;
        char line[160];
        std::snprintf(line, sizeof line, "%d\t%.1f\t%.2f\t%.1f\t%.1f\t%.1f\t%.1f\t%d\t%d\t%d\t\r\n", mode,
                      mode == 1 || mode == 7 || mode == 13 ? 0.0 : 20.0 + mode * 17.5 + k * 0.01,
                      1.0 + mode * 3.5 + k * 0.001, 98.5 + mode * 45.0 + k * 0.1, 24.6 + k * 0.002,
                      1003.2 - k * 0.001, 48.5 - k * 0.003, 150 + (k % 300), 40 + (k % 150), 100 + (k % 1100));
        text += line;
    }
    return text;
}

void Generate(const fs::path& folder, int files) {
    fs::create_directories(folder);
    for (int i = 0; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "test%06d.txt", i);
        std::ofstream(folder / name, std::ios::binary) << DataFile(i);
    }
}

// Reads every file once, so that the runs find them in the page cache.
void Warm(const fs::path& folder) {
    std::size_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(in), {}).size();
    }
    std::printf("  %s: %zu bytes read into the page cache\n", folder.c_str(), bytes);
}

struct Measured {
    double seconds;
    double cpuSeconds;
    long peakKib;
};

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// A program started from this process begins its peak memory at this process's own peak (the
// kernel carries it over the exec), so before each start this process gives back what it has
// freed and sets its peak to what it holds now (about 4 MiB, the floor of every figure).
void ResetOwnPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs the command with its standard output thrown away.
Measured Run(std::vector<std::string> command) {
    ResetOwnPeakMemory();
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return {seconds, Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median, lowest and highest of the per-round ratios numerators[i] / denominators[i], as
// "1.23 (1.10-1.31)": the rounds share the machine's mood, so a ratio taken within a round is
// steadier than the ratio of two medians taken in different rounds.
std::string RatioOfRounds(const std::vector<double>& numerators, const std::vector<double>& denominators) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < numerators.size(); ++i)
        ratios.push_back(numerators[i] / denominators[i]);
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", Median(ratios), *low, *high);
    return text;
}

struct Tool {
    const char* name;
    std::vector<std::string> (*command)(const fs::path& in, const fs::path& out);
};

std::vector<std::string> CopyCommand(const fs::path& in, const fs::path& out) {
    return {"cp", "-r", (in / ".").string(), out.string()};
}

std::string BatchProgram() {
    const char* other = std::getenv("EMISSION_BATCH");
    return other != nullptr && *other != '\0' ? other : EMISSION_BATCH_PROGRAM;
}

std::vector<std::string> BatchCommand(const fs::path& in, const fs::path& out) {
    return {BatchProgram(), "--out", out.string(), in.string()};
}

std::vector<std::string> ReportCommand(const fs::path& in, const fs::path& out) {
    return {BatchProgram(), "--report", "--out", out.string(), in.string()};
}

// Removes a folder of many files with 16 threads at once: on a file system that discards freed
// blocks, each removal waits for the device, and one thread would take minutes for 20,000 files.
void RemoveMany(const fs::path& folder) {
    std::error_code missing;
    if (!fs::exists(folder, missing))
        return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < files.size(); i = next++)
                fs::remove_all(files[i]);
        });
    for (std::thread& thread : threads)
        thread.join();
    fs::remove_all(folder);
}

// emission-batch into an empty folder and then again into the same folder, replacing the results
// of the first run, `rounds` times; prints each run and the medians.
void CompareReplacing(const fs::path& in, const fs::path& work, int files, int rounds) {
    std::vector<double> seconds[2], cpu[2];
    const char* names[2] = {"into empty folder", "replacing results"};
    for (int round = 0; round < rounds; ++round) {
        const fs::path out = work / "out";
        RemoveMany(out);
        fs::create_directory(out);
        for (int k = 0; k < 2; ++k) {
            ::sync();  // nothing left to write back from the step before
            const Measured m = Run(BatchCommand(in, out));
            seconds[k].push_back(m.seconds);
            cpu[k].push_back(m.cpuSeconds);
            std::printf("  round %d %-18s %8.2f s %10.0f files/s %8.1f us CPU per file %8ld KiB\n", round + 1, names[k],
                        m.seconds, files / m.seconds, m.cpuSeconds / files * 1e6, m.peakKib);
            std::fflush(stdout);
        }
    }
    RemoveMany(work / "out");
    std::printf("%s, %d files, median of %d: into an empty folder %.2f s, replacing %.2f s; replacing / empty, "
                "median of the rounds' ratios (lowest-highest): %s\n",
                BatchProgram().c_str(), files, rounds, Median(seconds[0]), Median(seconds[1]),
                RatioOfRounds(seconds[1], seconds[0]).c_str());
}

// The mean and the largest size of the reports in the folder, in bytes.
std::pair<double, std::uintmax_t> ReportSizes(const fs::path& folder) {
    std::uintmax_t total = 0, largest = 0, count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".pdf")
            continue;
        total += entry.file_size();
        largest = std::max(largest, entry.file_size());
        ++count;
    }
    return {count == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(count), largest};
}

// emission-batch with and without --report, `rounds` times, alternating which goes first.
void CompareReports(const fs::path& in, const fs::path& work, int files, int rounds) {
    const Tool tools[] = {{"without reports", BatchCommand}, {"--report", ReportCommand}};
    std::vector<double> seconds[2], cpu[2];
    long peak[2] = {0, 0};
    std::pair<double, std::uintmax_t> sizes;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            const int t = (round + k) % 2;
            const fs::path out = work / "out";
            RemoveMany(out);
            fs::create_directory(out);
            ::sync();
            const Measured m = Run(tools[t].command(in, out));
            seconds[t].push_back(m.seconds);
            cpu[t].push_back(m.cpuSeconds);
            peak[t] = std::max(peak[t], m.peakKib);
            if (t == 1)
                sizes = ReportSizes(out);
            std::printf("  round %d %-16s %8.2f s %10.0f files/s %8.1f us CPU per file %8ld KiB\n", round + 1,
                        tools[t].name, m.seconds, files / m.seconds, m.cpuSeconds / files * 1e6, m.peakKib);
            std::fflush(stdout);
        }
    }
    RemoveMany(work / "out");
    std::printf("%d files, median of %d: without reports %.0f files/s, peak %ld KiB; --report %.0f reports/s, "
                "%.0f us CPU per report, peak %ld KiB; reports %.1f KB mean, %.1f KB largest\n",
                files, rounds, files / Median(seconds[0]), peak[0], files / Median(seconds[1]),
                Median(cpu[1]) / files * 1e6, peak[1], sizes.first / 1000, static_cast<double>(sizes.second) / 1000);
}

// One round's runs of cp, then of `sync -f` on the copies' file system, and of emission-batch with
// one worker and with `jobs`, each into an empty output folder, the order turning each round; the
// columns are cp alone, cp and its sync (the durability that the batch's own flush gives its
// results), and the batch with 1 and with `jobs` workers.
struct Round {
    Measured copy, copySync, batch1, batchN;
};

Measured TimedCopy(const fs::path& in, const fs::path& out, Measured& withSync) {
    const Measured copy = Run(CopyCommand(in, out));
    const Measured sync = Run({"sync", "-f", out.string()});
    withSync = {copy.seconds + sync.seconds, copy.cpuSeconds + sync.cpuSeconds, std::max(copy.peakKib, sync.peakKib)};
    return copy;
}

Round RunRound(const fs::path& in, const fs::path& work, int round, unsigned jobs) {
    Round result{};
    const fs::path out = work / "out";
    for (int k = 0; k < 3; ++k) {
        RemoveMany(out);
        fs::create_directory(out);
        ::sync();  // nothing left to write back from earlier steps: the batch's own flush would take it on
        switch ((round + k) % 3) {
            case 0: result.copy = TimedCopy(in, out, result.copySync); break;
            case 1: result.batch1 = Run({BatchProgram(), "--jobs", "1", "--out", out.string(), in.string()}); break;
            default:
                result.batchN = Run({BatchProgram(), "--jobs", std::to_string(jobs), "--out", out.string(), in.string()});
        }
    }
    RemoveMany(out);
    return result;
}

// Runs cp (with and without its sync) and emission-batch with 1 and with `jobs` workers `rounds`
// times on the folder; prints every round, the medians, and the medians of the per-round ratios.
void Compare(const fs::path& in, const fs::path& work, int files, int rounds, unsigned jobs) {
    const std::string manyName = "batch --jobs " + std::to_string(jobs);
    std::printf("%d files, %d rounds; wall time s, processor time per file us, peak memory KiB:\n", files, rounds);
    std::printf("  %-5s %-22s %-22s %-22s %-22s\n", "round", "cp", "cp + sync -f", "batch --jobs 1", manyName.c_str());
    std::vector<double> copy, copySync, batch1, batchMany, copyCpu, batch1Cpu, batchNCpu;
    long peakCopy = 0, peakBatch1 = 0, peakBatchN = 0;
    for (int round = 0; round < rounds; ++round) {
        const Round r = RunRound(in, work, round, jobs);
        std::printf("  %-5d", round + 1);
        for (const Measured* m : {&r.copy, &r.copySync, &r.batch1, &r.batchN})
            std::printf(" %6.3f %6.1f %8ld", m->seconds, m->cpuSeconds / files * 1e6, m->peakKib);
        std::printf("\n");
        std::fflush(stdout);
        copy.push_back(r.copy.seconds);
        copySync.push_back(r.copySync.seconds);
        batch1.push_back(r.batch1.seconds);
        batchMany.push_back(r.batchN.seconds);
        copyCpu.push_back(r.copy.cpuSeconds);
        batch1Cpu.push_back(r.batch1.cpuSeconds);
        batchNCpu.push_back(r.batchN.cpuSeconds);
        peakCopy = std::max(peakCopy, r.copy.peakKib);
        peakBatch1 = std::max(peakBatch1, r.batch1.peakKib);
        peakBatchN = std::max(peakBatchN, r.batchN.peakKib);
    }
    std::printf("  medians: cp %.3f s, cp + sync %.3f s, --jobs 1 %.3f s (%.0f files/s), --jobs %u %.3f s (%.0f files/s); "
                "processor time per file cp %.1f us, --jobs 1 %.1f us, --jobs %u %.1f us; peak memory cp %ld KiB, "
                "--jobs 1 %ld KiB, --jobs %u %ld KiB\n",
                Median(copy), Median(copySync), Median(batch1), files / Median(batch1), jobs, Median(batchMany),
                files / Median(batchMany), Median(copyCpu) / files * 1e6, Median(batch1Cpu) / files * 1e6, jobs,
                Median(batchNCpu) / files * 1e6, peakCopy, peakBatch1, jobs, peakBatchN);
    std::printf("  medians of the per-round ratios (lowest-highest): --jobs %u / (cp + sync) %s; --jobs %u / cp %s; "
                "--jobs 1 / (cp + sync) %s; --jobs 1 / --jobs %u (the speed-up) %s\n",
                jobs, RatioOfRounds(batchMany, copySync).c_str(), jobs, RatioOfRounds(batchMany, copy).c_str(),
                RatioOfRounds(batch1, copySync).c_str(), jobs, RatioOfRounds(batch1, batchMany).c_str());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && (std::string(argv[1]) == "replace" || std::string(argv[1]) == "report")) {
        const bool reports = std::string(argv[1]) == "report";
        const int files = argc > 2 ? std::atoi(argv[2]) : reports ? 2000 : 20000;
        const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
        const fs::path work =
            argc > 4 ? fs::path(argv[4]) : fs::temp_directory_path() / (reports ? "emission-batch-report" : "emission-batch-replace");
        RemoveMany(work / "all");
        fs::remove_all(work);
        std::printf("generating %d files in %s\n", files, work.c_str());
        Generate(work / "all", files);
        Warm(work / "all");
        if (reports)
            CompareReports(work / "all", work, files, rounds);
        else
            CompareReplacing(work / "all", work, files, rounds);
        RemoveMany(work / "all");
        fs::remove_all(work);
        return 0;
    }
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const fs::path work = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path() / "emission-batch-throughput";
    const unsigned jobs =
        argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : std::max(2u, std::thread::hardware_concurrency());
    RemoveMany(work / "all");
    RemoveMany(work / "tenth");
    fs::remove_all(work);
    std::printf("generating %d and %d files in %s\n", files, files / 10, work.c_str());
    Generate(work / "all", files);
    Generate(work / "tenth", files / 10);
    Warm(work / "all");
    Warm(work / "tenth");
    Compare(work / "tenth", work, files / 10, rounds, jobs);
    Compare(work / "all", work, files, rounds, jobs);
    RemoveMany(work / "all");
    RemoveMany(work / "tenth");
    fs::remove_all(work);
}
