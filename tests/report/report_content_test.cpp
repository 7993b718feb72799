/*
 * Checks collected report content against the workbook it was collected from, for cycles of 13, 8
 * and 5 modes. EvaluatedBook supplies a computed workbook, CollectReportContent turns it into
 * tables, gas shares, map points and limit results, and most expectations are read from the same
 * sheets instead of being written out as numbers. Sheet columns and rows count from 1 after the
 * headings, while the content's vectors count from 0, hence the many "- 1" offsets.
 */
#include "report/report_content.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/limit_assessment.h"
#include "evaluated_book.h"
#include "number/number_text.h"

namespace emission::report {
namespace {

using testing::EvaluatedBook;

// Works from the cell's text, so a value carries whatever rounding the sheet shows.
double Cell(const Sheet& sheet, int col, int row) { return ParseNumber(sheet.text(col, row)).roundedToDouble(); }

struct CycleCase {
    int modes;
    const char* fixture;
};

class ReportContentTest : public ::testing::TestWithParam<CycleCase> {};

TEST_P(ReportContentTest, TablesHoldTheCellsWholeAndTheSharesAddUpToTheResultLine) {
    const auto [modes, fixture] = GetParam();
    const Workbook book = EvaluatedBook(modes, fixture);
    const ReportContent content = CollectReportContent(book);

    ASSERT_EQ(content.modeCount, modes);
    ASSERT_EQ(content.measuredRows.size(), 10u);
    ASSERT_EQ(content.resultRows.size(), 22u);
    for (int row = 1; row <= 22; ++row) {
        const TableRow& tableRow = content.resultRows[static_cast<std::size_t>(row - 1)];
        EXPECT_EQ(tableRow.label, book.results.text(0, row));
        ASSERT_EQ(tableRow.cells.size(), static_cast<std::size_t>(modes));
        for (int mode = 1; mode <= modes; ++mode)
            EXPECT_EQ(tableRow.cells[static_cast<std::size_t>(mode - 1)], book.results.text(mode, row));
    }
    for (int row = 1; row <= 10; ++row)
        for (int mode = 1; mode <= modes; ++mode)
            EXPECT_EQ(content.measuredRows[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(mode - 1)],
                      book.testData.text(mode, row));
    EXPECT_EQ(content.measuredRows[2].unit, "\xA1\xE6");  // ℃ in code page 936

    // Each mode's share is its weighted rate over the cycle's power sum, and the shares of a gas
    // add up to the weighted specific emission of the result line.
    const double powerSum = Cell(book.results, modes, 22);
    // Gas 0 to 2 has its weighted rates in results row 15 + gas and its result line in row 23,
    // column 1 + gas: gas 2 is row 17 and column 3.
    for (std::size_t gas = 0; gas < 3; ++gas) {
        const auto& shares = content.contributions[gas].modeShares;
        ASSERT_EQ(shares.size(), static_cast<std::size_t>(modes));
        double sum = 0;
        for (int mode = 1; mode <= modes; ++mode) {
            EXPECT_DOUBLE_EQ(shares[static_cast<std::size_t>(mode - 1)],
                             Cell(book.results, mode, 15 + static_cast<int>(gas)) / powerSum);
            sum += shares[static_cast<std::size_t>(mode - 1)];
        }
        const std::string& line = book.results.text(1 + static_cast<int>(gas), 23);
        // The number follows the colon, as in "CO:4.0000". The tolerance is just over 0.00005,
        // half a unit of the fourth decimal, so rounding of the line alone does not fail the test.
        EXPECT_NEAR(sum, ParseNumber(line.substr(line.find(':') + 1)).roundedToDouble(), 0.00006) << line;
    }

    // The map: one point per mode with its weighting factor; the NOx shares make up the whole.
    ASSERT_EQ(content.modeMap.size(), static_cast<std::size_t>(modes));
    double noxShares = 0;
    // A point's mode is the 1-based sheet column, so it can address the weighting factor in row 10
    // directly.
    for (const ModePoint& point : content.modeMap) {
        EXPECT_DOUBLE_EQ(point.weightingFactor, Cell(book.testData, point.mode, 10));
        noxShares += point.noxShare;
    }
    EXPECT_NEAR(noxShares, 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cycles, ReportContentTest,
                         ::testing::Values(CycleCase{13, "import_13_crlf.txt"}, CycleCase{8, "import_8.txt"},
                                           CycleCase{5, "import_5.txt"}));

// The first three limits are the gases and the fourth is PM. A PM text that cannot be read as a
// number still gets its line with the text as entered, but `exceeds` stays empty.
TEST(ReportContent, VerdictsAreTheAssessmentsAndAPmTextThatIsNoNumberHasNone) {
    Workbook book = EvaluatedBook(13, "import_13_crlf.txt", "abc");
    ReportContent content = CollectReportContent(book);
    ASSERT_EQ(content.limits.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        const LimitResult& result = content.limits[i];
        EXPECT_EQ(result.valueText, AssessedValueText(book, result.quantity));
        ASSERT_TRUE(result.exceeds.has_value());
        EXPECT_EQ(*result.exceeds, ExceedsLimit(result.limitText, result.valueText, '.'));
    }
    EXPECT_EQ(content.limits[3].quantity, LimitQuantity::Pm);
    EXPECT_EQ(content.limits[3].valueText, "abc");
    EXPECT_FALSE(content.limits[3].exceeds.has_value());

    // Values at their limits pass; one above exceeds; no PM text, no PM line.
    book.state.PmText = "0.16";
    // The result lines are overwritten without computing again, so the new verdicts show that
    // collecting reads row 23 as it stands. CO at 4.0000 equals its limit of 4.0 and passes; HC at
    // 1.1001 is over 1.1, and PM at 0.16 is over 0.15.
    book.results.setText(1, 23, "CO:4.0000");
    book.results.setText(2, 23, "HC:1.1001");
    content = CollectReportContent(book);
    EXPECT_FALSE(*content.limits[0].exceeds);
    EXPECT_TRUE(*content.limits[1].exceeds);
    EXPECT_TRUE(*content.limits[3].exceeds);
    book.state.PmText.clear();
    EXPECT_EQ(CollectReportContent(book).limits.size(), 3u);
}

}  // namespace
}  // namespace emission::report
