/*
 * Mouse and keyboard input goes to the two grids, and the tests compare each grid's current index
 * with the cell numbers kept in the window state. The two must agree after a selection and both
 * stay put after input that selects nothing. The N2 command has to compute and show the results
 * before the result grid can be used.
 */
#include "grid_mouse.h"
#include "window_fixture.h"

namespace emission::ui {
namespace {

class CellTracking : public WindowFixture {
protected:
    const MainWindow::WindowState& State() { return form.windowState(); }
    QModelIndex Current(const char* grid) { return Grid(grid)->currentIndex(); }
    QModelIndex Cell(const char* grid, int col, int row) { return Grid(grid)->model()->index(row, col); }

    // Built on demand, unlike data, because the result grid exists only once its view has been
    // shown.
    GridMouse Results() { return GridMouse(Grid("StringGrid2")); }

    GridMouse data{Grid("StringGrid1")};
};

TEST_F(CellTracking, NothingIsTrackedBeforeTheFirstSelection) {
    QApplication::processEvents();
    EXPECT_EQ(State().DataCol, 0);
    EXPECT_EQ(State().DataRow, 0);
    EXPECT_EQ(State().ResultRow, 0);

    FillComputableData();
    Item("N2")->trigger();
    ASSERT_TRUE(InResultView());
    QApplication::processEvents();
    EXPECT_EQ(Current("StringGrid2"), Cell("StringGrid2", 1, 1));
    // The grid already has cell 1,1 as its current index here, so a current index alone does not
    // count as a selection.
    EXPECT_EQ(State().ResultRow, 0) << "the result sheet shown for the first time selects nothing";
}

TEST_F(CellTracking, OnlyALeftPressOnACellSelectsIt) {
    data.Click(4, 3);
    EXPECT_EQ(Current("StringGrid1"), Cell("StringGrid1", 4, 3));
    EXPECT_EQ(State().DataCol, 4);
    EXPECT_EQ(State().DataRow, 3);

    data.Click(0, 5);   // row heading
    data.Click(6, 0);   // mode number
    data.Click(7, 7, Qt::MiddleButton);
    // A right press opens the menu, so it runs inside WhileMenuOpen; the release is sent
    // separately afterwards to complete the click.
    EXPECT_TRUE(WhileMenuOpen([&] { data.Press(2, 2, Qt::RightButton); }, [](QMenu*) {}));
    data.Release(2, 2, Qt::RightButton);
    EXPECT_EQ(Current("StringGrid1"), Cell("StringGrid1", 4, 3));
    EXPECT_EQ(State().DataCol, 4);
    EXPECT_EQ(State().DataRow, 3);
}

TEST_F(CellTracking, KeyboardMovesSelectButStopAtTheHeadings) {
    QTableView* grid = Grid("StringGrid1");
    grid->setFocus();
    struct Move {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int col, row;
    };
    // The moves build on each other, each starting from the cell before it. Up at 2,1 stays there
    // because row 0 holds headings, and Home in row 2 ends at column 1, not 0.
    const Move moves[] = {
        {Qt::Key_Right, {}, 2, 1}, {Qt::Key_Up, {}, 2, 1},   {Qt::Key_Down, {}, 2, 2},
        {Qt::Key_Home, {}, 1, 2},  {Qt::Key_Left, {}, 1, 2}, {Qt::Key_End, Qt::ControlModifier, 13, 10},
        {Qt::Key_Home, Qt::ControlModifier, 1, 1},
    };
    for (const Move& move : moves) {
        QTest::keyClick(grid, move.key, move.modifiers);
        EXPECT_EQ(Current("StringGrid1"), Cell("StringGrid1", move.col, move.row)) << move.key;
        EXPECT_EQ(State().DataCol, move.col) << move.key;
        EXPECT_EQ(State().DataRow, move.row) << move.key;
    }
}

TEST_F(CellTracking, DraggingFollowsThePointerInTheResultSheetOnly) {
    data.Press(2, 2);
    data.MoveTo(5, 6);
    data.Release(5, 6);
    EXPECT_EQ(Current("StringGrid1"), Cell("StringGrid1", 2, 2));
    EXPECT_EQ(State().DataRow, 2);

    FillComputableData();
    Item("N2")->trigger();
    ASSERT_TRUE(InResultView());
    const GridMouse results = Results();
    results.Press(1, 5);
    EXPECT_EQ(State().ResultRow, 5);
    results.MoveTo(3, 9);
    EXPECT_EQ(Current("StringGrid2"), Cell("StringGrid2", 3, 9));
    EXPECT_EQ(State().ResultRow, 9);
    // Row 12 would show in ResultRow if the heading counted; it stays 9 until the pointer reaches
    // a cell again.
    results.MoveTo(0, 12);  // a heading is passed over
    EXPECT_EQ(State().ResultRow, 9);
    results.MoveTo(2, 14);
    results.Release(2, 14);
    EXPECT_EQ(State().ResultRow, 14);

    results.Press(0, 3);  // a drag that starts on a heading selects nothing
    results.MoveTo(2, 4);
    results.Release(2, 4);
    // The earlier drag ended at 2,14, so a selection made by this one would show as row 4.
    EXPECT_EQ(Current("StringGrid2"), Cell("StringGrid2", 2, 14));
    EXPECT_EQ(State().ResultRow, 14);
}

}  // namespace
}  // namespace emission::ui
