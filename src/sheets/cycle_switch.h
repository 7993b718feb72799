#pragma once

#include <functional>
#include <string_view>

#include "sheets/cycle_table.h"
#include "sheets/workbook.h"

namespace emission {

// The window's parts of a cycle switch. SwitchCycle calls each one at its place in the order of
// the switch, so the window keeps no order of its own. All of them must be set.
struct CycleSwitchWindowSteps {
    // StringGrid1's column count has just been set to the given count: the grid shows it now
    // (and moves its current cell into range when it shrank below it).
    std::function<void(int columnCount)> showDataColumns;
    std::function<void(int width)> setDataPanelWidth;  // GroupBox1
    // The same for StringGrid2.
    std::function<void(int columnCount)> showResultColumns;
    std::function<void(int width)> setResultPanelWidth;  // GroupBox2
    std::function<void(std::string_view caption)> setCaption;  // UTF-8
    // The clear command, run by triggering its menu item; it clears through ClearTestData.
    std::function<void()> runClearCommand;
};

// The cycle that follows the one named by the heading of row 10, compared byte for byte in the
// order "WF_g_13" (to 8 modes), "WF_g_5" (to 13), "WF_g_8" (to 5); none for any other heading.
const CycleDefinition* NextCycle(std::string_view row10Heading);

// Switches the workbook and the window to the cycle, in this order: ModeCount; StringGrid1's
// column count and GroupBox1's width (the column count first for the 8-mode cycle, the width
// first for the others); the heading of row 10; the weighting factors into row 10, column 1
// first; StringGrid2's column count; GroupBox2's width; the caption. Cells beyond the new column
// counts keep their texts.
void SwitchCycle(Workbook& book, const CycleDefinition& cycle, const CycleSwitchWindowSteps& window);

// A release on the heading of row 10: switches to the next cycle when the heading names one, and
// then runs the clear command in every case.
void StepCycle(Workbook& book, const CycleSwitchWindowSteps& window);

}  // namespace emission
