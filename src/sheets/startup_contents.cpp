/*
 * Writes the headings, weighting factors and state values of a fresh evaluation, and empties or
 * probes the measured block of the test-data sheet. FillStartupContents sets ModeCount but leaves
 * both sheets' column counts as they are. ClearTestData and HoldsTestData walk the same cells, so
 * their bounds must change together.
 */
#include "sheets/startup_contents.h"

#include <array>
#include <string>

#include "sheets/cycle_table.h"
#include "sheets/sheet_layout.h"

namespace emission {

namespace {

// Code page 936 bytes; "\xA1\xE6" is the degree-Celsius sign.
constexpr std::array<const char*, kDataSheetRows - 1> kDataLabels{
    "Bh_kg/h", "Gah_kg/h", "T_Air_\xA1\xE6", "P_Air_mbar", "PHI_%",
    "CO_ppm",  "HC_ppm",   "NOX_ppm",        "P_kW",       "WF_g_13"};

constexpr std::array<const char*, kResultSheetRows - 1> kResultLabels{
    "Gexh",   "Ps",     "P_STEAM", "RH_CAL",  "GAH_DRY", "CO_WET", "NOX_WET", "HC_WET",
    "CO_C",   "HC_C",   "NOX_C1",  "NOX_C2",  "K_NOX",   "NOX_C",  "CO_W",    "HC_W",
    "NOX_W",  "CO_SUM", "HC_SUM",  "NOX_SUM", "P_W",     "P_SUM",  "TATLE"};

void FillHeadings(Sheet& sheet, const auto& labels) {
    // All 13 numbers are written whatever the column count, as setText also accepts hidden cells.
    for (int mode = 1; mode <= kMaxModeCount; ++mode)
        sheet.setText(mode, kHeadingRow, std::to_string(mode));
    sheet.setText(kHeadingCol, kHeadingRow, "MODE");
    // Row 0 is taken by the mode numbers, so label i goes to row i + 1: index 9, "WF_g_13", lands
    // in row 10, kFactor.
    for (std::size_t i = 0; i < labels.size(); ++i)
        sheet.setText(kHeadingCol, static_cast<int>(i) + 1, labels[i]);
}

}  // namespace

void FillStartupContents(Workbook& book) {
    FillHeadings(book.testData, kDataLabels);
    FillHeadings(book.results, kResultLabels);
    const auto& factors = Cycle13().weightingFactors;
    for (std::size_t i = 0; i < factors.size(); ++i)
        book.testData.setText(kFirstModeCol + static_cast<int>(i), data_row::kFactor, std::string(factors[i]));
    book.state.CoBasis = 1;
    book.state.HcBasis = 0;
    book.state.NoxBasis = 0;
    book.state.ModeCount = Cycle13().modeCount;
}

void ClearTestData(Workbook& book) {
    Sheet& sheet = book.testData;
    // Every write raises the sheet's change count, even for a cell that is already empty.
    for (int row = data_row::kFirstMeasured; row <= data_row::kLastMeasured; ++row)
        for (int col = kFirstModeCol; col < sheet.colCount(); ++col)
            sheet.setText(col, row, std::string());
}

bool HoldsTestData(const Workbook& book) {
    const Sheet& sheet = book.testData;
    for (int row = data_row::kFirstMeasured; row <= data_row::kLastMeasured; ++row)
        for (int col = kFirstModeCol; col < sheet.colCount(); ++col)
            if (!sheet.text(col, row).empty())
                return true;
    return false;
}

}  // namespace emission
