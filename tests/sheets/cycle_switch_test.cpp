/*
 * Steps the workbook through its cycles, 13 to 8 to 5 modes and back, and checks what a switch and
 * the clear after it change. NextCycle goes by the heading in column 0 of row 10; SetCycle writes
 * the new heading, factors, mode count and column counts; ClearTestData then empties the measured
 * rows of the shown columns. Columns past the current count are hidden but keep their texts, which
 * is why the order of switch and clear matters.
 */
#include "sheets/cycle_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/startup_contents.h"

namespace emission {
namespace {

// A release on the heading of row 10 as the window handles it: the next cycle where the heading
// names one, then the clear command in every case.
class CycleSwitchTest : public ::testing::Test {
protected:
    void SetUp() override { FillStartupContents(book); }

    void StepCycle() {
        // NextCycle gives null for a heading it does not know. Switching first makes the clear use
        // the new width: from 13 to 8 modes, columns 9 to 13 are hidden by then and keep their
        // measurements.
        if (const CycleDefinition* next = NextCycle(book))
            SetCycle(book, *next);
        ClearTestData(book);
    }

    // Fills all 13 mode columns whatever the current cycle, hidden ones included, and leaves the
    // factors in row 10 alone.
    void FillMeasuredRows(const std::string& text) {
        for (int col = 1; col <= 13; ++col)
            for (int row = 1; row <= 9; ++row)
                book.testData.setText(col, row, text);
    }

    // colCount includes the heading column 0, so this returns one text per shown mode.
    std::vector<std::string> Row10() const {
        std::vector<std::string> texts;
        for (int col = 1; col < book.testData.colCount(); ++col)
            texts.push_back(book.testData.text(col, 10));
        return texts;
    }

    Workbook book;
};

// What the sheets must show after a step, not before it.
struct RotationStep {
    const char* heading;
    int modeCount;
    std::vector<std::string> factors;
};

TEST_F(CycleSwitchTest, RotatesThirteenEightFiveThirteen) {
    // Factors are compared as text, so "0.30" and "0.1" must keep exactly this spelling.
    const std::vector<RotationStep> rotation{
        {"WF_g_8",
         8,
         {"0.15", "0.15", "0.15", "0.1", "0.1", "0.1", "0.1", "0.15"}},
        {"WF_g_5",
         5,
         {"0.05", "0.25", "0.30", "0.30", "0.10"}},
        {"WF_g_13",
         13,
         {"0.0833", "0.08", "0.08", "0.08", "0.08", "0.25", "0.0833", "0.1", "0.02", "0.02", "0.02",
          "0.02", "0.0833"}},
    };
    for (const RotationStep& expected : rotation) {
        SCOPED_TRACE(expected.heading);
        // Filled again before each step, or the later clears would find the columns already empty.
        FillMeasuredRows("7");
        StepCycle();

        EXPECT_EQ(book.testData.text(0, 10), expected.heading);
        EXPECT_EQ(CycleWithModes(expected.modeCount)->heading, expected.heading);
        EXPECT_EQ(book.state.ModeCount, expected.modeCount);
        EXPECT_EQ(book.testData.colCount(), expected.modeCount + 1);
        EXPECT_EQ(book.results.colCount(), expected.modeCount + 1);
        EXPECT_EQ(Row10(), expected.factors);
        for (int col = 1; col <= expected.modeCount; ++col)
            for (int row = 1; row <= 9; ++row)
                ASSERT_EQ(book.testData.text(col, row), "") << col << "," << row;
    }
}

TEST_F(CycleSwitchTest, HiddenColumnsKeepTheirTextsThroughTheRotation) {
    FillMeasuredRows("7");
    // Column 12 is hidden in both the 8-mode and the 5-mode cycle, so these texts must survive two
    // switches.
    book.results.setText(12, 5, "0.5");
    book.results.setText(12, 23, "kept");

    StepCycle();  // to 8 modes
    EXPECT_EQ(book.testData.text(12, 3), "7");  // hidden, so the clear does not reach it
    EXPECT_EQ(book.testData.text(12, 10), "0.02");
    StepCycle();  // to 5 modes
    EXPECT_EQ(book.testData.text(8, 10), "0.15");  // the 8-mode factor, now hidden
    EXPECT_EQ(book.testData.text(12, 3), "7");
    StepCycle();  // back to 13 modes

    for (int col = 1; col <= 13; ++col) {
        EXPECT_EQ(book.testData.text(col, 0), std::to_string(col));
        EXPECT_EQ(book.results.text(col, 0), std::to_string(col));
    }
    EXPECT_EQ(book.results.text(12, 5), "0.5");
    EXPECT_EQ(book.results.text(12, 23), "kept");
    EXPECT_EQ(book.testData.text(12, 3), "");  // shown again, so the 13-mode clear empties it
}

TEST_F(CycleSwitchTest, UnknownHeadingOnlyClears) {
    // Near misses: a trailing space or tab, lower case, a mere prefix and an empty text. The
    // heading must match exactly to name a cycle.
    for (const char* heading : {"WF_g_13 ", "wf_g_8", "WF_g_1", "", "WF_g_5\t"}) {
        SCOPED_TRACE(heading);
        book.testData.setText(0, 10, heading);
        // A factor that must survive, showing that the clear stops at row 9.
        book.testData.setText(4, 10, "0.5");
        FillMeasuredRows("7");
        EXPECT_EQ(NextCycle(book), nullptr);
        StepCycle();

        EXPECT_EQ(book.state.ModeCount, 13);
        EXPECT_EQ(book.testData.colCount(), 14);
        EXPECT_EQ(book.results.colCount(), 14);
        EXPECT_EQ(book.testData.text(4, 10), "0.5");
        EXPECT_EQ(book.testData.text(13, 9), "");
    }
}

TEST_F(CycleSwitchTest, SwitchReplacesEditedFactorsAndKeepsTheState) {
    // Columns 1 and 8 are the first and last the 8-mode cycle writes, so both edits, even the one
    // that is no number, must give way to 0.15.
    book.testData.setText(1, 10, "0.9");
    book.testData.setText(8, 10, "abc");
    book.state.PmText = "0.1";
    book.state.CoBasis = 0;
    StepCycle();

    EXPECT_EQ(book.testData.text(1, 10), "0.15");
    EXPECT_EQ(book.testData.text(8, 10), "0.15");
    EXPECT_EQ(book.state.PmText, "0.1");
    EXPECT_EQ(book.state.CoBasis, 0);
}

}  // namespace
}  // namespace emission
