// Time of one full compute run over a 13-mode sheet (per-mode rows, running sums, result line).
#include <benchmark/benchmark.h>

#include <string>

#include "calc/compute_run.h"
#include "number/number_text.h"
#include "sheets/startup_contents.h"

namespace {

emission::Workbook ThirteenModeBook() {
    emission::Workbook book;
    emission::FillStartupContents(book);
    for (int mode = 1; mode <= 13; ++mode) {
        const double i = mode;
        // Each value but the fourth, fixed at 1003.2, grows linearly with the mode, so no two
        // modes share a column: the first runs from 8.7 at mode 1 to 53.1 at mode 13.
        const double values[] = {5 + 3.7 * i, 250 + 41.3 * i, 18.5 + 0.7 * i, 1003.2, 35 + 2.1 * i,
                                 120 + 37.9 * i, 40 + 5.3 * i, 300 + 61.7 * i, 10 + 17.3 * i};
        for (int row = 1; row <= 9; ++row)
            book.testData.setText(mode, row, emission::FormatGeneral(values[row - 1]));
    }
    book.state.PmText = "0.12";
    return book;
}

void BM_ComputeResultSheet13Modes(benchmark::State& state) {
    emission::Workbook book = ThirteenModeBook();
    emission::ComputeResultSheet(book);
    // An untimed run must leave this unit text in the results. After SkipWithError the loop below
    // makes no iterations, so no early return is needed.
    if (book.results.text(5, 23) != "g/kW.h")
        state.SkipWithError("compute run did not complete");
    // The book is built once, outside the timing; each iteration computes again over the previous
    // results.
    for (auto _ : state) {
        emission::ComputeResultSheet(book);
        benchmark::DoNotOptimize(book.results.text(1, 23).data());
    }
}
BENCHMARK(BM_ComputeResultSheet13Modes)->Unit(benchmark::kMicrosecond);

}  // namespace
