/*
 * Checks the main window's geometry and its reaction to a regional settings change. The window
 * takes its size from the panel in view, and the grid inside follows the panel, so the tests
 * switch views or resize a panel and then compare all three. Further tests check that both sheets
 * fit without scrolling and that the decimal separator is read again when the locale changes.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QLocale>
#include <QScrollBar>

#include "window_fixture.h"

namespace emission::ui {
namespace {

using MainWindowLayout = WindowFixture;

TEST_F(MainWindowLayout, StartsInTheDataViewSizedToTheTestDataPanel) {
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("压燃式发动机13-8-5各工况排放计算程序 10/12/2006 -KWL"));
    EXPECT_EQ(form.size(), QSize(721, 229));
    EXPECT_TRUE(InDataView());
    EXPECT_EQ(Panel("GroupBox1")->geometry(), QRect(0, 0, 721, 229));
    EXPECT_EQ(Panel("GroupBox1")->title(), QStringLiteral("试验数据："));
    EXPECT_EQ(Panel("GroupBox2")->title(), QStringLiteral("计算结果："));
    // The grid leaves 2 pixels at the left, right and bottom and 15 at the top: 2 + 717 + 2 = 721
    // and 15 + 212 + 2 = 229.
    EXPECT_EQ(Grid("StringGrid1")->geometry(), QRect(2, 15, 717, 212));
    for (const QComboBox* selector : form.findChildren<QComboBox*>())
        EXPECT_FALSE(selector->isVisible()) << "the basis selector is hidden at start";
}

TEST_F(MainWindowLayout, WindowHasNoMaximizeButtonAndKeepsItsSize) {
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // A size set from outside does not last; the window stays at the panel's size.
    form.resize(900, 600);
    EXPECT_EQ(form.size(), QSize(721, 229));
}

TEST_F(MainWindowLayout, ResultViewPutsTheResultPanelAtTheTopLeft) {
    FillComputableData();
    Item("N2")->trigger();
    ASSERT_TRUE(InResultView());
    // Only the height differs between the views: 15 + 460 + 2 = 477 here, 229 for the test data.
    EXPECT_EQ(form.size(), QSize(721, 477));
    EXPECT_EQ(Panel("GroupBox2")->geometry(), QRect(0, 0, 721, 477));
    EXPECT_EQ(Grid("StringGrid2")->geometry(), QRect(2, 15, 717, 460));

    Item("N3")->trigger();
    EXPECT_EQ(form.size(), QSize(721, 229));
    EXPECT_EQ(Panel("GroupBox1")->geometry(), QRect(0, 0, 721, 229));
}

TEST_F(MainWindowLayout, PanelChangesResizeTheWindow) {
    QGroupBox* panel = Panel("GroupBox1");
    panel->resize(467, 229);
    EXPECT_EQ(form.size(), QSize(467, 229));
    // The side margins stay the same: 467 - 2 - 2 = 463.
    EXPECT_EQ(Grid("StringGrid1")->width(), 463);
    // A moved panel returns to the corner, and the window size does not change.
    panel->move(30, 40);
    EXPECT_EQ(panel->pos(), QPoint(0, 0));
    EXPECT_EQ(form.size(), QSize(467, 229));
}

// Every cell of the grid is in view, also after scrolling to the last one.
void ExpectAllCellsInView(QTableView* grid) {
    // A scroll bar maximum of 0 means there is nothing left to scroll to.
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    const QAbstractItemModel* model = grid->model();
    grid->scrollTo(model->index(model->rowCount() - 1, model->columnCount() - 1));
    // visualRect is relative to the viewport, so the first cell still at (0, 0) proves that
    // scrollTo moved nothing.
    EXPECT_EQ(grid->visualRect(model->index(0, 0)).topLeft(), QPoint(0, 0));
    const QRect lastCell = grid->visualRect(model->index(model->rowCount() - 1, model->columnCount() - 1));
    EXPECT_TRUE(grid->viewport()->rect().contains(lastCell)) << lastCell.x() << "," << lastCell.y();
}

TEST_F(MainWindowLayout, AllTestDataCellsFitWithoutScrolling) {
    ExpectAllCellsInView(Grid("StringGrid1"));
}

TEST_F(MainWindowLayout, AllResultCellsFitWithoutScrolling) {
    FillComputableData();
    Item("N2")->trigger();
    ExpectAllCellsInView(Grid("StringGrid2"));
}

TEST_F(MainWindowLayout, DecimalSeparatorFollowsTheRegionalSettings) {
    const char system = QLocale::system().decimalPoint().front().toLatin1();
    EXPECT_EQ(form.book().DecimalSeparator, system);
    // Set to a differing character first, so that the final check can pass only if the event
    // restored the system's one.
    form.book().DecimalSeparator = system == ',' ? '.' : ',';
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
    EXPECT_EQ(form.book().DecimalSeparator, system);
}

}  // namespace
}  // namespace emission::ui
