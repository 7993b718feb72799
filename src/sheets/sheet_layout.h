#pragma once

// Where everything stands on the two sheets. Column 0 holds the row headings and row 0 the mode
// numbers; mode i is column i.
namespace emission {

inline constexpr int kMaxModeCount = 13;  // modes of the longest cycle
inline constexpr int kHeadingCol = 0;  // the row headings
inline constexpr int kHeadingRow = 0;  // the mode numbers
inline constexpr int kFirstModeCol = 1;

// Rows of the test-data sheet: the nine measured quantities, then the weighting factors, whose
// heading names the cycle.
namespace data_row {
enum : int { kBh = 1, kGah, kT, kPa, kPhi, kCo, kHc, kNox, kP, kFactor };
inline constexpr int kFirstMeasured = kBh;
inline constexpr int kLastMeasured = kP;
}  // namespace data_row
inline constexpr int kDataSheetRows = data_row::kFactor + 1;

// Rows of the result sheet: the per-mode quantities, the running sums and the result line.
namespace result_row {
enum : int {
    kGexh = 1, kPs, kPSteam, kRhCal, kGahDry, kCoWet, kNoxWet, kHcWet, kCoC, kHcC, kNoxC1, kNoxC2,
    kKNox, kNoxC, kCoW, kHcW, kNoxW, kCoSum, kHcSum, kNoxSum, kPW, kPSum, kResultLine
};
}  // namespace result_row
inline constexpr int kResultSheetRows = result_row::kResultLine + 1;

// The cells of the result line: CO, HC and NOx with their labels, the PM text, the unit.
namespace result_line_col {
enum : int { kCo = 1, kHc, kNox, kPm, kUnit };
}  // namespace result_line_col

}  // namespace emission
