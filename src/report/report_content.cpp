/*
 * Copies an evaluated workbook into plain data for drawing, along two paths. Table cells and
 * assessed values travel as the sheet's own text, so their digits stay as they were, while the
 * charts get doubles read through ChartValue and Quotient, where unreadable cells and zero
 * divisors become 0. CollectReportContent joins both, taking cycle totals from the last mode's
 * column.
 */
#include "report/report_content.h"

#include <charconv>
#include <cmath>

#include "number/number_text.h"
#include "sheets/row_units.h"
#include "sheets/sheet_layout.h"

namespace emission::report {

namespace {

// Kept in the order CO, HC, NOx, the same as kGases below; the mode map also takes index 2 as NOx.
constexpr std::array<int, 3> kWeightedRateRows{result_row::kCoW, result_row::kHcW, result_row::kNoxW};
// The report's result table ends before the result line, which it shows as the verdicts.
constexpr int kLastResultTableRow = result_row::kPSum;



// A sheet number for drawing; 0 where the cell holds none or it lies beyond the double range.
double ChartValue(const Sheet& sheet, int col, int row, char separator) {
    try {
        const double value = ParseNumber(sheet.text(col, row), separator).roundedToDouble();
        // An infinity or NaN would spoil the chart scales, so it is drawn as 0 like an unreadable
        // cell.
        return std::isfinite(value) ? value : 0.0;
    } catch (const ConversionError&) {
        return 0.0;
    }
}

double Quotient(double dividend, double divisor) { return divisor == 0.0 ? 0.0 : dividend / divisor; }

// Unit i belongs to sheet row firstRow + i, so unitCount also sets how many rows are read: from
// row 1, ten units give rows 1 to 10.
std::vector<TableRow> TableRows(const Sheet& sheet, int firstRow, int modeCount,
                                const std::string_view* units, std::size_t unitCount) {
    std::vector<TableRow> rows;
    for (std::size_t i = 0; i < unitCount; ++i) {
        const int row = firstRow + static_cast<int>(i);
        TableRow tableRow{sheet.text(kHeadingCol, row), units[i], {}};
        for (int col = 1; col <= modeCount; ++col)
            tableRow.cells.push_back(sheet.text(col, row));
        rows.push_back(std::move(tableRow));
    }
    return rows;
}

// The quantity beside its Euro II limit; the limit's value for drawing is its text read as the
// nearest double, whatever the locale.
LimitResult Assess(const Workbook& book, LimitQuantity quantity) {
    // The result keeps this view as limitText, so the characters behind it must outlive the report
    // content.
    const std::string_view limit = EuroIiLimits().bands.front().limits[static_cast<std::size_t>(quantity)];
    LimitResult result{quantity, std::string(AssessedValueText(book, quantity)), limit, 0.0, std::nullopt};
    std::from_chars(limit.data(), limit.data() + limit.size(), result.limit);
    try {
        // The verdict is taken from the same text that is shown; if the conversion fails, exceeds
        // stays empty, which means "no number" and not "within the limit".
        result.exceeds = ExceedsLimit(limit, result.valueText, book.DecimalSeparator);
    } catch (const ConversionError&) {
    }
    return result;
}

}  // namespace

ReportContent CollectReportContent(const Workbook& book) {
    const Sheet& data = book.testData;
    const Sheet& results = book.results;
    const char separator = book.DecimalSeparator;
    ReportContent content;
    content.modeCount = book.state.ModeCount;
    const int modes = content.modeCount;
    content.wetBasis = {book.state.CoBasis == 1, book.state.HcBasis == 1, book.state.NoxBasis == 1};
    content.pmText = book.state.PmText;
    content.measuredRows = TableRows(data, 1, modes, kDataRowUnits.data(), kDataRowUnits.size());
    content.resultRows = TableRows(results, 1, modes, kResultRowUnits.data(), kLastResultTableRow);

    for (const LimitQuantity quantity : kLimitQuantities)
        if (quantity != LimitQuantity::Pm || !book.state.PmText.empty())
            content.limits.push_back(Assess(book, quantity));

    // Read from the last mode's column. A weighted rate of 12 over a sum of 40 gives that mode a
    // share of 0.3.
    const double powerSum = ChartValue(results, modes, result_row::kPSum, separator);
    constexpr std::array<LimitQuantity, 3> kGases{LimitQuantity::Co, LimitQuantity::Hc, LimitQuantity::Nox};
    for (std::size_t gas = 0; gas < kGases.size(); ++gas) {
        content.contributions[gas].gas = kGases[gas];
        for (int col = 1; col <= modes; ++col)
            content.contributions[gas].modeShares.push_back(
                Quotient(ChartValue(results, col, kWeightedRateRows[gas], separator), powerSum));
    }

    const double noxSum = ChartValue(results, modes, result_row::kNoxSum, separator);
    const CycleDefinition* cycle = CycleWithModes(modes);
    // Without a matching cycle this is 0 and the mode map stays empty; the loop below also stops
    // at the shorter of the two counts.
    const int mapped = cycle ? static_cast<int>(cycle->operatingPoints.size()) : 0;
    for (int col = 1; col <= modes && col <= mapped; ++col) {
        const auto [speed, load] = cycle->operatingPoints[static_cast<std::size_t>(col - 1)];
        content.modeMap.push_back({col, speed, load, ChartValue(data, col, data_row::kFactor, separator),
                                   Quotient(ChartValue(results, col, kWeightedRateRows[2], separator), noxSum)});
    }
    return content;
}

}  // namespace emission::report
