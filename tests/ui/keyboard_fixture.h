#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <functional>

#include "grid_mouse.h"
#include "window_fixture.h"

namespace emission::ui {

// The window driven from the keyboard: keys go through the window to whatever holds the focus,
// as the window system delivers them, and commands are chosen from the menu that the menu key
// opens.
class KeyboardFixture : public WindowFixture {
protected:
    KeyboardFixture() { Activate(); }

    void Activate() {
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form; }));
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(form.windowHandle(), key, modifiers); }
    void Type(const char* text) {
        for (; *text; ++text)
            QTest::keyClick(form.windowHandle(), *text);
    }
    // The platform turns the menu key into a keyboard context-menu request to the window, which
    // hands it to the focus widget.
    void MenuKey() {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QCoreApplication::sendEvent(form.windowHandle(), &request);
    }
    // Opens the menu with the menu key and clicks the item; true when the menu opened.
    bool Choose(const char* item) {
        return AfterMenu(WhileMenuOpen([this] { MenuKey(); }, [this, item](QMenu* menu) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Item(item)).center());
        }));
    }
    // The entries of the menu that `open` opens.
    QStringList MenuOpenedBy(const std::function<void()>& open) { return AfterMenu(DrawnMenuOf(open)); }
    // The offscreen platform leaves no window active once a menu has closed; the window is made
    // active again, as on a desktop, where a menu never takes the activation.
    template <class Result>
    Result AfterMenu(Result result) {
        Activate();
        return result;
    }
};

}  // namespace emission::ui
