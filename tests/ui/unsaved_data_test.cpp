// Unsaved test data: the "*" after the caption, "保存试验数据" in the import's format, and the
// question when the window is closed.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "../exchange/test_files.h"
#include "keyboard_fixture.h"
#include "ui/application_setup.h"

namespace emission::ui {
namespace {

using emission::testing::ReadBytes;

// The caption while the cycle has not been switched. A switch gives another text, so this constant
// and kUnsaved fit only steps made before one.
const QString kStartCaption = QStringLiteral("压燃式发动机13-8-5各工况排放计算程序 10/12/2006 -KWL");
const QString kUnsaved = kStartCaption + '*';

class UnsavedData : public KeyboardFixture {
protected:
    // Goes through the grid's own editor: the click makes the cell current, the first character
    // opens the editor and Return commits it. The window therefore takes it as a change of the
    // data, which marks the title and can be undone.
    void TypeInto(int col, int row, const char* text) {
        dataMouse.Click(col, row);
        Type(text);
        Key(Qt::Key_Return);
    }

    QString FilePath(const char* name) { return folder.filePath(name); }
    std::string FileBytes(const char* name) { return ReadBytes(QFile::encodeName(FilePath(name)).toStdString()); }
    bool Exists(const char* name) { return QFile::exists(FilePath(name)); }

    // Closes the window as its title bar's close button does; false when it stayed open.
    bool CloseWindow() {
        // The window may refuse the close event, and a refused close leaves it visible, which is
        // how the two outcomes are told apart.
        form.windowHandle()->close();
        return !form.isVisible();
    }

    // Each test has its own fixture and so its own empty folder, removed with its files at the
    // end; a file found here was written by that test.
    QTemporaryDir folder;
    GridMouse dataMouse{Grid("StringGrid1")};
};

// One session in which each step starts from what the step before left, so the order matters: a
// saved state is needed before the undo, and complete data before the compute.
TEST_F(UnsavedData, TheTitleMarksDataNotSavedSinceItsLastChange) {
    EXPECT_EQ(form.windowTitle(), kStartCaption);
    TypeInto(2, 3, "25");
    EXPECT_EQ(form.windowTitle(), kUnsaved) << "typed";

    // Answers are queued before the command, because the dialog asks for them while the key is
    // still being handled.
    dialogs.saveAnswers.push_back(FilePath("data.txt"));
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.saveCaptions, std::vector<QString>{QStringLiteral("保存试验数据")});
    EXPECT_EQ(dialogs.saveFilters, (QStringList{QStringLiteral("文本文件(*.txt) (*.txt)"), "*.* (*)"}));
    EXPECT_TRUE(Exists("data.txt"));
    EXPECT_EQ(form.windowTitle(), kStartCaption) << "saved";

    // The mark follows the distance from the saved state: undo takes it away and redo brings it
    // back. A flag that every change merely sets would fail here.
    TypeInto(2, 4, "1000");
    EXPECT_EQ(form.windowTitle(), kUnsaved) << "edited after the save";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.windowTitle(), kStartCaption) << "undone to what was saved";
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form.windowTitle(), kUnsaved) << "redone";

    ASSERT_TRUE(Choose("N10"));
    EXPECT_EQ(form.windowTitle(), kStartCaption) << "empty data is never unsaved";

    dataMouse.Click(1, 5);
    QGuiApplication::clipboard()->setText("50\t51");
    ASSERT_TRUE(Choose("N1"));
    EXPECT_EQ(form.windowTitle(), kUnsaved) << "pasted";

    dialogs.openAnswers.push_back(QFile::decodeName(emission::testing::DataFile("import_13_crlf.txt").c_str()));
    ASSERT_TRUE(Choose("N6"));
    EXPECT_EQ(form.windowTitle(), kStartCaption) << "imported: the data is in its file";

    // Only one cell of the imported data changes, so it stays complete enough for the compute
    // below, which must succeed: N7 is offered in the result view alone.
    TypeInto(13, 9, "1");
    EXPECT_EQ(form.windowTitle(), kUnsaved) << "edited after the import";
    ASSERT_TRUE(Choose("N2"));
    EXPECT_EQ(form.windowTitle(), kUnsaved) << "a compute saves nothing";
    const QString previous = QDir::currentPath();
    // The export is given a bare name and writes "exported.txt" into the current directory, so
    // that is moved to the temporary folder for this one command.
    QDir::setCurrent(folder.path());
    dialogs.inputAnswers.push_back(QStringLiteral("exported"));
    ASSERT_TRUE(Choose("N7"));
    QDir::setCurrent(previous);
    EXPECT_TRUE(Exists("exported.txt"));
    EXPECT_EQ(form.windowTitle(), kStartCaption) << "exported";

    // Typing needs the data view, and the export left the window in the result view.
    ASSERT_TRUE(Choose("N3"));
    TypeInto(1, 1, "9");
    ASSERT_EQ(form.windowTitle(), kUnsaved);
    // A click on column 0 of row 10 switches the cycle, here from 13 to 8 modes. The caption
    // changes with it, so the expected text is spelled out.
    dataMouse.Click(0, 10);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("压燃式发动机8工况排放计算程序 05/08/2006 -KWL"))
        << "the cycle switch cleared the data";
}

