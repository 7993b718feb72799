/*
 * Checks JudgeResultLine, which finds the band of a limit set that fits the engine's rated power
 * and compares the four values of the result line with that band's limits. The power comes from
 * the caller or, if none is entered, from the measured modes, and the band text names which of the
 * two it was. A verdict is true for a value above its limit, false for one that passes and empty
 * where nothing was judged.
 */
#include "calc/limit_judgement.h"

#include <gtest/gtest.h>

#include "number/number_text.h"
#include "sheets/sheet_layout.h"
#include "test_book.h"

namespace emission {
namespace {

using Verdicts = std::array<std::optional<bool>, 4>;

// ≤ is "\xA1\xDC" in code page 936; 不限功率, 不在该标准的功率范围内 and （额定功率 … ） as below.
#define LE "\xA1\xDC"
#define RATED "\xA3\xA8\xB6\xEE\xB6\xA8\xB9\xA6\xC2\xCA "
#define CLOSE "\xA3\xA9"
// ，由试验人员输入 and ，取自工况 1 的实测功率
#define ENTERED "\xA3\xAC\xD3\xC9\xCA\xD4\xD1\xE9\xC8\xCB\xD4\xB1\xCA\xE4\xC8\xEB"
#define MEASURED_AT_1 "\xA3\xAC\xC8\xA1\xD7\xD4\xB9\xA4\xBF\xF6 1 \xB5\xC4\xCA\xB5\xB2\xE2\xB9\xA6\xC2\xCA"

// The 8-mode cycle with mode 1 (rated speed, full load) at 100 kW and a result line.
Workbook EightModeBook(const char* co, const char* hc, const char* nox, const char* pm) {
    Workbook book = testing::MakeBook(8);
    for (int col = 1; col <= 8; ++col)
        testing::SetMode(book, col, {});
    // The result line is written directly, without a computation; the modes above only supply the
    // cycle and the measured power.
    book.results.setText(result_line_col::kCo, result_row::kResultLine, std::string("CO:") + co);
    book.results.setText(result_line_col::kHc, result_row::kResultLine, std::string("HC:") + hc);
    book.results.setText(result_line_col::kNox, result_row::kResultLine, std::string("NOx:") + nox);
    book.state.PmText = pm;
    return book;
}

// The custom limit texts stay empty, as they matter only for the custom set.
LimitChoice Choice(std::string_view key) { return {FindLimitSet(key), {}}; }

TEST(LimitJudgement, VerdictsByTheBandOfTheMeasuredRatedPowerAndEqualPasses) {
    // 75≤P<130: CO 5.0, HC 1.0, NOx 6.0, PM 0.3.
    const Workbook book = EightModeBook("5.0000", "1.0001", "6.0000", "0.3");
    const LimitJudgement judgement = JudgeResultLine(book, Choice("eu-nonroad-ii"), {});
    EXPECT_EQ(judgement.set->key, "eu-nonroad-ii");
    // In the order CO, HC, NOx, PM: only HC lies above its limit, 1.0001 against 1.0.
    EXPECT_EQ(judgement.exceeds, (Verdicts{false, true, false, false}));
    EXPECT_EQ(judgement.bandText, "75" LE "P<130 kW" RATED "100 kW" MEASURED_AT_1 CLOSE);
    EXPECT_EQ(judgement.cycleWarning, "");
    EXPECT_EQ(judgement.ratedPower.measuredMode, 1);
}

// The entered 18 kW wins over the 100 kW measured in mode 1. It also sits exactly on the band's
// lower bound, which belongs to the band.
TEST(LimitJudgement, AnEnteredRatedPowerChoosesTheBand) {
    const Workbook book = EightModeBook("5.4", "1.5", "8.0", "0.81");
    const LimitJudgement judgement = JudgeResultLine(book, Choice("eu-nonroad-ii"), {18.0, Aspiration::Natural});
    EXPECT_EQ(judgement.exceeds, (Verdicts{false, false, false, true}));
    EXPECT_EQ(judgement.bandText, "18" LE "P<37 kW" RATED "18 kW" ENTERED CLOSE);
}

TEST(LimitJudgement, OutsideEveryBandThereAreNoVerdicts) {
    const Workbook book = EightModeBook("50", "50", "50", "50");
    const LimitJudgement judgement = JudgeResultLine(book, Choice("eu-nonroad-i"), {36.0, Aspiration::Natural});
    EXPECT_FALSE(judgement.band.has_value());
    // Four empty verdicts, not four times false: values of 50 must not look as if they had passed.
    EXPECT_EQ(judgement.exceeds, Verdicts{});
    EXPECT_EQ(judgement.bandText, std::string(kOutsideEveryBandText) + RATED "36 kW" ENTERED CLOSE);
}

TEST(LimitJudgement, ASetChosenForACycleItDoesNotNameStillJudgesWithAWarning) {
    const Workbook book = EightModeBook("4.0000", "1.1000", "7.0001", "");
    const LimitJudgement judgement = JudgeResultLine(book, LimitChoice{}, {});
    // The default choice is the Euro II set. CO and HC equal their limits and pass, and the empty
    // PM text gets no verdict.
    EXPECT_EQ(judgement.exceeds, (Verdicts{false, false, true, std::nullopt}));
    EXPECT_EQ(judgement.cycleWarning, CycleWarning(EuroIiLimits(), 8));
    // Needed beside the comparison above, which would also hold if both warnings were empty.
    EXPECT_NE(judgement.cycleWarning, "");
}

TEST(LimitJudgement, CustomLimitsAndValuesThatAreNoNumber) {
    const LimitChoice custom{FindLimitSet(kCustomLimitsKey), {"1", "0.1", "2", "0.05"}};
    EXPECT_EQ(JudgeResultLine(EightModeBook("1.0000", "0.1001", "2.0000", "0.05"), custom, {}).exceeds,
              (Verdicts{false, true, false, false}));
    EXPECT_THROW(JudgeResultLine(EightModeBook("1.0000", "x", "2.0000", ""), custom, {}), ConversionError);
    // Unlike an empty PM text, one that is no number raises an error.
    EXPECT_THROW(JudgeResultLine(EightModeBook("1.0000", "0.1", "2.0000", "abc"), custom, {}), ConversionError);
}

}  // namespace
}  // namespace emission
