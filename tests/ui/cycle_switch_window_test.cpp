/*
 * Clicks on the heading of row 10 step the window through its cycles, from 13 modes to 8, to 5 and
 * back to 13. Each step must carry through to the mode count, the columns of both grids, the panel
 * and window sizes, the caption and the weighting row. Current cells that fall outside the smaller
 * range move into it, while texts in hidden columns stay in the workbook. N2 computes and shows
 * the results, and N3 returns to the data grid, where the heading can be clicked.
 */
#include <QSignalSpy>

#include "grid_mouse.h"
#include "window_fixture.h"

namespace emission::ui {
namespace {

class CycleSwitchWindow : public WindowFixture {
protected:
    // Reads through the grid's model, so the list ends at the last column of the current cycle and
    // comparing it also checks the column count.
    QStringList Row(const char* grid, int row) {
        const QAbstractItemModel* model = Grid(grid)->model();
        QStringList texts;
        for (int col = 0; col < model->columnCount(); ++col)
            texts << model->index(row, col).data().toString();
        return texts;
    }

    // Call it with the data view showing, since 229 is that view's height, and after the result
    // view has been shown once. The extra column holds the headings. The grid leaves 2 pixels at
    // the left, right and bottom and 15 at the top: a width of 467 gives a grid of 463 by 212.
    void ExpectCycle(int modes, int width, const QString& caption, const QStringList& factors) {
        EXPECT_EQ(form.book().state.ModeCount, modes);
        EXPECT_EQ(Grid("StringGrid1")->model()->columnCount(), modes + 1);
        EXPECT_EQ(Grid("StringGrid2")->model()->columnCount(), modes + 1);
        EXPECT_EQ(Panel("GroupBox1")->width(), width);
        EXPECT_EQ(Panel("GroupBox2")->width(), width);
        EXPECT_EQ(form.size(), QSize(width, 229)) << "the window fits the panel";
        EXPECT_EQ(Grid("StringGrid1")->geometry(), QRect(2, 15, width - 4, 212));
        EXPECT_EQ(form.windowTitle(), caption);
        EXPECT_EQ(Row("StringGrid1", 10), factors);
    }

    // The result grid exists once the result view has been shown.
    void ShowResultViewOnce() {
        FillComputableData();
        Item("N2")->trigger();
        Item("N3")->trigger();
    }

