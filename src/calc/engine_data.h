#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sheets/workbook.h"

namespace emission {

enum class Aspiration { Natural, Turbocharged };

// The engine's data that the judgement needs besides the sheets, kept for the run.
struct EngineData {
    std::optional<double> ratedPowerKw;  // kW as entered; none until the engineer enters one
    Aspiration aspiration = Aspiration::Natural;
};

// 自然吸气 or 增压, code page 936.
std::string_view AspirationName(Aspiration aspiration);

// The rated power in use: the one entered, else the power measured at the cycle's mode of rated
// speed and full load (13 modes: mode 8; 8 and 5 modes: mode 1).
struct RatedPower {
    std::optional<double> kw;  // none where the measured cell holds no number
    int measuredMode = 0;      // the mode it was measured at; 0 where it was entered
    // What every place that uses it says after "额定功率", code page 936: "60 kW，由试验人员输入",
    // "60.2 kW，取自工况 1 的实测功率", or "无法确定（工况 1 的 P_kW 不是数字）".
    std::string text;
};
RatedPower RatedPowerOf(const Workbook& book, const EngineData& engine);

}  // namespace emission
