// Every way in which Qt reads a grid's cells (drawing, the cell editor, the tooltip) goes through
// the default error handler: a reading that fails shows the default error box once control is
// back in the event loop, and the grid goes on working. Without that, the error would unwind
// through Qt's own code, which cannot take it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <functional>
#include <stdexcept>

#include "grid_mouse.h"
#include "core_errors.h"
#include "scripted_dialogs.h"
#include "sheets/sheet.h"
#include "ui/sheet_grid_view.h"
#include "ui/sheet_table_model.h"
#include "ui/uncaught_error.h"

namespace emission::ui {
namespace {

// A grid model whose every reading of a cell fails while `failing` is set.
class FailingReadModel : public SheetTableModel {
public:
    using SheetTableModel::SheetTableModel;
    bool failing = false;

protected:
    QVariant cellData(const QModelIndex& index, int role) const override {
        if (failing)
            throw FileError("Cell unreadable");
        return SheetTableModel::cellData(index, role);
    }
};

// An editable grid over a small sheet in a window of its own, its errors going to scripted boxes.
class FailingCellReadTest : public ::testing::Test {
protected:
    FailingCellReadTest() {
        sheet.setText(2, 2, "1234.56789012345678");  // wider than its cell: a tooltip shows it
        grid->setModel(&model);
        window.resize(320, 200);
        grid->setGeometry(0, 0, 320, 200);
        window.show();
        window.activateWindow();  // Qt shows tooltips in the active window only
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        grid->setCurrentIndex(model.index(2, 2));
        QApplication::processEvents();
    }
    ~FailingCellReadTest() override { QToolTip::hideText(); }

    ScriptedDialogs dialogs;
    QWidget window;
    UncaughtErrorHandler errors{dialogs, &window};
    Sheet sheet{4, 4};
    FailingReadModel model{sheet, true, errors};
    SheetGridView* grid = new SheetGridView(true, errors, &window);
};

TEST_F(FailingCellReadTest, AFailingReadShowsTheDefaultErrorBoxAndTheGridGoesOn) {
    const struct {
        const char* entry;
        std::function<void()> action;  // what the user does while reads fail
    } cases[] = {
        {"drawing the cells", [this] { grid->viewport()->repaint(); }},
        {"F2 opens the cell editor",
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }},
        {"the pointer rests for a tooltip",
         [this] {
             GridMouse mouse(grid);
             QTest::mouseMove(mouse.Window(), QPoint(1, 1));
             mouse.MoveTo(2, 2);
             QTest::qWait(1200);  // longer than Qt waits before it shows a tooltip
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        dialogs.messages.clear();
        model.failing = true;
        c.action();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, 2000));
        model.failing = false;
        QApplication::processEvents();
        ASSERT_FALSE(dialogs.messages.empty());
        for (const auto& shown : dialogs.messages) {
            EXPECT_EQ(shown.text, "Cell unreadable.");
            EXPECT_EQ(shown.icon, QMessageBox::Critical);
        }

        // The grid goes on: reads answer again, and the keys still move the current cell.
        if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(model.index(2, 2).data().toString(), "1234.56789012345678");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(grid->currentIndex(), model.index(2, 3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(grid->currentIndex(), model.index(2, 2));
        EXPECT_EQ(sheet.text(2, 2), "1234.56789012345678") << "a failed read wrote nothing";
    }
}

}  // namespace
}  // namespace emission::ui
