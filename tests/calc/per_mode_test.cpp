/*
 * Checks the per-mode formulas on a one-mode workbook, calling single steps of the calculation
 * without running the whole of it. Results that a step takes from earlier ones are therefore
 * planted in the result sheet by hand, with the mode number as the column. PerModeQuantities is
 * built once per test and must follow later changes to the workbook it was given.
 */
#include "calc/per_mode.h"

#include <gtest/gtest.h>

#include "number/number_text.h"
#include "test_book.h"

namespace emission {
namespace {

using testing::MakeBook;
using testing::ModeInput;
using testing::SetMode;

TEST(PerModeTest, SaturationPressureKeepsTheSignOfOddPowers) {
    for (const auto& [temperature, expected] :
         {std::pair{"0", 0.60444}, std::pair{"-10", 0.25636683}, std::pair{"25", 3.165054609375}}) {
        // At 0 ℃ the constant term 0.60444 is all that remains; at -10 ℃ the odd powers must pull
        // the result below it. Comparing formatted texts keeps differences in the last binary
        // digits out of the test.
        Workbook book = MakeBook(1);
        SetMode(book, 1, ModeInput{.T = temperature});
        EXPECT_EQ(FormatGeneral(PerModeQuantities(book).calcPs(1)), FormatGeneral(expected)) << temperature;
    }
}

TEST(PerModeTest, OnlyFlagOneAppliesTheWetFactor) {
    Workbook book = MakeBook(1);
    SetMode(book, 1, ModeInput{.CO = "300", .HC = "1e2", .NOX = "8.00e2"});
    book.results.setText(1, 5, "599.905048361719");  // GAH_DRY of the mode
    const PerModeQuantities quantities(book);

    for (int flag : {0, 2, -1}) {
        // The flags change after quantities was built, so they have to be read at the call.
        book.state.CoBasis = book.state.HcBasis = book.state.NoxBasis = flag;
        EXPECT_EQ(quantities.calcCoWet(1), 300.0) << flag;
        EXPECT_EQ(quantities.calcHcWet(1), 100.0) << flag;
        EXPECT_EQ(quantities.calcNoxWet(1), 800.0) << flag;
    }
    book.state.CoBasis = book.state.HcBasis = book.state.NoxBasis = 1;
    // Both results carry the same factor, 0.938323572870335: 300 ppm gives 281.497 and 100 ppm
    // gives 93.832.
    EXPECT_EQ(FormatGeneral(quantities.calcCoWet(1)), "281.4970718611");
    EXPECT_EQ(FormatGeneral(quantities.calcHcWet(1)), "93.8323572870335");
    EXPECT_LT(quantities.calcNoxWet(1), 800.0);
}

TEST(PerModeTest, ZeroPressureGivesNegativeHumidityThenFailsDryAir) {
    Workbook book = MakeBook(1);
    SetMode(book, 1, ModeInput{.Pa = "0"});
    book.results.setText(1, 2, "3.165054609375");
    // This is 3.165054609375 × 50 / 1000, in keeping with the mode's default PHI of 50.
    book.results.setText(1, 3, "0.15825273046875");
    const PerModeQuantities quantities(book);
    EXPECT_EQ(FormatGeneral(quantities.calcRhCal(1)), "-621.1");
    EXPECT_THROW(quantities.calcGahDry(1), ArithmeticError);
}

// Test data read once is read again after the sheet or the decimal separator changed.
TEST(PerModeTest, SeesTestDataChangedBetweenCalls) {
    Workbook book = MakeBook(1);
    SetMode(book, 1, ModeInput{.Bh = "20", .Gah = "600", .WF = "0.08"});
    const PerModeQuantities quantities(book);
    EXPECT_EQ(quantities.calcGexh(1), 620.0);
    book.testData.setText(1, 1, "21.5");  // BH of the mode
    // 21.5 + 600; a value kept from the first call would still give 620.
    EXPECT_EQ(quantities.calcGexh(1), 621.5);
    book.DecimalSeparator = ',';
    EXPECT_THROW(quantities.calcGexh(1), ConversionError);  // "21.5" is no number with ','
    book.testData.setText(1, 1, "21,25");
    EXPECT_EQ(quantities.calcGexh(1), 621.25);
}

TEST(PerModeTest, LeavingTheDoubleRangeFails) {
    Workbook book = MakeBook(1);
    SetMode(book, 1, ModeInput{.Bh = "1E308", .Gah = "1E308", .T = "1E400"});
    const PerModeQuantities quantities(book);
    // 2E308 exceeds the largest double, about 1.8E308, so the failure comes with narrowing the
    // result.
    EXPECT_THROW(quantities.calcGexh(1), ArithmeticError);  // the sum itself is fine in extended
    EXPECT_THROW(quantities.calcPs(1), ArithmeticError);    // the temperature narrowed to double
}

TEST(PerModeTest, ZeroWeightGivesZeroWeightedValues) {
    Workbook book = MakeBook(1);
    SetMode(book, 1, ModeInput{.P = "95", .WF = "0"});
    book.results.setText(1, 9, "168.59422627905");
    const PerModeQuantities quantities(book);
    EXPECT_EQ(quantities.calcCoW(1), 0.0);
    // The power is 95, so the zero comes from the factor.
    EXPECT_EQ(quantities.calcPW(1), 0.0);
}

}  // namespace
}  // namespace emission
