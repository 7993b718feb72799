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
#include "number/number_text.h"
#include "sheet_texts.h"
#include "sheets/startup_contents.h"

namespace {

using namespace emission;
using cross::Draws;
using cross::DecimalText;

constexpr int kRuns = 400;
constexpr int kNumberTexts = 20000;

Workbook RandomBook(Draws& draws) {
    Workbook book;
    FillStartupContents(book);
    static constexpr int kModeCounts[] = {13, 8, 5};
    const int modeCount = kModeCounts[draws.Below(3)];
    book.state.ModeCount = modeCount;
    book.testData.setColCount(modeCount + 1);
    book.results.setColCount(modeCount + 1);
    book.DecimalSeparator = draws.Below(8) == 0 ? ',' : '.';
    book.state.CoBasis = draws.Below(3);
    book.state.HcBasis = draws.Below(3);
    book.state.NoxBasis = draws.Below(3);
    book.state.PmText = draws.Below(3) == 0 ? "" : DecimalText(draws, 0, 1, book.DecimalSeparator, 10);
    const char separator = book.DecimalSeparator;
    for (int col = 1; col <= modeCount; ++col)
        for (int row = 1; row <= 10; ++row) {
            const cross::ValueRange range = cross::kDataRowRanges[row - 1];
            book.testData.setText(col, row, DecimalText(draws, range.low, range.high, separator, 1000));
        }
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