// What was typed, pasted and edited comes back cell for cell when the saved file is imported into
// a fresh window.
TEST_F(UnsavedData, ASavedFileImportsIntoAFreshWindowCellForCell) {
    FillComputableData();
    // Cells that a careless writer or reader would alter: outer spaces, two-byte characters and an
    // empty cell. setText takes the sheet's own bytes, which are code page 936, and bypasses the
    // editor.
    form.book().testData.setText(5, 5, " 55.5 ");
    form.book().testData.setText(6, 6, "\xD6\xD0\xCE\xC4");  // "中文"
    form.book().testData.setText(7, 7, "");
    TypeInto(8, 8, "1e3");
    dataMouse.Click(1, 3);
    // Tabs separate the cells, and the empty third field still takes up its column: "温度" lands in
    // column 4 of row 3. The comma in "22,5" is plain text and splits nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("21\t22,5\t\t温度"));
    ASSERT_TRUE(Choose("N1"));
    TypeInto(3, 10, "0.07");  // a weighting factor: saved beside the data, never imported

    dialogs.saveAnswers.push_back(FilePath("试验.txt"));
    ASSERT_TRUE(Choose("saveTestData"));
    EXPECT_TRUE(dialogs.messages.empty());
    const std::string saved = ReadBytes(QFile::encodeName(FilePath("试验.txt")).toStdString());
    // The names stand in the order of the sheet's rows 1 to 10, since a line of the file holds one
    // mode. Every line checked here ends in a tab before its line break.
    EXPECT_TRUE(saved.starts_with("BH\tAIRMASS\tT_AIR_IN\tP_AIR\tPHI\tCO\tHC\tNOX\tP\tWF\t\r\n"));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 15);
    EXPECT_TRUE(saved.ends_with("\t0.0833\t\r\n"));

    // The second window has its own dialogs, so its answers and messages do not mix with those of
    // form. They are declared first and so outlive the window that uses them.
    ScriptedDialogs freshDialogs;
    MainWindow fresh{freshDialogs};
    fresh.show();
    fresh.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &fresh; }));
    freshDialogs.openAnswers.push_back(FilePath("试验.txt"));
    ASSERT_TRUE(WhileMenuOpen(
        [&] {
            // Choose acts on form, so the menu of the fresh window is opened by hand, with the
            // event the keyboard's menu key would send.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QCoreApplication::sendEvent(fresh.windowHandle(), &request);
        },
        [&](QMenu* menu) {
            // actionGeometry is in the menu's own coordinates, which are the ones mouseClick
            // expects.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(fresh.findChild<QAction*>("N6")).center());
        }));
    EXPECT_TRUE(freshDialogs.messages.empty());
    // Rows 1 to 9 hold the measured data. Row 10 is left out because its edited factor is not
    // imported.
    for (int row = 1; row <= 9; ++row)
        for (int col = 1; col <= kMaxModeCount; ++col)
            EXPECT_EQ(fresh.book().testData.text(col, row), form.book().testData.text(col, row))
                << "column " << col << ", row " << row;
    // A fixed text as well: the loop alone would also pass if the paste had never reached the
    // first window.
    EXPECT_EQ(fresh.book().testData.text(4, 3), "\xCE\xC2\xB6\xC8");  // "温度", pasted
    // The fresh window keeps its own factor, although the other window had 0.07 here when it
    // saved.
    EXPECT_EQ(fresh.book().testData.text(3, 10), "0.08");
    EXPECT_EQ(fresh.windowTitle(), kStartCaption);
}

// One answer to the question on closing, and what should follow it.
struct CloseCase {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    Dialogs::SaveAnswer answer;
    // Without a value, either the file dialog is cancelled (after Save) or it is not reached at
    // all (after DontSave and Cancel).
    std::optional<QString> fileName;  // the save dialog's answer, when it is asked
    bool closed;
    bool written;
};

class ClosingWithUnsavedData : public UnsavedData, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingWithUnsavedData, AsksAndDoesAsAnswered) {
    const CloseCase& c = GetParam();
    // Two separate changes, one typed and one pasted, must still lead to a single question.
    TypeInto(2, 2, "typed");
    dataMouse.Click(3, 4);
    QGuiApplication::clipboard()->setText("31\t32");
    ASSERT_TRUE(Choose("N1"));
    ASSERT_EQ(form.windowTitle(), kUnsaved);

