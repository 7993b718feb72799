/*
 * Steps the workbook round its test cycles; NextCycle goes by the heading text alone, not by
 * ModeCount, so the heading SetCycle writes decides the following step.
 */
#include "sheets/cycle_switch.h"

#include <string>

#include "sheets/sheet_layout.h"

namespace emission {

const CycleDefinition* NextCycle(const Workbook& book) {
    const std::string& heading = book.testData.text(kHeadingCol, data_row::kFactor);
    if (heading == Cycle13().heading)
        return &Cycle8();
    if (heading == Cycle5().heading)
        return &Cycle13();
    if (heading == Cycle8().heading)
        return &Cycle5();
    return nullptr;
}

void SetCycle(Workbook& book, const CycleDefinition& cycle) {
    book.state.ModeCount = cycle.modeCount;
    // The extra column holds the headings: 13 modes give 14 columns, numbered 0 to 13.
    book.testData.setColCount(cycle.modeCount + 1);
    book.testData.setText(kHeadingCol, data_row::kFactor, std::string(cycle.heading));
    for (std::size_t i = 0; i < cycle.weightingFactors.size(); ++i)
        book.testData.setText(kFirstModeCol + static_cast<int>(i), data_row::kFactor,
                              std::string(cycle.weightingFactors[i]));
    book.results.setColCount(cycle.modeCount + 1);
}

}  // namespace emission
