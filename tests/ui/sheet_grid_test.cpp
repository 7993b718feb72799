#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include "window_fixture.h"

namespace emission::ui {
namespace {

using SheetGrid = WindowFixture;

TEST_F(SheetGrid, ShowsTheSheetTextsDecodedFromCodePage936) {
    const QAbstractItemModel* data = Grid("StringGrid1")->model();
    EXPECT_EQ(data->rowCount(), 11);
    EXPECT_EQ(data->columnCount(), 14);
    EXPECT_EQ(data->index(3, 0).data().toString(), QStringLiteral("T_Air_℃"));
    EXPECT_EQ(data->index(10, 1).data().toString(), "0.0833");
    EXPECT_EQ(data->index(0, 13).data().toString(), "13");
    FillComputableData();
    Item("N2")->trigger();
    const QAbstractItemModel* results = Grid("StringGrid2")->model();
    EXPECT_EQ(results->rowCount(), 24);
    EXPECT_EQ(results->columnCount(), 14);
    EXPECT_EQ(results->index(23, 0).data().toString(), "TATLE");
}

TEST_F(SheetGrid, HeadingsAreSkyBlueAndCannotBeSelectedOrEdited) {
    const QAbstractItemModel* data = Grid("StringGrid1")->model();
    for (const QModelIndex& heading : {data->index(0, 0), data->index(0, 5), data->index(6, 0)}) {
        EXPECT_EQ(heading.data(Qt::BackgroundRole).value<QColor>(), QColor(166, 202, 240));
        EXPECT_EQ(data->flags(heading), Qt::ItemIsEnabled);
    }
    EXPECT_FALSE(data->index(1, 1).data(Qt::BackgroundRole).isValid());
}

// The result sheet comes up with the result view.
TEST_F(SheetGrid, BothSheetsComeUpWithCellOneOneCurrent) {
    const auto expectCellOneOneCurrent = [this](const char* name) {
        QTableView* grid = Grid(name);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1)) << name;
        // One cell is current; a block around it can be selected for copying.
        EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ContiguousSelection) << name;
        EXPECT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{grid->model()->index(1, 1)}) << name;
        EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectItems) << name;
    };
    expectCellOneOneCurrent("StringGrid1");
    FillComputableData();
    Item("N2")->trigger();
    expectCellOneOneCurrent("StringGrid2");
}

TEST_F(SheetGrid, TypedTextBecomesTheCellTextAtEveryKeystroke) {
    QTableView* grid = Grid("StringGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(2, 3));
    QTest::keyClick(grid, '1');
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(form.book().testData.text(3, 2), "1");
    QTest::keyClick(editor, '.');
    EXPECT_EQ(form.book().testData.text(3, 2), "1.");
    QTest::keyClick(editor, '5');
    QInputMethodEvent chinese;  // Chinese text arrives from an input method
    chinese.setCommitString(QStringLiteral("中"));
    QCoreApplication::sendEvent(editor, &chinese);
    EXPECT_EQ(form.book().testData.text(3, 2), "1.5\xD6\xD0");  // "中" in code page 936
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, '-');
    EXPECT_EQ(form.book().testData.text(3, 2), "-1.5\xD6\xD0") << "the cursor stays where the user typed";
}

TEST_F(SheetGrid, CharacterOutsideCodePage936IsStoredAsQuestionMark) {
    QAbstractItemModel* data = Grid("StringGrid1")->model();
    ASSERT_TRUE(data->setData(data->index(1, 1), QStringLiteral("a\U0001F600b")));
    EXPECT_EQ(form.book().testData.text(1, 1), "a?b");
}

// An import can put bytes into a cell that code page 936 cannot decode. They show, and an editor
// opened on the cell and closed again without an edit keeps them; a real edit writes the cell.
TEST_F(SheetGrid, UndecodableBytesShowAndSurviveAnEditorClosedWithoutAnEdit) {
    form.book().testData.setText(1, 1, "1.02\x81");
    QTableView* grid = Grid("StringGrid1");
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("1.02\uFFFD"));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 1));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "F2 opens the cell's editor";
    EXPECT_EQ(editor->text(), QStringLiteral("1.02\uFFFD"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor closes from the event loop
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(form.book().testData.text(1, 1), "1.02\x81");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.book().testData.text(1, 1), "1.02");
}

// A cell of megabytes is drawn, read out by the accessibility bridge and shown in a tooltip from
// the start of its text only; the cell keeps every byte, and its editor gets them all.
TEST_F(SheetGrid, HugeCellShowsTheStartOfItsText) {
    // 255 bytes, then "中" split by the cut after 256 bytes, then 8 MB more.
    const std::string huge = std::string(255, '7') + "\xD6\xD0" + std::string(8'000'000, '8');
    form.book().testData.setText(2, 3, huge);
    QTableView* grid = Grid("StringGrid1");
    const QModelIndex cell = grid->model()->index(3, 2);
    const QString start = QString(255, QLatin1Char('7')) + QChar(0x2026);  // the cut character left out
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), start);

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* accessibleCell = table->tableInterface()->cellAt(3, 2);
    ASSERT_NE(accessibleCell, nullptr);
    EXPECT_EQ(accessibleCell->text(QAccessible::Name), start);

    grid->viewport()->repaint();  // draws the cell from its start
    EXPECT_EQ(form.book().testData.text(2, 3), huge);
    EXPECT_EQ(cell.data(Qt::EditRole).toString().size(), static_cast<qsizetype>(huge.size() - 1));

    // Texts up to the limit show whole.
    const std::string full = std::string(254, '7') + "\xD6\xD0";
    form.book().testData.setText(2, 3, full);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), QString(254, QLatin1Char('7')) + QStringLiteral("中"));
}

TEST_F(SheetGrid, ResultSheetIsReadOnly) {
    FillComputableData();
    Item("N2")->trigger();
    QTableView* grid = Grid("StringGrid2");
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    const QAbstractItemModel* results = grid->model();
    EXPECT_EQ(results->flags(results->index(5, 5)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

TEST_F(SheetGrid, OnlyALeftPressMovesTheCurrentCell) {
    QTableView* grid = Grid("StringGrid1");
    const QPoint cell = grid->visualRect(grid->model()->index(4, 4)).center();
    DrawnMenuOf([&] { QTest::mousePress(grid->viewport(), Qt::RightButton, {}, cell); });
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, cell);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(4, 4));
}

}  // namespace
}  // namespace emission::ui
