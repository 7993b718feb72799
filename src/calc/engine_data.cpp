/*
 * Settles the rated power together with the wording that explains where it came from, so that
 * number and text agree. An entered power wins and the test data sheet is then not read; otherwise
 * the power is read from one mode column of that sheet.
 */
#include "calc/engine_data.h"

#include "calc/cell_reading.h"
#include "sheets/cycle_table.h"
#include "sheets/sheet_layout.h"

namespace emission {

std::string_view AspirationName(Aspiration aspiration) {
    return aspiration == Aspiration::Natural ? "\xD7\xD4\xC8\xBB\xCE\xFC\xC6\xF8" : "\xD4\xF6\xD1\xB9";
}

RatedPower RatedPowerOf(const Workbook& book, const EngineData& engine) {
    const char separator = book.DecimalSeparator;
    RatedPower rated;
    if (engine.ratedPowerKw) {
        rated.kw = engine.ratedPowerKw;
        rated.text = ShortestText(*rated.kw, separator) +
                     " kW\xA3\xAC\xD3\xC9\xCA\xD4\xD1\xE9\xC8\xCB\xD4\xB1\xCA\xE4\xC8\xEB";  // kW，由试验人员输入
        return rated;
    }
    const CycleDefinition* cycle = CycleWithModes(book.state.ModeCount);
    // A mode count that matches no known cycle falls back to the first mode column.
    rated.measuredMode = cycle ? RatedFullLoadMode(*cycle) : kFirstModeCol;
    const std::string mode = std::to_string(rated.measuredMode);
    const CellReading power = ReadCellAsDouble(book.testData, rated.measuredMode, data_row::kP, separator);
    // A cell without a number leaves kw empty here, and the text then carries the problem.
    rated.kw = power.value;
    if (power.value)  // kW，取自工况 <n> 的实测功率
        rated.text = ShortestText(*power.value, separator) + " kW\xA3\xAC\xC8\xA1\xD7\xD4\xB9\xA4\xBF\xF6 " + mode +
                     " \xB5\xC4\xCA\xB5\xB2\xE2\xB9\xA6\xC2\xCA";
    else  // 无法确定（工况 <n> 的 <problem>）
        rated.text = "\xCE\xDE\xB7\xA8\xC8\xB7\xB6\xA8\xA3\xA8\xB9\xA4\xBF\xF6 " + mode +
                     " \xB5\xC4 " + power.problem + "\xA3\xA9";
    return rated;
}

}  // namespace emission
