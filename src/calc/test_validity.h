#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/engine_data.h"
#include "sheets/workbook.h"

namespace emission {

// The band of the atmospheric factor fa within which a mode is valid, both ends included.
inline constexpr double kLowestFa = 0.96;
inline constexpr double kHighestFa = 1.06;
// What the weighting factors may add up to: 1 within 0.0002, both ends included.
inline constexpr double kLowestFactorSum = 0.9998;
inline constexpr double kHighestFactorSum = 1.0002;

// One value of the validity table, code page 936 texts.
struct CheckedValue {
    std::optional<double> value;  // as shown; none where it does not apply or cannot be computed
    // The digits shown, "—" where the value does not apply (λ without fuel flow, BSFC without
    // power), or "无法计算（<why>）", naming the cell.
    std::string text;
    bool flagged = false;  // outside its band or range, or not computable
};

// The checks of one mode.
struct ModeValidity {
    CheckedValue fa;      // three decimals
    CheckedValue lambda;  // λ = Gah / (Bh × 14.5), two decimals
    CheckedValue bsfc;    // Bh × 1000 / P in g/kW.h, one decimal
    // Plausibility warnings, each beginning "工况 <n>：" (they make no verdict).
    std::vector<std::string> warnings;
};

// Whether the test itself was valid, from the cells already there: the test-data sheet and the
// result sheet's Ps row (the compute run's). Every value in double precision, each shown with
// fixed decimals and decided on the value shown, so that every machine decides alike.
struct TestValidity {
    std::vector<ModeValidity> modes;  // mode 1 first
    CheckedValue factorSum;           // four decimals
    RatedPower ratedPower;            // what the BSFC check takes as the rated power
    Aspiration aspiration = Aspiration::Natural;
    bool valid = false;
    // "有效", or "无效：" with the reasons joined by "；" ("无效：工况 3、5 的 fa 超出 0.96–1.06").
    std::string summary;
    // The reasons the test is invalid, then the plausibility warnings of every mode.
    std::vector<std::string> messages;
};

// fa per mode: naturally aspirated (99 / ps) × (T / 298)^0.7, turbocharged (99 / ps)^0.7 ×
// (T / 298)^1.5, where ps = P_Air_mbar / 10 − (PHI / 100) × Ps in kPa (dry atmospheric pressure)
// and T = T_Air_℃ + 273.15 in K; valid when kLowestFa ≤ fa ≤ kHighestFa at every mode and the
// weighting factors add up to 1 within 0.0002. A value that cannot be computed (a
// cell that is no number, ps ≤ 0, T at or below absolute zero, a result beyond the double range)
// makes the test invalid. Warnings: λ below 1.0 or above 10 at a mode with power, BSFC outside
// 150 to 400 g/kW.h at a mode with at least 10 % of the rated power, a negative flow,
// concentration or power, PHI outside 0 to 100, no fuel or no air flow.
TestValidity AssessTestValidity(const Workbook& book, const EngineData& engine);

}  // namespace emission