    dialogs.saveQuestionAnswers.push_back(c.answer);
    if (c.fileName)
        dialogs.saveAnswers.push_back(folder.filePath(*c.fileName));
    EXPECT_EQ(CloseWindow(), c.closed);
    ASSERT_EQ(dialogs.saveQuestions.size(), 1u);
    EXPECT_EQ(dialogs.saveQuestions[0].title, QStringLiteral("保存试验数据"));
    EXPECT_EQ(dialogs.saveQuestions[0].text, QStringLiteral("试验数据已修改，尚未保存。\r关闭前是否保存？"));
    EXPECT_EQ(dialogs.saveCaptions.size(), c.answer == Dialogs::SaveAnswer::Save ? 1u : 0u);
    EXPECT_EQ(Exists("kept.txt"), c.written);
    if (c.written) {
        // Mode 2 has no value in row 1 and "typed" in row 2, so its line begins with an empty
        // field, a tab and then the text.
        EXPECT_TRUE(FileBytes("kept.txt").find("\r\n\ttyped\t") != std::string::npos);
    }
    // Closing only hides form, so its title can still be read. After DontSave the window is gone
    // from view but the data still counts as unsaved.
    EXPECT_EQ(form.windowTitle(), c.written ? kStartCaption : kUnsaved);
}

TEST_F(UnsavedData, ASaveOnClosingThatFailsKeepsTheWindowOpenWithTheDefaultErrorBox) {
    TypeInto(2, 2, "typed");
    dialogs.saveQuestionAnswers.push_back(Dialogs::SaveAnswer::Save);
    // The folder "missing" does not exist, so the file cannot be created. The error must not let
    // the close go through, or the data would be lost.
    dialogs.saveAnswers.push_back(folder.filePath("missing/kept.txt"));
    EXPECT_FALSE(CloseWindow());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, ApplicationTitle());
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Cannot create file \"" + folder.filePath("missing/kept.txt")));
    EXPECT_EQ(form.windowTitle(), kUnsaved);
}

// A window destroyed while a cell editor is open (as the program's end destroys it): the editor
// closes first and hands nothing more to the sheet. Qt's own part of the destruction takes the
// focus from the editor, which would then write into a workbook that is already gone.
TEST(WindowDestroyed, WithACellEditorOpenWritesNothingMore) {
    ScriptedDialogs dialogs;
    auto window = std::make_unique<MainWindow>(dialogs);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
    auto* grid = window->findChild<QTableView*>("StringGrid1");
    GridMouse(grid).Click(2, 2);
    // Sent to the window, the keys go to whatever has the focus: the first opens the editor, the
    // others go into it. Without Return it stays open.
    for (const char key : {'4', '5', '.', '6'})
        QTest::keyClick(window->windowHandle(), key);
    // Without an open editor, the count of zero below would prove nothing.
    ASSERT_NE(grid->indexWidget(grid->model()->index(2, 2)), nullptr) << "no cell editor open";
    int commits = 0;
    // Connected only after the typing, so it counts just the commits made during the destruction.
    QObject::connect(grid->itemDelegate(), &QAbstractItemDelegate::commitData, [&commits] { ++commits; });
    window.reset();
    EXPECT_EQ(commits, 0);
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, ClosingWithUnsavedData,
                         ::testing::Values(CloseCase{"Save", Dialogs::SaveAnswer::Save, "kept.txt", true, true},
                                           CloseCase{"SaveThenCancelTheFileDialog", Dialogs::SaveAnswer::Save,
                                                     std::nullopt, false, false},
                                           CloseCase{"DontSave", Dialogs::SaveAnswer::DontSave, std::nullopt, true,
                                                     false},
                                           CloseCase{"Cancel", Dialogs::SaveAnswer::Cancel, std::nullopt, false,
                                                     false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(UnsavedData, ClosingWithoutUnsavedDataAsksNothing) {
    TypeInto(4, 4, "1");
    // Undo leads back to the empty start, so there is nothing to ask about.
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(form.windowTitle(), kStartCaption);
    EXPECT_TRUE(CloseWindow());
    EXPECT_TRUE(dialogs.saveQuestions.empty());
}

// A line break inside a cell would split a line of the file: the save names the cell and writes
// nothing, and the window stays open with its data.
TEST_F(UnsavedData, ACellTheFileCannotCarryIsNamedAndNothingIsWritten) {
    dataMouse.Click(3, 1);
    // Only tabs split the text, and the paste fills the row from column 1 whichever cell was
    // clicked: "1", then "5\r\n7" in column 2, then "8".
    QGuiApplication::clipboard()->setText("1\t5\r\n7\t8");
    ASSERT_TRUE(Choose("N1"));
    ASSERT_EQ(form.book().testData.text(2, 1), "5\r\n7");
    dialogs.saveAnswers.push_back(FilePath("data.txt"));
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("注意："));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Bh_kg/h 第2工况的数据含有制表符或换行，无法保存。"));
    // The cells are checked before the file dialog, so the answer queued above stays unused.
    EXPECT_TRUE(dialogs.saveCaptions.empty()) << "no file is asked for";
    EXPECT_FALSE(Exists("data.txt"));
    EXPECT_EQ(form.windowTitle(), kUnsaved);

    // Saving from the question on closing meets the same check: a second message appears, and the
    // window stays open.
    dialogs.saveQuestionAnswers.push_back(Dialogs::SaveAnswer::Save);
    EXPECT_FALSE(CloseWindow());
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

}  // namespace
}  // namespace emission::ui
