#include "calc/compute_run.h"

#include <array>
#include <string>
#include <utility>

#include "calc/per_mode.h"
#include "calc/written_result_values.h"
#include "number/number_text.h"

namespace emission {

namespace {

using Quantity = double (PerModeQuantities::*)(std::int32_t) const;

// Result rows in calling order, each with its per-mode function.
constexpr std::array<std::pair<int, Quantity>, 18> kPerModeRows{{
    {1, &PerModeQuantities::CalcGexh},    {2, &PerModeQuantities::CalcPs},
    {3, &PerModeQuantities::CalcPSteam},  {4, &PerModeQuantities::CalcRhCal},
    {5, &PerModeQuantities::CalcGahDry},  {6, &PerModeQuantities::CalcCoWet},
    {7, &PerModeQuantities::CalcNoxWet},  {8, &PerModeQuantities::CalcHcWet},
    {9, &PerModeQuantities::CalcCoC},     {10, &PerModeQuantities::CalcHcC},
    {11, &PerModeQuantities::CalcNoxC1},  {12, &PerModeQuantities::CalcNoxC2},
    {13, &PerModeQuantities::CalcKNox},   {14, &PerModeQuantities::CalcNoxC},
    {15, &PerModeQuantities::CalcCoW},    {16, &PerModeQuantities::CalcHcW},
    {17, &PerModeQuantities::CalcNoxW},   {21, &PerModeQuantities::CalcPW},
}};

struct RunningSum {
    int sumRow;
    int sourceRow;
};
constexpr std::array<RunningSum, 4> kRunningSums{{{18, 15}, {19, 16}, {20, 17}, {22, 21}}};

constexpr int kPowerSumRow = 22;
constexpr int kResultLineRow = 23;

struct ResultLineValue {
    int col;
    int sumRow;
    const char* prefix;
};
constexpr std::array<ResultLineValue, 3> kResultLineValues{{{1, 18, "CO:"}, {2, 19, "HC:"}, {3, 20, "NOx:"}}};

}  // namespace

void ComputeResultSheet(Workbook& book) {
    const std::int32_t modeCount = book.state.ModeCount;
    const char separator = book.DecimalSeparator;
    Sheet& results = book.StringGrid2;
    // Every number written is read back from its text by what follows; the written values spare
    // converting those texts again.
    WrittenResultValues written;
    const auto read = [&](int col, int row) { return written.read(results, col, row, separator); };
    NumberBuffer buffer;
    const auto writeGeneral = [&](int col, int row, Ext value) {
        const GeneralForm form = FormatGeneralWithValue(buffer, value, separator);
        written.write(results, col, row, form.text, form.value);
    };

    const PerModeQuantities quantities(book, &written);
    for (std::int32_t col = 1; col <= modeCount; ++col)
        for (const auto& [row, quantity] : kPerModeRows)
            writeGeneral(col, row, (quantities.*quantity)(col));

    for (const RunningSum& sum : kRunningSums) {
        if (modeCount >= 1)
            written.writeText(results, 1, sum.sumRow, results.text(1, sum.sourceRow));
        for (std::int32_t col = 2; col <= modeCount; ++col) {
            const Ext previous = read(col - 1, sum.sumRow);
            writeGeneral(col, sum.sumRow, previous + read(col, sum.sourceRow));
        }
    }

    for (const ResultLineValue& value : kResultLineValues) {
        const Ext emitted = read(modeCount, value.sumRow);
        const Ext quotient = emitted / read(modeCount, kPowerSumRow);
        written.writeText(results, value.col, kResultLineRow, value.prefix + FormatFixed4(quotient, separator));
    }
    if (!book.state.PmText.empty())
        written.writeText(results, 4, kResultLineRow, "PM:" + book.state.PmText);
    written.writeText(results, 5, kResultLineRow, "g/kW.h");
}

}  // namespace emission
