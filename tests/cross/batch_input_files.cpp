// Writes data files for emission-batch, the same on every target: files of random test data for
// the 13-, 8- and 5-mode cycles in the folders modes13, modes8 and modes5 of the folder given as
// the first argument, as many in all as the second argument says. The columns come in a random
// order among other columns, with CR LF or LF line ends; now and then a file lacks a mode's line,
// holds a number written with a comma or a value far out of range, so that imports and computes
// also fail. The cross-target check runs each build's emission-batch over them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "exchange/import_columns.h"
#include "sheet_texts.h"

namespace {

namespace fs = std::filesystem;
using emission::cross::DecimalText;
using emission::cross::Draws;

constexpr int kModeCounts[] = {13, 8, 5};
constexpr const char* kOtherHeadings[] = {"MODE", "\xB9\xA4\xBF\xF6" /* 工况 */, "N", "T_OIL", "K_NOX"};

// One file's text: a heading line, a units line and one line per mode.
std::string DataFileText(Draws& draws, int modeCount) {
    // Each column is an imported row (0 to 8) or, as -1, another heading's column.
    std::vector<int> columns;
    for (int row = 0; row < static_cast<int>(emission::ImportHeaders.size()); ++row)
        columns.push_back(row);
    for (int extra = draws.Below(3); extra > 0; --extra)
        columns.push_back(-1);
    for (std::size_t i = columns.size() - 1; i > 0; --i)
        std::swap(columns[i], columns[static_cast<std::size_t>(draws.Below(static_cast<int>(i) + 1))]);

    const std::string lineEnd = draws.Below(2) == 0 ? "\r\n" : "\n";
    std::string text;
    for (const int row : columns)
        text += std::string(row < 0 ? kOtherHeadings[draws.Below(static_cast<int>(std::size(kOtherHeadings)))]
                                    : emission::ImportHeaders[static_cast<std::size_t>(row)]) + "\t";
    text += lineEnd + "units\t" + lineEnd;
    const int lines = draws.Below(20) == 0 ? draws.Below(modeCount) : modeCount;
    const char separator = draws.Below(30) == 0 ? ',' : '.';
    for (int mode = 1; mode <= lines; ++mode) {
        for (const int row : columns) {
            const emission::cross::ValueRange range =
                row < 0 ? emission::cross::ValueRange{0, 3000} : emission::cross::kDataRowRanges[row];
            text += DecimalText(draws, range.low, range.high, separator, 400) + "\t";
        }
        text += lineEnd;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> <file count>\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    const int count = std::atoi(argv[2]);
    Draws draws(20261218);
    for (int file = 0; file < count; ++file) {
        const int modeCount = kModeCounts[file % 3];
        const fs::path modeFolder = folder / ("modes" + std::to_string(modeCount));
        fs::create_directories(modeFolder);
        char name[32];
        std::snprintf(name, sizeof name, "d%04d.txt", file);
        std::ofstream out(modeFolder / name, std::ios::binary);
        out << DataFileText(draws, modeCount);
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (modeFolder / name).string().c_str());
            return 1;
        }
    }
    return 0;
}
