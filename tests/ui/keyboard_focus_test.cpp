/*
 * Drives the main window with keys, clicks and menu choices, and checks which grid has the focus,
 * which cell is current and what the sheets hold afterwards. Most steps use Choose, which opens
 * the context menu with the menu key and clicks an item; ExpectFocusOn then checks the grid now on
 * show. Each grid keeps its own current cell across view switches, and the window state mirrors
 * the cells selected. Steps within a test build on one another, so their order matters.
 */
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "grid_mouse.h"
#include "keyboard_fixture.h"

namespace emission::ui {
namespace {

// The window driven from the keyboard (keyboard_fixture.h).
class KeyboardFocus : public KeyboardFixture {
protected:
    // The grid holds the focus with the cell current, and no editor is open anywhere.
    void ExpectFocusOn(const char* grid, int col, int row) {
        QTableView* shown = Grid(grid);
        // Returns from this helper alone; the calling test carries on after the recorded failure.
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), shown) << grid;
        // The model takes the row first, while this helper takes the column first.
        EXPECT_EQ(shown->currentIndex(), shown->model()->index(row, col)) << grid;
        EXPECT_FALSE(EditorOpen()) << grid;
    }
    bool EditorOpen() {
        QTableView* data = Grid("StringGrid1");
        // Looks at the current cell of the test-data grid, whichever view is on show; a cell being
        // edited has its editor as index widget.
        return data->indexWidget(data->currentIndex()) != nullptr;
    }

    // Every cell of both sheets, hidden columns included.
    std::vector<std::string> AllCells() {
        // Columns 0 to 13 of both sheets go into one list, so a single comparison covers data and
        // results.
        std::vector<std::string> cells;
        for (const Sheet* sheet : {&form.book().testData, &form.book().results})
            for (int row = 0; row < sheet->rowCount(); ++row)
                for (int col = 0; col < 14; ++col)
                    cells.push_back(sheet->text(col, row));
        return cells;
    }

    // A reference, so each call reads the state as it is after the latest key.
    const MainWindow::WindowState& State() { return form.windowState(); }
};

TEST_F(KeyboardFocus, FocusGoesToTheGridOfTheViewShown) {
    FillComputableData();
    // Cell (2, 2) differs from the result grid's starting cell (1, 1), so the checks can tell a
    // restored position from a reset one.
    GridMouse(Grid("StringGrid1")).Click(2, 2);
    ExpectFocusOn("StringGrid1", 2, 2);

    ASSERT_TRUE(Choose("N2"));
    ASSERT_TRUE(InResultView());
    ExpectFocusOn("StringGrid2", 1, 1);

    ASSERT_TRUE(Choose("N3"));
    ASSERT_TRUE(InDataView());
    ExpectFocusOn("StringGrid1", 2, 2);

    dialogs.inputAnswers.push_back(QStringLiteral("0.1"));
    ASSERT_TRUE(Choose("kl"));
    ASSERT_TRUE(InResultView());
    ExpectFocusOn("StringGrid2", 1, 1);

    // Emptying a needed cell makes the next compute fail. It is started from the result view, and
    // the window must show one message and return to the data view with its old current cell.
    form.book().testData.setText(13, 9, "");
    dialogs.inputAnswers.push_back(QStringLiteral("0.1"));
    ASSERT_TRUE(Choose("kl"));
    ASSERT_TRUE(InDataView());
    EXPECT_EQ(dialogs.messages.size(), 1u);
    ExpectFocusOn("StringGrid1", 2, 2);
}

TEST_F(KeyboardFocus, TypingInTheResultViewChangesNothing) {
    FillComputableData();
    GridMouse(Grid("StringGrid1")).Click(2, 2);
    ASSERT_TRUE(Choose("N2"));
    const std::vector<std::string> before = AllCells();
    // Qt's item views by default search for typed text and move the current cell to a match, so
    // these strings test for movement as well as for edits.
    for (const char* typed : {"999", "1", "P", "-"}) {
        Type(typed);
        Key(Qt::Key_Return);
    }
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space})
        Key(key);
    EXPECT_TRUE(AllCells() == before);
    ExpectFocusOn("StringGrid2", 1, 1);
    // The grid has (1, 1) as its current cell after the compute, but ResultRow stays 0 until a key
    // moves that cell.
    EXPECT_EQ(State().ResultRow, 0) << "typing selects no cell";

    ASSERT_TRUE(Choose("N3"));
    EXPECT_EQ(form.book().testData.text(2, 2), "600");
    // Compared again after the switch, in case leaving the result view wrote something back.
    EXPECT_TRUE(AllCells() == before);
}

