#pragma once

#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace emission::ui {

// Mouse actions on a grid as the window system delivers them: through the grid's top-level
// window at the point where a cell is drawn, so that Qt finds the widget under the point, grabs
// the mouse on a press, makes double-clicks and opens context menus itself.
class GridMouse {
public:
    explicit GridMouse(QTableView* grid) : grid_(grid) {}

    // The centre of cell (col, row), in the coordinates of the grid's window.
    QPoint CellCentre(int col, int row) const {
        const QRect cell = grid_->visualRect(grid_->model()->index(row, col));
        return grid_->viewport()->mapTo(grid_->window(), cell.center());
    }

    void Click(int col, int row, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(Window(), button, {}, CellCentre(col, row));
    }
    void DoubleClick(int col, int row) const { QTest::mouseDClick(Window(), Qt::LeftButton, {}, CellCentre(col, row)); }
    void Press(int col, int row, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mousePress(Window(), button, {}, CellCentre(col, row));
    }
    void Release(int col, int row, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseRelease(Window(), button, {}, CellCentre(col, row));
    }
    void MoveTo(int col, int row) const { QTest::mouseMove(Window(), CellCentre(col, row)); }

    QWindow* Window() const { return grid_->window()->windowHandle(); }

private:
    QTableView* grid_;
};

// Runs `action`, which should open a context menu, calls `whileOpen` with the open menu, then
// closes the menu; false when no menu opened.
inline bool WhileMenuOpen(const std::function<void()>& action, const std::function<void(QMenu*)>& whileOpen) {
    bool opened = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        opened = true;
        whileOpen(menu);
        menu->close();
    });
    poll.start(5);
    action();
    return opened;
}

}  // namespace emission::ui
