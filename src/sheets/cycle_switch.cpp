#include "sheets/cycle_switch.h"

#include <string>

namespace emission {

namespace {

constexpr int kHeadingCol = 0;
constexpr int kFactorRow = 10;

void SetDataColumns(Workbook& book, const CycleDefinition& cycle, const CycleSwitchWindowSteps& window) {
    const int columnCount = cycle.modeCount + 1;
    book.StringGrid1.setColCount(columnCount);
    window.showDataColumns(columnCount);
}

}  // namespace

const CycleDefinition* NextCycle(std::string_view row10Heading) {
    if (row10Heading == Cycle13().heading)
        return &Cycle8();
    if (row10Heading == Cycle5().heading)
        return &Cycle13();
    if (row10Heading == Cycle8().heading)
        return &Cycle5();
    return nullptr;
}

void SwitchCycle(Workbook& book, const CycleDefinition& cycle, const CycleSwitchWindowSteps& window) {
    book.state.ModeCount = cycle.modeCount;
    if (cycle.heading == Cycle8().heading) {
        SetDataColumns(book, cycle, window);
        window.setDataPanelWidth(cycle.panelWidth);
    } else {
        window.setDataPanelWidth(cycle.panelWidth);
        SetDataColumns(book, cycle, window);
    }
    book.StringGrid1.setText(kHeadingCol, kFactorRow, std::string(cycle.heading));
    for (std::size_t i = 0; i < cycle.weightingFactors.size(); ++i)
        book.StringGrid1.setText(static_cast<int>(i) + 1, kFactorRow, std::string(cycle.weightingFactors[i]));
    book.StringGrid2.setColCount(cycle.modeCount + 1);
    window.showResultColumns(cycle.modeCount + 1);
    window.setResultPanelWidth(cycle.panelWidth);
    window.setCaption(cycle.caption);
}

void StepCycle(Workbook& book, const CycleSwitchWindowSteps& window) {
    if (const CycleDefinition* next = NextCycle(book.StringGrid1.text(kHeadingCol, kFactorRow)))
        SwitchCycle(book, *next, window);
    window.runClearCommand();
}

}  // namespace emission