TEST_F(KeyboardFocus, KeysMoveTheResultSheetsCurrentCell) {
    FillComputableData();
    GridMouse(Grid("StringGrid1")).Click(2, 2);
    ASSERT_TRUE(Choose("N2"));
    struct Move {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int col, row;
    };
    // Each move starts from the cell that the one before reached. Columns run from 1 to 13 and
    // rows from 1 to 23: End goes from (2, 1) to (13, 1), and Ctrl+End then to (13, 23). Row 0 and
    // column 0 are out of reach, so the last Up and Left stay at (1, 1).
    const Move moves[] = {
        {Qt::Key_Down, {}, 1, 2},      {Qt::Key_Right, {}, 2, 2},  {Qt::Key_PageDown, {}, 2, 23},
        {Qt::Key_PageUp, {}, 2, 1},    {Qt::Key_End, {}, 13, 1},   {Qt::Key_Home, {}, 1, 1},
        {Qt::Key_End, Qt::ControlModifier, 13, 23}, {Qt::Key_Up, {}, 13, 22},  {Qt::Key_Left, {}, 12, 22},
        {Qt::Key_Home, Qt::ControlModifier, 1, 1},  {Qt::Key_Up, {}, 1, 1},    {Qt::Key_Left, {}, 1, 1},
    };
    for (const Move& move : moves) {
        Key(move.key, move.modifiers);
        ExpectFocusOn("StringGrid2", move.col, move.row);
        EXPECT_EQ(State().ResultRow, move.row) << move.key;
    }
    // Moving in the result grid must leave the test-data grid's current cell and its recorded
    // selection alone.
    EXPECT_EQ(Grid("StringGrid1")->currentIndex(), Grid("StringGrid1")->model()->index(2, 2));
    EXPECT_EQ(State().DataCol, 2);
    EXPECT_EQ(State().DataRow, 2);
}

// The entry ends with the editor open on the last cell; the compute closes it, keeping its text.
TEST_F(KeyboardFocus, ComputeWithTheEditorOpenLeavesAWorkingKeyboard) {
    FillComputableData();
    Grid("StringGrid1")->setFocus();
    // Goes to the last cell, (13, 10); typing there opens the editor without F2.
    Key(Qt::Key_End, Qt::ControlModifier);
    Type("0.0834");
    ASSERT_TRUE(EditorOpen());
    bool editorOpenWithMenu = false;
    ASSERT_TRUE(AfterMenu(WhileMenuOpen([this] { MenuKey(); }, [&](QMenu* menu) {
        // Has to be read before the click, because the click starts the compute that closes the
        // editor.
        editorOpenWithMenu = EditorOpen();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Item("N2")).center());
    })));
    EXPECT_TRUE(editorOpenWithMenu) << "the menu leaves the editor open";
    ASSERT_TRUE(InResultView());
    ExpectFocusOn("StringGrid2", 1, 1);
    EXPECT_EQ(form.book().testData.text(13, 10), "0.0834");

    Key(Qt::Key_Down);
    EXPECT_EQ(State().ResultRow, 2);
    EXPECT_EQ(MenuOpenedBy([this] { MenuKey(); }), kResultViewMenu);
    EXPECT_EQ(MenuOpenedBy([this] { Key(Qt::Key_F10, Qt::ShiftModifier); }), kResultViewMenu);

    ASSERT_TRUE(Choose("N3"));
    ExpectFocusOn("StringGrid1", 13, 10);
    EXPECT_EQ(form.book().testData.text(13, 10), "0.0834");
    // Typing on a closed cell replaces its text instead of adding to it, and the sheet has the new
    // text at once, without Return.
    Type("7");
    EXPECT_EQ(form.book().testData.text(13, 10), "7");
}

