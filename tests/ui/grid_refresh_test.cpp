// The grids show every change of the sheets, whichever command or handler made it: an editor that
// is open on a cell shows the cell's new text (and so cannot write an old one back), and the
// result grid hears of every cell that a compute rewrote.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "../exchange/test_files.h"
#include "grid_mouse.h"
#include "window_fixture.h"

namespace emission::ui {
namespace {

class GridRefresh : public WindowFixture {
protected:
    // Makes cell (col, row) of the test-data grid current with a click (from a neighbour, so that
    // the click does not open the editor) and types a digit into it, as a user does: the cell's
    // editor opens and holds the digit. The editor, or nothing if none opened.
    QLineEdit* TypeIntoCell(int col, int row, char digit) {
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            return nullptr;
        GridMouse(Grid("StringGrid1")).Click(col + 1, row);
        GridMouse(Grid("StringGrid1")).Click(col, row);
        QTest::keyClick(QApplication::focusWidget(), digit);
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }

    // Whether the model of the grid announced a change of cell (col, row) since `spy` started.
    static bool Announced(const QSignalSpy& spy, int col, int row) {
        for (const QList<QVariant>& signal : spy) {
            const auto topLeft = signal[0].value<QModelIndex>();
            const auto bottomRight = signal[1].value<QModelIndex>();
            if (topLeft.row() <= row && row <= bottomRight.row() && topLeft.column() <= col &&
                col <= bottomRight.column())
                return true;
        }
        return false;
    }
};

// Each command that writes the test-data sheet, run while an editor is open on a cell it writes.
TEST_F(GridRefresh, AnOpenEditorShowsWhatACommandWroteIntoItsCell) {
    struct Case {
        const char* command;
        std::function<void(ScriptedDialogs&)> prepare;
        const char* item;
        QString expected;  // the cell (1, 2) afterwards
    };
    const Case cases[] = {
        {"clear", [](ScriptedDialogs&) {}, "N10", ""},
        {"paste", [](ScriptedDialogs&) { QGuiApplication::clipboard()->setText("4.5\t6"); }, "N1", "4.5"},
        {"import",
         [](ScriptedDialogs& dialogs) {
             dialogs.openAnswers.push_back(
                 QFile::decodeName(emission::testing::DataFile("import_13_crlf.txt").c_str()));
         },
         "N6", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        c.prepare(dialogs);
        QLineEdit* editor = TypeIntoCell(1, 2, '7');
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(form.book().testData.text(1, 2), "7");
        Item(c.item)->trigger();
        const QString written = QString::fromStdString(form.book().testData.text(1, 2));
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(written, c.expected);
        }
        EXPECT_NE(written, "7") << "the command wrote the cell";
        EXPECT_EQ(editor->text(), written);
        // The next key edits the text the cell now holds, not the one the editor opened with.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, '1');
        EXPECT_EQ(QString::fromStdString(form.book().testData.text(1, 2)), written + "1");
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// The cycle switch writes row 10 and clears the measured data; an editor open in row 2 shows it.
TEST_F(GridRefresh, AnOpenEditorShowsTheClearOfACycleSwitch) {
    QLineEdit* editor = TypeIntoCell(3, 2, '7');
    ASSERT_NE(editor, nullptr);
    QSignalSpy announced(Grid("StringGrid1")->model(), &QAbstractItemModel::dataChanged);
    GridMouse(Grid("StringGrid1")).Click(0, 10);
    ASSERT_EQ(form.book().state.ModeCount, 8);
    EXPECT_EQ(form.book().testData.text(3, 2), "");
    EXPECT_TRUE(Announced(announced, 3, 2));
    EXPECT_TRUE(Announced(announced, 1, 10)) << "the new weighting factors";
}

// The result grid is never edited, so only the announcement shows that it draws the new texts.
TEST_F(GridRefresh, TheResultGridHearsOfEveryCellAComputeWrote) {
    FillComputableData();
    Item("N2")->trigger();
    ASSERT_TRUE(InResultView());
    QSignalSpy announced(Grid("StringGrid2")->model(), &QAbstractItemModel::dataChanged);

    dialogs.inputAnswers.push_back(QStringLiteral("0.12"));
    Item("kl")->trigger();  // computes again: the result line now names the PM text
    ASSERT_EQ(form.book().results.text(4, 23), "PM:0.12");
    EXPECT_TRUE(Announced(announced, 4, 23));
    for (int row = 1; row <= 22; ++row)
        EXPECT_TRUE(Announced(announced, 13, row)) << "row " << row;

    // A failing compute leaves what it wrote before the failure, and the grid shows that too.
    announced.clear();
    form.book().testData.setText(2, 4, "abc");
    form.book().results.setText(1, 1, "");
    dialogs.inputAnswers.push_back(QStringLiteral("0.12"));
    bool announcedWhileMessageShown = false;
    dialogs.onMessage = [&] { announcedWhileMessageShown = Announced(announced, 1, 1); };
    Item("kl")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(form.book().results.text(1, 1).empty());
    EXPECT_TRUE(announcedWhileMessageShown) << "before the message box opens";
}

}  // namespace
}  // namespace emission::ui
