#include "sheets/cycle_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/startup_contents.h"

namespace emission {
namespace {

// Records every window step together with the row-10 heading at that moment, and clears the
// test data for the clear command as the window's menu item does.
class CycleSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillStartupContents(book);
        const auto record = [this](std::string step) {
            log.push_back(step + " [" + book.StringGrid1.text(0, 10) + "]");
        };
        window.showDataColumns = [this, record](int count) {
            EXPECT_EQ(book.StringGrid1.colCount(), count);
            record("data columns " + std::to_string(count));
        };
        window.setDataPanelWidth = [record](int width) { record("data width " + std::to_string(width)); };
        window.showResultColumns = [this, record](int count) {
            EXPECT_EQ(book.StringGrid2.colCount(), count);
            record("result columns " + std::to_string(count));
        };
        window.setResultPanelWidth = [record](int width) { record("result width " + std::to_string(width)); };
        window.setCaption = [record](std::string_view caption) { record("caption " + std::string(caption)); };
        window.runClearCommand = [this, record] {
            record("clear");
            ClearTestData(book);
        };
    }

    void FillMeasuredRows(const std::string& text) {
        for (int col = 1; col <= 13; ++col)
            for (int row = 1; row <= 9; ++row)
                book.StringGrid1.setText(col, row, text);
    }

    std::vector<std::string> Row10() const {
        std::vector<std::string> texts;
        for (int col = 1; col < book.StringGrid1.colCount(); ++col)
            texts.push_back(book.StringGrid1.text(col, 10));
        return texts;
    }

    Workbook book;
    CycleSwitchWindowSteps window;
    std::vector<std::string> log;
};

struct RotationStep {
    const char* heading;
    int modeCount;
    std::vector<std::string> factors;
    std::vector<std::string> log;
};

TEST_F(CycleSwitchTest, RotatesThirteenEightFiveThirteenInTheOrderOfTheSteps) {
    const std::vector<RotationStep> rotation{
        {"WF_g_8",
         8,
         {"0.15", "0.15", "0.15", "0.1", "0.1", "0.1", "0.1", "0.15"},
         {"data columns 9 [WF_g_13]", "data width 467 [WF_g_13]", "result columns 9 [WF_g_8]",
          "result width 467 [WF_g_8]",
          "caption 压燃式发动机8工况排放计算程序 05/08/2006 -KWL [WF_g_8]", "clear [WF_g_8]"}},
        {"WF_g_5",
         5,
         {"0.05", "0.25", "0.30", "0.30", "0.10"},
         {"data width 317 [WF_g_8]", "data columns 6 [WF_g_8]", "result columns 6 [WF_g_5]",
          "result width 317 [WF_g_5]",
          "caption 压燃式发动机5工况排放计算程序 05/08/2006 -KWL [WF_g_5]", "clear [WF_g_5]"}},
        {"WF_g_13",
         13,
         {"0.0833", "0.08", "0.08", "0.08", "0.08", "0.25", "0.0833", "0.1", "0.02", "0.02", "0.02",
          "0.02", "0.0833"},
         {"data width 724 [WF_g_5]", "data columns 14 [WF_g_5]", "result columns 14 [WF_g_13]",
          "result width 724 [WF_g_13]",
          "caption 压燃式发动机13工况排放计算程序 05/08/2006 -KWL [WF_g_13]", "clear [WF_g_13]"}},
    };
    for (const RotationStep& expected : rotation) {
        SCOPED_TRACE(expected.heading);
        FillMeasuredRows("7");
        log.clear();
        StepCycle(book, window);

        EXPECT_EQ(log, expected.log);
        EXPECT_EQ(book.StringGrid1.text(0, 10), expected.heading);
        EXPECT_EQ(book.state.ModeCount, expected.modeCount);
        EXPECT_EQ(book.StringGrid1.colCount(), expected.modeCount + 1);
        EXPECT_EQ(book.StringGrid2.colCount(), expected.modeCount + 1);
        EXPECT_EQ(Row10(), expected.factors);
        for (int col = 1; col <= expected.modeCount; ++col)
            for (int row = 1; row <= 9; ++row)
                ASSERT_EQ(book.StringGrid1.text(col, row), "") << col << "," << row;
    }
}

TEST_F(CycleSwitchTest, HiddenColumnsKeepTheirTextsThroughTheRotation) {
    FillMeasuredRows("7");
    book.StringGrid2.setText(12, 5, "0.5");
    book.StringGrid2.setText(12, 23, "kept");

    StepCycle(book, window);  // to 8 modes
    EXPECT_EQ(book.StringGrid1.text(12, 3), "7");  // hidden, so the clear does not reach it
    EXPECT_EQ(book.StringGrid1.text(12, 10), "0.02");
    StepCycle(book, window);  // to 5 modes
    EXPECT_EQ(book.StringGrid1.text(8, 10), "0.15");  // the 8-mode factor, now hidden
    EXPECT_EQ(book.StringGrid1.text(12, 3), "7");
    StepCycle(book, window);  // back to 13 modes

    for (int col = 1; col <= 13; ++col) {
        EXPECT_EQ(book.StringGrid1.text(col, 0), std::to_string(col));
        EXPECT_EQ(book.StringGrid2.text(col, 0), std::to_string(col));
    }
    EXPECT_EQ(book.StringGrid2.text(12, 5), "0.5");
    EXPECT_EQ(book.StringGrid2.text(12, 23), "kept");
    EXPECT_EQ(book.StringGrid1.text(12, 3), "");  // shown again, so the 13-mode clear empties it
}

TEST_F(CycleSwitchTest, UnknownHeadingOnlyClears) {
    for (const char* heading : {"WF_g_13 ", "wf_g_8", "WF_g_1", "", "WF_g_5\t"}) {
        SCOPED_TRACE(heading);
        book.StringGrid1.setText(0, 10, heading);
        book.StringGrid1.setText(4, 10, "0.5");
        FillMeasuredRows("7");
        log.clear();
        StepCycle(book, window);

        EXPECT_EQ(log, std::vector<std::string>{"clear [" + std::string(heading) + "]"});
        EXPECT_EQ(book.state.ModeCount, 13);
        EXPECT_EQ(book.StringGrid1.colCount(), 14);
        EXPECT_EQ(book.StringGrid2.colCount(), 14);
        EXPECT_EQ(book.StringGrid1.text(4, 10), "0.5");
        EXPECT_EQ(book.StringGrid1.text(13, 9), "");
    }
}

TEST_F(CycleSwitchTest, SwitchReplacesEditedFactorsAndKeepsTheState) {
    book.StringGrid1.setText(1, 10, "0.9");
    book.StringGrid1.setText(8, 10, "abc");
    book.state.PmText = "0.1";
    book.state.CoBasis = 0;
    book.state.BasisTarget = 2;
    StepCycle(book, window);

    EXPECT_EQ(book.StringGrid1.text(1, 10), "0.15");
    EXPECT_EQ(book.StringGrid1.text(8, 10), "0.15");
    EXPECT_EQ(book.state.PmText, "0.1");
    EXPECT_EQ(book.state.CoBasis, 0);
    EXPECT_EQ(book.state.BasisTarget, 2);
}

}  // namespace
}  // namespace emission
