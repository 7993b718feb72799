// The export text of an evaluated 13-mode workbook (the test data and every result row): as the
// window builds it, the lines (BuildExportLines) and then their text with the line breaks
// (JoinLines), and as emission-batch builds it, straight into one text kept from file to file
// (BuildExportText). Both give the same bytes, checked before timing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calc/compute_run.h"
#include "exchange/export_text.h"
#include "exchange/line_file_writer.h"
#include "number/number_text.h"
#include "sheets/startup_contents.h"

namespace {

using namespace emission;

Workbook EvaluatedThirteenModeBook() {
    Workbook book;
    FillStartupContents(book);
    for (int mode = 1; mode <= 13; ++mode) {
        const double i = mode;
        const double values[] = {5 + 3.7 * i, 250 + 41.3 * i, 18.5 + 0.7 * i, 1003.2, 35 + 2.1 * i,
                                 120 + 37.9 * i, 40 + 5.3 * i, 300 + 61.7 * i, 10 + 17.3 * i};
        for (int row = 1; row <= 9; ++row)
            book.testData.setText(mode, row, FormatGeneral(values[row - 1]));
    }
    book.state.PmText = "0.12";
    ComputeResultSheet(book);
    return book;
}

// Skips the benchmark unless the two ways give the same text.
bool SameTextBothWays(benchmark::State& state, const Workbook& book) {
    std::string text;
    BuildExportText(book, text);
    if (text.empty() || text != JoinLines(BuildExportLines(book))) {
        state.SkipWithError("the two ways gave different texts");
        return false;
    }
    return true;
}

void BM_ExportLinesThenJoined(benchmark::State& state) {
    const Workbook book = EvaluatedThirteenModeBook();
    if (!SameTextBothWays(state, book))
        return;
    for (auto _ : state) {
        const std::string text = JoinLines(BuildExportLines(book));
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ExportLinesThenJoined)->Unit(benchmark::kMicrosecond);

void BM_ExportText(benchmark::State& state) {
    const Workbook book = EvaluatedThirteenModeBook();
    if (!SameTextBothWays(state, book))
        return;
    std::string text;
    for (auto _ : state) {
        BuildExportText(book, text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ExportText)->Unit(benchmark::kMicrosecond);

}  // namespace
