// Writes a fixed set of whole compute runs over random sheets, and the number texts of random
// values, to files in the folder given as the only argument. Every build of the core must write
// the same bytes: the cross-target check compares the files of each target and of the software
// extended format with those of the native build.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/compute_run.h"
#include "exchange/export_text.h"
#include "exchange/line_file_writer.h"
#include "sheets/number_text.h"
#include "sheets/startup_contents.h"
#include "split_mix.h"

namespace {

using namespace emission;

constexpr int kRuns = 400;
constexpr int kNumberTexts = 20000;

// Draws that are the same on every target.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : random_(seed) {}
    int Below(int bound) { return static_cast<int>(random_.Next() % static_cast<std::uint64_t>(bound)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }

private:
    SplitMix64 random_;
};

// A decimal text of the kind typed into a sheet: an integer part in [low, high], a few decimals,
// now and then more digits than the format holds; one in `unusualOneIn` has an exponent that
// leads far out, to the edge of the range or beyond it.
std::string DecimalText(Draws& draws, int low, int high, char separator, int unusualOneIn) {
    const int integer = draws.Between(low, high);
    std::string text;
    if (integer >= 0 && draws.Below(12) == 0)
        text += '-';
    text += std::to_string(integer);
    const int decimals = draws.Below(6) == 0 ? draws.Between(10, 24) : draws.Below(6);
    if (decimals > 0) {
        text += separator;
        for (int i = 0; i < decimals; ++i)
            text += static_cast<char>('0' + draws.Below(10));
    }
    if (draws.Below(unusualOneIn) != 0)
        return text;
    switch (draws.Below(4)) {
        case 0: return text + "E" + std::to_string(draws.Between(-400, 400));
        case 1: return text + "e-" + std::to_string(draws.Between(4900, 4960));
        case 2: return text + "E" + std::to_string(draws.Between(300, 320));
        default: return "0";
    }
}

Workbook RandomBook(Draws& draws) {
    Workbook book;
    FillStartupContents(book);
    static constexpr int kModeCounts[] = {13, 8, 5};
    const int modeCount = kModeCounts[draws.Below(3)];
    book.state.ModeCount = modeCount;
    book.StringGrid1.setColCount(modeCount + 1);
    book.StringGrid2.setColCount(modeCount + 1);
    book.DecimalSeparator = draws.Below(8) == 0 ? ',' : '.';
    book.state.CoBasis = draws.Below(3);
    book.state.HcBasis = draws.Below(3);
    book.state.NoxBasis = draws.Below(3);
    book.state.PmText = draws.Below(3) == 0 ? "" : DecimalText(draws, 0, 1, book.DecimalSeparator, 10);
    struct Range {
        int low, high;
    };
    // Bh, Gah, T, Pa, PHI, CO, HC, NOX, P, WF
    static constexpr Range kRanges[] = {{1, 90},   {100, 1200}, {-30, 60}, {900, 1100}, {0, 100},
                                        {0, 2000}, {0, 800},    {0, 3000}, {0, 300},    {0, 0}};
    const char separator = book.DecimalSeparator;
    for (int col = 1; col <= modeCount; ++col)
        for (int row = 1; row <= 10; ++row)
            book.StringGrid1.setText(
                col, row, DecimalText(draws, kRanges[row - 1].low, kRanges[row - 1].high, separator, 1000));
    return book;
}

// Runs the compute on a random sheet; the file holds both sheets as the export writes them,
// then how the run ended.
void WriteRun(const std::filesystem::path& folder, int run, Draws& draws) {
    Workbook book = RandomBook(draws);
    std::string ending = "completed";
    try {
        ComputeResultSheet(book);
    } catch (const std::exception& error) {
        ending = std::string("failed: ") + error.what();
    }
    std::vector<std::string> lines = BuildExportLines(book);
    lines.push_back(ending);
    char name[32];
    std::snprintf(name, sizeof name, "run-%03d.txt", run);
    WriteLinesFile(folder / name, lines);
}

// Random texts read and written back in both forms, and narrowed to double before writing.
void WriteNumberTexts(const std::filesystem::path& folder, Draws& draws) {
    std::vector<std::string> lines;
    for (int i = 0; i < kNumberTexts; ++i) {
        const std::string text = DecimalText(draws, 0, draws.Below(2) == 0 ? 9 : 999999999, '.', 10);
        std::string line = text + "\t";
        try {
            const auto value = ParseNumber(text);
            line += FormatGeneral(value) + "\t" + FormatFixed4(value);
            line += "\t";
            line += FormatGeneral(NarrowToDouble(value));
        } catch (const std::exception& error) {
            line += error.what();
        }
        lines.push_back(line);
    }
    WriteLinesFile(folder / "number-texts.txt", lines);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Draws draws(20261217);
    for (int run = 0; run < kRuns; ++run)
        WriteRun(folder, run, draws);
    WriteNumberTexts(folder, draws);
    return 0;
}
