// Undo and redo of the test data in the data view: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, and the menu
// items, across cell edits, paste, import, clear and cycle switches.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "../exchange/test_files.h"
#include "keyboard_fixture.h"
#include "sheets/startup_contents.h"

namespace emission::ui {
namespace {

// Both sheets (hidden columns included) and everything the window shows of the cycle.
struct Shown {
    std::vector<std::string> dataCells;
    std::vector<std::string> resultCells;
    int modeCount;
    int dataColumns;
    int resultColumns;
    int dataPanelWidth;
    int resultPanelWidth;
    QSize windowSize;
    QString title;
    QStringList row10;

    bool operator==(const Shown&) const = default;
};

class UndoRedo : public KeyboardFixture {
protected:
    UndoRedo() {
        // The result grid exists once the result view has been shown; its sheet holds results.
        FillComputableData();
        Choose("N2");
        Choose("N3");
        ClearTestData(form.book());
        form.book().testData.setText(3, 10, "0.5");  // an edited weighting factor
        Grid("StringGrid1")->setFocus();
    }

    Shown Now() {
        Shown now;
        for (const auto& [sheet, cells] : {std::pair{&form.book().testData, &now.dataCells},
                                           std::pair{&form.book().results, &now.resultCells}})
            for (int row = 0; row < sheet->rowCount(); ++row)
                for (int col = 0; col <= kMaxModeCount + 1; ++col)
                    cells->push_back(sheet->text(col, row));
        now.modeCount = form.book().state.ModeCount;
        now.dataColumns = Grid("StringGrid1")->model()->columnCount();
        now.resultColumns = Grid("StringGrid2")->model()->columnCount();
        now.dataPanelWidth = Panel("GroupBox1")->width();
        now.resultPanelWidth = Panel("GroupBox2")->width();
        now.windowSize = form.size();
        now.title = form.windowTitle();
        const QAbstractItemModel* data = Grid("StringGrid1")->model();
        for (int col = 0; col < data->columnCount(); ++col)
            now.row10 << data->index(10, col).data().toString();
        return now;
    }

    void TypeInto(int col, int row, const char* text) {
        dataMouse.Click(col, row);
        Type(text);
        Key(Qt::Key_Return);
    }

    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }

    GridMouse dataMouse{Grid("StringGrid1")};
};

// Each change is undone by Ctrl+Z and made again by Ctrl+Y and by Ctrl+Shift+Z: the sheets, the
// cycle, the panels, the window and its title exactly as they were.
TEST_F(UndoRedo, EveryKindOfChangeGoesBackAndForthExactly) {
    const QString importFile = QFile::decodeName(emission::testing::DataFile("import_13_crlf.txt").c_str());
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"cell edit", [&] { TypeInto(4, 5, "12.5"); }},
        {"weighting factor edit", [&] { TypeInto(6, 10, "0.3"); }},
        {"paste", [&] {
             dataMouse.Click(2, 7);
             QGuiApplication::clipboard()->setText("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13");
             ASSERT_TRUE(Choose("N1"));
         }},
        {"import", [&] {
             dialogs.openAnswers.push_back(importFile);
             ASSERT_TRUE(Choose("N6"));
         }},
        {"clear", [&] { ASSERT_TRUE(Choose("N10")); }},
        {"switch to 8 modes", [&] { dataMouse.Click(0, 10); }},
        {"switch to 5 modes", [&] { dataMouse.Click(0, 10); }},
        {"edit in the 5-mode cycle", [&] { TypeInto(5, 9, "77"); }},
        {"switch back to 13 modes", [&] { dataMouse.Click(0, 10); }},
    };
    std::vector<Shown> states{Now()};
    for (const Change& change : changes) {
        if (change.name == std::string("switch to 8 modes"))
            TypeInto(1, 1, "typed before the switch");
        states.push_back(Now());
        change.make();
        const Shown after = Now();
        ASSERT_FALSE(after == states.back()) << change.name << " changed nothing";

        Undo();
        EXPECT_TRUE(Now() == states.back()) << change.name << ": Ctrl+Z";
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(Now() == after) << change.name << ": Ctrl+Y";
        Undo();
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(Now() == after) << change.name << ": Ctrl+Shift+Z";
    }
    EXPECT_EQ(form.book().state.ModeCount, 13);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("压燃式发动机13工况排放计算程序 05/08/2006 -KWL"));

    // All the way back, through the cycle switches, to the start; then forward again.
    const Shown last = Now();
    while (Item("undoDataChange")->isEnabled())
        ASSERT_TRUE(Choose("undoDataChange"));
    EXPECT_TRUE(Now() == states.front());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("压燃式发动机13-8-5各工况排放计算程序 10/12/2006 -KWL"));
    EXPECT_EQ(form.size(), QSize(721, 229));
    while (Item("redoDataChange")->isEnabled())
        ASSERT_TRUE(Choose("redoDataChange"));
    EXPECT_TRUE(Now() == last);
    EXPECT_TRUE(dialogs.messages.empty());
}

// The keystrokes of one editor make one step; a second edit of the same cell is a step of its own.
TEST_F(UndoRedo, OneEditorIsOneStep) {
    const Shown start = Now();
    TypeInto(2, 2, "123");
    const Shown first = Now();
    Key(Qt::Key_F2);  // the cell is still current
    Key(Qt::Key_End);
    Type("4");
    Key(Qt::Key_Return);
    EXPECT_EQ(form.book().testData.text(2, 2), "1234");
    Undo();
    EXPECT_TRUE(Now() == first);
    Undo();
    EXPECT_TRUE(Now() == start);
    EXPECT_FALSE(Item("undoDataChange")->isEnabled());
}

// Undo chosen from the menu while an editor is open closes the editor first.
TEST_F(UndoRedo, UndoFromTheMenuClosesAnOpenEditor) {
    TypeInto(3, 3, "1");
    dataMouse.Click(3, 4);
    Type("25");
    ASSERT_NE(Grid("StringGrid1")->findChild<QLineEdit*>(), nullptr);
    ASSERT_TRUE(Choose("undoDataChange"));
    EXPECT_EQ(form.book().testData.text(3, 4), "");
    EXPECT_EQ(form.book().testData.text(3, 3), "1");
    const QLineEdit* editor = Grid("StringGrid1")->findChild<QLineEdit*>();
    EXPECT_TRUE(editor == nullptr || !editor->isVisible());
    ASSERT_TRUE(Choose("redoDataChange"));
    EXPECT_EQ(form.book().testData.text(3, 4), "25");
}

// The result view offers no undo, and Ctrl+Z there changes nothing; a compute is no change of
// the data and the result sheet is never undone.
TEST_F(UndoRedo, NotInTheResultViewAndNeverTheResults) {
    FillComputableData();
    TypeInto(1, 1, "21");
    ASSERT_TRUE(Choose("N2"));
    ASSERT_TRUE(InResultView());
    EXPECT_EQ(MenuOpenedBy([this] { MenuKey(); }), kResultViewMenu);
    const Shown computed = Now();
    Undo();
    EXPECT_TRUE(Now() == computed);

    ASSERT_TRUE(Choose("N3"));
    Undo();
    EXPECT_EQ(form.book().testData.text(1, 1), "20");
    EXPECT_TRUE(Now().resultCells == computed.resultCells);
}

}  // namespace
}  // namespace emission::ui