// Each state follows from the one before it.
TEST_F(KeyboardFocus, MenuKeyAndShiftF10OpenTheMenuInEveryState) {
    FillComputableData();
    struct Reached {
        const char* name;
        std::function<void()> reach;
        const QStringList& menu;
    };
    const auto clickSelectorField = [this] {
        // A click in column 0 of row 6 brings up the selector whose field is clicked next.
        GridMouse(Grid("StringGrid1")).Click(0, 6);
        auto* selector = form.findChild<QComboBox*>("ComboBox1");
        ASSERT_TRUE(selector && selector->isVisible());
        // Mapped to window coordinates because the click is sent to the window, which leaves Qt to
        // find the widget under the point.
        const QPoint field = selector->lineEdit()->mapTo(&form, selector->lineEdit()->rect().center());
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, field);
        ASSERT_EQ(QApplication::focusWidget(), selector);  // the field passes its focus to the selector
    };
    const Reached states[] = {
        {"start", [] {}, kDataViewMenu},
        {"editor open", [this] { Type("2"); }, kDataViewMenu},
        {"computed with the editor open", [this] { ASSERT_TRUE(Choose("N2")); }, kResultViewMenu},
        {"re-entered", [this] { ASSERT_TRUE(Choose("N3")); }, kDataViewMenu},
        {"selector field focused", clickSelectorField, kDataViewMenu},
        {"computed from the selector", [this] { ASSERT_TRUE(Choose("N2")); }, kResultViewMenu},
        {"PM entered in the result view", [this] { ASSERT_TRUE(Choose("kl")); }, kResultViewMenu},
    };
    for (const Reached& state : states) {
        state.reach();
        // The menu is opened and closed twice in each state without choosing an item, so the next
        // state still starts from this one.
        EXPECT_EQ(MenuOpenedBy([this] { MenuKey(); }), state.menu) << state.name;
        EXPECT_EQ(MenuOpenedBy([this] { Key(Qt::Key_F10, Qt::ShiftModifier); }), state.menu) << state.name;
    }
    // No message means that no compute on the way ended in an error box.
    EXPECT_TRUE(dialogs.messages.empty());
}

// The order in which Tab visits the controls: the result grid first, then the test-data grid, then
// the basis selector, whichever of the result grid and the selector the window created first.
QStringList FocusOrder(MainWindow& window) {
    QStringList order;
    // The focus chain is a ring through all the window's widgets, so the walk ends when it meets
    // the window again. Unnamed widgets and those that refuse the focus are skipped.
    for (QWidget* next = window.nextInFocusChain(); next != &window; next = next->nextInFocusChain())
        if (!next->objectName().isEmpty() && next->focusPolicy() != Qt::NoFocus)
            order << next->objectName();
    return order;
}

TEST_F(KeyboardFocus, FocusOrderPutsTheResultPanelFirst) {
    const QStringList designed{"StringGrid2", "StringGrid1", "ComboBox1"};
    FillComputableData();
    // This click creates the selector before the compute creates the result grid; the second
    // window below does it the other way round.
    GridMouse(Grid("StringGrid1")).Click(0, 7);
    ASSERT_TRUE(Choose("N2"));
    EXPECT_EQ(FocusOrder(form), designed) << "selector created first";

    MainWindow computedFirst{dialogs};
    // GridMouse sends its clicks to the native window, which exists once the window has been
    // shown.
    computedFirst.show();
    // Copies the filled test data so that this window's compute can succeed too.
    computedFirst.book().testData = form.book().testData;
    // Triggered directly, because Choose sends its keys to the fixture's own window.
    computedFirst.findChild<QAction*>("N2")->trigger();
    computedFirst.findChild<QAction*>("N3")->trigger();
    GridMouse(computedFirst.findChild<QTableView*>("StringGrid1")).Click(0, 7);
    ASSERT_NE(computedFirst.findChild<QWidget*>("ComboBox1"), nullptr);
    EXPECT_EQ(FocusOrder(computedFirst), designed) << "result grid created first";
}

}  // namespace
}  // namespace emission::ui