    GridMouse data{Grid("StringGrid1")};
};

// Heading first, then one factor per mode, adding up to 1. They are compared as text, so 0.30 and
// 0.3 would differ.
const QStringList k8Factors{"WF_g_8", "0.15", "0.15", "0.15", "0.1", "0.1", "0.1", "0.1", "0.15"};
const QStringList k5Factors{"WF_g_5", "0.05", "0.25", "0.30", "0.30", "0.10"};

TEST_F(CycleSwitchWindow, ReleasesOnTheRow10HeadingRotateThroughTheCycles) {
    ShowResultViewOnce();
    const QStringList startFactors = Row("StringGrid1", 10);
    data.Click(0, 10);
    ExpectCycle(8, 467, QStringLiteral("压燃式发动机8工况排放计算程序 05/08/2006 -KWL"), k8Factors);
    data.Click(0, 10);
    ExpectCycle(5, 317, QStringLiteral("压燃式发动机5工况排放计算程序 05/08/2006 -KWL"), k5Factors);
    data.Click(0, 10);
    // The full cycle comes back 724 wide, not the 721 the window has before any switch.
    ExpectCycle(13, 724, QStringLiteral("压燃式发动机13工况排放计算程序 05/08/2006 -KWL"), startFactors);
}

TEST_F(CycleSwitchWindow, AResultViewFirstShownAfterASwitchHasTheCyclesColumnsAndWidth) {
    // The switch comes before the result grid exists, so the grid must take its 9 columns from the
    // cycle when it is first shown.
    data.Click(0, 10);
    FillComputableData();
    Item("N2")->trigger();
    ASSERT_TRUE(InResultView());
    EXPECT_EQ(Grid("StringGrid2")->model()->columnCount(), 9);
    EXPECT_EQ(Panel("GroupBox2")->geometry(), QRect(0, 0, 467, 477));
    EXPECT_EQ(Grid("StringGrid2")->geometry(), QRect(2, 15, 463, 460));
    EXPECT_EQ(form.size(), QSize(467, 477));
}

TEST_F(CycleSwitchWindow, EveryReleaseCounts) {
    data.DoubleClick(0, 10);
    EXPECT_EQ(form.book().state.ModeCount, 5) << "a double-click is two releases";

    // Starts as true so that the test also fails if the callback never runs.
    bool switchedWhileMenuOpen = true;
    EXPECT_TRUE(WhileMenuOpen([&] { data.Press(0, 10, Qt::RightButton); },
                              [&](QMenu*) { switchedWhileMenuOpen = form.book().state.ModeCount != 5; }));
    // The press left the count at 5; this release moves it on to 13, so the right button counts
    // too.
    data.Release(0, 10, Qt::RightButton);
    EXPECT_FALSE(switchedWhileMenuOpen);
    EXPECT_EQ(form.book().state.ModeCount, 13);
}

TEST_F(CycleSwitchWindow, AnUnknownHeadingOnlyClearsTheTestData) {
    FillComputableData();
    // The switch depends on the heading's text, and this one matches no cycle.
    form.book().testData.setText(0, 10, "WF");
    data.Click(0, 10);
    EXPECT_EQ(form.book().state.ModeCount, 13);
    EXPECT_EQ(Grid("StringGrid1")->model()->columnCount(), 14);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("压燃式发动机13-8-5各工况排放计算程序 10/12/2006 -KWL"));
    EXPECT_EQ(form.size(), QSize(721, 229));
    // A joined row equals its first text only if the cells after the heading are empty.
    for (int row = 1; row <= 9; ++row)
        EXPECT_EQ(Row("StringGrid1", row).join(""), Row("StringGrid1", row).first()) << "row " << row;
    EXPECT_EQ(Row("StringGrid1", 10).first(), "WF");
}

TEST_F(CycleSwitchWindow, TheCurrentCellMovesIntoRangeWhenTheSheetsShrink) {
    FillComputableData();
    Item("N2")->trigger();
    GridMouse(Grid("StringGrid2")).Click(11, 5);
    Item("N3")->trigger();
    data.Click(12, 4);
    ASSERT_EQ(form.windowState().DataCol, 12);

    // Created after the click on 12,4, so it records only what the switch emits: a single
    // selection of 8,4, with the row kept.
    QSignalSpy dataSelections(Grid("StringGrid1"), SIGNAL(cellSelected(int, int)));
    data.Click(0, 10);
    EXPECT_EQ(dataSelections, (QList<QList<QVariant>>{{8, 4}})) << "straight to the new last column";
    for (const char* name : {"StringGrid1", "StringGrid2"}) {
        QTableView* grid = Grid(name);
        const QModelIndex expected = grid->model()->index(name == std::string("StringGrid1") ? 4 : 5, 8);
        EXPECT_EQ(grid->currentIndex(), expected) << name;
        EXPECT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{expected}) << name;
    }
    EXPECT_EQ(form.windowState().DataCol, 8);
    EXPECT_EQ(form.windowState().DataRow, 4);
    EXPECT_EQ(form.windowState().ResultRow, 5);
}

TEST_F(CycleSwitchWindow, HiddenColumnsKeepTheirTexts) {
    ShowResultViewOnce();
    form.book().results.setText(12, 5, "kept");
    const QStringList modeNumbers = Row("StringGrid1", 0);
    data.Click(0, 10);
    // Column 12 is now outside both grids, so its texts are read from the workbook.
    EXPECT_EQ(form.book().testData.text(12, 0), "12");
    EXPECT_EQ(form.book().results.text(12, 5), "kept");
    data.Click(0, 10);
    data.Click(0, 10);
    EXPECT_EQ(Row("StringGrid1", 0), modeNumbers);
    EXPECT_EQ(Row("StringGrid2", 0), modeNumbers);
    EXPECT_EQ(Grid("StringGrid2")->model()->index(5, 12).data().toString(), "kept");
}

}  // namespace
}  // namespace emission::ui
