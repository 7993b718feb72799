/*
 * Fills the result sheet in three stages: the per-mode rows column by column, then the running
 * sums across the columns, then the result line from the sums in the last mode column. Later
 * stages take their inputs from the cell texts that earlier ones wrote, so the order of the loops
 * and of the rows in kPerModeRows is part of the calculation. One WrittenResultValues is shared by
 * the writes here and by PerModeQuantities, which reads earlier rows back through it.
 */
#include "calc/compute_run.h"

#include <array>
#include <string>
#include <utility>

#include "calc/per_mode.h"
#include "calc/written_result_values.h"
#include "number/number_text.h"
#include "sheets/sheet_layout.h"

namespace emission {

namespace {

using Quantity = double (PerModeQuantities::*)(std::int32_t) const;

using namespace result_row;

// Result rows in calling order, each with its per-mode function.
constexpr std::array<std::pair<int, Quantity>, 18> kPerModeRows{{
    {kGexh, &PerModeQuantities::calcGexh},      {kPs, &PerModeQuantities::calcPs},
    {kPSteam, &PerModeQuantities::calcPSteam},  {kRhCal, &PerModeQuantities::calcRhCal},
    {kGahDry, &PerModeQuantities::calcGahDry},  {kCoWet, &PerModeQuantities::calcCoWet},
    {kNoxWet, &PerModeQuantities::calcNoxWet},  {kHcWet, &PerModeQuantities::calcHcWet},
    {kCoC, &PerModeQuantities::calcCoC},        {kHcC, &PerModeQuantities::calcHcC},
    {kNoxC1, &PerModeQuantities::calcNoxC1},    {kNoxC2, &PerModeQuantities::calcNoxC2},
    {kKNox, &PerModeQuantities::calcKNox},      {kNoxC, &PerModeQuantities::calcNoxC},
    {kCoW, &PerModeQuantities::calcCoW},        {kHcW, &PerModeQuantities::calcHcW},
    {kNoxW, &PerModeQuantities::calcNoxW},      {kPW, &PerModeQuantities::calcPW},
}};

// The sum row at a column holds its own value one column to the left plus the source row at that
// column.
struct RunningSum {
    int sumRow;
    int sourceRow;
};
constexpr std::array<RunningSum, 4> kRunningSums{{{kCoSum, kCoW}, {kHcSum, kHcW}, {kNoxSum, kNoxW}, {kPSum, kPW}}};

struct ResultLineValue {
    int col;
    int sumRow;
    const char* prefix;
};
constexpr std::array<ResultLineValue, 3> kResultLineValues{
    {{result_line_col::kCo, kCoSum, "CO:"}, {result_line_col::kHc, kHcSum, "HC:"}, {result_line_col::kNox, kNoxSum, "NOx:"}}};

}  // namespace

void ComputeResultSheet(Workbook& book) {
    const std::int32_t modeCount = book.state.ModeCount;
    const char separator = book.DecimalSeparator;
    Sheet& results = book.results;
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
    for (std::int32_t col = kFirstModeCol; col <= modeCount; ++col)
        for (const auto& [row, quantity] : kPerModeRows)
            writeGeneral(col, row, (quantities.*quantity)(col));

    // The first sum is the source text copied unchanged, not reformatted. Source values 1.5, 2 and
    // 3 give sums 1.5, 3.5 and 6.5; since the previous sum is read back from its cell, its
    // rounding to text carries into the next one.
    for (const RunningSum& sum : kRunningSums) {
        if (modeCount >= kFirstModeCol)
            written.writeText(results, kFirstModeCol, sum.sumRow, results.text(kFirstModeCol, sum.sourceRow));
        for (std::int32_t col = kFirstModeCol + 1; col <= modeCount; ++col) {
            const Ext previous = read(col - 1, sum.sumRow);
            writeGeneral(col, sum.sumRow, previous + read(col, sum.sourceRow));
        }
    }

    // The column modeCount holds the complete sums, so an emission sum of 12 over a power sum of 4
    // puts 3 behind the prefix.
    for (const ResultLineValue& value : kResultLineValues) {
        const Ext emitted = read(modeCount, value.sumRow);
        const Ext quotient = emitted / read(modeCount, kPSum);
        written.writeText(results, value.col, kResultLine, value.prefix + FormatFixed4(quotient, separator));
    }
    // Without a PM text the PM cell is not written.
    if (!book.state.PmText.empty())
        written.writeText(results, result_line_col::kPm, kResultLine, "PM:" + book.state.PmText);
    written.writeText(results, result_line_col::kUnit, kResultLine, "g/kW.h");
}

}  // namespace emission
