#include "report/report_content.h"

#include <cmath>

#include "number/number_text.h"
#include "sheets/sheet_layout.h"

namespace emission::report {

namespace {

constexpr std::array<int, 3> kWeightedRateRows{result_row::kCoW, result_row::kHcW, result_row::kNoxW};
// The report's result table ends before the result line, which it shows as the verdicts.
constexpr int kLastResultTableRow = result_row::kPSum;

// Units of the test-data rows 1 to 10 and the result rows 1 to 22. The humidity terms, the NOx
// correction terms and the factor carry none of their own.
constexpr std::array<std::string_view, 10> kMeasuredUnits{
    "kg/h", "kg/h", "\u2103", "mbar", "%", "ppm", "ppm", "ppm", "kW", ""};
constexpr std::array<std::string_view, 22> kResultUnits{
    "kg/h", "kPa", "", "", "kg/h", "ppm", "ppm", "ppm", "g/h", "g/h", "", "", "", "g/h",
    "g/h", "g/h", "g/h", "g/h", "g/h", "g/h", "kW", "kW"};

struct LimitDefinition {
    LimitQuantity quantity;
    std::string_view text;
    double value;
};
constexpr std::array<LimitDefinition, 4> kLimitDefinitions{{
    {LimitQuantity::Co, "4.0", 4.0},
    {LimitQuantity::Hc, "1.1", 1.1},
    {LimitQuantity::Nox, "7.0", 7.0},
    {LimitQuantity::Pm, "0.15", 0.15},
}};

// A sheet number for drawing; 0 where the cell holds none or it lies beyond the double range.
double ChartValue(const Sheet& sheet, int col, int row, char separator) {
    try {
        const double value = ParseNumber(sheet.text(col, row), separator).roundedToDouble();
        return std::isfinite(value) ? value : 0.0;
    } catch (const ConversionError&) {
        return 0.0;
    }
}

double Quotient(double dividend, double divisor) { return divisor == 0.0 ? 0.0 : dividend / divisor; }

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

LimitResult Assess(const Workbook& book, const LimitDefinition& limit) {
    LimitResult result{limit.quantity, std::string(AssessedValueText(book, limit.quantity)), limit.text,
                       limit.value, std::nullopt};
    try {
        result.exceeds = ExceedsLimit(limit.quantity, result.valueText, book.DecimalSeparator);
    } catch (const ConversionError&) {
    }
    return result;
}

}  // namespace

std::vector<std::pair<EngineSpeed, int>> NominalOperatingPoints(int modeCount) {
    using enum EngineSpeed;
    switch (modeCount) {
    case 13:
        return {{Idle, 0},           {Intermediate, 10}, {Intermediate, 25}, {Intermediate, 50},
                {Intermediate, 75},  {Intermediate, 100}, {Idle, 0},         {Rated, 100},
                {Rated, 75},         {Rated, 50},        {Rated, 25},        {Rated, 10},
                {Idle, 0}};
    case 8:
        return {{Rated, 100},        {Rated, 75},        {Rated, 50},        {Rated, 10},
                {Intermediate, 100}, {Intermediate, 75}, {Intermediate, 50}, {Idle, 0}};
    case 5:
        return {{Rated, 100}, {Rated, 75}, {Rated, 50}, {Rated, 25}, {Rated, 10}};
    default:
        return {};
    }
}

ReportContent CollectReportContent(const Workbook& book) {
    const Sheet& data = book.testData;
    const Sheet& results = book.results;
    const char separator = book.DecimalSeparator;
    ReportContent content;
    content.modeCount = book.state.ModeCount;
    const int modes = content.modeCount;
    content.wetBasis = {book.state.CoBasis == 1, book.state.HcBasis == 1, book.state.NoxBasis == 1};
    content.pmText = book.state.PmText;
    content.measuredRows = TableRows(data, 1, modes, kMeasuredUnits.data(), kMeasuredUnits.size());
    content.resultRows = TableRows(results, 1, modes, kResultUnits.data(), kLastResultTableRow);

    for (const LimitDefinition& limit : kLimitDefinitions)
        if (limit.quantity != LimitQuantity::Pm || !book.state.PmText.empty())
            content.limits.push_back(Assess(book, limit));

    const double powerSum = ChartValue(results, modes, result_row::kPSum, separator);
    constexpr std::array<LimitQuantity, 3> kGases{LimitQuantity::Co, LimitQuantity::Hc, LimitQuantity::Nox};
    for (std::size_t gas = 0; gas < kGases.size(); ++gas) {
        content.contributions[gas].gas = kGases[gas];
        for (int col = 1; col <= modes; ++col)
            content.contributions[gas].modeShares.push_back(
                Quotient(ChartValue(results, col, kWeightedRateRows[gas], separator), powerSum));
    }

    const double noxSum = ChartValue(results, modes, result_row::kNoxSum, separator);
    const auto points = NominalOperatingPoints(modes);
    for (int col = 1; col <= modes && col <= static_cast<int>(points.size()); ++col) {
        const auto [speed, load] = points[static_cast<std::size_t>(col - 1)];
        content.modeMap.push_back({col, speed, load, ChartValue(data, col, data_row::kFactor, separator),
                                   Quotient(ChartValue(results, col, kWeightedRateRows[2], separator), noxSum)});
    }
    return content;
}

}  // namespace emission::report
