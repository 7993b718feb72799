#pragma once

#include <array>
#include <optional>
#include <string>

#include "calc/engine_data.h"
#include "calc/limit_sets.h"
#include "sheets/workbook.h"

namespace emission {

// The result line judged against a chosen limit set, at the engine's rated power.
struct LimitJudgement {
    const LimitSet* set = nullptr;
    RatedPower ratedPower;
    std::optional<LimitBand> band;  // none where the rated power lies in no band of the set
    // The band and the rated power it was chosen by, code page 936: "37≤P<75 kW（额定功率 60.2 kW，
    // 取自工况 1 的实测功率）", or kOutsideEveryBandText with the rated power likewise.
    std::string bandText;
    std::string cycleWarning;  // CycleWarning's, empty where the set is made for the cycle
    // CO, HC, NOx, PM: whether each exceeds its limit; none where no band applies, and for PM
    // where no PM text was entered.
    std::array<std::optional<bool>, 4> exceeds;
};

// Whether the result line's CO, HC and NOx texts and a non-empty PmText (AssessedValueText's,
// whole) exceed the band's limits; none for PM where no PM text was entered. A value text that is
// no number raises ConversionError, in the order CO, HC, NOx, PM.
std::array<std::optional<bool>, 4> ExceedancesOf(const Workbook& book, const LimitBand& band);

// Judges the result line's CO, HC and NOx texts and a non-empty PmText (AssessedValueText's, whole)
// against the band of the choice at the rated power. A value text that is no number raises
// ConversionError, in the order CO, HC, NOx, PM.
LimitJudgement JudgeResultLine(const Workbook& book, const LimitChoice& choice, const EngineData& engine);

}  // namespace emission
