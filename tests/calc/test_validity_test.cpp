/*
 * Tests the verdict on a whole test run: the atmospheric factor fa, λ and the specific fuel
 * consumption of each mode, the sum of the weighting factors, and the rated power. The tests start
 * from a workbook in which all modes are good, spoil a cell or two, and compare the shown texts,
 * flags, summary and messages. An fa or factor sum out of range, or a value that cannot be
 * computed, makes the run invalid, while a plausibility warning leaves it valid. Because the other
 * modes stay good, a changed outcome can be traced to the spoiled cell.
 */
#include "calc/test_validity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_book.h"
#include "sheets/cycle_table.h"
#include "sheets/sheet_layout.h"

namespace emission {
namespace {

using testing::MakeBook;
using testing::ModeInput;
using testing::SetMode;

// Texts in code page 936.
constexpr char kValid[] = "\xD3\xD0\xD0\xA7";  // 有效
// Stands where a quotient has no meaning, as for fuel consumption at zero or negative power or λ
// without fuel. It is neither flagged nor a reason for an invalid test, unlike a value that cannot
// be computed.
constexpr char kNotApplicable[] = "\xA1\xAA";  // —

// A mode that passes every check: T 24.85 ℃ is 298 K and PHI 0 makes ps = Pa / 10 = 99 kPa, so
// fa = 1 for both aspirations; λ = 600 / (20 × 14.5) = 2.07; BSFC = 20 × 1000 / 100 = 200 g/kW.h.
ModeInput GoodMode() {
    // Fields not set here, such as the concentrations, keep the defaults of ModeInput.
    ModeInput mode;
    mode.Bh = "20", mode.Gah = "600", mode.T = "24.85", mode.Pa = "990", mode.PHI = "0", mode.P = "100";
    return mode;
}

// A cycle with every mode good, its own factors and a Ps row as the compute writes it.
Workbook GoodBook(const CycleDefinition& cycle) {
    Workbook book = MakeBook(cycle.modeCount);
    for (int col = 1; col <= cycle.modeCount; ++col) {
        ModeInput mode = GoodMode();
        // Sheet columns count modes from 1 and the factor array from 0, hence col - 1. Without
        // this line each mode would carry the default 0.08, and five of those add up to 0.4.
        mode.WF = std::string(cycle.weightingFactors[static_cast<std::size_t>(col - 1)]);
        SetMode(book, col, mode);
        // No compute runs in these tests, so the row is planted. With PHI 0 the number has no
        // effect on fa, but the cell must still hold one.
        book.results.setText(col, result_row::kPs, "3.1");
    }
    return book;
}

// The usual starting point, since its factors add up to 1.0000 and leave the verdict to the cell
// under test.
Workbook FiveModeBook() { return GoodBook(Cycle5()); }

TEST(TestValidity, GoodDataIsValidWithNothingToSay) {
    const TestValidity validity = AssessTestValidity(FiveModeBook(), {});
    // Stops the test if the count is wrong; otherwise an empty list would pass the loop below
    // unnoticed.
    ASSERT_EQ(validity.modes.size(), 5u);
    for (const ModeValidity& mode : validity.modes) {
        EXPECT_EQ(mode.fa.text, "1.000");
        EXPECT_EQ(mode.lambda.text, "2.07");
        EXPECT_EQ(mode.bsfc.text, "200.0");
        EXPECT_FALSE(mode.fa.flagged || mode.lambda.flagged || mode.bsfc.flagged);
    }
    EXPECT_EQ(validity.factorSum.text, "1.0000");
    EXPECT_TRUE(validity.valid);
    EXPECT_EQ(validity.summary, kValid);
    EXPECT_TRUE(validity.messages.empty());
}

// The inputs are cell texts, written to the sheets as they stand; shown is the rounded text on
// which inBand depends.
struct FaCase {
    Aspiration aspiration;
    const char *pa, *phi, *ps, *t;
    const char* shown;
    bool inBand;
};

// Worked by hand (T = 24.85 ℃ is 298 K exactly, so (T / 298)^x = 1 there):
//  Pa 930, PHI 0: ps = 93; natural 99 / 93 = 1.06452 -> 1.065, out of the band;
//    turbo 1.06452^0.7 = e^(0.7 × 0.062520) = e^0.043764 = 1.04474 -> 1.045, in it.
//  Pa 1000, PHI 50, Ps 2, T 35: ps = 100 − 0.5 × 2 = 99; T / 298 = 308.15 / 298 = 1.034060,
//    ln = 0.033493; natural e^(0.7 × 0.033493) = e^0.023445 = 1.02372 -> 1.024;
//    turbo e^(1.5 × 0.033493) = e^0.050240 = 1.05152 -> 1.052.
//  T 40, PHI 0, Pa 990: ps = 99; 313.15 / 298 = 1.050839, ln = 0.049589; natural
//    e^0.034712 = 1.03532 -> 1.035; turbo e^0.074383 = 1.07722 -> 1.077, out of the band.
//  Band edges, natural, T 298 K: fa = 990 / Pa. Pa 934: 1.05996 -> 1.060 in; Pa 933.6: 1.06041,
//    above 1.06 but shown 1.060, so in; Pa 933.5: 1.06052 -> 1.061 out. Pa 1031.25: 0.96 exactly,
//    in; Pa 1031.7: 0.95958, shown 0.960, in; Pa 1032: 0.95930 -> 0.959 out.
TEST(TestValidity, AtmosphericFactorOfBothAspirationsDecidedOnTheShownValue) {
    const FaCase cases[] = {
        {Aspiration::Natural, "990", "0", "3.1", "24.85", "1.000", true},
        {Aspiration::Turbocharged, "990", "0", "3.1", "24.85", "1.000", true},
        {Aspiration::Natural, "930", "0", "3.1", "24.85", "1.065", false},
        {Aspiration::Turbocharged, "930", "0", "3.1", "24.85", "1.045", true},
        {Aspiration::Natural, "1000", "50", "2", "35", "1.024", true},
        {Aspiration::Turbocharged, "1000", "50", "2", "35", "1.052", true},
        {Aspiration::Natural, "990", "0", "3.1", "40", "1.035", true},
        {Aspiration::Turbocharged, "990", "0", "3.1", "40", "1.077", false},
        {Aspiration::Natural, "934", "0", "3.1", "24.85", "1.060", true},
        {Aspiration::Natural, "933.6", "0", "3.1", "24.85", "1.060", true},
        {Aspiration::Natural, "933.5", "0", "3.1", "24.85", "1.061", false},
        {Aspiration::Natural, "1031.25", "0", "3.1", "24.85", "0.960", true},
        {Aspiration::Natural, "1031.7", "0", "3.1", "24.85", "0.960", true},
        {Aspiration::Natural, "1032", "0", "3.1", "24.85", "0.959", false},
    };
    for (const FaCase& c : cases) {
        // A fresh book for each case keeps the changes from piling up. Mode 2 alone is altered,
        // and the other four stay at 1.000, so the verdict on the whole test must equal inBand.
        Workbook book = FiveModeBook();
        book.testData.setText(2, data_row::kPa, c.pa);
        book.testData.setText(2, data_row::kPhi, c.phi);
        book.testData.setText(2, data_row::kT, c.t);
        book.results.setText(2, result_row::kPs, c.ps);
        const TestValidity validity = AssessTestValidity(book, {std::nullopt, c.aspiration});
        // Column 2 of the sheets is element 1 of modes.
        const CheckedValue& fa = validity.modes[1].fa;
        EXPECT_EQ(fa.text, c.shown) << c.pa << " " << c.t;
        EXPECT_EQ(fa.flagged, !c.inBand) << c.pa << " " << c.t;
        EXPECT_EQ(validity.valid, c.inBand) << c.pa << " " << c.t;
    }
}

TEST(TestValidity, InvalidSummaryNamesTheModesOutOfTheBand) {
    Workbook book = FiveModeBook();
    // 99 / 93 gives 1.065 for mode 3, above the band, and 99 / 110 gives 0.900 for mode 5, below
    // it.
    book.testData.setText(3, data_row::kPa, "930");
    book.testData.setText(5, data_row::kPa, "1100");
    const TestValidity validity = AssessTestValidity(book, {});
    EXPECT_FALSE(validity.valid);
    // 无效：工况 3、5 的 fa 超出 0.96–1.06
    EXPECT_EQ(validity.summary, "\xCE\xDE\xD0\xA7\xA3\xBA\xB9\xA4\xBF\xF6 3\xA1\xA2" "5 \xB5\xC4 fa \xB3\xAC\xB3\xF6 0.96\xA8\x43" "1.06");
    // Modes that leave the band share one message, whichever side they leave it on.
    EXPECT_EQ(validity.messages.size(), 1u);
    EXPECT_EQ(validity.modes[4].fa.text, "0.900");
}

TEST(TestValidity, WeightingFactorsAddUpToOneWithin0_0002) {
    // The other four factors add up to 0.90, so a last factor of 0.1002 gives 1.0002, exactly on
    // the bound, which still passes; 0.1003 gives 1.0003 and fails. Most of these decimals have no
    // exact binary form, so the edge rows would show a comparison that loses the bound to
    // rounding.
    const struct {
        const char* lastFactor;
        const char* sum;
        bool valid;
    } cases[] = {{"0.10", "1.0000", true}, {"0.1002", "1.0002", true}, {"0.0998", "0.9998", true},
                 {"0.1003", "1.0003", false}, {"0.0997", "0.9997", false}};
    for (const auto& c : cases) {
        Workbook book = FiveModeBook();
        book.testData.setText(5, data_row::kFactor, c.lastFactor);
        const TestValidity validity = AssessTestValidity(book, {});
        EXPECT_EQ(validity.factorSum.text, c.sum);
        EXPECT_EQ(validity.valid, c.valid) << c.lastFactor;
    }
    Workbook book = FiveModeBook();
    book.testData.setText(5, data_row::kFactor, "0.0997");
    // 无效：权重系数之和 0.9997 超出 1±0.0002
    EXPECT_EQ(AssessTestValidity(book, {}).summary,
              "\xCE\xDE\xD0\xA7\xA3\xBA\xC8\xA8\xD6\xD8\xCF\xB5\xCA\xFD\xD6\xAE\xBA\xCD 0.9997 \xB3\xAC\xB3\xF6 1\xA1\xC0" "0.0002");
}

TEST(TestValidity, TheThirteenModeFactorsAsWrittenAddUpToAValidSum) {
    const TestValidity validity = AssessTestValidity(GoodBook(Cycle13()), {});
    // The standard factors miss 1 by 0.0001, so a tolerance tighter than that would reject every
    // 13-mode test that uses them.
    EXPECT_EQ(validity.factorSum.text, "0.9999");
    EXPECT_TRUE(validity.valid);
}

struct UncomputableCase {
    // Zero is free to serve as the mark because the data rows start at 1.
    int dataRow;  // 0: the result sheet's Ps row
    const char* text;
    const char* faText;
};

// A value that cannot be computed is "无法计算（…）", naming the cell, and the test is invalid.
TEST(TestValidity, ValuesThatCannotBeComputedNameTheirCell) {
    // The rows cover the different causes in turn: a cell that is no number, with the empty one
    // treated alike, a temperature at or below 0 K, a pressure with nothing left after the vapour
    // share, an input too large for a double, and a quotient that overflows. In the last one 99 /
    // 1E-320 is about 1E322, far above the double limit of about 1.8E308. The Ps row "x" fails
    // even though PHI is 0 and would cancel it.
    const UncomputableCase cases[] = {
        // 无法计算（P_Air_mbar 不是数字）
        {data_row::kPa, "abc", "\xCE\xDE\xB7\xA8\xBC\xC6\xCB\xE3\xA3\xA8P_Air_mbar \xB2\xBB\xCA\xC7\xCA\xFD\xD7\xD6\xA3\xA9"},
        {data_row::kPa, "", "\xCE\xDE\xB7\xA8\xBC\xC6\xCB\xE3\xA3\xA8P_Air_mbar \xB2\xBB\xCA\xC7\xCA\xFD\xD7\xD6\xA3\xA9"},
        // 无法计算（Ps 不是数字）
        {0, "x", "\xCE\xDE\xB7\xA8\xBC\xC6\xCB\xE3\xA3\xA8Ps \xB2\xBB\xCA\xC7\xCA\xFD\xD7\xD6\xA3\xA9"},
        // 无法计算（T_Air_℃ 不高于绝对零度）
        {data_row::kT, "-273.15",
         "\xCE\xDE\xB7\xA8\xBC\xC6\xCB\xE3\xA3\xA8T_Air_\xA1\xE6 \xB2\xBB\xB8\xDF\xD3\xDA\xBE\xF8\xB6\xD4\xC1\xE3\xB6\xC8\xA3\xA9"},
        {data_row::kT, "-300",
         "\xCE\xDE\xB7\xA8\xBC\xC6\xCB\xE3\xA3\xA8T_Air_\xA1\xE6 \xB2\xBB\xB8\xDF\xD3\xDA\xBE\xF8\xB6\xD4\xC1\xE3\xB6\xC8\xA3\xA9"},
        // 无法计算（ps≤0）: PHI 100 and Ps 99 take all of Pa / 10 = 99 kPa
        {data_row::kPhi, "100", "\xCE\xDE\xB7\xA8\xBC\xC6\xCB\xE3\xA3\xA8ps\xA1\xDC" "0\xA3\xA9"},
        // 无法计算（P_Air_mbar 超出数值范围）: an extended value beyond the double range
        {data_row::kPa, "1E4000",
         "\xCE\xDE\xB7\xA8\xBC\xC6\xCB\xE3\xA3\xA8P_Air_mbar \xB3\xAC\xB3\xF6\xCA\xFD\xD6\xB5\xB7\xB6\xCE\xA7\xA3\xA9"},
        // 无法计算（计算结果超出数值范围）: ps = 1E-320 kPa, and 99 / ps overflows
        {data_row::kPa, "1E-319",
         "\xCE\xDE\xB7\xA8\xBC\xC6\xCB\xE3\xA3\xA8\xBC\xC6\xCB\xE3\xBD\xE1\xB9\xFB\xB3\xAC\xB3\xF6\xCA\xFD\xD6\xB5\xB7\xB6\xCE\xA7\xA3\xA9"},
    };
    for (const UncomputableCase& c : cases) {
        Workbook book = FiveModeBook();
        if (c.dataRow == 0)
            book.results.setText(2, result_row::kPs, c.text);
        else
            book.testData.setText(2, c.dataRow, c.text);
        // This cause needs two cells: 990 / 10 - 100 / 100 × 99 = 0. With the usual Ps of 3.1 the
        // pressure would stay positive and fa could be computed.
        if (c.dataRow == data_row::kPhi)
            book.results.setText(2, result_row::kPs, "99");
        const TestValidity validity = AssessTestValidity(book, {std::nullopt, Aspiration::Natural});
        const CheckedValue& fa = validity.modes[1].fa;
        EXPECT_EQ(fa.text, c.faText) << c.text;
        // The text alone tells the reason; value stays empty so that no number can be taken from a
        // failed cell.
        EXPECT_FALSE(fa.value.has_value()) << c.text;
        EXPECT_TRUE(fa.flagged) << c.text;
        EXPECT_FALSE(validity.valid) << c.text;
        // 无效：工况 2 的 fa 无法计算（…）
        EXPECT_EQ(validity.summary, "\xCE\xDE\xD0\xA7\xA3\xBA\xB9\xA4\xBF\xF6 2 \xB5\xC4 fa " + std::string(c.faText))
            << c.text;
    }
}

TEST(TestValidity, LambdaAndFuelConsumptionThatCannotBeComputedMakeTheTestInvalid) {
    Workbook book = FiveModeBook();
    // Bh goes into both λ and the fuel consumption, so one bad cell gives two reasons, joined by a
    // full-width semicolon. fa doesn't depend on it and stays at 1.000.
    book.testData.setText(1, data_row::kBh, "abc");
    const TestValidity validity = AssessTestValidity(book, {});
    EXPECT_EQ(validity.modes[0].fa.text, "1.000");
    EXPECT_FALSE(validity.valid);
    // 无效：工况 1 的 λ 无法计算（Bh_kg/h 不是数字）；工况 1 的 比油耗无法计算（Bh_kg/h 不是数字）
    EXPECT_EQ(validity.summary,
              "\xCE\xDE\xD0\xA7\xA3\xBA\xB9\xA4\xBF\xF6 1 \xB5\xC4 \xA6\xCB \xCE\xDE\xB7\xA8\xBC\xC6\xCB\xE3\xA3\xA8"
              "Bh_kg/h \xB2\xBB\xCA\xC7\xCA\xFD\xD7\xD6\xA3\xA9\xA3\xBB\xB9\xA4\xBF\xF6 1 \xB5\xC4 \xB1\xC8\xD3\xCD\xBA\xC4"
              "\xCE\xDE\xB7\xA8\xBC\xC6\xCB\xE3\xA3\xA8" "Bh_kg/h \xB2\xBB\xCA\xC7\xCA\xFD\xD7\xD6\xA3\xA9");
}

struct PlausibilityCase {
    const char* name;
    ModeInput mode;
    std::optional<double> ratedKw;
    // Their order counts, as the lists are compared whole: λ first, then fuel consumption, then
    // the flows.
    std::vector<std::string> warnings;  // of mode 1
    const char* lambda;
    const char* bsfc;
    // One mark stands for both cells. Warnings about a concentration, power or humidity leave it
    // false, since they concern an input and not one of these two results.
    bool marked;  // λ's or BSFC's cell
};

// The pointer to member picks the field to spoil, so a case names just what differs from a good
// mode.
ModeInput With(std::string ModeInput::*field, const char* text) {
    ModeInput mode = GoodMode();
    mode.*field = text;
    return mode;
}

// For cases that need two changes, such as more fuel together with enough air to keep λ above 1.0.
ModeInput With(std::string ModeInput::*first, const char* firstText, std::string ModeInput::*second,
               const char* secondText) {
    ModeInput mode = With(first, firstText);
    mode.*second = secondText;
    return mode;
}

// Each plausibility flag; a warning makes no verdict, so the test stays valid.
TEST(TestValidity, EachPlausibilityFlag) {
    // The limits themselves pass: 2900 / 290 is λ 10.00 and 40 × 1000 / 100 is 400.0 g/kW.h, both
    // without a warning. At zero power λ 10.34 goes unremarked too. For the rated power, 10 kW is
    // exactly 10 % of 100 kW and is checked, but at 101 kW the threshold is 10.1 kW and the fuel
    // consumption of 100.0 is let through. PHI 101 lowers the dry pressure to about 95.87 kPa,
    // which gives an fa near 1.033, still in the band.
    const PlausibilityCase cases[] = {
        // 工况 1：λ 0.69 低于 1.0 (200 / 290)
        {"lambda low", With(&ModeInput::Gah, "200"), std::nullopt,
         {"\xB9\xA4\xBF\xF6 1\xA3\xBA\xA6\xCB 0.69 \xB5\xCD\xD3\xDA 1.0"}, "0.69", "200.0", true},
        // 工况 1：λ 10.34 高于 10 (3000 / 290)
        {"lambda high", With(&ModeInput::Gah, "3000"), std::nullopt,
         {"\xB9\xA4\xBF\xF6 1\xA3\xBA\xA6\xCB 10.34 \xB8\xDF\xD3\xDA 10"}, "10.34", "200.0", true},
        {"lambda 10 passes", With(&ModeInput::Gah, "2900"), std::nullopt, {}, "10.00", "200.0", false},
        {"lambda high without power", With(&ModeInput::Gah, "3000", &ModeInput::P, "0"), std::nullopt, {}, "10.34",
         kNotApplicable, false},
        // 工况 1：比油耗 450.0 g/kW.h 超出 150–400 g/kW.h
        {"bsfc high", With(&ModeInput::Bh, "45", &ModeInput::Gah, "1000"), std::nullopt,
         {"\xB9\xA4\xBF\xF6 1\xA3\xBA\xB1\xC8\xD3\xCD\xBA\xC4 450.0 g/kW.h \xB3\xAC\xB3\xF6 150\xA8\x43" "400 g/kW.h"},
         "1.53", "450.0", true},
        {"bsfc 400 passes", With(&ModeInput::Bh, "40", &ModeInput::Gah, "1000"), std::nullopt, {}, "1.72", "400.0", false},
        // 10 kW is 10 % of 100 kW: checked; below 10 % of 1100 kW: not.
        {"bsfc low at 10 % of the rated power", With(&ModeInput::Bh, "1", &ModeInput::P, "10"), 100.0,
         {"\xB9\xA4\xBF\xF6 1\xA3\xBA\xA6\xCB 41.38 \xB8\xDF\xD3\xDA 10",
          "\xB9\xA4\xBF\xF6 1\xA3\xBA\xB1\xC8\xD3\xCD\xBA\xC4 100.0 g/kW.h \xB3\xAC\xB3\xF6 150\xA8\x43" "400 g/kW.h"},
         "41.38", "100.0", true},
        {"bsfc low below 10 % of the rated power", With(&ModeInput::Bh, "1", &ModeInput::P, "10"), 101.0,
         {"\xB9\xA4\xBF\xF6 1\xA3\xBA\xA6\xCB 41.38 \xB8\xDF\xD3\xDA 10"}, "41.38", "100.0", true},
        // 工况 1：CO_ppm 为负值
        {"negative concentration", With(&ModeInput::CO, "-1"), std::nullopt,
         {"\xB9\xA4\xBF\xF6 1\xA3\xBA" "CO_ppm \xCE\xAA\xB8\xBA\xD6\xB5"}, "2.07", "200.0", false},
        // 工况 1：P_kW 为负值
        {"negative power", With(&ModeInput::P, "-5"), std::nullopt,
         {"\xB9\xA4\xBF\xF6 1\xA3\xBAP_kW \xCE\xAA\xB8\xBA\xD6\xB5"}, "2.07", kNotApplicable, false},
        // 工况 1：PHI_% 101 超出 0–100
        {"humidity above 100", With(&ModeInput::PHI, "101"), std::nullopt,
         {"\xB9\xA4\xBF\xF6 1\xA3\xBAPHI_% 101 \xB3\xAC\xB3\xF6 0\xA8\x43" "100"}, "2.07", "200.0", false},
        // 工况 1：比油耗 0.0 g/kW.h 超出 150–400 g/kW.h, 工况 1：燃油流量为零
        {"no fuel flow", With(&ModeInput::Bh, "0"), std::nullopt,
         {"\xB9\xA4\xBF\xF6 1\xA3\xBA\xB1\xC8\xD3\xCD\xBA\xC4 0.0 g/kW.h \xB3\xAC\xB3\xF6 150\xA8\x43" "400 g/kW.h",
          "\xB9\xA4\xBF\xF6 1\xA3\xBA\xC8\xBC\xD3\xCD\xC1\xF7\xC1\xBF\xCE\xAA\xC1\xE3"},
         kNotApplicable, "0.0", true},
        // 工况 1：进气流量为零, and λ 0.00 below 1.0
        {"no air flow", With(&ModeInput::Gah, "0"), std::nullopt,
         {"\xB9\xA4\xBF\xF6 1\xA3\xBA\xA6\xCB 0.00 \xB5\xCD\xD3\xDA 1.0",
          "\xB9\xA4\xBF\xF6 1\xA3\xBA\xBD\xF8\xC6\xF8\xC1\xF7\xC1\xBF\xCE\xAA\xC1\xE3"},
         "0.00", "200.0", true},
    };
    for (const PlausibilityCase& c : cases) {
        Workbook book = FiveModeBook();
        ModeInput mode = c.mode;
        // SetMode writes the factor row as well, and the default 0.08 would raise the sum to 1.03
        // and make the test invalid for a reason this table isn't about.
        mode.WF = "0.05";
        SetMode(book, 1, mode);
        const TestValidity validity = AssessTestValidity(book, {c.ratedKw, Aspiration::Natural});
        EXPECT_EQ(validity.modes[0].warnings, c.warnings) << c.name;
        // The other four modes are good and add nothing, so the list for the whole test equals
        // that of mode 1.
        EXPECT_EQ(validity.messages, c.warnings) << c.name;
        EXPECT_EQ(validity.modes[0].lambda.text, c.lambda) << c.name;
        EXPECT_EQ(validity.modes[0].bsfc.text, c.bsfc) << c.name;
        EXPECT_EQ(validity.modes[0].lambda.flagged || validity.modes[0].bsfc.flagged, c.marked) << c.name;
        // Holds for all rows, including a λ of 0.00 or a negative power: warnings inform but don't
        // decide.
        EXPECT_TRUE(validity.valid) << c.name;
    }
}

TEST(TestValidity, RatedPowerIsEnteredOrMeasuredAtRatedSpeedAndFullLoad) {
    Workbook book = MakeBook(13);
    for (int col = 1; col <= 13; ++col)
        SetMode(book, col, GoodMode());
    // The other modes stay at 100 kW, so the expected 60.2 shows that the power is taken from mode
    // 8 and not from the highest reading.
    book.testData.setText(8, data_row::kP, "60.2");
    const RatedPower measured = RatedPowerOf(book, {});
    EXPECT_EQ(measured.kw, 60.2);
    EXPECT_EQ(measured.measuredMode, 8);
    EXPECT_EQ(measured.text, "60.2 kW\xA3\xAC\xC8\xA1\xD7\xD4\xB9\xA4\xBF\xF6 8 \xB5\xC4\xCA\xB5\xB2\xE2\xB9\xA6\xC2\xCA");

    // The sheet still holds 60.2 in mode 8, so this also checks that an entered power takes
    // precedence. A measuredMode of 0 means that no mode was used.
    const RatedPower entered = RatedPowerOf(book, {60.0, Aspiration::Natural});
    EXPECT_EQ(entered.kw, 60.0);
    EXPECT_EQ(entered.measuredMode, 0);
    EXPECT_EQ(entered.text, "60 kW\xA3\xAC\xD3\xC9\xCA\xD4\xD1\xE9\xC8\xCB\xD4\xB1\xCA\xE4\xC8\xEB");  // 60 kW，由试验人员输入

    Workbook five = FiveModeBook();
    // In the five-mode cycle the power comes from mode 1. When its cell is no number, kw stays
    // empty, yet measuredMode still names the mode, which the text needs to point to the cell.
    five.testData.setText(1, data_row::kP, "kW");
    const RatedPower missing = RatedPowerOf(five, {});
    EXPECT_FALSE(missing.kw.has_value());
    EXPECT_EQ(missing.measuredMode, 1);
    // 无法确定（工况 1 的 P_kW 不是数字）
    EXPECT_EQ(missing.text, "\xCE\xDE\xB7\xA8\xC8\xB7\xB6\xA8\xA3\xA8\xB9\xA4\xBF\xF6 1 "
                            "\xB5\xC4 P_kW \xB2\xBB\xCA\xC7\xCA\xFD\xD7\xD6\xA3\xA9");
}

}  // namespace
}  // namespace emission
