// Import of a 13-mode file whose valid beginning is followed by more and more lines: 1 KiB,
// 1 MiB and 1 GiB in all. The import reads only the heading and mode lines, so the three take
// the same time and memory. The files are written to the temporary folder once and removed at
// the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "exchange/import_file.h"
#include "sheets/startup_contents.h"

namespace {

using namespace emission;

std::string LabFileBeginning() {
    std::string text = "MODE\tP\tBH\tAIRMASS\tT_AIR_IN\tP_AIR\tPHI\tCO\tHC\tNOX\t\r\n\tkW\tkg/h\tkg/h\t\tmbar\t%\tppm\tppm\tppm\t\r\n";
    for (int mode = 1; mode <= 13; ++mode)
        text += std::to_string(mode) + "\t92.8\t17.3\t331.7\t25.6\t1003.0\t47.5\t154\t58\t936\t\r\n";
    return text;
}

class ImportFiles {
public:
    ImportFiles() {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() / ("emission-import-bench-" + std::to_string(seed()));
        std::filesystem::create_directory(folder_);
    }
    ~ImportFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // A file of exactly `size` bytes: the lab file's beginning, then further data lines.
    const std::filesystem::path& OfSize(std::int64_t size) {
        auto& file = files_[size];
        if (!file.empty())
            return file;
        file = folder_ / ("import-" + std::to_string(size) + ".txt");
        std::ofstream out(file, std::ios::binary);
        const std::string beginning = LabFileBeginning();
        out << beginning;
        const std::string line = "99\t1.0\t1.0\t1.0\t1.0\t1.0\t1.0\t1.0\t1.0\t1.0\t\r\n";
        std::string block;
        while (block.size() + line.size() <= (1 << 20))
            block += line;
        std::int64_t left = size - static_cast<std::int64_t>(beginning.size());
        for (; left >= static_cast<std::int64_t>(block.size()); left -= static_cast<std::int64_t>(block.size()))
            out << block;
        out << block.substr(0, static_cast<std::size_t>(left));
        return file;
    }

private:
    std::filesystem::path folder_;
    std::map<std::int64_t, std::filesystem::path> files_;
};

ImportFiles& Files() {
    static ImportFiles files;
    return files;
}

void BM_ImportFile(benchmark::State& state) {
    const std::int64_t size = state.range(0);
    const auto& file = Files().OfSize(size);
    if (std::filesystem::file_size(file) != static_cast<std::uintmax_t>(size)) {
        state.SkipWithError("the test file could not be written");
        return;
    }
    Workbook book;
    FillStartupContents(book);
    ImportTestData(book, file);
    if (book.testData.text(13, 1) != "17.3" || book.testData.text(1, 9) != "92.8") {
        state.SkipWithError("the import gave wrong cells");
        return;
    }
    for (auto _ : state) {
        ImportTestData(book, file);
        benchmark::DoNotOptimize(book);
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}

BENCHMARK(BM_ImportFile)->Arg(1 << 10)->Arg(1 << 20)->Arg(std::int64_t{1} << 30)->Unit(benchmark::kMicrosecond);

}  // namespace
