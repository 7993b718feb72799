#include "calc/written_result_values.h"

#include <gtest/gtest.h>

#include "number/number_text.h"

namespace emission {
namespace {

// A written cell gives its kept value; a cell whose text was written without one, or that lies
// beyond the usual sheet, is read from its text.
TEST(WrittenResultValues, KeptValuesLastUntilTheCellIsWrittenAgain) {
    Sheet results(kMaxModeCount + 1, kResultSheetRows);
    WrittenResultValues written;
    NumberBuffer buffer;
    const GeneralForm third = FormatGeneralWithValue(buffer, ParseNumber("1") / ParseNumber("3"));
    written.write(results, 2, 5, third.text, third.value);
    EXPECT_EQ(results.text(2, 5), "0.333333333333333");
    EXPECT_EQ(written.read(results, 2, 5, '.'), ParseNumber("0.333333333333333"));

    written.writeText(results, 2, 5, "7.25");
    EXPECT_EQ(written.read(results, 2, 5, '.'), ParseNumber("7.25"));
    written.write(results, 20, 5, "1.5", ParseNumber("1.5"));  // beyond the mode columns
    EXPECT_EQ(written.read(results, 20, 5, '.'), ParseNumber("1.5"));
    results.setText(1, 1, "4");  // never written through here
    EXPECT_EQ(written.read(results, 1, 1, '.'), ParseNumber("4"));
    EXPECT_THROW(written.read(results, 3, 3, '.'), ConversionError);  // empty
}

}  // namespace
}  // namespace emission
