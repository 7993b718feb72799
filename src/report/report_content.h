#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/limit_assessment.h"
#include "sheets/cycle_table.h"
#include "sheets/workbook.h"

namespace emission::report {

// One row of the per-mode table: the sheet's row label and the cells of the mode columns, both
// as the sheet holds them (code page 936, whole), and the unit (code page 936; empty where the
// quantity has none of its own).
struct TableRow {
    std::string label;
    std::string_view unit;
    std::vector<std::string> cells;  // mode 1 first
};

// A weighted specific emission or the PM value beside its Euro II limit.
struct LimitResult {
    LimitQuantity quantity;
    std::string valueText;      // code page 936: what the verdict is taken from, whole
    std::string_view limitText; // "4.0", "1.1", "7.0", "0.15"
    double limit;
    // Whether the value exceeds its limit, decided as the assessment box decides it; none when
    // the text is no number (a PM text may be anything).
    std::optional<bool> exceeds;
};

// What each mode adds to a gas's weighted specific emission: its weighted mass rate divided by
// the cycle's weighted power (the power sum of the last mode), in g/kW.h. Values are doubles
// for drawing only; the digits shown come from the cells.
struct GasContributions {
    LimitQuantity gas;
    std::vector<double> modeShares;  // mode 1 first
};

// Where a mode sits on the engine map (its cycle's nominal operating point).
struct ModePoint {
    int mode;  // from 1
    EngineSpeed speed;
    int loadPercent;
    double weightingFactor;  // row 10, as a number (0 where the cell holds none)
    double noxShare;         // the mode's part of the cycle's weighted NOx, 0 to 1 for usual data
};

// Everything a test report shows of an evaluated workbook, gathered without drawing anything.
struct ReportContent {
    int modeCount = 0;
    std::array<bool, 3> wetBasis{};  // CO, HC, NOx: the concentration taken as wet (flag 1)
    std::string pmText;              // code page 936, as typed; empty for none
    std::vector<TableRow> measuredRows;  // test-data rows 1 to 10
    std::vector<TableRow> resultRows;    // result rows 1 to 22
    std::vector<LimitResult> limits;     // CO, HC, NOx, and PM when a PM text was entered
    std::array<GasContributions, 3> contributions;
    std::vector<ModePoint> modeMap;
};

// Gathers the report of a workbook whose compute run completed. A result-line value or sheet
// number that cannot be read draws as 0 in the charts; its text is shown as it stands.
ReportContent CollectReportContent(const Workbook& book);

}  // namespace emission::report
